// What a session save costs per call (a 60-shot match and a 999-shot practice, rewritten whole
// each time), how long a player's full history of 1,000 and 10,000 sessions of 60 shots takes to
// read back, and how long 1,000 players with three events each take. Each read is timed twice in
// the same run: through the store ("after") and the way the store used to read, a query per
// session, series and player ("before"). Each call goes through the database worker, as the
// screens' calls do.

#include "bench_main.h"
#include "database_test_access.h"
#include "core/text_format.h"
#include "data/database_helper.h"
#include "reference_readers.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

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
        QCoro::waitFor(DatabaseTestAccess(*db).run([](SqliteDb &d) {
            d.execute(QStringLiteral("INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, updatedAt, "
                                     "lastActive, pin) VALUES ('p1', 'Bench', 30, 1, 'airPistol10m', 'male', 'x', 'x', 'x', '!')"));
        }));
    }
};

void saveSessionBenchmark(benchmark::State &state, MatchMode mode, int shots)
{
    Store store;
    const Session session = makeSession(QStringLiteral("bench-session"), mode, shots, 10);
    for (auto _ : state)
        QCoro::waitFor(store.db->saveSession(session));
    state.counters["shots"] = shots;
}

void BM_SaveSession60ShotMatch(benchmark::State &state)
{
    saveSessionBenchmark(state, MatchMode::match60, 60);
}
BENCHMARK(BM_SaveSession60ShotMatch)->Unit(benchmark::kMillisecond);

void BM_SaveSession999ShotPractice(benchmark::State &state)
{
    saveSessionBenchmark(state, MatchMode::practice, 999);
}
BENCHMARK(BM_SaveSession999ShotPractice)->Unit(benchmark::kMillisecond);

// `sessions` sessions of 60 shots in six series for player "p1", written in one transaction.
void fillHistory(DatabaseHelper &db, int sessions)
{
    QCoro::waitFor(DatabaseTestAccess(db).run([sessions](SqliteDb &d) {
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
            for (int i = 0; i < sessions; ++i) {
                const QString id = QStringLiteral("s%1").arg(i, 5, 10, QLatin1Char('0'));
                const QString start = QDateTime(QDate(2020, 1, 1), QTime(10, 0)).addDays(i).toString(Qt::ISODateWithMs);
                session.execute({id, start, start, start, start});
                for (int s = 0; s < 6; ++s) {
                    const QString seriesId = id + QStringLiteral("_%1").arg(s);
                    series.execute({seriesId, id, s, start, start});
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
    return QCoro::waitFor(DatabaseTestAccess(db).run([](SqliteDb &) {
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

void readHistoryBenchmark(benchmark::State &state, bool batched)
{
    const int count = int(state.range(0));
    Store store;
    fillHistory(*store.db, count);
    timeReads(state, *store.db, [&] {
        const QList<Session> sessions =
            batched ? QCoro::waitFor(store.db->getAllPlayerSessions(QStringLiteral("p1")))
                    : QCoro::waitFor(DatabaseTestAccess(*store.db).run([](SqliteDb &d) { return ReferenceReaders::read(d, QStringLiteral("p1")); }));
        if (sessions.size() != count || sessions.first().series.size() != 6 || sessions.first().series[5].shots.size() != 10)
            state.SkipWithError("not every session was read back");
    });
}

void BM_GetAllPlayerSessions_Before(benchmark::State &state)
{
    readHistoryBenchmark(state, false);
}
BENCHMARK(BM_GetAllPlayerSessions_Before)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GetAllPlayerSessions_After(benchmark::State &state)
{
    readHistoryBenchmark(state, true);
}
BENCHMARK(BM_GetAllPlayerSessions_After)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void readPlayersBenchmark(benchmark::State &state, bool batched)
{
    Store store;
    QCoro::waitFor(DatabaseTestAccess(*store.db).run([](SqliteDb &d) {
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
        const QList<Player> players = batched ? QCoro::waitFor(store.db->getAllPlayers())
                                              : QCoro::waitFor(DatabaseTestAccess(*store.db).run([](SqliteDb &d) { return ReferenceReaders::players(d); }));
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
