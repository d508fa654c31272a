/*
 * Measures how scores go with focus and draws the two against each other. The calculation passes
 * over the points twice, first for the means and then for the deviations from them, and derives
 * coefficient, line and label from those sums. The painter calculates no correlation itself but
 * draws the one it was given, so that has to come from the same points for line and text to fit
 * the dots. The number of points decides whether the line, the coefficient or a note about too
 * little data appears.
 */
#include "analysis/focus_score.h"

#include "analysis/chart_frame.h"
#include "core/text_format.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace analysis {

FocusScoreCorrelation FocusScoreCorrelation::compute(const QList<FocusScorePoint> &points)
{
    if (points.size() < 2)
        return {};
    const double n = double(points.size());
    double sumF = 0.0, sumS = 0.0;
    for (const FocusScorePoint &p : points) {
        sumF += p.focus;
        sumS += p.score;
    }
    const double meanF = sumF / n, meanS = sumS / n;
    double sff = 0.0, sss = 0.0, sfs = 0.0;
    for (const FocusScorePoint &p : points) {
        sff += (p.focus - meanF) * (p.focus - meanF);
        sss += (p.score - meanS) * (p.score - meanS);
        sfs += (p.focus - meanF) * (p.score - meanS);
    }
    // Zero as soon as either focus or score does not vary, which is why the division below is
    // guarded.
    const double d = std::sqrt(sff * sss);
    FocusScoreCorrelation result;
    // For (50, 9) and (70, 10) the sums are sff 200, sss 0.5 and sfs 10, so d is 10, r is 1, the
    // slope is 0.05 and the intercept is 9.5 - 0.05 * 60 = 6.5.
    result.r = d == 0.0 ? 0.0 : sfs / d;
    // If every shot has the same focus there is no slope to find; 0 makes the line level at the
    // mean score.
    result.slope = sff == 0.0 ? 0.0 : sfs / sff;
    result.intercept = meanS - result.slope * meanF;
    result.label = strengthLabel(result.r);
    return result;
}

QString FocusScoreCorrelation::strengthLabel(double r)
{
    const double a = std::abs(r);
    // An r of 0 gets the negative word here, but it never shows: below 0.2 the sign is left out.
    const QString sign = r > 0 ? QStringLiteral(" positive") : QStringLiteral(" negative");
    if (a >= 0.7)
        return QStringLiteral("Strong") + sign;
    if (a >= 0.4)
        return QStringLiteral("Moderate") + sign;
    if (a >= 0.2)
        return QStringLiteral("Weak") + sign;
    return QStringLiteral("No correlation");
}

FocusScoreScatterPainter::FocusScoreScatterPainter(QList<FocusScorePoint> points, FocusScoreCorrelation correlation,
                                                   double fontSize)
    : points(std::move(points))
    , correlation(std::move(correlation))
    , fontSize(fontSize)
{
}

void FocusScoreScatterPainter::paint(QPainter &painter, const QSizeF &size) const
{
    if (points.isEmpty())
        return;
    constexpr double left = 40, top = 20, right = 15, bottom = 30, maxScore = 10.9;
    const double w = size.width() - left - right, h = size.height() - top - bottom;
    if (w <= 0 || h <= 0)
        return;
    double lowest = points.first().score, highest = lowest;
    for (const FocusScorePoint &p : points) {
        lowest = std::min(lowest, p.score);
        highest = std::max(highest, p.score);
    }
    // Leaves some room below and above the points, within the limits of the scale: scores from 9.2
    // to 10.8 give 8.7 and, cut from 11.1, 10.9.
    double yMin = std::clamp(lowest - 0.5, 0.0, maxScore);
    const double yMax = std::clamp(highest + 0.3, 0.0, maxScore);
    // A span under 1 is stretched downwards, so that small differences are not blown up: with all
    // scores at 10.0, the span 9.5 to 10.3 becomes 9.3 to 10.3.
    if (yMax - yMin < 1.0)
        yMin = std::clamp(yMax - 1.0, 0.0, maxScore);
    const double range = yMax - yMin;
    const auto x = [&](double focus) { return left + focus / 100.0 * w; };
    const auto y = [&](double score) { return top + h * (1.0 - (score - yMin) / range); };
    const QColor grey(0x9E, 0x9E, 0x9E);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    // The zones are given by fixed scores that may lie outside the visible span, so the clip cuts
    // them to the plot. The inner save and restore end the clip before the dots are drawn, or
    // those on the edge would be cut in half.
    painter.setClipRect(QRectF(left, top, w, h));
    painter.fillRect(QRectF(QPointF(x(70), y(maxScore)), QPointF(x(100), y(9.0))), chart::withAlpha(chart::colours::green, 15));
    painter.fillRect(QRectF(QPointF(x(0), y(8.0)), QPointF(x(40), y(0.0))), chart::withAlpha(chart::colours::red, 12));
    const QPen gridPen(chart::withAlpha(grey, 40), 0.5);
    for (double score : {8.0, 9.0, 10.0}) {
        if (score >= yMin && score <= yMax)
            chart::drawDashedLine(painter, QPointF(left, y(score)), QPointF(size.width() - right, y(score)), gridPen);
    }
    for (double focus : {40.0, 70.0})
        chart::drawDashedLine(painter, QPointF(x(focus), top), QPointF(x(focus), top + h), gridPen);
    painter.restore();

    painter.setPen(QPen(chart::withAlpha(grey, 100), 1));
    painter.drawLine(QPointF(left, top + h), QPointF(size.width() - right, top + h));
    painter.drawLine(QPointF(left, top), QPointF(left, top + h));

    painter.setPen(Qt::NoPen);
    for (const FocusScorePoint &p : points) {
        // The inner ten is tested first, so it is green whatever its decimal score.
        const QColor colour = p.isInnerTen ? chart::colours::green : p.score >= 10.0 ? QColor(0xF5, 0x9E, 0x0B) : grey;
        painter.setBrush(chart::withAlpha(colour, 200));
        painter.drawEllipse(QPointF(x(p.focus), y(p.score)), 4, 4);
    }

    if (points.size() >= 5) {
        // Gives an end point of the line. Where the line leaves the visible scores, the end slides
        // along it to the limit instead of being bent: with intercept 6.5, slope 0.05 and yMin
        // 8.7, the left end moves from focus 0 to (8.7 - 6.5) / 0.05 = 44. A level line cannot be
        // solved for focus and keeps its x.
        const auto end = [&](double focus) {
            const double raw = correlation.intercept + focus * correlation.slope;
            const double clamped = std::clamp(raw, yMin, yMax);
            double f = focus;
            if (clamped != raw && correlation.slope != 0.0)
                f = std::clamp((clamped - correlation.intercept) / correlation.slope, 0.0, 100.0);
            return QPointF(x(f), y(clamped));
        };
        QPen pen(QColor(0x21, 0x96, 0xF3, 120), 2);
        pen.setDashPattern({4.0, 2.5}); // 8 on, 5 off at width 2
        painter.setPen(pen);
        painter.drawLine(end(0.0), end(100.0));
    }

    painter.setPen(grey);
    painter.setFont(chart::labelFont(painter, fontSize));
    const double step = range > 3.0 ? 1.0 : 0.5;
    // Starts at a whole score so that the labels are round: 8.7 to 10.9 gives 9.0, 9.5, 10.0 and
    // 10.5. The tiny addition keeps a label that equals yMax despite rounding.
    for (double v = std::ceil(yMin); v <= yMax + 1e-9; v += step) {
        const QString text = fixedText(v, 1);
        const double tw = painter.fontMetrics().horizontalAdvance(text);
        chart::drawTextLeftAt(painter, left - 4 - tw, y(v), text);
    }
    const double lineHeight = painter.fontMetrics().height();
    for (int focus = 0; focus <= 100; focus += 20)
        chart::drawCentredText(painter, QPointF(x(focus), top + h + 10 + lineHeight / 2), QString::number(focus) + QLatin1Char('%'));
    painter.setPen(QColor(0xBD, 0xBD, 0xBD));
    painter.setFont(chart::labelFont(painter, fontSize * 0.9, 500));
    chart::drawCentredText(painter, QPointF(left + w / 2, size.height() - 4 + painter.fontMetrics().height() / 2),
                           QStringLiteral("Focus %"));

    if (points.size() >= 15) {
        const QString text = QStringLiteral("r = ") + fixedText(correlation.r, 2) + QStringLiteral(" (") + correlation.label
                             + QLatin1Char(')');
        painter.setFont(chart::labelFont(painter, fontSize, 700));
        // Goes by r with its sign, unlike the label, so a negative r is grey however strong it is.
        painter.setPen(correlation.r >= 0.4 ? chart::colours::green : correlation.r >= 0.2 ? QColor(0xF5, 0x9E, 0x0B) : grey);
        const QFontMetricsF metrics(painter.font());
        // drawText places the baseline, so the descent is taken off to end the letters 2 above the
        // plot.
        painter.drawText(QPointF(left + w - metrics.horizontalAdvance(text), top - 2 - metrics.descent()), text);
    }
    if (points.size() < 5) {
        QFont font = chart::labelFont(painter, fontSize + 1);
        font.setItalic(true);
        painter.setFont(font);
        painter.setPen(grey);
        chart::drawCentredText(painter, QPointF(size.width() / 2, size.height() / 2),
                               QStringLiteral("Insufficient data for correlation analysis"));
    }
    painter.restore();
}

} // namespace analysis
