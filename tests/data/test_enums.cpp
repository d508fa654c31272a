/*
 * Pins down the texts that stand for enum values and the functions that turn such texts back into
 * values. Two conventions are at work: match modes, target types, phases and shot types are
 * written with their type name in front, while event types and focus alert modes are stored as the
 * bare value name. The readers also differ on unknown input, since those for match mode, target
 * type and phase return a default value and those for event type and focus alert mode return
 * nullopt. The last test covers the names shown for events and their grouping by distance and
 * target family.
 */
#include "data/enums.h"

#include <gtest/gtest.h>

TEST(Enums, TextFormsAndStoredForms)
{
    EXPECT_EQ(textForm(MatchMode::practice), QStringLiteral("MatchMode.practice"));
    EXPECT_EQ(textForm(MatchMode::rankMe), QStringLiteral("MatchMode.rankMe"));
    EXPECT_EQ(textForm(TargetType::smallbore), QStringLiteral("TargetType.smallbore"));
    EXPECT_EQ(textForm(MatchPhase::sighting), QStringLiteral("MatchPhase.sighting"));
    EXPECT_EQ(textForm(ShotType::sighting), QStringLiteral("ShotType.sighting"));
    EXPECT_EQ(textForm(TimerMode::countDown), QStringLiteral("TimerMode.countDown"));
    // The legacy type writes the same prefix as TargetType, not its own C++ name.
    EXPECT_EQ(textForm(LegacyTargetType::airRifle), QStringLiteral("TargetType.airRifle"));
    EXPECT_EQ(textForm(EventType::freePistol50m), QStringLiteral("EventType.freePistol50m"));
    // An event type has two different forms, "EventType.airPistol10m" as text and the bare name
    // when stored. For a match mode, both forms are the same.
    EXPECT_EQ(storedForm(EventType::airPistol10m), QStringLiteral("airPistol10m"));
    EXPECT_EQ(storedForm(MatchMode::match60), QStringLiteral("MatchMode.match60"));
    EXPECT_EQ(storedForm(FocusAlertMode::vibrate), QStringLiteral("vibrate"));
}

TEST(Enums, EveryValueReadsBackFromItsStoredForm)
{
    // The reader returns an optional, and comparing it with a plain value succeeds only if it
    // holds that value, so nullopt fails the check.
    for (EventType e : allEventTypes())
        EXPECT_EQ(eventTypeFromName(storedForm(e)), e);
    for (MatchMode m : allMatchModes())
        EXPECT_EQ(matchModeFromText(storedForm(m)), m);
    // These values are listed by hand, so a new target type or phase has to be added here to be
    // covered.
    for (TargetType t : {TargetType::airPistol, TargetType::airRifle, TargetType::smallbore, TargetType::custom})
        EXPECT_EQ(targetTypeFromText(storedForm(t)), t);
    for (MatchPhase p : {MatchPhase::preparation, MatchPhase::sighting, MatchPhase::match, MatchPhase::complete})
        EXPECT_EQ(matchPhaseFromText(storedForm(p)), p);
    EXPECT_EQ(shotTypeFromText(QStringLiteral("ShotType.sighting")), ShotType::sighting);
    EXPECT_EQ(shotTypeFromText(QStringLiteral("ShotType.match")), ShotType::match);
}

TEST(Enums, ReadersAreExactAndFallBack)
{
    EXPECT_EQ(matchModeFromText(QStringLiteral("MatchMode.txSpread")), MatchMode::txSpread);
    // The prefix is required and case counts. Nothing is trimmed either, so the trailing space in
    // the last case of this group is enough to fall back to practice.
    EXPECT_EQ(matchModeFromText(QStringLiteral("txSpread")), MatchMode::practice);
    EXPECT_EQ(matchModeFromText(QStringLiteral("matchmode.txSpread")), MatchMode::practice);
    EXPECT_EQ(matchModeFromText(QStringLiteral("MatchMode.TXSPREAD")), MatchMode::practice);
    EXPECT_EQ(matchModeFromText(QStringLiteral("MatchMode.")), MatchMode::practice);
    EXPECT_EQ(matchModeFromText(QString()), MatchMode::practice);
    EXPECT_EQ(matchModeFromText(QStringLiteral("MatchMode.txSpread ")), MatchMode::practice);

    EXPECT_EQ(targetTypeFromText(QString()), TargetType::airPistol);
    EXPECT_EQ(targetTypeFromText(QStringLiteral("TargetType.smallbore")), TargetType::smallbore);
    EXPECT_EQ(targetTypeFromText(QStringLiteral("smallbore")), TargetType::airPistol);

    EXPECT_EQ(matchPhaseFromText(QString()), MatchPhase::preparation);
    EXPECT_EQ(matchPhaseFromText(QStringLiteral("MatchPhase.complete")), MatchPhase::complete);

    // The rule is reversed for event types: the prefixed form is refused and only the bare name is
    // read.
    EXPECT_EQ(eventTypeFromName(u"EventType.airRifle10m"), std::nullopt);
    EXPECT_EQ(eventTypeFromName(u"airrifle10m"), std::nullopt);
    EXPECT_EQ(eventTypeFromName(u"airRifle10m"), EventType::airRifle10m);

    EXPECT_EQ(focusAlertModeFromName(u"tone"), FocusAlertMode::tone);
    EXPECT_EQ(focusAlertModeFromName(u"beep"), std::nullopt);
}

TEST(Enums, EventNamesGroupsAndTargetFamilies)
{
    EXPECT_EQ(shortName(EventType::rifle3P50m), QStringLiteral("R 50m 3P"));
    EXPECT_EQ(displayName(EventType::rifle3P50m), QStringLiteral("50m Rifle 3P"));
    EXPECT_EQ(shortName(EventType::centreFire25m), QStringLiteral("CFP 25m"));
    EXPECT_EQ(displayName(EventType::airPistol10m), QStringLiteral("10m Air Pistol"));
    EXPECT_EQ(shortName(EventType::rifleProne50m), QStringLiteral("R 50m Prone"));

    // The family cannot be derived from the distance alone: at 50 m the two rifle events use
    // smallbore, but the free pistol uses custom.
    const struct {
        EventType event;
        TargetType family;
        int group; // 10, 25 or 50
    } cases[] = {
        {EventType::airPistol10m, TargetType::airPistol, 10},
        {EventType::airRifle10m, TargetType::airRifle, 10},
        {EventType::sportsPistol25m, TargetType::custom, 25},
        {EventType::standardPistol25m, TargetType::custom, 25},
        {EventType::centreFire25m, TargetType::custom, 25},
        {EventType::rapidFire25m, TargetType::custom, 25},
        {EventType::rifleProne50m, TargetType::smallbore, 50},
        {EventType::rifle3P50m, TargetType::smallbore, 50},
        {EventType::freePistol50m, TargetType::custom, 50},
    };
    for (const auto &c : cases) {
        // The checks share their lines across all rows, so the trace adds the event's name to a
        // failure message.
        SCOPED_TRACE(valueName(c.event).toStdString());
        EXPECT_EQ(targetFamily(c.event), c.family);
        // Each test is compared with the expected group, not just checked for true. For a 25 m
        // event the 10 m and 50 m tests must therefore return false.
        EXPECT_EQ(is10mEvent(c.event), c.group == 10);
        EXPECT_EQ(is25mEvent(c.event), c.group == 25);
        EXPECT_EQ(is50mEvent(c.event), c.group == 50);
    }
}
