// Match formats: series counts and the shots that fill a series.

#include "rules/match_format.h"
#include "rules/rifle_3p_config.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchFormat, ShotsThatFillASeries)
{
    struct Case {
        MatchMode mode;
        std::optional<EventType> event;
        int index;
        std::optional<int> custom;
        int shots;
    };
    const Case cases[] = {
        {MatchMode::match60, EventType::airRifle10m, 0, {}, 10},
        {MatchMode::practice, std::nullopt, 7, {}, 10},
        {MatchMode::rankMe, EventType::rifle3P50m, 2, {}, 10},
        {MatchMode::finals, EventType::airPistol10m, 0, {}, 5},
        {MatchMode::finals, std::nullopt, 1, {}, 5},
        {MatchMode::finals, std::nullopt, 2, {}, 2},
        {MatchMode::txFinalsComp, EventType::airRifle10m, 1, {}, 5},
        {MatchMode::txFinalsComp, EventType::airRifle10m, 8, {}, 2},
        {MatchMode::match60, EventType::sportsPistol25m, 0, {}, 5},
        {MatchMode::finals, EventType::centreFire25m, 4, {}, 5}, // a 25 m event counts fives in every mode
        {MatchMode::practice, EventType::standardPistol25m, 0, 3, 3},
        {MatchMode::practice, EventType::rapidFire25m, 0, 3, 5}, // rapid fire is always five
        // A three-positions final files ten kneeling and ten prone, then fives standing.
        {MatchMode::finals, EventType::rifle3P50m, 0, {}, 10},
        {MatchMode::finals, EventType::rifle3P50m, 1, {}, 10},
        {MatchMode::finals, EventType::rifle3P50m, 2, {}, 5},
        {MatchMode::txFinalsComp, EventType::rifle3P50m, 1, {}, 5}, // the competition final keeps its pairs
        {MatchMode::match60, EventType::rifle3P50m, 1, {}, 10},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(shotsPerSeries(c.mode, c.event, c.index, c.custom), c.shots)
            << int(c.mode) << " event " << (c.event ? int(*c.event) : -1) << " series " << c.index;
    }
    EXPECT_TRUE(isSeriesComplete(2, shotsPerSeries(MatchMode::finals, std::nullopt, 3)));
    EXPECT_FALSE(isSeriesComplete(9, shotsPerSeries(MatchMode::match40, std::nullopt, 3)));
}

// A session known only by its mode gets the series its mode's preset starts with.
TEST(MatchFormat, SeriesOfAModeAreThoseOfItsPreset)
{
    const std::pair<MatchMode, int> expected[] = {
        {MatchMode::practice, 6},   {MatchMode::match60, 6},         {MatchMode::match40, 4},
        {MatchMode::finals, 9},     {MatchMode::txAcademy, 6},       {MatchMode::catchMe, 6},
        {MatchMode::txSpread, 6},   {MatchMode::shadowMatch, 6},     {MatchMode::championshipSim, 6},
        {MatchMode::txFinalsComp, 9}, {MatchMode::rankMe, 6},
    };
    for (const auto &[mode, series] : expected) {
        EXPECT_EQ(seriesCountForMode(mode), series) << int(mode);
        const MatchFormat f = matchFormat(mode, std::nullopt);
        EXPECT_EQ(seriesCountForMode(mode), seriesCount(mode, std::nullopt, f.matchMode25m, f.totalShots)) << int(mode);
    }
}

// A three-positions final holds its five series (10, 10, 5, 5, 5), so every shot of its 35 has a
// slot to go to.
TEST(MatchFormat, ThreePositionsFinalHoldsFiveSeries)
{
    for (MatchMode mode : {MatchMode::finals}) {
        const MatchFormat f = matchFormat(mode, EventType::rifle3P50m);
        const int series = seriesCount(mode, EventType::rifle3P50m, f.matchMode25m, f.totalShots);
        EXPECT_EQ(series, 5) << int(mode);
        int capacity = 0;
        for (int i = 0; i < series; ++i)
            capacity += shotsPerSeries(mode, EventType::rifle3P50m, i);
        EXPECT_EQ(capacity, 35) << int(mode);
    }
}

TEST(MatchFormat, ThreePositionsSeriesLabels)
{
    const std::pair<int, const char *> cases[] = {{0, "K1"}, {1, "K2"}, {2, "P1"}, {3, "P2"}, {4, "S1"},
                                                 {5, "S2"}, {6, "S1"}, {7, "S2"}, {-1, "K2"}};
    for (const auto &[index, label] : cases)
        EXPECT_EQ(Rifle3PConfig::getSeriesLabel(index), QString::fromLatin1(label)) << index;
}

// A 30-shot half match (3x10) fires one series a position; a 60-shot match two.
TEST(MatchFormat, AHalfMatchFiresOneSeriesAPosition)
{
    EXPECT_EQ(Rifle3PConfig::seriesPerPosition(3), 1);
    EXPECT_EQ(Rifle3PConfig::seriesPerPosition(6), 2);
    const std::pair<int, const char *> cases[] = {{0, "K1"}, {1, "P1"}, {2, "S1"}, {-1, "K1"}, {3, "S1"}};
    for (const auto &[index, label] : cases)
        EXPECT_EQ(Rifle3PConfig::getSeriesLabel(index, 1), QString::fromLatin1(label)) << index;
    EXPECT_EQ(Rifle3PConfig::getSeriesIndicesForPosition(RiflePosition::prone, 1), QList<int>{1});
    EXPECT_EQ(Rifle3PConfig::getSeriesIndicesForPosition(RiflePosition::standing), (QList<int>{4, 5}));
}

} // namespace
