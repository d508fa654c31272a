// Target discovery: a scan of a whole /24 with four targets answering (run inside
// scripts/netns-run.sh: the fake targets sit on 192.168.109.110-113 of the namespace's loopback),
// and the saved-target queries over 1,000 rows.
#include "bench_failures.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/saved_device_store.h"
#include "discovery/host_scan_network.h"
#include "discovery/network_scan_service.h"
#include "discovery/saved_device_repository.h"
#include "link/tcp_link_transport.h"
#include "wait.h"
#include "database_test_access.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {


// A target that answers {"ECHO":1} at once.
class EchoTarget : public QTcpServer
{
public:
    explicit EchoTarget(const QString &address)
    {
        // Ends the whole run when the address cannot be bound, because a scan with fewer targets
        // would measure something else.
        if (!listen(QHostAddress(address), 10901))
            qFatal("cannot listen on %s: run inside scripts/netns-run.sh", qPrintable(address));
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is drained each
            // time.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // The request is read and dropped unparsed; whatever arrives gets the same
                    // reply.
                    socket->readAll();
                    socket->write(R"({"ECHO":1,"MODEL":2,"NAME":"Bench"})");
                });
                // Sockets are children of the server, so without this the closed ones would pile
                // up until the server is destroyed.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
};

void BM_ScanWholeSlash24FourTargets(benchmark::State &state)
{
    // Held by pointer because a QTcpServer can be neither copied nor moved. The targets outlive
    // the loop, so every pass scans the same four.
    std::vector<std::unique_ptr<EchoTarget>> targets;
    for (int host = 110; host <= 113; ++host)
        targets.push_back(std::make_unique<EchoTarget>(QStringLiteral("192.168.109.%1").arg(host)));
    // The namespace's one network is the target network on its loopback.
    HostScanNetwork network{{QStringLiteral("192.168.109.109")}};
    TcpLinkTransportFactory transports;
    ScanPlan plan = ScanPlan::standard();
    plan.fixedBroadcasts = {QStringLiteral("192.168.109.255")};
    // Host numbers 1 to 254 of the prefix, which takes in the four targets at 110 to 113.
    plan.fixedPrefixes = {{QStringLiteral("192.168.109"), 1, 254}};
    qsizetype found = 0;
    for (auto _ : state) {
        // A new scanner for each pass, so finds from the previous pass cannot count towards this
        // one.
        NetworkScanService scanner(network, transports, nullptr, Clock::instance(), plan);
        QEventLoop loop;
        QObject::connect(&scanner, &NetworkScanService::probesFinished, &loop, &QEventLoop::quit);
        // Upper limit of 30 seconds, should probesFinished not come. With the loop as context, the
        // timer's call is dropped once the loop is destroyed at the end of the pass.
        QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
        auto scan = scanner.startScan();
        loop.exec();
        // Overwritten on each pass, so the counter below reports the last scan: 4 when every
        // target was found.
        found = scanner.discoveredDevices().size();
        scanner.stopScan();
    }
    state.counters["finds"] = double(found);
    // A constant taken from the prefix range above (1 to 254), not a count of the probes sent.
    state.counters["probes"] = 254;
}
BENCHMARK(BM_ScanWholeSlash24FourTargets)->Unit(benchmark::kMillisecond)->Iterations(5);

struct SavedTargets
{
    // Fills the store once: 1,000 finds in one batch, then connections and defaults for some of
    // them, so that the queries below have rows to select.
    SavedTargets()
        : database(std::make_unique<DatabaseHelper>(dir.filePath(QStringLiteral("tarvex.db")))),
          store(DatabaseTestAccess(*database).worker()),
          repository(store, Clock::instance())
    {
        QList<SavedDeviceRepository::Discovery> finds;
        for (int i = 0; i < 1000; ++i) {
            SavedDeviceRepository::Discovery find;
            find.address = QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256);
            find.name = QStringLiteral("Target %1").arg(i);
            find.model = TargetModel::model2;
            finds << find;
        }
        runTask(repository.saveFromDiscoveries(finds));
        // Every tenth target is also saved as connected, 100 in all, under the address it was
        // found at.
        for (int i = 0; i < 1000; i += 10) {
            DeviceInfo info;
            info.connectionIp = finds[i].address;
            runTask(repository.saveFromConnection(info, finds[i].address, 10901));
        }
        // Read back because toggling needs the ids of the stored rows, which the finds do not
        // carry.
        const auto all = runTask(repository.getAllDevices());
        // Toggles every fiftieth row of the list, 20 of 1,000.
        for (int i = 0; i < all.size(); i += 50)
            runTask(repository.toggleDefaultDevice(all[i].id));
    }

    // The order of these members matters: each is built from the one before it, and destruction
    // runs in reverse, so the database goes before its directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<DatabaseHelper> database;
    SavedDeviceStore store;
    SavedDeviceRepository repository;
};

SavedTargets &savedTargets()
{
    // Built on the first call and shared by the benchmarks below. They call it before their loops,
    // which keeps the filling out of the measured time.
    static SavedTargets targets;
    return targets;
}

void BM_SavedTargetsGetAll1000(benchmark::State &state)
{
    auto &targets = savedTargets();
    for (auto _ : state)
        benchmark::DoNotOptimize(runTask(targets.repository.getAllDevices()));
}
BENCHMARK(BM_SavedTargetsGetAll1000)->Unit(benchmark::kMillisecond);

void BM_SavedTargetsDefaultsAndRecent1000(benchmark::State &state)
{
    auto &targets = savedTargets();
    for (auto _ : state) {
        // Both queries run in one pass, so the reported time is their sum.
        benchmark::DoNotOptimize(runTask(targets.repository.getDefaultDevices()));
        benchmark::DoNotOptimize(runTask(targets.repository.getRecentDevices()));
    }
}
BENCHMARK(BM_SavedTargetsDefaultsAndRecent1000)->Unit(benchmark::kMicrosecond);

void BM_SavedTargetsByIp1000(benchmark::State &state)
{
    auto &targets = savedTargets();
    for (auto _ : state)
        benchmark::DoNotOptimize(runTask(targets.repository.getDeviceByIp(QStringLiteral("10.0.3.200"))));
}
BENCHMARK(BM_SavedTargetsByIp1000)->Unit(benchmark::kMicrosecond);

void BM_SavedTargetsSaveScanBatch50(benchmark::State &state)
{
    auto &targets = savedTargets();
    QList<SavedDeviceRepository::Discovery> batch;
    for (int i = 0; i < 50; ++i) {
        SavedDeviceRepository::Discovery find;
        find.address = QStringLiteral("10.0.1.%1").arg(i);
        find.firmwareNumber = 109;
        batch << find;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(runTask(targets.repository.saveFromDiscoveries(batch)));
}
BENCHMARK(BM_SavedTargetsSaveScanBatch50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    // Set once for the whole process, before any benchmark runs, to keep log output out of the
    // timings.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
    benchmark::Initialize(&argc, argv);
    return runBenchmarksCountingFailures();
}
