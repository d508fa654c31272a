/*
 * Paints the charts of the session reports and turns four of them into images. Each render
 * function checks for shots, then lets render() create the image and the painter and call the
 * matching paint function. The two progression graphs share the plot area, the horizontal shot
 * positions, the series separators and the axes, so their shots line up. The pie chart has no
 * render function: it is painted straight into a rectangle the caller gives, from entries made by
 * the two entry functions.
 */
#include "review/report_charts.h"

#include "reports/pdf_text_style.h"
#include "rules/decimal_total.h"
#include "target/clock_position_analyzer.h"
#include "target/target_auto_zoom.h"
#include "target/target_painter_factory.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ReportCharts {

namespace {

// The plot measures 1022 by 256 pixels; every position in both graphs is a fraction of these two.
constexpr double kPlotWidth = kPlotRight - kPlotLeft;
constexpr double kPlotHeight = kPlotBottom - kPlotTop;
// The upper end of the score scale, also the highest decimal score a shot can have.
constexpr double kMaxScore = 10.9;

const QColor kGrid(0xE5, 0xE7, 0xEB);
const QColor kAxis(0x9C, 0xA3, 0xAF);
const QColor kSeparator(0xD1, 0xD5, 0xDB);
const QColor kHourLabel(0x6B, 0x72, 0x80);
const QColor kBlue(0x3B, 0x82, 0xF6);
// The fourth value is the opacity: 0x99 is 60 %, and 0x33 below is 20 %.
const QColor kAverageLine(0x3B, 0x82, 0xF6, 0x99);
const QColor kRadarFill(0x3B, 0x82, 0xF6, 0x33);
const QColor kClockLine(0x0F, 0x76, 0x6E, 0x33);
const QColor kClockDot(0x0F, 0x76, 0x6E);

// Sizes are given in pixels, not points, so the text keeps its proportion to the chart whatever
// resolution the image reports.
QFont pixelFont(int pixelSize, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Leaves its pen set on the painter, so callers that draw text afterwards must set their own pen
// again.
void line(QPainter &painter, QPointF from, QPointF to, const QColor &color, double width)
{
    painter.setPen(QPen(color, width));
    painter.drawLine(from, to);
}

// A label right-aligned 4 pixels left of the plot, its top 5 pixels above the line at `y`.
void axisLabel(QPainter &painter, double y, const QString &text)
{
    painter.setFont(pixelFont(9));
    painter.setPen(kAxis);
    painter.drawText(QRectF(0, y - 5, kPlotLeft - 4, 20), Qt::AlignRight | Qt::AlignTop, text);
}

// `shotCount` must be above zero and equal the shots of all series together. Two series of 10
// shots put the separator at 36 + 10/20 * 1022 = 547 and centre the labels at 291.5 and 802.5.
// Shots are spaced by one less than their number, so shot 10 sits at about 520 and shot 11 at
// about 574, with the line between them.
void seriesSeparators(QPainter &painter, const QList<Series> &series, qsizetype shotCount)
{
    const double n = double(shotCount);
    painter.setFont(pixelFont(8));
    qsizetype before = 0;
    for (qsizetype k = 0; k < series.size(); ++k) {
        const qsizetype count = series.at(k).shots.size();
        if (k > 0) {
            const double x = kPlotLeft + double(before) / n * kPlotWidth;
            line(painter, {x, kPlotTop}, {x, kPlotBottom}, kSeparator, 0.8);
        }
        const double centre = kPlotLeft + (double(before) + double(count) / 2.0) / n * kPlotWidth;
        painter.setPen(kSeparator);
        painter.drawText(QRectF(centre - 40, 286, 80, 14), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("S%1").arg(k + 1));
        before += count;
    }
}

// Both graphs call this last, so the axes lie over the grid, the curve and the dots.
void axes(QPainter &painter)
{
    line(painter, {kPlotLeft, kPlotTop}, {kPlotLeft, kPlotBottom}, kAxis, 1.0);
    line(painter, {kPlotLeft, kPlotBottom}, {kPlotRight, kPlotBottom}, kAxis, 1.0);
}

// Any exception while painting, and an image that could not be allocated, become an empty result,
// so callers have a single failure case to handle.
template<typename Paint>
std::optional<QImage> render(int width, int height, bool whiteGround, Paint paint)
{
    try {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return std::nullopt;
        image.fill(whiteGround ? Qt::white : Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paint(painter);
        // The image is moved into the result while `painter` still exists, so painting on it must
        // have ended before.
        painter.end();
        return image;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

ScoreScale scoreScale(const QList<Shot> &shots)
{
    double hi = 0.0;
    double lo = std::numeric_limits<double>::infinity();
    for (const Shot &shot : shots) {
        hi = std::max(hi, shot.decimalScore);
        lo = std::min(lo, shot.decimalScore);
    }
    // Without shots the infinite start value would go into the padding; zero leads to the scale 0
    // to 0.5 instead.
    if (shots.isEmpty())
        lo = 0.0;
    const double pad = 0.15 * (hi - lo);
    ScoreScale scale{std::clamp(lo - pad, 0.0, kMaxScore), std::min(hi + pad, kMaxScore)};
    // One repeated score has no span, and yOf() would divide by zero. Shots that are all 10.7 get
    // 10.2 to 10.9.
    if (!(scale.range() > 0.0)) {
        const double centre = std::clamp(lo, 0.0, kMaxScore);
        scale = {std::clamp(centre - 0.5, 0.0, kMaxScore), std::clamp(centre + 0.5, 0.0, kMaxScore)};
    }
    return scale;
}

// The first shot sits on the left edge and the last of several on the right: index 5 of 11 shots
// is at 36 + 5/10 * 1022 = 547. The lower bound of 1 keeps a single shot from dividing zero by
// zero and puts it at 36.
double shotX(qsizetype index, qsizetype count)
{
    const double d = double(std::clamp<qsizetype>(count - 1, 1, 9999));
    return kPlotLeft + double(index) / d * kPlotWidth;
}

// `shots` must not be empty, since the average divides by their number; renderScoreProgression()
// returns before that.
void paintScoreProgression(QPainter &painter, const QList<Shot> &shots, const QList<Series> &series)
{
    const ScoreScale scale = scoreScale(shots);
    // Pixel rows grow downwards, so the value is subtracted from the bottom: on a scale from 8.85
    // to 10.15, a score of 9.5 lies at 272 - 0.5 * 256 = 144.
    const auto yOf = [&](double value) { return kPlotBottom - (value - scale.bottom) / scale.range() * kPlotHeight; };

    // Five grid lines at the quarters of the scale, so their labels are rarely round scores.
    for (int j = 0; j <= 4; ++j) {
        const double value = scale.bottom + scale.range() / 4 * j;
        const double y = yOf(value);
        line(painter, {kPlotLeft, y}, {kPlotRight, y}, kGrid, 0.5);
        axisLabel(painter, y, QString::number(value, 'f', 1));
    }
    seriesSeparators(painter, series, shots.size());

    const double average = DecimalTotal::sum(shots, [](const Shot &shot) { return shot.decimalScore; }) / double(shots.size());
    const double averageY = yOf(average);
    line(painter, {kPlotLeft, averageY}, {kPlotRight, averageY}, kAverageLine, 1.0);
    painter.setFont(pixelFont(8));
    painter.setPen(kBlue);
    painter.drawText(QRectF(1060, averageY - 5, 60, 14), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Avg %1").arg(average, 0, 'f', 1));

    QPainterPath path;
    for (qsizetype i = 0; i < shots.size(); ++i) {
        const QPointF point(shotX(i, shots.size()), yOf(shots.at(i).decimalScore));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    QPen pen(kBlue, 1.5);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // drawPath() also fills with the current brush; without this, a brush left on the caller's
    // painter would fill the area under the open curve.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBlue);
    // The dots come in a second pass so that no part of the curve crosses over them.
    for (qsizetype i = 0; i < shots.size(); ++i)
        painter.drawEllipse(QPointF(shotX(i, shots.size()), yOf(shots.at(i).decimalScore)), 2.5, 2.5);
    axes(painter);
}

void paintClockProgression(QPainter &painter, const QList<Shot> &shots, const QList<Series> &series)
{
    // Hour 12 lies on the top edge at 16, hour 6 at 144 and hour 1 near 251, so shots just left
    // and right of the top of the target appear at opposite ends of the graph. The divisor must be
    // floating; whole numbers would put hours 1 to 11 on the bottom line.
    const auto yOf = [](int hour) { return kPlotBottom - hour / 12.0 * kPlotHeight; };
    for (int hour = 1; hour <= 12; ++hour) {
        line(painter, {kPlotLeft, yOf(hour)}, {kPlotRight, yOf(hour)}, kGrid, 0.5);
        axisLabel(painter, yOf(hour), QString::number(hour));
    }
    seriesSeparators(painter, series, shots.size());

    QList<QPointF> points;
    points.reserve(shots.size());
    for (qsizetype i = 0; i < shots.size(); ++i)
        points.append({shotX(i, shots.size()), yOf(ClockPositionAnalyzer::getClockPosition(shots.at(i).x, shots.at(i).y))});
    // A single shot has nothing to connect and shows as a dot alone.
    if (points.size() >= 2) {
        painter.setPen(QPen(kClockLine, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(points.constData(), int(points.size()));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kClockDot);
    for (const QPointF &point : std::as_const(points))
        painter.drawEllipse(point, 3.5, 3.5);
    axes(painter);
}

void paintHeatmap(QPainter &painter, const QList<Shot> &shots, TargetType targetType, std::optional<EventType> event)
{
    // Without an event there is nothing to base a zoom on, so the face is painted at 1.
    const double zoom = event ? TargetAutoZoom::calculate(shots, *event, 3.0) : 1.0;
    std::unique_ptr<TargetPainter> face;
    if (event) {
        TargetPainterOptions options;
        options.isConnected = true;
        face = TargetPainterFactory::createPainter(*event, {}, zoom, options);
    } else {
        face = TargetPainterFactory::createLegacyPainterFromMatchEnums(true, {}, targetType, zoom);
    }
    const QSizeF size(kSquareSize, kSquareSize);
    face->paint(painter, size);
    // The scale must come from the same face that was just painted, as it includes the zoom;
    // otherwise the discs would not match the rings. Shot positions count from the centre, and y
    // is not flipped, so a positive y lands below it.
    const double scale = face->pixelsPerMm(size.width());
    const QPointF centre(size.width() / 2, size.height() / 2);
    painter.setPen(Qt::NoPen);
    // An opacity of 85 is one third, so overlapping discs add up: two cover about 56 % of the
    // ground, and dense groups turn deeper red.
    painter.setBrush(QColor(255, 0, 0, 85));
    for (const Shot &shot : shots)
        painter.drawEllipse(centre + QPointF(shot.x, shot.y) * scale, 20.0, 20.0);
}

void paintClockRadar(QPainter &painter, const QMap<int, int> &clockCounts)
{
    const QPointF centre(250, 250);
    constexpr double kRadius = 220;
    int most = 0;
    for (int count : clockCounts)
        most = std::max(most, count);
    // Counts that are all zero would divide by zero below; with 1, every vertex falls on the
    // centre.
    if (most == 0)
        most = 1;
    const auto at = [&](int hour, double radius) { return centre + ClockPositionAnalyzer::hourDirection(hour) * radius; };

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kGrid, 0.8));
    for (double radius : {55.0, 110.0, 165.0, 220.0})
        painter.drawEllipse(centre, radius, radius);
    painter.setFont(pixelFont(12, true));
    for (int hour = 1; hour <= 12; ++hour) {
        line(painter, centre, at(hour, kRadius), kGrid, 0.5);
        // Set for each label again, because line() has just replaced the pen.
        painter.setPen(kHourLabel);
        const QPointF label = at(hour, 236);
        painter.drawText(QRectF(label.x() - 15, label.y() - 9, 30, 18), Qt::AlignCenter, QString::number(hour));
    }

    // The busiest hour reaches the outer ring and the others are relative to it: with a maximum of
    // 6, an hour with 3 shots lies at 110, on the second ring. An hour without shots pulls the
    // polygon in to the centre.
    QPolygonF polygon;
    for (int hour = 1; hour <= 12; ++hour)
        polygon << at(hour, double(clockCounts.value(hour)) / most * kRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRadarFill);
    painter.drawPolygon(polygon);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kBlue, 2.0));
    painter.drawPolygon(polygon);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBlue);
    for (const QPointF &vertex : std::as_const(polygon))
        painter.drawEllipse(vertex, 4.0, 4.0);
}

std::optional<QImage> renderScoreProgression(const QList<Shot> &shots, const QList<Series> &series)
{
    if (shots.isEmpty())
        return std::nullopt;
    return render(kProgressionWidth, kProgressionHeight, true,
                  [&](QPainter &painter) { paintScoreProgression(painter, shots, series); });
}

std::optional<QImage> renderClockProgression(const QList<Shot> &shots, const QList<Series> &series)
{
    if (shots.isEmpty())
        return std::nullopt;
    return render(kProgressionWidth, kProgressionHeight, true,
                  [&](QPainter &painter) { paintClockProgression(painter, shots, series); });
}

std::optional<QImage> renderHeatmap(const QList<Shot> &shots, TargetType targetType, std::optional<EventType> event)
{
    if (shots.isEmpty())
        return std::nullopt;
    return render(kSquareSize, kSquareSize, false,
                  [&](QPainter &painter) { paintHeatmap(painter, shots, targetType, event); });
}

// Takes the number of shots separately, since a map seeded with zero counts is not empty even when
// no shot was fired.
std::optional<QImage> renderClockRadar(const QMap<int, int> &clockCounts, int shotCount)
{
    if (shotCount == 0)
        return std::nullopt;
    // The square charts have a transparent ground, the progression graphs a white one.
    return render(kSquareSize, kSquareSize, false, [&](QPainter &painter) { paintClockRadar(painter, clockCounts); });
}

QColor scoreColor(int score)
{
    switch (score) {
    case 10: return QColor(0x22, 0xC5, 0x5E);
    case 9: return QColor(0x84, 0xCC, 0x16);
    case 8: return QColor(0xEA, 0xB3, 0x08);
    case 7: return QColor(0xF9, 0x73, 0x16);
    case 6: return QColor(0xEF, 0x44, 0x44);
    default: return QColor(0x6B, 0x72, 0x80);
    }
}

QColor clockColor(int hour)
{
    static const QRgb colours[] = {0xEF4444, 0xF97316, 0xEAB308, 0x84CC16, 0x22C55E, 0x10B981,
                                   0x06B6D4, 0x3B82F6, 0x6366F1, 0x8B5CF6, 0xA855F7, 0xEC4899};
    // Wraps any hour into 0 to 11. The inner + 12 is needed because the remainder of a negative
    // number is negative: hour 0 gives -1, then 11, the colour of hour 12.
    const int index = ((hour - 1) % 12 + 12) % 12;
    return QColor(colours[index]);
}

QList<PieEntry> scorePieEntries(const QMap<int, int> &counts)
{
    QList<PieEntry> entries;
    // The map is ordered by rising score, so walking it backwards yields the highest first. The
    // step back precedes the read because the end position holds no entry.
    for (auto it = counts.constEnd(); it != counts.constBegin();) {
        --it;
        if (it.value() > 0)
            entries.append({it.key(), it.value(), scoreColor(it.key())});
    }
    return entries;
}

QList<PieEntry> clockPieEntries(const QMap<int, int> &counts)
{
    QList<PieEntry> entries;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() > 0)
            entries.append({it.key(), it.value(), clockColor(it.key())});
    }
    // The entries arrive by rising hour, and a stable sort keeps that order among equal counts:
    // hours 1, 3 and 6 with 2, 5 and 2 shots become 3, 1, 6. The cut to six must follow the sort.
    std::stable_sort(entries.begin(), entries.end(), [](const PieEntry &a, const PieEntry &b) { return a.count > b.count; });
    if (entries.size() > 6)
        entries.resize(6);
    return entries;
}

// The sizes are fixed numbers made for a `rect` of 200 by 200; with another size the bands would
// no longer be centred.
void paintPieChart(QPainter &painter, const QRectF &rect, const QList<PieEntry> &entries, double step,
                   const QStringList &centreLines, bool hasShots)
{
    const QColor dark(0x37, 0x41, 0x51);
    // Both ways out restore the painter, so the caller's pen, brush and font survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF3, 0xF4, 0xF6));
    painter.setPen(QPen(hasShots ? dark : QColor(0xD1, 0xD5, 0xDB), 2));
    // The outline is 2 wide and half of it falls outside the ellipse; the inset of 1 keeps it
    // within `rect`.
    painter.drawEllipse(rect.adjusted(1, 1, -1, -1));
    if (!hasShots) {
        painter.setFont(PdfFonts::font(PdfTextStyle{14, true}));
        painter.setPen(QColor(0x6B, 0x72, 0x80));
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("No Data\nAvailable"));
        painter.restore();
        return;
    }
    // Drawn from the widest to the narrowest, each band over the one before. With a step of 30 the
    // diameters are 160, 100 and 40, and a fourth would be -20 and is skipped. The inset grows by
    // the step while the diameter shrinks by twice as much, which keeps the discs on one centre.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const double diameter = 160 - 2 * step * double(i);
        if (diameter <= 0)
            continue;
        const double inset = 20 + step * double(i);
        painter.setBrush(entries.at(i).color);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(QRectF(rect.left() + inset, rect.top() + inset, diameter, diameter));
    }
    // Painted after the bands, so the text always has a plain white disc of 60 behind it.
    const QRectF centre(rect.center() - QPointF(30, 30), QSizeF(60, 60));
    painter.setBrush(Qt::white);
    painter.setPen(QPen(dark, 1));
    painter.drawEllipse(centre);
    painter.setFont(PdfFonts::font(PdfTextStyle{10, true}));
    painter.setPen(dark);
    painter.drawText(centre, Qt::AlignCenter, centreLines.join(QLatin1Char('\n')));
    painter.restore();
}

} // namespace ReportCharts
