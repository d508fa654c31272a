/*
 * Counts changes to a live match and writes snapshots of it to the store until the count last
 * written catches up with the count made. `markChanged` raises the first count; `save` loops over
 * `writeOnce`, which takes a fresh snapshot, writes session, finals state and metadata in turn,
 * and moves the second count up. The session write alone decides between clearing the failure and
 * arming a retry timer that calls `save` again. Coroutines may outlive the saver, so they check a
 * `QPointer` after each wait before touching members.
 */
#include "match/session_saver.h"

#include "core/app_logger.h"
#include "core/timeout.h"
#include "match/match_store.h"

#include <QPointer>

#include <map>
#include <tuple>

namespace {

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// What tells one shot from another within a session: when it was scored, where it hit, and as what.
using ShotKey = std::tuple<qint64, double, double, int>;

ShotKey keyOf(const Shot &shot)
{
    // Compared exactly, with no tolerance on the coordinates: two shots count as one only when all
    // four values are equal.
    return {shot.timestamp.toMSecsSinceEpoch(), shot.x, shot.y, int(shot.type)};
}

template <typename Visit>
void forEachShot(const QList<Series> &series, Visit visit)
{
    for (const Series &one : series) {
        for (const Shot &shot : one.shots)
            visit(shot);
        for (const Shot &shot : one.sightingShots)
            visit(shot);
    }
}

} // namespace

SessionSaver::SessionSaver(MatchStore &store, std::function<SaveSnapshot()> snapshot, QObject *parent)
    : QObject(parent), m_store(store), m_snapshot(std::move(snapshot))
{
}

void SessionSaver::markChanged()
{
    // Read before the count moves, so the signal goes out only on the step from saved to unsaved;
    // further changes before a save are silent.
    const bool wasDirty = hasUnsavedChanges();
    ++m_changes;
    if (!wasDirty)
        emit hasUnsavedChangesChanged();
}

QString SessionSaver::failureText() const
{
    if (!m_failure)
        return {};
    switch (*m_failure) {
    case WriteFault::diskFull:
        return QStringLiteral("Shots are not being saved: the disk is full");
    case WriteFault::notWritable:
        return QStringLiteral("Shots are not being saved: the database cannot be written");
    case WriteFault::unanswered:
        return QStringLiteral("Shots are not being saved: the database does not answer");
    // Shares the general text below the switch.
    case WriteFault::unknown:
        break;
    }
    return QStringLiteral("Shots are not being saved: the database reported an error");
}

QString SessionSaver::failureAdvice() const
{
    if (!m_failure)
        return {};
    const QString retry = QStringLiteral("Saving is tried again every %1 seconds; shots not saved are lost if you "
                                         "leave the match.")
                              .arg(kRetryDelayMs / 1000);
    if (*m_failure == WriteFault::diskFull)
        return QStringLiteral("Free some space on the disk. ") + retry;
    return retry;
}

void SessionSaver::setFailure(std::optional<WriteFault> failure)
{
    if (m_failure == failure)
        return;
    m_failure = failure;
    // A save started elsewhere may succeed while a retry is still waiting; the timer then has
    // nothing left to do.
    if (!m_failure)
        m_retry.reset();
    emit failureChanged();
}

void SessionSaver::retryLater()
{
    // One timer at a time: a failure that comes while a retry is waiting does not push that retry
    // back.
    if (!m_retrying || (m_retry && m_retry->isActive()))
        return;
    QPointer<SessionSaver> self(this);
    m_retry = Clock::instance().singleShot(kRetryDelayMs, [self] {
        if (self && self->m_retrying)
            self->save();
    });
}

void SessionSaver::stopRetrying()
{
    // The flag matters beyond the timer: a save still in flight may fail after this call, and
    // `retryLater` then refuses to arm a new one.
    m_retrying = false;
    m_retry.reset();
}

void SessionSaver::setStored(const Session &session)
{
    m_stored = session.series;
}

int SessionSaver::shotsNotStored() const
{
    // Counts per key rather than a set, so identical shots are matched one for one: two stored and
    // three live leave one missing. With A and B stored and A and C live the result is 1, though
    // both lists hold two shots.
    std::map<ShotKey, int> stored;
    forEachShot(m_stored, [&stored](const Shot &shot) { ++stored[keyOf(shot)]; });
    int missing = 0;
    forEachShot(m_snapshot().session.series, [&stored, &missing](const Shot &shot) {
        const auto found = stored.find(keyOf(shot));
        if (found == stored.end() || found->second == 0)
            ++missing;
        else
            --found->second;
    });
    return missing;
}

void SessionSaver::setSavedChanges(quint64 count)
{
    // The saved count never moves backwards.
    if (count <= m_savedChanges)
        return;
    const bool wasDirty = hasUnsavedChanges();
    m_savedChanges = count;
    // With 5 changes made and 3 now saved the match is still unsaved, so nothing is emitted.
    if (wasDirty != hasUnsavedChanges())
        emit hasUnsavedChangesChanged();
}

QCoro::Task<> SessionSaver::save()
{
    if (!hasUnsavedChanges())
        co_return;
    if (m_inFlight) {
        // The running save took the match as it was; this change waits for the pending one.
        m_pending = true;
        // Resumes after the pending write too, since `idle` is emitted once the loop below has
        // ended.
        co_await nextIdle();
        co_return;
    }
    QPointer<SessionSaver> self(this);
    m_inFlight = true;
    // If a save starts at change 3 and change 4 asks for another, the first pass clears 3 and the
    // second writes 4. A pending request with nothing left unsaved costs no extra write.
    do {
        m_pending = false;
        co_await writeOnce();
        if (!self)
            co_return;
    } while (m_pending && hasUnsavedChanges());
    // Both flags are cleared before the signal, so a slot on `idle` that calls `save` starts a new
    // one instead of waiting.
    m_pending = false;
    m_inFlight = false;
    emit idle();
}

QCoro::Task<bool> SessionSaver::writeOnce()
{
    QPointer<SessionSaver> self(this);
    // Taken as a local because the later writes still run if the saver is destroyed during a wait;
    // the store must outlive them.
    MatchStore &store = m_store;
    // Read before the snapshot and the first wait: changes made during the write get higher
    // numbers and stay unsaved.
    const quint64 seen = m_changes;
    bool sessionWritten = false;
    // What kept the session from the file, when it was not written.
    std::optional<WriteFault> failure;
    QString sessionId;
    try {
        SaveSnapshot snapshot = m_snapshot();
        sessionId = snapshot.session.id;
        // Without a session id nothing is written: the changes stay unsaved, the failure state is
        // untouched and `saveFinished` is not emitted.
        if (sessionId.isEmpty())
            co_return false;

        AppLogger::trackSession(sessionId, QStringLiteral("SAVE_STATE_ATTEMPT"),
                                {{QStringLiteral("phase"), textForm(snapshot.session.currentPhase)},
                                 {QStringLiteral("shotsRemaining"), snapshot.session.shotsRemaining},
                                 {QStringLiteral("seriesCount"), int(snapshot.session.series.size())},
                                 {QStringLiteral("totalScore"), int(snapshot.session.totalScore)}});

        try {
            co_await withTimeout(store.saveSession(snapshot.session), kWriteTimeoutMs,
                                 QStringLiteral("Session save timeout"));
            sessionWritten = true;
            AppLogger::trackSession(sessionId, QStringLiteral("SAVE_STATE_SUCCESS"));
            if (self) {
                // Set before the count, so a slot on the change signal already finds the new
                // series in `shotsNotStored`.
                self->m_stored = snapshot.session.series;
                self->setSavedChanges(seen);
            }
        } catch (const std::exception &e) {
            failure = writeFaultOf(e);
            AppLogger::trackSession(sessionId, QStringLiteral("SAVE_STATE_ERROR"),
                                    {{QStringLiteral("error"), errorText(e)}});
        }

        // Tried even when the session write failed; an error here is logged and leaves `failure`
        // alone.
        if (snapshot.finalsState) {
            try {
                co_await withTimeout(store.saveFinalsState(sessionId, *snapshot.finalsState), kWriteTimeoutMs,
                                     QStringLiteral("Finals state save timeout"));
            } catch (const std::exception &e) {
                AppLogger::trackSession(sessionId, QStringLiteral("SAVE_FINALS_STATE_ERROR"),
                                        {{QStringLiteral("error"), errorText(e)}});
            }
        }

        try {
            // Thrown to reach the catch below, so a missing record is logged like a failed
            // metadata write.
            if (!snapshot.metadata)
                throw std::runtime_error("The session has no resume record yet");
            co_await withTimeout(store.updateSessionMetadata(*snapshot.metadata), kWriteTimeoutMs,
                                 QStringLiteral("Metadata save timeout"));
            if (self)
                emit self->metadataSaved(*snapshot.metadata);
        } catch (const std::exception &e) {
            AppLogger::trackSession(sessionId, QStringLiteral("SAVE_METADATA_ERROR"),
                                    {{QStringLiteral("error"), errorText(e)}});
        }
    } catch (const std::exception &e) {
        // Reached when taking the snapshot throws, for instance; this counts as a failed session
        // write and is retried.
        failure = WriteFault::unknown;
        AppLogger::trackSession(sessionId, QStringLiteral("SAVE_STATE_EXCEPTION"), {{QStringLiteral("error"), errorText(e)}});
    }
    if (self) {
        // A stored session wins over any later error.
        if (sessionWritten) {
            self->setFailure(std::nullopt);
        } else if (failure) {
            self->setFailure(failure);
            self->retryLater();
        }
        // Emitted after the failure state is settled, so slots read the outcome of this save.
        emit self->saveFinished(sessionWritten);
    }
    co_return sessionWritten;
}
