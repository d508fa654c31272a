#pragma once

#include "analysis/focus_chart_item.h"
#include "analysis/focus_history_state.h"
#include "analysis/focus_session.h"
#include "data/player.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FocusStore;

// The focus analysis of one reviewed session ("Cortiva Analysis"): its series' timelines or
// per-shot cards, the focus-score scatter, the coaching insights, the session summary and the way
// into the player's focus history. A session opened without focus data shows the headband's
// presentation instead and reads nothing. A failed read shows its error and "Retry".
class FocusAnalysisState : public QObject, public analysis::FocusChartSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the session review")

    Q_PROPERTY(bool hasFocusData READ hasFocusData CONSTANT)
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY bodyChanged)
    Q_PROPERTY(bool showFullTimeline READ showFullTimeline WRITE setShowFullTimeline NOTIFY showFullTimelineChanged)
    Q_PROPERTY(QVariantList seriesCards READ seriesCards NOTIFY resultsChanged)
    Q_PROPERTY(bool showCorrelation READ showCorrelation NOTIFY resultsChanged)
    Q_PROPERTY(QString verdict READ verdict NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList insights READ insights NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList summaryChips READ summaryChips NOTIFY resultsChanged)
    Q_PROPERTY(bool showTrendsButton READ showTrendsButton NOTIFY resultsChanged)

public:
    enum class Body { Loading, Error, Loaded };
    Q_ENUM(Body)

    struct Input
    {
        QString sessionId;
        QList<Series> series;
        std::optional<Player> player;
        bool hasFocusData = false;
    };

    FocusAnalysisState(FocusStore &store, Input input, QObject *parent = nullptr);

    bool hasFocusData() const { return m_input.hasFocusData; }
    Body body() const { return m_body; }
    QString errorText() const { return m_errorText; }
    bool showFullTimeline() const { return m_showFullTimeline; }
    void setShowFullTimeline(bool full);
    // {title, avgText, avgColor, hasSamples, shotCount}, one per series in list order.
    QVariantList seriesCards() const;
    bool showCorrelation() const { return m_stats.scatterPoints.size() >= 2; }
    QString verdict() const;
    // {icon, title, message, color}
    QVariantList insights() const;
    // {label, value, color}, the nine chips of "Session Summary".
    QVariantList summaryChips() const;
    bool showTrendsButton() const { return m_input.player && m_focusSessionCount >= 3; }
    const analysis::FocusSessionStats &stats() const { return m_stats; }
    int focusSessionCount() const { return m_focusSessionCount; }

    // The cards of a series' trimmed view: {number, scoreText, scoreColor, focusText, focusColor,
    // borderColor, hasGraph}.
    Q_INVOKABLE QVariantList trimmedCards(int seriesPosition);
    Q_INVOKABLE void retry();
    // The player's focus history, marking this session; null without a player.
    Q_INVOKABLE FocusHistoryState *createHistoryState(QObject *owner);

    std::shared_ptr<const analysis::ChartPainter> focusChart(Kind kind, int index, int subIndex, double labelSize) const override;

    // The view's timeline of a series, made once per load.
    const analysis::SeriesTimeline &timeline(int seriesPosition) const;

signals:
    void bodyChanged();
    void showFullTimelineChanged();
    void resultsChanged();
    void chartsChanged();

private:
    QCoro::Task<> load();
    void setBody(Body body, const QString &error = {});
    const QList<analysis::TrimmedShot> &trimmed(int seriesPosition);

    FocusStore &m_store;
    Input m_input;
    Body m_body = Body::Loading;
    QString m_errorText;
    bool m_showFullTimeline = true;
    FocusSamplesBySeries m_samples;
    analysis::FocusSessionStats m_stats;
    QList<analysis::SeriesTimeline> m_timelines;
    QHash<int, QList<analysis::TrimmedShot>> m_trimmed;
    int m_focusSessionCount = 0;
};
