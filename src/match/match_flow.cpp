// The match flow's set-up, state and saving. The shot road is in match_flow_shots.cpp, series and
// match completion in match_flow_completion.cpp.

#include "match/match_flow.h"

#include "core/app_logger.h"
#include "data/session_store.h"
#include "match/focus_source.h"
#include "match/finals_shot_rules.h"
#include "match/match_display.h"
#include "match/log_category.h"
#include "match/match_store.h"
#include "match/player_backup.h"
#include "match/target_link.h"
#include "rules/match_format.h"
#include "rules/mode_traits.h"

#include <QPointer>
#include <QUuid>


namespace {

const QString kTag = QStringLiteral("HomeScreen");

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

MatchFlow::Services withStandIns(MatchFlow::Services services)
{
    if (!services.link)
        services.link = &TargetLink::none();
    if (!services.display)
        services.display = &MatchDisplay::none();
    if (!services.focus)
        services.focus = &FocusSource::none();
    if (!services.backup)
        services.backup = &PlayerBackup::none();
    return services;
}

SeriesFormat formatOf(const MatchConfig &config)
{
    SeriesFormat format;
    format.mode = config.mode;
    format.event = config.eventType;
    if (!format.event && config.player)
        format.event = config.player->currentEventType();
    format.is25mSession = format.event && is25mEvent(*format.event);
    return format;
}

} // namespace

MatchFlow::MatchFlow(MatchConfig config, Services services, QObject *parent)
    : QObject(parent),
      m_config(std::move(config)),
      m_services(withStandIns(services)),
      m_format(formatOf(m_config)),
      m_saver(*services.store, [this] { return saveSnapshot(); }, this),
      m_clock(m_config, services.announcer),
      m_programme(std::make_unique<PlainMatch>()),
      m_end(m_config, *services.store, services.announcer,
            [this] {
                return MatchEnd::FinalScore{m_totalScore, m_totalDecimalScore, m_showDecimalScores, m_clock.matchStartTime()};
            })
{
    Q_ASSERT(services.store);
    connectClock();
    m_end.setProgramme(m_programme.get());
    connect(&m_end, &MatchEnd::message, this, &MatchFlow::message);
    connect(&m_end, &MatchEnd::certificateRequested, this, &MatchFlow::certificateRequested);
    connect(&m_end, &MatchEnd::showMatchCompleteViewChanged, this, &MatchFlow::showMatchCompleteViewChanged);
    m_targetType = m_config.getTargetType();
    connect(&m_saver, &SessionSaver::hasUnsavedChangesChanged, this, &MatchFlow::hasUnsavedChangesChanged);
    connect(&m_saver, &SessionSaver::metadataSaved, this, [this](const SessionMetadata &metadata) {
        m_sessionMetadata = metadata;
    });
}

MatchFlow::~MatchFlow() = default;

std::optional<EventType> MatchFlow::sessionEvent() const
{
    return m_format.event;
}

void MatchFlow::initializeMatch()
{
    setSessionId(newUuid());
    m_saver.markChanged();

    m_clock.beginMatch();
    setShotsRemaining(m_config.totalShots);

    m_series.clear();
    const int count = m_config.totalSeries();
    for (int i = 0; i < count; ++i)
        m_series.append(Series(i, newUuid(), m_sessionId));
    emit seriesChanged();

    setupTimer();
    AppLogger::log(QStringLiteral("Match initialized: %1, phase=%2, %3 series, %4 shots")
                       .arg(textForm(m_config.mode), textForm(currentPhase()))
                       .arg(m_series.size())
                       .arg(m_config.totalShots),
                   {.tag = kTag});
}

QCoro::Task<> MatchFlow::initializeFromSession(Session session)
{
    QPointer<MatchFlow> self(this);
    try {
        m_isResumedSession = true;
        setSessionId(session.id);
        m_saver.markChanged();
        setCurrentPhase(session.currentPhase);
        setRemainingTime(session.remainingTime);
        setShotsRemaining(session.shotsRemaining);
        m_clock.setMatchStartTime(session.startTime);
        m_clock.setElapsedTime(session.elapsedTime);
        m_targetType = session.targetType;
        m_series = session.series;
        emit seriesChanged();

        // Continue in the last series that holds match shots, or the next one when that series
        // is full by its own capacity.
        int index = 0;
        for (int i = int(m_series.size()) - 1; i >= 0; --i) {
            if (!m_series[i].shots.isEmpty()) {
                index = i;
                break;
            }
        }
        if (index < m_series.size() - 1 && isSeriesComplete(int(m_series[index].shots.size()), m_format.shotsPerSeries(index)))
            ++index;
        setCurrentSeriesIndex(index);

        if (currentPhase() == MatchPhase::match || currentPhase() == MatchPhase::complete)
            setShowSightingPage(false);
        setPendingSeriesIndex(m_currentSeriesIndex);
        setTotals(int(session.totalScore), session.totalDecimalScore);

        MatchStore &store = *m_services.store;
        const QString sessionId = m_sessionId;
        QVariantMap row = co_await store.getSessionMetadata(sessionId);
        if (!self)
            co_return;
        if (!row.isEmpty())
            m_sessionMetadata = SessionMetadata::fromMap(row);

        if (isFinalsMode(m_config.mode) && m_finals) {
            std::optional<QVariantMap> finals = co_await store.loadFinalsState(sessionId);
            if (!self)
                co_return;
            if (finals && m_finals) {
                m_finals->restoreState(*finals);
                setRemainingTime(finals->value(QString::fromLatin1(finalsstate::kTimeLimit)).toInt());
            }
        }

        AppLogger::log(QStringLiteral("Session initialized: phase=%1, time=%2, shotsRemaining=%3")
                           .arg(textForm(currentPhase()))
                           .arg(remainingTime())
                           .arg(m_shotsRemaining),
                       {.tag = kTag});

        if (session.isPaused)
            setPaused(true);
        else
            setupTimer();
    } catch (const std::exception &e) {
        AppLogger::log(QStringLiteral("Error initializing from session: %1").arg(QString::fromUtf8(e.what())),
                       {.tag = kTag, .level = LogLevel::error});
    }
}

void MatchFlow::startAutoSave()
{
    QPointer<MatchFlow> self(this);
    m_autoSaveTimer = Clock::instance().periodic(kAutoSaveIntervalMs, [self] {
        if (self && !self->m_disposed)
            self->saveSessionState();
    });
}

void MatchFlow::dispose()
{
    const bool first = !m_disposed;
    m_disposed = true;
    m_autoSaveTimer.reset();
    m_end.dispose();
    m_autoZoomTimer.reset();
    // The speech restore runs on: the announcer must not stay switched on after the screen.
    m_clock.dispose();
    if (!first)
        return;
    try {
        m_programme->dispose();
    } catch (const std::exception &e) {
        AppLogger::log(QStringLiteral("Error disposing the programme: ") + QString::fromUtf8(e.what()),
                       {.tag = kTag, .level = LogLevel::error});
    }
}

void MatchFlow::setProgramme(std::unique_ptr<Programme> programme)
{
    m_programme = programme ? std::move(programme) : std::make_unique<PlainMatch>();
    m_end.setProgramme(m_programme.get());
}

// --- Saving --------------------------------------------------------------------------------------

Session MatchFlow::currentSession() const
{
    Session session;
    session.id = m_sessionId;
    session.playerId = m_config.player ? m_config.player->id : QString::fromLatin1(SessionStore::kPracticePlayerId);
    session.matchType = m_config.mode;
    session.targetType = m_targetType;
    session.status = currentPhase() == MatchPhase::complete ? QStringLiteral("complete") : QStringLiteral("in_progress");
    session.totalScore = m_totalScore;
    session.totalDecimalScore = m_totalDecimalScore;
    session.startTime = matchStartTime();
    session.lastUpdated = Clock::instance().now();
    session.elapsedTime = elapsedTime();
    session.includedPrepTime = m_config.includePrepTime;
    session.includedSightingTime = m_config.includeSightingTime;
    session.series = m_series;
    session.currentPhase = currentPhase();
    session.remainingTime = remainingTime();
    session.shotsRemaining = m_shotsRemaining;
    session.isPaused = isPaused();
    return session;
}

SaveSnapshot MatchFlow::saveSnapshot() const
{
    SaveSnapshot snapshot{currentSession(), std::nullopt, std::nullopt};
    if (isFinalsMode(m_config.mode) && m_finals) {
        snapshot.finalsState = m_finals->stateToSave(remainingTime());
        if (snapshot.finalsState)
            snapshot.finalsState->insert(QString::fromLatin1(finalsstate::kPlayerId), snapshot.session.playerId);
    }
    if (m_sessionMetadata) {
        snapshot.metadata = m_sessionMetadata->copyWith(m_currentSeriesIndex, m_config.totalShots - m_shotsRemaining,
                                                        elapsedTime(), remainingTime());
    }
    return snapshot;
}

QCoro::Task<> MatchFlow::saveSessionState()
{
    if (m_sessionId.isEmpty())
        co_return;
    co_await m_saver.save();
}

QCoro::Task<> MatchFlow::didChangeAppLifecycleState(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::paused:
    case AppLifecycleState::inactive:
    case AppLifecycleState::detached: {
        AppLogger::log(QStringLiteral("App entering background - forcing session save"), {.tag = kTag});
        saveSessionState();
        PlayerBackup &backup = *m_services.backup;
        try {
            co_await backup.triggerBackupIfNeeded();
        } catch (const std::exception &) {
            // A failed backup must not disturb the match; the backup service logs its own errors.
        }
        break;
    }
    case AppLifecycleState::resumed:
    case AppLifecycleState::hidden:
        // Reconnecting on resume belongs to the link supervision.
        break;
    }
}

// --- Field setters -------------------------------------------------------------------------------

void MatchFlow::setSessionId(const QString &id)
{
    if (m_sessionId == id)
        return;
    m_sessionId = id;
    emit sessionIdChanged();
}

void MatchFlow::setShowDecimalScores(bool show)
{
    if (m_showDecimalScores == show)
        return;
    m_showDecimalScores = show;
    emit showDecimalScoresChanged();
}

void MatchFlow::setCurrentSeriesIndex(int index)
{
    if (m_currentSeriesIndex == index)
        return;
    m_currentSeriesIndex = index;
    emit currentSeriesIndexChanged();
}

void MatchFlow::advanceToSeries(int index)
{
    if (m_disposed)
        return;
    setCurrentSeriesIndex(index);
    setPendingSeriesIndex(index);
    m_services.display->moveTargetDisplayToCurrentSeries();
}

void MatchFlow::setPendingSeriesIndex(int index)
{
    if (m_pendingSeriesIndex == index)
        return;
    m_pendingSeriesIndex = index;
    emit pendingSeriesIndexChanged();
}

void MatchFlow::setShotsRemaining(int shots)
{
    if (m_shotsRemaining == shots)
        return;
    m_shotsRemaining = shots;
    emit shotsRemainingChanged();
}

void MatchFlow::setShowSightingPage(bool show)
{
    if (m_showSightingPage == show)
        return;
    m_showSightingPage = show;
    emit showSightingPageChanged();
}

void MatchFlow::setTotals(int total, double decimalTotal)
{
    if (m_totalScore != total) {
        m_totalScore = total;
        emit totalScoreChanged();
    }
    if (m_totalDecimalScore != decimalTotal) {
        m_totalDecimalScore = decimalTotal;
        emit totalDecimalScoreChanged();
    }
}

void MatchFlow::appendSeries()
{
    m_series.append(Series(int(m_series.size()), newUuid(), m_sessionId));
    emit seriesChanged();
}

int MatchFlow::matchShotsFired() const
{
    int fired = 0;
    for (const Series &series : m_series)
        fired += int(series.shots.size());
    return fired;
}
