// Session persistence through a real database file: the save round trip, retries under injected
// faults, the newest save winning, the resume record and the finals state.

#include "stores_test_support.h"
#include "database_test_access.h"

#include <QTimer>

#include <cmath>
#include <limits>

namespace {

Shot makeShot(int index, double decimal, qint64 ms = 1772355600000)
{
    Shot shot;
    shot.x = 1.5 + index;
    shot.y = -2.25;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.isInnerTen = decimal >= 10.2;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(ms + index);
    shot.shotIndex = index;
    return shot;
}

QList<Shot> shots(int n, int firstIndex = 0)
{
    QList<Shot> list;
    for (int i = 0; i < n; ++i)
        list << makeShot(firstIndex + i, 9.5);
    return list;
}

Session makeSession(const QString &id, const QString &playerId, MatchMode mode, QList<Series> series)
{
    Session session;
    session.id = id;
    session.playerId = playerId;
    session.matchType = mode;
    session.targetType = TargetType::airRifle;
    session.startTime = QDateTime(QDate(2026, 2, 1), QTime(10, 0));
    session.elapsedTime = 125;
    session.remainingTime = 3475;
    session.shotsRemaining = 47;
    session.currentPhase = MatchPhase::match;
    session.totalScore = 120;
    session.totalDecimalScore = 124.6;
    session.series = std::move(series);
    return session;
}

Series makeSeries(int index, const QString &id, QList<Shot> match, QList<Shot> sighting = {})
{
    return Series(index, id, QString(), std::move(match), std::move(sighting), 95, 99.3);
}

// A save whose attempts all fail, run to its end: the retries' waits of 100 and 400 ms are passed
// on the test's clock as they are asked for.
std::unique_ptr<Running> failingSave(ScopedVirtualClock &clock, QCoro::Task<> save)
{
    auto failing = Running::start(std::move(save));
    for (const int wait : {100, 400}) {
        if (!waitUntil([&] { return clock->pendingTimers() == 1; }))
            break;
        clock->advance(wait);
    }
    waitUntil([&] { return failing->done; });
    return failing;
}

class SessionStoreTest : public StoreTest
{
};

TEST_F(SessionStoreTest, SavedSessionReadsBackWithItsSeriesShotsAndStoredForms)
{
    addPlayerRow(QStringLiteral("p1"), QStringLiteral("airRifle10m"));
    QList<Shot> first = shots(10);
    Shot nanShot = makeShot(10, 9.0);
    nanShot.x = std::numeric_limits<double>::quiet_NaN();
    first.insert(4, nanShot);
    first[0].focusLevel = 0.75;
    first[0].eyeBlinkDetected = true;
    const Session session = makeSession(
        QStringLiteral("s1"), QStringLiteral("p1"), MatchMode::match60,
        {makeSeries(0, QString(), first, shots(2, 0)), makeSeries(12, QString(), shots(3)), makeSeries(1, QStringLiteral("own"), {})});

    awaitTask(db->sessions().saveSession(session));

    EXPECT_TRUE(sawLine(QStringLiteral("⚠️  Skipping invalid shot at index 4: ")));
    const auto series = query(QStringLiteral("SELECT id, seriesIndex, isComplete, totalScore, decimalTotalScore FROM series "
                                             "ORDER BY seriesIndex"));
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0].value(QStringLiteral("id")).toString(), QStringLiteral("s1_00"));
    EXPECT_EQ(series[1].value(QStringLiteral("id")).toString(), QStringLiteral("own"));
    EXPECT_EQ(series[2].value(QStringLiteral("id")).toString(), QStringLiteral("s1_12"));
    EXPECT_EQ(series[0].value(QStringLiteral("isComplete")).toInt(), 1); // 10 match shots
    EXPECT_EQ(series[2].value(QStringLiteral("isComplete")).toInt(), 0);
    EXPECT_EQ(series[0].value(QStringLiteral("totalScore")).toInt(), 95); // the record's totals, skipped shot or not
    EXPECT_DOUBLE_EQ(series[0].value(QStringLiteral("decimalTotalScore")).toDouble(), 99.3);

    const SqlRow row = query(QStringLiteral("SELECT * FROM sessions WHERE id = 's1'")).first();
    EXPECT_EQ(row.value(QStringLiteral("matchType")).toString(), QStringLiteral("MatchMode.match60"));
    EXPECT_EQ(row.value(QStringLiteral("targetType")).toString(), QStringLiteral("TargetType.airRifle"));
    EXPECT_EQ(row.value(QStringLiteral("currentPhase")).toString(), QStringLiteral("MatchPhase.match"));
    EXPECT_EQ(row.value(QStringLiteral("eventType")).toString(), QStringLiteral("airRifle10m"));
    EXPECT_EQ(row.value(QStringLiteral("duration")).toInt(), 125);
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("totalDecimalScore")).toDouble(), 124.6);
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("decimalTotalScore")).toDouble(), 0.0);
    EXPECT_EQ(row.value(QStringLiteral("createdAt")).toString(), QStringLiteral("2026-02-01T10:00:00.000"));

    const auto loaded = awaitTask(db->sessions().getSessionById(QStringLiteral("s1")));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->series.size(), 3);
    EXPECT_EQ(loaded->series[0].seriesIndex, 0);
    EXPECT_EQ(loaded->series[2].seriesIndex, 12);
    EXPECT_EQ(loaded->series[0].shots.size(), 10);
    EXPECT_EQ(loaded->series[0].sightingShots.size(), 2);
    EXPECT_EQ(loaded->series[2].shots.size(), 3);
    const Shot &shot = loaded->series[0].shots[0];
    EXPECT_DOUBLE_EQ(shot.x, first[0].x);
    EXPECT_DOUBLE_EQ(shot.y, -2.25);
    EXPECT_EQ(shot.score, 9);
    EXPECT_DOUBLE_EQ(shot.decimalScore, 9.5);
    EXPECT_EQ(shot.timestamp.toMSecsSinceEpoch(), first[0].timestamp.toMSecsSinceEpoch());
    ASSERT_TRUE(shot.focusLevel);
    EXPECT_DOUBLE_EQ(*shot.focusLevel, 0.75);
    EXPECT_TRUE(shot.eyeBlinkDetected);
    EXPECT_EQ(loaded->series[0].sightingShots[0].type, ShotType::sighting);

    // A later save with fewer series leaves nothing of the others behind.
    awaitTask(db->sessions().saveSession(makeSession(QStringLiteral("s1"), QStringLiteral("p1"), MatchMode::match60,
                                        {makeSeries(0, QString(), shots(4))})));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM series")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sighting_shots")), 0);
}

// Every stored row of the sessions and their series and shots, in an order that does not depend on
// when a row was written; the shots' own row ids are left out.
QStringList storedRows(DatabaseHelper &helper)
{
    return awaitTask(DatabaseTestAccess(helper).run([](SqliteDb &d) {
        QStringList rows;
        const auto dump = [&](const QString &sql) {
            for (const SqlRow &row : d.query(sql)) {
                QStringList values;
                for (auto it = row.cbegin(); it != row.cend(); ++it)
                    values << it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char(':') + QLatin1String(it.value().typeName());
                rows << values.join(QLatin1Char(' '));
            }
        };
        const QString shotColumns = QStringLiteral("seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex, focus_level, "
                                                   "eye_blink_detected, was_undone, undo_timestamp, undo_reason, original_score");
        dump(QStringLiteral("SELECT * FROM sessions ORDER BY id"));
        dump(QStringLiteral("SELECT * FROM series ORDER BY id"));
        dump(QStringLiteral("SELECT %1 FROM shots ORDER BY seriesId, id").arg(shotColumns));
        dump(QStringLiteral("SELECT 'sighting', %1 FROM sighting_shots ORDER BY seriesId, id").arg(shotColumns));
        return rows;
    }));
}

// The rows one whole write of `session` leaves in a fresh file named `fileName` in `folder`.
QStringList rowsOfOneWholeWrite(const Session &session, const QString &folder, const QString &fileName)
{
    DatabaseHelper whole(QDir(folder).filePath(fileName));
    awaitTask(whole.sessions().saveSession(session));
    return storedRows(whole);
}

// Adds the shot `index` of a 999-shot practice to `live` as the match does: ten shots a series,
// the series' and the session's totals with it.
void fireShot(Session &live, int index, double decimal)
{
    if (live.series.isEmpty() || live.series.last().shots.size() == 10)
        live.series << makeSeries(int(live.series.size()), QString(), {});
    Series &series = live.series.last();
    series.shots << makeShot(index, decimal);
    series.totalScore += series.shots.last().score;
    series.decimalTotalScore += decimal;
    live.totalScore += series.shots.last().score;
    live.shotsRemaining = 999 - index - 1;
}

// A 999-shot practice saved after every shot, with the changes a live session makes on the way,
// leaves exactly the rows that one whole write of its last state leaves in a fresh file; and the
// saves append: the first shot's row is never written again.
TEST_F(SessionStoreTest, SavesAfterEveryShotLeaveTheRowsOfOneWholeWrite)
{
    ScopedVirtualClock vc;
    Session live = makeSession(QStringLiteral("s1"), QStringLiteral("practice"), MatchMode::practice, {});
    const auto fire = [&](int index, double decimal) {
        fireShot(live, index, decimal);
        vc->advance(1000);
    };
    qint64 firstShotRow = 0;
    for (int i = 0; i < 999; ++i) {
        fire(i, 9.0 + (i % 17) / 10.0);
        switch (i) {
        case 14: // a sighting shot fired during the second series
            live.series[1].sightingShots << makeShot(900, 8.1);
            break;
        case 299: // the last shot taken back, then fired again with another score
            live.series.last().shots.removeLast();
            awaitTask(db->sessions().saveSession(live));
            live.series.last().shots << makeShot(i, 10.9);
            break;
        case 500: // a shot of an earlier series changed in place, and that series' total with it
            live.series[3].shots[2].decimalScore = 10.5;
            live.series[3].shots[2].score = 10;
            live.series[3].totalScore += 1;
            break;
        case 600: // a shot that cannot be stored
            live.series.last().shots.last().y = std::numeric_limits<double>::quiet_NaN();
            break;
        case 700: // the last series dropped and started again
            live.series.removeLast();
            awaitTask(db->sessions().saveSession(live));
            live.series << makeSeries(int(live.series.size()), QString(), {makeShot(i, 9.9)});
            break;
        }
        awaitTask(db->sessions().saveSession(live));
        if (i == 0)
            firstShotRow = count(QStringLiteral("SELECT MIN(id) FROM shots"));
        if (i == 650) {
            EXPECT_EQ(count(QStringLiteral("SELECT MIN(id) FROM shots")), firstShotRow) << "the saves rewrote the session";
        }
        if (i == 800) {
            // Deleted behind the store's back: the next save writes the session whole again.
            awaitTask(db->sessions().deleteSession(QStringLiteral("s1")));
        }
    }
    live.status = QStringLiteral("complete");
    awaitTask(db->sessions().saveSession(live));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 998); // one shot could not be stored
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sighting_shots")), 1);

    const QStringList expected = rowsOfOneWholeWrite(live, appDataPath(), QStringLiteral("whole.db"));
    ASSERT_EQ(expected.size(), 1 + 100 + 998 + 1);
    EXPECT_EQ(storedRows(*db), expected);
}

// A session resumed from its stored rows goes on appending, in a new run of the application (a new
// store over the same file) and in the same run (read back through the store that wrote it, an
// earlier shot edited): no shot is lost or stored twice.
TEST_F(SessionStoreTest, AResumedSessionGoesOnWithoutLosingOrDuplicatingAShot)
{
    ScopedVirtualClock vc; // the rows' times stay those of the whole write they are compared with
    Session live = makeSession(QStringLiteral("s1"), QStringLiteral("practice"), MatchMode::practice, {});
    for (int i = 0; i < 25; ++i) {
        fireShot(live, i, 9.3);
        awaitTask(db->sessions().saveSession(live));
    }

    db.reset(); // the application quits and starts again
    db = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
    std::optional<Session> resumed = awaitTask(db->sessions().getSessionById(QStringLiteral("s1")));
    ASSERT_TRUE(resumed);
    ASSERT_EQ(resumed->series.size(), 3);
    for (int i = 25; i < 37; ++i) {
        fireShot(*resumed, i, 10.1);
        awaitTask(db->sessions().saveSession(*resumed));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 37);

    std::optional<Session> again = awaitTask(db->sessions().getSessionById(QStringLiteral("s1")));
    ASSERT_TRUE(again);
    again->series[0].shots[3].decimalScore = 10.6;
    again->series[0].shots[3].score = 10;
    again->series[0].totalScore += 1;
    for (int i = 37; i < 45; ++i) {
        fireShot(*again, i, 9.7);
        awaitTask(db->sessions().saveSession(*again));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 45);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots WHERE decimalScore = 10.6")), 1);
    EXPECT_EQ(storedRows(*db), rowsOfOneWholeWrite(*again, appDataPath(), QStringLiteral("whole.db")));
}

// A save that fails halfway through its writes (at the second of its two new shots, after the
// session's row and the first shot were written) leaves the rows of the last committed save, whole;
// the next save writes what the failed one did not.
TEST_F(SessionStoreTest, ASaveThatFailsHalfwayLeavesTheLastCommittedRowsWhole)
{
    ScopedVirtualClock vc;
    Session live = makeSession(QStringLiteral("s1"), QStringLiteral("practice"), MatchMode::practice, {});
    for (int i = 0; i < 15; ++i) {
        fireShot(live, i, 9.4);
        awaitTask(db->sessions().saveSession(live));
    }
    const QStringList committed = storedRows(*db);

    fireShot(live, 15, 9.8);
    fireShot(live, 16, 10.2); // stored with x = 17.5
    exec(QStringLiteral("CREATE TEMP TRIGGER halfway BEFORE INSERT ON main.shots WHEN NEW.x = 17.5 "
                        "BEGIN SELECT RAISE(ABORT, 'the disk went away'); END"));
    auto failed = Running::start(db->sessions().saveSession(live));
    for (const int wait : {100, 400}) {
        ASSERT_TRUE(waitUntil([&] { return vc->pendingTimers() == 1; }));
        vc->advance(wait);
    }
    ASSERT_TRUE(waitUntil([&] { return failed->done; }));
    EXPECT_TRUE(failed->error);
    EXPECT_EQ(storedRows(*db), committed);

    exec(QStringLiteral("DROP TRIGGER temp.halfway"));
    fireShot(live, 17, 9.9);
    awaitTask(db->sessions().saveSession(live));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 18);
    EXPECT_EQ(storedRows(*db), rowsOfOneWholeWrite(live, appDataPath(), QStringLiteral("whole.db")));
}

TEST_F(SessionStoreTest, SeriesCountsCompleteByTheModesShotCount)
{
    addPlayerRow(QStringLiteral("p1"));
    struct Case
    {
        MatchMode mode;
        int shots;
        int complete;
    };
    // A VO Doridu final fills its series as a final does: five shots in each of the first two.
    const Case cases[] = {{MatchMode::finals, 5, 1}, {MatchMode::finals, 2, 0}, {MatchMode::txFinalsComp, 5, 1},
                          {MatchMode::match60, 10, 1}, {MatchMode::practice, 9, 0}};
    int n = 0;
    for (const Case &c : cases) {
        const QString id = QStringLiteral("c%1").arg(n++);
        awaitTask(db->sessions().saveSession(makeSession(id, QStringLiteral("p1"), c.mode, {makeSeries(0, QString(), shots(c.shots))})));
        EXPECT_EQ(count(QStringLiteral("SELECT isComplete FROM series WHERE sessionId = ?"), {id}), c.complete)
            << storedForm(c.mode).toStdString() << " with " << c.shots;
    }
}

// A series is stored complete when it holds the shots that fill it in the match: two in the
// elimination series of a final, five in a 25 m event (the player's event is the session's).
TEST_F(SessionStoreTest, SeriesCountsCompleteByTheShotsThatFillItInTheMatch)
{
    addPlayerRow(QStringLiteral("air"));
    addPlayerRow(QStringLiteral("rapid"), QStringLiteral("rapidFire25m"));
    struct Case
    {
        const char *player;
        MatchMode mode;
        int index;
        int shots;
        int complete;
    };
    const Case cases[] = {{"air", MatchMode::finals, 2, 2, 1},     {"air", MatchMode::txFinalsComp, 8, 2, 1},
                          {"air", MatchMode::finals, 1, 4, 0},     {"rapid", MatchMode::match60, 0, 5, 1},
                          {"rapid", MatchMode::practice, 3, 4, 0}, {"air", MatchMode::match40, 3, 5, 0}};
    int n = 0;
    for (const Case &c : cases) {
        const QString id = QStringLiteral("c%1").arg(n++);
        awaitTask(db->sessions().saveSession(makeSession(id, QString::fromLatin1(c.player), c.mode, {makeSeries(c.index, QString(), shots(c.shots))})));
        EXPECT_EQ(count(QStringLiteral("SELECT isComplete FROM series WHERE sessionId = ?"), {id}), c.complete)
            << c.player << " " << storedForm(c.mode).toStdString() << " series " << c.index << " with " << c.shots;
    }
}

TEST_F(SessionStoreTest, FailedAttemptsAreRetriedAfter100And400Milliseconds)
{
    addPlayerRow(QStringLiteral("p1"));
    awaitTask(DatabaseTestAccess(*db).worker().database());
    ScopedVirtualClock vc;
    injectFaults(QStringLiteral("sessions"), 2);

    auto save = Running::start(db->sessions().saveSession(makeSession(QStringLiteral("s1"), QStringLiteral("p1"), MatchMode::match60,
                                                           {makeSeries(0, QString(), shots(3))})));
    for (const int wait : {100, 400}) {
        ASSERT_TRUE(waitUntil([&] { return vc->pendingTimers() == 1; }));
        vc->advance(wait - 1);
        EXPECT_EQ(vc->pendingTimers(), 1) << "resumed before " << wait << " ms";
        vc->advance(1);
    }
    ASSERT_TRUE(waitUntil([&] { return save->done; }));
    EXPECT_FALSE(save->error);
    EXPECT_TRUE(sawLine(QStringLiteral("🔄 Waiting 100ms before retry...")));
    EXPECT_TRUE(sawLine(QStringLiteral("🔄 Waiting 400ms before retry...")));
    EXPECT_FALSE(sawLine(QStringLiteral("CRITICAL")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 3);
    EXPECT_TRUE(db->sessions().activeTransactions().isEmpty());
}

// A database that can grow no further fails a save as a full disk does ("database or disk is
// full"): the caller learns that it is the disk, the stored session stays as it was, and the first
// save once there is room again stores the session whole.
TEST_F(SessionStoreTest, AFullDiskFailsTheSaveAsAFullDiskAndTheSaveWithRoomAgainStoresEverything)
{
    awaitTask(DatabaseTestAccess(*db).worker().database());
    Session live = makeSession(QStringLiteral("s1"), QStringLiteral("practice"), MatchMode::practice,
                               {makeSeries(0, QString(), shots(3))});
    awaitTask(db->sessions().saveSession(live));
    const qint64 pages = count(QStringLiteral("PRAGMA page_count"));
    exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    live.series[0].shots = shots(400); // far more than the free room of the file's last pages

    ScopedVirtualClock vc;
    const auto failed = failingSave(vc, db->sessions().saveSession(live));
    ASSERT_TRUE(failed->done);
    ASSERT_TRUE(failed->error);
    try {
        std::rethrow_exception(failed->error);
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.fault(), WriteFault::diskFull) << e.what();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 3);

    exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    awaitTask(db->sessions().saveSession(live));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 400);
}

TEST_F(SessionStoreTest, UnknownPlayerFailsAfterThreeAttemptsWithTheMissingPlayerAsDetails)
{
    awaitTask(DatabaseTestAccess(*db).worker().database());
    ScopedVirtualClock vc;
    const auto save = failingSave(vc, db->sessions().saveSession(makeSession(QStringLiteral("s1"), QStringLiteral("ghost"),
                                                                             MatchMode::match60, {makeSeries(0, QString(), shots(1))})));
    ASSERT_TRUE(save->done);
    ASSERT_TRUE(save->error);
    try {
        std::rethrow_exception(save->error);
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("CRITICAL: Failed to save session after 3 attempts"));
        EXPECT_EQ(e.details().value_or(QString()),
                  QStringLiteral("DatabaseException: CRITICAL: Player ghost does not exist. Cannot save session."));
    }
    EXPECT_TRUE(sawLine(QStringLiteral("💥 CRITICAL: All session save attempts failed for s1")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 0);
}

// A benchmark waiting for such a save with QCoro::waitFor never returned: the error stays inside
// the waited task. Waited for with runTask, as the benchmarks' set-up now waits, the same save ends
// with its error. The retries' waits pass as soon as they are asked for, from inside the wait.
TEST_F(SessionStoreTest, ABlockingWaitOnASaveWithoutItsPlayerRowEndsWithTheSavesError)
{
    awaitTask(DatabaseTestAccess(*db).worker().database());
    ScopedVirtualClock vc;
    QTimer retries;
    retries.setInterval(1);
    QObject::connect(&retries, &QTimer::timeout, [&] {
        if (vc->pendingTimers() > 0)
            vc->advance(400);
    });
    retries.start();
    try {
        runTask(db->sessions().saveSession(makeSession(QStringLiteral("s1"), QStringLiteral("ghost"), MatchMode::match60,
                                            {makeSeries(0, QString(), shots(1))})));
        ADD_FAILURE() << "the save of a session without its player row succeeded";
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("CRITICAL: Failed to save session after 3 attempts"));
        EXPECT_TRUE(e.details().value_or(QString()).contains(QStringLiteral("Player ghost does not exist")));
    }
    EXPECT_TRUE(db->sessions().activeTransactions().isEmpty());
    // The store is not left stuck: once the player exists, the next save of the session is stored.
    addPlayerRow(QStringLiteral("ghost"));
    runTask(db->sessions().saveSession(makeSession(QStringLiteral("s1"), QStringLiteral("ghost"), MatchMode::match60,
                                        {makeSeries(0, QString(), shots(2))})));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 2);
}

TEST_F(SessionStoreTest, PracticeSessionWithoutPlayerIsSavedAtTheFirstAttemptAndCompletes)
{
    awaitTask(db->sessions().saveSession(makeSession(QStringLiteral("s1"), QStringLiteral("practice"), MatchMode::practice,
                                        {makeSeries(0, QString(), shots(2))})));
    EXPECT_FALSE(sawLine(QStringLiteral("Session save attempt")));
    EXPECT_EQ(query(QStringLiteral("SELECT eventType FROM sessions WHERE id = 's1'")).first().value(QStringLiteral("eventType")).toString(),
              QStringLiteral("airPistol10m"));

    awaitTask(db->sessions().completeSession(QStringLiteral("s1"), QStringLiteral("practice"), 19.0));
    EXPECT_EQ(query(QStringLiteral("SELECT status FROM sessions")).first().value(QStringLiteral("status")).toString(),
              QStringLiteral("complete"));
    EXPECT_TRUE(sawLine(QStringLiteral("Practice session - not updating player stats")));
}

TEST_F(SessionStoreTest, RetriedOlderSaveNeverOverwritesANewerOne)
{
    addPlayerRow(QStringLiteral("p1"));
    awaitTask(DatabaseTestAccess(*db).worker().database());
    ScopedVirtualClock vc;
    injectFaults(QStringLiteral("sessions"), 1);

    // The older save fails once and waits to retry; the caller's record changes meanwhile.
    Session live = makeSession(QStringLiteral("s1"), QStringLiteral("p1"), MatchMode::match60, {makeSeries(0, QString(), shots(5))});
    auto older = Running::start(db->sessions().saveSession(live));
    ASSERT_TRUE(waitUntil([&] { return vc->pendingTimers() == 1; }));
    live.series[0].shots << makeShot(5, 10.1) << makeShot(6, 10.4);

    awaitTask(db->sessions().saveSession(live)); // the newer save: 7 shots
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 7);

    vc->advance(100); // the older save's retry
    ASSERT_TRUE(waitUntil([&] { return older->done; }));
    EXPECT_FALSE(older->error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 7);
    EXPECT_TRUE(sawLine(QStringLiteral("a newer save is already stored")));
}

TEST_F(SessionStoreTest, ANewerSaveWhoseCommitsFailDoesNotTurnTheOlderRetryAway)
{
    addPlayerRow(QStringLiteral("p1"));
    awaitTask(DatabaseTestAccess(*db).worker().database());
    ScopedVirtualClock vc;
    static std::atomic<bool> failCommits{false};
    awaitTask(DatabaseTestAccess(*db).run([](SqliteDb &d) {
        sqlite3_commit_hook(d.handle(), [](void *) -> int { return failCommits.load() ? 1 : 0; }, nullptr);
    }));
    injectFaults(QStringLiteral("sessions"), 1);

    // The older save (5 shots) fails once and retries at 100 ms.
    Session live = makeSession(QStringLiteral("s1"), QStringLiteral("p1"), MatchMode::match60, {makeSeries(0, QString(), shots(5))});
    auto older = Running::start(db->sessions().saveSession(live));
    ASSERT_TRUE(waitUntil([&] { return vc->pendingTimers() == 1; }));
    vc->advance(50);

    // The newer save (7 shots) writes, but every commit it reaches fails.
    live.series[0].shots << makeShot(5, 10.1) << makeShot(6, 10.4);
    failCommits = true;
    auto newer = Running::start(db->sessions().saveSession(live));
    ASSERT_TRUE(waitUntil([&] { return vc->pendingTimers() == 2; }));

    failCommits = false;
    vc->advance(50); // the older save's retry, with nothing newer stored
    ASSERT_TRUE(waitUntil([&] { return older->done; }));
    EXPECT_FALSE(older->error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 5);

    failCommits = true;
    vc->advance(50);
    ASSERT_TRUE(waitUntil([&] { return vc->pendingTimers() == 1; }));
    vc->advance(400);
    ASSERT_TRUE(waitUntil([&] { return newer->done; }));
    failCommits = false;
    EXPECT_TRUE(newer->error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 5);
    EXPECT_FALSE(sawLine(QStringLiteral("a newer save is already stored")));
}

TEST_F(SessionStoreTest, TwoSavesOfOneSessionInFlightRunOneAfterTheOtherAndTheLaterOneStays)
{
    addPlayerRow(QStringLiteral("p1"));
    awaitTask(DatabaseTestAccess(*db).worker().database());
    Session live = makeSession(QStringLiteral("s1"), QStringLiteral("p1"), MatchMode::match60, {makeSeries(0, QString(), shots(5))});
    auto first = Running::start(db->sessions().saveSession(live));
    live.series[0].shots << makeShot(5, 10.1);
    auto second = Running::start(db->sessions().saveSession(live));
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    EXPECT_FALSE(first->error);
    EXPECT_FALSE(second->error);
    EXPECT_TRUE(sawLine(QStringLiteral("WARNING: Nested transaction detected for save_session_s1")));
    EXPECT_TRUE(db->sessions().activeTransactions().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 6);
}

TEST_F(SessionStoreTest, SaveWorksOnTheRecordAsItWasWhenCalled)
{
    addPlayerRow(QStringLiteral("p1"));
    awaitTask(DatabaseTestAccess(*db).worker().database());
    ScopedVirtualClock vc;
    injectFaults(QStringLiteral("sessions"), 1);
    Session live = makeSession(QStringLiteral("s1"), QStringLiteral("p1"), MatchMode::match60, {makeSeries(0, QString(), shots(5))});
    auto save = Running::start(db->sessions().saveSession(live));
    ASSERT_TRUE(waitUntil([&] { return vc->pendingTimers() == 1; }));
    live.series[0].shots.clear();
    vc->advance(100);
    ASSERT_TRUE(waitUntil([&] { return save->done; }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots")), 5);
}

TEST_F(SessionStoreTest, EventRepairOfThePlayerRowIsUndoneWithAFailedSave)
{
    addPlayerRow(QStringLiteral("p1"), QVariant(), QStringLiteral("1357"), 0);
    awaitTask(DatabaseTestAccess(*db).worker().database());
    {
        ScopedVirtualClock vc;
        injectFaults(QStringLiteral("shots"), 3);
        auto save = Running::start(db->sessions().saveSession(makeSession(QStringLiteral("s1"), QStringLiteral("p1"), MatchMode::match60,
                                                               {makeSeries(0, QString(), shots(2))})));
        for (const int wait : {100, 400}) {
            ASSERT_TRUE(waitUntil([&] { return vc->pendingTimers() == 1; }));
            vc->advance(wait);
        }
        ASSERT_TRUE(waitUntil([&] { return save->done; }));
        EXPECT_TRUE(save->error);
    }
    EXPECT_TRUE(query(QStringLiteral("SELECT eventType FROM players")).first().value(QStringLiteral("eventType")).isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM series")), 0);

    awaitTask(db->sessions().saveSession(makeSession(QStringLiteral("s1"), QStringLiteral("p1"), MatchMode::match60,
                                        {makeSeries(0, QString(), shots(2))})));
    EXPECT_EQ(query(QStringLiteral("SELECT eventType FROM players")).first().value(QStringLiteral("eventType")).toString(),
              QStringLiteral("airRifle10m"));
    EXPECT_EQ(query(QStringLiteral("SELECT eventType FROM sessions")).first().value(QStringLiteral("eventType")).toString(),
              QStringLiteral("airRifle10m"));
}

TEST_F(SessionStoreTest, MetadataUpdateCreatesTheResumeRecordAndKeepsTheFinalsState)
{
    SessionMetadata metadata;
    metadata.id = QStringLiteral("s1_meta");
    metadata.sessionId = QStringLiteral("s1");
    metadata.seriesCompleted = 2;
    metadata.shotsFired = 17;
    metadata.timeElapsed = 600;
    metadata.timeRemaining = 3000;
    awaitTask(db->sessions().updateSessionMetadata(metadata));
    auto row = awaitTask(db->sessions().getSessionMetadata(QStringLiteral("s1")));
    EXPECT_EQ(row.value(QStringLiteral("id")).toString(), QStringLiteral("s1_meta"));
    EXPECT_EQ(row.value(QStringLiteral("shotsFired")).toInt(), 17);

    awaitTask(db->sessions().saveFinalsState(QStringLiteral("s1"), {{QStringLiteral("currentPhase"), QStringLiteral("FinalsPhase.match")},
                                                       {QStringLiteral("timeLimit"), 250}}));
    awaitTask(db->sessions().updateSessionMetadata(metadata.copyWith(3, 18, 650, 2950)));
    row = awaitTask(db->sessions().getSessionMetadata(QStringLiteral("s1")));
    EXPECT_EQ(row.value(QStringLiteral("seriesCompleted")).toInt(), 3);
    EXPECT_EQ(row.value(QStringLiteral("timeRemaining")).toInt(), 2950);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM session_metadata")), 1);
    const auto state = awaitTask(db->sessions().loadFinalsState(QStringLiteral("s1")));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->value(QStringLiteral("timeLimit")).toInt(), 250);
    EXPECT_EQ(state->value(QStringLiteral("currentPhase")).toString(), QStringLiteral("FinalsPhase.match"));
}

TEST_F(SessionStoreTest, FinalsStateOfAnUnknownSessionCreatesItsBasicRows)
{
    awaitTask(db->sessions().saveFinalsState(QStringLiteral("f1"), {{QStringLiteral("playerId"), QStringLiteral("p9")}}));
    awaitTask(db->sessions().saveFinalsState(QStringLiteral("f2"), {{QStringLiteral("timeLimit"), 10}}));
    const SqlRow f1 = query(QStringLiteral("SELECT * FROM sessions WHERE id = 'f1'")).first();
    EXPECT_EQ(f1.value(QStringLiteral("playerId")).toString(), QStringLiteral("p9"));
    EXPECT_EQ(f1.value(QStringLiteral("matchType")).toString(), QStringLiteral("MatchMode.finals"));
    EXPECT_EQ(f1.value(QStringLiteral("status")).toString(), QStringLiteral("in_progress"));
    EXPECT_EQ(f1.value(QStringLiteral("isPaused")).toInt(), 1);
    EXPECT_EQ(query(QStringLiteral("SELECT playerId FROM sessions WHERE id = 'f2'")).first().value(QStringLiteral("playerId")).toString(),
              QStringLiteral("unknown"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM session_metadata WHERE id = 'f1_meta' AND finals_state IS NOT NULL")), 1);

    try {
        awaitTask(db->sessions().saveFinalsState(QString(), {}));
        FAIL() << "an empty session id must be refused";
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Failed to save finals state"));
        EXPECT_EQ(e.details().value_or(QString()), QStringLiteral("DatabaseException: Session ID cannot be empty"));
    }
}

TEST_F(SessionStoreTest, LoadingFinalsStateCreatesTheMissingRowAndRejectsANonObject)
{
    EXPECT_FALSE(awaitTask(db->sessions().loadFinalsState(QStringLiteral("s1"))));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM session_metadata WHERE id = 's1_meta'")), 1);
    EXPECT_FALSE(awaitTask(db->sessions().loadFinalsState(QStringLiteral("s1"))));
    EXPECT_TRUE(sawLine(QStringLiteral("No finals state found")));

    exec(QStringLiteral("UPDATE session_metadata SET finals_state = '[1,2]'"));
    EXPECT_FALSE(awaitTask(db->sessions().loadFinalsState(QStringLiteral("s1"))));
    EXPECT_TRUE(sawLine(QStringLiteral("Error loading finals state: ")));
}

} // namespace

// The stored figures of an event follow what is stored of its complete sessions, whichever lands
// first of the completion and the save that holds the match's last shot: the completion read
// before that save (as the screen runs them) counts the match without its last shot, the save
// puts it right; a second session's save brings its average in.
TEST_F(SessionStoreTest, EventFiguresOfACompletedMatchCountItsLastShot)
{
    addPlayerRow(QStringLiteral("p1"), QStringLiteral("airRifle10m"));
    exec(QStringLiteral("INSERT INTO player_events (playerId, eventType, addedAt) VALUES ('p1', 'airRifle10m', 'x')"));
    const auto figures = [&] {
        const SqlRow row = query(QStringLiteral("SELECT bestScore, avgScore, totalSessions FROM player_events")).first();
        return std::tuple(row.value(QStringLiteral("bestScore")).toDouble(), row.value(QStringLiteral("avgScore")).toDouble(),
                          row.value(QStringLiteral("totalSessions")).toInt());
    };
    const auto match = [](const QString &id, int filed, double lastShot) {
        QList<Shot> filedShots = shots(filed);
        if (lastShot > 0)
            filedShots << makeShot(filed, lastShot);
        Session s = makeSession(id, QStringLiteral("p1"), MatchMode::match40,
                                {Series(0, id + QStringLiteral("_0"), id, filedShots, {}, 0, 0.0)});
        s.eventType = EventType::airRifle10m;
        s.totalDecimalScore = 9.5 * filed + lastShot;
        s.shotsRemaining = 40 - int(filedShots.size());
        return s;
    };

    awaitTask(db->sessions().saveSession(match(QStringLiteral("a"), 9, 0.0)));   // 85.5, the last shot to come
    awaitTask(db->sessions().completeSession(QStringLiteral("a"), QStringLiteral("p1"), 95.7));
    EXPECT_EQ(figures(), std::tuple(85.5, 85.5, 1)) << "the completion counts what is stored";
    Session a = match(QStringLiteral("a"), 9, 10.2);                               // 95.7
    a.status = QStringLiteral("complete");
    a.currentPhase = MatchPhase::complete;
    awaitTask(db->sessions().saveSession(a));
    EXPECT_EQ(figures(), std::tuple(95.7, 95.7, 1));

    Session b = match(QStringLiteral("b"), 9, 9.8);                                // 95.3
    awaitTask(db->sessions().saveSession(b));
    EXPECT_EQ(figures(), std::tuple(95.7, 95.7, 1)) << "a session in progress does not count";
    b.status = QStringLiteral("complete");
    awaitTask(db->sessions().saveSession(b));
    EXPECT_EQ(figures(), std::tuple(95.7, 95.5, 2));
}
