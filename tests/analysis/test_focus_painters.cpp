// The focus charts drawn into images and checked by pixel probes: the scatter's zones, line and
// labels, the timeline's thinning and markers, the trend chart's rings and the mini graph.

#include "analysis/focus_painters.h"
#include "analysis/focus_score.h"

#include "painter_probe.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace analysis;

namespace {

QImage renderFocus(const ChartPainter &painter, int width, int height) { return renderPainter(painter, width, height); }

// Pixels inside a rectangle that satisfy a test.
int count(const QImage &image, QRect area, const std::function<bool(QColor)> &test)
{
    int n = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

bool painted(QColor c) { return c.alpha() > 0; }
bool bluish(QColor c) { return c.alpha() > 0 && c.blue() > c.red() + 60 && c.blue() > c.green() + 30; }

QList<FocusScorePoint> points(int n, double lowScore = 9.0, double highScore = 10.6)
{
    QList<FocusScorePoint> list;
    for (int i = 0; i < n; ++i)
        list.append({100.0 * i / std::max(1, n - 1), i % 2 ? highScore : lowScore, false});
    return list;
}

} // namespace

TEST(FocusScatterPainter, LineCutAtTheScoreBandAndLabelsByPointCount)
{
    EXPECT_EQ(count(renderFocus(FocusScoreScatterPainter({}, {}, 10), 455, 250), QRect(0, 0, 455, 250), painted), 0);

    // Scores 9.0 to 10.6 give the band 8.5..10.9; the line score = 5 + 0.1 * focus enters it at
    // focus 35 and leaves it at 59. Plot: x = 40 + focus * 4, W = 400.
    FocusScoreCorrelation line;
    line.intercept = 5;
    line.slope = 0.1;
    const QImage image = renderFocus(FocusScoreScatterPainter(points(5), line, 10), 455, 250);
    const auto x = [](double focus) { return int(40 + focus * 4); };
    EXPECT_GT(count(image, QRect(x(38), 20, x(56) - x(38), 200), bluish), 50);
    EXPECT_EQ(count(image, QRect(x(0), 20, x(33) - x(0), 200), bluish), 0);
    EXPECT_EQ(count(image, QRect(x(61), 20, x(100) - x(61), 200), bluish), 0);

    // Fewer than five points: no line. Below fifteen: nothing above the plot (the r label's place).
    EXPECT_EQ(count(renderFocus(FocusScoreScatterPainter(points(4), line, 10), 455, 250), QRect(0, 0, 455, 250), bluish), 0);
    const QRect aboveRight(240, 0, 215, 18);
    EXPECT_EQ(count(renderFocus(FocusScoreScatterPainter(points(14), line, 10), 455, 250), aboveRight, painted), 0);
    EXPECT_GT(count(renderFocus(FocusScoreScatterPainter(points(15), line, 10), 455, 250), aboveRight, painted), 0);
}

TEST(FocusTimelinePainterTest, ThinnedLineKeepsEveryColumnsExtremesAndSkipsOutsideMarkers)
{
    // 36,000 samples over one hour alternating 0 and 100: every pixel column must still reach both.
    SeriesTimeline timeline;
    for (int i = 0; i < 36'000; ++i)
        timeline.samples.append({qint64(i) * 100, i % 2 ? 100.0 : 0.0, false});
    timeline.avgFocus = 50;
    const QImage image = renderFocus(FocusTimelinePainter(timeline, 10), 1055, 245); // plot 1000 x 200 from (40, 15)
    const auto line = [](QColor c) { return c.alpha() > 200 && (c.green() > 150 || c.red() > 200) && c.blue() < 120; };
    for (int column : {100, 500, 900}) {
        EXPECT_GT(count(image, QRect(40 + column, 13, 2, 5), line), 0) << column;  // focus 100
        EXPECT_GT(count(image, QRect(40 + column, 212, 2, 5), line), 0) << column; // focus 0
    }

    // One sample, or samples at one time: nothing at all.
    SeriesTimeline single;
    single.samples = {{1000, 50, false}, {1000, 60, false}};
    EXPECT_EQ(count(renderFocus(FocusTimelinePainter(single, 10), 400, 200), QRect(0, 0, 400, 200), painted), 0);

    // A shot before the first sample has no marker; one inside has an amber (inner ten) line.
    SeriesTimeline shots;
    shots.samples = {{10'000, 50, false}, {20'000, 50, false}};
    shots.markers = {{5'000, 10, true}, {15'000, 10, true}};
    shots.avgFocus = 50;
    const QImage marked = renderFocus(FocusTimelinePainter(shots, 10), 455, 245); // plot x 40..440
    const auto amber = [](QColor c) { return c.alpha() > 0 && c.red() > 200 && c.green() > 150 && c.blue() < 80; };
    EXPECT_GT(count(marked, QRect(238, 20, 5, 180), amber), 0);
    EXPECT_EQ(count(marked, QRect(0, 20, 38, 180), amber), 0);
}

TEST(FocusTrendPainterTest, BestAndHighlightRingsAndDateLabels)
{
    QList<FocusHistoryPoint> history;
    for (int i = 0; i < 3; ++i)
        history.append({QStringLiteral("s%1").arg(i), QDateTime(QDate(2026, 3, 7 + i), QTime(9, 0)), i == 1 ? 80.0 : 50.0, 0, 10});
    // Plot x 40..440 (width 485), y 30..230 (height 260): session 1 sits at (240, 70), 2 at (440, 130).
    const QImage image = renderFocus(FocusTrendPainter(history, {}, false, QStringLiteral("s2"), 10), 485, 260);
    const auto gold = [](QColor c) { return c.alpha() > 150 && c.red() > 220 && c.green() > 180 && c.blue() < 90; };
    const auto white = [](QColor c) { return c.alpha() > 200 && c.red() > 230 && c.green() > 230 && c.blue() > 230; };
    EXPECT_GT(count(image, QRect(230, 60, 21, 21), gold), 0);
    EXPECT_EQ(count(image, QRect(430, 120, 21, 21), gold), 0);
    EXPECT_GT(count(image, QRect(430, 120, 21, 21), white), 0);
    EXPECT_EQ(count(renderFocus(FocusTrendPainter({}, {}, false, {}, 10), 485, 260), QRect(0, 0, 485, 260), painted), 0);
    EXPECT_EQ(FocusTrendPainter::dateLabel(QDateTime(QDate(2026, 3, 7), QTime(1, 0))), QStringLiteral("Mar 7"));
}

TEST(MiniFocusPainterTest, NeedsTwoSamplesAtTwoTimes)
{
    EXPECT_EQ(count(renderFocus(MiniFocusPainter({{0, 50, false}}, 0), 200, 100), QRect(0, 0, 200, 100), painted), 0);
    EXPECT_EQ(count(renderFocus(MiniFocusPainter({{0, 50, false}, {0, 60, false}}, 0), 200, 100), QRect(0, 0, 200, 100), painted), 0);
    EXPECT_GT(count(renderFocus(MiniFocusPainter({{0, 50, false}, {15'000, 90, false}}, 10'000), 200, 100), QRect(0, 0, 200, 100), painted), 0);
}
