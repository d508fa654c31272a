/*
 * Loads one mode's sessions for a player, splits them into unfinished and finished cards, and
 * carries out the deleting, cleaning, resuming and reviewing asked for from them. The slow work
 * runs in static coroutines that hold a plain pointer to the state and a shared flag, which the
 * destructor sets to false; after a wait they test the flag before touching the state again.
 * Deleting and cleaning first wait in ask until answerConfirm settles the question, then change
 * the archive and reload the list from it. Resuming and reviewing look the session up in the list
 * last loaded.
 */
#include "review/session_resume_state.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"
#include "data/write_fault.h"
#include "review/log_category.h"
#include "review/session_archive.h"
#include "review/session_review_state.h"
#include "rules/mode_traits.h"

#include <QCoroSignal>

#include <algorithm>

// A yes/no question to the user that is answered once.
class SessionResumeState::Question : public QObject
{
    Q_OBJECT

public:
    bool answer = false;

    void settle(bool value)
    {
        // Stored before the signal, because the coroutine waiting in ask reads it once done
        // resumes it.
        answer = value;
        emit done();
    }

signals:
    void done();
};

namespace {

void trackSession(const QString &message, const LogData &data = {})
{
    AppLogger::trackSession(QString(), message, data);
}

} // namespace

SessionResumeState::SessionResumeState(Services services, std::optional<Player> player, MatchMode mode, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_player(std::move(player))
    , m_mode(mode)
    , m_inProgress(new SessionCardModel(false, m_player, this))
    , m_completed(new SessionCardModel(true, m_player, this))
{
    // QCoro tasks start at once, so the load already runs up to its first wait here and needs both
    // card models to exist.
    loadAllSessions();
}

SessionResumeState::~SessionResumeState()
{
    *m_shown = false;
    // The flag is already false when this releases a coroutine waiting in ask, so that it ends as
    // unconfirmed without touching the destroyed state.
    if (m_confirm)
        m_confirm->settle(false);
}

QString SessionResumeState::title() const
{
    // The name the match selector's card gives the mode for the player's event ("Half Match").
    return matchLabel(m_mode, m_player ? std::optional(m_player->currentEventType()) : std::nullopt)
        + QStringLiteral(" Sessions");
}

void SessionResumeState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void SessionResumeState::setCleaning(bool cleaning)
{
    if (m_cleaning == cleaning)
        return;
    m_cleaning = cleaning;
    emit cleaningChanged();
}

void SessionResumeState::setSessions(const QList<Session> &sessions)
{
    m_sessions = sessions;
    // Newest first; the stable sort keeps the archive's order for sessions with equal start times.
    // Both models get the sorted list and pick their own part, while m_sessions keeps all of them
    // for lookups by id.
    std::stable_sort(m_sessions.begin(), m_sessions.end(),
                     [](const Session &a, const Session &b) { return a.startTime > b.startTime; });
    m_inProgress->setSessions(m_sessions);
    m_completed->setSessions(m_sessions);
}

void SessionResumeState::loadAllSessions()
{
    GuardedZone::spawn(runLoad(this, m_shown));
}

QCoro::Task<> SessionResumeState::load()
{
    return runLoad(this, m_shown);
}

// Static, with its own share of the flag, because the state may be destroyed during a wait. The
// flag outlives it and tells whether self may still be used.
QCoro::Task<> SessionResumeState::runLoad(SessionResumeState *self, std::shared_ptr<bool> shown)
{
    self->setLoading(true);
    // Copied out now, since the filter after the recovery runs without asking whether the state
    // still exists.
    const QString playerId = self->playerId();
    const MatchMode mode = self->m_mode;
    trackSession(QStringLiteral("Loading all sessions for resume"),
                 {{QStringLiteral("playerId"), playerId}, {QStringLiteral("matchType"), textForm(mode)}});
    SessionArchive *archive = self->m_services.archive;
    try {
        auto pending = archive->sessionsWithRecovery(playerId, mode);
        QList<Session> sessions = co_await std::move(pending);
        trackSession(QStringLiteral("Loaded %1 sessions for resume").arg(sessions.size()),
                     {{QStringLiteral("count"), int(sessions.size())}, {QStringLiteral("matchType"), textForm(mode)}});
        if (sessions.isEmpty()) {
            trackSession(QStringLiteral("No sessions found for resume, triggering recovery"));
            auto recovering = archive->recoverOrphanedSessions();
            const QList<Session> recovered = co_await std::move(recovering);
            // The recovery is not told the player or mode, so the rebuilt sessions are filtered
            // here.
            for (const Session &session : recovered) {
                if (session.playerId == playerId && session.matchType == mode)
                    sessions.append(session);
            }
            trackSession(QStringLiteral("Recovery found %1 relevant sessions").arg(sessions.size()));
        }
        if (*shown)
            self->setSessions(sessions);
    } catch (...) {
        // The log gets the error even after the state is gone; only the notice needs it alive.
        const QString error = GuardedZone::errorText(std::current_exception());
        AppLogger::error(QStringLiteral("Error loading sessions: ") + error, error, GuardedZone::currentStackTrace());
        trackSession(QStringLiteral("Error loading sessions for resume"), {{QStringLiteral("error"), error}});
        if (*shown)
            emit self->notice(QStringLiteral("Error loading sessions: ") + plainErrorText(std::current_exception()), NoticeTone::Error);
    }
    // Reached after success and failure alike, so the loading flag does not stay on.
    if (*shown)
        self->setLoading(false);
}

QCoro::Task<bool> SessionResumeState::ask(QString title, QString text, QString action)
{
    // Only one question is open at a time: a new one answers the earlier with no, which lets its
    // coroutine finish instead of waiting for good.
    if (m_confirm)
        m_confirm->settle(false);
    // Shared between the member and this coroutine, so the answer can still be read after
    // answerConfirm has emptied m_confirm or the state is gone.
    auto question = std::make_shared<Question>();
    m_confirm = question;
    m_confirmTitle = std::move(title);
    m_confirmText = std::move(text);
    m_confirmAction = std::move(action);
    emit confirmChanged();
    co_await qCoro(question.get(), &Question::done);
    co_return question->answer;
}

void SessionResumeState::answerConfirm(bool confirmed)
{
    if (!m_confirm)
        return;
    // Moving empties m_confirm before the signals, so listeners see no open question and a second
    // answer returns early. The local pointer keeps the question alive while it settles.
    const std::shared_ptr<Question> question = std::move(m_confirm);
    emit confirmChanged();
    question->settle(confirmed);
}

void SessionResumeState::deleteSession(const QString &sessionId)
{
    GuardedZone::spawn(runDelete(this, m_shown, sessionId));
}

QCoro::Task<> SessionResumeState::runDelete(SessionResumeState *self, std::shared_ptr<bool> shown, QString sessionId)
{
    auto asked = self->ask(QStringLiteral("Delete Session"),
                           QStringLiteral("Are you sure you want to delete this session? This action cannot be undone."),
                           QStringLiteral("DELETE"));
    // The wait comes first in the condition, so the flag is read after the answer, by when the
    // state may have gone.
    if (!co_await std::move(asked) || !*shown)
        co_return;
    try {
        auto pending = self->m_services.archive->deleteSession(sessionId);
        co_await std::move(pending);
    } catch (...) {
        // A failed delete leaves the session stored and the list as it was.
        const QString error = GuardedZone::errorText(std::current_exception());
        AppLogger::log(QStringLiteral("Error deleting session ") + sessionId + QStringLiteral(": ") + error,
                       {.level = LogLevel::error});
        qCWarning(lcReview).noquote() << QStringLiteral("Error deleting session ") + sessionId + QStringLiteral(": ") + error;
        if (*shown)
            emit self->notice(QStringLiteral("Error deleting session: ") + plainErrorText(std::current_exception()), NoticeTone::Error);
        co_return;
    }
    if (*shown)
        self->loadAllSessions();
}

void SessionResumeState::cleanEmptySessions()
{
    GuardedZone::spawn(runClean(this, m_shown));
}

QCoro::Task<> SessionResumeState::clean()
{
    return runClean(this, m_shown);
}

QCoro::Task<> SessionResumeState::runClean(SessionResumeState *self, std::shared_ptr<bool> shown)
{
    // The list stays as it is while the clean looks and asks: the question is about the sessions
    // it shows. The deleting shows its own progress, and the reload after it the list's.
    const QString playerId = self->playerId();
    trackSession(QStringLiteral("Attempting to clean empty sessions"),
                 {{QStringLiteral("playerId"), playerId}, {QStringLiteral("matchType"), textForm(self->m_mode)}});
    // The archive must outlive the state: deletes already confirmed go on through this pointer
    // after the state is gone.
    SessionArchive *archive = self->m_services.archive;
    try {
        // Read afresh rather than from m_sessions, so the count in the question comes from what is
        // stored now.
        auto pending = archive->sessionsWithRecovery(playerId, self->m_mode);
        const QList<Session> sessions = co_await std::move(pending);
        if (!*shown)
            co_return;
        QList<Session> empty;
        for (const Session &session : sessions) {
            if (session.holdsNoShots())
                empty.append(session);
        }
        if (empty.isEmpty()) {
            trackSession(QStringLiteral("No empty sessions found to clean"));
            emit self->notice(QStringLiteral("No empty sessions found"), NoticeTone::Warning);
            co_return;
        }
        auto asked = self->ask(QStringLiteral("Clean Empty Sessions"),
                               QStringLiteral("Found %1 sessions with no shots. Delete them all?").arg(empty.size()),
                               QStringLiteral("DELETE ALL"));
        const bool confirmed = co_await std::move(asked);
        if (!*shown)
            co_return;
        if (!confirmed)
            co_return;
        self->setCleaning(true);
        int deleted = 0;
        for (const Session &session : std::as_const(empty)) {
            // Each delete has its own catch, so one failure does not stop the rest: with 5 empty
            // sessions and 1 failure, the notice says 4 deleted and the log gives 4 with a total
            // of 5. The loop uses only locals, so it does not stop when the state is destroyed
            // meanwhile.
            try {
                auto deleting = archive->deleteSession(session.id);
                co_await std::move(deleting);
                ++deleted;
            } catch (...) {
                AppLogger::log(QStringLiteral("Error deleting session ") + session.id + QStringLiteral(": ") +
                                   GuardedZone::errorText(std::current_exception()),
                               {.level = LogLevel::error});
            }
        }
        if (!*shown)
            co_return;
        // Switched off before the reload switches loading on, so one progress display gives way to
        // the other.
        self->setCleaning(false);
        trackSession(QStringLiteral("Cleaned empty sessions"),
                     {{QStringLiteral("deleted"), deleted}, {QStringLiteral("total"), int(empty.size())}});
        self->loadAllSessions();
        emit self->notice(QStringLiteral("Deleted %1 empty sessions").arg(deleted), NoticeTone::Success);
    } catch (...) {
        const QString error = GuardedZone::errorText(std::current_exception());
        AppLogger::error(QStringLiteral("Error cleaning sessions: ") + error, error, GuardedZone::currentStackTrace());
        if (*shown) {
            // Changes nothing when the failure came before the deleting began, as in the first
            // read.
            self->setCleaning(false);
            emit self->notice(QStringLiteral("Error cleaning sessions: ") + error, NoticeTone::Error);
        }
    }
}

void SessionResumeState::resumeSession(const QString &sessionId)
{
    // An id that is not in the loaded list, such as one removed by a reload, is ignored.
    if (session(sessionId))
        emit resumeRequested(sessionId);
}

SessionReviewState *SessionResumeState::openReview(const QString &sessionId, QObject *owner)
{
    const std::optional<Session> found = session(sessionId);
    // Callers must expect null for an unknown id.
    if (!found)
        return nullptr;
    return SessionReviewState::make(SessionReviewInput::fromStoredSession(*found, m_player), m_services.exports,
                                    m_services.focusAnalysis, owner);
}

std::optional<Session> SessionResumeState::session(const QString &sessionId) const
{
    const auto found = std::find_if(m_sessions.cbegin(), m_sessions.cend(),
                                    [&](const Session &session) { return session.id == sessionId; });
    // The result is a copy, so it stays valid when a reload replaces m_sessions.
    return found == m_sessions.cend() ? std::nullopt : std::optional<Session>(*found);
}

std::optional<MatchConfig> SessionResumeState::resumeConfig(const QString &sessionId) const
{
    const std::optional<Session> found = session(sessionId);
    return found ? std::optional<MatchConfig>(found->getMatchConfig(m_player)) : std::nullopt;
}

#include "session_resume_state.moc"
