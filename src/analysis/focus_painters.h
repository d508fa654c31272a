#pragma once

#include "analysis/chart_painter.h"
#include "analysis/focus_history.h"
#include "analysis/focus_session.h"

#include <QColor>
#include <QList>
#include <QString>

// The focus analysis' pictures: a series' focus timeline, a shot's mini graph, the focus history's
// trend chart and the presentation's sample graph. Each draws on any QPainter, like the other
// charts of the analysis.
namespace analysis {

namespace focus_colours {
// Focus in four bands for the lines (70, 50, 30), and in three for texts and borders (70, 50).
QColor lineColour(double focus);
QColor bandColour(double focus);
} // namespace focus_colours

// A series' focus over time with a marker at each match shot, the blinks and the series' mean.
// A long series is thinned to the lowest and highest sample of each pixel column before drawing.
class FocusTimelinePainter final : public ChartPainter
{
public:
    FocusTimelinePainter(SeriesTimeline timeline, double labelFontSize);
    void paint(QPainter &painter, const QSizeF &size) const override;

private:
    SeriesTimeline m_timeline;
    double m_labelFontSize;
};

// A trimmed card's graph: the samples of a shot's window with the shot's line.
class MiniFocusPainter final : public ChartPainter
{
public:
    MiniFocusPainter(QList<FocusSample> samples, qint64 shotTimestamp);
    void paint(QPainter &painter, const QSizeF &size) const override;

private:
    QList<FocusSample> m_samples;
    qint64 m_shotTimestamp;
};

// The focus history: each session's mean focus, the 5-session rolling mean, the optional score
// overlay on its own scale, the marked session and the trend message.
class FocusTrendPainter final : public ChartPainter
{
public:
    FocusTrendPainter(QList<FocusHistoryPoint> points, FocusTrend trend, bool showScoreOverlay, QString highlightSessionId,
                      double fontSize);
    void paint(QPainter &painter, const QSizeF &size) const override;

    // "Mar 7": the month's English abbreviation and the day without a leading zero.
    static QString dateLabel(const QDateTime &time);

private:
    QList<FocusHistoryPoint> m_points;
    FocusTrend m_trend;
    bool m_showScoreOverlay;
    QString m_highlightSessionId;
    double m_fontSize;
};

// The headband presentation's fixed sample graph; it uses no data.
class MockupFocusGraphPainter final : public ChartPainter
{
public:
    void paint(QPainter &painter, const QSizeF &size) const override;
};

} // namespace analysis
