// The programmes' rows as files of this schema version hold them. The fixtures
// fixtures/stored_layout_*.sql are whole files written by an earlier build of this code: a new file,
// and files of versions 1, 11 and 15 brought up through the migration ladder, each with the same
// programme records then stored through every write of the programme store. A build must write
// those files line for line (the layout, every migration's statements and every stored value),
// and read every record back from them as it was stored.
//
// The fixtures are a record of what released builds wrote: never rewrite them to make this test
// pass. TARVEX_WRITE_STORED_LAYOUT=<folder> writes this build's files into <folder> instead of
// comparing, for a new fixture of a later schema version.

#include "core/clock.h"
#include "programmes/rediz_id/catch_me_records.h"
#include "data/database_helper.h"
#include "data/sqlite_db.h"
#include "programmes/tx_spread/tx_spread_records.h"
#include "data/tx_trainer_records.h"
#include "database_test_access.h"
#include "database_test_support.h"

#include <QDir>
#include <QFile>
#include <QPointF>

namespace {

QDateTime at(int day, int hour, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2025, 11, day), QTime(hour, minute, second, ms));
}

// --- The records every file stores ---------------------------------------------------------------

template<typename Progress>
Progress progressOf(const QString &id, const QString &playerId, EventType event)
{
    using Stage = std::remove_cvref_t<decltype(Progress{}.currentStage)>;
    Progress p;
    p.id = id;
    p.playerId = playerId;
    p.eventType = event;
    p.currentStage = Stage::beginner;
    p.lastPlayed = p.createdAt = p.updatedAt = at(3, 18, 4, 5, 120);
    for (Stage stage : allStages<Stage>()) {
        p.stageWins.insert(stage, 0);
        p.bestStreakPerStage.insert(stage, 0);
        p.stageUnlockedAt.insert(stage, stage == Stage::beginner ? std::optional(p.createdAt) : std::nullopt);
        p.bestStreakAchievedAt.insert(stage, std::nullopt);
    }
    return p;
}

// The same standing some way up the ladder: every counter, map and time differs from the fresh one.
template<typename Progress>
Progress advanced(Progress p)
{
    using Stage = std::remove_cvref_t<decltype(p.currentStage)>;
    p.currentStage = Stage::pro;
    p.currentStreak = 2;
    p.totalSessions = 14;
    p.totalWins = 9;
    p.totalLosses = 5;
    p.lastPlayed = at(9, 20, 15, 30, 999);
    p.updatedAt = at(9, 20, 16);
    p.stageWins = {{Stage::beginner, 1}, {Stage::amateur, 3}, {Stage::pro, 2}, {Stage::champion, 0}};
    p.bestStreakPerStage = {{Stage::beginner, 1}, {Stage::amateur, 4}, {Stage::pro, 2}, {Stage::champion, 0}};
    p.stageUnlockedAt = {{Stage::beginner, at(3, 18, 4, 5, 120)},
                         {Stage::amateur, at(5, 7, 30)},
                         {Stage::pro, at(8, 21, 0, 0, 1)},
                         {Stage::champion, std::nullopt}};
    p.bestStreakAchievedAt = {{Stage::beginner, at(3, 19)},
                              {Stage::amateur, at(6, 12, 0, 59)},
                              {Stage::pro, std::nullopt},
                              {Stage::champion, std::nullopt}};
    return p;
}

TXTrainerSession trainerAttempt(const QString &sessionId, const QString &playerId)
{
    TXTrainerSession s;
    s.id = TXTrainerSession::attemptId(sessionId);
    s.playerId = playerId;
    s.sessionId = sessionId;
    s.eventType = EventType::airRifle10m;
    s.stage = TXTrainerStage::amateur;
    s.startTime = s.endTime = at(9, 20, 0, 0, 250);
    return s;
}

TXTrainerSession trainerAttemptPlayed(TXTrainerSession s)
{
    s.totalShots = 4;
    s.successfulShots = 3;
    s.failedShots = 1;
    s.shotScores = {10.4, 9.0, 10.9, 7.8};
    s.shotResults = {true, true, true, false};
    s.endTime = at(9, 20, 12, 40, 7);
    s.duration = std::chrono::seconds(760);
    s.failureReason = QStringLiteral("Shot 4: 7.8 < 8.0");
    s.metadata = QVariantMap{{QStringLiteral("lane"), 3}, {QStringLiteral("note"), QStringLiteral("wind, \"gusty\"")}};
    return s;
}

TXSpreadSession spreadAttempt(const QString &sessionId, const QString &playerId)
{
    TXSpreadSession s;
    s.id = TXSpreadSession::attemptId(sessionId);
    s.playerId = playerId;
    s.sessionId = sessionId;
    s.eventType = EventType::airPistol10m;
    s.stage = TXSpreadStage::pro;
    s.spreadThreshold = 30.0;
    s.startTime = at(10, 8, 45, 1, 1);
    return s;
}

TXSpreadSession spreadAttemptLost(TXSpreadSession s)
{
    s.totalShots = 14;
    s.seriesPassed = 1;
    s.seriesFailed = 1;
    s.seriesSpreads = {24.5, 31.0};
    s.seriesResults = {true, false};
    s.shotScores = {9.0, 10.1, 8.7, 10.0, 9.9, 9.4, 10.5, 8.0, 9.2, 9.8, 10.3, 7.4, 9.6, 6.9};
    s.endTime = at(10, 9, 20);
    s.duration = std::chrono::milliseconds(2099999);
    s.failedSeriesIndex = 1;
    s.failedAtShot = 14;
    s.failureReason = QStringLiteral("Group 31.0 mm > 30 mm");
    return s;
}

CatchMeSession catchMeAttempt(const QString &sessionId, const QString &playerId)
{
    CatchMeSession s;
    s.id = CatchMeSession::attemptId(sessionId);
    s.playerId = playerId;
    s.sessionId = sessionId;
    s.eventType = EventType::airRifle10m;
    s.stage = CatchMeStage::amateur;
    s.targetScore = 538.0;
    s.virtualShotCount = 3;
    s.virtualShotScores = {8.45, 9.1, 10.0};
    s.virtualShotCoordinates = {QPointF(-1.25, 3.5), QPointF(0.1, -0.2), QPointF(0.0, 0.0)};
    s.startTime = at(11, 17, 5, 5, 5);
    return s;
}

CatchMeSession catchMeAttemptShot(CatchMeSession s)
{
    s.totalShots = 5;
    s.shooterShots = 2;
    s.shotScores = {10.2, 9.75};
    s.isGameOver = true;
    s.isTargetReached = false;
    s.isSuccess = false;
    s.endTime = at(11, 17, 30);
    s.duration = std::chrono::seconds(1495);
    s.failureReason = QStringLiteral("Target out of reach");
    return s;
}

TXTrainerCertificate certificate(const QString &id, const CertificateType &type, bool withJourney)
{
    TXTrainerCertificate c;
    c.id = id;
    c.playerId = QStringLiteral("p1");
    c.eventType = EventType::airRifle10m;
    c.certificateType = type;
    c.stage = TXTrainerStage::pro;
    c.currentStreak = 5;
    c.requiredStreak = 5;
    c.totalShots = 60;
    c.tarvex = 58;
    c.threshold = 9.5;
    c.sessionDuration = std::chrono::seconds(3725);
    c.achievementDate = withJourney ? at(12, 10, 0, 0, 5) : at(12, 9, 0);
    if (withJourney) {
        c.journeyDates = JourneyDates{{TXTrainerStage::beginner, at(3, 18)},
                                      {TXTrainerStage::amateur, at(5, 7, 30)},
                                      {TXTrainerStage::pro, std::nullopt},
                                      {TXTrainerStage::champion, std::nullopt}};
    } else {
        c.playerPhotoPath = QStringLiteral("/home/shooter/Pictures/p1 (2).jpg");
    }
    return c;
}

// Progress of each programme in both events of player p1 and in one of player p2; p1's air rifle
// row of each programme is created, then rewritten by the update.
struct Expected
{
    QList<TXTrainerProgress> trainerProgress;
    QList<TXSpreadProgress> spreadProgress;
    QList<CatchMeProgress> catchMeProgress;
    QList<TXTrainerSession> trainerAttempts;
    QList<TXSpreadSession> spreadAttempts;
    QList<CatchMeSession> catchMeAttempts;
    QList<TXTrainerCertificate> certificates; // newest first
};

Expected expected()
{
    Expected e;
    const QString p1 = QStringLiteral("p1");
    const QString p2 = QStringLiteral("p2");
    e.trainerProgress = {
        advanced(progressOf<TXTrainerProgress>(TXTrainerProgress::progressId(p1, EventType::airRifle10m), p1,
                                               EventType::airRifle10m)),
        progressOf<TXTrainerProgress>(TXTrainerProgress::progressId(p2, EventType::airPistol10m), p2,
                                      EventType::airPistol10m),
        advanced(progressOf<TXTrainerProgress>(QStringLiteral("replaced"), p1, EventType::airPistol10m)),
    };
    e.spreadProgress = {
        advanced(progressOf<TXSpreadProgress>(TXSpreadProgress::progressId(p1, EventType::airRifle10m), p1,
                                              EventType::airRifle10m)),
        progressOf<TXSpreadProgress>(TXSpreadProgress::progressId(p2, EventType::airPistol10m), p2,
                                     EventType::airPistol10m),
        advanced(progressOf<TXSpreadProgress>(QStringLiteral("replaced"), p1, EventType::airPistol10m)),
    };
    e.catchMeProgress = {
        advanced(progressOf<CatchMeProgress>(CatchMeProgress::progressId(p1, EventType::airRifle10m), p1,
                                             EventType::airRifle10m)),
        progressOf<CatchMeProgress>(CatchMeProgress::progressId(p2, EventType::airPistol10m), p2,
                                    EventType::airPistol10m),
    };
    e.trainerAttempts = {trainerAttemptPlayed(trainerAttempt(QStringLiteral("s1"), p1)),
                         trainerAttempt(QStringLiteral("s2"), p1)};
    e.trainerAttempts[1].isPracticeMode = true;
    e.trainerAttempts[1].metadata = QVariantMap(); // written as "{}", which reads as an empty map
    e.trainerAttempts[1].startTime = e.trainerAttempts[1].endTime = at(9, 21, 30);
    e.spreadAttempts = {spreadAttemptLost(spreadAttempt(QStringLiteral("s3"), p1)), spreadAttempt(QStringLiteral("s4"), p2)};
    e.catchMeAttempts = {catchMeAttemptShot(catchMeAttempt(QStringLiteral("s5"), p1)),
                         catchMeAttempt(QStringLiteral("s6"), p2)};
    e.certificates = {certificate(QStringLiteral("c-olympic"), CertificateType{QStringLiteral("txSpreadOlympicCompletion")}, true),
                      certificate(QStringLiteral("c-stage"), CertificateType{QStringLiteral("stageCompletion")}, false)};
    return e;
}

// Stores the records through every write of the programme store, in one fixed order.
void storeRecords(ProgrammeStore &store)
{
    const Expected e = expected();
    const auto fresh = [](auto progress) {
        using Progress = decltype(progress);
        return progressOf<Progress>(progress.id, progress.playerId, progress.eventType);
    };

    // Created (a second create writes nothing), then updated in place; created by the update;
    // inserted and replaced.
    EXPECT_TRUE(runDb(store.createProgress(fresh(e.trainerProgress[0]))));
    EXPECT_FALSE(runDb(store.createProgress(e.trainerProgress[0])));
    runDb(store.updateProgress(e.trainerProgress[0]));
    runDb(store.updateProgress(e.trainerProgress[1]));
    runDb(store.insert(fresh(e.trainerProgress[2])));
    runDb(store.insert(e.trainerProgress[2]));

    EXPECT_TRUE(runDb(store.createProgress(fresh(e.spreadProgress[0]))));
    EXPECT_FALSE(runDb(store.createProgress(e.spreadProgress[0])));
    runDb(store.updateProgress(e.spreadProgress[0]));
    runDb(store.updateProgress(e.spreadProgress[1]));
    runDb(store.insert(fresh(e.spreadProgress[2])));
    runDb(store.insert(e.spreadProgress[2]));

    EXPECT_TRUE(runDb(store.createProgress(fresh(e.catchMeProgress[0]))));
    EXPECT_FALSE(runDb(store.createProgress(e.catchMeProgress[0])));
    runDb(store.updateProgress(e.catchMeProgress[0]));
    runDb(store.updateProgress(e.catchMeProgress[1]));

    // Attempts: inserted as started, then updated; the second inserted twice (replaced).
    runDb(store.insert(trainerAttempt(QStringLiteral("s1"), QStringLiteral("p1"))));
    runDb(store.updateAttempt(e.trainerAttempts[0]));
    runDb(store.insert(e.trainerAttempts[1]));
    runDb(store.insert(e.trainerAttempts[1]));
    runDb(store.updateAttempt(trainerAttempt(QStringLiteral("no-such"), QStringLiteral("p1"))));

    runDb(store.insert(spreadAttempt(QStringLiteral("s3"), QStringLiteral("p1"))));
    runDb(store.updateAttempt(e.spreadAttempts[0]));
    runDb(store.insert(e.spreadAttempts[1]));
    runDb(store.insert(e.spreadAttempts[1]));

    runDb(store.insert(catchMeAttempt(QStringLiteral("s5"), QStringLiteral("p1"))));
    runDb(store.updateAttempt(e.catchMeAttempts[0]));
    runDb(store.insert(e.catchMeAttempts[1]));
    runDb(store.insert(e.catchMeAttempts[1]));

    runDb(store.insertCertificate(e.certificates[1]));
    runDb(store.insertCertificate(e.certificates[0]));
    runDb(store.insertCertificate(e.certificates[1]));
}

// --- Reading back ---------------------------------------------------------------------------------

template<typename Progress>
void expectSameProgress(const std::optional<Progress> &read, const Progress &stored)
{
    ASSERT_TRUE(read) << stored.id.toStdString();
    EXPECT_EQ(read->id, stored.id);
    EXPECT_EQ(read->playerId, stored.playerId);
    EXPECT_EQ(read->eventType, stored.eventType);
    EXPECT_EQ(read->currentStage, stored.currentStage);
    EXPECT_EQ(read->currentStreak, stored.currentStreak);
    EXPECT_EQ(read->totalSessions, stored.totalSessions);
    EXPECT_EQ(read->totalWins, stored.totalWins);
    EXPECT_EQ(read->totalLosses, stored.totalLosses);
    EXPECT_EQ(read->lastPlayed, stored.lastPlayed);
    EXPECT_EQ(read->createdAt, stored.createdAt);
    EXPECT_EQ(read->updatedAt, stored.updatedAt);
    EXPECT_EQ(read->stageWins, stored.stageWins);
    EXPECT_EQ(read->stageUnlockedAt, stored.stageUnlockedAt);
    EXPECT_EQ(read->bestStreakPerStage, stored.bestStreakPerStage);
    EXPECT_EQ(read->bestStreakAchievedAt, stored.bestStreakAchievedAt);
}

void expectRecordsRead(ProgrammeStore &store)
{
    const Expected e = expected();
    for (const auto &p : e.trainerProgress)
        expectSameProgress(runDb(store.getProgress<TXTrainerProgress>(p.playerId, p.eventType)), p);
    for (const auto &p : e.spreadProgress)
        expectSameProgress(runDb(store.getProgress<TXSpreadProgress>(p.playerId, p.eventType)), p);
    for (const auto &p : e.catchMeProgress)
        expectSameProgress(runDb(store.getProgress<CatchMeProgress>(p.playerId, p.eventType)), p);

    for (const auto &a : e.trainerAttempts)
        EXPECT_EQ(runDb(store.getAttempt<TXTrainerSession>(a.id)), a) << a.id.toStdString();
    EXPECT_EQ(runDb(store.getUnfinishedAttempt<TXTrainerSession>(QStringLiteral("p1"), EventType::airRifle10m)),
              e.trainerAttempts[1]);
    for (TXSpreadSession a : e.spreadAttempts) {
        a.duration = std::chrono::duration_cast<std::chrono::seconds>(a.duration); // stored in whole seconds
        EXPECT_EQ(runDb(store.getAttempt<TXSpreadSession>(a.id)), a) << a.id.toStdString();
    }
    for (const auto &a : e.catchMeAttempts)
        EXPECT_EQ(runDb(store.getAttempt<CatchMeSession>(a.id)), a) << a.id.toStdString();

    EXPECT_EQ(runDb(store.getCertificates(QStringLiteral("p1"), EventType::airRifle10m)), e.certificates);
}

// --- Files as text --------------------------------------------------------------------------------

// A whole file as an SQL script: its version, every CREATE statement in catalogue order, then
// every row of every table in rowid order with each value as SQLite's own literal (quote()), so
// that storage classes, texts and the digits of reals compare exactly.
QStringList fileStatements(const QString &path)
{
    SqliteDb db;
    db.open(path);
    QStringList statements{QStringLiteral("PRAGMA user_version = %1;").arg(db.userVersion())};
    const QList<SqlRow> objects =
        db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
    QStringList tables;
    for (const SqlRow &object : objects) {
        const QString name = object.value(QStringLiteral("name")).toString();
        if (object.value(QStringLiteral("type")).toString() == QLatin1String("table"))
            tables << name;
        if (name != QLatin1String("sqlite_sequence"))
            statements << object.value(QStringLiteral("sql")).toString() + u';';
    }
    for (const QString &table : tables) {
        QStringList values;
        for (const QString &column : db.columnNames(table))
            values << QStringLiteral("quote(%1)").arg(SqliteDb::quoteIdentifier(column));
        const QString select = QStringLiteral("SELECT %1 AS v FROM %2 ORDER BY rowid")
                                   .arg(values.join(QStringLiteral(" || ',' || ")), SqliteDb::quoteIdentifier(table));
        for (const SqlRow &row : db.query(select))
            statements << QStringLiteral("INSERT INTO %1 VALUES(%2);").arg(table, row.value(QStringLiteral("v")).toString());
    }
    return statements;
}

// The statements of a fixture, as fileStatements writes them (one statement ends each ";" line).
QStringList fixtureStatements(const QString &name)
{
    QFile file(databaseFixture(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList statements;
    QString pending;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (pending.isEmpty() && (line.startsWith(QLatin1String("--")) || line.isEmpty()))
            continue;
        pending += pending.isEmpty() ? line : u'\n' + line;
        if (line.endsWith(u';')) {
            statements << pending;
            pending.clear();
        }
    }
    return statements;
}

struct Scenario
{
    const char *fixture;       // the file this build must write
    QStringList earlierScripts; // the earlier version's file it starts from (none: a new file)
    const char *what;
    QStringList extraSql = {}; // run on the earlier file after its scripts
};

const QList<Scenario> &scenarios()
{
    static const QList<Scenario> list{
        {"stored_layout_new.sql", {}, "A new file"},
        {"stored_layout_from_v1.sql", {"database_v1.sql"}, "A version-1 file through every step of the ladder"},
        {"stored_layout_from_v11.sql", {"database_v11.sql"}, "A version-11 file (the first TX Trainer tables)"},
        {"stored_layout_from_v15.sql",
         {"database_v11.sql", "database_v15_was_undone.sql"},
         "A version-15 file whose ladder stops at step 16; the layout repair completes it"},
        {"stored_layout_repaired.sql",
         {"database_v11.sql", "database_v15_was_undone.sql"},
         "The version-15 file with early programme tables whose missing columns the layout repair adds",
         {"CREATE TABLE catch_me_progress (id TEXT PRIMARY KEY, playerId TEXT NOT NULL, eventType TEXT NOT NULL, "
          "currentStage TEXT NOT NULL DEFAULT 'beginner', createdAt TEXT NOT NULL, updatedAt TEXT NOT NULL)",
          "INSERT INTO catch_me_progress (id, playerId, eventType, createdAt, updatedAt) "
          "VALUES ('early', 'p9', 'airPistol10m', '2025-01-01T00:00:00.000', '2025-01-01T00:00:00.000')",
          "CREATE TABLE tx_spread_sessions (id TEXT PRIMARY KEY, sessionId TEXT NOT NULL, playerId TEXT NOT NULL, "
          "eventType TEXT NOT NULL, stage TEXT NOT NULL, startTime TEXT NOT NULL)"}},
    };
    return list;
}

class StoredLayoutTest : public DatabaseFileTest
{
protected:
    // The scenario's file as this build writes it: opened (created or upgraded), then the records stored.
    QStringList writeFile(const Scenario &scenario)
    {
        if (!scenario.earlierScripts.isEmpty())
            buildDatabaseFile(dbPath(), scenario.earlierScripts, scenario.extraSql);
        {
            DatabaseHelper helper(dbPath());
            runDb(DatabaseTestAccess(helper).worker().database());
            storeRecords(helper.programmes());
        }
        return fileStatements(dbPath());
    }

    ScopedVirtualClock m_clock{at(20, 6, 30)};
};

TEST_F(StoredLayoutTest, EachFileIsWrittenLineForLineAsTheFixture)
{
    const QByteArray writeTo = qgetenv("TARVEX_WRITE_STORED_LAYOUT");
    for (const Scenario &scenario : scenarios()) {
        SCOPED_TRACE(scenario.fixture);
        QFile::remove(dbPath());
        const QStringList written = writeFile(scenario);
        if (!writeTo.isEmpty()) {
            QFile out(QDir(QString::fromLocal8Bit(writeTo)).filePath(QLatin1String(scenario.fixture)));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(QStringLiteral("-- %1, with the programme records of test_stored_layout.cpp stored.\n")
                          .arg(QLatin1String(scenario.what))
                          .toUtf8());
            out.write((written.join(u'\n') + u'\n').toUtf8());
            continue;
        }
        const QStringList fixture = fixtureStatements(QLatin1String(scenario.fixture));
        ASSERT_FALSE(fixture.isEmpty());
        for (qsizetype i = 0; i < std::max(fixture.size(), written.size()); ++i) {
            ASSERT_EQ(written.value(i).toStdString(), fixture.value(i).toStdString()) << "statement " << i;
        }
    }
}

TEST_F(StoredLayoutTest, EveryRecordReadsBackFromEachFixtureAsStored)
{
    for (const Scenario &scenario : scenarios()) {
        SCOPED_TRACE(scenario.fixture);
        QFile::remove(dbPath());
        buildDatabaseFile(dbPath(), {QLatin1String(scenario.fixture)});
        DatabaseHelper helper(dbPath());
        expectRecordsRead(helper.programmes());
    }
}

} // namespace
