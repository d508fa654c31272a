// The handler over the in-process transport: a whole link life (identification, shots, sending,
// the target going away, failures) without a network, on the virtual clock.
#include "link_test_fixture.h"

#include "core/clock.h"
#include "link/in_process_link.h"

namespace {

using Json = nlohmann::ordered_json;

const QString kAddress = QStringLiteral("192.168.109.109");
constexpr quint16 kPort = 10901;

class InProcessLink : public LinkTest
{
protected:
    LinkTransportFactory &transports() override { return network; }

    void connectTo(EventType event)
    {
        runTask(handler->connectToTarget(kAddress, kPort, TargetType::custom, event));
    }

    bool waitLogged(const QString &line) { return waitUntil([&] { return rec.logged(line); }); }

    InProcessLinkNetwork network;
};

TEST_F(InProcessLink, IdentifiesTheTargetTakesItsShotsAndSendsToIt)
{
    ScopedVirtualClock clock;
    InProcessTarget &target = network.listen(kAddress, kPort);
    QObject::connect(&target, &InProcessTarget::received, [&](const QByteArray &bytes) {
        if (bytes == R"({"ECHO":1})")
            target.send(R"({"ECHO":1,"MODEL":2,"NAME":"Lane 4","TX_VERSION":109})");
    });
    int nameChanges = 0;
    QObject::connect(handler.get(), &ConnectionHandler::targetNameChanged, [&] { ++nameChanges; });
    QList<ConnectionStatus> published;
    QObject::connect(handler.get(), &ConnectionHandler::statusChanged, [&](const ConnectionStatus &s) { published << s; });

    connectTo(EventType::rapidFire25m);
    EXPECT_TRUE(handler->isConnected());
    EXPECT_TRUE(target.hasClient());
    ASSERT_TRUE(waitUntil([&] { return handler->deviceInfo().has_value(); }));
    EXPECT_EQ(handler->deviceInfo()->targetModel(), TargetModel::model2);
    EXPECT_EQ(handler->targetName(), QStringLiteral("Lane 4"));
    EXPECT_EQ(handler->property("targetName").toString(), QStringLiteral("Lane 4"));
    EXPECT_EQ(nameChanges, 1);

    // The status goes out 300 ms after its last change.
    EXPECT_TRUE(published.isEmpty());
    clock->advance(ConnectionHandler::kStatusDelayMs);
    ASSERT_EQ(published.size(), 1);
    EXPECT_TRUE(published[0].connected);
    EXPECT_TRUE(handler->status().connected);

    // A shot in two reads, on the confirmed model and the event's face.
    target.send(R"({"x":3.2,"y":-4.1,)");
    target.send(R"("score":0,"decimalScore":0})");
    ASSERT_TRUE(waitUntil([&] { return rec.shots.size() == 1; }));
    EXPECT_DOUBLE_EQ(rec.shots[0].y, 4.1);
    EXPECT_EQ(rec.shots[0].score, 10);

    target.clearReceived();
    handler->sendSettings(Json::parse(R"({"LED_BRIGHT":75})"));
    EXPECT_EQ(target.receivedBytes(), QByteArray(R"({"LED_BRIGHT":75})"));
    EXPECT_TRUE(rec.logged(R"(Sent: {"LED_BRIGHT":75})"));
}

TEST_F(InProcessLink, ReconnectsWhenTheTargetClosesAndGivesUpWhenItIsGone)
{
    ScopedVirtualClock clock;
    InProcessTarget &target = network.listen(kAddress, kPort);
    connectTo(EventType::airPistol10m);

    // What the target sent before closing is taken first.
    target.send(R"({"x":1,"y":0})");
    target.closeClient();
    ASSERT_TRUE(waitLogged(QStringLiteral("Reconnection attempt 1/3")));
    EXPECT_EQ(rec.disconnects, 1);
    ASSERT_TRUE(waitUntil([&] { return handler->isConnected() && rec.shots.size() == 1; }));
    EXPECT_TRUE(target.hasClient());

    // Switched off for good: three refused attempts 2 s apart, then the end.
    network.stopListening(kAddress, kPort);
    ASSERT_TRUE(waitUntil([&] { return rec.count(QStringLiteral("Reconnection attempt 1/3")) == 2; }));
    // The second link in a row that ended at once: the attempt waits a second first.
    EXPECT_TRUE(rec.logged(QStringLiteral(">> Waiting 1.0 s before connecting again: 2 connection(s) in a row ended "
                                          "before the target answered")));
    clock->advance(ConnectionHandler::kPacingBaseMs);
    for (int n = 1; n <= ConnectionHandler::kReconnectAttempts; ++n) {
        ASSERT_TRUE(waitUntil([&] { return rec.count(QStringLiteral("Reconnection attempt failed: Connection refused")) == n; }));
        clock->advance(ConnectionHandler::kReconnectPauseMs);
    }
    ASSERT_TRUE(waitLogged(QStringLiteral("Reconnection failed after 3 attempts")));
    EXPECT_EQ(rec.disconnects, 2);
    EXPECT_FALSE(handler->isConnected());
}

TEST_F(InProcessLink, ReportsRefusedSilentAndFailingTargets)
{
    ScopedVirtualClock clock;
    EXPECT_THROW(connectTo(EventType::airPistol10m), LinkConnectError);
    EXPECT_TRUE(rec.logged(QStringLiteral("Connection failed: Connection refused")));

    // A target that never answers: the connect ends at its time-out.
    InProcessTarget &target = network.listen(kAddress, kPort);
    target.setAnswering(false);
    auto task = handler->connectToTarget(kAddress, kPort, TargetType::airPistol, EventType::airPistol10m);
    clock->advance(ConnectionHandler::kConnectTimeoutMs);
    try {
        runTask(std::move(task));
        ADD_FAILURE() << "the connect did not fail";
    } catch (const LinkConnectError &e) {
        EXPECT_STREQ(e.what(), "Connection timed out");
    }

    // A live stream that fails is reported and not reconnected.
    target.setAnswering(true);
    connectTo(EventType::airPistol10m);
    target.failClient(QStringLiteral("Network is unreachable"));
    ASSERT_TRUE(waitLogged(QStringLiteral("Connection error: Socket error: Network is unreachable")));
    EXPECT_FALSE(handler->isConnected());
    EXPECT_EQ(rec.disconnects, 1);
    EXPECT_FALSE(rec.loggedStartingWith(QStringLiteral("Reconnection attempt")));
    handler->sendRawCommand(QStringLiteral(R"({"LOAD":60})"));
    EXPECT_TRUE(rec.logged(QStringLiteral(">> ERROR: Cannot send command: Not connected")));
}

TEST_F(InProcessLink, ATargetsPacingOutlastsConnectsElsewhere)
{
    ScopedVirtualClock clock;
    const QString other = QStringLiteral("192.168.109.110");
    InProcessTarget &closing = network.listen(kAddress, kPort);
    network.listen(other, kPort);
    connectTo(EventType::airPistol10m);
    closing.closeClient(); // the link ended before the target answered; the reconnect goes at once
    ASSERT_TRUE(waitUntil([&] { return rec.disconnects == 1 && handler->isConnected(); }));
    closing.closeClient(); // and again
    ASSERT_TRUE(waitUntil([&] { return rec.disconnects == 2; }));

    // Another target in between does not undo the first one's pacing.
    runTask(handler->connectToTarget(other, kPort, TargetType::custom, EventType::airPistol10m));
    rec.messages.clear();
    auto back = handler->connectToTarget(kAddress, kPort, TargetType::custom, EventType::airPistol10m);
    EXPECT_TRUE(rec.loggedStartingWith(QStringLiteral(">> Waiting 1.0 s before connecting again: 2 connection(s)")));
    EXPECT_FALSE(handler->isConnected());
    clock->advance(ConnectionHandler::kPacingBaseMs);
    runTask(std::move(back));
    EXPECT_TRUE(handler->isConnected());
    EXPECT_TRUE(closing.hasClient());
}

} // namespace
