/*
 * Works out why a database cannot be opened or written and puts the cause into words for the user.
 * StorageFacts::of probes the folder, the file, its journals, the free space and the lock, and
 * storageProblemText then works from those facts without touching the disk. It returns at the
 * first cause that matches, so the order of its checks decides which one is reported when several
 * hold.
 */
#include "data/storage_diagnosis.h"

#include "data/database_lock.h"
#include "data/sqlite_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

bool writable(const QString &path)
{
#ifdef Q_OS_UNIX
    // access() also says no on a read-only file system, where the permission bits say yes.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

} // namespace

StorageFacts StorageFacts::of(const QString &databasePath, bool ownLock)
{
    StorageFacts facts;
    facts.databasePath = QDir::toNativeSeparators(databasePath);
    const QFileInfo file(databasePath);
    facts.folder = QDir::toNativeSeparators(file.absolutePath());
    facts.folderExists = QFileInfo(file.absolutePath()).isDir();
    facts.folderWritable = facts.folderExists && writable(file.absolutePath());
    facts.fileExists = file.exists();
    // A missing file counts as writable, so a database not created yet is not reported as
    // read-only.
    facts.fileWritable = !facts.fileExists || writable(databasePath);
    for (const QString &journal : SqliteDb::journalPaths(databasePath)) {
        // A missing journal is skipped because the write check fails for a path that does not
        // exist, which would blame a file that is not there.
        if (QFileInfo::exists(journal) && !writable(journal)) {
            facts.unwritableJournal = QDir::toNativeSeparators(journal);
            break;
        }
    }
    // Without a folder or a valid volume, bytesFree stays -1, meaning unknown.
    if (facts.folderExists) {
        const QStorageInfo storage(file.absolutePath());
        if (storage.isValid())
            facts.bytesFree = storage.bytesAvailable();
    }
    // With ownLock set, lockHolder stays 0, so the text does not blame this process as another
    // instance.
    if (!ownLock)
        facts.lockHolder = DatabaseLock::holder(databasePath + QStringLiteral(".lock"));
    return facts;
}

QString storageProblemText(const StorageFacts &facts, const QString &error)
{
    if (facts.lockHolder > 0)
        return QStringLiteral("The database is in use by another running Tarvex (process %1). "
                              "Close the other Tarvex window, then choose Retry.")
            .arg(facts.lockHolder);
    if (facts.lockHolder < 0)
        return QStringLiteral("The database is in use by another running Tarvex. "
                              "Close the other Tarvex window, then choose Retry.");
    // Must come before the writability check: a missing folder also has folderWritable false and
    // would get the wrong advice.
    if (!facts.folderExists)
        return QStringLiteral("The folder %1 cannot be created. Give your account write permission on the folder "
                              "above it, or free the disk from read-only use, then choose Retry.")
            .arg(facts.folder);
    if (!facts.folderWritable)
        return QStringLiteral("The folder %1 cannot be written. Give your account write permission on it, "
                              "or free the disk from read-only use, then choose Retry.")
            .arg(facts.folder);
    // The lower bound keeps the unknown value -1 from reading as a full disk. With the limit at
    // 1048576 bytes, 1048575 free counts as full and 1048576 does not.
    if (facts.bytesFree >= 0 && facts.bytesFree < StorageFacts::kMinFreeBytes)
        return QStringLiteral("The disk holding %1 is full. Free some space on it, then choose Retry.")
            .arg(facts.folder);
    if (!facts.fileWritable)
        return QStringLiteral("The database file %1 is read-only. Make it writable for your account, "
                              "then choose Retry.")
            .arg(facts.databasePath);
    if (!facts.unwritableJournal.isEmpty())
        return QStringLiteral("The file %1, which the database keeps beside it, cannot be written. Make it writable "
                              "for your account, then choose Retry.")
            .arg(facts.unwritableJournal);
    if (error.isEmpty())
        return {};
    // Both values go into one arg call, which replaces in a single pass, so a "%2" inside the path
    // is left as it is.
    return QStringLiteral("The database %1 cannot be written: %2. Check that the disk works and that no other "
                          "program holds the file, then choose Retry.")
        .arg(facts.databasePath, error);
}
