#pragma once

#include "data/debug_console.h"
#include "link/connection_handler.h"
#include "link/device_detection_service.h"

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
    int disconnects = 0;
    QList<std::pair<DeviceInfo, EventType>> incompatible;
    QStringList messages25m;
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

// A handler whose callbacks fill a recorder; the diagnostic console is kept quiet and the
// application log goes to the test's own home.
class LinkTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_previousSink = setDebugConsoleSink([this](const QString &line) { console << line; });
        handler = std::make_unique<ConnectionHandler>(
            [this] { ++rec.disconnects; },
            [this](const DeviceInfo &info, EventType event) { rec.incompatible.append({info, event}); },
            [this](const QString &line) { rec.messages << line; },
            [this](const Shot &shot, bool, bool) {
                rec.shots << shot;
                rec.order << QStringLiteral("shot");
            });
        handler->setDeviceDetectionService(&detection);
        handler->on25mMessage = [this](const QString &text) { rec.messages25m << text; };
        handler->onTrainingMessage = [this](const nlohmann::ordered_json &m) { rec.training << m; };
        handler->onRelayMessage = [this](const nlohmann::ordered_json &m) { rec.relay << m; };
        handler->onOtaResponse = [this](const nlohmann::ordered_json &m) { rec.ota << m; };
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
        QCoreApplication::processEvents();
    }

    LinkRecorder rec;
    QStringList console;
    DeviceDetectionService detection;
    std::unique_ptr<ConnectionHandler> handler;

private:
    DebugConsoleSink m_previousSink;
};
