// What a shot's save costs at the 999th shot of a practice against the save of the 1st shot, and
// what the first save of a whole 999-shot session costs; how long a player's full history of
// 1,000 and 10,000 sessions of 60 match shots and 6 sighting shots takes to read back through the
// store against a plain SQLite read of the same rows, and 1,000 players with three events each against the way the
// store used to read them (a query per player). Each anchor runs in the same run, alternating with
// what it anchors; each call goes through the database worker, as the screens' calls do.

#include "bench_main.h"
#include "database_test_access.h"
#include "core/text_format.h"
#include "data/database_helper.h"
#include "reference_readers.h"
#include "wait.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

Session makeSession(const QString &id, MatchMode mode, int shots, int perSeries)
{
    Session session;
    session.id = id;
    session.playerId = QStringLiteral("p1");
    session.matchType = mode;
    session.startTime = QDateTime(QDate(2026, 2, 1), QTime(10, 0)).addSecs(id.size() * 60);
    for (int s = 0; s * perSeries < shots; ++s) {
        Series series(s, QString(), id);
        for (int i = s * perSeries; i < std::min(shots, (s + 1) * perSeries); ++i) {
            Shot shot;
            shot.x = 1.25 + i % 7;
            shot.y = -0.5 - i % 5;
            shot.score = 10;
            shot.decimalScore = 10.1;
            shot.timestamp = QDateTime::fromMSecsSinceEpoch(1772355600000 + i * 1000);
            shot.shotIndex = i;
            series.shots << shot;
        }
        session.series << series;
    }
    return session;
}

struct Store
{
    QTemporaryDir dir;
    std::unique_ptr<DatabaseHelper> db;

    // The file as the application opens it (write-ahead log, normal syncing), with one player.
    Store()
    {
        db = std::make_unique<DatabaseHelper>(QDir(dir.path()).filePath(QStringLiteral("tarvex.db")));
        runTask(DatabaseTestAccess(*db).run([](SqliteDb &d) {
            d.execute(QStringLiteral("INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, updatedAt, "
                                     "lastActive, pin) VALUES ('p1', 'Bench', 30, 1, 'airPistol10m', 'male', 'x', 'x', 'x', '!')"));
        }));
    }
};

using BenchClock = std::chrono::steady_clock;

double millisecondsSince(BenchClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

qint64 storedShots(DatabaseHelper &db, const QString &sessionId)
{
    return runTask(DatabaseTestAccess(db).run([sessionId](SqliteDb &d) {
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId IN (SELECT id FROM series WHERE sessionId = ?)"),
                        {sessionId});
    })).toLongLong();
}

// A practice stored with `shots` - 1 shots, and the same practice as the match flow keeps it when
// its shot `shots` lands: that shot added to the last series, the earlier series shared with the
// session as it was.
struct ShotLanding
{
    Session before;
    Session after;
};

ShotLanding landShot(DatabaseHelper &db, const QString &id, int shots)
{
    ShotLanding landing{makeSession(id, MatchMode::practice, shots - 1, 10), {}};
    runTask(db.sessions().saveSession(landing.before));
    landing.after = landing.before;
    const Shot shot = makeSession(id, MatchMode::practice, shots, shots).series.first().shots.last();
    if (landing.after.series.last().shots.size() == 10)
        landing.after.series << Series(int(landing.after.series.size()), QString(), id);
    landing.after.series.last().shots << shot;
    return landing;
}

// The save a practice makes when its 999th shot lands, against the save when its 60th shot lands
// and the save of a session's 1st shot (a new session each time), alternating. Between two timed
// rounds the 60th and the 999th shot are taken back and those saves are not timed. The time is the
// 999th shot's save; `at1_ms`, `at60_ms` and the ratios are the medians of the anchors and of the
// quotients.
void BM_ShotSave_At999_vs_At1(benchmark::State &state)
{
    Store store;
    const ShotLanding at60 = landShot(*store.db, QStringLiteral("practice-60"), 60);
    const ShotLanding at999 = landShot(*store.db, QStringLiteral("practice-999"), 999);
    std::vector<double> first, sixtieth, last;
    int fresh = 0;
    for (auto _ : state) {
        const Session at1 = makeSession(QStringLiteral("first-%1").arg(fresh++), MatchMode::practice, 1, 10);
        auto start = BenchClock::now();
        runTask(store.db->sessions().saveSession(at1));
        first.push_back(millisecondsSince(start));

        start = BenchClock::now();
        runTask(store.db->sessions().saveSession(at60.after));
        sixtieth.push_back(millisecondsSince(start));

        start = BenchClock::now();
        runTask(store.db->sessions().saveSession(at999.after));
        last.push_back(millisecondsSince(start));
        state.SetIterationTime(last.back() / 1000.0);

        runTask(store.db->sessions().saveSession(at60.before));
        runTask(store.db->sessions().saveSession(at999.before));
    }
    // Readiness: the 60th and the 999th shot's saves stored every shot, and the last 1st-shot
    // session its shot.
    runTask(store.db->sessions().saveSession(at60.after));
    runTask(store.db->sessions().saveSession(at999.after));
    if (storedShots(*store.db, at999.after.id) != 999 || storedShots(*store.db, at60.after.id) != 60
        || storedShots(*store.db, QStringLiteral("first-%1").arg(fresh - 1)) != 1) {
        state.SkipWithError("the saves did not store the session's shots");
        return;
    }
    std::vector<double> ratios, ratiosTo60;
    for (size_t i = 0; i < first.size(); ++i) {
        ratios.push_back(last[i] / first[i]);
        ratiosTo60.push_back(last[i] / sixtieth[i]);
    }
    state.counters["at1_ms"] = median(first);
    state.counters["at60_ms"] = median(sixtieth);
    state.counters["at999_ms"] = median(last);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_to_60"] = median(ratiosTo60);
}
BENCHMARK(BM_ShotSave_At999_vs_At1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The first save of a 999-shot session in a store (a resumed session's first save writes it
// whole): a new session each time.
void BM_SaveWholeSession999Shots(benchmark::State &state)
{
    Store store;
    Session session = makeSession(QString(), MatchMode::practice, 999, 10);
    int n = 0;
    for (auto _ : state) {
        session.id = QStringLiteral("whole-%1").arg(n++);
        runTask(store.db->sessions().saveSession(session));
    }
    if (storedShots(*store.db, session.id) != 999)
        state.SkipWithError("the save did not store every shot");
}
BENCHMARK(BM_SaveWholeSession999Shots)->Unit(benchmark::kMillisecond);

// `sessions` sessions of 60 shots in six series, each series with one sighting shot, for player
// "p1", written in one transaction.
void fillHistory(DatabaseHelper &db, int sessions)
{
    runTask(DatabaseTestAccess(db).run([sessions](SqliteDb &d) {
        d.transaction([&] {
            SqliteStatement session = d.prepare(QStringLiteral(
                "INSERT INTO sessions (id, playerId, matchType, eventType, status, totalScore, totalDecimalScore, startTime, "
                "duration, currentPhase, lastUpdated, createdAt, updatedAt) VALUES (?, 'p1', 'MatchMode.match60', "
                "'airPistol10m', 'complete', 600, 606.0, ?, 3600, 'MatchPhase.finished', ?, ?, ?)"));
            SqliteStatement series = d.prepare(QStringLiteral(
                "INSERT INTO series (id, sessionId, seriesIndex, totalScore, decimalTotalScore, startTime, endTime) "
                "VALUES (?, ?, ?, 100, 101.0, ?, ?)"));
            SqliteStatement shot = d.prepare(QStringLiteral(
                "INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
                "VALUES (?, ?, ?, 10, 10.1, 0, ?, ?)"));
            SqliteStatement sighting = d.prepare(QStringLiteral(
                "INSERT INTO sighting_shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
                "VALUES (?, ?, ?, 9, 9.6, 0, ?, 0)"));
            for (int i = 0; i < sessions; ++i) {
                const QString id = QStringLiteral("s%1").arg(i, 5, 10, QLatin1Char('0'));
                const QString start = QDateTime(QDate(2020, 1, 1), QTime(10, 0)).addDays(i).toString(Qt::ISODateWithMs);
                session.execute({id, start, start, start, start});
                for (int s = 0; s < 6; ++s) {
                    const QString seriesId = id + QStringLiteral("_%1").arg(s);
                    series.execute({seriesId, id, s, start, start});
                    sighting.execute({seriesId, 3.5, 2.25, qint64(1577872700000) + qint64(i) * 86400000 + s * 1000});
                    for (int k = s * 10; k < s * 10 + 10; ++k)
                        shot.execute({seriesId, 1.25 + k % 7, -0.5 - k % 5, qint64(1577872800000) + qint64(i) * 86400000 + k * 1000, k});
                }
            }
        });
    }));
}

// The processor time the database worker thread has used so far, in milliseconds. Beside the wall
// time, it shows a read's own cost on a machine busy with other work.
double workerCpuMs(DatabaseHelper &db)
{
    return runTask(DatabaseTestAccess(db).run([](SqliteDb &) {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    }));
}

// Runs `read` once per iteration and reports the worker's processor time per read.
template<typename Read>
void timeReads(benchmark::State &state, DatabaseHelper &db, Read read)
{
    const double cpuBefore = workerCpuMs(db);
    for (auto _ : state)
        read();
    state.counters["worker_cpu_ms"] = (workerCpuMs(db) - cpuBefore) / double(state.iterations());
}

// The rows of a player's history (sessions, their series, the shots of both kinds) read with
// the SQLite C API and nothing else: the statements the store runs, every value of every row
// taken once. Returns the number of rows.
qint64 plainHistoryRead(SqliteDb &d, const QString &playerId)
{
    const char *statements[] = {
        "SELECT * FROM sessions WHERE playerId = ?1 ORDER BY startTime DESC",
        "SELECT series.id, series.sessionId, series.seriesIndex, series.totalScore, series.decimalTotalScore, series.startTime, "
        "series.endTime, series.rowid FROM sessions JOIN series ON series.sessionId = sessions.id WHERE playerId = ?1 "
        "ORDER BY series.seriesIndex ASC",
        "SELECT series.rowid, s.seriesId, s.x, s.y, s.decimalScore, s.score, s.shotIndex, s.timestamp, s.isInnerTen, "
        "s.focus_level, s.eye_blink_detected FROM sessions JOIN series ON series.sessionId = sessions.id JOIN shots AS s "
        "ON s.seriesId = series.id WHERE playerId = ?1",
        "SELECT series.rowid, s.seriesId, s.x, s.y, s.decimalScore, s.score, s.shotIndex, s.timestamp, s.isInnerTen, "
        "s.focus_level, s.eye_blink_detected FROM sessions JOIN series ON series.sessionId = sessions.id JOIN sighting_shots AS s "
        "ON s.seriesId = series.id WHERE playerId = ?1"};
    const QByteArray player = playerId.toUtf8();
    qint64 rows = 0;
    double sink = 0;
    for (const char *sql : statements) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(d.handle(), sql, -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, player.constData(), int(player.size()), SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c) {
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    sink += double(sqlite3_column_int64(statement, c));
                    break;
                case SQLITE_FLOAT:
                    sink += sqlite3_column_double(statement, c);
                    break;
                case SQLITE_TEXT:
                    sink += double(sqlite3_column_bytes(statement, c) + *sqlite3_column_text(statement, c));
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(statement);
    }
    benchmark::DoNotOptimize(sink);
    return rows;
}

// A player's whole history through the store (getAllPlayerSessions) against the plain read of
// the same rows, alternating. The time is the store's; `plain_ms` and `ratio` are the medians of
// the anchor and of the quotient.
void BM_GetAllPlayerSessions_vs_PlainRead(benchmark::State &state)
{
    const int count = int(state.range(0));
    Store store;
    fillHistory(*store.db, count);
    const qint64 expectedRows = qint64(count) * (1 + 6 + 66);
    std::vector<double> plain, read, ratios;
    const double cpuBefore = workerCpuMs(*store.db);
    double plainCpu = 0;
    for (auto _ : state) {
        const double cpuAtPlain = workerCpuMs(*store.db);
        auto start = BenchClock::now();
        const qint64 rows = runTask(DatabaseTestAccess(*store.db).run([](SqliteDb &d) { return plainHistoryRead(d, QStringLiteral("p1")); }));
        plain.push_back(millisecondsSince(start));
        plainCpu += workerCpuMs(*store.db) - cpuAtPlain;

        start = BenchClock::now();
        const QList<Session> sessions = runTask(store.db->sessions().getAllPlayerSessions(QStringLiteral("p1")));
        read.push_back(millisecondsSince(start));
        state.SetIterationTime(read.back() / 1000.0);
        ratios.push_back(read.back() / plain.back());

        // Readiness: every row was read by both, every session came back whole.
        const bool whole = std::all_of(sessions.cbegin(), sessions.cend(), [](const Session &s) {
            return s.series.size() == 6 && std::all_of(s.series.cbegin(), s.series.cend(), [](const Series &series) {
                       return series.shots.size() == 10 && series.sightingShots.size() == 1;
                   });
        });
        if (rows != expectedRows || sessions.size() != count || !whole) {
            state.SkipWithError("not every session was read back");
            return;
        }
    }
    const double iterations = double(state.iterations());
    state.counters["plain_ms"] = median(plain);
    state.counters["ratio"] = median(ratios);
    state.counters["worker_cpu_ms"] = (workerCpuMs(*store.db) - cpuBefore - plainCpu) / iterations;
    state.counters["plain_worker_cpu_ms"] = plainCpu / iterations;
}
BENCHMARK(BM_GetAllPlayerSessions_vs_PlainRead)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void readPlayersBenchmark(benchmark::State &state, bool batched)
{
    Store store;
    runTask(DatabaseTestAccess(*store.db).run([](SqliteDb &d) {
        d.transaction([&] {
            d.execute(QStringLiteral("DELETE FROM players"));
            SqliteStatement player = d.prepare(QStringLiteral(
                "INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, updatedAt, lastActive, pin) "
                "VALUES (?, ?, 30, 1, 'airPistol10m', 'male', '2026-01-01T10:00:00.000', '2026-01-01T10:00:00.000', ?, '!')"));
            SqliteStatement event = d.prepare(QStringLiteral(
                "INSERT INTO player_events (playerId, eventType, isPrimary, addedAt, lastUsedAt) VALUES (?, ?, ?, ?, ?)"));
            for (int i = 0; i < 1000; ++i) {
                const QString id = QStringLiteral("p%1").arg(i);
                const QString active = QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(i * 600).toString(Qt::ISODateWithMs);
                player.execute({id, QStringLiteral("Player %1").arg(i), active});
                const QStringList kinds{QStringLiteral("airPistol10m"), QStringLiteral("airRifle10m"), QStringLiteral("sportPistol25m")};
                for (int n = 0; n < kinds.size(); ++n)
                    event.execute({id, kinds[n], n == 0 ? 1 : 0, active, n == 2 ? QVariant() : QVariant(active)});
            }
        });
    }));
    timeReads(state, *store.db, [&] {
        const QList<Player> players = batched ? runTask(store.db->players().getAllPlayers())
                                              : runTask(DatabaseTestAccess(*store.db).run([](SqliteDb &d) { return ReferenceReaders::players(d); }));
        if (players.size() != 1000 || players.first().events.size() != 3)
            state.SkipWithError("not every player was read back");
    });
}

void BM_GetAllPlayers1000x3Events_Before(benchmark::State &state)
{
    readPlayersBenchmark(state, false);
}
BENCHMARK(BM_GetAllPlayers1000x3Events_Before)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GetAllPlayers1000x3Events_After(benchmark::State &state)
{
    readPlayersBenchmark(state, true);
}
BENCHMARK(BM_GetAllPlayers1000x3Events_After)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // As the application does at its start.
    pinLocalTimeZoneSource();
    return runBenchmarks(argc, argv);
}
