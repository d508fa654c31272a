#pragma once

#include "analysis/focus_chart_item.h"
#include "analysis/focus_history.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FocusStore;

// The "Focus History" screen of one player: the trend chart of the sessions shot with the
// headband (optionally of one event), the line of how many sessions it rests on, and their tiles,
// newest first. Read once when made; a failed read shows its error and "Retry".
class FocusHistoryState : public QObject, public analysis::FocusChartSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the focus analysis")

    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY bodyChanged)
    Q_PROPERTY(QString playerName READ playerName CONSTANT)
    Q_PROPERTY(bool overlayAvailable READ overlayAvailable NOTIFY historyChanged)
    Q_PROPERTY(bool showScoreOverlay READ showScoreOverlay WRITE setShowScoreOverlay NOTIFY showScoreOverlayChanged)
    Q_PROPERTY(QString basedOnText READ basedOnText NOTIFY historyChanged)
    Q_PROPERTY(QString insufficientText READ insufficientText NOTIFY historyChanged)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY historyChanged)

public:
    enum class Body { Loading, Error, Content, Insufficient };
    Q_ENUM(Body)

    struct Input
    {
        QString playerId;
        QString playerName;
        std::optional<EventType> eventType;
        QString highlightSessionId;
    };

    FocusHistoryState(FocusStore &store, Input input, QObject *parent = nullptr);

    Body body() const { return m_body; }
    QString errorText() const { return m_errorText; }
    QString playerName() const { return m_input.playerName; }
    bool overlayAvailable() const { return !m_history.isEmpty(); }
    bool showScoreOverlay() const { return m_showScoreOverlay; }
    void setShowScoreOverlay(bool show);
    QString basedOnText() const;
    QString insufficientText() const;
    // {date, dotColor, avgText, scoreText (empty when the score is 0), timeText, highlighted}
    QVariantList tiles() const;
    const analysis::FocusTrend &trend() const { return m_trend; }

    Q_INVOKABLE void retry();

    std::shared_ptr<const analysis::ChartPainter> focusChart(Kind kind, int index, int subIndex, double labelSize) const override;

signals:
    void bodyChanged();
    void historyChanged();
    void showScoreOverlayChanged();
    void chartsChanged();

private:
    QCoro::Task<> load();
    void setBody(Body body, const QString &error = {});

    FocusStore &m_store;
    Input m_input;
    Body m_body = Body::Loading;
    QString m_errorText;
    QList<analysis::FocusHistoryPoint> m_history;
    analysis::FocusTrend m_trend;
    bool m_showScoreOverlay = false;
};
