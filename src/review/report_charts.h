#pragma once

#include "data/enums.h"
#include "data/series.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;
class QRectF;

// The charts of the session reports. Each is one painter that draws on any QPainter in pixel
// units with the origin at the top-left; the render functions paint it on a QImage of the fixed
// size (one unit one pixel) and answer none when there is nothing to draw or drawing failed.
namespace ReportCharts {

inline constexpr int kProgressionWidth = 1070;
inline constexpr int kProgressionHeight = 300;
inline constexpr int kSquareSize = 500;

// The plot area of both progression graphs.
inline constexpr double kPlotLeft = 36;
inline constexpr double kPlotRight = 1058;
inline constexpr double kPlotTop = 16;
inline constexpr double kPlotBottom = 272;

// The value scale of the score graph: bottom B and top T. The range is the scores' span padded by
// 15 % on each side, kept within 0..10.9; a span of one repeated score gets +-0.5 around it
// (within 0..10.9), so the scale never collapses to nothing.
struct ScoreScale
{
    double bottom = 0.0;
    double top = 0.0;
    double range() const { return top - bottom; }
};
ScoreScale scoreScale(const QList<Shot> &shots);

// Horizontal position of shot i of n in the progression graphs.
double shotX(qsizetype index, qsizetype count);

void paintScoreProgression(QPainter &painter, const QList<Shot> &shots, const QList<Series> &series);
void paintClockProgression(QPainter &painter, const QList<Shot> &shots, const QList<Series> &series);
// The face of the event (or of the target type without one) zoomed to the shots up to 3, with a
// translucent red disc of 20 pixels radius where each shot sits.
void paintHeatmap(QPainter &painter, const QList<Shot> &shots, TargetType targetType, std::optional<EventType> event);
// Rings, spokes and hour labels, and the polygon of the counts per hour, on a transparent ground.
void paintClockRadar(QPainter &painter, const QMap<int, int> &clockCounts);

std::optional<QImage> renderScoreProgression(const QList<Shot> &shots, const QList<Series> &series);
std::optional<QImage> renderClockProgression(const QList<Shot> &shots, const QList<Series> &series);
std::optional<QImage> renderHeatmap(const QList<Shot> &shots, TargetType targetType, std::optional<EventType> event);
std::optional<QImage> renderClockRadar(const QMap<int, int> &clockCounts, int shotCount);

// One band of a pie chart of the analysis report: its key's colour.
struct PieEntry
{
    int key = 0;
    int count = 0;
    QColor color;
};

// The colours that encode a score (10 green down to 6 red, grey otherwise) and a clock hour.
QColor scoreColor(int score);
QColor clockColor(int hour);

// The entries a pie chart shows: every score with shots, highest first; or the six clock hours
// with the most shots, largest count first and the lower hour first among equal counts.
QList<PieEntry> scorePieEntries(const QMap<int, int> &counts);
QList<PieEntry> clockPieEntries(const QMap<int, int> &counts);

// A 200-point pie chart in `rect`: nested discs for the entries (each `step` points narrower on
// every side than the one before) under a centre disc with `centreLines`; with `hasShots` false
// the grey "No Data / Available" disc.
void paintPieChart(QPainter &painter, const QRectF &rect, const QList<PieEntry> &entries, double step,
                   const QStringList &centreLines, bool hasShots);

} // namespace ReportCharts
