// The handler against the fake target over real sockets: connecting, identification, sending,
// reconnecting and the socket's byte stream.
#include "link_test_fixture.h"

#include "core/clock.h"
#include "link/network_scan_registry.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Json = nlohmann::ordered_json;

// Drives the connection handler over real sockets against a fake target and checks what reached
// the wire, the logs and the recorded signals. A test lets the target listen, connects, and then
// waits for each effect, since both ends share one event loop and nothing arrives at once. Where a
// timer matters, a virtual clock replaces the real one and is advanced only after the socket work
// before it has been seen. The registry here just keeps what the handler reports, for the test to
// compare.
class RecordingScanRegistry : public NetworkScanRegistry
{
public:
    void addKnownDeviceIp(const QString &address) override { known << address; }
    void setConnectedIp(const std::optional<QString> &address) override { connected = address; }
    QStringList known;
    std::optional<QString> connected;
};

class Link : public LinkTest
{
protected:
    // Returns false when the address cannot be bound, which lets a test skip instead of fail on a
    // machine without that address.
    bool listen(const QString &address = QStringLiteral("127.0.0.1"))
    {
        // A port of the system's choosing: the target's own port at the namespace address is held
        // by the end-to-end tests, which may run at the same time.
        return target.listen(QHostAddress(address), 0);
    }

    // Runs the connect to its end and then waits for the target's side too, because a socket can
    // be connected before the target has accepted it. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void connectTo(std::optional<EventType> event = EventType::airPistol10m,
                   TargetType type = TargetType::airPistol)
    {
        runTask(handler->connectToTarget(target.address().toString(), target.port(), type, event));
        ASSERT_TRUE(target.waitForClient());
    }

    bool waitLogged(const QString &line, int ms = kPatienceMs)
    {
        return waitUntil([&] { return rec.logged(line); }, ms);
    }

    // Used to show that something was not sent, which waiting alone cannot do. The leading :: is
    // needed because this member hides the free function of the same name.
    QByteArray receivedUpToSentinel() { return ::receivedUpToSentinel(*handler, target); }

    FakeTarget target;
};

// --- Connecting and identification, on loopback and on the target's own address ------------------

class LinkAtAddress : public Link, public ::testing::WithParamInterface<const char *>
{};

// Follows one link from the first log line to the disconnect. The same steps run on loopback and
// on a second address, which may be absent on the machine.
TEST_P(LinkAtAddress, ConnectsAndIdentifiesTheTarget)
{
    const QString address = QString::fromLatin1(GetParam());
    if (!listen(address))
        GTEST_SKIP() << "cannot serve " << GetParam() << " outside the test network namespace";
    RecordingScanRegistry registry;
    handler->setNetworkScanRegistry(&registry);
    target.answerIdentification(R"("MODEL":2,"NAME":"Lane 3","TX_VERSION":109)");

    connectTo(EventType::rapidFire25m, TargetType::custom);
    // The port is chosen by the system, so the expected log lines are built from the port in use.
    const QString at = address + ":" + QString::number(target.port());
    EXPECT_TRUE(rec.logged("Initiating connection to target system at " + at + "..."));
    EXPECT_TRUE(rec.logged("Connected successfully to target system at " + at));
    EXPECT_TRUE(rec.logged(">> SENT JSON: {\n  \"ECHO\": 1\n}"));
    // The time in this line varies, so a pattern fixes its form and the rest of the text.
    static const QRegularExpression dataLine(QStringLiteral(R"(^>> SENT \[\d\d:\d\d:\d\d\.\d\d\d\]: \{"ECHO":1\}$)"));
    EXPECT_FALSE(rec.messages.filter(dataLine).isEmpty());
    EXPECT_TRUE(rec.logged(R"(>> SENT: {"ECHO":1})"));
    EXPECT_EQ(registry.known, QStringList{address});
    EXPECT_EQ(registry.connected, address);

    ASSERT_TRUE(waitUntil([&] { return handler->deviceInfo().has_value(); }));
    EXPECT_EQ(handler->deviceInfo()->targetModel(), TargetModel::model2);
    // The version number 109 is shown digit by digit, as v1.0.9.
    EXPECT_EQ(handler->deviceInfo()->formattedVersion(), "v1.0.9");
    EXPECT_EQ(handler->targetNameOnLink(), QStringLiteral("Lane 3"));
    EXPECT_EQ(handler->targetName(), QStringLiteral("Lane 3"));

    // A 25 m shot on the confirmed model is taken and scored on the event's face.
    target.sendShot(3.2, -4.1, {.score = 0, .decimalScore = 0.0});
    ASSERT_TRUE(waitUntil([&] { return !rec.shots.isEmpty(); }));
    // The target sent y = -4.1; the handler turns the sign of the vertical axis.
    EXPECT_DOUBLE_EQ(rec.shots[0].y, 4.1);
    EXPECT_EQ(rec.shots[0].score, 10);

    // The disconnect clears what belongs to the link, the registry's connected address and the
    // name on the link.
    handler->disconnectFromTarget();
    EXPECT_FALSE(registry.connected.has_value());
    // The name shown stays while the next link may take a new one.
    EXPECT_FALSE(handler->targetNameOnLink().has_value());
    EXPECT_EQ(handler->targetName(), QStringLiteral("Lane 3"));
    EXPECT_TRUE(rec.logged("Disconnected from target system"));
    EXPECT_EQ(rec.disconnects, 1);
    EXPECT_TRUE(waitUntil([&] { return target.clientCount() == 0; }));
}

// Test names may hold only letters, digits and underscores, so the addresses cannot serve as names
// themselves.
INSTANTIATE_TEST_SUITE_P(Addresses, LinkAtAddress, ::testing::Values("127.0.0.1", "192.168.109.109"),
                         [](const auto &info) { return info.index == 0 ? std::string("Loopback") : std::string("TargetAddress"); });

// A score of zero from the target is replaced by one worked out from the position. The shot lies
// sqrt(3.2² + 4.1²) = 5.20 from the centre, which gives 10.3 on the air-pistol face.
TEST_F(Link, ScoresAShotWithoutScore)
{
    ASSERT_TRUE(listen());
    connectTo(EventType::airPistol10m);
    target.send(R"({"x":3.2,"y":-4.1,"score":0,"decimalScore":0})");
    ASSERT_TRUE(waitUntil([&] { return !rec.shots.isEmpty(); }));
    EXPECT_DOUBLE_EQ(rec.shots[0].y, 4.1);
    EXPECT_DOUBLE_EQ(rec.shots[0].decimalScore, 10.3);
    EXPECT_TRUE(rec.loggedStartingWith("<< RECEIVED ["));
}

// The model comes in with the ECHO reply, after the link is up, so the handler has to take down a
// live link. It must not treat this as a loss and try again.
TEST_F(Link, DisconnectsFromATargetThatLacksTheEvent)
{
    ASSERT_TRUE(listen());
    // The ECHO reply comes glued to a shot: the shot must go down with the link.
    target.setResponder([](const QByteArray &data) {
        return data.contains(R"({"ECHO":1})") ? QByteArray(R"({"ECHO":1,"MODEL":2}{"x":1,"y":1})") : QByteArray();
    });
    connectTo(EventType::airRifle10m, TargetType::airRifle);
    ASSERT_TRUE(waitUntil([&] { return !rec.incompatible.isEmpty(); }));
    EXPECT_EQ(rec.incompatible[0].first.targetModel(), TargetModel::model2);
    EXPECT_EQ(rec.incompatible[0].second, EventType::airRifle10m);
    EXPECT_TRUE(rec.logged("⚠️ INCOMPATIBLE TARGET: Pro (25m+50m) does not support airRifle10m. Disconnecting."));
    EXPECT_FALSE(handler->isConnected());
    EXPECT_FALSE(handler->deviceInfo().has_value());
    EXPECT_TRUE(waitUntil([&] { return target.clientCount() == 0; }));
    // One more turn of the event loop gives a shot that was still queued the chance to show up
    // before the list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.shots.isEmpty());
    EXPECT_FALSE(rec.loggedStartingWith("Reconnection attempt"));
}

// --- Reconnecting ---------------------------------------------------------------------------------

TEST_F(Link, RetriesThreeTimesWhenTheTargetGoesAway)
{
    // The pauses between attempts run on this clock, so no attempt can start before the test
    // advances it.
    ScopedVirtualClock clock;
    ASSERT_TRUE(listen());
    connectTo();
    // Listening stops before the clients are closed; in the other order the first attempt could
    // still get through.
    target.stopListening();
    target.closeClients();
    ASSERT_TRUE(waitLogged("Reconnection attempt 1/3"));
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(waitLogged(QStringLiteral("Reconnection attempt %1/3").arg(n)));
        // Waits for the refusal before advancing: the pause starts only when the attempt has
        // failed, and the socket's answer takes real time.
        ASSERT_TRUE(waitUntil([&] { return rec.messages.filter("Reconnection attempt failed: ").size() == n; }));
        clock->advance(ConnectionHandler::kReconnectPauseMs);
    }
    ASSERT_TRUE(waitLogged("Reconnection failed after 3 attempts"));
    EXPECT_EQ(rec.messages.filter(QRegularExpression("^Connection failed: ")).size(), 3);
    // The loss is reported once; the three failed attempts add no further disconnects.
    EXPECT_EQ(rec.disconnects, 1);
}

// The target keeps listening, so the first attempt succeeds. The event given by the user has to
// survive the drop, because it also decides how messages are routed.
TEST_F(Link, ReconnectsWithTheSameEvent)
{
    ASSERT_TRUE(listen());
    target.answerIdentification(R"("MODEL":2)");
    connectTo(EventType::sportsPistol25m, TargetType::custom);
    ASSERT_TRUE(waitUntil([&] { return handler->deviceInfo().has_value(); }));
    target.closeClients();
    // Seeing the attempt first makes sure that the next wait looks at the new link and not at the
    // old one before its loss was noticed.
    ASSERT_TRUE(waitLogged("Reconnection attempt 1/3"));
    ASSERT_TRUE(waitUntil([&] { return handler->isConnected() && handler->deviceInfo().has_value(); }));
    EXPECT_EQ(handler->lastEventType(), EventType::sportsPistol25m);
    // The 25 m routing is still on.
    target.send(R"({"STATE":"RED","SERIES":1})");
    ASSERT_TRUE(waitUntil([&] { return !rec.messages25m.isEmpty(); }));
}

// The address, port and event for a retry are read when the attempt starts. A connect made during
// the pause changes them even if it fails itself.
TEST_F(Link, ReconnectsToTheTargetLastAskedFor)
{
    ScopedVirtualClock clock;
    ASSERT_TRUE(listen());
    connectTo();
    FakeTarget other; // a second target that is switched off
    ASSERT_TRUE(other.listen());
    // The port is taken and then given up, which yields a port where a connect is refused.
    const quint16 otherPort = other.port();
    other.stopListening();
    target.stopListening();
    target.closeClients();
    ASSERT_TRUE(waitUntil([&] { return rec.messages.filter("Reconnection attempt failed: ").size() == 1; }));

    // During the pause the user asks for the other target; the next attempt goes there too.
    EXPECT_THROW(runTask(handler->connectToTarget(QStringLiteral("127.0.0.1"), otherPort, TargetType::airRifle,
                                          EventType::airRifle10m)),
                 LinkConnectError);
    // The user's own connect logged the same address line, so the log is emptied to leave only
    // what the next attempt writes.
    rec.messages.clear();
    clock->advance(ConnectionHandler::kReconnectPauseMs);
    // The count goes on at 2 of 3: the user's connect in between did not start it afresh.
    ASSERT_TRUE(waitLogged("Reconnection attempt 2/3"));
    EXPECT_TRUE(rec.logged(QStringLiteral("Initiating connection to target system at 127.0.0.1:%1...").arg(otherPort)));
    EXPECT_EQ(handler->lastEventType(), EventType::airRifle10m);
}

// reconnect() answers false in two cases, before any connect and after a disconnect by the user.
// In the second the target is still listening, so a retry would have succeeded.
TEST_F(Link, UserDisconnectAndMissingParametersStartNoReconnect)
{
    EXPECT_FALSE(runTask(handler->reconnect()));
    EXPECT_TRUE(console.contains("Cannot reconnect: No previous connection parameters"));
    ASSERT_TRUE(listen());
    connectTo();
    handler->disconnectFromTarget();
    EXPECT_FALSE(runTask(handler->reconnect()));
    EXPECT_FALSE(rec.loggedStartingWith("Reconnection attempt"));
}

// Both connects are started before either is awaited. The second takes over the handler, and the
// first must end with an error instead of hanging or reporting success.
TEST_F(Link, ANewerConnectAbandonsTheOneInFlight)
{
    ASSERT_TRUE(listen());
    const QString address = target.address().toString();
    auto first = handler->connectToTarget(address, target.port(), TargetType::airPistol, EventType::airPistol10m);
    auto second = handler->connectToTarget(address, target.port(), TargetType::airPistol, EventType::airRifle10m);
    EXPECT_THROW(runTask(std::move(first)), LinkConnectError);
    runTask(std::move(second));
    EXPECT_TRUE(handler->isConnected());
    EXPECT_EQ(handler->lastEventType(), EventType::airRifle10m);
    // Only the newer socket stays open at the target.
    EXPECT_TRUE(waitUntil([&] { return target.clientCount() == 1; }));
    // The count of one could also be a moment before a second client is accepted, so the events
    // run once more and the count is checked again.
    handleEvents();
    EXPECT_EQ(target.clientCount(), 1);
}

// The order matters here: the old link has to be down, and reported as down, before the new one is
// begun.
TEST_F(Link, AConnectWhileConnectedDisconnectsFirst)
{
    ASSERT_TRUE(listen());
    connectTo();
    rec.messages.clear();
    connectTo();
    const auto disconnected = rec.indexOf("Disconnected from target system");
    ASSERT_GE(disconnected, 0);
    EXPECT_LT(disconnected, rec.indexOf(QStringLiteral("Initiating connection to target system at 127.0.0.1:%1...").arg(target.port())));
    EXPECT_EQ(rec.disconnects, 1);
}

// Here the refusal comes from the system at once, unlike the timeout in the next test. The caller
// gets the exception and the log gets both lines.
TEST_F(Link, AFailedConnectReportsTheError)
{
    ASSERT_TRUE(listen());
    const quint16 port = target.port();
    target.stopListening();
    EXPECT_THROW(runTask(handler->connectToTarget(QStringLiteral("127.0.0.1"), port, TargetType::airPistol)), LinkConnectError);
    EXPECT_TRUE(rec.loggedStartingWith("Connection attempt failed: "));
    EXPECT_TRUE(rec.loggedStartingWith("Connection failed: "));
    EXPECT_FALSE(handler->status().connected);
}

// A closed port would refuse at once, so this needs a peer that never answers. The limit is
// checked on both sides: still pending 1 ms before it, failed when it is reached.
TEST_F(Link, GivesUpAConnectAfterFiveSeconds)
{
    ScopedVirtualClock clock;
    // A listener with a full queue: the kernel leaves further connection requests unanswered.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Closes the socket on every way out, including the early return of a failed ASSERT.
    const std::unique_ptr<const int, void (*)(const int *)> closeListener(&fd, [](const int *f) { ::close(*f); });
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 0), 0);
    // The socket was bound to port 0, so the system chose the port; it is read back here, in
    // network byte order.
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length), 0);
    const quint16 port = ntohs(addr.sin_port);
    // Takes the one place in the queue and has to stay open until the end, or the connect under
    // test would be accepted.
    QTcpSocket filler;
    filler.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(filler.waitForConnected(kPatienceMs));

    auto task = handler->connectToTarget(QStringLiteral("127.0.0.1"), port, TargetType::airPistol);
    clock->advance(ConnectionHandler::kConnectTimeoutMs - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(task.isReady());
    clock->advance(1);
    // EXPECT_THROW would check only the type; the catch also allows the text to be compared.
    try {
        runTask(std::move(task));
        ADD_FAILURE() << "the connect did not fail";
    } catch (const LinkConnectError &e) {
        EXPECT_STREQ(e.what(), "Connection timed out");
    }
    EXPECT_TRUE(rec.logged("Connection attempt failed: Connection timed out"));
    EXPECT_TRUE(rec.logged("Connection failed: Connection timed out"));
    EXPECT_FALSE(handler->isConnected());
}

// --- Timers of a live link ------------------------------------------------------------------------

TEST_F(Link, RepeatsTheEchoAndAsksForTheNameOnlyWhenNeeded)
{
    // First a silent target, which is asked again, then one that identifies itself, which is left
    // alone. In both parts the requests are due at fixed times after the connect.
    ScopedVirtualClock clock;
    ASSERT_TRUE(listen());
    connectTo();
    ASSERT_TRUE(target.waitForReceived(R"({"ECHO":1})"));
    clock->advance(ConnectionHandler::kEchoRetryMs);
    ASSERT_TRUE(waitUntil([&] { return target.receivedBytes().count(R"({"ECHO":1})") == 2; }));
    // The name request is timed from the connect, so only the rest of its delay is left after the
    // ECHO retry.
    clock->advance(ConnectionHandler::kNameRequestMs - ConnectionHandler::kEchoRetryMs);
    ASSERT_TRUE(target.waitForReceived(R"({"GET_NAME":0})"));
    EXPECT_TRUE(rec.logged(R"(>> SENT: {"GET_NAME":0})"));

    // A target that answers at once gets neither.
    target.answerIdentification(R"("MODEL":1,"NAME":"Lane 2")");
    connectTo();
    ASSERT_TRUE(waitUntil([&] { return handler->targetNameOnLink().has_value(); }));
    // Drops the first ECHO, so that whatever arrives from here on was sent by a timer.
    target.clearReceived();
    clock->advance(ConnectionHandler::kNameRequestMs);
    EXPECT_TRUE(receivedUpToSentinel().isEmpty());

    // The liveness request goes out every 120 s without a line in the message log.
    rec.messages.clear();
    clock->advance(ConnectionHandler::kLivenessIntervalMs);
    ASSERT_TRUE(target.waitForReceived(R"({"GET_NAME":0})"));
    EXPECT_FALSE(rec.loggedStartingWith(">> SENT"));
}

// The connect and the version both change the status within one delay. They must come out as a
// single signal with the latest values, while a disconnect does not wait.
TEST_F(Link, PublishesTheLatestStatusOnceThe300msHavePassed)
{
    ScopedVirtualClock clock;
    ASSERT_TRUE(listen());
    QList<ConnectionStatus> published;
    QObject::connect(handler.get(), &ConnectionHandler::statusChanged, [&](const ConnectionStatus &s) { published << s; });
    connectTo();
    target.send(R"({"VERSION":"1.0.9"})");
    ASSERT_TRUE(waitLogged("Target firmware version: 1.0.9"));
    // The clock stands still, so the delay cannot have passed however long the sockets took.
    EXPECT_TRUE(published.isEmpty());
    clock->advance(ConnectionHandler::kStatusDelayMs);
    ASSERT_EQ(published.size(), 1);
    EXPECT_TRUE(published[0].connected);
    EXPECT_TRUE(published[0].versionConfirmed);

    // A disconnect publishes at once, and the version stays confirmed.
    handler->disconnectFromTarget();
    ASSERT_EQ(published.size(), 2);
    EXPECT_FALSE(published[1].connected);
    EXPECT_TRUE(published[1].versionConfirmed);
}

// --- Sending --------------------------------------------------------------------------------------

TEST_F(Link, SendsPasswordsButNeverLogsThem)
{
    ASSERT_TRUE(listen());
    connectTo();
    handler->sendSettings(Json::parse(R"({"STA_SSID":"range","STA_PWD":"hunter2","ADMIN_PASSWORD":"s3cret"})"));
    handler->sendRawCommand(QStringLiteral(R"({"AP_PWD":"hunter2"})"));
    ASSERT_TRUE(target.waitForReceived(R"({"STA_SSID":"range","STA_PWD":"hunter2","ADMIN_PASSWORD":"s3cret"})"));
    ASSERT_TRUE(target.waitForReceived(R"({"AP_PWD":"hunter2"})"));
    // Only the values of the password keys are masked; the network name stays readable.
    EXPECT_TRUE(rec.logged(R"(Sent: {"STA_SSID":"range","STA_PWD":"***","ADMIN_PASSWORD":"***"})"));
    // Looks through the console output as well as the message log, as either could leak the text.
    for (const QString &line : rec.messages + console)
        EXPECT_FALSE(line.contains("hunter2") || line.contains("s3cret")) << line.toStdString();
}

// Each command is acknowledged with its lane, its message id and its type, and a pong with
// nothing. An acknowledged pong could set off an endless exchange.
TEST_F(Link, SendsRelayMessagesAndAcknowledgesTheControllersCommands)
{
    ScopedVirtualClock clock;
    ASSERT_TRUE(listen());
    connectTo();
    target.send(FakeTarget::relayMessage("SESSION_START"));
    // The message has no id, so the reply carries an empty one. Its timestamp comes from the
    // virtual clock, which stands still, so the whole reply can be compared byte for byte.
    const QByteArray ack = QByteArrayLiteral(R"(>{"type":"DISPLAY_ACK","lane":0,"data":{"ackedMsgId":"","ackedType":"SESSION_START"},"timestamp":)")
                           + QByteArray::number(clock->nowMs()) + "}";
    ASSERT_TRUE(target.waitForReceived(ack));
    ASSERT_EQ(rec.relay.size(), 1);
    EXPECT_TRUE(rec.loggedStartingWith(">> SENT RAW: >{"));

    target.clearReceived();
    // Both messages go out in one write, so the handler has to separate them before it decides on
    // a reply.
    target.sendGlued({FakeTarget::relayMessage("PHASE_CHANGE", 4, "m-17"), FakeTarget::relayMessage("DISPLAY_PONG", 4)});
    ASSERT_TRUE(target.waitForReceived(R"("lane":4,"data":{"ackedMsgId":"m-17","ackedType":"PHASE_CHANGE"})"));
    // The pong is still passed on to listeners: one message from before plus these two makes
    // three.
    ASSERT_TRUE(waitUntil([&] { return rec.relay.size() == 3; }));
    EXPECT_EQ(receivedUpToSentinel().count("DISPLAY_ACK"), 1); // no reply to a pong
}

// Without a link both calls return normally and only log the error, so a caller learns of it from
// the log and not from an exception.
TEST_F(Link, RefusesToSendWithoutALink)
{
    handler->sendRawCommand(QStringLiteral(R"({"LOAD":60})"));
    handler->sendSettings(Json::parse(R"({"LED_BRIGHT":75})"));
    EXPECT_TRUE(rec.logged(">> ERROR: Cannot send command: Not connected"));
    EXPECT_TRUE(rec.logged("Cannot send settings: Not connected"));
}

// --- The byte stream ------------------------------------------------------------------------------

TEST_F(Link, ReassemblesObjectsAndCharactersSplitAcrossReads)
{
    ASSERT_TRUE(listen());
    connectTo();
    // "ü" is two bytes in UTF-8; the second write starts between them.
    const QByteArray name = QByteArrayLiteral("{\"NAME\":\"Z\xc3\xbcrich\"}");
    target.sendSplit(name, {10, 4});
    ASSERT_TRUE(waitUntil([&] { return handler->targetNameOnLink().has_value(); }));
    EXPECT_EQ(handler->targetNameOnLink(), QStringLiteral("Zürich"));

    // The first cut, after seven bytes, falls inside the number 1.5. A handler that read too early
    // would lose the shot or take a wrong x; the object between the two shots must not disturb
    // either.
    target.sendSplit(R"({"x":1.5,"y":0}{"STATUS":"OK"}{"x":2.5,"y":0})", {7, 20});
    ASSERT_TRUE(waitUntil([&] { return rec.shots.size() == 2; }));
    EXPECT_DOUBLE_EQ(rec.shots[0].x, 1.5);
    EXPECT_DOUBLE_EQ(rec.shots[1].x, 2.5);
    EXPECT_TRUE(rec.logged("Status update: OK"));
}

// After dispose() the handler is finished for good: the link is closed, outside listeners are
// dropped, and a new connect is refused although the target still listens.
TEST_F(Link, DisposeEndsTheLinkAndReleasesListeners)
{
    ASSERT_TRUE(listen());
    connectTo();
    int nameNotifications = 0;
    const QMetaObject::Connection nameListener =
        QObject::connect(handler.get(), &ConnectionHandler::targetNameChanged, [&] { ++nameNotifications; });
    handler->dispose();
    EXPECT_TRUE(rec.logged("Disconnected from target system"));
    EXPECT_EQ(rec.disconnects, 1);
    // QObject::disconnect() returns false for a connection that no longer exists.
    EXPECT_FALSE(QObject::disconnect(nameListener)); // dispose dropped it already
    EXPECT_TRUE(waitUntil([&] { return target.clientCount() == 0; }));
    EXPECT_THROW(runTask(handler->connectToTarget(QStringLiteral("127.0.0.1"), target.port(), TargetType::airPistol)),
                 LinkConnectError);
    EXPECT_EQ(nameNotifications, 0);
}

} // namespace
