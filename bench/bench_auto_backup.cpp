// The automatic backup of 20 players with 200 sessions each while a practice match on the same
// database takes a shot every 100 ms: the shot road's time from the shot to its committed save,
// its 50th and 99th percentile while the backup runs against the anchor of the same shots with
// no backup, measured in the same run (rounds of both, one after the other). The backup reads
// through a read-only connection of its own beside the database's thread, and builds and writes
// on pool threads; the delta is what it costs a live match.

#include "bench_main.h"

#include "core/clock.h"
#include "data/database_helper.h"
#include "data/player_import_store.h"
#include "data/settings_service.h"
#include "exchange/auto_backup_service.h"
#include "exchange/player_data_service.h"
#include "fake_file_picker.h"
#include "fake_save_location_chooser.h"
#include "match/match_flow.h"
#include "match/match_store.h"
#include "wait.h"
#include "database_test_access.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kPlayers = 20;
constexpr int kSessions = 200;
constexpr int kShotsPerSession = 30;
constexpr int kShotGapMs = 100;
// Each side's sample: its 99th percentile is the tenth largest. TARVEX_BACKUP_BENCH_SHOTS asks for
// more, for a run long enough to judge a 1 ms move on a machine whose own tail varies by about that.
size_t shotsEachSide()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("TARVEX_BACKUP_BENCH_SHOTS", &ok);
    return ok && asked > 0 ? size_t(asked) : size_t(1000);
}
// The first round's anchor shots; each later round takes as many as the backup before it had beside it.
constexpr int kFirstAnchorShots = 8;
// Shots of one practice match before the next shot starts a new one, below its 999.
constexpr int kShotsPerMatch = 900;

// Handles events until `done` holds, sleeping between them: the thread wakes only when the save's
// result (or anything else) arrives.
void processUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    while (!done())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Sleeps on the event loop until `deadline`, handling whatever arrives meanwhile, as the scoring
// screen waits for its next shot: the thread holds no core between shots.
void sleepUntil(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(left, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

Session historySession(const QString &playerId, int n)
{
    Session session;
    session.id = playerId + QStringLiteral("-session-%1").arg(n);
    session.playerId = playerId;
    session.matchType = MatchMode::match60;
    session.status = QStringLiteral("complete");
    session.totalScore = 300;
    session.totalDecimalScore = 303.0;
    session.startTime = QDateTime(QDate(2024, 1, 1), QTime(10, 0)).addDays(n);
    for (int s = 0; s < kShotsPerSession / 10; ++s) {
        Series series(s, session.id + QStringLiteral("_%1").arg(s), session.id);
        for (int i = 0; i < 10; ++i) {
            Shot shot;
            shot.x = 1.25 + i % 7;
            shot.y = -0.5 - i % 5;
            shot.score = 10;
            shot.decimalScore = 10.1;
            shot.timestamp = session.startTime.addSecs((s * 10 + i) * 30);
            shot.shotIndex = i;
            series.shots << shot;
        }
        series.totalScore = 100;
        series.decimalTotalScore = 101.0;
        session.series << series;
    }
    return session;
}

Shot liveShot(int i)
{
    Shot shot;
    shot.x = 0.1 * (i % 9);
    shot.y = 0.1 * (i % 5);
    shot.score = 10;
    shot.decimalScore = 10.2;
    shot.timestamp = QDateTime::currentDateTime();
    return shot;
}

double percentile(std::vector<double> values, int p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * size_t(p) / 100)];
}

void BM_BackupWhileShooting(benchmark::State &state)
{
    QTemporaryDir folder;
    DatabaseHelper database(folder.filePath(QStringLiteral("tarvex.db")));
    QList<Player> players;
    for (int p = 0; p < kPlayers; ++p) {
        Player player(QStringLiteral("Shooter %1").arg(p), 30, true, true, QStringLiteral("1234"));
        player.id = QStringLiteral("p%1").arg(p);
        player.eventType = EventType::airPistol10m;
        runTask(database.players().insertPlayer(player));
        for (int n = 0; n < kSessions; ++n)
            runTask(database.sessions().saveSession(historySession(player.id, n)));
        players << player;
    }
    PlayerImportStore imports(DatabaseTestAccess(database).worker());
    FakeSaveLocationChooser saveDialog;
    FakeFilePicker picker;
    PlayerDataService data({.players = database.players(), .sessions = database.sessions(), .imports = imports,
                            .saveDialog = saveDialog, .filePicker = picker, .clock = Clock::instance()});
    SettingsService settings;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), folder.path());
    AutoBackupService backup({.histories = database.historyReaders(), .players = database.players(), .data = data,
                              .settings = settings, .clock = Clock::instance(), .environment = environment});

    DatabaseMatchStore store(database.sessions());
    MatchConfig config = MatchConfig::fromMode(MatchMode::practice, std::nullopt);
    config.eventType = EventType::airRifle10m;
    config.player = players.first();
    // The scoring screen's shot road: its match flow over the application's database.
    std::unique_ptr<MatchFlow> flow;
    int shotNumber = 0;
    bool ignored = false;
    // TARVEX_BACKUP_BENCH_TRACE names a file that receives every shot slower than 3 ms: its start and
    // end on the monotonic clock (nanoseconds, as a scheduler trace records them) and its side.
    std::unique_ptr<QFile> trace;
    if (qEnvironmentVariableIsSet("TARVEX_BACKUP_BENCH_TRACE")) {
        trace = std::make_unique<QFile>(qEnvironmentVariable("TARVEX_BACKUP_BENCH_TRACE"));
        if (!trace->open(QIODevice::WriteOnly | QIODevice::Truncate))
            trace.reset();
    }
    bool backingUp = false;
    // One shot of the scoring screen, from its filing to its committed save, in milliseconds.
    auto shoot = [&] {
        const int filed = flow->book()->matchShotsFired();
        const auto start = SteadyClock::now();
        flow->road()->handleShot(liveShot(++shotNumber));
        processUntil([&] { return !flow->saver().isSaving() && !flow->saver().hasUnsavedChanges(); });
        const auto end = SteadyClock::now();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        ignored = ignored || flow->book()->matchShotsFired() != filed + 1;
        if (trace && ms > 3.0) {
            trace->write(QByteArray::number(qint64(start.time_since_epoch().count())) + ' '
                         + QByteArray::number(qint64(end.time_since_epoch().count())) + ' '
                         + (backingUp ? "during\n" : "anchor\n"));
        }
        return ms;
    };
    // A practice match ends at its 999th shot: the shots go on in a new match before that, whose
    // first shot is not timed.
    auto newMatch = [&] {
        flow = std::make_unique<MatchFlow>(config, store);
        flow->initializeMatch();
        shoot();
    };
    newMatch();
    auto timedShot = [&] {
        if (flow->book()->matchShotsFired() >= kShotsPerMatch)
            newMatch();
        return shoot();
    };

    // Rounds of anchor shots followed by a backup with shots beside it, so that both samples meet
    // the same load of the machine and hold as many shots, until each holds shotsEachSide().
    std::vector<double> anchor, during;
    double backupMs = 0.0;
    int rounds = 0;
    for (auto _ : state) {
        int anchorShots = kFirstAnchorShots;
        const size_t shotsWanted = shotsEachSide();
        while (anchor.size() < shotsWanted || during.size() < shotsWanted) {
            ++rounds;
            for (int i = 0; i < anchorShots; ++i) {
                const auto next = SteadyClock::now() + std::chrono::milliseconds(kShotGapMs);
                anchor.push_back(timedShot());
                sleepUntil(next);
            }
            // The last backup an hour ago: this one is due.
            settings.setLastAutoBackupTime(Clock::instance().now().addSecs(-3600));
            bool done = false;
            const auto started = SteadyClock::now();
            auto run = [&]() -> QCoro::Task<> {
                co_await backup.triggerBackupIfNeeded(players);
                backupMs += std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
                done = true;
            };
            backingUp = true;
            QCoro::Task<> running = run();
            const size_t before = during.size();
            while (!done) {
                const auto next = SteadyClock::now() + std::chrono::milliseconds(kShotGapMs);
                during.push_back(timedShot());
                sleepUntil(next);
            }
            backingUp = false;
            anchorShots = std::max(1, int(during.size() - before));
        }
    }
    // Readiness: every player's backup is there, and the last holds its whole history.
    const QString backups = folder.path() + QStringLiteral("/Documents/Tarvex/auto_backups");
    const QStringList files = QDir(backups).entryList({QStringLiteral("*.txplayer")}, QDir::Files);
    QFile last(QDir(backups).filePath(QStringLiteral("Shooter 19_p19.txplayer")));
    const QByteArray bytes = last.open(QIODevice::ReadOnly) ? last.readAll() : QByteArray();
    if (ignored) {
        state.SkipWithError("a shot was not filed: the sample would time shots that never reach the store");
        return;
    }
    if (files.size() != kPlayers || bytes.count("\"sessionId\"") < kSessions * (kShotsPerSession / 10)) {
        state.SkipWithError("the backup does not hold every player's history");
        return;
    }
    state.counters["backup_ms"] = backupMs / rounds;
    state.counters["rounds"] = rounds;
    state.counters["shots_anchor"] = double(anchor.size());
    state.counters["shots_during"] = double(during.size());
    state.counters["anchor_p50_ms"] = percentile(anchor, 50);
    state.counters["anchor_p99_ms"] = percentile(anchor, 99);
    state.counters["during_p50_ms"] = percentile(during, 50);
    state.counters["during_p99_ms"] = percentile(during, 99);
    state.counters["p99_delta_ms"] = percentile(during, 99) - percentile(anchor, 99);
}
BENCHMARK(BM_BackupWhileShooting)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
