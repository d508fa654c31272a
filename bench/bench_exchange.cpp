// Exporting and importing a player with 1,000 sessions of 60 shots (a file of about 6 MB), each
// through the player data service as the player list calls it, against its anchor in the same
// run: the export against the store's read of the same history, the import against decoding the
// same file's JSON alone. `max_stall_ms` is the longest the event loop went without turning
// while the work ran (a 1 ms timer on it): the document is built and read off the UI thread.
// The import of one session whose shots all stand in one series runs against the same shots in
// series of ten: the reading of a file costs what its shots cost, whatever the shape of its series.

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
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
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

// A player file of one session whose `shots` match shots stand in one series, or in series of ten.
QByteArray oneSessionFile(int shots, int perSeries)
{
    using nlohmann::ordered_json;
    ordered_json series = ordered_json::array();
    for (int first = 0; first < shots; first += perSeries) {
        ordered_json list = ordered_json::array();
        const int last = std::min(shots, first + perSeries);
        for (int i = first; i < last; ++i)
            list.push_back({{"x", 1.25 + i % 7}, {"y", -0.5 - i % 5}, {"score", 10}, {"decimalScore", 10.1},
                            {"timestamp", QDateTime(QDate(2020, 1, 1), QTime(10, 0)).addMSecs(qint64(i) * 1000)
                                              .toString(Qt::ISODateWithMs).toStdString()},
                            {"isInnerTen", false}, {"type", "ShotType.match"}, {"index", i - first}});
        const int index = int(series.size());
        series.push_back({{"id", "long-" + std::to_string(index)}, {"sessionId", "long"}, {"index", index},
                          {"totalScore", 10 * (last - first)}, {"decimalTotalScore", 10.1 * (last - first)},
                          {"shots", std::move(list)}, {"sightingShots", ordered_json::array()}});
    }
    const ordered_json document = {
        {"exportVersion", "2.0"},
        {"exportDate", "2026-02-02T10:00:00.000"},
        {"player", {{"id", "p1"}, {"name", "Bench Shooter"}, {"age", 30}, {"isAirPistol", 1}, {"eventType", "airPistol10m"},
                    {"gender", "male"}, {"photoPath", nullptr}, {"pin", "1234"}}},
        {"playerEvents", ordered_json::array()},
        {"sessions", ordered_json::array({{{"id", "long"}, {"playerId", "p1"}, {"matchType", "MatchMode.practice"},
                                           {"targetType", "TargetType.airPistol"}, {"status", "complete"},
                                           {"totalScore", 10.0 * shots}, {"totalDecimalScore", 10.1 * shots},
                                           {"startTime", "2020-01-01T10:00:00.000"}, {"lastUpdated", "2020-01-01T20:00:00.000"},
                                           {"duration", 3600}, {"series", std::move(series)}}})}};
    return QByteArray::fromStdString(document.dump());
}

// Importing a practice whose shots (the argument) all stand in one series, against the same shots
// in series of ten in the same run: `long_over_tens` stays near 1 when the import's cost follows
// the shots whatever the shape of the series.
void BM_ImportOneLongSeries(benchmark::State &state)
{
    const int shots = int(state.range(0));
    Exchange target(false);
    const auto put = [&](const char *name, int perSeries) {
        const QString path = QDir(target.dir.path()).filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(oneSessionFile(shots, perSeries)) < 0)
            return QString();
        return path;
    };
    const QString longFile = put("long.txplayer", shots);
    const QString tensFile = put("tens.txplayer", 10);
    const auto storedShots = [&] {
        const QList<Session> stored = runTask(target.db->sessions().readPlayerSessions(QStringLiteral("p1")));
        return stored.size() == 1 ? stored.first().totalShotsFired() : -1;
    };
    std::vector<double> longs, tens;
    for (auto _ : state) {
        const QString expected = QStringLiteral("Player Bench Shooter imported successfully.");
        auto start = BenchClock::now();
        const QString tensResult = runTask(target.service->importPlayerWithDuplicateHandling(tensFile));
        tens.push_back(millisecondsSince(start));
        start = BenchClock::now();
        const QString longResult = runTask(target.service->importPlayerWithDuplicateHandling(longFile));
        longs.push_back(millisecondsSince(start));
        state.SetIterationTime(longs.back() / 1000.0);
        // Readiness: the long series is stored whole (the ten-shot one replaced by it).
        if (tensResult != expected || longResult != expected || storedShots() != shots) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    state.counters["shots"] = shots;
    state.counters["long_ms"] = median(longs);
    state.counters["tens_ms"] = median(tens);
    state.counters["long_over_tens"] = median(longs) / std::max(median(tens), 1e-3);
}
BENCHMARK(BM_ImportOneLongSeries)->Arg(10000)->Arg(160000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
