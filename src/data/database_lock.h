#pragma once

#include <QString>

// The single-instance lock of the database: the file beside it ("<database>.lock") held with an
// exclusive flock(2). The kernel drops the lock with its holder's last descriptor, however the
// holder ends (a crash, SIGKILL), so a lock is held exactly while an instance lives: a process
// number left in the file by one that is gone keeps no one out, whichever process has that
// number now. The file holds the holder's process number, process name and host, one a line (the
// form QLockFile writes and reads, so an older version of the application, which took the lock
// with QLockFile, and this one keep each other out).
//
// A lock is taken on one open file: another DatabaseLock of the same file, also in this process,
// is kept out. Released (the file removed while still held) when destroyed.
class DatabaseLock
{
public:
    enum class Outcome {
        taken,
        heldByAnother, // a live instance holds it
        failed,        // the file cannot be made or opened (a folder not writable, a full disk)
    };

    explicit DatabaseLock(QString path);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // Takes the lock without waiting; a lock already taken stays taken.
    Outcome tryLock();
    bool isLocked() const { return m_fd >= 0; }
    // Why the last tryLock failed, in the system's words; empty otherwise.
    QString errorText() const { return m_error; }

    // The process number of the live holder of the lock at `path` (this process, through another
    // DatabaseLock, counts); 0 when no one holds it; -1 when a holder has not yet written its number.
    static qint64 holder(const QString &path);

private:
    QString m_path;
    int m_fd = -1;
    QString m_error;
};
