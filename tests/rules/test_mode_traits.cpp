// The table of mode traits against the figures each mode is known by: every mode's names, series growth,
// final, ISSF and free-practice flags, header texts, match time, required shots, series, review pages and
// history; the grid's series; and when scores show their decimal.

#include "rules/mode_traits.h"

#include <gtest/gtest.h>

#include <tuple>

// Checks the traits each match mode is given and the functions that combine a mode with an event.
// Each test lists its expected results as rows and walks them in a loop, with the row's name or
// its mode and event added to a failure. The first test pins the table row by row; the later ones
// call the functions that answer for a mode together with an event, where the event may replace
// the mode's own figure or name. An empty optional event means that no event is chosen, and it is
// tested as a case of its own.
struct TraitsCase
{
    MatchMode mode;
    const char *label;
    const char *welcome;
    // Empty exactly for the modes whose series do not grow, which the last check of the loop holds
    // in both directions.
    const char *maxShots;
    bool grows;
    bool final;
    bool issf;
    // Empty for the modes that have no such name; in these rows just txAcademy and catchMe carry
    // one.
    const char *nameWithoutPlayer;
    bool headerShots;
    bool headerSwitches;
    int requiredShots;
    int series;
    // Kept apart from the plain count because the 25 m events can split the same match
    // differently: match60 has 6 series elsewhere and 12 here, match40 has 4 and 6.
    int series25m;
    int reviewPages;
    // The mode under which the history is kept. It is the mode itself for the first six rows,
    // while the last five all expect txAcademy.
    MatchMode history;
};

TEST(ModeTraitsTest, EveryModeHasItsRowInModeOrder)
{
    const TraitsCase cases[] = {
        {MatchMode::practice, "Practice", "Practice", "Practice", true, false, false, "", true, true,
         999, 6, 6, 0, MatchMode::practice},
        {MatchMode::match60, "60 Shot Match", "Match 60", "", false, false, true, "", true, true,
         60, 6, 12, 3, MatchMode::match60},
        {MatchMode::match40, "40 Shot Match", "Match 40", "", false, false, true, "", true, true,
         40, 4, 6, 2, MatchMode::match40},
        {MatchMode::finals, "Finals", "Finals", "", false, true, false, "", true, true,
         24, 9, 9, 5, MatchMode::finals},
        {MatchMode::txAcademy, "Tarvex Academy", "ZA Rezoruvevi", "RO Devuzir", true, false, false, "ZA Rezoruvevi", false,
         true,
         60, 6, 6, 0, MatchMode::txAcademy},
        {MatchMode::catchMe, "Rediz Id If You Can", "ZA Rezoruvevi", "Rediz Id", true, false, false, "Rediz Id", false, true,
         60, 6, 6, 0, MatchMode::catchMe},
        {MatchMode::txSpread, "TX Spread", "TX Spread", "TX Spread", true, false, false, "", true, false,
         60, 6, 6, 0, MatchMode::txAcademy},
        {MatchMode::shadowMatch, "Rozozi Deziv", "Rozozi Deziv", "Rozozi Deziv", true, false, false, "", true, true,
         60, 6, 6, 3, MatchMode::txAcademy},
        {MatchMode::championshipSim, "Vozuzaveduve Voz", "Vozuzaveduve Voz", "Vozuzaveduve Voz", true, false, false,
         "", true, true,
         60, 6, 6, 3, MatchMode::txAcademy},
        {MatchMode::txFinalsComp, "VO Doridu", "VO Doridu", "", false, true, false, "", true, true,
         24, 9, 9, 5, MatchMode::txAcademy},
        {MatchMode::rankMe, "Zuda Ra", "Zuda Ra", "Zuda Ra", true, false, false, "", true, true,
         60, 6, 6, 3, MatchMode::txAcademy},
    };
    // Stops the test before the loop when the row count and the mode count differ, so a mode added
    // to the enum needs a row here too.
    ASSERT_EQ(std::size(cases), std::size_t(kMatchModeCount));
    for (const TraitsCase &c : cases) {
        const ModeTraits &t = modeTraits(c.mode);
        SCOPED_TRACE(c.label);
        // The row must carry the mode it was asked for; otherwise the lookup has handed back the
        // row of another mode.
        EXPECT_EQ(t.mode, c.mode);
        EXPECT_EQ(t.label, QString::fromUtf8(c.label));
        EXPECT_EQ(t.welcomeLabel, QString::fromUtf8(c.welcome));
        EXPECT_EQ(t.maxShotsLabel, QString::fromUtf8(c.maxShots));
        EXPECT_EQ(t.growsSeries, c.grows);
        EXPECT_EQ(t.isFinal, c.final);
        EXPECT_EQ(t.isIssfMatch, c.issf);
        EXPECT_EQ(t.freePractice, c.mode == MatchMode::practice) << "practice alone runs a free clock";
        EXPECT_EQ(t.calibrates, c.mode == MatchMode::practice) << "the calibration wizard runs in practice alone";
        EXPECT_EQ(t.nameWithoutPlayer, QString::fromUtf8(c.nameWithoutPlayer));
        EXPECT_EQ(t.headerShowsShots, c.headerShots);
        EXPECT_EQ(t.headerScoreSwitches, c.headerSwitches);
        EXPECT_EQ(t.requiredShots, c.requiredShots);
        EXPECT_EQ(t.seriesCount, c.series);
        EXPECT_EQ(t.seriesCount25m, c.series25m);
        EXPECT_EQ(t.reviewPages, c.reviewPages);
        EXPECT_EQ(t.historyMode, c.history);
        EXPECT_FALSE(t.growsSeries && t.isFinal) << "a final's controller moves its series";
        // The label and the growth flag must change together: practice grows and reads "Practice",
        // match60 does not grow and its label is empty.
        EXPECT_EQ(t.growsSeries, !t.maxShotsLabel.isEmpty());
    }
}

// The grid's series beside the table: the events that change them and practice's open end.
TEST(ModeTraitsTest, TheGridShowsTheModesSeriesForItsKindOfEvent)
{
    using E = EventType;
    struct Case
    {
        MatchMode mode;
        std::optional<EventType> event;
        // Series already shot. It raises the figure in practice (14 shot against 6 gives 14) but
        // not in rankMe, where 30 shot still gives 6.
        int seriesShot;
        int matchSeries; // the match's own series
        int shown;
    };
    // For 25 m events the shown count can come from neither input: match60 with centre fire is
    // passed 6 and shows 12. A rapid fire final shows 12 although its table row says 9, while
    // txFinalsComp with the same event does show that 9. Away from 25 m the match's own series
    // stand, such as 5 for the three-position final.
    const Case cases[] = {
        {MatchMode::practice, E::airRifle10m, 0, 6, 6},
        {MatchMode::practice, E::sportsPistol25m, 14, 6, 14},
        {MatchMode::practice, E::airRifle10m, 1200, 6, 999},
        {MatchMode::match60, E::airPistol10m, 0, 6, 6},
        {MatchMode::match60, E::centreFire25m, 0, 6, 12},
        {MatchMode::match40, std::nullopt, 0, 4, 4},
        {MatchMode::match40, E::standardPistol25m, 0, 4, 6},
        {MatchMode::match40, E::freePistol50m, 0, 3, 3},
        {MatchMode::match40, E::rifle3P50m, 0, 3, 3},
        {MatchMode::finals, E::airRifle10m, 0, 9, 9},
        {MatchMode::finals, E::rapidFire25m, 0, 6, 12},
        {MatchMode::finals, E::sportsPistol25m, 0, 6, 6},
        {MatchMode::finals, E::rifle3P50m, 0, 5, 5},
        {MatchMode::txFinalsComp, E::rapidFire25m, 0, 6, 9},
        {MatchMode::rankMe, E::rapidFire25m, 30, 6, 6},
    };
    for (const Case &c : cases) {
        // The 999 is the upper limit for the open-ended count: 1200 series shot in practice show
        // as 999.
        EXPECT_EQ(gridSeriesCount(c.mode, c.event, c.seriesShot, 999, c.matchSeries), c.shown)
            << modeTraits(c.mode).label.toStdString() << " " << (c.event ? int(*c.event) : -1) << " " << c.seriesShot;
    }
}

// A match is named as its card names it: the shorter match of the 25 m and 50 m events by its own
// name, every other by its mode.
TEST(ModeTraitsTest, TheShorterMatchOfAnEventBearsItsOwnName)
{
    using E = EventType;
    // Distance alone does not decide the name: prone rifle is a 50 m event and still keeps the
    // mode's "40 Shot Match". The last two rows show that three positions changes the name in
    // match40 but not in match60 or finals.
    const std::tuple<MatchMode, std::optional<EventType>, const char *> cases[] = {
        {MatchMode::match40, E::rifle3P50m, "Half Match"},      {MatchMode::match40, E::freePistol50m, "30 Shot Match"},
        {MatchMode::match40, E::rapidFire25m, "30 Shot Match"}, {MatchMode::match40, E::rifleProne50m, "40 Shot Match"},
        {MatchMode::match40, E::airRifle10m, "40 Shot Match"},  {MatchMode::match40, std::nullopt, "40 Shot Match"},
        {MatchMode::match60, E::rifle3P50m, "60 Shot Match"},   {MatchMode::finals, E::rifle3P50m, "Finals"},
    };
    // An absent event prints as -1, which keeps it apart from the events' own numbers in a
    // failure.
    for (const auto &[mode, event, name] : cases)
        EXPECT_EQ(matchLabel(mode, event), QString::fromLatin1(name)) << int(mode) << " " << (event ? int(*event) : -1);

    // The welcome names it so too, before its own word "match"; a match the mode names keeps the
    // mode's welcome label.
    const std::tuple<MatchMode, std::optional<EventType>, const char *> welcomes[] = {
        {MatchMode::match40, E::rifle3P50m, "Half"},            {MatchMode::match40, E::freePistol50m, "30 Shot"},
        {MatchMode::match40, E::rapidFire25m, "30 Shot"},       {MatchMode::match40, E::rifleProne50m, "Match 40"},
        {MatchMode::match40, E::airRifle10m, "Match 40"},       {MatchMode::match40, std::nullopt, "Match 40"},
        {MatchMode::match60, E::rifle3P50m, "Match 60"},        {MatchMode::finals, E::rifle3P50m, "Finals"},
        {MatchMode::catchMe, E::airPistol10m, "ZA Rezoruvevi"},
    };
    for (const auto &[mode, event, name] : welcomes)
        EXPECT_EQ(welcomeLabel(mode, event), QString::fromUtf8(name)) << int(mode) << " " << (event ? int(*event) : -1);
}

// One question of whether scores show tenths. The preset's event and the player's event are held
// separately because either may be missing and they may disagree.
struct DecimalCase
{
    const char *name;
    MatchMode mode;
    std::optional<EventType> preset;
    std::optional<EventType> player;
    // Matters when no preset event is given: the practice row with an air rifle player expects no
    // decimals once this is true.
    bool airPistolRecord;
    bool shown;
};

TEST(ModeTraitsTest, DecimalsShowByEventPlayerAndFinal)
{
    using E = EventType;
    const DecimalCase cases[] = {
        {"air rifle match", MatchMode::match60, E::airRifle10m, E::airRifle10m, false, true},
        {"air pistol match: integers", MatchMode::match60, E::airPistol10m, E::airPistol10m, false, false},
        {"air pistol final: decimals", MatchMode::finals, E::airPistol10m, E::airPistol10m, false, true},
        {"air pistol VO Doridu: decimals", MatchMode::txFinalsComp, E::airPistol10m, std::nullopt, false, true},
        {"preset event wins over the player's", MatchMode::match60, E::airRifle10m, E::airPistol10m, false, true},
        {"no preset event: the player's", MatchMode::practice, std::nullopt, E::airPistol10m, false, false},
        {"no preset event: the player's record", MatchMode::practice, std::nullopt, E::airRifle10m, true, false},
        {"free pistol player: never", MatchMode::finals, E::airRifle10m, E::freePistol50m, false, false},
        {"three positions outside finals: never", MatchMode::match60, E::rifle3P50m, E::rifle3P50m, false, false},
        {"three positions final: decimals", MatchMode::finals, E::rifle3P50m, E::rifle3P50m, false, true},
        {"practice without a player", MatchMode::practice, std::nullopt, std::nullopt, false, true},
    };
    for (const DecimalCase &c : cases) {
        // The session's event is worked out here as the caller must do it: the preset's event
        // first, then the player's, and empty if both are missing.
        const std::optional<EventType> session = c.preset ? c.preset : c.player;
        // The player's event is passed beside the session's because it can still decide. With an
        // air rifle preset, an air pistol player sees decimals, but a free pistol player sees
        // none, even in a final.
        EXPECT_EQ(decimalScoresShown(c.mode, session, c.preset, c.player, c.airPistolRecord), c.shown) << c.name;
    }
}
