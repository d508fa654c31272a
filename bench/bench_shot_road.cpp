// The shot road end to end: from the target's write on a loopback socket to the committed save of
// the session that holds the shot, at shot 1, 60 and 999 of a practice session; and the UI
// thread's CPU in the match flow alone for that shot (`MatchFlow::handleShot`: drop rules, filing,
// the session event, the save's snapshot and start; no parsing, link or views: the UI thread's
// whole cost per shot is bench_wire_to_pixel's). And a burst: 1,000 sighting shots in one write
// (a target replaying its buffer) to the last of them filed and saved, against a plain parse of the
// same bytes (framing and JSON decode, nothing more), in turn in the same run. Real TCP, real
// database file, the application's clock.
#include "bench_main.h"
#include "plain_parse.h"
#include "scoring_screen/link_supervision.h"
#include "data/database_helper.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "match/match_store.h"
#include "match/series_book.h"
#include "scoring_screen/home_screen_state.h"
#include "screen_services.h"
#include "wait.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

TcpLinkTransportFactory g_transports;
DeviceDetectionService *g_detection = nullptr; // made in main, as the composition root does

QByteArray shotMessage(int i)
{
    return QByteArrayLiteral("{\"x\":") + QByteArray::number(0.2 + (i % 17) * 0.15) + ",\"y\":"
           + QByteArray::number(-0.3 + (i % 7) * 0.1) + "}";
}

Shot directShot(int i)
{
    Shot shot;
    shot.x = 0.1 * (i % 9);
    shot.y = 0.1 * (i % 5);
    shot.score = 10;
    shot.decimalScore = 10.2;
    shot.timestamp = QDateTime::currentDateTime();
    return shot;
}

// Runs the event loop until `done` holds; false when it did not within 30 s.
bool processUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return done();
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Percentiles
{
    double p50 = 0.0;
    double p99 = 0.0;
};

Percentiles percentiles(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 99 / 100)]};
}

// A scoring screen's state for a match of `mode` (10 m air rifle) over a database file of its own.
struct ScreenOnFile
{
    static MatchConfig configFor(MatchMode mode)
    {
        MatchConfig config = MatchConfig::fromMode(mode, std::nullopt);
        config.eventType = EventType::airRifle10m;
        return config;
    }

    explicit ScreenOnFile(MatchMode mode)
        : database(folder.filePath(QStringLiteral("tarvex.db")))
        , store(database.sessions())
        , state(configFor(mode), std::nullopt,
                withStandIns({.store = &store, .transports = &g_transports, .detection = g_detection}))
    {
        state.initState();
    }

    MatchFlow &flow() { return *state.matchFlow(); }

    // The screen connected to `server`: the server's side of the link, null when it did not come.
    std::unique_ptr<QTcpSocket> connect(QTcpServer &server)
    {
        LinkSupervision &link = *state.linkSupervision();
        link.setIpAddress(QStringLiteral("127.0.0.1"));
        link.setPort(server.serverPort());
        runTask(link.connectToTarget(TargetType::airRifle, EventType::airRifle10m));
        server.waitForNewConnection(1000);
        return std::unique_ptr<QTcpSocket>(server.nextPendingConnection());
    }

    // Whether every change has been saved (false when the saves took longer than 30 s).
    bool saved(const std::function<bool()> &andThen = [] { return true; })
    {
        return processUntil([&] { return andThen() && !flow().saver().isSaving() && !flow().saver().hasUnsavedChanges(); });
    }

    QTemporaryDir folder;
    DatabaseHelper database;
    DatabaseMatchStore store;
    HomeScreenState state;
};

// One measured session: shots 1..n-1 filed straight into the shot road (their saves coalesce),
// then shot n from the target's socket. Returns the write-to-committed time and the UI thread's
// CPU in the match flow for shot n (a second session of the same size), in milliseconds; -1 for
// both when the connection, a save or the shot never came.
std::pair<double, double> measureShot(int n, QTcpServer &server)
{
    double endToEndMs = -1.0;
    {
        ScreenOnFile screen(MatchMode::practice);
        MatchFlow &flow = screen.flow();
        const std::unique_ptr<QTcpSocket> peer = screen.connect(server);
        if (!peer)
            return {-1.0, -1.0};
        for (int i = 1; i < n; ++i)
            flow.road()->handleShot(directShot(i));
        flow.saveSessionState(); // the new match itself, when no shot came before
        if (!screen.saved())
            return {-1.0, -1.0};

        const auto written = SteadyClock::now();
        peer->write(shotMessage(n));
        peer->flush();
        if (!screen.saved([&] { return flow.book()->matchShotsFired() == n; }))
            return {-1.0, -1.0};
        endToEndMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - written).count();
    }

    // The UI thread's part of a shot: the same session state, shot n filed straight into the shot
    // road (drop rules, filing, session event, the save's snapshot and start). The save itself
    // runs on the database's thread.
    ScreenOnFile screen(MatchMode::practice);
    MatchFlow &flow = screen.flow();
    for (int i = 1; i < n; ++i)
        flow.road()->handleShot(directShot(i));
    flow.saveSessionState();
    if (!screen.saved())
        return {-1.0, -1.0};
    // The UI thread's own time (its CPU clock): what a frame would wait for, without the
    // preemptions of a busy machine.
    const double start = threadCpuMs();
    flow.road()->handleShot(directShot(n));
    const double uiMs = threadCpuMs() - start;
    if (!processUntil([&] { return flow.book()->matchShotsFired() == n && !flow.saver().isSaving(); }))
        return {-1.0, -1.0};
    return {endToEndMs, uiMs};
}

void BM_ShotRoadToCommittedSave(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int repetitions = n >= 999 ? 15 : 40;
    for (auto _ : state) {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            state.SkipWithError("cannot listen on loopback");
            return;
        }
        std::vector<double> endToEnd, ui;
        for (int r = 0; r < repetitions; ++r) {
            const auto [total, uiPart] = measureShot(n, server);
            if (total < 0) {
                state.SkipWithError("no connection, or a save or the shot did not come within 30 s");
                return;
            }
            endToEnd.push_back(total);
            ui.push_back(uiPart);
        }
        const Percentiles total = percentiles(endToEnd);
        const Percentiles uiPart = percentiles(ui);
        state.counters["p50_ms"] = total.p50;
        state.counters["p99_ms"] = total.p99;
        state.counters["match_flow_cpu_p50_ms"] = uiPart.p50;
        state.counters["match_flow_cpu_p99_ms"] = uiPart.p99;
    }
}
BENCHMARK(BM_ShotRoadToCommittedSave)->Arg(1)->Arg(60)->Arg(999)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The burst: 1,000 sighting shots, glued as a target replaying its buffer writes them.
QByteArray sightingBurst(int shots)
{
    QByteArray bytes;
    for (int i = 0; i < shots; ++i)
        bytes += shotMessage(i);
    return bytes;
}

struct BurstRun
{
    double wallMs = -1.0; // the write to the last shot filed and its session saved
    double uiCpuMs = 0.0; // the UI thread's CPU over the same span
    bool linkUp = false;
};

// A 40-shot match in its sighting phase, connected to `server`, sent the burst in one write.
BurstRun fileBurst(const QByteArray &burst, int shots, QTcpServer &server)
{
    ScreenOnFile screen(MatchMode::match40);
    MatchFlow &flow = screen.flow();
    const std::unique_ptr<QTcpSocket> peer = screen.connect(server);
    if (!peer)
        return {};
    flow.saveSessionState();
    if (!screen.saved())
        return {};
    const auto sightingFiled = [&] {
        const QList<Series> &series = flow.book()->series();
        return series.isEmpty() ? qsizetype(0) : series.front().sightingShots.size();
    };

    BurstRun run;
    const double cpuStart = threadCpuMs();
    const auto written = SteadyClock::now();
    peer->write(burst);
    peer->flush();
    if (!screen.saved([&] { return sightingFiled() == shots; }))
        return {};
    run.wallMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - written).count();
    run.uiCpuMs = threadCpuMs() - cpuStart;
    run.linkUp = screen.state.linkSupervision()->isConnected();
    return run;
}

void BM_SightingBurstAgainstPlainParse(benchmark::State &state)
{
    const int shots = int(state.range(0));
    const int kRuns = shots > 1000 ? 1 : 5;
    const QByteArray burst = sightingBurst(shots);
    for (auto _ : state) {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            state.SkipWithError("cannot listen on loopback");
            return;
        }
        std::vector<double> filed, cpu, parsed;
        for (int r = 0; r < kRuns; ++r) {
            // In turn: the anchor, then the burst through the screen.
            const auto [messages, parseMs] = plainParse(burst);
            if (messages != shots) {
                state.SkipWithError("the plain parse did not decode the 1,000 messages");
                return;
            }
            parsed.push_back(parseMs);
            const BurstRun run = fileBurst(burst, shots, server);
            if (run.wallMs < 0 || !run.linkUp) {
                state.SkipWithError("the burst was not all filed and saved within 30 s, or the link went down");
                return;
            }
            filed.push_back(run.wallMs);
            cpu.push_back(run.uiCpuMs);
        }
        const Percentiles filedP = percentiles(filed);
        const Percentiles parsedP = percentiles(parsed);
        state.counters["burst_filed_p50_ms"] = filedP.p50;
        state.counters["burst_filed_max_ms"] = filedP.p99;
        state.counters["burst_ui_cpu_p50_ms"] = percentiles(cpu).p50;
        state.counters["plain_parse_p50_ms"] = parsedP.p50;
        state.counters["ratio_p50"] = filedP.p50 / parsedP.p50;
        state.counters["shots_filed_per_s"] = shots / (filedP.p50 / 1000.0);
    }
}
BENCHMARK(BM_SightingBurstAgainstPlainParse)->Arg(1000)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    DeviceDetectionService detection;
    g_detection = &detection;
    return runBenchmarks(argc, argv);
}
