// The focus analysis' logic: insights, history and trend, a session's figures and windows.

#include "analysis/focus_history.h"
#include "analysis/focus_insights.h"
#include "analysis/focus_session.h"
#include "analysis_database_test.h"
#include "data/session.h"
#include "data/record_format_error.h"
#include "focus_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace analysis;
using namespace focus_fixtures;

namespace {

// Checks the focus calculations on hand-built series and samples, then the reads that feed them on
// a real database. Samples travel apart from the shots, in a map keyed by series id, so a test
// passes both to the engine and can leave either side empty. The insight tests look up results by
// title, and tables of cases place values on and around each threshold. In the database tests rows
// are written first through tasks, then read back through the same interfaces the analysis uses.
const FocusInsight *find(const QList<FocusInsight> &insights, const QString &title)
{
    // The title must match exactly, and the first match ends the search.
    for (const FocusInsight &i : insights) {
        if (i.title == title)
            return &i;
    }
    // Null is a valid answer here: tests use it to state that an insight must be absent.
    return nullptr;
}

// Shots whose focus levels are the given values, scores 9.0, in one series.
QList<Series> shotsAtFocus(const QList<double> &levels, double score = 9.0)
{
    // Only the focus levels differ between these shots. With one shared score, what a test sees
    // comes from the levels and their spread.
    QList<Shot> shots;
    for (double f : levels)
        shots << shot(f, score);
    // One series and no samples of its own: callers pass an empty sample map beside it, so only
    // the shots can produce an insight.
    return {series(0, shots)};
}

// Series with samples at the given means, and which of two insights of one analysis it gives.
struct SeriesCase
{
    // One mean per series, in match order; a negative value stands for a series without samples.
    // The list does not own its numbers: they live as long as the case table initialised with
    // them, so do not fill this member from a shorter-lived list.
    std::initializer_list<double> means;
    const char *title; // nullptr: neither of the two
    // Compared only when a title is given, so the rows that expect nothing write 0.
    double confidence;
};

// Builds series and samples from the means, analyses them once and checks the result. Without a
// title both insights must be absent; with one, only that insight is looked up and its confidence
// compared.
void expectOneOf(const SeriesCase &c, const QString &first, const QString &second)
{
    QList<Series> s;
    FocusSamplesBySeries samples;
    // Fills both containers, which the engine needs together: the series give the order in the
    // match, the samples give the means.
    seriesWithSampleMeans(c.means, s, samples);
    const QList<FocusInsight> insights = FocusInsightsEngine::analyze(s, samples);
    if (!c.title) {
        // The last mean is printed to help find the failing row, so a row needs at least one mean.
        EXPECT_EQ(find(insights, first), nullptr) << *(c.means.end() - 1);
        EXPECT_EQ(find(insights, second), nullptr) << *(c.means.end() - 1);
        return;
    }
    const FocusInsight *hit = find(insights, QString::fromUtf8(c.title));
    // A fatal assertion leaves only this helper, so the caller's loop still goes on to the next
    // case.
    ASSERT_NE(hit, nullptr) << c.title;
    // A tolerance is needed because some expected values are fractions such as 16/30.
    EXPECT_NEAR(hit->confidence, c.confidence, 1e-9);
}

} // namespace

TEST(FocusInsights, FatigueFiresOnlyPastItsThresholds)
{
    // The expected confidences follow (drop - 12) / 20: a drop of 23 gives 11/20 = 0.55 and one of
    // 32 gives 20/20 = 1.0. With six series the baseline is series 2 to 4 and the end is the last
    // two. In the last row series 2 and 3 have no samples, which leaves one baseline series, so
    // even a drop of 40 reports nothing.
    const SeriesCase cases[] = {
        {{80, 80, 80, 80, 57, 57}, "Fatigue Detected", 0.55},    // drop 23: the least that passes
        {{80, 80, 80, 80, 60, 60}, nullptr, 0},                  // drop 20: confidence 0.4, filtered
        {{80, 80, 80, 80, 68, 68}, nullptr, 0},                  // drop exactly 12
        {{80, 80, 80, 80, 75, 75}, nullptr, 0},                  // drop exactly 5
        {{80, 80, 80, 80, 48, 48}, "Fatigue Detected", 1.0},     // drop 32
        {{60, 60, 60, 60, 70, 70}, "Strong Endurance", 0.7},     // a rise
        {{80, -1, -1, 80, 40, 40}, nullptr, 0},                  // one baseline position only
    };
    for (const SeriesCase &c : cases)
        expectOneOf(c, QStringLiteral("Fatigue Detected"), QStringLiteral("Strong Endurance"));
    QList<Series> s;
    FocusSamplesBySeries samples;
    // The drop of 32 again, this time for the wording: the message must give the baseline mean,
    // the range of series it came from and the closing mean.
    seriesWithSampleMeans({80, 80, 80, 80, 48, 48}, s, samples);
    EXPECT_EQ(find(FocusInsightsEngine::analyze(s, samples), QStringLiteral("Fatigue Detected"))->message,
              QStringLiteral("Focus dropped from 80% (series 2-4) to 48% in the last 2 series — consider a breathing exercise "
                             "between series."));
    // Four series: positions 1-3 are the baseline and 2-3 the last two; with four, no endurance.
    s.clear();
    // Emptied along with the series, so no samples of the six-series case are left under ids the
    // next case uses again.
    samples.clear();
    // The positions above count from zero, so the baseline is the second to fourth series, all at
    // 60, and the last two are at 60 as well. The change is 0 and the opening 90 belongs to
    // neither side; what rules endurance out is the number of series.
    seriesWithSampleMeans({90, 60, 60, 60}, s, samples);
    EXPECT_EQ(find(FocusInsightsEngine::analyze(s, samples), QStringLiteral("Strong Endurance")), nullptr);
}

TEST(FocusInsights, FocusBandsPickTheBestCompetingBand)
{
    // Four shots at 30 (not competing), eight at 75.
    QList<Shot> shots;
    // These four lower the average outside the winning band to 8.0, which the message below
    // quotes.
    for (int i = 0; i < 4; ++i)
        shots << shot(30, 8.0);
    // Brings the total to twelve tagged shots. The case of nine at the end of this test shows that
    // fewer can be too few for any band.
    for (int i = 0; i < 8; ++i)
        shots << shot(75, 10.0);
    // The bands are built from the shots' own levels, so an empty sample map is enough.
    const QList<FocusInsight> insights = FocusInsightsEngine::analyze({series(0, shots)}, {});
    const FocusInsight *band = find(insights, QStringLiteral("Optimal Focus Zone"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->icon, QStringLiteral("🎯"));
    // Eight shots in the winning band give 0.7. The confidence goes with the number of shots
    // there, not with the gap between the scores.
    EXPECT_DOUBLE_EQ(band->confidence, 0.7);
    EXPECT_EQ(band->message, QStringLiteral("Your best scores come at 70-85% focus — shots in this range averaged 10.0 vs 8.0 "
                                            "outside it."));
    // Band edges: 85 belongs to ">85%", 40 to "40-55%"; ten in one band gives 0.9.
    QList<Shot> edges;
    // Sits exactly on a band edge: a level equal to the edge counts in the upper band.
    for (int i = 0; i < 10; ++i)
        edges << shot(85, 10.5);
    for (int i = 0; i < 5; ++i)
        edges << shot(40, 9.5);
    const FocusInsight *top = find(FocusInsightsEngine::analyze({series(0, edges)}, {}), QStringLiteral("Optimal Focus Zone"));
    ASSERT_NE(top, nullptr);
    EXPECT_DOUBLE_EQ(top->confidence, 0.9);
    EXPECT_TRUE(top->message.startsWith(QStringLiteral("Your best scores come at >85% focus"))) << top->message.toStdString();
    EXPECT_TRUE(top->message.endsWith(QStringLiteral("averaged 10.5 vs 9.5 outside it."))) << top->message.toStdString();
    // Nine focus-tagged shots: nothing.
    EXPECT_EQ(find(FocusInsightsEngine::analyze(shotsAtFocus({75, 75, 75, 75, 75, 75, 75, 75, 75}), {}),
                   QStringLiteral("Optimal Focus Zone")),
              nullptr);
}

TEST(FocusInsights, SeriesComparisonNeedsASpreadOrThreeCloseSeries)
{
    // A spread is the highest series mean minus the lowest: 76 - 60 = 16 passes with 16/30 as its
    // confidence, while 75 - 60 = 15 does not. The consistent verdict needs three series with
    // samples, here all within 3 points.
    const SeriesCase cases[] = {
        {{76, 60}, "Series Focus Variation", 16.0 / 30},
        {{75, 60}, nullptr, 0}, // exactly 15
        {{63, 60}, nullptr, 0}, // close, but two records only
        {{63, 60, 61}, "Consistent Across Series", 0.7},
    };
    for (const SeriesCase &c : cases)
        expectOneOf(c, QStringLiteral("Series Focus Variation"), QStringLiteral("Consistent Across Series"));
    // The numbers are the series' places in the match: the first has no samples.
    QList<Series> s;
    FocusSamplesBySeries samples;
    // Series 2 and 3 are the first and second with samples, so numbering by records instead of by
    // place in the match would name them 1 and 2.
    seriesWithSampleMeans({-1, 50, 80}, s, samples);
    EXPECT_EQ(find(FocusInsightsEngine::analyze(s, samples), QStringLiteral("Series Focus Variation"))->message,
              QStringLiteral("Series 3 was your best focus series (80%) and Series 2 was your lowest (50%) — what changed "
                             "between them?"));
}

TEST(FocusInsights, ConsistencyByTheShotsSpreadAndTheOrderByType)
{
    // sd exactly 10 and exactly 20: moderate; 4 and 25: excellent and inconsistent.
    const struct
    {
        // Alternating two levels makes the spread easy to predict: 50 and 70 lie 10 either side of
        // their mean 60, so the deviation is 10. This holds when dividing by the number of shots;
        // dividing by one less would give about 10.95 and a text of ±11%.
        QList<double> levels;
        const char *title;
        // Null leaves the wording unchecked: the 40 and 80 row is there only to show that a
        // deviation of exactly 20 is still moderate.
        const char *message;
    } cases[] = {
        {{50, 70, 50, 70, 50, 70}, "Moderate Focus Variance",
         "Your focus varied by ±10% between shots. This is typical but could be improved with mental training."},
        {{40, 80, 40, 80, 40, 80}, "Moderate Focus Variance", nullptr},
        {{56, 64, 56, 64, 56, 64}, "Excellent Consistency",
         "Your focus consistency is excellent (±4% variation) — strong mental discipline throughout the match."},
        {{35, 85, 35, 85, 35, 85}, "Inconsistent Focus",
         "Your shot-to-shot focus varied by ±25% — a consistent pre-shot routine could reduce this variation."},
    };
    for (const auto &c : cases) {
        const FocusInsight *hit = find(FocusInsightsEngine::analyze(shotsAtFocus(c.levels), {}), QString::fromUtf8(c.title));
        ASSERT_NE(hit, nullptr) << c.title;
        if (c.message) {
            EXPECT_EQ(hit->message, QString::fromUtf8(c.message));
        }
    }
    // The icon is two code points, the information sign and a variation selector that asks for its
    // emoji form. The selector is invisible, so the escapes keep it from being lost in an edit.
    EXPECT_EQ(find(FocusInsightsEngine::analyze(shotsAtFocus({50, 70, 50, 70, 50, 70}), {}), QStringLiteral("Moderate Focus Variance"))->icon,
              QStringLiteral("\u2139\uFE0F"));
    // The same two levels as the moderate case, but four shots are too few for any insight.
    EXPECT_TRUE(FocusInsightsEngine::analyze(shotsAtFocus({50, 70, 50, 70}), {}).isEmpty());
    // Shots without a focus level are left out rather than read as level 0, even when they carry
    // scores.
    EXPECT_TRUE(FocusInsightsEngine::analyze({series(0, {shot(std::nullopt, 9), shot(std::nullopt, 10)})}, {}).isEmpty());

    // All four analyses at once: positive ones first in analysis order, then suggestion, warning, neutral.
    QList<Series> s;
    FocusSamplesBySeries samples;
    // The sample means feed the two analyses by series; the shots set below feed the other two.
    seriesWithSampleMeans({90, 90, 90, 90, 60, 60}, s, samples); // fatigue (drop 30) and variation (spread 30)
    QList<Shot> shots;
    // Ten shots, the fewest with which this test file gets a band. Even indexes give 75 with score
    // 10.0, odd ones 55 with 9.0, so each band holds five and the levels lie 10 either side of 65.
    for (int i = 0; i < 10; ++i)
        shots << shot(i % 2 ? 55 : 75, i % 2 ? 9.0 : 10.0); // band 70-85 best; sd 10: moderate
    // Only the shots are replaced. The series keeps its id, so its samples are still found.
    s[0].shots = shots;
    const QList<FocusInsight> all = FocusInsightsEngine::analyze(s, samples);
    QStringList titles;
    for (const FocusInsight &i : all)
        titles << i.title;
    // Compares the whole list, so an extra insight fails here just as a wrong order does.
    EXPECT_EQ(titles, (QStringList{"Optimal Focus Zone", "Series Focus Variation", "Fatigue Detected", "Moderate Focus Variance"}));
}

TEST(FocusHistory, TrendDirectionsAndMessages)
{
    // Builds a history that differs only in focus, in the order given, which is oldest first. The
    // id, time, score and sample count are fillers.
    const auto trend = [](std::initializer_list<double> focus) {
        QList<FocusHistoryPoint> points;
        for (double f : focus)
            points.append({QStringLiteral("x"), QDateTime(), f, 0, 0});
        return FocusHistoryService::computeTrend(points);
    };
    // The change is the mean of the last five points minus the mean of them all. For 40, 40, 40,
    // 60, 60, 60 that is 52 - 50 = +2, still stable; a further 70 makes it 58 - 52.9 = +5.1,
    // improving. With two points the text has neither arrow nor change, while three are enough for
    // both.
    const struct
    {
        std::initializer_list<double> focus;
        TrendDirection direction;
        // The arrows are not ASCII, so the text has to be decoded as UTF-8 before comparing.
        const char *message;
    } cases[] = {
        {{62, 62, 62}, TrendDirection::stable, "→ Focus: 62% avg (+0% recent trend)"},
        {{50, 50, 50, 50, 50, 80}, TrendDirection::stable, "→ Focus: 56% avg (+1% recent trend)"},
        {{40, 40, 40, 60, 60, 60}, TrendDirection::stable, "→ Focus: 52% avg (+2% recent trend)"},
        {{40, 40, 40, 60, 60, 60, 70}, TrendDirection::improving, "↑ Focus: 58% avg (+5% recent trend)"},
        {{44, 51}, TrendDirection::stable, "Focus: 48% avg"},
        // overall 61.4, recent 61 (last five): change -0.4 is written -0.
        {{63, 61, 61, 61, 61, 61}, TrendDirection::stable, "→ Focus: 61% avg (-0% recent trend)"},
        // overall 51.2, recent 48 -> -3.2.
        {{67, 48, 48, 48, 48, 48}, TrendDirection::declining, "↓ Focus: 48% avg (-3% recent trend)"},
    };
    for (const auto &c : cases) {
        const FocusTrend t = trend(c.focus);
        EXPECT_EQ(t.direction, c.direction) << c.message;
        EXPECT_EQ(t.message, QString::fromUtf8(c.message));
    }
    // The averages keep their fraction; only the message rounds 47.5 to 48.
    EXPECT_DOUBLE_EQ(trend({44, 51}).recentAvg, 47.5);
    EXPECT_DOUBLE_EQ(trend({44, 51}).overallAvg, 47.5);
    // An empty history has its own text instead of an average over nothing.
    EXPECT_EQ(FocusHistoryService::computeTrend({}).message, QStringLiteral("No focus data available"));
    // A change of exactly +3 stays stable: 6 points with the last five 3 above the overall mean.
    EXPECT_EQ(trend({33, 51, 51, 51, 51, 51}).direction, TrendDirection::stable);
}

TEST(FocusHistory, RowsFilteredByEventAndReadWithFallbacks)
{
    // Shapes a row as the history query returns it. An empty variant stands for a database null,
    // and the start time can be replaced by text that is not a date.
    const auto row = [](const char *id, QVariant event, QVariant decimal, QVariant total, const char *start = "2026-03-07T10:00:00.000") {
        return QVariantMap{{"session_id", id}, {"avg_focus", 60.5}, {"sample_count", 1234}, {"startTime", start},
                           {"eventType", event}, {"decimalTotalScore", decimal}, {"totalScore", total}};
    };
    // Each row tests one rule: another event, no event with only a whole-number score, no score at
    // all, and a start time that cannot be read.
    const QList<QVariantMap> rows = {
        row("rifle", "airRifle10m", 600.1, 590),  row("pistol", "airPistol10m", 570.2, 565),
        row("none", QVariant(), QVariant(), 585), row("zero", "airRifle10m", QVariant(), QVariant()),
        row("bad", "airRifle10m", 1.0, 1, "yesterday"),
    };
    const QList<FocusHistoryPoint> points = FocusHistoryService::pointsFromRows(rows, EventType::airRifle10m);
    QStringList ids;
    for (const FocusHistoryPoint &p : points)
        ids << p.sessionId;
    // A row without an event passes the filter, since nothing says that it belongs to another one.
    // The row with the unreadable start is dropped although its event matches.
    EXPECT_EQ(ids, (QStringList{"rifle", "none", "zero"}));
    // The score is the decimal total if there is one, then the plain total, then 0.
    EXPECT_DOUBLE_EQ(points[0].score, 600.1);
    EXPECT_DOUBLE_EQ(points[1].score, 585.0);
    EXPECT_DOUBLE_EQ(points[2].score, 0.0);
    EXPECT_EQ(points[0].sampleCount, 1234);
    EXPECT_DOUBLE_EQ(points[0].avgFocus, 60.5);
    EXPECT_EQ(points[0].startTime.date(), QDate(2026, 3, 7));
    // Without a filter the pistol row comes back, but the one with the unreadable start stays out.
    EXPECT_EQ(FocusHistoryService::pointsFromRows(rows, std::nullopt).size(), 4);
}

TEST(FocusSession, FiguresFromShotsAndSamples)
{
    // Shot numbers count the shots without focus too: #2 has none.
    QList<Series> s{series(0, {shot(84.6, 10.4, kStart), shot(std::nullopt, 9.0), shot(39.9, 7.0)}),
                    series(1, {shot(40, 8.5), shot(70, 9.8)})};
    FocusSamplesBySeries samples;
    samples.insert(QStringLiteral("s0"), flatSamples(70, 19)); // 19 samples at 70: one second
    // Together with the blink in the sample outside any series this makes the total of 2 expected
    // below.
    samples[QStringLiteral("s0")][3].blinkDetected = true;
    samples.insert(QString(), {{kStart, 10, true}}); // outside any series: still counted
    const FocusSessionStats stats = focus_session::computeStats(s, samples);
    // Divides by the four tagged shots: the one without a level does not pull the mean down.
    EXPECT_NEAR(stats.avgFocusAtShot, (84.6 + 39.9 + 40 + 70) / 4, 1e-9);
    EXPECT_NEAR(stats.sessionAvgFocus, (19 * 70 + 10) / 20.0, 1e-9);
    const double m = stats.sessionAvgFocus;
    // The mean is 1340 / 20 = 67, so the variance is (19 * 9 + 57 * 57) / 20 = 171 and the
    // deviation about 13.1. The stability is then about 41.8; with no deviation it would be 100.
    const double sd = std::sqrt((19 * (70 - m) * (70 - m) + (10 - m) * (10 - m)) / 20);
    EXPECT_NEAR(stats.focusStability, 100 * std::exp(-sd / 15), 1e-9);
    EXPECT_EQ(stats.highFocusSeconds, 1);
    EXPECT_EQ(stats.totalBlinks, 2);
    // The level is rounded, 84.6 to 85, while the score appears as a whole number.
    EXPECT_EQ(stats.bestFocusShot, QStringLiteral("#1: 10 @ 85%"));
    EXPECT_EQ(stats.worstFocusShot, QStringLiteral("#3: 7 @ 40%"));
    // Whole scores are averaged, with the decimals cut: 10.4 counts as 10 and 9.8 as 9. The high
    // group includes 70 itself; the low one takes 39.9 but not 40.
    EXPECT_DOUBLE_EQ(stats.highFocusAvgScore, 9.5); // 10 and 9; 40 counts in neither
    EXPECT_DOUBLE_EQ(stats.lowFocusAvgScore, 7.0);
    // One point for each tagged shot, and here the score keeps its decimals.
    ASSERT_EQ(stats.scatterPoints.size(), 4);
    EXPECT_DOUBLE_EQ(stats.scatterPoints[0].score, 10.4);
    EXPECT_NE(stats.correlation.label, QStringLiteral("Insufficient data"));

    // Without samples: the session figure is the shots' and the stability comes from them.
    const FocusSessionStats shotsOnly = focus_session::computeStats(s, {});
    EXPECT_DOUBLE_EQ(shotsOnly.sessionAvgFocus, shotsOnly.avgFocusAtShot);
    EXPECT_EQ(shotsOnly.highFocusSeconds, 0);
    EXPECT_EQ(shotsOnly.totalBlinks, 0);

    // One focus-tagged shot: best and worst name it, the correlation stays insufficient.
    const FocusSessionStats one = focus_session::computeStats({series(0, {shot(std::nullopt, 9), shot(55, 9.0)})}, samples);
    // Number 2, because the untagged shot before it still uses up number 1.
    EXPECT_EQ(one.bestFocusShot, QStringLiteral("#2: 9 @ 55%"));
    EXPECT_EQ(one.worstFocusShot, one.bestFocusShot);
    EXPECT_EQ(one.correlation.label, QStringLiteral("Insufficient data"));
    // No shot is in the high group, as 55 is below it, so the average stays 0 instead of dividing
    // by zero.
    EXPECT_DOUBLE_EQ(one.highFocusAvgScore, 0.0);

    // No shot with a focus level: every figure keeps its starting value, samples or not.
    const FocusSessionStats none = focus_session::computeStats({series(0, {shot(std::nullopt, 9)})}, samples);
    EXPECT_EQ(none.sessionAvgFocus, 0.0);
    // The samples passed in hold two blinks, yet without a tagged shot they are not counted.
    EXPECT_EQ(none.totalBlinks, 0);
    EXPECT_TRUE(none.bestFocusShot.isEmpty());
    EXPECT_TRUE(none.insights.isEmpty());
}

TEST(FocusSession, ShotWindowsAndTimelines)
{
    // A window runs from 10 s before the shot to 5 s after it, both ends included.
    const qint64 t = kStart + 20'000;
    FocusSamplesBySeries samples;
    // Pairs one millisecond apart sit on both sides of each window end. The focus values 1 to 5
    // serve as labels that show which samples were kept.
    samples.insert(QStringLiteral("s0"), {{t - 10'001, 1, false}, {t - 10'000, 2, true}, {t, 3, false}, {t + 5'000, 4, false},
                                         {t + 5'001, 5, false}});
    const Series one = series(0, {shot(60, 9.0, t), shot(std::nullopt, 10.2, kStart, true)});
    const QList<TrimmedShot> cards = focus_session::trimmedShotsOf(one, samples);
    // A shot without a focus level gets a card too, so cards and shot numbers stay in step.
    ASSERT_EQ(cards.size(), 2);
    QList<double> inWindow;
    for (const FocusSample &sample : cards[0].samples)
        inWindow << sample.focus;
    EXPECT_EQ(inWindow, (QList<double>{2, 3, 4}));
    EXPECT_EQ(cards[1].shotNumber, 2);
    EXPECT_FALSE(cards[1].focusLevel.has_value());
    EXPECT_TRUE(cards[1].samples.isEmpty());

    const SeriesTimeline timeline = focus_session::timelineOf(one, samples);
    EXPECT_EQ(timeline.markers.size(), 2); // with or without a focus level
    EXPECT_EQ(timeline.blinkTimes, (QList<qint64>{t - 10'000}));
    // The mean of the sample values 1 to 5; the shot's own level of 60 plays no part.
    EXPECT_DOUBLE_EQ(timeline.avgFocus, 3.0);
    // A series with no entry in the map gives 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(focus_session::timelineOf(series(5), samples).avgFocus, 0.0);
}

class FocusHistoryDatabase : public AnalysisDatabaseTest
{
};

// The analysis' read: the session's rows decoded and grouped by series on the worker, each list
// in time order, and a row it cannot read failing the whole read.
TEST_F(FocusHistoryDatabase, ReadsASessionsSamplesGroupedBySeriesAndRefusesAnUnreadableRow)
{
    // Writes straight to the table with values of any type, so a test can store what the reader
    // must refuse. Each call finishes before the next, which makes the insertion order known.
    const auto insert = [&](const QString &session, const QVariant &series, const QVariant &time, const QVariant &focus, int blink) {
        // Everything is captured by copy, so the task owns its values wherever it runs.
        runTask(DatabaseTestAccess(*db).run([=](SqliteDb &d) {
            d.execute(QStringLiteral("INSERT INTO focus_samples (session_id, series_id, timestamp, focus, distraction, "
                                     "blink_detected) VALUES (?, ?, ?, ?, 0, ?)"),
                      {session, series, time, focus, blink});
        }));
    };
    insert(QStringLiteral("a"), QStringLiteral("s0"), kStart, 50.0, 0);
    insert(QStringLiteral("a"), QVariant(), kStart + 100, 70.0, 0);      // outside any series
    insert(QStringLiteral("a"), QStringLiteral("s0"), kStart + 200, 60.0, 1);
    insert(QStringLiteral("a"), QStringLiteral("s1"), kStart + 400, 80.0, 0);
    insert(QStringLiteral("a"), QStringLiteral("s1"), kStart + 300, 81.0, 0); // written after a clock stepped back
    insert(QStringLiteral("b"), QStringLiteral("s0"), kStart + 500, 10.0, 0); // another session's
    const FocusSamplesBySeries grouped = runTask(db->focus().readFocusSamplesBySeries(QStringLiteral("a")));
    // The two named series and the group under the null key, which holds the row without a series.
    EXPECT_EQ(grouped.size(), 3);
    // The other session's row has the same series id, so a read that grouped without filtering by
    // session would give three here.
    const QList<FocusSample> s0 = grouped.value(QStringLiteral("s0"));
    ASSERT_EQ(s0.size(), 2);
    EXPECT_EQ(s0[0].timestamp, kStart);
    EXPECT_FALSE(s0[0].blinkDetected);
    EXPECT_DOUBLE_EQ(s0[1].focus, 60.0);
    EXPECT_TRUE(s0[1].blinkDetected);
    EXPECT_EQ(grouped.value(QString()).size(), 1);
    QList<qint64> s1Times;
    for (const FocusSample &sample : grouped.value(QStringLiteral("s1")))
        s1Times << sample.timestamp;
    // The later time was inserted first, so this order shows sorting by time, not by insertion.
    EXPECT_EQ(s1Times, (QList<qint64>{kStart + 300, kStart + 400}));
    // An unknown session is an empty result, not an error.
    EXPECT_TRUE(runTask(db->focus().readFocusSamplesBySeries(QStringLiteral("none"))).isEmpty());

    // SQLite keeps text that is not a number as text even in a numeric column, so the insert
    // succeeds and the fault appears only on reading. Each bad row has its own session, so the
    // cases do not affect each other.
    insert(QStringLiteral("c"), QStringLiteral("s0"), kStart, QStringLiteral("high"), 0);
    EXPECT_THROW(runTask(db->focus().readFocusSamplesBySeries(QStringLiteral("c"))), RecordFormatError);
    // A fractional timestamp cannot become a whole number without loss, so it is refused rather
    // than cut to 1.
    insert(QStringLiteral("d"), QStringLiteral("s0"), 1.5, 50.0, 0);
    EXPECT_THROW(runTask(db->focus().readFocusSamplesBySeries(QStringLiteral("d"))), RecordFormatError);
}

TEST_F(FocusHistoryDatabase, ReadsThePlayersSessionsAndReportsAFailedRead)
{
    for (int i = 0; i < 3; ++i) {
        Session session;
        session.id = QStringLiteral("session%1").arg(i);
        session.playerId = QStringLiteral("p1");
        session.startTime = QDateTime(QDate(2026, 3, 1 + i), QTime(10, 0));
        session.totalScore = 560 + i;
        session.totalDecimalScore = 580.5 + i;
        save(session);
        // Comes after the save, so the session exists and only its samples are missing.
        if (i == 1)
            continue; // no samples: not in the history
        QList<QVariantMap> rows;
        // Every sample of a session has the same focus, 40 for the first and 60 for the third, so
        // the average is known exactly.
        for (int k = 0; k < 25; ++k)
            rows << QVariantMap{{"session_id", session.id}, {"series_id", "x"}, {"timestamp", kStart + k * 100},
                                {"focus", 40.0 + 10 * i}, {"distraction", 0.0}, {"blink_detected", 0}};
        runTask(db->focus().insertFocusSamplesBatch(rows));
    }
    FocusHistoryService service(db->focus());
    const QList<FocusHistoryPoint> points = runTask(service.getPlayerFocusHistory(QStringLiteral("p1"), std::nullopt));
    // Oldest first: index 1 is the third session, with focus 60 and its decimal total of 582.5
    // rather than the plain 562.
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].sessionId, QStringLiteral("session0"));
    EXPECT_DOUBLE_EQ(points[1].avgFocus, 60.0);
    EXPECT_DOUBLE_EQ(points[1].score, 582.5);
    EXPECT_EQ(points[1].sampleCount, 25);

    // A read that fails reaches the caller instead of looking like an empty history.
    runTask(DatabaseTestAccess(*db).run([](SqliteDb &d) { d.execute(QStringLiteral("DROP TABLE focus_samples")); }));
    // Accepts any exception type: what matters is that the failure is not turned into an empty
    // list.
    EXPECT_ANY_THROW(runTask(service.getPlayerFocusHistory(QStringLiteral("p1"), std::nullopt)));
}
