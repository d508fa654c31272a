#pragma once

#include "debug_console_sink.h"
#include "link/connection_handler.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"

#include "fake_target.h"
#include "test_environment.h"
#include "wait.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <tuple>

// Records everything a ConnectionHandler hands out.
struct LinkRecorder
{
    QStringList messages;
    QList<Shot> shots;
    QList<Shot> calibrationShots;
    QStringList order; // "calibration" / "shot" in call order
    QList<int> shotBatches; // the shots of each shotsReceived()
    int disconnects = 0;
    QList<std::pair<DeviceInfo, EventType>> incompatible;
    QStringList messages25m;
    QList<FirmwareProtocol25m::Message25m> decoded25m;
    QList<nlohmann::ordered_json> training;
    QList<nlohmann::ordered_json> relay;
    QList<nlohmann::ordered_json> ota;

    bool logged(const QString &line) const { return messages.contains(line); }
    bool loggedStartingWith(const QString &prefix) const
    {
        for (const QString &m : messages)
            if (m.startsWith(prefix))
                return true;
        return false;
    }
    int count(const QString &line) const { return int(messages.count(line)); }
    qsizetype indexOf(const QString &line) const { return messages.indexOf(line); }
};

// What `target` received since its last clear, up to a sentinel `handler` sends now: the link
// writes in order, so whatever it sent before has arrived, and nothing of it is left to come.
inline QByteArray receivedUpToSentinel(ConnectionHandler &handler, FakeTarget &target)
{
    handler.sendRawCommand(QStringLiteral("SENTINEL"));
    EXPECT_TRUE(target.waitForReceived("SENTINEL"));
    QByteArray bytes = target.receivedBytes();
    bytes.chop(8);
    return bytes;
}

// A handler whose callbacks fill a recorder; the diagnostic console is kept quiet and the
// application log goes to the test's own home.
class LinkTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_previousSink = setDebugConsoleSink([this](const QString &line) { console << line; });
        handler = std::make_unique<ConnectionHandler>(transports());
        ConnectionHandler *h = handler.get();
        QObject::connect(h, &ConnectionHandler::disconnected, [this] { ++rec.disconnects; });
        QObject::connect(h, &ConnectionHandler::incompatibleDevice,
                         [this](const DeviceInfo &info, EventType event) { rec.incompatible.append({info, event}); });
        QObject::connect(h, &ConnectionHandler::message, [this](const QString &line) { rec.messages << line; });
        QObject::connect(h, &ConnectionHandler::shotsReceived, [this](const QList<Shot> &shots) {
            rec.shotBatches << int(shots.size());
            for (const Shot &shot : shots) {
                rec.shots << shot;
                rec.order << QStringLiteral("shot");
            }
        });
        handler->setDeviceDetectionService(&detection);
        QObject::connect(h, &ConnectionHandler::message25m,
                         [this](const FirmwareProtocol25m::Message25m &message) {
                             rec.messages25m << message.text;
                             rec.decoded25m << message;
                         });
        QObject::connect(h, &ConnectionHandler::trainingMessage, [this](const nlohmann::ordered_json &m) { rec.training << m; });
        QObject::connect(h, &ConnectionHandler::relayMessage, [this](const nlohmann::ordered_json &m) { rec.relay << m; });
        QObject::connect(h, &ConnectionHandler::otaResponse, [this](const nlohmann::ordered_json &m) { rec.ota << m; });
    }

    // The transports of the handler: TCP, for the tests against the fake target on the wire.
    virtual LinkTransportFactory &transports() { return m_tcp; }

    // The calibration wizard opening (recording its shots) and closing.
    void listenForCalibrationShots()
    {
        QObject::connect(handler.get(), &ConnectionHandler::calibrationShot,
                         [this](const Shot &) { rec.order << QStringLiteral("calibration"); });
    }
    void stopListeningForCalibrationShots()
    {
        QObject::disconnect(handler.get(), &ConnectionHandler::calibrationShot, nullptr, nullptr);
    }

    void TearDown() override
    {
        handler.reset();
        setDebugConsoleSink(m_previousSink);
        TempHomeTest::TearDown();
    }

    // Drives the receive path without a socket, as if the link to `event` were up.
    void useEvent(std::optional<EventType> event, TargetType targetType = TargetType::airPistol)
    {
        handler->setLinkParametersForTesting(QStringLiteral("127.0.0.1"), 10901, targetType, event);
    }

    // Feeds chunks and lets the shot microtasks run.
    void feed(std::initializer_list<QString> chunks)
    {
        for (const QString &chunk : chunks)
            handler->handleSocketData(chunk);
        // The handler routes what came in slices of a few milliseconds: on a slow machine the
        // rest waits for later turns of the loop, which all run here before the test looks.
        handleEvents();
    }

    LinkRecorder rec;
    QStringList console;
    DeviceDetectionService detection;
    std::unique_ptr<ConnectionHandler> handler;

private:
    TcpLinkTransportFactory m_tcp;
    DebugConsoleSink m_previousSink;
};
