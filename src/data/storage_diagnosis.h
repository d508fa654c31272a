#pragma once

#include <QString>

// Why the database cannot be used or written, said in the user's words with what to do about it,
// for the start-up's error page and the application log. The facts are read from the file system
// once the database has failed to open or to take a write; the text is made from them alone.
struct StorageFacts
{
    // Below this much free space the disk counts as full: the next saves would fail.
    static constexpr qint64 kMinFreeBytes = 1024 * 1024;

    QString databasePath;
    QString folder;
    // The live process holding the database's lock (0: none, or the lock is this process's own;
    // -1: one whose number is not known yet).
    qint64 lockHolder = 0;
    bool folderExists = true;
    bool folderWritable = true;
    bool fileExists = false;
    bool fileWritable = true;
    // The first of the journal files SQLite keeps beside the database (its write-ahead log, the
    // log's index, the rollback journal) that exists and cannot be written; empty when none.
    QString unwritableJournal;
    qint64 bytesFree = -1; // -1: unknown

    // The facts about the database at `databasePath`. `ownLock`: this process holds the lock file
    // itself, so its holder is no other instance.
    static StorageFacts of(const QString &databasePath, bool ownLock);
};

// The cause and what to do, most specific first: another running instance, a folder that cannot
// be written, a full disk, a read-only database file, a journal file beside it that cannot be
// written; else `error` itself with general advice. Empty when the facts show nothing wrong and
// there is no error.
QString storageProblemText(const StorageFacts &facts, const QString &error);
