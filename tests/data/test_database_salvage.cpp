// Recovery of a database file that fails its integrity check: real files, damaged by overwriting
// pages that SQLite's own page statistics locate.

#include "core/app_logger.h"
#include "database_test_access.h"
#include "data/database_helper.h"
#include "data/database_salvage.h"
#include "database_test_support.h"
#include "debug_capture.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {

// The counts are chosen to divide evenly: session s belongs to player s % kPlayers, so with 600
// sessions and 60 players each player has exactly 10, a number the index check in the first test
// relies on. Shrinking them also shrinks the number of pages, and middleLeafPage() expects at
// least three leaves.
constexpr int kPlayers = 60;
constexpr int kSessions = 600;

// Returns an empty array when the file can't be opened, so a comparison with known non-empty
// content fails rather than passing by accident.
QByteArray salvageFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sort makes lists from different files comparable with a plain ==, whatever order the rows
// are stored in. The table name is pasted into the statement because SQL can't bind identifiers,
// so pass only fixed names.
QStringList ids(SqliteDb &db, const QString &table)
{
    QStringList result;
    for (const SqlRow &row : db.query(QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(table)))
        result << row.value(QStringLiteral("id")).toString();
    return result;
}

// A page number of 0 means that no page was found, since SQLite counts pages from 1. For a table
// leaf, cells is the number of rows stored on it, and so the loss to expect when that page is
// destroyed.
struct Page
{
    int number = 0;
    int cells = 0;
};

// Each test builds a file, picks a page while the statistics still read, damages it with no
// connection open, and only then creates the DatabaseHelper under test. Keep that order: the page
// size and dbstat are queried through SQLite and need an intact file.
class DatabaseSalvageTest : public DatabaseFileTest
{
protected:
    // A file at the current layout with players, their sessions and a series for each session;
    // the texts are long enough to spread every table and index over many pages.
    void buildFile()
    {
        {
            // The helper lives in its own scope so that it is gone before the plain connection
            // below opens the same file. Asking its worker for the database is what gives the file
            // its tables; the inserts below depend on them.
            DatabaseHelper creator(dbPath());
            runDb(DatabaseTestAccess(creator).worker().database());
        }
        SqliteDb db;
        db.open(dbPath());
        // A single transaction spares a commit for each of the 1260 inserts.
        db.transaction([&] {
            const QString padding(120, u'x');
            for (int p = 0; p < kPlayers; ++p)
                db.execute(QStringLiteral("INSERT INTO players (id, name, club, createdAt, updatedAt, lastActive, pin) "
                                          "VALUES (?, ?, ?, '2026-01-01T10:00:00.000', '2026-01-01T10:00:00.000', "
                                          "'2026-01-01T10:00:00.000', '1357')"),
                           {playerId(p), QStringLiteral("Player %1").arg(p), padding});
            for (int s = 0; s < kSessions; ++s) {
                db.execute(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, "
                                          "lastUpdated, createdAt, updatedAt) VALUES (?, ?, 'MatchMode.practice', "
                                          "'complete', ?, 'MatchPhase.match', ?, ?, ?)"),
                           {sessionId(s), playerId(s % kPlayers), stamp(s), stamp(s), stamp(s), stamp(s)});
                db.execute(QStringLiteral("INSERT INTO series (id, sessionId, seriesIndex) VALUES (?, ?, 0)"),
                           {sessionId(s) + QStringLiteral("_01"), sessionId(s)});
            }
        });
        // Read back before any damage, these lists are the baseline that the salvaged file is
        // compared with.
        allPlayers = ids(db, QStringLiteral("players"));
        allSessions = ids(db, QStringLiteral("sessions"));
    }

    static QString playerId(int p) { return QStringLiteral("player-%1").arg(p, 3, 10, QLatin1Char('0')); }
    // Zero padding makes text order equal numeric order: 42 becomes session-0042 and sorts before
    // session-0100. As sessions are also inserted in ascending order, neighbouring rows have
    // neighbouring ids, which the check for one run of lost rows needs.
    static QString sessionId(int s) { return QStringLiteral("session-%1").arg(s, 4, 10, QLatin1Char('0')); }
    // The day cycles through 01 to 28: s = 27 gives 28 and s = 28 starts again at 01.
    static QString stamp(int s)
    {
        return QStringLiteral("2026-01-%1T10:00:00.000-with-a-long-tail-to-fill-pages").arg(1 + s % 28, 2, 10, QLatin1Char('0'));
    }

    // A leaf page of the table or index `name` from the middle of its pages, with its row count.
    Page middleLeafPage(const QString &name)
    {
        SqliteDb db;
        db.open(dbPath());
        // The dbstat virtual table has one row per page, and ncell counts the entries on it.
        // Interior pages are left out because losing one would cut off all leaves below it and the
        // loss would no longer equal one page's cells.
        const QList<SqlRow> rows = db.query(
            QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno"), {name});
        // This expectation doesn't stop the helper, so an empty result still needs its own return;
        // callers assert on the page's number or cells before damaging anything.
        EXPECT_GE(rows.size(), 3) << name.toStdString() << " spreads over several pages";
        if (rows.isEmpty())
            return {};
        // Integer division picks the middle entry: of 7 leaves, the one at index 3.
        const SqlRow &row = rows.at(rows.size() / 2);
        return {row.value(QStringLiteral("pageno")).toInt(), row.value(QStringLiteral("ncell")).toInt()};
    }

    int pageSize()
    {
        SqliteDb db;
        db.open(dbPath());
        return db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }

    // Overwrites bytes of a page of the closed file (page numbers count from 1).
    void overwrite(int page, int offset, const QByteArray &bytes)
    {
        // The size is queried before the file is opened for writing, while SQLite can still read
        // the header.
        const int size = pageSize();
        QFile file(dbPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Page 1 starts at byte 0, so with 4096-byte pages page 5 starts at 4 * 4096 = 16384. The
        // cast comes before the multiplication so that the offset is computed in 64 bits.
        ASSERT_TRUE(file.seek(qint64(page - 1) * size + offset));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void overwriteWithNoise(int page)
    {
        QByteArray noise(pageSize(), '\0');
        // Seeding with the page number gives the same noise for the same page on each run, so a
        // failure can be repeated.
        QRandomGenerator generator(page);
        for (char &byte : noise)
            byte = char(generator.bounded(256));
        overwrite(page, 0, noise);
    }

    // Changes every key text inside a page without touching its structure: the entries no longer
    // match their rows, yet the page itself reads.
    void scrambleKeys(int page)
    {
        const int size = pageSize();
        QFile file(dbPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(qint64(page - 1) * size));
        QByteArray bytes = file.read(size);
        ASSERT_GT(bytes.count("player-"), 0);
        // The replacement has the same length as the original. A longer or shorter text would
        // shift the cells away from the offsets stored in the page and turn this into structural
        // damage.
        bytes.replace("player-", "plXyer-");
        ASSERT_TRUE(file.seek(qint64(page - 1) * size));
        file.write(bytes);
    }

    QStringList allPlayers;
    QStringList allSessions;
};

} // namespace

TEST_F(DatabaseSalvageTest, DamagedIndexLosesNothing)
{
    // Entries that no longer match their rows are rebuilt in place; an index page that cannot be
    // read at all sends the file through the rebuild, which reads only tables.
    enum class Damage { keysScrambled, pageUnreadable };
    for (const Damage damage : {Damage::keysScrambled, Damage::pageUnreadable}) {
        SCOPED_TRACE(damage == Damage::keysScrambled ? "keys scrambled" : "page unreadable");
        // The second round must not see the first one's database or set-aside copies, so both are
        // removed before the file is built anew.
        QFile::remove(dbPath());
        for (const QString &aside : QDir(appDataPath()).entryList({QStringLiteral("tarvex.db.broken-*")}))
            QFile::remove(QDir(appDataPath()).filePath(aside));
        buildFile();
        const Page page = middleLeafPage(QStringLiteral("idx_sessions_playerId"));
        ASSERT_GT(page.number, 0);
        if (damage == Damage::keysScrambled)
            scrambleKeys(page.number);
        else
            overwriteWithNoise(page.number);

        DatabaseHelper helper(dbPath());
        const DatabaseHealth health = runDb(helper.checks().databaseHealth());
        if (damage == Damage::keysScrambled) {
            EXPECT_EQ(health, DatabaseHealth::healthy) << "REINDEX repaired the file in place";
            EXPECT_TRUE(DatabaseTestAccess(helper).worker().lastSetAsidePath().isEmpty());
        } else {
            ASSERT_EQ(health, DatabaseHealth::damaged);
            const SalvageReport report = runDb(helper.checks().salvageDatabase());
            // Index entries are copies of table data, so an unreadable index page costs no rows.
            EXPECT_EQ(report.lost, 0);
            EXPECT_TRUE(report.uncountedLoss.isEmpty());
            EXPECT_EQ(report.copiedRows(QStringLiteral("players")), kPlayers);
            EXPECT_EQ(report.copiedRows(QStringLiteral("sessions")), kSessions);
            EXPECT_EQ(report.originalKeptAt, DatabaseTestAccess(helper).worker().lastSetAsidePath());
            EXPECT_TRUE(QFileInfo::exists(report.originalKeptAt));
            EXPECT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::healthy);
        }
        runDb(DatabaseTestAccess(helper).run([&](SqliteDb &db) {
            EXPECT_EQ(db.integrityCheck(), QStringLiteral("ok"));
            EXPECT_EQ(ids(db, QStringLiteral("players")), allPlayers);
            EXPECT_EQ(ids(db, QStringLiteral("sessions")), allSessions);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM series")).toInt(), kSessions);
            // The index answers again: every player's sessions are found through it.
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sessions INDEXED BY idx_sessions_playerId "
                                               "WHERE playerId = 'player-007'"))
                          .toInt(),
                      kSessions / kPlayers);
        }));
    }
}

TEST_F(DatabaseSalvageTest, DamagedTablePageCostsOnlyItsOwnRowsAndTheLossIsCounted)
{
    buildFile();
    const Page sessionsPage = middleLeafPage(QStringLiteral("sessions"));
    ASSERT_GT(sessionsPage.cells, 0);
    overwriteWithNoise(sessionsPage.number);

    DatabaseHelper helper(dbPath());
    ASSERT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::damaged);
    const SalvageReport report = runDb(helper.checks().salvageDatabase());

    EXPECT_FALSE(report.nothingReadable);
    EXPECT_EQ(report.copiedRows(QStringLiteral("players")), kPlayers);
    // Copied and lost rows must add up to the whole table: if the page held 20 rows, 580 are
    // copied and 20 reported lost.
    EXPECT_EQ(report.copiedRows(QStringLiteral("sessions")), kSessions - sessionsPage.cells);
    // Series rows whose session was on the destroyed page are kept too, so the salvaged file can
    // hold series without a session.
    EXPECT_EQ(report.copiedRows(QStringLiteral("series")), kSessions);
    EXPECT_EQ(report.lost, sessionsPage.cells);
    EXPECT_TRUE(report.uncountedLoss.isEmpty());
    EXPECT_TRUE(report.originalKeptAt.startsWith(dbPath() + QStringLiteral(".broken-")));
    {
        SqliteDb original;
        // Opened read-only so that looking at the kept file can't change it.
        original.openReadOnly(report.originalKeptAt);
        EXPECT_EQ(original.scalar(QStringLiteral("SELECT COUNT(*) FROM players")).toInt(), kPlayers) << "the original is kept";
        // Selecting all rows has to visit each leaf of the table and so runs into the noise, while
        // counting players above reads other pages.
        EXPECT_THROW(original.query(QStringLiteral("SELECT * FROM sessions")), SqliteError) << "as it was, damage and all";
    }

    EXPECT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::healthy);
    runDb(DatabaseTestAccess(helper).run([&](SqliteDb &db) {
        EXPECT_EQ(ids(db, QStringLiteral("players")), allPlayers);
        const QStringList sessions = ids(db, QStringLiteral("sessions"));
        EXPECT_EQ(sessions.size(), kSessions - sessionsPage.cells);
        // The lost rows are one run of neighbours: the page held consecutive rows.
        QStringList missing = allSessions;
        for (const QString &id : sessions)
            missing.removeOne(id);
        ASSERT_EQ(missing.size(), sessionsPage.cells);
        // If the lost rows sit at positions 100 to 119, then 119 - 100 = 19 = 20 - 1; a gap
        // anywhere in the run would make the distance larger. The assertion before this also
        // ensures that first() and last() have an element to return.
        EXPECT_EQ(allSessions.indexOf(missing.last()) - allSessions.indexOf(missing.first()), missing.size() - 1);
        EXPECT_EQ(db.userVersion(), DatabaseWorker::kSchemaVersion);
    }));
    // Log lines are written in the background, so without this wait the path might not be in the
    // file yet.
    AppLogger::waitForPendingWrites();
    EXPECT_TRUE(readTextFile(AppLogger::appLogPath()).contains(report.originalKeptAt));
}

TEST_F(DatabaseSalvageTest, DamageRunningToTheEndOfATableIsCountedThroughItsKeyIndex)
{
    // Nothing after the table's last page reads, so no row id tells how far the damage runs; the
    // key index still holds one entry per row.
    buildFile();
    SqliteDb stats;
    stats.open(dbPath());
    // Sorting by path follows the tree from left to right, so the last entry is the leaf with the
    // highest row ids. Page numbers wouldn't guarantee that, as they only reflect where a page
    // lies in the file.
    const QList<SqlRow> leaves = stats.query(
        QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = 'series' AND pagetype = 'leaf' ORDER BY path"));
    // The connection is closed before the page is overwritten, so that it doesn't hold the file
    // open during the damage and the salvage.
    stats.close();
    ASSERT_GE(leaves.size(), 2);
    const int lastCells = leaves.last().value(QStringLiteral("ncell")).toInt();
    overwriteWithNoise(leaves.last().value(QStringLiteral("pageno")).toInt());

    DatabaseHelper helper(dbPath());
    ASSERT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::damaged);
    const SalvageReport report = runDb(helper.checks().salvageDatabase());
    EXPECT_EQ(report.copiedRows(QStringLiteral("players")), kPlayers);
    EXPECT_EQ(report.copiedRows(QStringLiteral("sessions")), kSessions);
    EXPECT_EQ(report.copiedRows(QStringLiteral("series")), kSessions - lastCells);
    EXPECT_EQ(report.lost, lastCells);
    EXPECT_TRUE(report.uncountedLoss.isEmpty());
}

TEST_F(DatabaseSalvageTest, AFileThatIsNoDatabaseStartsEmptyAndIsKept)
{
    // No DatabaseHelper has run yet in this test, so the folder is created here.
    QDir().mkpath(appDataPath());
    // The text comes to 26 * 400 = 10400 bytes. It has to be non-empty, because SQLite accepts a
    // zero-length file as a new, empty database.
    const QByteArray garbage = QByteArray("this is no database file, ").repeated(400);
    {
        QFile file(dbPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    DatabaseHelper helper(dbPath());
    ASSERT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::damaged);
    const SalvageReport report = runDb(helper.checks().salvageDatabase());
    EXPECT_TRUE(report.nothingReadable);
    EXPECT_EQ(report.copiedRows(QStringLiteral("players")), 0);
    EXPECT_EQ(report.copiedRows(QStringLiteral("sessions")), 0);
    // The set-aside file must match byte for byte, even though nothing in it could be read as a
    // database.
    EXPECT_EQ(salvageFileBytes(report.originalKeptAt), garbage);
    EXPECT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::healthy);
    // The replacement is a usable database at the current layout, not just an absent or blank
    // file.
    EXPECT_EQ(readFileLayout(dbPath()).userVersion, DatabaseWorker::kSchemaVersion);
}
