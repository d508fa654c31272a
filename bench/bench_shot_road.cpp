// The shot road end to end: from the target's write on a loopback socket to the committed save of
// the session that holds the shot, at shot 1, 60 and 999 of a practice session; and the UI
// thread's CPU in the match flow alone for that shot (`MatchFlow::handleShot`: drop rules, filing,
// the session event, the save's snapshot and start; no parsing, link or views: the UI thread's
// whole cost per shot is bench_wire_to_pixel's). Real TCP, real database file, the application's
// clock.
#include "bench_main.h"
#include "scoring_screen/link_supervision.h"
#include "data/database_helper.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "match/match_store.h"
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

#include <algorithm>
#include <chrono>
#include <ctime>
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

// One measured session: shots 1..n-1 filed straight into the shot road (their saves coalesce),
// then shot n from the target's socket. Returns the write-to-committed time and the UI thread's
// CPU in the match flow for shot n (a second session of the same size), in milliseconds; -1 for
// both when the connection, a save or the shot never came.
std::pair<double, double> measureShot(int n, QTcpServer &server)
{
    QTemporaryDir folder;
    DatabaseHelper database(folder.filePath(QStringLiteral("tarvex.db")));
    DatabaseMatchStore store(database.sessions());
    MatchConfig config = MatchConfig::fromMode(MatchMode::practice, std::nullopt);
    config.eventType = EventType::airRifle10m;
    HomeScreenState state(config, std::nullopt,
                          withStandIns({.store = &store, .transports = &g_transports, .detection = g_detection}));
    state.initState();
    MatchFlow &flow = *state.matchFlow();
    LinkSupervision &link = *state.linkSupervision();
    link.setIpAddress(QStringLiteral("127.0.0.1"));
    link.setPort(server.serverPort());
    runTask(link.connectToTarget(TargetType::airRifle, EventType::airRifle10m));
    server.waitForNewConnection(1000);
    QTcpSocket *peer = server.nextPendingConnection();
    if (!peer)
        return {-1.0, -1.0};

    for (int i = 1; i < n; ++i)
        flow.road()->handleShot(directShot(i));
    flow.saveSessionState(); // the new match itself, when no shot came before
    if (!processUntil([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }))
        return {-1.0, -1.0};

    const auto written = SteadyClock::now();
    peer->write(shotMessage(n));
    peer->flush();
    if (!processUntil([&] { return flow.book()->matchShotsFired() == n && !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }))
        return {-1.0, -1.0};
    const double endToEndMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - written).count();
    state.dispose();
    delete peer;

    // The UI thread's part of a shot: the same session state, shot n filed straight into the shot
    // road (drop rules, filing, session event, the save's snapshot and start). The save itself
    // runs on the database's thread.
    QTemporaryDir folder2;
    DatabaseHelper database2(folder2.filePath(QStringLiteral("tarvex.db")));
    DatabaseMatchStore store2(database2.sessions());
    HomeScreenState state2(config, std::nullopt,
                           withStandIns({.store = &store2, .transports = &g_transports, .detection = g_detection}));
    state2.initState();
    MatchFlow &flow2 = *state2.matchFlow();
    for (int i = 1; i < n; ++i)
        flow2.road()->handleShot(directShot(i));
    flow2.saveSessionState();
    if (!processUntil([&] { return !flow2.saver().isSaving() && !flow2.saver().hasUnsavedChanges(); }))
        return {-1.0, -1.0};
    // The UI thread's own time (its CPU clock): what a frame would wait for, without the
    // preemptions of a busy machine.
    const double start = threadCpuMs();
    flow2.road()->handleShot(directShot(n));
    const double uiMs = threadCpuMs() - start;
    if (!processUntil([&] { return flow2.book()->matchShotsFired() == n && !flow2.saver().isSaving(); }))
        return {-1.0, -1.0};
    state2.dispose();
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

} // namespace

int main(int argc, char **argv)
{
    DeviceDetectionService detection;
    g_detection = &detection;
    return runBenchmarks(argc, argv);
}
