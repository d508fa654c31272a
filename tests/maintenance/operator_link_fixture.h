#pragma once

// The operator's tools against the fake target on the wire: their commands go out through a real
// link, and the test reads the bytes the target received.

#include "../link/link_test_fixture.h"

#include "maintenance/operator_link.h"

#include <QTcpServer>

// The tools' link over a connection handler, its lines kept in order (the link's own lines
// included, as the scoring screen's log keeps them).
class HandlerOperatorLink : public OperatorLink
{
public:
    explicit HandlerOperatorLink(ConnectionHandler &handler, QStringList &log) : m_handler(handler), m_log(log) {}
    bool isConnected() const override { return m_handler.isConnected(); }
    bool sendSettings(const nlohmann::ordered_json &settings) override
    {
        // The link writes only while connected, and says so in its log otherwise.
        const bool up = m_handler.isConnected();
        m_handler.sendSettings(settings);
        return up;
    }
    bool sendRawCommand(const QString &text) override { return m_handler.sendRawCommand(text); }
    void log(const QString &line) override { m_log << line; }

private:
    ConnectionHandler &m_handler;
    QStringList &m_log;
};

class OperatorLinkTest : public LinkTest
{
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ASSERT_TRUE(target.listen());
        target.answerIdentification(R"("MODEL":1,"NAME":"Lane 1")");
        link = std::make_unique<HandlerOperatorLink>(*handler, log);
    }

    void connectTarget()
    {
        runTask(handler->connectToTarget(target.address().toString(), target.port(), TargetType::airPistol,
                                         EventType::airPistol10m));
        ASSERT_TRUE(target.waitForClient());
        ASSERT_TRUE(handler->isConnected());
        // What the link says on its own while connecting is not the tools' doing.
        ASSERT_TRUE(waitUntil([&] { return handler->deviceInfo().has_value(); }));
        target.clearReceived();
        rec.messages.clear();
    }

    // The bytes the target received since the last clear, once `needle` arrived.
    QByteArray receivedAfter(const QByteArray &needle)
    {
        EXPECT_TRUE(target.waitForReceived(needle)) << target.receivedBytes().toStdString();
        return target.receivedBytes();
    }

    // Nothing more reaches the target: a sentinel sent after the act arrives alone.
    QByteArray receivedUpToSentinel() { return ::receivedUpToSentinel(*handler, target); }

    FakeTarget target;
    QStringList log;
    std::unique_ptr<HandlerOperatorLink> link;
};
