#pragma once

#include "analysis/chart_painter.h"

#include <QList>
#include <QString>

#include <optional>

// The per-session charts: one value per session, oldest first.
namespace analysis {

// "Score Timeline": the session scores joined between completed sessions, an optional moving
// average as a dashed line, rings for unfinished sessions and a gold personal-best marker.
class ScoreTrendPainter final : public ChartPainter
{
public:
    ScoreTrendPainter(QList<double> scores, QList<QString> labels, QList<bool> completed,
                      std::optional<QList<double>> movingAverage, std::optional<qsizetype> pbIndex, double labelSize);
    void paint(QPainter &painter, const QSizeF &size) const override;

    const QList<double> scores;
    const QList<QString> labels;
    const QList<bool> completed;
    const std::optional<QList<double>> movingAverage;
    const std::optional<qsizetype> pbIndex;
    const double labelSize;
};

// "Group Size Trend": the sessions' mean radius (mm) with a least-squares trend line.
class GroupSizeTrendPainter final : public ChartPainter
{
public:
    GroupSizeTrendPainter(QList<double> values, QList<QString> labels, double labelSize);
    void paint(QPainter &painter, const QSizeF &size) const override;

    // Slope and intercept of the least-squares line through (i, values[i]); none when it is not
    // defined (fewer than two values).
    struct Line
    {
        double slope;
        double intercept;
    };
    static std::optional<Line> leastSquares(const QList<double> &values);

    const QList<double> values;
    const QList<QString> labels;
    const double labelSize;
};

// "Shot Interval per Session": mean shot interval (s) per session as bars with a whisker of one
// standard deviation either side.
class TimingChartPainter final : public ChartPainter
{
public:
    TimingChartPainter(QList<double> averages, QList<double> stdDevs, QList<QString> labels, double labelSize);
    void paint(QPainter &painter, const QSizeF &size) const override;

    const QList<double> averages;
    const QList<double> stdDevs; // may be shorter than averages
    const QList<QString> labels;
    const double labelSize;
};

} // namespace analysis
