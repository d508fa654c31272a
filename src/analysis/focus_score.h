#pragma once

#include "analysis/chart_painter.h"

#include <QList>
#include <QString>

// A shot's focus level against its score: the correlation over many shots and its scatter chart.
namespace analysis {

struct FocusScorePoint
{
    double focus = 0.0; // percent, 0..100
    double score = 0.0; // decimal score
    bool isInnerTen = false;
};

struct FocusScoreCorrelation
{
    double r = 0.0;
    double slope = 0.0;     // score points per focus percent
    double intercept = 0.0; // score at focus 0
    QString label = QStringLiteral("Insufficient data");

    // Pearson r and the least-squares line of score on focus; the "Insufficient data" value for
    // fewer than two points. Never fails: a constant focus or score gives r 0.
    static FocusScoreCorrelation compute(const QList<FocusScorePoint> &points);
    // "Strong positive", "Moderate negative", ... "No correlation", by |r| at 0.7, 0.4 and 0.2.
    static QString strengthLabel(double r);
};

// Focus (x, 0..100 %) against decimal score (y) with the high- and low-focus zones, the points,
// from five points the regression line and from fifteen the r label.
class FocusScoreScatterPainter final : public ChartPainter
{
public:
    FocusScoreScatterPainter(QList<FocusScorePoint> points, FocusScoreCorrelation correlation, double fontSize);
    void paint(QPainter &painter, const QSizeF &size) const override;

    const QList<FocusScorePoint> points;
    const FocusScoreCorrelation correlation;
    const double fontSize;
};

} // namespace analysis
