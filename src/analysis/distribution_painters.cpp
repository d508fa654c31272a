/*
 * Draws four charts from ready-made numbers: bars per series position, rows per ring, a clock
 * radar and a scatter plot. A paint call first returns if there is nothing to show, which also
 * protects the divisions below it, then saves the painter, scales the data to the given size,
 * draws from back to front and restores the painter. The bar and scatter charts share the frame,
 * range and grid helpers, while the ring and radar charts work out their own layout from the size.
 * No state passes from one paint call to the next, so a resize simply recomputes everything.
 */
#include "analysis/distribution_painters.h"

#include "analysis/analysis_records.h"
#include "analysis/chart_frame.h"
#include "core/text_format.h"
#include "target/clock_position_analyzer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace analysis {

using namespace chart;

namespace {

constexpr double kRingLabelRight = 30.0; // ring labels end 4 px left of it; bars start at it
constexpr double kRingCountColumn = 80.0;
constexpr double kRadarMargin = 28.0;
constexpr double kRadarLabelDistance = 14.0;
constexpr double kBoldSharePercent = 12.0;

} // namespace

FatigueChartPainter::FatigueChartPainter(QMap<int, double> averages, int best, int worst, double size)
    : positionAverages(std::move(averages))
    , bestPosition(best)
    , worstPosition(worst)
    , labelSize(size)
{
}

// Keys and values come out of the map in the same ascending key order, so index i refers to the
// same position in both lists.
void FatigueChartPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const Frame frame(size);
    if (positionAverages.isEmpty() || !frame.isDrawable())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<int> positions = positionAverages.keys();
    const QList<double> means = positionAverages.values();
    const qsizetype n = positions.size();
    const auto [minIt, maxIt] = std::minmax_element(means.cbegin(), means.cend());
    const Range range = paddedRange(*minIt, *maxIt, 0.15, true);
    const double step = niceInterval((range.hi - range.lo) / 5.0);
    // The grid starts at the multiple of the step at or below the range: a low end of 8.3 with a
    // step of 0.5 starts at 8.0.
    drawValueGrid(painter, frame, range.lo, range.hi, std::floor(range.lo / step) * step, step, labelSize);

    double sum = 0.0;
    for (double mean : means)
        sum += mean;
    // The line is the plain mean of the bars, so a position counts the same however many series
    // lie behind its average.
    const double y = frame.yFor(sum / double(n), range.lo, range.hi);
    drawDashedLine(painter, QPointF(Frame::kLeft, y), QPointF(frame.plotRight(), y), QPen(colours::grey, 1.2));

    // A bar fills the middle 70 % of its slot. With a plot 500 wide and five positions a slot is
    // 100 wide, and the first bar runs from 15 to 85 right of the plot's left edge.
    const double slot = frame.plotWidth() / double(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double left = Frame::kLeft + double(i) * slot + 0.15 * slot;
        const double width = 0.7 * slot;
        // Best is tested first, so when best and worst are the same position its bar is green.
        const QColor fill = positions[i] == bestPosition    ? colours::green
                            : positions[i] == worstPosition ? colours::red
                                                            : colours::mutedGrey;
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRect(QRectF(QPointF(left, frame.yFor(means[i], range.lo, range.hi)),
                                QPointF(left + width, frame.plotBottom())));
        drawCategoryLabel(painter, frame, left + width / 2.0, QStringLiteral("S%1").arg(shownSeriesNumber(positions[i])), labelSize);
    }
    painter.restore();
}

RingDistributionPainter::RingDistributionPainter(QMap<int, int> countMap, int inner, int all, double size)
    : counts(std::move(countMap))
    , innerTens(inner)
    , total(all)
    , labelSize(size)
{
}

QColor RingDistributionPainter::ringColour(int ring)
{
    switch (ring) {
    case 10:
        return colours::gold;
    case 9:
        return colours::silver;
    case 8:
        return colours::bronze;
    default:
        break;
    }
    // t runs from 0 at ring 7 (orange) to 1 at ring 0 (red); ring 3 gives 1 - 3/7, about 0.57, a
    // little nearer to red. The clamp keeps t within 0 to 1 for ring numbers out of range, so the
    // blended channels stay valid.
    const double t = 1.0 - std::clamp(ring, 0, 7) / 7.0;
    auto blend = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(blend(colours::orange.red(), colours::red.red()), blend(colours::orange.green(), colours::red.green()),
                  blend(colours::orange.blue(), colours::red.blue()));
}

void RingDistributionPainter::paint(QPainter &painter, const QSizeF &size) const
{
    // shareText divides by total, so this return must stay ahead of it.
    if (total == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = size.width();
    // Eleven rows, for rings 10 down to 0.
    const double rowHeight = size.height() / 11.0;
    int maxCount = 0;
    for (int count : counts)
        maxCount = std::max(maxCount, count);
    const QFont plain = labelFont(painter, labelSize);
    const QFont bold = labelFont(painter, labelSize, 700);
    const auto shareText = [&](int count) {
        return QStringLiteral("%1 (%2%)").arg(count).arg(fixedText(double(count) / total * 100.0, 1));
    };
    // The count column is as wide as its widest text (at least kRingCountColumn), so large counts
    // in large label sizes are not cut at the right edge.
    double countColumn = kRingCountColumn;
    // The 10 px added cover the 6 px gap before the text and leave 4 px at the right edge.
    // Measuring with the painter's device keeps the width right for an image or a page as well as
    // the screen.
    for (int ring = 0; ring <= 10; ++ring)
        countColumn = std::max(countColumn, QFontMetricsF(plain, painter.device()).horizontalAdvance(shareText(counts.value(ring, 0))) + 10.0);
    // In a narrow view the labels and counts keep their room and the bars shrink to nothing,
    // rather than getting a negative length.
    const double barSpan = std::max(0.0, width - countColumn - kRingLabelRight);

    auto drawBar = [&](double centreY, double length, const QColor &colour) {
        const double h = 0.75 * rowHeight;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(kRingLabelRight, centreY - h / 2.0, length, h), h / 2.0, h / 2.0);
    };

    for (int row = 0; row <= 10; ++row) {
        const int ring = 10 - row;
        const int count = counts.value(ring, 0);
        const double centreY = row * rowHeight + rowHeight / 2.0;

        painter.setFont(bold);
        painter.setPen(colours::slate);
        const QString ringText = QString::number(ring);
        const double textWidth = QFontMetricsF(bold, painter.device()).horizontalAdvance(ringText);
        drawTextLeftAt(painter, kRingLabelRight - textWidth - 4.0, centreY, ringText);

        if (count > 0 && maxCount > 0) {
            // Bars are scaled to the fullest ring, not to the total: with a span of 200 and a
            // highest count of 20, a ring with 5 shots gets a bar of 50. The printed share still
            // refers to the total.
            drawBar(centreY, double(count) / maxCount * barSpan, ringColour(ring));
            if (ring == 10 && innerTens > 0)
                drawBar(centreY, double(innerTens) / maxCount * barSpan, withAlpha(colours::gold, 100));
        }

        painter.setFont(plain);
        painter.setPen(colours::mutedGrey);
        drawTextLeftAt(painter, width - countColumn + 6.0, centreY, shareText(count));
    }
    painter.restore();
}

ClockRadarPainter::ClockRadarPainter(QMap<int, int> countMap, int all, double size)
    : counts(std::move(countMap))
    , total(all)
    , labelSize(size)
{
}

void ClockRadarPainter::paint(QPainter &painter, const QSizeF &size) const
{
    if (total == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    // The margin leaves room for the hour labels, whose centres lie kRadarLabelDistance outside
    // the rim.
    const double radius = std::min(size.width(), size.height()) / 2.0 - kRadarMargin;
    int maxCount = 0;
    for (int hour = 1; hour <= 12; ++hour)
        maxCount = std::max(maxCount, counts.value(hour, 0));
    // The lower bound of 1 avoids a division by zero when total is set but hours 1 to 12 hold no
    // shots; the polygon then collapses into the centre.
    maxCount = std::clamp(maxCount, 1, 999999);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withAlpha(colours::grey, 50), 0.8));
    for (int k = 1; k <= 4; ++k)
        painter.drawEllipse(centre, radius * k / 4.0, radius * k / 4.0);

    QPolygonF polygon;
    // The fullest hour reaches the rim and the others lie in proportion: 3 shots against a highest
    // count of 12 with a radius of 160 end 40 from the centre, on the innermost grid circle.
    for (int hour = 1; hour <= 12; ++hour)
        polygon << centre + ClockPositionAnalyzer::hourDirection(hour) * (double(counts.value(hour, 0)) / maxCount * radius);
    painter.setPen(QPen(withAlpha(colours::steelBlue, 180), 1.5));
    painter.setBrush(withAlpha(colours::steelBlue, 50));
    painter.drawPolygon(polygon);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours::steelBlue);
    for (const QPointF &vertex : std::as_const(polygon))
        painter.drawEllipse(vertex, 3.0, 3.0);

    const QFont plain = labelFont(painter, labelSize);
    const QFont bold = labelFont(painter, labelSize, 700);
    for (int hour = 1; hour <= 12; ++hour) {
        painter.setPen(QPen(withAlpha(colours::grey, 35), 0.8));
        painter.drawLine(centre, centre + ClockPositionAnalyzer::hourDirection(hour) * radius);
        // The share is taken of total, not of the fullest hour. An even spread gives about 8.3 %
        // an hour, so bold marks hours clearly above it: 7 of 50 shots (14 %) is bold, 5 of 50 (10
        // %) is not.
        const bool strong = double(counts.value(hour, 0)) / total * 100.0 >= kBoldSharePercent;
        painter.setFont(strong ? bold : plain);
        painter.setPen(strong ? colours::slate : colours::lightGrey);
        drawCentredText(painter, centre + ClockPositionAnalyzer::hourDirection(hour) * (radius + kRadarLabelDistance), QString::number(hour));
    }
    painter.restore();
}

ScatterPlotPainter::ScatterPlotPainter(QList<std::pair<double, double>> pointList, double size)
    : points(std::move(pointList))
    , labelSize(size)
{
}

void ScatterPlotPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const Frame frame(size);
    if (points.isEmpty() || !frame.isDrawable())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The extremes start from the first point, which the check for an empty list above guarantees.
    double xMin = points.first().first, xMax = xMin, yMin = points.first().second, yMax = yMin;
    for (const auto &[x, y] : points) {
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    const Range xs = paddedRange(xMin, xMax, 0.1, true);
    const Range ys = paddedRange(yMin, yMax, 0.1, false);
    const double yStep = niceInterval((ys.hi - ys.lo) / 5.0);
    drawValueGrid(painter, frame, ys.lo, ys.hi, std::floor(ys.lo / yStep) * yStep, yStep, labelSize);

    // Linear map from the padded x range to the plot: with a range of 10 to 30 and a plot 400
    // wide, x = 15 lands 100 right of the left edge.
    auto xFor = [&](double x) { return Frame::kLeft + (x - xs.lo) / (xs.hi - xs.lo) * frame.plotWidth(); };
    const double xStep = niceInterval((xs.hi - xs.lo) / 5.0);
    const double xStart = std::floor(xs.lo / xStep) * xStep;
    const QPen gridPen(withAlpha(colours::grey, 51), 0.5);
    // Ticks are computed from k instead of by repeated adding, so rounding errors do not build up.
    // The tolerance of a billionth of a step keeps a tick that falls on either end of the range.
    for (qint64 k = 0;; ++k) {
        const double tick = xStart + double(k) * xStep;
        if (tick > xs.hi + xStep * 1e-9)
            break;
        // Rounding down can put the first tick outside the plot: a low end of 12 with a step of 5
        // starts at 10, which is skipped, and 15 is the first one drawn.
        if (tick < xs.lo - xStep * 1e-9)
            continue;
        painter.setPen(gridPen);
        painter.drawLine(QPointF(xFor(tick), Frame::kTop), QPointF(xFor(tick), frame.plotBottom()));
        drawCategoryLabel(painter, frame, xFor(tick), tickText(tick) + QStringLiteral("s"), labelSize);
    }

    // The dots come last so that the grid lines do not cross them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours::slate);
    for (const auto &[x, y] : points)
        painter.drawEllipse(QPointF(xFor(x), frame.yFor(y, ys.lo, ys.hi)), 4.0, 4.0);
    painter.restore();
}

} // namespace analysis
