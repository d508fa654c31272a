#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;
class QPen;

// The frame the analysis charts share: a plot area inside fixed margins, horizontal grid lines
// with value labels at "nice" steps, category labels under the plot, and dashed lines.
namespace analysis::chart {

namespace colours {
inline const QColor slate{0x37, 0x41, 0x51};
inline const QColor grey{0x9E, 0x9E, 0x9E};
inline const QColor darkGrey{0x75, 0x75, 0x75};
inline const QColor mutedGrey{0x6B, 0x72, 0x80};
inline const QColor lightGrey{0x9C, 0xA3, 0xAF};
inline const QColor whiskerGrey{0x61, 0x61, 0x61};
inline const QColor steelBlue{0x46, 0x82, 0xB4};
inline const QColor green{0x4C, 0xAF, 0x50};
inline const QColor red{0xF4, 0x43, 0x36};
inline const QColor orange{0xFF, 0x98, 0x00};
inline const QColor gold{0xFF, 0xD7, 0x00};
inline const QColor silver{0xC0, 0xC0, 0xC0};
inline const QColor bronze{0xCD, 0x7F, 0x32};
} // namespace colours

// A colour at an alpha out of 255.
QColor withAlpha(const QColor &colour, int alpha);

// Plot area of a W x H canvas: x from 40 to W - 16, y from 16 to H - 24.
struct Frame
{
    static constexpr double kLeft = 40.0;
    static constexpr double kRight = 16.0;
    static constexpr double kTop = 16.0;
    static constexpr double kBottom = 24.0;

    explicit Frame(const QSizeF &size) : width(size.width()), height(size.height()) {}

    double width;
    double height;

    // False when the plot would have no width or height: nothing is drawn then.
    bool isDrawable() const { return plotWidth() > 0.0 && plotHeight() > 0.0; }
    double plotWidth() const { return width - kLeft - kRight; }
    double plotHeight() const { return height - kTop - kBottom; }
    double plotRight() const { return width - kRight; }
    double plotBottom() const { return height - kBottom; }
    // Height of value v on a lo..hi scale.
    double yFor(double v, double lo, double hi) const { return plotBottom() - (v - lo) / (hi - lo) * plotHeight(); }
    // x of point i of n spread over the plot width; a single point in the middle.
    double pointX(qsizetype i, qsizetype n) const;
};

// A value range widened by `padFactor` of its span on both sides (1 when the span is 0); with
// `floorAtZero` the low end is not taken below 0.
struct Range
{
    double lo = 0.0;
    double hi = 1.0;
};
Range paddedRange(double min, double max, double padFactor, bool floorAtZero);

// 1, 2, 5 or 10 times a power of ten near `rough`; 1 for a rough step that is not positive.
double niceInterval(double rough);

// A tick value as a whole number when it is one (540), else with one decimal (540.5).
QString tickText(double value);

// A font of the default family at `pixelSize` device pixels and the given weight (400, 700).
QFont labelFont(const QPainter &painter, double pixelSize, int weight = 400);

// Dashes of 6 px every 10 px from `from` towards `to`, the last one cut at `to`.
void drawDashedLine(QPainter &painter, QPointF from, QPointF to, const QPen &pen);
// The same with dashes `dash` long and `gap` apart; nothing when the two points coincide.
void drawDashedLine(QPainter &painter, QPointF from, QPointF to, const QPen &pen, double dash, double gap);

// Text placed by its box against an anchor point: Qt::AlignLeft/AlignHCenter/AlignRight put the
// box's left edge, centre or right edge on the anchor's x; Qt::AlignTop/AlignVCenter/AlignBottom
// its top, middle or bottom on the anchor's y.
void drawAlignedText(QPainter &painter, QPointF anchor, const QString &text, Qt::Alignment alignment);

// Grid lines with value labels for ticks start, start + step, ... up to hi; ticks below lo are
// skipped. Each label is the tick text followed by `suffix`.
void drawValueGrid(QPainter &painter, const Frame &frame, double lo, double hi, double start, double step,
                   double labelSize, const QString &suffix = QString());

// A label centred on x under the plot, kept inside the canvas.
void drawCategoryLabel(QPainter &painter, const Frame &frame, double x, const QString &text, double pixelSize);

// Text centred on a point.
void drawCentredText(QPainter &painter, QPointF centre, const QString &text);
// Text vertically centred on y with its left edge at x.
void drawTextLeftAt(QPainter &painter, double x, double y, const QString &text);

// Which of n per-session labels are drawn under a plot `plotWidth` wide: every step-th from the
// first, and the last one too.
QList<qsizetype> thinnedLabelIndices(qsizetype n, double plotWidth);

} // namespace analysis::chart
