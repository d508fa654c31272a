// The firmware transfer over loopback TCP: bytes per second and time per chunk (a 4096-byte
// chunk, its Base64 message, the target's acknowledgement) for images up to the largest the
// manifest may name, and whether such an image fits the transfer's 120-second limit.
#include "bench_main.h"
#include "link/connection_handler.h"
#include "link/device_detection_service.h"
#include "link/json_framer.h"
#include "link/ota_service.h"
#include "link/tcp_link_transport.h"
#include "wait.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

TcpLinkTransportFactory g_transports;

// A loopback target that acknowledges everything at once, as fast as the link sends.
class AcknowledgingTarget : public QObject
{
public:
    // The target lives on the same thread as the link, so it accepts and answers only while the
    // benchmark's event loop runs.
    AcknowledgingTarget()
    {
        // Port 0 lets the system pick a free port, which port() reads back, so parallel runs do
        // not collide.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    // TCP keeps no message boundaries: one read can hold half a message or several, so the bytes
    // pass through the framer and only the strings it returns are parsed. Latin-1 maps each byte
    // to one character and back, so a read that ends anywhere loses nothing. The framer is a
    // member shared by all sockets, which suits one connection per target.
    void answer(QTcpSocket *socket)
    {
        QByteArray reply;
        for (const QString &object : m_framer.append(QString::fromLatin1(socket->readAll()))) {
            const QJsonObject map = QJsonDocument::fromJson(object.toLatin1()).object();
            // The acknowledgement repeats the chunk's own number, so a chunk numbered 12 is
            // answered with {"OTA_ACK":12}.
            if (map.contains(QLatin1String("OTA_START")))
                reply += R"({"OTA_READY":1})";
            else if (map.contains(QLatin1String("OTA_CHUNK")))
                reply += R"({"OTA_ACK":)" + QByteArray::number(map.value(QLatin1String("OTA_CHUNK")).toInt()) + '}';
            else if (map.contains(QLatin1String("OTA_END")))
                reply += R"({"OTA_COMPLETE":1})";
        }
        if (!reply.isEmpty())
            socket->write(reply);
    }

    QTcpServer m_server;
    JsonFramer m_framer;
};

// The result stays empty until the update has finished, which is what the caller's loop waits for.
// The coroutine holds only references and a pointer, so all three objects must outlive it.
QCoro::Task<> runUpdate(OtaService &service, ConnectionHandler &link, std::optional<bool> *result)
{
    *result = co_await service.startUpdate(link);
}

void BM_FirmwareTransferLoopback(benchmark::State &state)
{
    const qint64 size = state.range(0);
    QTemporaryDir folder;
    QByteArray image(size, Qt::Uninitialized);
    // A fixed pattern makes each run send the same bytes: 7, 138, 13 and so on, repeating every
    // 256 bytes. It also overwrites the whole uninitialized buffer.
    for (qint64 i = 0; i < size; ++i)
        image[i] = char((i * 131 + 7) & 0xff);
    QFile file(folder.filePath(QStringLiteral("fw.bin")));
    file.open(QIODevice::WriteOnly);
    file.write(image);
    file.close();
    QFile manifest(folder.filePath(OtaService::kManifestName));
    manifest.open(QIODevice::WriteOnly);
    manifest.write(QStringLiteral(R"({"version":110,"versionString":"1.1.0","filename":"fw.bin","size":%1,)"
                                  R"("checksum":"%2","compatibleModels":[2]})")
                       .arg(size)
                       .arg(QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex()))
                       .toUtf8());
    manifest.close();

    double seconds = 0;
    for (auto _ : state) {
        AcknowledgingTarget target;
        DeviceDetectionService detection;
        ConnectionHandler link(g_transports);
        link.setDeviceDetectionService(&detection);
        runTask(link.connectToTarget(QStringLiteral("127.0.0.1"), target.port(), TargetType::airPistol,
                                     EventType::airPistol10m));
        // The loopback target never reports a model, so it is set by hand. It has to be 2, the one
        // model the manifest lists as compatible.
        DeviceInfo info;
        info.modelNumber = 2;
        link.setDeviceInfoForTesting(info);
        OtaService service(folder.path());
        runTask(service.loadManifest());
        std::optional<bool> result;
        // Connecting and reading the manifest are done by now, so the measured time covers the
        // update alone.
        const auto start = std::chrono::steady_clock::now();
        QCoro::Task<> update = runUpdate(service, link, &result);
        // The wait sleeps until an event arrives instead of spinning, which leaves the processor
        // to the transfer.
        while (!result)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        if (!*result) {
            state.SkipWithError("the update failed");
            return;
        }
        link.dispose();
    }
    // Rounds up so that a partial last chunk counts: with 4096-byte chunks, 262144 bytes make 64
    // and one byte more makes 65.
    const double chunks = double((size + OtaService::kChunkSize - 1) / OtaService::kChunkSize);
    const double perRun = seconds / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["us_per_chunk"] = perRun / chunks * 1e6;
    state.counters["seconds"] = perRun;
    // The limit is compared with the mean of the runs, not with the slowest one.
    state.counters["within_120s"] = perRun < OtaService::kTotalTimeoutMs / 1000.0 ? 1 : 0;
}
// 256 KB, 1 MB, and 4 MB: the whole flash of the largest target, more than any image can be.
BENCHMARK(BM_FirmwareTransferLoopback)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
