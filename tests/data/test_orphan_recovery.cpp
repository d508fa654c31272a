// Orphaned session recovery on a real database file.

#include "stores_test_support.h"

#include "data/match_config.h"
#include "database_test_access.h"

#include <QSemaphore>

namespace {

// Adds a way to plant a session that is still in progress and has neither series nor a resume
// record, which is the state recovery has to repair.
class OrphanRecoveryTest : public StoreTest
{
protected:
    // Writes the row by plain SQL instead of through the store, so nothing creates series on the
    // way. The mode text is stored as given, which lets a test plant one that names no mode. No
    // check here reads createdAt or updatedAt, which hold just 'x'.
    void addSessionRow(const QString &id, const QString &playerId, const QString &mode)
    {
        exec(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, createdAt, "
                            "updatedAt) VALUES (?, ?, ?, 'in_progress', '2026-02-01T09:00:00.000', 'MatchPhase.match', '2026-02-01T09:00:00.000', 'x', 'x')"),
             {id, playerId, mode});
    }
};

TEST_F(OrphanRecoveryTest, SessionWithoutSeriesGetsTheSeriesOfItsModeAndAResumeRecord)
{
    struct Case
    {
        const char *mode;
        int series;
    };
    // The series a new match of the mode starts with (a text that names no mode reads as practice).
    const Case cases[] = {{"MatchMode.match60", 6}, {"MatchMode.finals", 9}, {"MatchMode.txFinalsComp", 9},
                          {"MatchMode.match40", 4}, {"MatchMode.practice", 6}, {"MatchMode.rankMe", 6}, {"no mode", 6}};
    // The mode text serves as both id and match type, so the ids differ and each count below can
    // be tied to its mode.
    for (const Case &c : cases)
        addSessionRow(QString::fromLatin1(c.mode), QStringLiteral("p1"), QString::fromLatin1(c.mode));

    // One pass has to repair all the planted sessions together.
    const auto recovered = awaitTask(db->sessions().findAndRecoverOrphanedSessions());
    EXPECT_EQ(recovered.size(), std::size(cases));
    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.mode);
        // The series must be built open: not complete and without an end time.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = ? AND isComplete = 0 AND endTime IS NULL"), {id}),
                  c.series)
            << c.mode;
        // Together with the count this fits an index that starts at 0: match40 has 4 rows and 3 as
        // its highest index.
        EXPECT_EQ(count(QStringLiteral("SELECT MAX(seriesIndex) FROM series WHERE sessionId = ?"), {id}), c.series - 1) << c.mode;
        // The resume record takes the session id with "_meta" appended as its own id, for example
        // "MatchMode.match40_meta".
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM session_metadata WHERE id = ? AND shotsFired = 0"),
                        {id + QStringLiteral("_meta")}),
                  1)
            << c.mode;
    }
    // A second pass reports them again (their series hold no shot) but builds nothing more.
    const qint64 seriesRows = count(QStringLiteral("SELECT COUNT(*) FROM series"));
    awaitTask(db->sessions().findAndRecoverOrphanedSessions());
    // The table above adds up to 6 + 9 + 9 + 4 + 6 + 6 + 6 = 46 rows, and a second pass that built
    // again would raise that.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM series")), seriesRows);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM session_metadata")), qint64(std::size(cases)));
}

// The repair is a write like any other: held up past the write bound, it is given up and
// reported, and builds nothing afterwards.
TEST_F(OrphanRecoveryTest, ARepairHeldUpPastTheWriteBoundIsGivenUpAndBuildsNothing)
{
    addSessionRow(QStringLiteral("lost"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"));
    // Stands in for the clock of the write bound, so the bound runs out when the test says so and
    // not after real waiting.
    VirtualClock bound;
    DatabaseTestAccess(*db).worker().setWriteTimeoutClock(&bound);
    // Both start without a permit: started tells the test that the blocking job runs, and gate
    // keeps that job running until it is released.
    QSemaphore started, gate;
    // Occupies the database worker. The lambda holds the semaphores by reference, so the job must
    // have ended before they go out of scope; awaiting it further down sees to that.
    auto blocker = DatabaseTestAccess(*db).run([&](SqliteDb &) {
        started.release();
        gate.acquire();
    });
    // Without this wait the clock could be moved before the job really holds the worker.
    ASSERT_TRUE(started.tryAcquire(1, kPatienceMs));
    // The task is kept and not awaited yet: the gate is closed and the clock stands still, so
    // waiting here would not end.
    auto repair = db->sessions().findAndRecoverOrphanedSessions();
    // Moves the clock by exactly the bound, so reaching it already counts as too late.
    bound.advance(DatabaseWorker::kWriteTimeoutMs);
    // Giving up shows as an empty list and a log line, not as an exception for the caller.
    EXPECT_TRUE(awaitTask(std::move(repair)).isEmpty());
    EXPECT_TRUE(sawLine(QStringLiteral("[DATABASE RECOVERY] Error in recovery process: ")));
    // Opened only after the repair was reported as given up. The worker is then free to reach the
    // abandoned repair, and the counts below show that it writes nothing even so.
    gate.release();
    awaitTask(std::move(blocker));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM series")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM session_metadata")), 0);

    // Within the bound the same repair is made.
    EXPECT_EQ(awaitTask(db->sessions().findAndRecoverOrphanedSessions()).size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM series")), 6);
}

// A recovered session is resumed with the preset of its mode, so it gets the series that preset
// starts with, in every mode.
TEST_F(OrphanRecoveryTest, EveryModeGetsTheSeriesOfItsPreset)
{
    // Takes the modes from allMatchModes(), so a mode added there is covered without a change
    // here.
    for (const MatchMode mode : allMatchModes())
        addSessionRow(textForm(mode), QStringLiteral("p1"), textForm(mode));
    awaitTask(db->sessions().findAndRecoverOrphanedSessions());
    for (const MatchMode mode : allMatchModes()) {
        const QString id = textForm(mode);
        // The expected count comes from the preset without a player, because an event can change
        // it: finals has 9 series on its own but 5 for rifle3P50m.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = ?"), {id}),
                  MatchConfig::fromMode(mode, std::nullopt).totalSeries())
            << id.toStdString();
    }
}

TEST_F(OrphanRecoveryTest, ResumeRecordMarksTheSeriesItCountsAsComplete)
{
    addSessionRow(QStringLiteral("m40"), QStringLiteral("p1"), QStringLiteral("MatchMode.match40"));
    // The record says two series are done, yet no series rows exist. Recovery has to take the
    // progress from here instead of starting a blank match.
    exec(QStringLiteral("INSERT INTO session_metadata (id, sessionId, seriesCompleted, shotsFired) VALUES ('m40_meta', 'm40', 2, 17)"));

    const auto recovered = awaitTask(db->sessions().findAndRecoverOrphanedSessions());
    ASSERT_EQ(recovered.size(), 1);
    // The total still comes from the mode, 4 for match40; the record only decides how many of them
    // are closed.
    EXPECT_EQ(recovered[0].series.size(), 4);
    // The loop compares rows by position, so the order by seriesIndex is needed.
    const auto rows = query(QStringLiteral("SELECT seriesIndex, isComplete, endTime FROM series ORDER BY seriesIndex"));
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // With seriesCompleted = 2, indexes 0 and 1 are complete and have an end time, while 2 and
        // 3 stay open without one.
        EXPECT_EQ(rows[i].value(QStringLiteral("isComplete")).toInt(), i < 2 ? 1 : 0) << i;
        EXPECT_EQ(rows[i].value(QStringLiteral("endTime")).isNull(), i >= 2) << i;
    }
    // The existing record is kept and no second one is added beside it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM session_metadata")), 1);
}

TEST_F(OrphanRecoveryTest, SessionWhoseSeriesAreAllEmptyIsReportedAndLeftAsItIs)
{
    addSessionRow(QStringLiteral("empty"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"));
    // Two series where match60 would start with six, so any rebuilding would show in the count
    // below.
    exec(QStringLiteral("INSERT INTO series (id, sessionId, seriesIndex) VALUES ('e0', 'empty', 0), ('e1', 'empty', 1)"));
    addSessionRow(QStringLiteral("sound"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"));
    exec(QStringLiteral("INSERT INTO series (id, sessionId, seriesIndex) VALUES ('s0', 'sound', 0), ('s1', 'sound', 1)"));
    // A single sighting shot in one of its two series is enough to keep this session out of the
    // report.
    exec(QStringLiteral("INSERT INTO sighting_shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
                        "VALUES ('s1', 1.0, 1.0, 9, 9.1, 0, 1, 0)"));

    const auto recovered = awaitTask(db->sessions().findAndRecoverOrphanedSessions());
    ASSERT_EQ(recovered.size(), 1);
    EXPECT_EQ(recovered[0].id, QStringLiteral("empty"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = 'empty'")), 2);
    EXPECT_TRUE(sawLine(QStringLiteral("[DATABASE RECOVERY] Session has series but no shots: empty")));
}

TEST_F(OrphanRecoveryTest, EmptyModeListRunsRecoveryOverEveryPlayerBeforeAskingAgain)
{
    addSessionRow(QStringLiteral("mine"), QStringLiteral("p1"), QStringLiteral("MatchMode.match40"));
    addSessionRow(QStringLiteral("theirs"), QStringLiteral("p2"), QStringLiteral("MatchMode.finals"));

    // p1 has no finals session, so the empty result sets off recovery. That repairs the finals
    // session of p2 as well, but the second look still asks for p1 only and returns nothing.
    const auto finals = awaitTask(db->sessions().getAllSessionsByMatchTypeWithRecovery(QStringLiteral("p1"), MatchMode::finals));
    EXPECT_TRUE(finals.isEmpty());
    EXPECT_TRUE(sawLine(QStringLiteral("[DATABASE RECOVERY] No sessions found, attempting recovery...")));
    // Shows that the repair went beyond the player who was asked for: these are the nine series of
    // a finals match.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = 'theirs'")), 9);

    const auto match40 = awaitTask(db->sessions().getAllSessionsByMatchTypeWithRecovery(QStringLiteral("p1"), MatchMode::match40));
    ASSERT_EQ(match40.size(), 1);
    EXPECT_EQ(match40[0].series.size(), 4);
}

TEST_F(OrphanRecoveryTest, RecoveryLeavesTheSchemaRepairToTheOpen)
{
    // Damages the schema while the database is open, so a repair of the column could only come
    // from the recovery call itself.
    exec(QStringLiteral("ALTER TABLE sessions DROP COLUMN shotsRemaining"));
    awaitTask(db->sessions().findAndRecoverOrphanedSessions());
    // Proves that recovery got as far as searching the table; without it, the missing repair line
    // below would say little.
    EXPECT_TRUE(sawLine(QStringLiteral("[DATABASE RECOVERY] Found 0 total sessions")));
    EXPECT_FALSE(sawLine(QStringLiteral("Added missing column shotsRemaining to sessions")));
    EXPECT_TRUE(query(QStringLiteral("SELECT * FROM pragma_table_info('sessions') WHERE name = 'shotsRemaining'")).isEmpty());
}

} // namespace
