/*
 * Draws the focus charts with QPainter: each paint method derives a plot rectangle from the size
 * and fixed or font-based margins, maps time or list index to x and percent to y, and then lays
 * grid, data, marks and labels over one another. The two charts of recorded samples share one time
 * scale and one routine for the coloured curve; the trend and mockup charts work out their own.
 * The paint methods are const and keep nothing between calls. Each wraps its changes to pen,
 * brush, font and hints in save and restore, so an early return must come before the save or do
 * its own restore.
 */
#include "analysis/focus_painters.h"

#include "analysis/chart_frame.h"
#include "core/text_format.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace analysis {

namespace {

using chart::drawAlignedText;
using chart::withAlpha;

// The scatter chart of focus against score writes this same amber out as a literal, so a new shade
// has to be set in both places.
const QColor kAmber(0xF5, 0x9E, 0x0B);
const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kIndigo(0x5C, 0x6B, 0xC0);
const QColor kLightIndigo(0x9F, 0xA8, 0xDA);
const QColor kLightGrey(0xBD, 0xBD, 0xBD);

// Segments from each point to the next, coloured by the four-band colour of the mean of their two
// focus values: each run of one band is one polyline, cut into pieces of at most kPieceLength
// points. A piece is stroked with its own small outline: one outline for a whole hour-long line is
// slow to fill, however few the calls. Round caps join the pieces and runs as round-capped
// segments would.
void drawBandedLine(QPainter &painter, const QList<QPointF> &points, const QList<double> &focus, double width, int alpha = 255)
{
    constexpr qsizetype kPieceLength = 64;
    // Index 0 is the highest band and a lower limit belongs to the band above it: a mean of 70
    // gives 0, 69.9 gives 1. The limits must stay equal to those in lineColour, because the pens
    // take their colours from there.
    const auto band = [](double f) { return f >= 70 ? 0 : f >= 50 ? 1 : f >= 30 ? 2 : 3; };
    // The lower limit of each band, in the order of the indices that band returns, so that
    // lineColour answers with the colour of that band.
    const std::array<double, 4> representative{70, 50, 30, 0};
    std::array<QPen, 4> pens;
    for (int b = 0; b < 4; ++b) {
        pens[b] = QPen(withAlpha(focus_colours::lineColour(representative[b]), alpha), width);
        pens[b].setCapStyle(Qt::RoundCap);
        pens[b].setJoinStyle(Qt::BevelJoin);
    }
    QPolygonF piece;
    piece.reserve(kPieceLength);
    int pieceBand = -1;
    // Strokes the collected piece in the colour of its band and empties it. It has to run before
    // pieceBand changes, or the old piece would get the new colour. A piece with fewer than two
    // points holds no segment and is dropped.
    const auto flush = [&] {
        if (piece.size() >= 2) {
            painter.setPen(pens[pieceBand]);
            painter.drawPolyline(piece);
        }
        piece.clear();
    };
    // Both lists are read at i + 1, so focus needs at least as many entries as points. With no
    // point or a single one the loop does not run and nothing is drawn.
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const int b = band((focus[i] + focus[i + 1]) / 2.0);
        // A new piece begins again at points[i], where the last one ended, so no gap opens at a
        // cut: 130 points of one band become pieces of 63, 63 and 3 segments. The first segment
        // always comes in here, since no band is -1; the piece is still empty then, so pens is not
        // indexed with -1.
        if (b != pieceBand || piece.size() >= kPieceLength) {
            flush();
            pieceBand = b;
            piece << points[i];
        }
        piece << points[i + 1];
    }
    // The loop strokes a piece only when the next one starts, so the last piece is still waiting
    // here.
    flush();
}

// The plot of a sample graph: its box inside the painted area and the time scale of its samples.
// Nothing to draw (nullopt) without two samples at different times or without room.
struct TimePlot
{
    // The box is in painter units, while first and duration are in the time unit of the samples,
    // milliseconds. timePlot hands out only plots whose width, height and duration are positive,
    // which x relies on for its division.
    double left, top, width, height;
    qint64 first;
    double duration;
    // The first sample falls on left and the last on right. With left 40, width 200, first 1000
    // and duration 4000, a time of 2000 gives 90. Times outside the samples are not clamped and
    // land outside the box.
    double x(qint64 t) const { return left + double(t - first) / duration * width; }
    // Painter coordinates grow downwards, so the percentage is turned round: 100 lies on top and 0
    // on the bottom. With top 15 and height 80, a focus of 25 gives 75.
    double y(double focus) const { return top + height * (1 - focus / 100); }
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// The time span is taken from the first and last entries alone, so the samples have to be in time
// order.
std::optional<TimePlot> timePlot(const QList<FocusSample> &samples, const QSizeF &size, QMarginsF margins)
{
    // first() and last() below must not be called on an empty list, so the count is checked before
    // the plot is built.
    if (samples.size() < 2)
        return std::nullopt;
    const TimePlot plot{margins.left(), margins.top(), size.width() - margins.left() - margins.right(),
                        size.height() - margins.top() - margins.bottom(), samples.first().timestamp,
                        double(samples.last().timestamp - samples.first().timestamp)};
    // Samples that all share one timestamp give a duration of 0, by which x would divide; an area
    // smaller than its margins gives a negative width or height.
    if (plot.duration <= 0 || plot.width <= 0 || plot.height <= 0)
        return std::nullopt;
    return plot;
}

} // namespace

namespace focus_colours {

// Each limit belongs to the higher band, so 50 is amber and 49.9 orange. drawBandedLine repeats
// these limits for its grouping, and the two must change together.
QColor lineColour(double focus)
{
    return focus >= 70 ? chart::colours::green : focus >= 50 ? kAmber : focus >= 30 ? chart::colours::orange : chart::colours::red;
}

// Without the orange band, everything below 50 is red: a focus of 40 is orange on a banded line
// but red here.
QColor bandColour(double focus) { return focus >= 70 ? chart::colours::green : focus >= 50 ? kAmber : chart::colours::red; }

} // namespace focus_colours

FocusTimelinePainter::FocusTimelinePainter(SeriesTimeline timeline, double labelFontSize)
    : m_timeline(std::move(timeline))
    , m_labelFontSize(labelFontSize)
{
}

void FocusTimelinePainter::paint(QPainter &painter, const QSizeF &size) const
{
    const QList<FocusSample> &samples = m_timeline.samples;
    // The left margin of 40 holds the percentages, and the 30 at the bottom hold the row of blink
    // dots with the seconds beneath it.
    const std::optional<TimePlot> plot = timePlot(samples, size, QMarginsF(40, 15, 15, 30));
    if (!plot)
        return;
    const double L = plot->left, T = plot->top, W = plot->width, R = plot->right(), B = plot->bottom();
    const double duration = plot->duration;
    const auto x = [&](qint64 t) { return plot->x(t); };
    const auto y = [&](double f) { return plot->y(f); };
    const QColor grey = chart::colours::grey;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(grey, 100), 1));
    painter.drawLine(QPointF(L, B), QPointF(R, B));
    painter.drawLine(QPointF(L, T), QPointF(L, B));
    for (double f : {25.0, 50.0, 75.0})
        chart::drawDashedLine(painter, QPointF(L, y(f)), QPointF(R, y(f)), QPen(withAlpha(grey, 50), 0.5));

    if (samples.size() >= 2) {
        // With more than two samples to a pixel column, each column keeps its lowest and highest
        // sample in time order: the drawn line looks the same, and its length follows the width
        // of the chart, not the length of the series.
        QList<QPointF> points;
        QList<double> focus;
        const auto keep = [&](const FocusSample &sample) {
            points << QPointF(x(sample.timestamp), y(sample.focus));
            focus << sample.focus;
        };
        // One unit of W counts as one pixel column. On a plot 400 wide, 800 samples are still
        // drawn one by one, and 801 are thinned.
        if (double(samples.size()) <= 2 * W) {
            points.reserve(samples.size());
            focus.reserve(samples.size());
            for (const FocusSample &sample : samples)
                keep(sample);
        } else {
            // The last sample lies exactly on the right edge and so can open one column more than
            // W holds; the 4 extra places leave room for its points.
            points.reserve(qsizetype(2 * W) + 4);
            focus.reserve(points.capacity());
            qsizetype i = 0;
            // Each round takes the run of neighbouring samples that share a column. j starts at i
            // + 1, so i moves on by at least one and the loop ends.
            while (i < samples.size()) {
                const double column = std::floor(x(samples[i].timestamp));
                qsizetype low = i, high = i, j = i + 1;
                for (; j < samples.size() && std::floor(x(samples[j].timestamp)) == column; ++j) {
                    // The strict comparisons keep the earliest of equal samples. In a flat column
                    // low and high stay the same index, and the column gives a single point.
                    if (samples[j].focus < samples[low].focus)
                        low = j;
                    if (samples[j].focus > samples[high].focus)
                        high = j;
                }
                // Going by index keeps the points running forwards in time: a column of 80, 20, 50
                // keeps 80 and then 20, while 20, 80, 50 keeps 20 and then 80.
                keep(samples[std::min(low, high)]);
                if (low != high)
                    keep(samples[std::max(low, high)]);
                i = j;
            }
        }
        drawBandedLine(painter, points, focus, 2);
    }

    // The mean is the one stored in the timeline. Taking it from the thinned points would give the
    // extremes of each column too much weight.
    const double avgY = y(m_timeline.avgFocus);
    chart::drawDashedLine(painter, QPointF(L, avgY), QPointF(R, avgY), QPen(withAlpha(kBlue, 120), 1.5));
    painter.setFont(chart::labelFont(painter, m_labelFontSize * 0.9, 500));
    painter.setPen(withAlpha(kBlue, 180));
    drawAlignedText(painter, QPointF(R - 2, avgY - 2), QStringLiteral("avg ") + fixedText(m_timeline.avgFocus, 0) + QLatin1Char('%'),
                    Qt::AlignRight | Qt::AlignBottom);

    QFont markerFont = chart::labelFont(painter, m_labelFontSize * 0.85, 700);
    for (const ShotMarker &marker : m_timeline.markers) {
        const double mx = x(marker.timestamp);
        // A shot before the first or after the last sample would be drawn in the margins, over the
        // labels; one exactly on an edge stays.
        if (mx < L || mx > R)
            continue;
        chart::drawDashedLine(painter, QPointF(mx, T), QPointF(mx, B),
                              QPen(marker.isInnerTen ? withAlpha(kAmber, 150) : withAlpha(Qt::white, 120), 1));
        painter.setFont(markerFont);
        painter.setPen(marker.isInnerTen ? kAmber : kLightGrey);
        drawAlignedText(painter, QPointF(mx, T - 1), fixedText(marker.score, 1), Qt::AlignHCenter | Qt::AlignBottom);
    }

    // Without this the pen of the last shot's score would put an outline round the blink dots.
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(chart::colours::red, 180));
    for (qint64 blink : m_timeline.blinkTimes) {
        const double bx = x(blink);
        if (bx >= L && bx <= R)
            painter.drawEllipse(QPointF(bx, B + 6), 2.5, 2.5);
    }

    painter.setFont(chart::labelFont(painter, m_labelFontSize));
    // Text is drawn with the pen, which has been off since the blink dots.
    painter.setPen(grey);
    for (int f = 0; f <= 100; f += 25)
        drawAlignedText(painter, QPointF(L - 4, y(f)), QString::number(f) + QLatin1Char('%'), Qt::AlignRight | Qt::AlignVCenter);
    const double seconds = duration / 1000.0;
    // The step grows with the length to keep the labels apart: 30 seconds give seven labels at a
    // step of 5, 120 seconds give nine at 15, and 300 seconds give eleven at 30. They count from
    // the first sample, not by clock time.
    const int step = seconds <= 30 ? 5 : seconds <= 120 ? 15 : 30;
    for (int t = 0; t <= seconds; t += step)
        drawAlignedText(painter, QPointF(L + t / seconds * W, B + 10), QString::number(t) + QLatin1Char('s'), Qt::AlignHCenter | Qt::AlignTop);
    painter.restore();
}

MiniFocusPainter::MiniFocusPainter(QList<FocusSample> samples, qint64 shotTimestamp)
    : m_samples(std::move(samples))
    , m_shotTimestamp(shotTimestamp)
{
}

void MiniFocusPainter::paint(QPainter &painter, const QSizeF &size) const
{
    // The bottom margin of 14 is kept for the row of time labels under the plot.
    const std::optional<TimePlot> plot = timePlot(m_samples, size, QMarginsF(4, 2, 4, 14));
    if (!plot)
        return;
    const double L = plot->left, T = plot->top, R = plot->right(), B = plot->bottom();
    const auto x = [&](qint64 t) { return plot->x(t); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QList<QPointF> points;
    QList<double> focus;
    for (const FocusSample &s : m_samples) {
        points << QPointF(x(s.timestamp), plot->y(s.focus));
        focus << s.focus;
    }
    // The samples go in without thinning, so the cost of this graph grows with the length of the
    // list it is given.
    drawBandedLine(painter, points, focus, 1.5);
    const double shotX = x(m_shotTimestamp);
    chart::drawDashedLine(painter, QPointF(shotX, T), QPointF(shotX, B), QPen(withAlpha(Qt::white, 120), 1), 4, 3);
    painter.setFont(chart::labelFont(painter, 8));
    painter.setPen(chart::colours::grey);
    // The end labels stand inside the card: centred on the plot's edges they would be cut.
    drawAlignedText(painter, QPointF(L, B + 2), QStringLiteral("-10s"), Qt::AlignLeft | Qt::AlignTop);
    // This label follows the shot's line. With samples from 10 seconds before the shot to 5
    // seconds after it, that is two thirds of the way across.
    drawAlignedText(painter, QPointF(shotX, B + 2), QStringLiteral("0"), Qt::AlignHCenter | Qt::AlignTop);
    drawAlignedText(painter, QPointF(R, B + 2), QStringLiteral("+5s"), Qt::AlignRight | Qt::AlignTop);
    painter.restore();
}

FocusTrendPainter::FocusTrendPainter(QList<FocusHistoryPoint> points, FocusTrend trend, bool showScoreOverlay,
                                     QString highlightSessionId, double fontSize)
    : m_points(std::move(points))
    , m_trend(std::move(trend))
    , m_showScoreOverlay(showScoreOverlay)
    , m_highlightSessionId(std::move(highlightSessionId))
    , m_fontSize(fontSize)
{
}

QString FocusTrendPainter::dateLabel(const QDateTime &time)
{
    // The names are written out here, so the labels stay English whatever the system's locale is.
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = time.date();
    // An invalid date has month 0, which would read months[-1]; it yields an empty label instead.
    if (!date.isValid())
        return QString();
    return QLatin1String(months[date.month() - 1]) + QLatin1Char(' ') + QString::number(date.day());
}

void FocusTrendPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const qsizetype n = m_points.size();
    if (n == 0)
        return;
    constexpr double L = 40, T = 30;
    // The 85 are the 40 on the left and 45 on the right; the 60 are 30 above, where the trend
    // message goes, and 30 below for the dates.
    const double W = size.width() - 85, H = size.height() - 60, R = L + W, B = T + H;
    // Sessions are spaced evenly by their place in the list, not by date: five of them on a width
    // of 400 stand at 40, 140, 240, 340 and 440. A single session is centred, since n - 1 would be
    // a division by zero.
    const auto mapX = [&](qsizetype i) { return n == 1 ? L + W / 2 : L + double(i) / double(n - 1) * W; };
    const auto y = [&](double v) { return T + (1 - v / 100) * H; };
    const QColor grey = chart::colours::grey;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The three background zones meet at 40 and 70 without overlapping. These limits are separate
    // from the bands in focus_colours, so a change there does not move them.
    painter.fillRect(QRectF(QPointF(L, y(40)), QPointF(R, y(0))), withAlpha(chart::colours::red, 10));
    painter.fillRect(QRectF(QPointF(L, y(70)), QPointF(R, y(40))), withAlpha(kAmber, 8));
    painter.fillRect(QRectF(QPointF(L, y(100)), QPointF(R, y(70))), withAlpha(chart::colours::green, 10));
    for (double v : {25.0, 50.0, 75.0})
        chart::drawDashedLine(painter, QPointF(L, y(v)), QPointF(R, y(v)), QPen(withAlpha(grey, 40), 0.5));

    QPen line(kIndigo, 2.5);
    line.setCapStyle(Qt::RoundCap);
    painter.setPen(line);
    for (qsizetype i = 0; i + 1 < n; ++i)
        painter.drawLine(QPointF(mapX(i), y(m_points[i].avgFocus)), QPointF(mapX(i + 1), y(m_points[i + 1].avgFocus)));
    painter.setFont(chart::labelFont(painter, m_fontSize * 0.85, 700));
    // The dots follow in a loop of their own, so that no segment of the line runs over a dot. Pen
    // and brush are set for each session because the dot needs no outline and its label needs a
    // pen.
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF dot(mapX(i), y(m_points[i].avgFocus));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kIndigo);
        painter.drawEllipse(dot, 4, 4);
        painter.setPen(kLightIndigo);
        drawAlignedText(painter, dot - QPointF(0, 6), fixedText(m_points[i].avgFocus, 0), Qt::AlignHCenter | Qt::AlignBottom);
    }
    // The gold ring marks the best session, which says something only when there are at least two.
    // The strict comparison gives it to the earliest of equals, and if every mean is 0 it stays on
    // the first session.
    if (n >= 2) {
        qsizetype best = 0;
        double bestFocus = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (m_points[i].avgFocus > bestFocus) {
                best = i;
                bestFocus = m_points[i].avgFocus;
            }
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(chart::colours::gold, 2));
        painter.drawEllipse(QPointF(mapX(best), y(bestFocus)), 7, 7);
    }

    // Both ends are included, so from 1 to 5 adds five values and divides by 5. from must not lie
    // beyond to, or the divisor would be zero or negative.
    const auto meanOf = [&](qsizetype from, qsizetype to) {
        double sum = 0;
        for (qsizetype k = from; k <= to; ++k)
            sum += m_points[k].avgFocus;
        return sum / double(to - from + 1);
    };
    // The first full window of five ends at index 4, so the first segment, at i = 5, joins the
    // mean of 0 to 4 with the mean of 1 to 5. With fewer than six sessions nothing is drawn.
    for (qsizetype i = 5; i < n; ++i)
        chart::drawDashedLine(painter, QPointF(mapX(i - 1), y(meanOf(i - 5, i - 1))), QPointF(mapX(i), y(meanOf(i - 4, i))),
                              QPen(withAlpha(kIndigo, 80), 1.5));

    const bool anyScore = std::any_of(m_points.cbegin(), m_points.cend(), [](const FocusHistoryPoint &p) { return p.score > 0; });
    if (m_showScoreOverlay && anyScore) {
        // The overlay stretches the scores over the whole height, from the lowest at the bottom to
        // the highest at the top: between 90 and 98, a 92 lies a quarter of the way up. It
        // therefore cannot be read against the percentages on the left.
        const auto [lo, hi] = std::minmax_element(m_points.cbegin(), m_points.cend(),
                                                  [](const FocusHistoryPoint &a, const FocusHistoryPoint &b) { return a.score < b.score; });
        const double lowest = lo->score, highest = hi->score;
        // Equal scores, as with a single session, would make sy divide by zero, so they get no
        // overlay.
        if (highest > lowest) {
            const auto sy = [&](double s) { return T + (1 - (s - lowest) / (highest - lowest)) * H; };
            QPen pen(withAlpha(chart::colours::green, 120), 1.5);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            for (qsizetype i = 0; i + 1 < n; ++i)
                painter.drawLine(QPointF(mapX(i), sy(m_points[i].score)), QPointF(mapX(i + 1), sy(m_points[i + 1].score)));
            painter.setPen(Qt::NoPen);
            painter.setBrush(withAlpha(chart::colours::green, 150));
            for (qsizetype i = 0; i < n; ++i)
                painter.drawEllipse(QPointF(mapX(i), sy(m_points[i].score)), 3, 3);
        }
    }

    for (qsizetype i = 0; i < n; ++i) {
        // An empty id marks nothing, even if a session has an empty id itself. The first match
        // ends the search. This ring is one unit wider than the gold one, so a marked session that
        // is also the best shows both.
        if (!m_highlightSessionId.isEmpty() && m_points[i].sessionId == m_highlightSessionId) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::white, 2));
            painter.drawEllipse(QPointF(mapX(i), y(m_points[i].avgFocus)), 8, 8);
            break;
        }
    }

    painter.setFont(chart::labelFont(painter, m_fontSize));
    painter.setPen(grey);
    for (int v = 0; v <= 100; v += 25)
        drawAlignedText(painter, QPointF(L - 4, y(v)), QString::number(v) + QLatin1Char('%'), Qt::AlignRight | Qt::AlignVCenter);
    // Keeps the dates to at most eight: 8 sessions are all labelled, 9 give a step of 2 and five
    // labels, 20 give a step of 3 and seven labels.
    const qsizetype every = n <= 8 ? 1 : qsizetype(std::ceil(double(n) / 8.0));
    for (qsizetype i = 0; i < n; i += every)
        drawAlignedText(painter, QPointF(mapX(i), B + 8), dateLabel(m_points[i].startTime), Qt::AlignHCenter | Qt::AlignTop);

    painter.setFont(chart::labelFont(painter, m_fontSize + 1, 700));
    painter.setPen(m_trend.direction == TrendDirection::improving   ? chart::colours::green
                   : m_trend.direction == TrendDirection::declining ? chart::colours::red
                                                                    : kLightGrey);
    drawAlignedText(painter, QPointF(40, 4), m_trend.message, Qt::AlignLeft | Qt::AlignTop);
    painter.restore();
}

void MockupFocusGraphPainter::paint(QPainter &painter, const QSizeF &size) const
{
    // The margin depends on the width of text in the label font, so the state is saved and the
    // font set before it is known whether there is room. The early return below therefore has to
    // restore.
    painter.save();
    painter.setFont(chart::labelFont(painter, 9));
    // 20 on every side, wider on the left where "100%" would otherwise be cut.
    const double margin = std::max(20.0, QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(QStringLiteral("100%")) + 6);
    const double W = size.width() - 2 * margin, H = size.height() - 2 * margin;
    if (W <= 0 || H <= 0) {
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(Qt::white, 20), 0.5));
    for (double f : {0.25, 0.5, 0.75})
        painter.drawLine(QPointF(margin, margin + f * H), QPointF(margin + W, margin + f * H));
    QList<QPointF> points;
    QList<double> focus;
    // Two waves of 15 and 8 around 70 keep the curve between 47 and 93; at i = 0 it is 70 + 0 + 8
    // = 78.
    for (int i = 0; i <= 100; ++i) {
        double v = 70 + 15 * std::sin(0.15 * i) + 8 * std::cos(0.08 * i);
        // Nine points are lowered by 30 to form a dip. Even there the value cannot fall below 17,
        // so the clamp takes effect only if these constants change.
        if (i >= 41 && i <= 49)
            v -= 30;
        v = std::clamp(v, 0.0, 100.0);
        points << QPointF(margin + i / 100.0 * W, margin + (1 - v / 100) * H);
        focus << v;
    }
    // Each segment takes the colour of its start.
    for (int i = 0; i < 100; ++i) {
        QPen pen(withAlpha(focus_colours::bandColour(focus[i]), 200), 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(points[i], points[i + 1]);
    }
    // Fixed shares of the width, not tied to the curve; the one at 0.42 falls into the dip of
    // points 41 to 49.
    for (double f : {0.10, 0.25, 0.42, 0.60, 0.78, 0.92})
        chart::drawDashedLine(painter, QPointF(margin + f * W, margin), QPointF(margin + f * W, margin + H),
                              QPen(withAlpha(Qt::white, 90), 1), 4, 4);
    painter.setPen(chart::colours::grey);
    for (int v : {0, 50, 100})
        drawAlignedText(painter, QPointF(margin - 4, margin + (1 - v / 100.0) * H), QString::number(v) + QLatin1Char('%'),
                        Qt::AlignRight | Qt::AlignVCenter);
    painter.restore();
}

} // namespace analysis
