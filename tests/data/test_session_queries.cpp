// Session queries, completion and deletion on a real database file.

#include "reference_readers.h"
#include "database_test_access.h"
#include "stores_test_support.h"

#include "data/player_history_reader.h"

#include <QRegularExpression>
#include <QSemaphore>

namespace {

// Everything a read session carries, as text; the random id of a stand-in series is masked.
QString describe(const QList<Session> &sessions)
{
    // Matches a bare lower-case UUID and nothing longer, since both ends are anchored. The ids the
    // tests write themselves, such as "ok02" or "badShot0", therefore stay visible in the text,
    // while random ids, which would differ between two reads of the same rows, cannot make equal
    // sessions compare unequal.
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    QStringList out;
    for (const Session &session : sessions) {
        // The first arg() call takes four strings and fills %1 to %4 in one pass; the later calls
        // each fill the lowest marker still open. The order of the calls is thus the order of the
        // fields, and a new field needs both a marker and a call in the matching place.
        out << QStringLiteral("session %1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(session.id, session.playerId, storedForm(session.matchType), session.status)
                   .arg(session.totalScore)
                   .arg(session.totalDecimalScore)
                   .arg(session.startTime.toMSecsSinceEpoch())
                   .arg(session.lastUpdated.toMSecsSinceEpoch());
        for (const Series &series : session.series) {
            // A missing start or end is written as -1, so that an absent time and the epoch (0)
            // give different text. The tests rely on this because one of the readers turns
            // unreadable times into the epoch.
            out << QStringLiteral(" series %1 %2 %3 %4 %5 %6 %7")
                       .arg(series.seriesIndex)
                       .arg(uuid.match(series.id).hasMatch() ? QStringLiteral("<uuid>") : series.id, series.sessionId)
                       .arg(series.totalScore)
                       .arg(series.decimalTotalScore)
                       .arg(series.startTime ? series.startTime->toMSecsSinceEpoch() : -1)
                       .arg(series.endTime ? series.endTime->toMSecsSinceEpoch() : -1);
            // Match shots come first, then sighting shots, in the order the reader gave them.
            // Nothing is sorted here, so a reader that returns shots in the wrong order yields
            // different text. The leading type number is what tells the two lists apart.
            for (const QList<Shot> *list : {&series.shots, &series.sightingShots})
                for (const Shot &shot : *list)
                    out << QStringLiteral("  shot %1 %2 %3 %4 %5 %6 %7 %8 %9")
                               .arg(int(shot.type))
                               .arg(shot.shotIndex)
                               .arg(shot.x)
                               .arg(shot.y)
                               .arg(shot.score)
                               .arg(shot.decimalScore)
                               .arg(shot.timestamp.toMSecsSinceEpoch())
                               .arg(shot.isInnerTen)
                               .arg(shot.focusLevel ? QString::number(*shot.focusLevel) : QStringLiteral("-"))
                    + (shot.eyeBlinkDetected ? QStringLiteral(" blink") : QString());
        }
    }
    return out.join(QLatin1Char('\n'));
}

// Adds helpers that write rows with plain SQL instead of going through the stores. That way a test
// can plant values a store would not write, choose the insertion order freely, and leave the
// columns not named here to the defaults of the schema.
class SessionQueryTest : public StoreTest
{
protected:
    // The start text is bound four times: as startTime and as the three bookkeeping times. It is
    // not checked, so text that is no time at all can be stored. The order of the bound values
    // must follow the column list, with currentPhase left out because it is a literal.
    void addSessionRow(const QString &id, const QString &playerId, const QString &mode, const QString &start,
                       const QString &status = QStringLiteral("in_progress"), double decimal = 0.0, int duration = 0,
                       const QString &eventType = QStringLiteral("airPistol10m"))
    {
        exec(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, eventType, status, totalDecimalScore, startTime, "
                            "duration, currentPhase, lastUpdated, createdAt, updatedAt) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'MatchPhase.match', ?, ?, ?)"),
             {id, playerId, mode, eventType, status, decimal, start, duration, start, start, start});
    }
    void addSeriesRow(const QString &id, const QString &sessionId, int index)
    {
        exec(QStringLiteral("INSERT INTO series (id, sessionId, seriesIndex) VALUES (?, ?, ?)"), {id, sessionId, index});
    }
    // The table name goes in through arg() because SQL cannot bind an identifier; shots and
    // sighting_shots both have the columns used here. Timestamp and x are variants so that a test
    // can store text where a number belongs, which SQLite keeps as text when it cannot convert it.
    void addShotRow(const QString &table, const QString &seriesId, int index, const QVariant &timestamp = qint64(1772355600000),
                    const QVariant &x = 1.0)
    {
        exec(QStringLiteral("INSERT INTO %1 (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
                            "VALUES (?, ?, 2.0, 10, 10.3, 1, ?, ?)")
                 .arg(table),
             {seriesId, x, timestamp, index});
    }
};

// One bad row must cost the player just that session, not the whole list. The rows are inserted in
// an order that differs from the expected one at all three levels, so a reader that returned them
// as inserted would fail.
TEST_F(SessionQueryTest, PlayerListSkipsAnUnreadableSessionAndKeepsTheRestNewestFirst)
{
    addSessionRow(QStringLiteral("old"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"), QStringLiteral("2026-01-01T09:00:00.000"));
    addSessionRow(QStringLiteral("bad"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"), QStringLiteral("not a time"));
    addSessionRow(QStringLiteral("new"), QStringLiteral("p1"), QStringLiteral("MatchMode.match40"), QStringLiteral("2026-02-01T09:00:00.000"));
    // The newest session of all belongs to another player. Without the filter on the player it
    // would come first and make the list one too long.
    addSessionRow(QStringLiteral("other"), QStringLiteral("p2"), QStringLiteral("MatchMode.match40"), QStringLiteral("2026-02-02T09:00:00.000"));
    // Series go in as 2, 0, 1 and the shots of series 0 as 2, 1, so the checks below hold only if
    // the reader sorts by seriesIndex and shotIndex.
    addSeriesRow(QStringLiteral("s2"), QStringLiteral("new"), 2);
    addSeriesRow(QStringLiteral("s0"), QStringLiteral("new"), 0);
    addSeriesRow(QStringLiteral("s1"), QStringLiteral("new"), 1);
    addShotRow(QStringLiteral("shots"), QStringLiteral("s0"), 2);
    addShotRow(QStringLiteral("shots"), QStringLiteral("s0"), 1);

    const auto sessions = awaitTask(db->sessions().getAllPlayerSessions(QStringLiteral("p1")));
    // Sizes are asserted rather than expected, because the indexing that follows would run past
    // the end of a shorter list.
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions[0].id, QStringLiteral("new"));
    EXPECT_EQ(sessions[1].id, QStringLiteral("old"));
    ASSERT_EQ(sessions[0].series.size(), 3);
    EXPECT_EQ(sessions[0].series[0].seriesIndex, 0);
    EXPECT_EQ(sessions[0].series[2].seriesIndex, 2);
    ASSERT_EQ(sessions[0].series[0].shots.size(), 2);
    EXPECT_EQ(sessions[0].series[0].shots[0].shotIndex, 1);
}

// Reading one session by id and reading a player's sessions of one mode differ on purpose in how
// they take damaged shot rows. This pins both behaviours, so that neither is changed to match the
// other by accident.
TEST_F(SessionQueryTest, TheTwoReadersTreatOddShotRowsAsEachOfThemShould)
{
    // Holds the clock still. The full reader falls back to the current time for an unreadable
    // timestamp, and only a fixed clock lets the test compare that fallback exactly.
    ScopedVirtualClock vc(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    addSessionRow(QStringLiteral("m40"), QStringLiteral("p1"), QStringLiteral("MatchMode.match40"), QStringLiteral("2026-02-01T09:00:00.000"));
    addSessionRow(QStringLiteral("m60"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"), QStringLiteral("2026-02-02T09:00:00.000"));
    addSessionRow(QStringLiteral("broken"), QStringLiteral("p1"), QStringLiteral("MatchMode.match40"), QStringLiteral("2026-01-02T09:00:00.000"));
    addSeriesRow(QStringLiteral("a"), QStringLiteral("m40"), 0);
    // Three forms of timestamp in one series: whole milliseconds, ISO text, and text that is no
    // time.
    addShotRow(QStringLiteral("shots"), QStringLiteral("a"), 0, qint64(1700000000000));
    addShotRow(QStringLiteral("shots"), QStringLiteral("a"), 1, QStringLiteral("2026-02-01T09:05:00.000"));
    addShotRow(QStringLiteral("sighting_shots"), QStringLiteral("a"), 0, QStringLiteral("garbage"));
    addSeriesRow(QStringLiteral("b"), QStringLiteral("broken"), 0);
    addShotRow(QStringLiteral("shots"), QStringLiteral("b"), 0);
    // Here the coordinate is the unreadable value, not the time. A shot without a position cannot
    // be mended by a fallback, so the readers have to drop something: the shot or the whole
    // session.
    addShotRow(QStringLiteral("shots"), QStringLiteral("b"), 1, qint64(1), QStringLiteral("abc"));

    const auto byId = awaitTask(db->sessions().getSessionById(QStringLiteral("m40")));
    ASSERT_TRUE(byId);
    const auto &full = byId->series[0];
    ASSERT_EQ(full.shots.size(), 2);
    EXPECT_EQ(full.shots[0].timestamp.toMSecsSinceEpoch(), 1700000000000);
    EXPECT_EQ(full.shots[1].timestamp, QDateTime(QDate(2026, 2, 1), QTime(9, 5)));
    ASSERT_EQ(full.sightingShots.size(), 1);
    EXPECT_EQ(full.sightingShots[0].timestamp, vc->now()); // unreadable text: the time of reading

    // The full reader drops only the bad shot; the per-mode reader leaves the session out.
    const auto broken = awaitTask(db->sessions().getSessionById(QStringLiteral("broken")));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->series[0].shots.size(), 1);

    // Two match40 sessions are stored for p1, "m40" and "broken", and one comes back. The odd
    // timestamps in "m40" do not count as damage for this reader; the bad coordinate in "broken"
    // does.
    const auto perMode = awaitTask(db->sessions().getAllSessionsByMatchType(QStringLiteral("p1"), MatchMode::match40));
    ASSERT_EQ(perMode.size(), 1);
    EXPECT_EQ(perMode[0].id, QStringLiteral("m40"));
    const auto &strict = perMode[0].series[0];
    EXPECT_EQ(strict.shots[0].timestamp.toMSecsSinceEpoch(), 1700000000000);
    EXPECT_EQ(strict.shots[1].timestamp.toMSecsSinceEpoch(), 0); // ISO text: the epoch
    EXPECT_EQ(strict.sightingShots[0].timestamp.toMSecsSinceEpoch(), 0);
    // Leaving a session out must not happen silently: the error line has to have been logged.
    EXPECT_TRUE(sawLine(QStringLiteral("Error loading session: ")));
    EXPECT_EQ(awaitTask(db->sessions().getAllSessionsByMatchType(QStringLiteral("p1"), MatchMode::match60)).size(), 1);
}

// Checks the readers against ReferenceReaders on the same rows, by comparing the text from
// describe(). The expected result for each odd row is thus not spelled out here; it is whatever
// the reference makes of it.
TEST_F(SessionQueryTest, BatchedReadsGiveWhatSessionBySessionReadingGaveOnOddRows)
{
    // Unreadable shot times can become the time of reading. With the clock held still, two reads
    // of one row give the same milliseconds and their texts can be compared.
    ScopedVirtualClock vc(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    const QString m40 = QStringLiteral("MatchMode.match40");
    const QString m60 = QStringLiteral("MatchMode.match60");
    // Sound sessions of both modes, their rows written out of order, and another player's session
    // whose rows must not leak into this player's.
    for (int i = 0; i < 6; ++i) {
        // Even numbers become match60 and odd ones match40, so each mode gets three sound
        // sessions. The day runs from 10 to 15 February, giving each session its own place in the
        // order by start.
        const QString id = QStringLiteral("ok%1").arg(i);
        addSessionRow(id, QStringLiteral("p1"), i % 2 ? m40 : m60, QStringLiteral("2026-02-%1T09:00:00.000").arg(10 + i, 2, 10, QLatin1Char('0')));
        for (int s = 2; s >= 0; --s) {
            addSeriesRow(id + QString::number(s), id, s);
            // Each shot of a series gets its own timestamp and x, for example x = 4.0 for index 3
            // and 1.0 for index 0. A shot put under the wrong index therefore shows up in the
            // text.
            for (int k = 3; k >= 0; --k)
                addShotRow(QStringLiteral("shots"), id + QString::number(s), k, qint64(1772355600000 + k), 1.0 + k);
            addShotRow(QStringLiteral("sighting_shots"), id + QString::number(s), 0);
        }
    }
    // A match40 session, newer than p1's, so it would show in the full list and in the match40
    // list if the filter on the player failed.
    addSessionRow(QStringLiteral("theirs"), QStringLiteral("p2"), m40, QStringLiteral("2026-02-20T09:00:00.000"));
    addSeriesRow(QStringLiteral("theirs0"), QStringLiteral("theirs"), 0);
    addShotRow(QStringLiteral("shots"), QStringLiteral("theirs0"), 0);

    // Odd rows, one kind per session.
    const QStringList odd{QStringLiteral("badShot"), QStringLiteral("badTimes"), QStringLiteral("badSeriesTotal"),
                          QStringLiteral("badSeriesIndex"), QStringLiteral("numericSeriesId"), QStringLiteral("badStart"),
                          QStringLiteral("realIndexes"), QStringLiteral("noSeries")};
    for (int i = 0; i < odd.size(); ++i) {
        addSessionRow(odd[i], QStringLiteral("p1"), i % 2 ? m40 : m60, QStringLiteral("2026-01-%1T09:00:00.000").arg(10 + i, 2, 10, QLatin1Char('0')));
        // The last session keeps no series row at all, to cover reading a session whose series
        // query finds nothing.
        if (odd[i] != QLatin1String("noSeries")) {
            addSeriesRow(odd[i] + QStringLiteral("0"), odd[i], 0);
            addShotRow(QStringLiteral("shots"), odd[i] + QStringLiteral("0"), 0);
        }
    }
    addShotRow(QStringLiteral("shots"), QStringLiteral("badShot0"), 1, qint64(1), QStringLiteral("abc"));
    // The first shot of this session keeps its good time. The further rows hold unreadable words,
    // ISO text and text made of digits, so several ways of reading a time meet in one series.
    addShotRow(QStringLiteral("shots"), QStringLiteral("badTimes0"), 1, QStringLiteral("garbage"));
    addShotRow(QStringLiteral("shots"), QStringLiteral("badTimes0"), 2, QStringLiteral("2026-02-01T09:05:00.000"));
    addShotRow(QStringLiteral("sighting_shots"), QStringLiteral("badTimes0"), 0, QStringLiteral("12345"));
    // Gives one shot a focus level and a detected blink, so that the compared text also covers the
    // optional fields, which the other shots here leave unset.
    exec(QStringLiteral("UPDATE shots SET focus_level = 0.75, eye_blink_detected = 1 WHERE seriesId = 'badTimes0' AND shotIndex = 2"));
    exec(QStringLiteral("UPDATE series SET decimalTotalScore = 'x' WHERE id = 'badSeriesTotal0'"));
    exec(QStringLiteral("UPDATE series SET seriesIndex = 'first' WHERE id = 'badSeriesIndex0'"));
    // A second series whose id is given as a number instead of text. Readers that look up shots or
    // group rows by series id have to cope with it.
    exec(QStringLiteral("INSERT INTO series (id, sessionId, seriesIndex) VALUES (7, 'numericSeriesId', 1)"));
    // The start is damaged after the normal insert, which leaves the session's other times
    // readable. Only startTime decides that this session is dropped.
    exec(QStringLiteral("UPDATE sessions SET startTime = 'not a time' WHERE id = 'badStart'"));
    // A fractional index and an end that is no time. How 1.5 is cut to a whole number has to be
    // the same in the batched reader and in the reference.
    exec(QStringLiteral("UPDATE series SET seriesIndex = 1.5, endTime = 'late' WHERE id = 'realIndexes0'"));
    addShotRow(QStringLiteral("shots"), QStringLiteral("realIndexes0"), 1);
    // Must come after the insert above, since it finds the row by shotIndex = 1 and then changes
    // that very value to 2.7.
    exec(QStringLiteral("UPDATE shots SET shotIndex = 2.7, score = 9.9 WHERE seriesId = 'realIndexes0' AND shotIndex = 1"));

    // Runs the reference reader on the database under test, so both sides see the same file. The
    // mode is captured by value, so the job holds its own copy of the text.
    const auto reference = [&](const QString &mode) {
        return awaitTask(DatabaseTestAccess(*db).run([mode](SqliteDb &d) { return ReferenceReaders::read(d, QStringLiteral("p1"), mode); }));
    };
    const QList<Session> all = awaitTask(db->sessions().getAllPlayerSessions(QStringLiteral("p1")));
    // Six sound sessions and eight odd ones make 14, less "badStart".
    EXPECT_EQ(all.size(), 13); // every session but the one whose start cannot be read
    // Compared as std::string so that a failure prints the differing lines as readable text.
    EXPECT_EQ(describe(all).toStdString(), describe(reference(QString())).toStdString());
    for (MatchMode mode : {MatchMode::match40, MatchMode::match60}) {
        const QList<Session> strict = awaitTask(db->sessions().getAllSessionsByMatchType(QStringLiteral("p1"), mode));
        // Guards against an empty match: two empty lists would be equal too. Three is the number
        // of sound sessions of each mode; how many odd ones join them is left to the comparison
        // with the reference.
        EXPECT_GE(strict.size(), 3);
        EXPECT_EQ(describe(strict).toStdString(), describe(reference(storedForm(mode))).toStdString());
    }
    // One session read alone is the same as read with the others.
    for (const Session &session : all) {
        // Covers the single read for all 13 sessions, the damaged ones included, by describing
        // each as a list of one.
        const auto alone = awaitTask(db->sessions().getSessionById(session.id));
        ASSERT_TRUE(alone);
        EXPECT_EQ(describe({*alone}).toStdString(), describe({session}).toStdString());
    }
}

// Marking a session complete and adding it to the player's totals must succeed or fail together.
// The test first breaks the second half, then lets the completion through, then repeats it.
TEST_F(SessionQueryTest, CompletionAddsToTheTotalsOnceInOneStep)
{
    addPlayerRow(QStringLiteral("p1"));
    // Starting figures for the sums below: four sessions averaging 95.0 make 380.0 points in all.
    exec(QStringLiteral("UPDATE players SET totalSessions = 4, averageScore = 95.0, bestScore = 98.5, totalTrainingTime = 10"));
    addSessionRow(QStringLiteral("s1"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"), QStringLiteral("2026-02-01T09:00:00.000"),
                  QStringLiteral("in_progress"), 0.0, 150);
    addSessionRow(QStringLiteral("s2"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"), QStringLiteral("2026-02-02T09:00:00.000"));

    // A completion whose totals cannot be written leaves the session open as well, so that the
    // next completion still counts it.
    exec(QStringLiteral("CREATE TEMP TRIGGER refuse_totals BEFORE UPDATE ON main.players BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    // The failure is reported through the log and not thrown, so this await returns normally and
    // the outcome has to be read from the rows.
    awaitTask(db->sessions().completeSession(QStringLiteral("s1"), QStringLiteral("p1"), 100.2));
    EXPECT_TRUE(sawLine(QStringLiteral("Error completing session: ")));
    EXPECT_EQ(query(QStringLiteral("SELECT status FROM sessions WHERE id = 's1'")).first().value(QStringLiteral("status")).toString(),
              QStringLiteral("in_progress"));
    EXPECT_EQ(count(QStringLiteral("SELECT totalSessions FROM players")), 4);
    // The trigger has to go before the next try, which updates the same table. It lives in the
    // temp schema and is dropped by that name.
    exec(QStringLiteral("DROP TRIGGER temp.refuse_totals"));

    awaitTask(db->sessions().completeSession(QStringLiteral("s1"), QStringLiteral("p1"), 100.2));
    auto player = query(QStringLiteral("SELECT * FROM players")).first();
    // Expected figures: 4 + 1 = 5 sessions; best 100.2, as it beats 98.5; average (4 × 95.0 +
    // 100.2) / 5 = 480.2 / 5 = 96.04; training time 10 + 2 = 12, since the duration of 150 seconds
    // gives two whole minutes.
    EXPECT_EQ(player.value(QStringLiteral("totalSessions")).toInt(), 5);
    EXPECT_DOUBLE_EQ(player.value(QStringLiteral("bestScore")).toDouble(), 100.2);
    EXPECT_NEAR(player.value(QStringLiteral("averageScore")).toDouble(), 96.04, 1e-9);
    EXPECT_EQ(player.value(QStringLiteral("totalTrainingTime")).toInt(), 12);
    EXPECT_EQ(query(QStringLiteral("SELECT status FROM sessions WHERE id = 's1'")).first().value(QStringLiteral("status")).toString(),
              QStringLiteral("complete"));

    // A second completion of the same session adds nothing.
    awaitTask(db->sessions().completeSession(QStringLiteral("s1"), QStringLiteral("p1"), 100.2));
    EXPECT_EQ(count(QStringLiteral("SELECT totalSessions FROM players")), 5);

    // A different session does count, but its 90.0 lies below the best, which must stay at 100.2.
    awaitTask(db->sessions().completeSession(QStringLiteral("s2"), QStringLiteral("p1"), 90.0));
    player = query(QStringLiteral("SELECT * FROM players")).first();
    EXPECT_EQ(player.value(QStringLiteral("totalSessions")).toInt(), 6);
    EXPECT_DOUBLE_EQ(player.value(QStringLiteral("bestScore")).toDouble(), 100.2);
}

// The totals follow the sessions stored complete, whichever of the completion and the save that
// stores the session complete comes first, and whether or not the completion failed (a full disk):
// each session is counted once, however often either is repeated.
TEST_F(SessionQueryTest, ASessionStoredCompleteIsCountedOnceWhicheverWriteStoresItSo)
{
    // completeSave stores a session that already has a row as complete; firstSaveComplete is the
    // very first write of the session. The save itself is the same call; what differs is whether a
    // row was there before.
    enum class Step { failedCompletion, completion, completeSave, firstSaveComplete };
    struct Case
    {
        const char *name;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"the completion fails, the save tried again stores it complete", {Step::failedCompletion, Step::completeSave}},
        {"the save stores it complete before the completion", {Step::completeSave, Step::completion}},
        {"the completion before the save", {Step::completion, Step::completeSave}},
        {"its first save stores it complete: rows that come whole, not counted", {Step::failedCompletion, Step::firstSaveComplete}},
    };
    // The player's event and the event of the sessions are the same, so the saves and completions
    // below have an event row whose figures they can move.
    addPlayerRow(QStringLiteral("p1"), QStringLiteral("airRifle10m"));
    exec(QStringLiteral("INSERT INTO player_events (playerId, eventType, isPrimary, bestScore, avgScore, totalSessions, addedAt) "
                        "VALUES ('p1', 'airRifle10m', 1, 0, 0, 0, '2026-01-01T10:00:00.000')"));
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the player's totals back before each case, so the same figures can be expected
        // every time. The sessions and the event row are not reset and keep growing from case to
        // case.
        exec(QStringLiteral("UPDATE players SET totalSessions = 1, bestScore = 558.5, averageScore = 558.5, totalTrainingTime = 60"));
        Session session;
        session.id = QStringLiteral("m%1").arg(index++);
        session.playerId = QStringLiteral("p1");
        session.matchType = MatchMode::match60;
        session.eventType = EventType::airRifle10m;
        session.startTime = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        // 3000 seconds are 50 minutes, which lifts the training time from 60 to 110 when the
        // session is counted.
        session.elapsedTime = 3000;
        session.totalScore = 540;
        session.totalDecimalScore = 560.7;
        session.series << Series(0, session.id + QStringLiteral("_0"), session.id);
        // Except in the last case, the session is first stored while still open. In the last case
        // no row exists yet, so the completion finds nothing to mark complete.
        if (!c.steps.contains(Step::firstSaveComplete))
            awaitTask(db->sessions().saveSession(session));
        for (const Step step : c.steps) {
            // This time the update of the session row itself is refused, where the previous test
            // refused the update of the player.
            if (step == Step::failedCompletion)
                exec(QStringLiteral("CREATE TEMP TRIGGER full_disk BEFORE UPDATE ON main.sessions BEGIN "
                                    "SELECT RAISE(ABORT, 'database or disk is full'); END"));
            if (step == Step::failedCompletion || step == Step::completion)
                awaitTask(db->sessions().completeSession(session.id, session.playerId, session.totalDecimalScore));
            if (step == Step::failedCompletion) {
                // Dropped before the next step, because a save that updates the stored session
                // would be refused as well.
                exec(QStringLiteral("DROP TRIGGER temp.full_disk"));
                ASSERT_EQ(count(QStringLiteral("SELECT totalSessions FROM players")), 1) << "the failed completion counted nothing";
            }
            if (step == Step::completeSave || step == Step::firstSaveComplete) {
                // The status stays on the object, and every case has such a step. The repeated
                // saves after the steps therefore store the session as complete again.
                session.status = QStringLiteral("complete");
                awaitTask(db->sessions().saveSession(session));
            }
        }
        // Puts the player's totals before the bar and the event's figures after it, so one
        // comparison checks both and a failure prints them side by side.
        const auto totals = [&] {
            const SqlRow player = query(QStringLiteral("SELECT * FROM players")).first();
            const SqlRow event = query(QStringLiteral("SELECT * FROM player_events")).first();
            return QStringLiteral("%1 %2 %3 %4 | %5 %6")
                .arg(player.value(QStringLiteral("totalSessions")).toInt())
                .arg(player.value(QStringLiteral("bestScore")).toDouble())
                .arg(player.value(QStringLiteral("averageScore")).toDouble())
                .arg(player.value(QStringLiteral("totalTrainingTime")).toInt())
                .arg(event.value(QStringLiteral("totalSessions")).toInt())
                .arg(event.value(QStringLiteral("bestScore")).toDouble())
                .toStdString();
        };
        // A session counted once gives 1 + 1 = 2 sessions, best 560.7, average (558.5 + 560.7) / 2
        // = 559.6 and 60 + 50 = 110 minutes. Rows that arrive complete leave the player's totals
        // as they were, yet still show in the event's figures. The event count equals index,
        // already raised for this case: one more complete session per case.
        const bool wholeRows = c.steps.contains(Step::firstSaveComplete);
        const std::string counted = (wholeRows ? QStringLiteral("1 558.5 558.5 60 | %1 560.7")
                                               : QStringLiteral("2 560.7 559.6 110 | %1 560.7"))
                                        .arg(index)
                                        .toStdString();
        EXPECT_EQ(totals(), counted);
        // Repeated, neither write counts it again.
        awaitTask(db->sessions().saveSession(session));
        // Both writes are repeated in turn, because each has its own chance of counting a session
        // that is already counted.
        awaitTask(db->sessions().completeSession(session.id, session.playerId, session.totalDecimalScore));
        awaitTask(db->sessions().saveSession(session));
        EXPECT_EQ(totals(), counted);
    }
}

// Decimal totals whose binary sums drift off their tenths (ten 10.9 add up to 109.00000000000003)
// are stored exact, and rows a file already holds with the drift read back exact: the session and
// series totals, the player's best and average, an event's figures.
TEST_F(SessionQueryTest, DecimalTotalsAreStoredAndReadExactToTheirTenths)
{
    addPlayerRow(QStringLiteral("p1"));
    // A 50 m free pistol match of 326.8: series of 109.0, 108.8 and 109.0 as the shots' reals add up.
    struct Drift
    {
        double stored; // what a sum of the shots' reals gives
        double exact;
    };
    // The exact values add up to the match total: 109.0 + 108.8 + 109.0 = 326.8.
    const Drift series[] = {{109.00000000000003, 109.0}, {108.80000000000003, 108.8}, {109.00000000000003, 109.0}};
    const Drift match{326.79999999999995, 326.8}, threeP{309.00000000000006, 309.0};

    Session session;
    session.id = QStringLiteral("fp");
    session.playerId = QStringLiteral("p1");
    session.matchType = MatchMode::match60;
    session.startTime = QDateTime(QDate(2026, 2, 1), QTime(9, 0));
    session.totalScore = 324;
    session.totalDecimalScore = match.stored;
    for (int i = 0; i < 3; ++i) {
        Series one(i, QStringLiteral("fp_%1").arg(i), session.id);
        one.totalScore = 108;
        one.decimalTotalScore = series[i].stored;
        session.series << one;
    }
    awaitTask(db->sessions().saveSession(session));
    // Doubles are compared with EXPECT_EQ on purpose throughout this test. EXPECT_DOUBLE_EQ
    // accepts a difference of up to four units in the last place, and 109.00000000000003 is only
    // two away from 109.0, so the drift would pass unnoticed.
    EXPECT_EQ(query(QStringLiteral("SELECT totalDecimalScore FROM sessions")).first().value(QStringLiteral("totalDecimalScore")).toDouble(),
              match.exact);
    const auto storedSeries = query(QStringLiteral("SELECT decimalTotalScore FROM series ORDER BY seriesIndex"));
    ASSERT_EQ(storedSeries.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(storedSeries[i].value(QStringLiteral("decimalTotalScore")).toDouble(), series[i].exact) << i;

    // Completed with the drifted total, twice over: best and average are the tenths themselves.
    addSessionRow(QStringLiteral("3p"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"),
                  QStringLiteral("2026-02-02T09:00:00.000"));
    // The average of the two is (326.8 + 309.0) / 2 = 635.8 / 2 = 317.9. The drifts have opposite
    // signs here, one total slightly below its tenth and the other slightly above.
    awaitTask(db->sessions().completeSession(QStringLiteral("fp"), QStringLiteral("p1"), match.stored));
    awaitTask(db->sessions().completeSession(QStringLiteral("3p"), QStringLiteral("p1"), threeP.stored));
    auto player = query(QStringLiteral("SELECT bestScore, averageScore FROM players")).first();
    EXPECT_EQ(player.value(QStringLiteral("bestScore")).toDouble(), 326.8);
    EXPECT_EQ(player.value(QStringLiteral("averageScore")).toDouble(), 317.9);

    // Rows written before the mend, with the drift in them.
    exec(QStringLiteral("UPDATE sessions SET totalDecimalScore = ?, status = 'complete' WHERE id = 'fp'"), {match.stored});
    exec(QStringLiteral("UPDATE series SET decimalTotalScore = ? WHERE id = 'fp_1'"), {series[1].stored});
    // The two drifts almost cancel in the mean, so a little is added to make sure the stored
    // average is really off its tenth.
    exec(QStringLiteral("UPDATE players SET bestScore = ?, averageScore = ?, totalSessions = 2"),
         {match.stored, (match.stored + threeP.stored) / 2 + 1e-13});
    exec(QStringLiteral("INSERT INTO player_events (playerId, eventType, isPrimary, bestScore, avgScore, totalSessions, addedAt) "
                        "VALUES ('p1', 'freePistol50m', 0, ?, 317.90000000000003, 2, '2026-01-01T10:00:00.000')"),
         {threeP.stored});
    // Three ways of reading the same session: by id, by mode and by player. It is last in both
    // lists because they run newest first and "3p" starts a day later.
    for (const Session &read : {*awaitTask(db->sessions().getSessionById(QStringLiteral("fp"))),
                                awaitTask(db->sessions().getAllSessionsByMatchType(QStringLiteral("p1"), MatchMode::match60)).last(),
                                awaitTask(db->sessions().getAllPlayerSessions(QStringLiteral("p1"))).last()}) {
        EXPECT_EQ(read.totalDecimalScore, match.exact);
        ASSERT_EQ(read.series.size(), 3);
        // Only the middle series had its drift put back above, so it is the one worth checking.
        EXPECT_EQ(read.series[1].decimalTotalScore, series[1].exact);
    }
    // The event figures, derived from the drifted session rows when read and when stored.
    exec(QStringLiteral("UPDATE sessions SET eventType = 'freePistol50m'"));
    exec(QStringLiteral("UPDATE sessions SET totalDecimalScore = ? WHERE id = '3p'"), {threeP.stored});
    const Player stored = *awaitTask(db->players().getPlayerById(QStringLiteral("p1")));
    EXPECT_EQ(stored.bestScore, 326.8);
    EXPECT_EQ(stored.averageScore, 317.9);
    const auto event = std::find_if(stored.events.cbegin(), stored.events.cend(),
                                    [](const PlayerEvent &e) { return e.eventType == EventType::freePistol50m; });
    // Stops here if the event is missing, because the iterator is dereferenced next.
    ASSERT_NE(event, stored.events.cend());
    // The event row itself holds a best of about 309, so 326.8 can only come from the session
    // rows: the larger of 326.8 and 309.0.
    EXPECT_EQ(event->bestScore, 326.8);
    EXPECT_EQ(event->avgScore, 317.9);
    // The same figures once more, this time written to the event row and read back with plain SQL,
    // which shows that the stored values are exact and not merely rounded on reading.
    awaitTask(db->players().updatePlayerEventStats(QStringLiteral("p1"), EventType::freePistol50m));
    const auto figures = query(QStringLiteral("SELECT bestScore, avgScore FROM player_events WHERE eventType = 'freePistol50m'")).first();
    EXPECT_EQ(figures.value(QStringLiteral("bestScore")).toDouble(), 326.8);
    EXPECT_EQ(figures.value(QStringLiteral("avgScore")).toDouble(), 317.9);
}

// Two sessions get the same set of child rows and one is deleted. The other proves that the
// deletion is limited to the session asked for.
TEST_F(SessionQueryTest, DeletingASessionLeavesNoChildRowsButKeepsFocusSamples)
{
    // Created by hand, since the test needs the table to exist before it can check that its rows
    // go too.
    exec(QStringLiteral("CREATE TABLE undo_records (id TEXT PRIMARY KEY, series_id TEXT NOT NULL, session_id TEXT NOT NULL, "
                        "shot_id INTEGER NOT NULL, timestamp INTEGER NOT NULL, original_score REAL NOT NULL, "
                        "shot_average REAL NOT NULL, reason TEXT NOT NULL, shot_index INTEGER NOT NULL, event_type TEXT NOT NULL)"));
    for (const QString &session : {QStringLiteral("gone"), QStringLiteral("kept")}) {
        addSessionRow(session, QStringLiteral("p1"), QStringLiteral("MatchMode.match60"), QStringLiteral("2026-02-01T09:00:00.000"));
        // Several series per session, so that a deletion reaching the shots of just one of them is
        // caught.
        for (int i = 0; i < 3; ++i) {
            // Series ids start with the session id, as in "gone0". The shot counts below depend on
            // this: once the series rows are deleted, the prefix is the only way to tell whose
            // shots are left.
            const QString series = session + QString::number(i);
            addSeriesRow(series, session, i);
            addShotRow(QStringLiteral("shots"), series, 0);
            addShotRow(QStringLiteral("sighting_shots"), series, 0);
            exec(QStringLiteral("INSERT INTO undo_records VALUES (?, ?, ?, 1, 1, 9.0, 9.5, 'r', 0, 'airPistol10m')"),
                 {series + QStringLiteral("u"), series, session});
        }
        exec(QStringLiteral("INSERT INTO session_metadata (id, sessionId) VALUES (?, ?)"), {session + QStringLiteral("_meta"), session});
        for (const QString &table : {QStringLiteral("tx_trainer_sessions"), QStringLiteral("tx_spread_sessions"), QStringLiteral("catch_me_sessions")})
            exec(QStringLiteral("INSERT INTO %1 (id, sessionId, playerId, eventType, stage, startTime) VALUES (?, ?, 'p1', 'airPistol10m', 's', 't')")
                     .arg(table),
                 {session + table, session});
        exec(QStringLiteral("INSERT INTO shot_timeline_analysis (id, shot_id, session_id, player_id, shot_timestamp, shot_number, "
                            "pre_timeline, post_timeline, capture_status, capture_start_time, avg_signal_quality, created_at, updated_at) "
                            "VALUES (?, '1', ?, 'p1', 1, 1, '[]', '[]', 'ok', 1, 1.0, 1, 1)"),
             {session + QStringLiteral("t"), session});
        // There is no column list here, so the sixteen values follow the column order of the
        // table. A column added to the table makes this statement fail until a value is added.
        exec(QStringLiteral("INSERT INTO session_continuous_timeline VALUES (?, ?, 'p1', 'm', 1, 2, 1, 'x', 1, 1, '[]', '[]', 0.5, 0.1, 0, 0)"),
             {session + QStringLiteral("c"), session});
        exec(QStringLiteral("INSERT INTO focus_samples (session_id, timestamp, focus, distraction) VALUES (?, 1, 0.5, 0.1)"), {session});
    }

    awaitTask(db->sessions().deleteSession(QStringLiteral("gone")));

    // Each query takes the session id as its single parameter. A new table with rows per session
    // needs an insert above and a query here.
    const QStringList childCounts = {
        QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id = ?"),
        QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = ?"),
        QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId LIKE ? || '%'"),
        QStringLiteral("SELECT COUNT(*) FROM sighting_shots WHERE seriesId LIKE ? || '%'"),
        QStringLiteral("SELECT COUNT(*) FROM undo_records WHERE session_id = ?"),
        QStringLiteral("SELECT COUNT(*) FROM session_metadata WHERE sessionId = ?"),
        QStringLiteral("SELECT COUNT(*) FROM tx_trainer_sessions WHERE sessionId = ?"),
        QStringLiteral("SELECT COUNT(*) FROM tx_spread_sessions WHERE sessionId = ?"),
        QStringLiteral("SELECT COUNT(*) FROM catch_me_sessions WHERE sessionId = ?"),
        QStringLiteral("SELECT COUNT(*) FROM shot_timeline_analysis WHERE session_id = ?"),
        QStringLiteral("SELECT COUNT(*) FROM session_continuous_timeline WHERE session_id = ?"),
    };
    for (const QString &sql : childCounts) {
        EXPECT_EQ(count(sql, {QStringLiteral("gone")}), 0) << sql.toStdString();
        // A count above zero for the kept session also proves that the query can find rows at all;
        // a wrong column value would otherwise pass as "nothing left".
        EXPECT_GT(count(sql, {QStringLiteral("kept")}), 0) << sql.toStdString();
    }
    // Focus samples are meant to outlive their session, so the single row written for it must
    // still be there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM focus_samples WHERE session_id = 'gone'")), 1);
}

// A session with sighting shots alone was fired in: only one without any shot is deleted.
TEST_F(SessionQueryTest, UnfiredSessionsAreThoseWithoutAnyShot)
{
    addSessionRow(QStringLiteral("sighters"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"), QStringLiteral("2026-02-01T09:00:00.000"));
    addSeriesRow(QStringLiteral("a"), QStringLiteral("sighters"), 0);
    addShotRow(QStringLiteral("sighting_shots"), QStringLiteral("a"), 0);
    // This session has no series row either, so the search for shots must not depend on a series
    // being present.
    addSessionRow(QStringLiteral("empty"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"), QStringLiteral("2026-02-02T09:00:00.000"));
    addSessionRow(QStringLiteral("fired"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"), QStringLiteral("2026-02-03T09:00:00.000"));
    addSeriesRow(QStringLiteral("b"), QStringLiteral("fired"), 0);
    addShotRow(QStringLiteral("shots"), QStringLiteral("b"), 0);

    // The return value is the number of sessions deleted. The checks after it make sure it was the
    // right one and that the sighting shot of the other session is still there.
    EXPECT_EQ(awaitTask(db->sessions().deleteUnfiredSessions(QStringLiteral("p1"))), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id = 'empty'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sighting_shots")), 1);
    // A second run finds nothing more to delete and says so with zero.
    EXPECT_EQ(awaitTask(db->sessions().deleteUnfiredSessions(QStringLiteral("p1"))), 0);
}

// The backup's reader reads beside the worker: a read completes while the worker is held inside a
// write transaction, and it sees the rows as committed, the open transaction's rows not at all.
TEST_F(SessionQueryTest, TheHistoryReaderReadsBesideAHeldWriteAndSeesOnlyCommittedRows)
{
    addPlayerRow(QStringLiteral("p1"));
    exec(QStringLiteral("INSERT INTO player_events (playerId, eventType, isPrimary, addedAt) VALUES ('p1', 'airPistol10m', 1, "
                        "'2026-01-01T10:00:00.000')"));
    addSessionRow(QStringLiteral("old"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"), QStringLiteral("2026-02-01T09:00:00.000"));
    addSeriesRow(QStringLiteral("a"), QStringLiteral("old"), 0);
    addShotRow(QStringLiteral("shots"), QStringLiteral("a"), 0);

    // "inside" tells the test that the transaction has written its rows; "release" tells the
    // transaction that it may end. Together they fix the order: write, read beside it, commit.
    QSemaphore inside, release;
    auto holding = DatabaseTestAccess(*db).runTransaction([&](SqliteDb &d) {
        // The numbered parameter ?1 is used four times, so one bound value fills all four time
        // columns.
        d.execute(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, "
                                 "lastUpdated, createdAt, updatedAt) VALUES ('new', 'p1', 'MatchMode.match60', "
                                 "'complete', ?1, 'MatchPhase.complete', ?1, ?1, ?1)"),
                  {QStringLiteral("2026-02-02T09:00:00.000")});
        // A second event inside the same transaction, so that the isolation is checked on the
        // events as well as on the sessions.
        d.execute(QStringLiteral("INSERT INTO player_events (playerId, eventType, isPrimary, addedAt) VALUES ('p1', "
                                 "'airRifle10m', 0, '2026-01-02T10:00:00.000')"));
        // Signalled only after both inserts. Any earlier and the read could run before there was
        // anything uncommitted to hide.
        inside.release();
        // Held until the read beside it has come back, which may take the reader's whole patience.
        if (!release.tryAcquire(1, 2 * kPatienceMs))
            throw std::runtime_error("never released");
    });
    // The wait has a limit, so a transaction that never starts fails the test instead of hanging
    // it.
    ASSERT_TRUE(inside.tryAcquire(1, kPatienceMs));

    std::optional<PlayerHistory> during;
    {
        PlayerHistoryReader reader(DatabaseTestAccess(*db).worker());
        // This has to finish while the worker is still held. A reader that queued its work behind
        // the transaction would not come back, since the release follows only after this await.
        during = awaitTask(reader.read(QStringLiteral("p1")));
    }
    // The release must come before the wait for the transaction. The other way round, the test
    // would wait for a transaction that is itself waiting for the test.
    release.release();
    // Once this returns the transaction has ended, so the reads further down can count on its
    // rows. An exception thrown inside it would also surface here.
    awaitTask(std::move(holding));

    // "new" was already inserted when the read ran but not yet committed, so only "old" may
    // appear, and likewise only the first event.
    ASSERT_EQ(during->sessions.size(), 1);
    EXPECT_EQ(during->sessions.first().id, QStringLiteral("old"));
    ASSERT_EQ(during->events.size(), 1);
    EXPECT_EQ(during->events.first().eventType, EventType::airPistol10m);

    // Afterwards it reads what the worker's own readers read.
    PlayerHistoryReader reader(DatabaseTestAccess(*db).worker());
    const PlayerHistory after = awaitTask(reader.read(QStringLiteral("p1")));
    EXPECT_EQ(describe(after.sessions), describe(awaitTask(db->sessions().readPlayerSessions(QStringLiteral("p1")))));
    // The equal texts alone would also hold for two empty lists; the counts show that the
    // committed session and event have now arrived.
    EXPECT_EQ(after.sessions.size(), 2);
    EXPECT_EQ(after.events.size(), 2);

    // A read that fails raises, rather than giving a player without events.
    exec(QStringLiteral("DROP TABLE player_events"));
    PlayerHistoryReader fresh(DatabaseTestAccess(*db).worker());
    EXPECT_THROW(awaitTask(fresh.read(QStringLiteral("p1"))), std::exception);
}

} // namespace
