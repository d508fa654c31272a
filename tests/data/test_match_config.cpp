/*
 * Checks the settings a match starts with for pairs of mode and event, and how they react to the
 * player and to copying. A table of literal expectations is run through MatchConfig::fromMode, so
 * the numbers here are a second record of the presets and a preset change has to be made in both
 * places. The tests after it cover where the event comes from when the player carries no explicit
 * one, and that copyWith keeps what its overrides leave out. The tests share playerOf but no
 * state.
 */
#include "data/match_config.h"

#include <gtest/gtest.h>

namespace {

// The event goes into eventType after construction and activeEventType is left alone, so a test
// can still set that one later. With nullopt the airPistol flag is all that decides the event:
// false leads to airRifle10m.
Player playerOf(std::optional<EventType> event, bool airPistol = true)
{
    Player p(QStringLiteral("P"), 30, airPistol, true, QStringLiteral("1234"));
    p.eventType = event;
    return p;
}

// One expected result. The rows fill it by position, and neighbours such as prepTime and
// sightingTime share a type, so two swapped numbers would still compile.
struct Preset
{
    MatchMode mode;
    // Empty means that no player is passed at all, not a player without an event.
    std::optional<EventType> event;
    bool prep;
    bool sighting;
    int duration;
    int shots;
    int prepTime;
    int sightingTime;
    TimerMode timer;
    // Compared with totalSeries(). It does not follow from the shots alone: 30 shots appear with
    // 3, 6 and 9 series.
    int series;
    TargetType target;
    // Only says whether matchMode25m holds a value; which value it holds is not compared.
    bool rapidFire;
};

} // namespace

TEST(MatchConfigPresets, EveryTableRow)
{
    using enum MatchMode;
    using E = EventType;
    const auto up = TimerMode::countUp;
    const auto down = TimerMode::countDown;
    const auto AP = TargetType::airPistol;
    const auto AR = TargetType::airRifle;
    const auto SB = TargetType::smallbore;
    const auto CU = TargetType::custom;
    // An event can replace the numbers of the mode: finals is 3000 with 24 shots without a player,
    // 3600 with 30 for sportsPistol25m and 2400 with 35 for rifle3P50m. Practice keeps 86400 and
    // 999 in each of its rows, where only the target and the rapid-fire flag follow the event.
    // Both 25 m events and freePistol50m expect the custom target.
    const Preset presets[] = {
        // Mode table, no player.
        {practice, std::nullopt, false, false, 86400, 999, 0, 0, up, 6, AP, false},
        {match60, std::nullopt, false, true, 4500, 60, 0, 900, down, 6, AP, false},
        {match40, std::nullopt, false, true, 3000, 40, 0, 900, down, 4, AP, false},
        {finals, std::nullopt, false, true, 3000, 24, 0, 300, down, 9, AP, false},
        {txFinalsComp, std::nullopt, false, true, 3000, 24, 0, 300, down, 9, AP, false},
        {txAcademy, std::nullopt, false, true, 4500, 60, 0, 900, down, 6, AP, false},
        {catchMe, std::nullopt, false, true, 4500, 60, 0, 900, down, 6, AP, false},
        {txSpread, std::nullopt, false, true, 4500, 60, 0, 900, down, 6, AP, false},
        {shadowMatch, std::nullopt, false, true, 4500, 60, 0, 900, down, 6, AP, false},
        {championshipSim, std::nullopt, false, true, 4500, 60, 0, 900, down, 6, AP, false},
        {rankMe, std::nullopt, false, true, 4500, 60, 0, 900, down, 6, AP, false},
        // 10 m events follow the mode table.
        {finals, E::airRifle10m, false, true, 3000, 24, 0, 300, down, 9, AR, false},
        {match40, E::airPistol10m, false, true, 3000, 40, 0, 900, down, 4, AP, false},
        // 25 m events.
        {practice, E::sportsPistol25m, false, false, 86400, 999, 0, 0, up, 6, CU, false},
        {match60, E::sportsPistol25m, true, true, 7200, 60, 900, 900, down, 6, CU, false},
        {finals, E::sportsPistol25m, true, true, 3600, 30, 600, 600, down, 6, CU, false},
        {match60, E::standardPistol25m, true, true, 10800, 60, 900, 900, down, 6, CU, false},
        {match40, E::standardPistol25m, true, true, 3600, 30, 600, 600, down, 4, CU, false},
        {match60, E::centreFire25m, true, true, 7200, 60, 900, 900, down, 6, CU, false},
        {txSpread, E::centreFire25m, true, true, 3600, 30, 600, 600, down, 6, CU, false},
        {practice, E::rapidFire25m, false, false, 86400, 999, 0, 0, up, 6, CU, true},
        {match60, E::rapidFire25m, true, true, 5400, 60, 900, 900, down, 6, CU, true},
        {finals, E::rapidFire25m, true, true, 3000, 60, 600, 600, down, 6, CU, true},
        // 50 m events.
        {practice, E::rifleProne50m, false, false, 86400, 999, 0, 0, up, 6, SB, false},
        {match60, E::rifleProne50m, false, true, 3000, 60, 0, 900, down, 6, SB, false},
        {catchMe, E::rifleProne50m, false, true, 2100, 40, 0, 900, down, 4, SB, false},
        {match40, E::rifleProne50m, false, true, 2100, 40, 0, 900, down, 4, SB, false},
        {practice, E::rifle3P50m, false, false, 86400, 999, 0, 0, up, 6, SB, false},
        {match60, E::rifle3P50m, false, true, 5400, 60, 0, 900, down, 6, SB, false},
        {finals, E::rifle3P50m, false, false, 2400, 35, 0, 0, down, 5, SB, false},
        {match40, E::rifle3P50m, false, true, 2700, 30, 0, 900, down, 3, SB, false},
        {txFinalsComp, E::rifle3P50m, false, true, 2700, 30, 0, 900, down, 9, SB, false},
        {match60, E::freePistol50m, true, true, 5400, 60, 900, 900, down, 6, CU, false},
        {match40, E::freePistol50m, true, true, 2700, 30, 900, 900, down, 3, CU, false},
        {rankMe, E::freePistol50m, true, true, 2700, 30, 900, 900, down, 3, CU, false},
    };
    // The checks are EXPECT, so a wrong row does not stop the loop, and the trace tells which row
    // a failure belongs to.
    for (const Preset &p : presets) {
        SCOPED_TRACE(testing::Message() << textForm(p.mode).toStdString() << " "
                                        << (p.event ? valueName(*p.event).toStdString() : std::string("no player")));
        // The player keeps the default airPistol flag even for rifle events. The row of finals
        // with airRifle10m expects the airRifle target, so it also shows that eventType wins over
        // the flag.
        const std::optional<Player> player = p.event ? std::optional(playerOf(p.event)) : std::nullopt;
        const MatchConfig c = MatchConfig::fromMode(p.mode, player);
        EXPECT_EQ(c.mode, p.mode);
        EXPECT_EQ(c.includePrepTime, p.prep);
        EXPECT_EQ(c.includeSightingTime, p.sighting);
        EXPECT_EQ(c.matchDuration, p.duration);
        EXPECT_EQ(c.totalShots, p.shots);
        EXPECT_EQ(c.prepTime, p.prepTime);
        EXPECT_EQ(c.sightingTime, p.sightingTime);
        EXPECT_EQ(c.timerMode, p.timer);
        EXPECT_EQ(c.totalSeries(), p.series);
        EXPECT_EQ(c.getTargetType(), p.target);
        EXPECT_EQ(c.matchMode25m.has_value(), p.rapidFire);
        // Without a player the event stays empty although the target is still airPistol, so that
        // target is a default and no sign that an event was set.
        EXPECT_EQ(c.eventType, p.event);
        EXPECT_EQ(c.player.has_value(), p.event.has_value());
    }
}

TEST(MatchConfigPresets, EventComesFromThePlayersCurrentEvent)
{
    // Neither eventType nor activeEventType is set, so the false flag has to lead to airRifle10m.
    Player rifle = playerOf(std::nullopt, false);
    const MatchConfig c = MatchConfig::fromMode(MatchMode::finals, rifle);
    EXPECT_EQ(c.eventType, EventType::airRifle10m);
    EXPECT_EQ(c.getTargetType(), TargetType::airRifle);

    // activeEventType outranks the flag: the finals preset of rifle3P50m has 35 shots, where the
    // 10 m one has 24.
    rifle.activeEventType = EventType::rifle3P50m;
    EXPECT_EQ(MatchConfig::fromMode(MatchMode::finals, rifle).totalShots, 35);

    // The config is made without a player and so without an event. Setting the player afterwards
    // still changes the target, so getTargetType() looks at the player when it is called and not
    // only when the config is built.
    MatchConfig noEvent = MatchConfig::fromMode(MatchMode::match60, std::nullopt);
    noEvent.player = playerOf(std::nullopt, false);
    EXPECT_EQ(noEvent.getTargetType(), TargetType::airRifle);
}

TEST(MatchConfigCopy, ReplacesOnlyWhatIsGiven)
{
    const MatchConfig base = MatchConfig::fromMode(MatchMode::txAcademy, playerOf(EventType::airPistol10m));
    // The event is an argument of its own; the other overrides are given by name, and those not
    // named keep the value of the base.
    const MatchConfig c = base.copyWith(EventType::airRifle10m, {.totalShots = 60});
    EXPECT_EQ(c.eventType, EventType::airRifle10m);
    EXPECT_EQ(c.totalShots, 60);
    EXPECT_EQ(c.mode, base.mode);
    EXPECT_EQ(c.matchDuration, base.matchDuration);
    EXPECT_EQ(c.sightingTime, base.sightingTime);
    EXPECT_EQ(c.timerMode, base.timerMode);
    EXPECT_FALSE(c.competitionEventCode.has_value());

    CompetitorResult opponent;
    opponent.name = QStringLiteral("Rival");
    // Eight default-constructed entries are enough, because only the size of the list is compared.
    QList<FinalsEntry> field(8);
    // A copy of a copy. Designated initialisers must follow the order in which the fields are
    // declared, so a new override has to be put in its place.
    const MatchConfig sim = c.copyWith(EventType::airRifle10m, {.competitionEventCode = QStringLiteral("ARM"),
                                                                .difficultyLevel = QStringLiteral("Pro"),
                                                                .txFinalsOpponents = field,
                                                                .shadowMatchOpponent = opponent});
    EXPECT_EQ(sim.competitionEventCode, QStringLiteral("ARM"));
    EXPECT_EQ(sim.difficultyLevel, QStringLiteral("Pro"));
    EXPECT_EQ(sim.txFinalsOpponents->size(), 8);
    EXPECT_EQ(sim.shadowMatchOpponent->name, QStringLiteral("Rival"));
    EXPECT_EQ(sim.totalShots, 60);
    // With no overrides the values set by an earlier copy are carried on, not cleared.
    const MatchConfig again = sim.copyWith(EventType::airRifle10m);
    EXPECT_EQ(again.competitionEventCode, QStringLiteral("ARM"));
}
