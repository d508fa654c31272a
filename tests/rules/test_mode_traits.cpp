// The table of mode traits against the design's figures: every mode's names, series growth,
// final and ISSF flags, header texts and match time; and when scores show their decimal.

#include "rules/mode_traits.h"

#include <gtest/gtest.h>

struct TraitsCase
{
    MatchMode mode;
    const char *label;
    const char *welcome;
    const char *maxShots;
    bool grows;
    bool final;
    bool issf;
    const char *nameWithoutPlayer;
    bool headerShots;
    bool headerSwitches;
    int matchSeconds;
};

TEST(ModeTraitsTest, EveryModeHasItsRowInModeOrder)
{
    const TraitsCase cases[] = {
        {MatchMode::practice, "Practice", "Practice", "Practice", true, false, false, "Practice", true, true, 3600},
        {MatchMode::match60, "60 Shot Match", "Match 60", "", false, false, true, "Practice", true, true, 4500},
        {MatchMode::match40, "40 Shot Match", "Match 40", "", false, false, true, "Practice", true, true, 3000},
        {MatchMode::finals, "Finals", "Finals", "", false, true, false, "Practice", true, true, 4500},
        {MatchMode::txAcademy, "Tarvex Academy", "ZA Rezoruvevi", "RO Devuzir", true, false, false, "ZA Rezoruvevi", false,
         true, 4500},
        {MatchMode::catchMe, "Rediz Id If You Can", "ZA Rezoruvevi", "Rediz Id", true, false, false, "Rediz Id", false, true,
         4500},
        {MatchMode::txSpread, "TX Spread", "TX Spread", "TX Spread", true, false, false, "Practice", true, false, 4500},
        {MatchMode::shadowMatch, "Rozozi Deziv", "Rozozi Deziv", "Rozozi Deziv", true, false, false, "Practice", true, true,
         4500},
        {MatchMode::championshipSim, "Vozuzaveduve Voz", "Vozuzaveduve Voz", "Vozuzaveduve Voz", true, false, false,
         "Practice", true, true, 4500},
        {MatchMode::txFinalsComp, "VO Doridu", "VO Doridu", "", false, true, false, "Practice", true, true, 4500},
        {MatchMode::rankMe, "Zuda Ra", "Zuda Ra", "Zuda Ra", true, false, false, "Practice", true, true, 4500},
    };
    ASSERT_EQ(std::size(cases), std::size_t(kMatchModeCount));
    for (const TraitsCase &c : cases) {
        const ModeTraits &t = modeTraits(c.mode);
        SCOPED_TRACE(c.label);
        EXPECT_EQ(t.mode, c.mode);
        EXPECT_EQ(t.label, QString::fromUtf8(c.label));
        EXPECT_EQ(t.welcomeLabel, QString::fromUtf8(c.welcome));
        EXPECT_EQ(t.maxShotsLabel, QString::fromUtf8(c.maxShots));
        EXPECT_EQ(t.growsSeries, c.grows);
        EXPECT_EQ(t.isFinal, c.final);
        EXPECT_EQ(t.isIssfMatch, c.issf);
        EXPECT_EQ(t.nameWithoutPlayer, QString::fromUtf8(c.nameWithoutPlayer));
        EXPECT_EQ(t.headerShowsShots, c.headerShots);
        EXPECT_EQ(t.headerScoreSwitches, c.headerSwitches);
        EXPECT_EQ(t.matchSeconds, c.matchSeconds);
        EXPECT_FALSE(t.growsSeries && t.isFinal) << "a final's controller moves its series";
        EXPECT_EQ(t.growsSeries, !t.maxShotsLabel.isEmpty());
    }
}

struct DecimalCase
{
    const char *name;
    MatchMode mode;
    std::optional<EventType> preset;
    std::optional<EventType> player;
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
        const std::optional<EventType> session = c.preset ? c.preset : c.player;
        EXPECT_EQ(decimalScoresShown(c.mode, session, c.preset, c.player, c.airPistolRecord), c.shown) << c.name;
    }
}
