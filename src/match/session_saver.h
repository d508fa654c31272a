#pragma once

#include "data/session.h"
#include "data/session_metadata.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantMap>

#include <coroutine>
#include <functional>
#include <optional>

class MatchStore;

// What one save writes, taken from the live match at the moment the save starts.
struct SaveSnapshot
{
    Session session;
    std::optional<QVariantMap> finalsState;   // a 10 m final only
    std::optional<SessionMetadata> metadata;  // none while the match has no resume record yet
};

// Saves the live session. Changes are counted: a save remembers the count it started from and a
// successful session write clears only those changes, so a change made while a save is on its way
// stays unsaved and the next save writes it.
//
// At most one save is in flight. A save asked for while one runs becomes the one pending save
// (asking again changes nothing: the pending save takes the match as it is when it starts), and
// it starts as soon as the running one ends. Every write is bounded by 5 seconds; the writes run on
// the database's own thread.
class SessionSaver : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWriteTimeoutMs = 5000;

    SessionSaver(MatchStore &store, std::function<SaveSnapshot()> snapshot, QObject *parent = nullptr);

    void markChanged();
    bool hasUnsavedChanges() const { return m_changes != m_savedChanges; }
    bool isSaving() const { return m_inFlight; }
    bool hasPendingSave() const { return m_pending; }

    // Saves when there are unsaved changes; completes when the save that covers the match as it
    // is now has ended (successful or not). Never throws.
    QCoro::Task<> save();

    // Awaits the next idle(): the awaiting coroutine is resumed once, from the event loop. Two
    // idle() signals before that resumption post one resumption only (an awaiter on the signal
    // itself would be resumed by the first and touched again by the second after it ended). A
    // saver destroyed first never resumes it.
    struct IdleAwaiter
    {
        SessionSaver *saver;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> awaiting) const
        {
            QObject::connect(saver, &SessionSaver::idle, saver, [awaiting] { awaiting.resume(); },
                             Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        }
        void await_resume() const noexcept {}
    };
    IdleAwaiter nextIdle() { return IdleAwaiter{this}; }

signals:
    void hasUnsavedChangesChanged();
    // The resume record was written; the match keeps it as its current one.
    void metadataSaved(const SessionMetadata &metadata);
    // One save ended; `sessionWritten` tells whether the session itself was stored.
    void saveFinished(bool sessionWritten);
    // No save is in flight or pending any more.
    void idle();

private:
    QCoro::Task<bool> writeOnce();
    void setSavedChanges(quint64 count);

    MatchStore &m_store;
    std::function<SaveSnapshot()> m_snapshot;
    quint64 m_changes = 0;
    quint64 m_savedChanges = 0;
    bool m_inFlight = false;
    bool m_pending = false;
};
