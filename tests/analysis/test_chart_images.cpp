// Every analysis picture rendered off-screen for a history of 300 sessions, one session and none:
// what comes back, what is left out, and PNG files that read back. With TARVEX_RENDER_DIR set the
// pictures are also written there to be looked at.

#include "analysis/analysis_service.h"
#include "analysis/chart_images.h"
#include "analysis/distribution_painters.h"
#include "analysis/trend_painters.h"

#include "analysis_test_support.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace analysis;
using namespace analysis_test;

namespace {

// Renders the analysis pictures from generated histories and from small hand-made sessions, and
// checks which inputs give a picture, its size and a few of its pixels. The fixture's keep()
// passes a picture through PNG and stores the file; keepCharts() first derives the chart series
// from the sessions, then sends each painter's image through keep(). The renderers return an
// optional image, which is empty when there is nothing to draw or the painting fails. Tests share
// only the naming scheme of the files, so the name prefixes must differ between histories.
QList<ShotPoint> allShots(const QList<SessionDataPoint> &sessions)
{
    QList<ShotPoint> shots;
    for (const SessionDataPoint &s : sessions)
        shots << s.shots;
    return shots;
}

// Counts pixels with an alpha above 0, so faint, partly transparent ones count as painted too.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

class ChartImagesTest : public ::testing::Test
{
protected:
    // Writes the picture as PNG, reads it back and checks it is the same picture.
    void keep(const std::optional<QImage> &image, const QString &name)
    {
        // ASSERT_TRUE leaves only keep(), not the calling test, and needs a void function. It has
        // to come before the image is dereferenced.
        ASSERT_TRUE(image) << qPrintable(name);
        const auto png = ChartImages::encodePng(*image);
        ASSERT_TRUE(png) << qPrintable(name);
        const QImage back = QImage::fromData(*png, "PNG");
        EXPECT_EQ(back.size(), image->size()) << qPrintable(name);
        // The image read back may have another pixel format than the rendered one, so both are
        // converted to the same format before the centre pixels are compared.
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32).pixel(image->width() / 2, image->height() / 2),
                  image->convertToFormat(QImage::Format_ARGB32).pixel(image->width() / 2, image->height() / 2));
        // Two blank images would also agree in size and centre pixel; this count rules them out.
        EXPECT_GT(opaquePixels(*image), 0) << qPrintable(name);
        // An unset variable yields an empty path, which the loop skips, so by default only the
        // temporary directory is written to.
        for (const QString &dir : {m_dir.path(), QString::fromLocal8Bit(qgetenv("TARVEX_RENDER_DIR"))}) {
            if (dir.isEmpty())
                continue;
            QDir().mkpath(dir);
            // Opening for writing truncates, so a later run replaces its earlier pictures in a
            // kept directory. The file is closed when it goes out of scope at the end of each
            // pass.
            QFile file(QDir(dir).filePath(QStringLiteral("analysis-%1.png").arg(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*png);
        }
    }

    // The dashboard's charts of a history, through the same painters, at a dashboard size.
    void keepCharts(const QList<SessionDataPoint> &sessions, const QString &prefix)
    {
        // These lists run in parallel: one index means one session in all of them. A session is
        // therefore skipped before anything is appended, never for a single list.
        QList<double> scores, radii, averages, deviations;
        QList<QString> labels;
        QList<bool> completed;
        QList<std::pair<double, double>> scatter;
        for (const SessionDataPoint &s : sessions) {
            // Practice sessions are left out of the per-session charts. Unfinished ones stay in,
            // with false in completed, which the score trend uses to draw them as rings and to
            // break the line.
            if (s.category == SessionCategory::practice)
                continue;
            scores << s.decimalScore;
            radii << s.meanRadius;
            averages << s.avgInterval;
            deviations << s.intervalStdDev;
            labels << shortDateText(s.date);
            completed << (s.category == SessionCategory::completed);
            scatter << std::pair{s.avgInterval, s.decimalScore};
        }
        QList<double> moving;
        // Moving average over five sessions: from index 4 on it is the mean of the score and the
        // four before it, so index 5 averages 1 to 5. The first four points have no full window
        // and repeat their own score. The lower bound is clamped because i - 4 is negative there.
        for (qsizetype i = 0; i < scores.size(); ++i) {
            double sum = 0.0;
            for (qsizetype k = std::max<qsizetype>(0, i - 4); k <= i; ++k)
                sum += scores[k];
            moving << (i < 4 ? scores[i] : sum / 5.0);
        }
        // Takes the unfiltered sessions, since computeFatigueAnalysis() passes over practice
        // sessions itself.
        const FatigueAnalysis fatigue = AnalysisService::computeFatigueAnalysis(sessions, true);
        const RingDistribution rings = AnalysisService::computeRingDistribution(sessions);
        const QSize size(800, 300);
        using ChartImages::renderPainterToImage;
        // The optional index marks the personal best. Session 0 is simply named here so that the
        // marker gets drawn, whatever its score; an empty history has no index to name.
        keep(renderPainterToImage(ScoreTrendPainter(scores, labels, completed, moving,
                                                    scores.isEmpty() ? std::nullopt : std::optional<qsizetype>(0), 11),
                                  size.width(), size.height()),
             prefix + QStringLiteral("score-trend"));
        // The three lists are cut alike to stay in step. mid() returns what there is when a list
        // holds fewer than 30 entries, so a history of one session works too.
        keep(renderPainterToImage(TimingChartPainter(averages.mid(0, 30), deviations.mid(0, 30), labels.mid(0, 30), 11),
                                  size.width(), size.height()),
             prefix + QStringLiteral("timing"));
        keep(renderPainterToImage(ScatterPlotPainter(scatter, 11), size.width(), size.height()),
             prefix + QStringLiteral("scatter"));
        keep(renderPainterToImage(FatigueChartPainter(fatigue.positionAverages, fatigue.bestPosition,
                                                      fatigue.worstPosition, 11),
                                  size.width(), size.height()),
             prefix + QStringLiteral("fatigue"));
        // The painter lays out eleven rows, one per ring and one for misses, so a height of 330
        // gives each 30 px.
        keep(renderPainterToImage(RingDistributionPainter(rings.counts, rings.innerTens, rings.total, 11), 600, 330),
             prefix + QStringLiteral("rings"));
    }

    // Each test gets its own fixture object and so its own directory, which is removed together
    // with its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(ChartImagesTest, AHistoryOf300SessionsGivesEveryPicture)
{
    const QList<SessionDataPoint> sessions = history(300);
    ASSERT_EQ(sessions.size(), 300);
    const QList<ShotPoint> shots = allShots(sessions);
    const QList<SessionDataPoint> latest = sessions.mid(sessions.size() - 8); // more sessions than colours
    const EventType ap = EventType::airPistol10m;

    keep(ChartImages::renderHeatmap(shots, ap), QStringLiteral("300-heatmap"));
    keep(ChartImages::renderHeatmap(shots, ap, 3.0), QStringLiteral("300-heatmap-zoom3"));
    keep(ChartImages::renderSessionOverlay(latest, ap), QStringLiteral("300-overlay"));
    keep(ChartImages::renderSpreadOverlay(latest, ap, 2.0), QStringLiteral("300-spread"));
    keep(ChartImages::renderGroupSizeTrend(sessions), QStringLiteral("300-group-size"));
    keep(ChartImages::renderClockRadar(AnalysisService::computeClockPositions(sessions)), QStringLiteral("300-radar"));
    keepCharts(sessions, QStringLiteral("300-"));

    // Made without a zoom argument; the comparison with zooms[0] below also pins the default zoom
    // to 1.0.
    const auto heatmap = ChartImages::renderHeatmap(shots, ap);
    EXPECT_EQ(heatmap->size(), QSize(600, 600));
    // The heatmaps at several zooms share one count of the neighbours: each is, pixel for pixel,
    // the heatmap made at its zoom alone.
    const QList<QImage> zooms = ChartImages::renderHeatmaps(shots, ap, {1.0, 3.0});
    // Asserted rather than expected, as the lines after it index both images.
    ASSERT_EQ(zooms.size(), 2);
    EXPECT_EQ(zooms[0], *heatmap);
    EXPECT_EQ(zooms[1], *ChartImages::renderHeatmap(shots, ap, 3.0));
    EXPECT_EQ(ChartImages::renderGroupSizeTrend(sessions)->size(), QSize(800, 300));
    EXPECT_EQ(ChartImages::renderClockRadar(AnalysisService::computeClockPositions(sessions))->size(), QSize(400, 400));
    // The heatmap lies over the face: the densest area, near the centre, is red over black.
    const QColor middle = heatmap->pixelColor(300, 300);
    // On the bare black face both channels are 0 and the strict comparison fails, as it does on
    // any grey or white. Only a clearly red tint passes.
    EXPECT_GT(middle.red(), 2 * middle.green());
    // Nothing is painted under a chart: what it leaves uncovered stays transparent.
    EXPECT_EQ(ChartImages::renderClockRadar(AnalysisService::computeClockPositions(sessions))->pixelColor(0, 0).alpha(), 0);
}

TEST_F(ChartImagesTest, OneSessionAndNoSession)
{
    const QList<SessionDataPoint> one = history(1);
    ASSERT_EQ(one.size(), 1);
    keep(ChartImages::renderHeatmap(one[0].shots, EventType::airRifle10m), QStringLiteral("1-heatmap"));
    keep(ChartImages::renderSessionOverlay(one, EventType::airPistol10m), QStringLiteral("1-overlay"));
    keep(ChartImages::renderSpreadOverlay(one, EventType::airPistol10m), QStringLiteral("1-spread"));
    keep(ChartImages::renderClockRadar(AnalysisService::computeClockPositions(one)), QStringLiteral("1-radar"));
    // With a single session each chart has one point at most, so its value range has no spread of
    // its own and the trend line has nothing to join.
    keepCharts(one, QStringLiteral("1-"));
    EXPECT_FALSE(ChartImages::renderGroupSizeTrend(one)); // a trend needs two sessions

    EXPECT_FALSE(ChartImages::renderHeatmap({}, EventType::airPistol10m));
    EXPECT_FALSE(ChartImages::renderSessionOverlay({}, EventType::airPistol10m));
    EXPECT_FALSE(ChartImages::renderSpreadOverlay({}, EventType::airPistol10m));
    EXPECT_FALSE(ChartImages::renderGroupSizeTrend({}));
    // The clock counts of no sessions add up to a total of 0, and that total, not a missing
    // argument, is what leaves the radar out.
    EXPECT_FALSE(ChartImages::renderClockRadar(AnalysisService::computeClockPositions({})));
}

TEST_F(ChartImagesTest, WhatIsLeftOutAndWhichColourEachSessionGets)
{
    // Builds a session whose shots lie on the horizontal axis, given as pairs of x in mm and ring
    // score. A score of 0 makes the shot a miss, and spreads can be read straight off the x
    // values.
    auto withShots = [](int day, QList<std::pair<double, int>> shots, SessionCategory category = SessionCategory::completed) {
        SessionDataPoint p = point(category, 500, day);
        for (const auto &[x, score] : shots)
            p.shots.append({x, 0, score, double(score), false, 3, {}});
        return p;
    };
    // The shot list is not empty, yet no shot scores, so the pictures must be decided by scoring
    // shots and not by the length of the list.
    const SessionDataPoint misses = withShots(0, {{1, 0}, {2, 0}});
    EXPECT_FALSE(ChartImages::renderHeatmap(misses.shots, EventType::airPistol10m));
    EXPECT_FALSE(ChartImages::renderSessionOverlay({misses}, EventType::airPistol10m));
    EXPECT_FALSE(ChartImages::renderSpreadOverlay({misses}, EventType::airPistol10m));
    EXPECT_TRUE(ChartImages::sessionSpreadLabel(misses).isEmpty());

    // One scoring shot: a heatmap with a circle of radius 0.
    EXPECT_TRUE(ChartImages::renderHeatmap(withShots(0, {{1, 9}}).shots, EventType::airPistol10m));

    // Three sessions, the second with one scoring shot: circles in the first and third colours.
    const QList<SessionDataPoint> three = {withShots(0, {{-3, 9}, {3, 9}}), withShots(1, {{1, 9}, {2, 0}}),
                                           withShots(2, {{10, 9}, {14, 9}, {12, 0}})};
    // The second session has one scoring shot at 1 and a miss at 2. Were the miss counted, there
    // would be two points and a third circle.
    const QList<SpreadCircleData> circles = ChartImages::spreadOverlayCircles(three);
    ASSERT_EQ(circles.size(), 2);
    EXPECT_EQ(circles[0].color, ChartImages::sessionColor(0));
    // The colour follows the session's index, not the circle's: the second circle belongs to the
    // third session. Otherwise circles would no longer match the colours of their sessions.
    EXPECT_EQ(circles[1].color, ChartImages::sessionColor(2));
    EXPECT_DOUBLE_EQ(circles[1].centerX, 12.0);
    // The label gives the diameter of the enclosing circle: shots at -3 and 3 have a radius of 3
    // and a label of 6.0.
    EXPECT_EQ(ChartImages::sessionSpreadLabel(three[0]), QStringLiteral("— 6.0mm"));
    EXPECT_EQ(ChartImages::sessionSpreadLabel(three[1]), QString());

    // Every session gets a group, also one without a scoring shot; the seventh repeats the first colour.
    QList<SessionDataPoint> seven;
    for (int i = 0; i < 7; ++i)
        seven << withShots(i, {{double(i), i == 3 ? 0 : 9}});
    const QList<SessionShotGroup> groups = ChartImages::sessionOverlayGroups(seven);
    ASSERT_EQ(groups.size(), 7);
    // Session 3 has only a miss. Its group stays in the list without shots, so the groups after it
    // keep their index and colour.
    EXPECT_TRUE(groups[3].shots.isEmpty());
    EXPECT_EQ(groups[6].color, QColor(0x25, 0x63, 0xEB));
    EXPECT_EQ(groups[6].color, groups[0].color);
    EXPECT_EQ(groups[1].label, QStringLiteral("Mar 6"));

    // The trend takes completed and unfinished sessions only.
    EXPECT_FALSE(ChartImages::renderGroupSizeTrend({withShots(0, {}), withShots(1, {}, SessionCategory::practice)}));
    // Two sessions that count are enough even without shots. In the line before, dropping the
    // practice session leaves one, which is too few for a trend.
    EXPECT_TRUE(ChartImages::renderGroupSizeTrend({withShots(0, {}), withShots(1, {}, SessionCategory::unfinished)}));
}

TEST_F(ChartImagesTest, APainterThatFailsGivesNoPicture)
{
    // Throws as soon as it is painted. The renderers have to catch this and return no image; an
    // exception getting through would fail the test.
    class Failing final : public ChartPainter
    {
    public:
        void paint(QPainter &, const QSizeF &) const override { throw std::runtime_error("broken"); }
    };
    EXPECT_FALSE(ChartImages::renderPainterToImage(Failing(), 100, 100));
    EXPECT_FALSE(ChartImages::renderStackedPaintersToImage({std::make_shared<Failing>()}));
    // This painter has data to draw, so it is the width of 0 that leaves no picture.
    EXPECT_FALSE(ChartImages::renderPainterToImage(ClockRadarPainter({{3, 1}}, 1, 10), 0, 100));
}

} // namespace
