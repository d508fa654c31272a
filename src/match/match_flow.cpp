// The match flow's set-up, state and saving, and its answers to the shot road. Series and match
// completion are in match_flow_completion.cpp, its side of the clock in match_flow_clock.cpp.

#include "match/match_flow.h"

#include "core/app_logger.h"
#include "data/session_store.h"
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

// The constructor builds the book, the clock, the match's end and the shot road, and joins their
// signals to the flow. A match is then started new or restored from a stored session, and the
// clock's timer starts last, unless the stored session was paused. Book and clock are gathered
// into one snapshot when the saver asks for it, so callers mark a change first and then request a
// save. Coroutines keep what they need in locals and check a QPointer before touching members
// after a wait, as the flow may be gone by then.
const QString kTag = QStringLiteral("HomeScreen");

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

// Members are built in the header's order, not this list's, so the saver exists before the clock
// that its snapshot callback reads; the callback must not run during construction. The parts take
// m_config, because the parameter has been moved from. The road is declared last and so destroyed
// first, while the book, clock and end it refers to still exist.
MatchFlow::MatchFlow(MatchConfig config, MatchStore &store, TargetLink &link, MatchDisplay &display,
                     Announcer *announcer, PlayerBackup &backup, QObject *parent)
    : QObject(parent),
      m_config(std::move(config)),
      m_store(store),
      m_display(display),
      m_announcer(announcer),
      m_backup(backup),
      m_book(std::make_unique<SeriesBook>(SeriesFormat::of(m_config))),
      m_saver(store, [this] { return saveSnapshot(); }, this),
      m_clock(std::make_unique<MatchClock>(m_config, announcer)),
      m_programme(std::make_unique<PlainMatch>()),
      m_end(std::make_unique<MatchEnd>(m_config, store, announcer,
                                       [this] {
                                           // Runs when the end asks for the score, so it reads the
                                           // totals and start time as they stand then, not as they
                                           // were at construction.
                                           const SeriesBook &book = *m_book;
                                           return MatchEnd::FinalScore{book.totalScore(), book.totalDecimalScore(),
                                                                       book.showDecimalScores(),
                                                                       m_clock->matchStartTime()};
                                       })),
      m_road(std::make_unique<ShotRoad>(m_config, *m_book, *m_clock, *m_end, link, display, announcer))
{
    connectClock();
    connectRoad();
    m_end->setProgramme(m_programme.get());
    connect(m_end.get(), &MatchEnd::message, this, &MatchFlow::message);
    m_targetType = m_config.getTargetType();
    m_road->setTargetType(m_targetType);
    connect(&m_saver, &SessionSaver::metadataSaved, this, [this](const SessionMetadata &metadata) {
        m_sessionMetadata = metadata;
    });
    // The log keeps when the shots stopped being saved, and when they were saved again.
    connect(&m_saver, &SessionSaver::failureChanged, this, [this] {
        // The signal fires for both directions of the change; isFailing() tells which one it was.
        emit message(m_saver.isFailing() ? m_saver.failureText() : QStringLiteral("Shots are saved again"));
    });
}

MatchFlow::~MatchFlow() = default;

std::optional<EventType> MatchFlow::sessionEvent() const
{
    return m_book->format().event;
}

void MatchFlow::initializeMatch()
{
    // The identifier comes first because setSessionId also hands it to the book and the road,
    // which need it before any series or shot exists.
    setSessionId(newUuid());
    m_saver.markChanged();

    m_clock->beginMatch();
    m_book->begin(m_book->format().seriesCount(), m_config.totalShots);

    // Started only after the phase and the series are in place, so no tick meets a half-prepared
    // match.
    m_clock->setupTimer();
    AppLogger::log(QStringLiteral("Match initialized: %1, phase=%2, %3 series, %4 shots")
                       .arg(textForm(m_config.mode), textForm(m_clock->currentPhase()))
                       .arg(m_book->seriesCount())
                       .arg(m_config.totalShots),
                   {.tag = kTag});
}

QCoro::Task<> MatchFlow::initializeFromSession(Session session)
{
    // This coroutine can outlive the flow. After each co_await, self must be checked before any
    // member is used.
    QPointer<MatchFlow> self(this);
    try {
        m_isResumedSession = true;
        setSessionId(session.id);
        m_saver.setStored(session);
        m_saver.markChanged();
        m_clock->setCurrentPhase(session.currentPhase);
        m_clock->setRemainingTime(session.remainingTime);
        // The preset says what time the session had left; a later match phase (after its
        // sighting, after a reset) runs the whole match time of the session's own format.
        m_clock->setMatchDuration(session.ownFormat().matchDuration);
        m_book->setShotsRemaining(session.shotsRemaining);
        m_clock->setMatchStartTime(session.startTime);
        m_clock->setElapsedTime(session.elapsedTime);
        m_targetType = session.targetType;
        m_road->setTargetType(m_targetType);
        // Continues in the series a live match would be in.
        m_book->restore(session.series);

        // A session stored in its match or already complete must not open on the sighting page; in
        // other phases the page setting is left alone.
        const MatchPhase phase = m_clock->currentPhase();
        if (phase == MatchPhase::match || phase == MatchPhase::complete)
            m_book->setShowSightingPage(false);
        // Taken after restore(), which decides the current series; read earlier, it would give the
        // index from before the restore.
        m_book->setPendingSeriesIndex(m_book->currentSeriesIndex());
        m_book->setTotals(int(session.totalScore), session.totalDecimalScore);

        MatchStore &store = m_store;
        const QString sessionId = m_sessionId;
        // The store and the identifier are held in locals, so the read does not depend on the flow
        // still being there.
        QVariantMap row = co_await store.getSessionMetadata(sessionId);
        if (!self)
            co_return;
        // Without a stored row the metadata stays unset, and saveSnapshot() then writes none.
        if (!row.isEmpty())
            m_sessionMetadata = SessionMetadata::fromMap(row);

        // The finals' rules must be installed before this point; without them a final resumes with
        // the clock values set above.
        if (isFinalsMode(m_config.mode) && m_finals) {
            std::optional<QVariantMap> finals;
            // A failed read has its own handler so that it does not abandon the resume: finals
            // stays empty and the final is restored from an empty map.
            try {
                finals = co_await store.loadFinalsState(sessionId);
            } catch (const std::exception &e) {
                AppLogger::log(QStringLiteral("Error reading the finals state: %1").arg(QString::fromUtf8(e.what())),
                               {.tag = kTag, .level = LogLevel::error});
            }
            if (!self)
                co_return;
            // The final goes on where its stored shots and its saved state left it (in its
            // sighting when none was saved), with the session's remaining time, the one its card
            // in the session list shows; the clock shows its time from now on.
            if (m_finals) {
                // One count per series, in the book's order: series holding 10 and 4 shots give
                // 10, 4.
                QList<int> matchShots;
                for (const Series &series : m_book->series())
                    matchShots << int(series.shots.size());
                // The session's remaining time is passed on only when a finals state was found.
                // When restoreState() returns no value, the clock keeps the time set earlier.
                const std::optional<int> kept = finals ? std::optional(session.remainingTime) : std::nullopt;
                if (const std::optional<int> seconds = m_finals->restoreState(finals.value_or(QVariantMap()), kept, matchShots))
                    m_clock->setRemainingTime(*seconds);
            }
        }

        AppLogger::log(QStringLiteral("Session initialized: phase=%1, time=%2, shotsRemaining=%3")
                           .arg(textForm(m_clock->currentPhase()))
                           .arg(m_clock->remainingTime())
                           .arg(m_book->shotsRemaining()),
                       {.tag = kTag});

        if (session.isPaused)
            m_clock->setPaused(true);
        else
            m_clock->setupTimer();
    } catch (const std::exception &e) {
        // What was restored before the exception stays in place; the steps after it, such as
        // starting the timer, are not run.
        AppLogger::log(QStringLiteral("Error initializing from session: %1").arg(QString::fromUtf8(e.what())),
                       {.tag = kTag, .level = LogLevel::error});
    }
}

void MatchFlow::startAutoSave()
{
    QPointer<MatchFlow> self(this);
    // The handle is kept in a member because resetting it is how dispose() ends the autosave. The
    // callback also checks that the flow exists and is not disposed.
    m_autoSaveTimer = Clock::instance().periodic(kAutoSaveIntervalMs, [self] {
        if (self && !self->m_disposed)
            self->saveSessionState();
    });
}

void MatchFlow::dispose()
{
    // Read before the flag is set. Repeated calls stop the timers again, but only the first goes
    // on to dispose of the programme.
    const bool first = !m_disposed;
    m_disposed = true;
    m_autoSaveTimer.reset();
    m_saver.stopRetrying();
    m_end->dispose();
    m_road->dispose();
    // The speech restore runs on: the announcer must not stay switched on after the screen.
    m_clock->dispose();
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
    // Null falls back to the plain match, so programme() always has an object to return. The end
    // and the road hold plain pointers and must be given the new one with every change.
    m_programme = programme ? std::move(programme) : std::make_unique<PlainMatch>();
    m_end->setProgramme(m_programme.get());
    m_road->setProgramme(m_programme.get());
}

// --- The shot road -------------------------------------------------------------------------------

void MatchFlow::connectRoad()
{
    m_road->setProgramme(m_programme.get());
    connect(m_road.get(), &ShotRoad::message, this, &MatchFlow::message);
    connect(m_road.get(), &ShotRoad::seriesFull, this, &MatchFlow::handleSeriesComplete);
    // For free practice, handleMatchComplete() checks the number of shots fired itself and returns
    // while it is below the preset's total.
    connect(m_road.get(), &ShotRoad::shotLimitReached, this, [this] { handleMatchComplete(); });
    // Each such request is saved at once instead of waiting for the autosave. The change is marked
    // first so that the save has something to write.
    connect(m_road.get(), &ShotRoad::saveNeeded, this, [this] {
        m_saver.markChanged();
        saveSessionState();
    });
}

void MatchFlow::setFinalsRules(FinalsShotRules *rules)
{
    // The flow does not own the rules. Passing null removes them here and in the road, and tells
    // the clock that no final keeps the time.
    m_finals = rules;
    m_clock->setFinalTimeKept(rules != nullptr);
    m_road->setFinalsRules(rules);
}

void MatchFlow::setQualificationRules(QualificationShotRules *rules)
{
    m_qualification = rules;
    m_road->setQualificationRules(rules);
}

// --- Saving --------------------------------------------------------------------------------------

Session MatchFlow::currentSession() const
{
    Session session;
    session.id = m_sessionId;
    // Without a player the session is filed under the fixed practice identifier, so the field is
    // filled either way.
    session.playerId = m_config.player ? m_config.player->id : QString::fromLatin1(SessionStore::kPracticePlayerId);
    session.matchType = m_config.mode;
    session.targetType = m_targetType;
    session.status =
        m_clock->currentPhase() == MatchPhase::complete ? QStringLiteral("complete") : QStringLiteral("in_progress");
    session.totalScore = m_book->totalScore();
    session.totalDecimalScore = m_book->totalDecimalScore();
    session.startTime = m_clock->matchStartTime();
    session.lastUpdated = Clock::instance().now();
    session.elapsedTime = m_clock->elapsedTime();
    session.includedPrepTime = m_config.includePrepTime;
    session.includedSightingTime = m_config.includeSightingTime;
    session.series = m_book->series();
    session.currentPhase = m_clock->currentPhase();
    // In a final this can differ from the time the clock shows, since the finals' rules may answer
    // with another value.
    session.remainingTime = remainingTimeToKeep();
    session.shotsRemaining = m_book->shotsRemaining();
    session.isPaused = m_clock->isPaused();
    session.eventType = m_book->format().event;
    return session;
}

int MatchFlow::remainingTimeToKeep() const
{
    const int shown = m_clock->remainingTime();
    return isFinalsMode(m_config.mode) && m_finals ? m_finals->remainingTimeToKeep(shown) : shown;
}

SaveSnapshot MatchFlow::saveSnapshot() const
{
    // The finals state and the metadata start empty and are filled below only when there is
    // something to write.
    SaveSnapshot snapshot{currentSession(), std::nullopt, std::nullopt};
    // A deleted session is not written again (a write without an id writes nothing).
    if (m_sessionDeleted)
        snapshot.session.id.clear();
    if (isFinalsMode(m_config.mode) && m_finals) {
        // Given the same remaining time as the session record, so that the two agree when the
        // match is resumed.
        snapshot.finalsState = m_finals->stateToSave(snapshot.session.remainingTime);
        if (snapshot.finalsState)
            snapshot.finalsState->insert(QString::fromLatin1(finalsstate::kPlayerId), snapshot.session.playerId);
    }
    if (m_sessionMetadata) {
        // Shots fired are derived from what remains: with 60 in the preset and 22 remaining, 38 is
        // stored.
        snapshot.metadata =
            m_sessionMetadata->copyWith(m_book->currentSeriesIndex(), m_config.totalShots - m_book->shotsRemaining(),
                                        m_clock->elapsedTime(), snapshot.session.remainingTime);
    }
    return snapshot;
}

QCoro::Task<> MatchFlow::saveSessionState()
{
    // An empty identifier means that neither set-up has run yet. Nothing is marked as changed
    // here; that is up to the caller.
    if (m_sessionId.isEmpty() || m_sessionDeleted)
        co_return;
    co_await m_saver.save();
}

QCoro::Task<> MatchFlow::saveOnLeaving()
{
    if (m_sessionId.isEmpty() || m_sessionDeleted)
        co_return;
    QPointer<MatchFlow> self(this);
    m_saver.markChanged();
    co_await m_saver.save();
    // The saver is a member of the flow, so self is tested before its state is read.
    if (self && m_saver.isFailing())
        logShotsNotStored();
}

void MatchFlow::logShotsNotStored() const
{
    const int lost = m_saver.shotsNotStored();
    QString line = QStringLiteral("Leaving the match with %1 not stored")
                       .arg(lost == 1 ? QStringLiteral("1 shot shown on the screen")
                                      : QStringLiteral("%1 shots shown on the screen").arg(lost));
    if (m_saver.isFailing())
        line += QStringLiteral(" (%1)").arg(m_saver.failureText());
    // On standard error as well: the disk that refuses the shots may refuse the log's line too.
    AppLogger::log(line, {.tag = kTag, .level = LogLevel::error, .standardError = true});
}

QCoro::Task<> MatchFlow::deleteSession()
{
    // Copied so that the delete can still run if the flow is destroyed during the wait.
    const QString id = m_sessionId;
    // Set before the first suspension: new save requests return early from here on, and a snapshot
    // the saver takes by itself carries no identifier.
    m_sessionDeleted = true;
    if (id.isEmpty())
        co_return;
    QPointer<MatchFlow> self(this);
    MatchStore &store = m_store;
    // A write already under way would bring the row back after the delete.
    while (self && m_saver.isSaving())
        co_await m_saver.nextIdle();
    // Reached even when the loop ended because the flow is gone; only locals are used here.
    co_await store.deleteSession(id);
}

QCoro::Task<> MatchFlow::didChangeAppLifecycleState(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::paused:
    case AppLifecycleState::inactive:
    case AppLifecycleState::detached: {
        AppLogger::log(QStringLiteral("App entering background - forcing session save"), {.tag = kTag});
        // Not awaited: the save runs on by itself while the backup is requested.
        saveSessionState();
        // Taken before the wait, after which no member is touched, so this coroutine needs no
        // QPointer.
        PlayerBackup &backup = m_backup;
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
    // Setting the same identifier again emits no signal. Otherwise the book and the road are
    // updated before the signal, so listeners find all three in agreement.
    if (m_sessionId == id)
        return;
    m_sessionId = id;
    m_book->setSessionId(id);
    m_road->setSessionId(id);
    emit sessionIdChanged();
}

void MatchFlow::advanceToSeries(int index)
{
    if (m_disposed)
        return;
    // The book moves first, because the display then turns to whatever series is current.
    m_book->advanceToSeries(index);
    m_display.moveTargetDisplayToCurrentSeries();
}

