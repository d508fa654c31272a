/*
 * Turns lists of per-session values into two line charts and a bar chart. Each paint method builds
 * a Frame from the canvas size, returns early if there is nothing to draw, works out a value range
 * with a grid step, and then places grid and data through that same range so that they agree. The
 * position in the list is the x coordinate throughout, and the companion lists (labels, flags,
 * deviations) are matched to the values by index and may be shorter.
 */
#include "analysis/trend_painters.h"

#include "analysis/chart_frame.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace analysis {

using namespace chart;

namespace {

// Both iterators are dereferenced, so the list must not be empty; the paint methods return on an
// empty list before they call this.
std::pair<double, double> minMax(const QList<double> &values)
{
    const auto [lo, hi] = std::minmax_element(values.cbegin(), values.cend());
    return {*lo, *hi};
}

void drawThinnedLabels(QPainter &painter, const Frame &frame, const QList<QString> &labels, qsizetype n,
                       double labelSize)
{
    // The smaller of the two counts keeps a short label list from being read past its end. The x
    // position still uses n, the number of points, so each label stays under its own point.
    for (qsizetype i : thinnedLabelIndices(std::min(n, labels.size()), frame.plotWidth()))
        drawCategoryLabel(painter, frame, frame.pointX(i, n), labels[i], 0.9 * labelSize);
}

} // namespace

ScoreTrendPainter::ScoreTrendPainter(QList<double> scoreList, QList<QString> labelList, QList<bool> completedList,
                                     std::optional<QList<double>> average, std::optional<qsizetype> best, double size)
    : scores(std::move(scoreList))
    , labels(std::move(labelList))
    , completed(std::move(completedList))
    , movingAverage(std::move(average))
    , pbIndex(best)
    , labelSize(size)
{
}

void ScoreTrendPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const Frame frame(size);
    if (scores.isEmpty() || !frame.isDrawable())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qsizetype n = scores.size();
    const auto [min, max] = minMax(scores);
    const Range range = paddedRange(min, max, 0.1, false);
    const double step = niceInterval((range.hi - range.lo) / 5.0);
    // The grid starts at the multiple of step at or below the lower bound: with lo = 87 and step =
    // 5, floor(17.4) * 5 = 85. This keeps the grid values on multiples of the step instead of on
    // the padded bound.
    drawValueGrid(painter, frame, range.lo, range.hi, std::floor(range.lo / step) * step, step, labelSize);
    drawThinnedLabels(painter, frame, labels, n, labelSize);

    auto pointAt = [&](qsizetype i, double v) { return QPointF(frame.pointX(i, n), frame.yFor(v, range.lo, range.hi)); };
    // A session without an entry in the flag list counts as unfinished.
    auto isCompleted = [&](qsizetype i) { return i < completed.size() && completed[i]; };

    QPen line(colours::slate, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(line);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // Both ends must be completed, so an unfinished session breaks the line on either side:
        // with the flags true, true, false, true only the first segment is drawn.
        if (isCompleted(i) && isCompleted(i + 1))
            painter.drawLine(pointAt(i, scores[i]), pointAt(i + 1, scores[i + 1]));
    }

    // Entry i of the average shares the x position of score i. The value range comes from the
    // scores alone, so the average does not widen it. A single entry has no segment and leaves no
    // mark.
    if (movingAverage && !movingAverage->isEmpty()) {
        const QPen dashed(colours::orange, 1.5, Qt::SolidLine, Qt::RoundCap);
        for (qsizetype i = 0; i + 1 < movingAverage->size(); ++i)
            drawDashedLine(painter, pointAt(i, (*movingAverage)[i]), pointAt(i + 1, (*movingAverage)[i + 1]), dashed);
    }

    // The points come after the lines so that they lie on top of the line ends. Pen and brush are
    // set anew for each point, because discs and rings can alternate.
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF p = pointAt(i, scores[i]);
        if (isCompleted(i)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colours::slate);
        } else {
            painter.setPen(QPen(colours::slate, 1.5));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawEllipse(p, 4.0, 4.0);
    }

    // The bounds check means that an index outside the scores gives no marker instead of a read
    // past the list. The marker is drawn last, and its radius of 7 px is larger than the 4 px
    // point beneath it.
    if (pbIndex && *pbIndex >= 0 && *pbIndex < n) {
        const QPointF p = pointAt(*pbIndex, scores[*pbIndex]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours::gold);
        painter.drawEllipse(p, 7.0, 7.0);
        painter.setPen(QPen(withAlpha(colours::gold, 200), 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(p, 7.0, 7.0);
    }
    painter.restore();
}

GroupSizeTrendPainter::GroupSizeTrendPainter(QList<double> valueList, QList<QString> labelList, double size)
    : values(std::move(valueList))
    , labels(std::move(labelList))
    , labelSize(size)
{
}

// Solves the normal equations from four running sums, with the list index as x. For the values 10,
// 8, 6 the sums are si = 3, sii = 5, sv = 24 and siv = 20, so d = 3 * 5 - 9 = 6, the slope is (60
// - 72) / 6 = -2 and the intercept is (24 + 6) / 3 = 10.
std::optional<GroupSizeTrendPainter::Line> GroupSizeTrendPainter::leastSquares(const QList<double> &values)
{
    const double n = double(values.size());
    if (values.size() < 2)
        return std::nullopt;
    double si = 0.0, sii = 0.0, sv = 0.0, siv = 0.0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        si += double(i);
        sii += double(i) * double(i);
        sv += values[i];
        siv += double(i) * values[i];
    }
    const double d = n * sii - si * si;
    // Guards the division by d below.
    if (std::abs(d) <= 1e-9)
        return std::nullopt;
    const double slope = (n * siv - si * sv) / d;
    return Line{slope, (sv - slope * si) / n};
}

void GroupSizeTrendPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const Frame frame(size);
    if (values.isEmpty() || !frame.isDrawable())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qsizetype n = values.size();
    const auto [min, max] = minMax(values);
    const Range range = paddedRange(min, max, 0.15, true);
    const double step = niceInterval((range.hi - range.lo) / 5.0);
    drawValueGrid(painter, frame, range.lo, range.hi, std::floor(range.lo / step) * step, step, labelSize);
    drawThinnedLabels(painter, frame, labels, n, labelSize);

    auto pointAt = [&](qsizetype i, double v) { return QPointF(frame.pointX(i, n), frame.yFor(v, range.lo, range.hi)); };
    // Two end points are enough for a straight line. It is drawn first, so the values lie over it;
    // with a single value leastSquares returns nothing and only the point appears.
    if (const auto line = leastSquares(values)) {
        drawDashedLine(painter, pointAt(0, line->intercept), pointAt(n - 1, line->intercept + line->slope * double(n - 1)),
                       QPen(colours::grey, 1.2));
    }
    // Segment by segment: stroking one long zigzag path as a whole costs far more.
    painter.setPen(QPen(colours::steelBlue, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (qsizetype i = 0; i + 1 < n; ++i)
        painter.drawLine(pointAt(i, values[i]), pointAt(i + 1, values[i + 1]));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours::steelBlue);
    for (qsizetype i = 0; i < n; ++i)
        painter.drawEllipse(pointAt(i, values[i]), 4.0, 4.0);
    painter.restore();
}

TimingChartPainter::TimingChartPainter(QList<double> averageList, QList<double> deviations, QList<QString> labelList,
                                       double size)
    : averages(std::move(averageList))
    , stdDevs(std::move(deviations))
    , labels(std::move(labelList))
    , labelSize(size)
{
}

void TimingChartPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const Frame frame(size);
    if (averages.isEmpty() || !frame.isDrawable())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qsizetype n = averages.size();
    // A missing deviation counts as 0, which leaves the bar without a whisker.
    auto deviation = [&](qsizetype i) { return i < stdDevs.size() ? stdDevs[i] : 0.0; };
    // The axis has to reach the highest whisker, not just the highest bar. Averages of 20 and 30
    // with deviations of 8 and 2 end at 28 and 32, so top becomes 32 * 1.15 = 36.8. If nothing
    // rises above 0, top is 1.0, which keeps the range from having no height.
    double top = 0.0;
    for (qsizetype i = 0; i < n; ++i)
        top = std::max(top, averages[i] + deviation(i));
    top = top > 0.0 ? top * 1.15 : 1.0;
    const double step = niceInterval(top / 5.0);
    drawValueGrid(painter, frame, 0.0, top, 0.0, step, labelSize, QStringLiteral("s"));

    // Each bar fills the middle 70 % of its slot, with 15 % free on either side: a 500 px plot
    // with 10 sessions has 50 px slots and 35 px bars that start 7.5 px into them.
    const double slot = frame.plotWidth() / double(n);
    const double barWidth = 0.7 * slot;
    const QPen whisker(colours::whiskerGrey, 1.5);
    for (qsizetype i = 0; i < n; ++i) {
        const double left = Frame::kLeft + double(i) * slot + 0.15 * slot;
        const double centre = left + barWidth / 2.0;
        const double y = frame.yFor(averages[i], 0.0, top);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours::slate);
        painter.drawRect(QRectF(QPointF(left, y), QPointF(left + barWidth, frame.plotBottom())));
        const double sd = deviation(i);
        if (sd > 0.0) {
            const double yHigh = frame.yFor(averages[i] + sd, 0.0, top);
            // The lower end stops at 0, where the axis begins: an average of 2 with a deviation of
            // 3 gets a whisker from 0 to 5.
            const double yLow = frame.yFor(std::max(0.0, averages[i] - sd), 0.0, top);
            const double cap = 0.3 * barWidth;
            painter.setPen(whisker);
            painter.drawLine(QPointF(centre, yHigh), QPointF(centre, yLow));
            painter.drawLine(QPointF(centre - cap, yHigh), QPointF(centre + cap, yHigh));
            painter.drawLine(QPointF(centre - cap, yLow), QPointF(centre + cap, yLow));
        }
    }
    // Labels under every bar would overrun each other on a long history: every step-th one.
    for (qsizetype i : thinnedLabelIndices(std::min(n, labels.size()), frame.plotWidth())) {
        // The same centre as computed for the bars above; the two must change together or the
        // labels drift away from their bars.
        const double centre = Frame::kLeft + double(i) * slot + 0.15 * slot + barWidth / 2.0;
        drawCategoryLabel(painter, frame, centre, labels[i], 0.9 * labelSize);
    }
    painter.restore();
}

} // namespace analysis
