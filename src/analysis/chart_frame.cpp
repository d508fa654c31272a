/*
 * Supplies the numbers and the drawing steps that charts are built from. paddedRange and
 * niceInterval choose a scale and its step, Frame turns values and indices into pixels, and the
 * draw functions put lines and text on the painter. Text is placed by its box and shifted down by
 * the font's ascent, because QPainter draws from the baseline. drawAlignedText, drawCentredText
 * and drawTextLeftAt use the painter's current font and pen, so these must be set first; the grid,
 * category label and dash functions set their own and leave them changed.
 */
#include "analysis/chart_frame.h"

#include "core/text_format.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace analysis::chart {

namespace {

constexpr double kDash = 6.0;
constexpr double kDashPeriod = 10.0;
constexpr double kLabelGap = 6.0;
constexpr double kCategoryLabelGap = 4.0;
constexpr double kLabelSlot = 48.0; // px of plot width per per-session label

} // namespace

QColor withAlpha(const QColor &colour, int alpha)
{
    QColor c = colour;
    c.setAlpha(alpha);
    return c;
}

double Frame::pointX(qsizetype i, qsizetype n) const
{
    // One point has no spacing, and n - 1 would be a zero divisor. Otherwise the ends land on the
    // plot's edges: on a canvas 456 wide, point 2 of 5 is at 40 + 2 * 400 / 4 = 240.
    if (n <= 1)
        return kLeft + plotWidth() / 2.0;
    return kLeft + double(i) * plotWidth() / double(n - 1);
}

Range paddedRange(double min, double max, double padFactor, bool floorAtZero)
{
    // Equal ends are widened by 1, so that yFor does not divide by a zero span. 90 to 100 with a
    // factor of 0.1 becomes 89 to 101.
    const double pad = max > min ? padFactor * (max - min) : 1.0;
    Range range{min - pad, max + pad};
    if (floorAtZero)
        range.lo = std::max(0.0, range.lo);
    return range;
}

double niceInterval(double rough)
{
    // The negated comparison turns away NaN too, which "rough <= 0" would let through to the
    // logarithm.
    if (!(rough > 0.0) || !std::isfinite(rough))
        return 1.0;
    const double exponent = std::floor(std::log10(rough));
    const double magnitude = std::pow(10.0, exponent);
    const double f = rough / magnitude;
    // A rough step of 23 has magnitude 10 and f = 2.3, which gives factor 2 and a step of 20; 80
    // has f = 8 and rounds up to 100.
    const double factor = f <= 1.5 ? 1.0 : f <= 3.0 ? 2.0 : f <= 7.0 ? 5.0 : 10.0;
    return factor * magnitude;
}

QString tickText(double value)
{
    if (value == std::round(value))
        return fixedText(value, 0);
    return fixedText(value, 1);
}

QFont labelFont(const QPainter &painter, double pixelSize, int weight)
{
    QFont font;
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // Points are converted from pixels with the device's own resolution: 12 px at 96 dpi are 9
    // points. The lower limit keeps the size positive, as Qt requires.
    font.setPointSizeF(std::max(0.5, pixelSize) * 72.0 / double(dpi > 0 ? dpi : 96));
    font.setWeight(QFont::Weight(weight));
    return font;
}

void drawDashedLine(QPainter &painter, QPointF from, QPointF to, const QPen &pen)
{
    drawDashedLine(painter, from, to, pen, kDash, kDashPeriod - kDash);
}

void drawDashedLine(QPainter &painter, QPointF from, QPointF to, const QPen &pen, double dash, double gap)
{
    const QPointF delta = to - from;
    const double length = std::hypot(delta.x(), delta.y());
    if (length <= 0.0)
        return;
    const QPointF unit = delta / length;
    // One call for all the dashes: a dashed line across a wide chart has hundreds.
    QList<QLineF> dashes;
    dashes.reserve(qsizetype(length / (dash + gap)) + 1);
    // dash + gap must be positive for the loop to advance. With 6 and 4 a line of 25 px gets
    // dashes at 0 to 6, 10 to 16 and 20 to 25.
    for (double start = 0.0; start < length; start += dash + gap)
        dashes.append(QLineF(from + unit * start, from + unit * std::min(start + dash, length)));
    painter.setPen(pen);
    painter.drawLines(dashes);
}

void drawAlignedText(QPainter &painter, QPointF anchor, const QString &text, Qt::Alignment alignment)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double width = metrics.horizontalAdvance(text);
    double left = anchor.x();
    if (alignment & Qt::AlignHCenter)
        left -= width / 2.0;
    else if (alignment & Qt::AlignRight)
        left -= width;
    double top = anchor.y();
    if (alignment & Qt::AlignVCenter)
        top -= metrics.height() / 2.0;
    else if (alignment & Qt::AlignBottom)
        top -= metrics.height();
    painter.drawText(QPointF(left, top + metrics.ascent()), text);
}

void drawValueGrid(QPainter &painter, const Frame &frame, double lo, double hi, double start, double step,
                   double labelSize, const QString &suffix)
{
    if (!(step > 0.0) || !(hi > lo))
        return;
    QPen gridPen(withAlpha(colours::grey, 51), 0.5);
    painter.setFont(labelFont(painter, labelSize));
    const QFontMetricsF metrics(painter.font(), painter.device());
    for (qint64 k = 0;; ++k) {
        // Each tick is computed from its index, so rounding errors do not build up along the
        // scale. The small slack in the two tests keeps a tick that rounding has pushed just past
        // hi or lo.
        const double tick = start + double(k) * step;
        if (tick > hi + step * 1e-9)
            break;
        if (tick < lo - step * 1e-9)
            continue;
        const double y = frame.yFor(tick, lo, hi);
        painter.setPen(gridPen);
        painter.drawLine(QPointF(Frame::kLeft, y), QPointF(frame.plotRight(), y));
        const QString text = tickText(tick) + suffix;
        painter.setPen(colours::darkGrey);
        const double textWidth = metrics.horizontalAdvance(text);
        drawTextLeftAt(painter, Frame::kLeft - textWidth - kLabelGap, y, text);
    }
}

void drawCategoryLabel(QPainter &painter, const Frame &frame, double x, const QString &text, double pixelSize)
{
    painter.setFont(labelFont(painter, pixelSize));
    painter.setPen(colours::darkGrey);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double textWidth = metrics.horizontalAdvance(text);
    // The inner maximum keeps the upper limit from falling below 0, which std::clamp does not
    // allow; a label wider than the canvas then starts at its left edge.
    const double left = std::clamp(x - textWidth / 2.0, 0.0, std::max(0.0, frame.width - textWidth));
    painter.drawText(QPointF(left, frame.plotBottom() + kCategoryLabelGap + metrics.ascent()), text);
}

void drawCentredText(QPainter &painter, QPointF centre, const QString &text)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double textWidth = metrics.horizontalAdvance(text);
    painter.drawText(QPointF(centre.x() - textWidth / 2.0, centre.y() - metrics.height() / 2.0 + metrics.ascent()), text);
}

void drawTextLeftAt(QPainter &painter, double x, double y, const QString &text)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    painter.drawText(QPointF(x, y - metrics.height() / 2.0 + metrics.ascent()), text);
}

QList<qsizetype> thinnedLabelIndices(qsizetype n, double plotWidth)
{
    QList<qsizetype> indices;
    if (n <= 0)
        return indices;
    if (n == 1)
        return {0};
    // n is at least 2 here, so the limits are in order. 20 labels on 400 px leave room for 8, the
    // step rounds up to 3, and 0, 3, ... 18 are shown.
    const qsizetype shown = std::clamp<qsizetype>(qsizetype(std::floor(plotWidth / kLabelSlot)), 2, n);
    const qsizetype step = shown < n ? (n + shown - 1) / shown : 1;
    for (qsizetype i = 0; i < n; i += step)
        indices.append(i);
    // The last label is added when the steps miss it, as 19 is in that example, so it can stand
    // closer to its neighbour than the others do.
    if ((n - 1) % step != 0)
        indices.append(n - 1);
    return indices;
}

} // namespace analysis::chart
