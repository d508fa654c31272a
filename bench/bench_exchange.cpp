// Exporting and importing a player with 1,000 sessions of 60 shots (a file of about 6 MB), each
// through the player data service as the player list calls it, against its anchor in the same
// run: the export against the store's read of the same history, the import against decoding the
// same file's JSON alone. `max_stall_ms` is the longest the event loop went without turning
// while the work ran (a 1 ms timer on it): the document is built and read off the UI thread.

#include "bench_main.h"
#include "fake_file_picker.h"
#include "fake_save_location_chooser.h"

#include "core/clock.h"
#include "data/database_helper.h"
#include "data/player_import_store.h"
#include "exchange/player_data_service.h"
#include "wait.h"
#include "database_test_access.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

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

constexpr int kSessions = 1000;
constexpr int kShots = 60;

Session historySession(int n)
{
    Session session;
    session.id = QStringLiteral("bench-session-%1").arg(n, 4, 10, QLatin1Char('0'));
    session.playerId = QStringLiteral("p1");
    session.matchType = MatchMode::match60;
    session.status = QStringLiteral("complete");
    session.totalScore = 600;
    session.totalDecimalScore = 606.0;
    session.startTime = QDateTime(QDate(2020, 1, 1), QTime(10, 0)).addDays(n);
    for (int s = 0; s < kShots / 10; ++s) {
        Series series(s, session.id + QStringLiteral("_%1").arg(s), session.id);
        for (int i = s * 10; i < s * 10 + 10; ++i) {
            Shot shot;
            shot.x = 1.25 + i % 7;
            shot.y = -0.5 - i % 5;
            shot.score = 10;
            shot.decimalScore = 10.1;
            shot.timestamp = session.startTime.addSecs(i * 30);
            shot.shotIndex = i - s * 10;
            series.shots << shot;
        }
        series.totalScore = 100;
        series.decimalTotalScore = 101.0;
        session.series << series;
    }
    return session;
}

// A database with one player and its history, and the service over it with fake dialogs.
struct Exchange
{
    QTemporaryDir dir;
    std::unique_ptr<DatabaseHelper> db;
    std::unique_ptr<PlayerImportStore> imports;
    FakeSaveLocationChooser saveDialog;
    FakeFilePicker picker;
    std::unique_ptr<PlayerDataService> service;

    explicit Exchange(bool withHistory)
    {
        db = std::make_unique<DatabaseHelper>(QDir(dir.path()).filePath(QStringLiteral("tarvex.db")));
        imports = std::make_unique<PlayerImportStore>(DatabaseTestAccess(*db).worker());
        service = std::make_unique<PlayerDataService>(PlayerDataService::Services{
            .players = db->players(),
            .sessions = db->sessions(),
            .imports = *imports,
            .saveDialog = saveDialog,
            .filePicker = picker,
            .clock = Clock::instance(),
        });
        if (!withHistory)
            return;
        Player player(QStringLiteral("Bench Shooter"), 30, true, true, QStringLiteral("1234"));
        player.id = QStringLiteral("p1");
        player.eventType = EventType::airPistol10m;
        runTask(db->players().insertPlayer(player));
        for (int n = 0; n < kSessions; ++n)
            runTask(db->sessions().saveSession(historySession(n)));
    }

    Player player() { return *runTask(db->players().getPlayerById(QStringLiteral("p1"))); }
};

// The longest gap between two turns of the event loop while it lives.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_since.restart());
        });
        m_since.start();
        m_timer.start();
    }
    double longestMs() const { return double(m_longest); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

void BM_ExportPlayer1000Sessions(benchmark::State &state)
{
    Exchange exchange(true);
    const Player player = exchange.player();
    exchange.saveDialog.answer = QDir(exchange.dir.path()).filePath(QStringLiteral("bench.txplayer"));
    std::vector<double> exports, reads, stalls;
    for (auto _ : state) {
        auto start = BenchClock::now();
        runTask(exchange.db->sessions().readPlayerSessions(player.id));
        reads.push_back(millisecondsSince(start));
        StallMeter meter;
        start = BenchClock::now();
        const QString result = runTask(exchange.service->exportPlayer(player));
        exports.push_back(millisecondsSince(start));
        stalls.push_back(meter.longestMs());
        state.SetIterationTime(exports.back() / 1000.0);
        if (result != *exchange.saveDialog.answer) {
            state.SkipWithError("the export failed");
            return;
        }
    }
    // Readiness: the file holds every session and every shot.
    QFile file(*exchange.saveDialog.answer);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const auto document = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (document.is_discarded() || document["sessions"].size() != size_t(kSessions)
        || document["sessions"][kSessions - 1]["series"][5]["shots"].size() != 10) {
        state.SkipWithError("the file does not hold the whole history");
        return;
    }
    state.counters["file_mb"] = double(bytes.size()) / (1024.0 * 1024.0);
    state.counters["store_read_ms"] = median(reads);
    state.counters["export_ms"] = median(exports);
    state.counters["max_stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
}
BENCHMARK(BM_ExportPlayer1000Sessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportPlayer1000Sessions(benchmark::State &state)
{
    QString path;
    {
        Exchange source(true);
        source.saveDialog.answer = QDir(QDir::tempPath()).filePath(QStringLiteral("bench-import-%1.txplayer").arg(QCoreApplication::applicationPid()));
        path = runTask(source.service->exportPlayer(source.player()));
    }
    Exchange target(false);
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    std::vector<double> imports, parses, stalls;
    for (auto _ : state) {
        auto start = BenchClock::now();
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd()));
        parses.push_back(millisecondsSince(start));
        StallMeter meter;
        start = BenchClock::now();
        const QString result = runTask(target.service->importPlayerWithDuplicateHandling(path));
        imports.push_back(millisecondsSince(start));
        stalls.push_back(meter.longestMs());
        state.SetIterationTime(imports.back() / 1000.0);
        if (result != QStringLiteral("Player Bench Shooter imported successfully.")) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    QFile::remove(path);
    // Readiness: every session and shot is stored.
    const QList<Session> stored = runTask(target.db->sessions().readPlayerSessions(QStringLiteral("p1")));
    qsizetype shots = 0;
    for (const Session &session : stored)
        shots += session.totalShotsFired();
    if (stored.size() != kSessions || shots != qsizetype(kSessions) * kShots) {
        state.SkipWithError("the import did not store the whole history");
        return;
    }
    state.counters["file_mb"] = double(bytes.size()) / (1024.0 * 1024.0);
    state.counters["json_parse_ms"] = median(parses);
    state.counters["import_ms"] = median(imports);
    state.counters["max_stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
}
BENCHMARK(BM_ImportPlayer1000Sessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
