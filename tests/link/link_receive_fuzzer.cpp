// libFuzzer target: the link's receive path (UTF-8 decoding, framing, repair, routing, shot intake
// and ECHO parsing) fed with arbitrary bytes. The first byte picks the event, the stage the session
// gives its 25 m hits and whether the target's model is known; the rest is cut into reads at every
// 0xFF byte.
#include "link/connection_handler.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "fuzz_application.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("link_receive_fuzzer");
    if (size == 0)
        return 0;

    size_t shots = 0;
    // The fuzzer drives the receive path directly; the transports are never opened.
    InProcessLinkNetwork transports;
    DeviceDetectionService detection;
    ConnectionHandler handler(transports);
    handler.setDeviceDetectionService(&detection);
    // Every receiver the scoring screen and the calibration wizard connect, so every route runs.
    QObject::connect(&handler, &ConnectionHandler::disconnected, [] {});
    QObject::connect(&handler, &ConnectionHandler::incompatibleDevice, [](const DeviceInfo &, EventType) {});
    QObject::connect(&handler, &ConnectionHandler::message, [](const QString &) {});
    QObject::connect(&handler, &ConnectionHandler::shotsReceived, [&shots](const QList<Shot> &received) { shots += size_t(received.size()); });
    QObject::connect(&handler, &ConnectionHandler::message25m, [](const FirmwareProtocol25m::Message25m &) {});
    QObject::connect(&handler, &ConnectionHandler::trainingMessage, [](const ConnectionHandler::Message &) {});
    QObject::connect(&handler, &ConnectionHandler::relayMessage, [](const ConnectionHandler::Message &) {});
    QObject::connect(&handler, &ConnectionHandler::otaResponse, [](const ConnectionHandler::Message &) {});
    QObject::connect(&handler, &ConnectionHandler::calibrationShot, [](const Shot &) {});

    const uint8_t setup = data[0];
    const int eventIndex = setup % 10; // 9: no event
    const std::optional<EventType> event =
        eventIndex < kEventTypeCount ? std::optional<EventType>(EventType(eventIndex)) : std::nullopt;
    handler.setLinkParametersForTesting(QStringLiteral("127.0.0.1"), 10901, TargetType((setup / 10) % 4), event);
    // The face the screen's 25 m session gives its hits: the event at one of the stages.
    handler.setHitFace25m([event, stage = StageType25m((setup / 40) % 9)] {
        return std::optional<HitFace>(HitFace{.event = event, .stage25m = stage});
    });
    if (setup & 0x80) {
        DeviceInfo info;
        info.modelNumber = (setup >> 5) & 0x3;
        handler.setDeviceInfoForTesting(info);
    }

    QStringDecoder decoder(QStringDecoder::Utf8);
    size_t start = 1;
    for (size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == 0xFF) {
            const QByteArray chunk(reinterpret_cast<const char *>(data + start), qsizetype(i - start));
            handler.handleSocketData(decoder.decode(chunk));
            start = i + 1;
        }
    }
    // Hand the shots on, as the event loop would.
    QCoreApplication::processEvents();
    return 0;
}
