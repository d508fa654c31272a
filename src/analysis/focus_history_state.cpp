/*
 * Loads a player's focus history in a coroutine and offers the result as body state, texts, tiles
 * and a trend painter. Both the constructor and retry start load, which moves the body from
 * Loading to Content, Insufficient or Error. History and trend are replaced together, and the
 * texts, tiles and chart are built from them on request, so the change signals are what make the
 * view ask again.
 */
#include "analysis/focus_history_state.h"

#include "analysis/focus_painters.h"
#include "analysis/log_category.h"
#include "core/guarded_zone.h"
#include "core/text_format.h"

#include <QColor>
#include <QPointer>

using namespace analysis;

FocusHistoryState::FocusHistoryState(FocusStore &store, Input input, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_input(std::move(input))
{
    GuardedZone::spawn(load());
}

void FocusHistoryState::retry()
{
    // Ignoring the call while a read is running keeps two loads from overlapping and overwriting
    // each other's result.
    if (m_body == Body::Loading)
        return;
    GuardedZone::spawn(load());
}

QCoro::Task<> FocusHistoryState::load()
{
    // The object may be destroyed while the read is awaited, so no member may be touched after the
    // await, in the catch block too, until this pointer has been checked.
    QPointer<FocusHistoryState> self(this);
    setBody(Body::Loading);
    try {
        FocusHistoryService service(m_store);
        auto reading = service.getPlayerFocusHistory(m_input.playerId, m_input.eventType);
        QList<FocusHistoryPoint> history = co_await std::move(reading);
        if (!self)
            co_return;
        // The trend has to be computed before the list is moved away on the next line. The signals
        // wait until both are set, so that listeners never see a new trend with an old history.
        // When a read fails, neither is changed.
        m_trend = FocusHistoryService::computeTrend(history);
        m_history = std::move(history);
        emit historyChanged();
        emit chartsChanged();
        // Three sessions is the same minimum below which computeTrend reports only an average.
        setBody(m_history.size() >= 3 ? Body::Content : Body::Insufficient);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        qCDebug(lcAnalysis).noquote() << QStringLiteral("FocusHistory: Error loading history: ") + QString::fromUtf8(error.what());
        setBody(Body::Error, QStringLiteral("Could not read the focus history: ") + QString::fromUtf8(error.what()));
    }
}

void FocusHistoryState::setBody(Body body, const QString &error)
{
    if (m_body == body && m_errorText == error)
        return;
    m_body = body;
    m_errorText = error;
    emit bodyChanged();
}

void FocusHistoryState::setShowScoreOverlay(bool show)
{
    if (m_showScoreOverlay == show)
        return;
    m_showScoreOverlay = show;
    emit showScoreOverlayChanged();
    // The overlay flag is handed to the painter when it is made, so the chart has to be fetched
    // anew.
    emit chartsChanged();
}

QString FocusHistoryState::basedOnText() const
{
    QString text = QStringLiteral("Based on ") + QString::number(m_history.size()) + QStringLiteral(" sessions");
    if (m_input.eventType)
        text += QStringLiteral(" (") + displayName(*m_input.eventType) + QLatin1Char(')');
    return text;
}

QString FocusHistoryState::insufficientText() const
{
    const qsizetype missing = std::max<qsizetype>(0, 3 - m_history.size());
    // A size of 2 is the one case where exactly one session is missing, hence the singular; an
    // empty history reads "3 more sessions".
    return QString::number(missing) + QStringLiteral(" more session") + (m_history.size() == 2 ? QString() : QStringLiteral("s"))
           + QStringLiteral(" with Cortiva data needed for trend analysis.");
}

QVariantList FocusHistoryState::tiles() const
{
    QVariantList tiles;
    for (auto it = m_history.crbegin(); it != m_history.crend(); ++it) {
        tiles << QVariantMap{
            {QStringLiteral("date"), FocusTrendPainter::dateLabel(it->startTime)},
            {QStringLiteral("dotColor"), focus_colours::bandColour(it->avgFocus)},
            {QStringLiteral("avgText"), QStringLiteral("Avg Focus: ") + fixedText(it->avgFocus, 0) + QLatin1Char('%')},
            {QStringLiteral("scoreText"), it->score > 0 ? QStringLiteral("Score: ") + fixedText(it->score, 0) : QString()},
            {QStringLiteral("timeText"), QString::number(it->sampleCount / 10) + QLatin1Char('s')},
            {QStringLiteral("highlighted"), !m_input.highlightSessionId.isEmpty() && it->sessionId == m_input.highlightSessionId},
        };
    }
    return tiles;
}

std::shared_ptr<const ChartPainter> FocusHistoryState::focusChart(Kind kind, int, int, double labelSize) const
{
    if (kind != Kind::trend)
        return nullptr;
    return std::make_shared<FocusTrendPainter>(m_history, m_trend, m_showScoreOverlay, m_input.highlightSessionId, labelSize);
}
