// The target link's receive path: throughput of framing, routing and shot intake, and the latency
// from the target's write to the shot callback over loopback.
#include "bench_main.h"
#include "link/connection_handler.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "link/tcp_link_transport.h"
#include "wait.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Shared by the handlers of the receive-path and TCP loopback benchmarks; the in-process benchmark
// passes its own network instead.
TcpLinkTransportFactory g_transports;
DeviceDetectionService g_detection;

// The caller owns the returned handler, and `shots` must outlive it: the connected lambda adds
// through that pointer at each signal. It adds the list's size, so ten shots in one signal count
// the same as ten signals of one.
ConnectionHandler *makeHandler(size_t *shots)
{
    auto *handler = new ConnectionHandler(g_transports);
    handler->setDeviceDetectionService(&g_detection);
    QObject::connect(handler, &ConnectionHandler::shotsReceived,
                     [shots](const QList<Shot> &received) { *shots += size_t(received.size()); });
    return handler;
}

// One shot per read (the usual case) and ten glued shots per read (the framer's case).
void BM_ReceivePath(benchmark::State &state)
{
    const int perRead = int(state.range(0));
    size_t shots = 0;
    // Declared after `shots`, so the handler is destroyed before the counter it writes to.
    std::unique_ptr<ConnectionHandler> handler(makeHandler(&shots));
    // Sets the link's parameters without connecting: the loop below hands text straight to
    // handleSocketData(), so no socket time enters the figure.
    handler->setLinkParametersForTesting(QStringLiteral("127.0.0.1"), 10901, TargetType::airPistol, EventType::airPistol10m);
    QString chunk;
    // The objects are joined with no separator, so the framer has to find where each ends. With
    // ten per read, x runs from 1.5 to 3.75.
    for (int i = 0; i < perRead; ++i)
        chunk += QStringLiteral(R"({"x":%1,"y":-4.1,"score":0,"decimalScore":0})").arg(1.5 + i * 0.25);
    for (auto _ : state) {
        handler->handleSocketData(chunk);
        // Gives events posted during the intake their turn inside the timed iteration.
        QCoreApplication::processEvents();
    }
    // Items are shots, not reads: 1,000 iterations at ten per read report 10,000 items.
    state.SetItemsProcessed(int64_t(state.iterations()) * perRead);
    if (shots != size_t(state.iterations()) * size_t(perRead))
        state.SkipWithError("not every shot reached the callback");
}
BENCHMARK(BM_ReceivePath)->Arg(1)->Arg(10);

constexpr int kLatencyShots = 10000;

// Sends kLatencyShots shots one at a time through `send` and records the time from each send to
// the shot signal. Reported as p50, p99 and maximum in microseconds.
template<typename Send>
void measureShotLatency(benchmark::State &state, ConnectionHandler &handler, Send send)
{
    size_t shots = 0;
    SteadyClock::time_point arrived;
    const QMetaObject::Connection counting =
        QObject::connect(&handler, &ConnectionHandler::shotsReceived, [&](const QList<Shot> &received) {
            shots += size_t(received.size());
            arrived = SteadyClock::now();
        });
    std::vector<double> latencies;
    latencies.reserve(kLatencyShots);
    // The next shot is sent only after the last has arrived, so no latency includes queueing
    // behind another shot. x cycles through 40 values, 1.0 to 4.9.
    for (int i = 0; i < kLatencyShots; ++i) {
        const QByteArray message =
            QByteArrayLiteral("{\"x\":") + QByteArray::number(1.0 + (i % 40) * 0.1) + ",\"y\":-4.1}";
        // Taken before the send, so a shot signalled from within `send` itself still ends the wait
        // below.
        const size_t before = shots;
        const auto written = SteadyClock::now();
        send(message);
        // Polls without sleeping, which keeps the thread's wake-up time out of the figure. There
        // is no deadline: each call of `send` must lead to a shot signal.
        while (shots == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        latencies.push_back(std::chrono::duration<double, std::micro>(arrived - written).count());
    }
    // The handler outlives this call, while the lambda refers to locals of it.
    QObject::disconnect(counting);
    std::sort(latencies.begin(), latencies.end());
    // With 10,000 sorted latencies these are the entries at index 5,000 and 9,900.
    state.counters["p50_us"] = latencies[latencies.size() / 2];
    state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
    state.counters["max_us"] = latencies.back();
}

// Shots written by a loopback peer over TCP.
void BM_ShotLatencyLoopback(benchmark::State &state)
{
    for (auto _ : state) {
        QTcpServer server;
        // Port 0 lets the system pick a free port, which serverPort() then gives to the handler.
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            state.SkipWithError("cannot listen on loopback");
            return;
        }
        DeviceDetectionService detection;
        ConnectionHandler handler(g_transports);
        handler.setDeviceDetectionService(&detection);
        runTask(handler.connectToTarget(QStringLiteral("127.0.0.1"), server.serverPort(), TargetType::airPistol,
                                        EventType::airPistol10m));
        server.waitForNewConnection(1000);
        // The server owns this socket. It is declared before the handler, so the peer lasts until
        // the handler is gone.
        QTcpSocket *peer = server.nextPendingConnection();
        if (!peer) {
            state.SkipWithError("no connection");
            return;
        }
        measureShotLatency(state, handler, [peer](const QByteArray &message) {
            peer->write(message);
            // Hands the bytes to the kernel now instead of at a later turn of the event loop.
            peer->flush();
        });
        handler.dispose();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLatencyShots);
}
// One iteration already sends all 10,000 shots, and a further one would overwrite the percentile
// counters.
BENCHMARK(BM_ShotLatencyLoopback)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same shots through the in-process transport: the handler's own share of the latency,
// without the kernel's loopback.
void BM_ShotLatencyInProcess(benchmark::State &state)
{
    for (auto _ : state) {
        InProcessLinkNetwork network;
        // The address and port match those given to connectToTarget() below, and the network is
        // declared first so that it outlives the handler.
        InProcessTarget &target = network.listen(QStringLiteral("127.0.0.1"), 10901);
        DeviceDetectionService detection;
        ConnectionHandler handler(network);
        handler.setDeviceDetectionService(&detection);
        runTask(handler.connectToTarget(QStringLiteral("127.0.0.1"), 10901, TargetType::airPistol,
                                        EventType::airPistol10m));
        if (!handler.isConnected()) {
            state.SkipWithError("no connection");
            return;
        }
        measureShotLatency(state, handler, [&target](const QByteArray &message) { target.send(message); });
        handler.dispose();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLatencyShots);
}
BENCHMARK(BM_ShotLatencyInProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
