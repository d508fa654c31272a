// What a session save costs per call (a 60-shot match and a 999-shot practice, rewritten whole
// each time) and how long a player's full history of 1,000 sessions takes to read back. Each
// call goes through the database worker, as the scoring screen's calls do.

#include "bench_main.h"
#include "data/database_helper.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
        QCoro::waitFor(db->run([](SqliteDb &d) {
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

void BM_GetAllPlayerSessions1000x60(benchmark::State &state)
{
    Store store;
    for (int i = 0; i < 1000; ++i)
        QCoro::waitFor(store.db->saveSession(makeSession(QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0')), MatchMode::match60, 60, 10)));
    for (auto _ : state) {
        const QList<Session> sessions = QCoro::waitFor(store.db->getAllPlayerSessions(QStringLiteral("p1")));
        if (sessions.size() != 1000)
            state.SkipWithError("not every session was read back");
    }
}
BENCHMARK(BM_GetAllPlayerSessions1000x60)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
