#pragma once

#include "core/clock.h"
#include "data/session.h"
#include "data/session_metadata.h"
#include "data/write_fault.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantMap>

#include <coroutine>
#include <functional>
#include <memory>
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
//
// A session write that fails is never taken for stored: the saver is `failing` from then, with
// what kept the write from the file, until a session write succeeds, and it saves again every
// 5 seconds on its own (a shot or the autosave between saves as well) until one does. Only the
// session's own row, series and shots count: a resume record or a final's state that could not be
// written leaves every shot stored.
class SessionSaver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool failing READ isFailing NOTIFY failureChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureChanged)
    Q_PROPERTY(QString failureAdvice READ failureAdvice NOTIFY failureChanged)

public:
    static constexpr int kWriteTimeoutMs = 5000;
    static constexpr int kRetryDelayMs = 5000;

    SessionSaver(MatchStore &store, std::function<SaveSnapshot()> snapshot, QObject *parent = nullptr);

    void markChanged();
    bool hasUnsavedChanges() const { return m_changes != m_savedChanges; }
    bool isSaving() const { return m_inFlight; }
    bool hasPendingSave() const { return m_pending; }

    // The last session write failed, and none has succeeded since.
    bool isFailing() const { return m_failure.has_value(); }
    std::optional<WriteFault> failure() const { return m_failure; }
    // What the scoring screen says while failing ("Shots are not being saved: the disk is full")
    // and what the shooter can do; both empty while the session's writes succeed.
    QString failureText() const;
    QString failureAdvice() const;
    // No further save of the saver's own from now on (the screen is leaving): a save that fails
    // is not tried again. Saves asked for still run.
    void stopRetrying();
    // The session as the database holds it before the saver's first write (a resumed session).
    void setStored(const Session &session);
    // The shots of the live match (match and sighting shots) that the database does not hold: the
    // ones a way out lost when it ended while the saves failed. Compared shot by shot with the
    // session last written, so a reset or an undone shot is counted right. Costs one pass over
    // the shots; asked for on the way out only.
    int shotsNotStored() const;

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
    // `failing` or what the failure is changed.
    void failureChanged();
    // The resume record was written; the match keeps it as its current one.
    void metadataSaved(const SessionMetadata &metadata);
    // One save ended; `sessionWritten` tells whether the session itself was stored.
    void saveFinished(bool sessionWritten);
    // No save is in flight or pending any more.
    void idle();

private:
    QCoro::Task<bool> writeOnce();
    void setSavedChanges(quint64 count);
    void setFailure(std::optional<WriteFault> failure);
    void retryLater();

    MatchStore &m_store;
    std::function<SaveSnapshot()> m_snapshot;
    quint64 m_changes = 0;
    quint64 m_savedChanges = 0;
    bool m_inFlight = false;
    bool m_pending = false;
    std::optional<WriteFault> m_failure;
    std::unique_ptr<TimerHandle> m_retry;
    bool m_retrying = true;
    // The series of the session last written (or given as stored); shared with the snapshot it
    // came from, so keeping it copies nothing.
    QList<Series> m_stored;
};
