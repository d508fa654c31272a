/*
 * Draws the chart from back to front on each paint: axes, then scale labels with grid lines, then
 * the bars with their captions, then the titles. The setters go through setInput, which schedules
 * the repaint, and barRect alone decides where a bar stands, so its place can be worked out
 * without a painter.
 */
#include "focus/focus_bar_painter.h"

#include "core/text_format.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double kLeft = 60;
constexpr double kRight = 40;
constexpr double kTop = 20;
constexpr double kBottom = 40;

const QColor kLightGrey(0xBD, 0xBD, 0xBD);
const QColor kFocusGreen(0x4C, 0xAF, 0x50);
const QColor kDistractionRed(0xF4, 0x43, 0x36);

QFont sized(double pixelSize, bool bold = false)
{
    QFont font;
    // Rounds to the nearest whole pixel and stays at 1 or more, since Qt refuses a pixel size of 0
    // or below.
    font.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    font.setBold(bold);
    return font;
}

} // namespace

FocusBarPainter::FocusBarPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FocusBarPainter::setInput(double &field, double value)
{
    if (field == value)
        return;
    field = value;
    emit inputsChanged();
    update();
}

QRectF FocusBarPainter::barRect(int slot, double value, double width, double height)
{
    const double plotHeight = height - kTop - kBottom;
    const double slotWidth = (width - kLeft - kRight) / 2;
    const double margin = 0.3 * slotWidth;
    // Negative values give an empty bar, while values above 100 are not capped and rise past the
    // top of the plot.
    const double share = std::max(0.0, value / 100.0);
    const double barHeight = share * plotHeight;
    const double base = height - kBottom;
    // A bar is 0.55 of its slot wide. In a 300 by 260 area the slots are 100 wide and the plot 200
    // high, so slot 1 at value 50 gives x 175, top 120, width 55 and height 100.
    return {kLeft + slot * slotWidth + margin / 2, base - barHeight, slotWidth - 1.5 * margin, barHeight};
}

void FocusBarPainter::paint(QPainter *painter)
{
    const double w = width();
    const double h = height();
    const double base = h - kBottom;
    const double plotHeight = h - kTop - kBottom;
    painter->setRenderHint(QPainter::Antialiasing);

    painter->setPen(QPen(Qt::white, 1));
    painter->drawLine(QPointF(kLeft, kTop), QPointF(kLeft, base));
    painter->drawLine(QPointF(kLeft, base), QPointF(w - kRight, base));

    const QFont labelFont = sized(m_labelSize);
    const QFontMetricsF labelMetrics(labelFont);
    painter->setFont(labelFont);
    for (int i = 0; i <= 4; ++i) {
        const double y = base - (i / 4.0) * plotHeight;
        const QString text = QString::number(25 * i);
        const double textWidth = labelMetrics.horizontalAdvance(text);
        // Set on every round because the grid line below leaves its own faint pen behind.
        painter->setPen(kLightGrey);
        // drawText takes the baseline, so half the text height is taken off and the ascent added
        // to centre the label on its grid line.
        painter->drawText(QPointF(kLeft - 8 - textWidth, y - labelMetrics.height() / 2 + labelMetrics.ascent()), text);
        QColor grid(Qt::gray);
        grid.setAlphaF(0.2);
        painter->setPen(QPen(grid, 0.5));
        painter->drawLine(QPointF(kLeft, y), QPointF(w - kRight, y));
    }

    const QFont valueFont = sized(m_valueSize, true);
    const QFontMetricsF valueMetrics(valueFont);
    const double values[2] = {m_distraction, m_focus};
    const QString names[2] = {QStringLiteral("Distraction"), QStringLiteral("Focus")};
    const QColor colours[2] = {kDistractionRed, kFocusGreen};
    for (int k = 0; k < 2; ++k) {
        const QRectF bar = barRect(k, values[k], w, h);
        QPainterPath path;
        path.addRoundedRect(bar, 4, 4);
        painter->fillPath(path, colours[k]);

        const QString value = fixedText(values[k], 1) + QLatin1Char('%');
        painter->setFont(valueFont);
        painter->setPen(Qt::white);
        // The descent is taken off so that the lowest part of the text stays 4 pixels above the
        // bar.
        painter->drawText(QPointF(bar.center().x() - valueMetrics.horizontalAdvance(value) / 2,
                                  bar.top() - 4 - valueMetrics.descent()),
                          value);
        painter->setFont(labelFont);
        painter->setPen(kLightGrey);
        painter->drawText(QPointF(bar.center().x() - labelMetrics.horizontalAdvance(names[k]) / 2,
                                  base + 8 + labelMetrics.ascent()),
                          names[k]);
    }

    const QFont titleFont = sized(m_titleSize);
    const QFontMetricsF titleMetrics(titleFont);
    const QString title = QStringLiteral("Focus Level");
    painter->setFont(titleFont);
    painter->setPen(Qt::white);
    painter->drawText(QPointF((w - titleMetrics.horizontalAdvance(title)) / 2, h - 14 + titleMetrics.ascent()), title);

    const QString power = QStringLiteral("Power");
    painter->setFont(labelFont);
    painter->save();
    // Moves the origin to the centre of the side title, so that the rotation turns the text about
    // its own middle; restore puts the coordinates back.
    painter->translate(12 + labelMetrics.height() / 2, h / 2);
    painter->rotate(-90);
    painter->drawText(QPointF(-labelMetrics.horizontalAdvance(power) / 2, labelMetrics.ascent() - labelMetrics.height() / 2),
                      power);
    painter->restore();
}
