// The target link under a flood: a loopback peer writes 100,000 shots, or 100,000 relay messages
// that each ask for an acknowledgement, in one burst; the scoring screen's link supervision takes
// them (its message log included). Reported: the longest time the event loop went without a turn
// while the burst was handled (a stall of the UI thread, which draws the screen between turns),
// against an anchor measured in the same run: the longest turn of the same loop, with the same
// probe, while the link is up and idle for as long. The goal is one frame interval (16.7 ms).
// The peer runs on a thread of its own.
//
// Run inside scripts/netns-run.sh (a loopback peer).
#include "bench_main.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "link/connection_handler.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "wait.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kMessages = 100000;

// The longest gap between two turns of the event loop while `running` holds, in milliseconds:
// on the wall clock, and on the thread's own CPU clock (the loop's own work in its longest turn,
// without the time other processes held the core on a busy machine).
struct Stall
{
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Stall longestStall(const std::function<bool()> &running, int timeoutMs)
{
    Stall longest;
    SteadyClock::time_point last = SteadyClock::now();
    double lastCpu = threadCpuMs();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const SteadyClock::time_point now = SteadyClock::now();
        const double cpu = threadCpuMs();
        longest.wallMs = std::max(longest.wallMs, std::chrono::duration<double, std::milli>(now - last).count());
        longest.cpuMs = std::max(longest.cpuMs, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    });
    probe.start();
    QElapsedTimer deadline;
    deadline.start();
    while (running() && deadline.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return longest;
}

QByteArray burst(bool relay)
{
    QByteArray bytes;
    bytes.reserve(kMessages * 96);
    for (int i = 0; i < kMessages; ++i) {
        if (relay)
            bytes += QByteArrayLiteral(R"({"type":"TIMER_PAUSE","lane":3,"data":{"elapsed":)") + QByteArray::number(i)
                     + QByteArrayLiteral(R"(},"timestamp":1700000000000,"msgId":"m)") + QByteArray::number(i)
                     + QByteArrayLiteral("\"}");
        else
            bytes += QByteArrayLiteral(R"({"x":)") + QByteArray::number(1.0 + (i % 40) * 0.1)
                     + QByteArrayLiteral(R"(,"y":-4.1,"score":0,"decimalScore":0})");
    }
    return bytes;
}

// Arg 0: shots; arg 1: relay messages.
void BM_FloodLongestStall(benchmark::State &state)
{
    const bool relay = state.range(0) == 1;
    const QByteArray bytes = burst(relay);
    for (auto _ : state) {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            state.SkipWithError("cannot listen on loopback");
            return;
        }
        TcpLinkTransportFactory transports;
        DeviceDetectionService detection;
        MessageLog log;
        LinkSupervision supervision(transports, log);
        ConnectionHandler *link = supervision.connectionHandler();
        link->setDeviceDetectionService(&detection);
        int shots = 0;
        int relayed = 0;
        QObject::connect(link, &ConnectionHandler::shotsReceived, [&](const QList<Shot> &received) { shots += int(received.size()); });
        QObject::connect(link, &ConnectionHandler::relayMessage, [&](const nlohmann::ordered_json &) { ++relayed; });
        runTask(link->connectToTarget(QStringLiteral("127.0.0.1"), server.serverPort(), TargetType::airPistol,
                                      EventType::airPistol10m));
        server.waitForNewConnection(1000);
        QTcpSocket *peer = server.nextPendingConnection();
        if (!peer || !link->isConnected()) {
            state.SkipWithError("no connection");
            return;
        }
        // The peer writes the burst and counts the acknowledgements on a thread of its own, so
        // that its work (the kernel copying megabytes into the socket, the reads) is not counted
        // as a stall of the loop under test. It counts them as they come, not gathered.
        QThread peerThread;
        peerThread.start();
        peer->setParent(nullptr);
        peer->moveToThread(&peerThread);
        static const QByteArray kAck = QByteArrayLiteral("DISPLAY_ACK");
        std::atomic<qsizetype> acked = 0;
        QByteArray tail; // the end of the last read, where an acknowledgement may have been cut
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [&] {
            const QByteArray bytes = tail + peer->readAll();
            acked += bytes.count(kAck);
            tail = bytes.right(kAck.size() - 1);
        });
        const auto endPeer = qScopeGuard([&] {
            QMetaObject::invokeMethod(peer, [peer] { delete peer; }, Qt::BlockingQueuedConnection);
            peerThread.quit();
            peerThread.wait();
        });

        // The anchor: the same probe on the same loop with the link up and idle.
        QElapsedTimer idle;
        idle.start();
        const Stall idleStall = longestStall([&] { return idle.elapsed() < 1000; }, 1000);

        QElapsedTimer total;
        total.start();
        QMetaObject::invokeMethod(peer, [peer, &bytes] { peer->write(bytes); });
        const Stall floodStall = longestStall([&] { return (relay ? relayed : shots) < kMessages; }, 600000);
        const double totalMs = double(total.nsecsElapsed()) / 1e6;
        // Let the last acknowledgements arrive.
        QElapsedTimer settle;
        settle.start();
        while (relay && acked < kMessages && settle.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

        // Readiness: every message reached its receiver, and each relay message got its answer.
        if ((relay ? relayed : shots) != kMessages) {
            state.SkipWithError("not every message reached its receiver");
            return;
        }
        if (relay && acked != kMessages) {
            state.SkipWithError("not every relay message was acknowledged");
            return;
        }
        state.counters["longest_stall_ms"] = floodStall.wallMs;
        state.counters["anchor_idle_stall_ms"] = idleStall.wallMs;
        state.counters["longest_turn_cpu_ms"] = floodStall.cpuMs;
        state.counters["anchor_idle_turn_cpu_ms"] = idleStall.cpuMs;
        state.counters["burst_ms"] = totalMs;
        state.counters["messages"] = kMessages;
        link->dispose();
    }
}
BENCHMARK(BM_FloodLongestStall)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
