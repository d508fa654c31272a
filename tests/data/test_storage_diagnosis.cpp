// Why the database cannot be used, read from the file system and said with what to do.

#include "data/database_helper.h"
#include "data/storage_diagnosis.h"
#include "data/write_fault.h"

#include "core/timeout.h"

#include "database_test_access.h"
#include "test_environment.h"
#include "wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

StorageFacts sound()
{
    StorageFacts facts;
    facts.databasePath = QStringLiteral("/home/anna/.local/share/Tarvex/Tarvex/tarvex.db");
    facts.folder = QStringLiteral("/home/anna/.local/share/Tarvex/Tarvex");
    facts.fileExists = true;
    facts.bytesFree = 10LL * 1024 * 1024 * 1024;
    return facts;
}

} // namespace

// The most specific cause wins; each text says what to do.
TEST(StorageDiagnosis, TheCauseAndWhatToDoMostSpecificFirst)
{
    struct Case
    {
        const char *name;
        std::function<void(StorageFacts &)> change;
        QString error;
        QString expected; // empty: nothing to report
    };
    const Case cases[] = {
        {"sound", [](StorageFacts &) {}, QString(), QString()},
        {"another instance",
         [](StorageFacts &f) {
             f.lockHolder = 4242;
             f.bytesFree = 0; // a running instance is named even on a full disk
         },
         QStringLiteral("locked"),
         QStringLiteral("The database is in use by another running Tarvex (process 4242). Close the other Tarvex "
                        "window, then choose Retry.")},
        {"folder cannot be made", [](StorageFacts &f) { f.folderExists = false; }, QString(),
         QStringLiteral("The folder /home/anna/.local/share/Tarvex/Tarvex cannot be created. Give your account write "
                        "permission on the folder above it, or free the disk from read-only use, then choose Retry.")},
        {"folder read-only", [](StorageFacts &f) { f.folderWritable = false; }, QString(),
         QStringLiteral("The folder /home/anna/.local/share/Tarvex/Tarvex cannot be written. Give your account write "
                        "permission on it, or free the disk from read-only use, then choose Retry.")},
        {"stale lock on a full disk", [](StorageFacts &f) { f.bytesFree = 4096; },
         QStringLiteral("Cannot create the lock file of the database"),
         QStringLiteral("The disk holding /home/anna/.local/share/Tarvex/Tarvex is full. Free some space on it, then "
                        "choose Retry.")},
        {"file read-only", [](StorageFacts &f) { f.fileWritable = false; }, QString(),
         QStringLiteral("The database file /home/anna/.local/share/Tarvex/Tarvex/tarvex.db is read-only. Make it "
                        "writable for your account, then choose Retry.")},
        {"file and journal read-only",
         [](StorageFacts &f) {
             f.fileWritable = false;
             f.unwritableJournal = f.databasePath + QStringLiteral("-shm");
         },
         QString(),
         QStringLiteral("The database file /home/anna/.local/share/Tarvex/Tarvex/tarvex.db is read-only. Make it "
                        "writable for your account, then choose Retry.")},
        {"journal not writable",
         [](StorageFacts &f) { f.unwritableJournal = f.databasePath + QStringLiteral("-shm"); },
         QStringLiteral("attempt to write a readonly database"),
         QStringLiteral("The file /home/anna/.local/share/Tarvex/Tarvex/tarvex.db-shm, which the database keeps beside "
                        "it, cannot be written. Make it writable for your account, then choose Retry.")},
        {"other error", [](StorageFacts &) {}, QStringLiteral("disk I/O error"),
         QStringLiteral("The database /home/anna/.local/share/Tarvex/Tarvex/tarvex.db cannot be written: disk I/O "
                        "error. Check that the disk works and that no other program holds the file, then choose "
                        "Retry.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StorageFacts facts = sound();
        c.change(facts);
        EXPECT_EQ(storageProblemText(facts, c.error), c.expected);
    }
}

class StorageFactsTest : public TempHomeTest
{
};

// The facts as the file system gives them: a folder that cannot be made, a lock held by a live
// holder (and not by this connection itself), a lock whose holder is gone.
TEST_F(StorageFactsTest, AreReadFromTheFileSystem)
{
    const StorageFacts nowhere = StorageFacts::of(QStringLiteral("/proc/self/fdinfo/Tarvex/tarvex.db"), false);
    EXPECT_FALSE(nowhere.folderExists);
    EXPECT_FALSE(nowhere.folderWritable);

    const QString path = homePath() + QStringLiteral("/data/tarvex.db");
    DatabaseHelper holder(path);
    runTask(holder.checks().ensureDatabaseReady());
    const StorageFacts held = StorageFacts::of(path, false);
    EXPECT_EQ(held.lockHolder, QCoreApplication::applicationPid());
    EXPECT_TRUE(held.folderWritable);
    EXPECT_TRUE(held.fileExists && held.fileWritable);
    EXPECT_GT(held.bytesFree, 0);
    EXPECT_EQ(StorageFacts::of(path, true).lockHolder, 0) << "the connection's own lock";

    // A lock left by a process that is gone names no holder.
    const QString stale = homePath() + QStringLiteral("/stale/tarvex.db");
    QDir().mkpath(homePath() + QStringLiteral("/stale"));
    QFile lock(stale + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("2147483000\ntarvex\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_EQ(StorageFacts::of(stale, false).lockHolder, 0);
}

// The database's own check: a sound file passes; a second connection to a held file is told
// that another instance runs.
TEST_F(StorageFactsTest, TheDatabaseSaysWhetherItCanBeWritten)
{
    const QString path = homePath() + QStringLiteral("/data/tarvex.db");
    DatabaseHelper first(path);
    EXPECT_EQ(runTask(first.checks().storageProblem()), QString());
    DatabaseHelper second(path);
    EXPECT_TRUE(runTask(second.checks().storageProblem())
                    .startsWith(QStringLiteral("The database is in use by another running Tarvex")));
}

// As an ordinary account, for whom file modes hold: a database that cannot be written now is
// said to be so, naming the file at fault; once it is mended, the next check of the same worker
// opens the file anew, as a new start would, and finds it writable. Journal files that an earlier
// read-only open left read-only beside a writable file take the file's rights back at the open.
TEST_F(StorageFactsTest, ADatabaseMendedOutsideIsOpenedAnewByTheNextCheck)
{
    const QString path = homePath() + QStringLiteral("/data/tarvex.db");
    const QString shm = path + QStringLiteral("-shm");
    const auto journals = [&] {
        QStringList present;
        for (const QString &journal : SqliteDb::journalPaths(path))
            if (QFileInfo::exists(journal))
                present << QFileInfo(journal).fileName();
        return present;
    };
    struct Case
    {
        const char *name;
        std::function<void(OrdinaryUser &)> prepare;
        QString said; // a part of the check's text; empty: the check passes at once
        std::function<void(OrdinaryUser &)> mend;
        bool journalsWhileSaid = true; // false: the check made none
    };
    const Case cases[] = {
        {"read-only database file",
         [&](OrdinaryUser &) { ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner)); },
         QStringLiteral("tarvex.db is read-only. Make it writable for your account"),
         [&](OrdinaryUser &) { ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner)); },
         false},
        {"journals left read-only", [&](OrdinaryUser &) { leaveReadOnlyJournals(path); }, QString(), {}},
        // Last: it is skipped where no other account can be had.
        {"a journal of another account",
         [&](OrdinaryUser &user) {
             leaveReadOnlyJournals(path);
             if (!user.handToAnotherAccount(shm))
                 GTEST_SKIP() << "only the administrator can give a file to another account";
         },
         QStringLiteral("tarvex.db-shm, which the database keeps beside it, cannot be written. Make it writable for "
                        "your account, then choose Retry."),
         [&](OrdinaryUser &user) { user.takeBack(shm); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(homePath() + QStringLiteral("/data")).removeRecursively();
        makeDatabase(path);
        OrdinaryUser user(homePath());
        if (!user.ready())
            GTEST_SKIP() << user.reason().toStdString();
        ASSERT_NO_FATAL_FAILURE(c.prepare(user));
        if (IsSkipped())
            return;
        DatabaseHelper database(path);
        DatabaseWorker &worker = DatabaseTestAccess(database).worker();
        const QString problem = runTask(database.checks().storageProblem());
        if (c.said.isEmpty()) {
            EXPECT_EQ(problem.toStdString(), "");
            for (const QString &journal : SqliteDb::journalPaths(path))
                EXPECT_TRUE(!QFileInfo::exists(journal) || QFileInfo(journal).isWritable()) << journal.toStdString();
        } else {
            EXPECT_TRUE(problem.contains(c.said)) << problem.toStdString();
            if (!c.journalsWhileSaid) {
                EXPECT_EQ(journals().join(u' ').toStdString(), "") << "the refused open made no journal file";
            }
            const int opens = worker.openCount();
            ASSERT_NO_FATAL_FAILURE(c.mend(user));
            EXPECT_EQ(runTask(database.checks().storageProblem()).toStdString(), "");
            EXPECT_EQ(worker.openCount(), opens + 1) << "opened anew";
        }
        const int opens = worker.openCount();
        runTask(database.checks().ensureDatabaseReady());
        EXPECT_EQ(runTask(database.checks().storageProblem()).toStdString(), "");
        EXPECT_EQ(worker.openCount(), opens) << "a writable connection is kept";
    }
}

// What the user is told of a failure: what happened and what to do, never the error's class name,
// SQLite's code or its statement, whichever error it is.
TEST(PlainErrorText, SaysWhatHappenedAndWhatToDoWithoutTheErrorsOwnText)
{
    const QString full = QStringLiteral("The disk is full. Free some space on it, then try again.");
    const QString database = QStringLiteral("The database reported an error (database disk image is malformed). Try again; "
                                            "if it keeps happening, restart Tarvex.");
    const std::pair<std::exception_ptr, QString> cases[] = {
        {std::make_exception_ptr(SqliteError(SQLITE_FULL, QStringLiteral("database or disk is full"), QStringLiteral("COMMIT"))), full},
        {std::make_exception_ptr(DatabaseException(QStringLiteral("CRITICAL: Failed to save session after 3 attempts"),
                                                   QStringLiteral("SqliteError(13): database or disk is full"), WriteFault::diskFull)),
         full},
        {std::make_exception_ptr(SqliteError(SQLITE_READONLY, QStringLiteral("attempt to write a readonly database"))),
         QStringLiteral("The database cannot be written. Make the Tarvex data folder and its files writable for your account, "
                        "then try again.")},
        {std::make_exception_ptr(TimeoutError("Database write timed out")),
         QStringLiteral("The database did not answer in time. Try again in a moment; if it keeps happening, restart Tarvex.")},
        {std::make_exception_ptr(SqliteError(SQLITE_CORRUPT, QStringLiteral("database disk image is malformed"), QStringLiteral("SELECT 1"))),
         database},
        {std::make_exception_ptr(DatabaseException(QStringLiteral("No player found with ID: a"), QStringLiteral("detail"))),
         QStringLiteral("No player found with ID: a")},
        {std::make_exception_ptr(std::runtime_error("AppDatabaseException: Database health check failed")),
         QStringLiteral("Database health check failed")},
        {std::make_exception_ptr(std::runtime_error("settings store unreadable")), QStringLiteral("settings store unreadable")},
        {std::make_exception_ptr(std::runtime_error("")), QStringLiteral("Something went wrong. Try again; if it keeps happening, restart Tarvex.")},
        {std::make_exception_ptr(42), QStringLiteral("Something went wrong. Try again; if it keeps happening, restart Tarvex.")},
        {std::exception_ptr(), QStringLiteral("Something went wrong. Try again; if it keeps happening, restart Tarvex.")},
    };
    for (const auto &[error, expected] : cases)
        EXPECT_EQ(plainErrorText(error).toStdString(), expected.toStdString());

    // The words a sentence of its own carries (the storage check's "cannot be written: ...").
    EXPECT_EQ(errorWords(cases[0].first), QStringLiteral("database or disk is full"));
    EXPECT_EQ(errorWords(cases[1].first), QStringLiteral("CRITICAL: Failed to save session after 3 attempts"));
    EXPECT_EQ(errorWords(cases[6].first), QStringLiteral("Database health check failed"));
    EXPECT_EQ(errorWords(std::make_exception_ptr(42)), QString());
}
