#include "data/series_total_text.h"


#include <gtest/gtest.h>

namespace {

Shot scored(int score, double decimalScore, ShotType type = ShotType::match)
{
    Shot shot;
    shot.score = score;
    shot.decimalScore = decimalScore;
    shot.type = type;
    return shot;
}

// A series holding `shots` with the totals the series book keeps: each shot added in turn.
Series seriesOf(const QList<Shot> &shots)
{
    Series series(0, QStringLiteral("s"));
    for (const Shot &shot : shots) {
        series.shots.append(shot);
        series.totalScore += shot.score;
        series.decimalTotalScore += shot.decimalScore;
    }
    return series;
}

} // namespace

// Every form of one series, side by side: what the grid, the review, the two reports and the
// announcer make of it.
TEST(SeriesTotalText, EachFormOfOneSeries)
{
    struct Case
    {
        const char *what;
        Series series;
        bool decimal;
        QString score, gridCard, whole, integerAndDecimal;
    };
    const Series fiveDecimal = seriesOf({scored(10, 10.9), scored(10, 10.4), scored(9, 9.8), scored(9, 9.9), scored(10, 10.5)});
    const Series tenInteger = seriesOf({scored(10, 10.2), scored(10, 10.0), scored(9, 9.4), scored(9, 9.5), scored(8, 8.9),
                                        scored(10, 10.6), scored(9, 9.0), scored(7, 7.7), scored(10, 10.1), scored(10, 10.0)});
    const Series empty = seriesOf({});
    // A 25 m rapid-fire series: five turning targets, a miss among them.
    const Series rapidFire = seriesOf({scored(10, 10.3), scored(9, 9.6), scored(0, 0.0), scored(8, 8.5), scored(10, 10.0)});
    const Case cases[] = {
        {"integer scoring", tenInteger, false, "92", "92", "92", "92 (95.4)"},
        // 95.39999… as the book adds it up.
        {"decimal scoring", tenInteger, true, "95.4", "95.4", "95", "92 (95.4)"},
        {"a decimal total of .5 rounds up as a whole", fiveDecimal, true, "51.5", "51.5", "52", "48 (51.5)"},
        {"empty series", empty, true, "0.0", "", "0", "0 (0.0)"},
        {"empty series, integer scoring", empty, false, "0", "", "0", "0 (0.0)"},
        {"25 m rapid fire", rapidFire, true, "38.4", "38.4", "38", "37 (38.4)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SeriesTotalText::score(c.series, c.decimal), c.score);
        EXPECT_EQ(SeriesTotalText::gridCard(c.series, c.decimal), c.gridCard);
        EXPECT_EQ(SeriesTotalText::whole(c.series, c.decimal), c.whole);
        EXPECT_EQ(SeriesTotalText::integerAndDecimal(c.series), c.integerAndDecimal);
    }
}

TEST(SeriesTotalText, WholeFormRoundsTheDecimalTotalHalvesUp)
{
    Series series(0, QStringLiteral("s"));
    series.shots.append(scored(98, 98.5));
    for (const auto &[decimal, words] : {std::pair{98.6, "99"}, {98.5, "99"}, {98.49999, "98"}, {0.4, "0"}}) {
        series.decimalTotalScore = decimal;
        EXPECT_EQ(SeriesTotalText::whole(series, true), words) << decimal;
    }
    // Integer scoring prints the integer total, whatever the decimal one.
    series.totalScore = 97;
    EXPECT_EQ(SeriesTotalText::whole(series, false), "97");
}

TEST(SeriesTotalText, SightingCardSumsItsShots)
{
    const QList<Shot> sighting{scored(9, 9.7, ShotType::sighting), scored(10, 10.4, ShotType::sighting)};
    EXPECT_EQ(SeriesTotalText::sightingCard(sighting, true), "20.1");
    EXPECT_EQ(SeriesTotalText::sightingCard(sighting, false), "19");
    EXPECT_EQ(SeriesTotalText::sightingCard({}, true), "0.0");
    EXPECT_EQ(SeriesTotalText::sightingCard({}, false), "0");
}

TEST(SeriesTotalText, DecimalOnlyAndSpokenForms)
{
    EXPECT_EQ(SeriesTotalText::decimalOnly(0.0), "0.0");
    EXPECT_EQ(SeriesTotalText::decimalOnly(27.700000000000003), "27.7");
    EXPECT_EQ(SeriesTotalText::decimalOnly(49.99999999), "50.0");
    EXPECT_EQ(SeriesTotalText::decimalAndInteger(95.39999999999999, 92), "95.4 (92)");
    EXPECT_EQ(SeriesTotalText::decimalAndInteger(0.0, 0), "0.0 (0)");
    // The spoken form takes the nearest tenth and drops a zero tenth.
    EXPECT_EQ(SeriesTotalText::spoken(95.29999999999), "Total 95 point 3");
    EXPECT_EQ(SeriesTotalText::spoken(95.99999999999), "Total 96");
    EXPECT_EQ(SeriesTotalText::spoken(0.0), "Total 0");
}
