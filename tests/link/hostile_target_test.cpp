// The handler against targets that misbehave on the wire: damaged messages among good ones.
#include "link_test_fixture.h"

#include "core/clock.h"

#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>

#include <random>

namespace {

class HostileTarget : public LinkTest
{
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ASSERT_TRUE(target.listen());
    }

    void connectTo()
    {
        runTask(handler->connectToTarget(target.address().toString(), target.port(), TargetType::airPistol,
                                         EventType::airPistol10m));
        ASSERT_TRUE(target.waitForClient());
    }

    // The target identifies itself as a 10 m target (it runs the tests' event).
    void answerIdentification() { target.answerIdentification(R"("MODEL":1,"NAME":"Lane 1")"); }

    FakeTarget target;
};

// --- Damaged messages -------------------------------------------------------------------------------

struct DamageCase
{
    const char *name;
    QByteArray damage;
    bool glued; // the damage and the good shots in one write, or each message in a write of its own
};

void PrintTo(const DamageCase &c, std::ostream *out)
{
    *out << c.name;
}

QByteArray noise()
{
    std::mt19937 random(39);
    QByteArray bytes;
    for (int i = 0; i < 600; ++i)
        bytes.append(char(random() & 0xff));
    return bytes;
}

class DamagedMessages : public HostileTarget, public ::testing::WithParamInterface<DamageCase>
{};

TEST_P(DamagedMessages, CostAtMostTheDamagedMessageAndTheNext)
{
    const DamageCase &c = GetParam();
    connectTo();
    constexpr int kShots = 63;
    QList<QByteArray> messages{c.damage};
    for (int i = 0; i < kShots; ++i)
        messages << FakeTarget::shotMessage(1.0 + i * 0.1, 0.5);
    messages << FakeTarget::statusMessage("end");
    if (c.glued) {
        target.sendGlued(messages);
    } else {
        for (const QByteArray &m : messages)
            target.send(m);
    }
    ASSERT_TRUE(waitUntil([&] { return rec.logged("Status update: end"); })) << rec.messages.join('\n').toStdString();
    QCoreApplication::processEvents(); // the last shots' microtasks

    QSet<int> arrived;
    for (const Shot &shot : rec.shots)
        arrived.insert(qRound((shot.x - 1.0) * 10));
    // The first good shot may go down with the damage; every later one arrives.
    for (int i = 1; i < kShots; ++i)
        EXPECT_TRUE(arrived.contains(i)) << "shot " << i;
    EXPECT_GE(rec.shots.size(), kShots - 2);
    EXPECT_EQ(rec.disconnects, 0);
    EXPECT_TRUE(handler->isConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DamagedMessages,
    ::testing::Values(DamageCase{"CutShortGlued", R"({"x":9.5,"y":1.5,"score":9)", true},
                      DamageCase{"CutShortAlone", R"({"x":9.5,"y":1.5,"score":9)", false},
                      DamageCase{"LoneQuoteGlued", R"({"x":9.5,"y":"1.5})", true},
                      DamageCase{"LoneQuoteAlone", R"({"x":9.5,"y":"1.5})", false},
                      DamageCase{"CutInsideANestedObjectGlued", R"({"type":"SESSION_CONFIG","data":{"lane":)", true},
                      DamageCase{"RandomBytesGlued", noise(), true},
                      DamageCase{"RandomBytesAlone", noise(), false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Floods and malformed relay messages ----------------------------------------------------------

TEST_F(HostileTarget, HandlesAFloodInBoundedSlicesInArrivalOrder)
{
    useEvent(EventType::airPistol10m);
    constexpr int kShots = 100;
    QString flood;
    for (int i = 0; i < kShots; ++i)
        flood += QStringLiteral(R"({"x":%1,"y":0.5})").arg(1.0 + i * 0.1);
    handler->handleSocketData(flood);
    // One slice of work: the rest waits for later turns of the event loop.
    EXPECT_LE(rec.messages.filter(">> SHOT DETECTED").size(), ConnectionHandler::kShotsPerSlice);
    // A whole message that arrives meanwhile goes behind them.
    handler->handleSocketData(QStringLiteral(R"({"STATUS":"after"})"));
    EXPECT_FALSE(rec.logged("Status update: after"));

    ASSERT_TRUE(waitUntil([&] { return rec.shots.size() == kShots && rec.logged("Status update: after"); }));
    for (int i = 0; i < kShots; ++i)
        EXPECT_NEAR(rec.shots[i].x, 1.0 + i * 0.1, 1e-9) << "shot " << i;
    EXPECT_GT(rec.indexOf("Status update: after"), rec.messages.lastIndexOf(QRegularExpression("^>> SHOT DETECTED")));
}

TEST_F(HostileTarget, ReadsHandedOnInOneTurnShareOneSlice)
{
    // The transport hands on every read its buffer holds in one turn of the event loop; reads of
    // a few messages each must not each get a slice of their own.
    useEvent(EventType::airPistol10m);
    constexpr int kReads = 10, kPerRead = 10;
    for (int read = 0; read < kReads; ++read) {
        QString text;
        for (int i = 0; i < kPerRead; ++i)
            text += QStringLiteral(R"({"x":%1,"y":0.5})").arg(1.0 + (read * kPerRead + i) * 0.1);
        handler->handleSocketData(text);
    }
    EXPECT_LE(rec.messages.filter(">> SHOT DETECTED").size(), ConnectionHandler::kShotsPerSlice);
    ASSERT_TRUE(waitUntil([&] { return rec.shots.size() == kReads * kPerRead; }));
    for (int i = 0; i < kReads * kPerRead; ++i)
        EXPECT_NEAR(rec.shots[i].x, 1.0 + i * 0.1, 1e-9) << "shot " << i;
}

TEST_F(HostileTarget, AcknowledgesOnlyWellFormedRelayMessages)
{
    connectTo();
    const QList<QByteArray> malformed = {
        R"({"type":"SESSION_START","lane":"3"})",
        R"({"type":"SESSION_START","lane":-1})",
        R"({"type":"PHASE_CHANGE","lane":1.5})",
        R"({"type":"TIMER_PAUSE","data":"x"})",
        R"({"type":"TIMER_RESUME","data":[1]})",
        R"({"type":"SESSION_STOP","msgId":{"echo":"me"}})",
        R"({"type":"SESSION_STOP","msgId":true})",
        R"({"type":"SESSION_START","msgId":")" + QByteArray(ConnectionHandler::kMaxRelayIdLength + 1, 'm') + R"("})",
        R"({"type":"PHASE_CHANGE","timestamp":"now"})",
        R"({"type":"SESSION_CONFIG","data":7})",
    };
    QList<QByteArray> messages = malformed;
    messages << FakeTarget::relayMessage("SESSION_START", 2, "ok-1") << R"({"type":"PHASE_CHANGE","lane":null,"msgId":42})"
             << FakeTarget::statusMessage("end");
    target.sendGlued(messages);
    ASSERT_TRUE(waitUntil([&] { return rec.logged("Status update: end"); }));
    ASSERT_TRUE(target.waitForReceived(R"("lane":0,"data":{"ackedMsgId":42,"ackedType":"PHASE_CHANGE"})"));
    EXPECT_TRUE(target.receivedBytes().contains(R"("lane":2,"data":{"ackedMsgId":"ok-1","ackedType":"SESSION_START"})"));
    EXPECT_EQ(target.receivedBytes().count("DISPLAY_ACK"), 2);
    EXPECT_EQ(rec.relay.size(), 2); // the relay is not handed what it cannot read
    EXPECT_EQ(console.filter("Ignored a malformed relay message").size(), malformed.size());
    EXPECT_TRUE(handler->isConnected());
}

// --- Pacing and silence -------------------------------------------------------------------------------

// Lets the sockets do all they can while the virtual clock stands, then moves it on by `ms` and
// hands on what its timers started. However slow the machine, no connect or close is left behind
// the clock.
void advance(VirtualClock &clock, qint64 ms)
{
    handleEvents();
    clock.advance(ms);
    handleEvents();
}

// The storm target: accepts and closes every connection at once.
struct StormTarget
{
    StormTarget()
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                ++connections;
                socket->setParent(&server);
                socket->disconnectFromHost();
            }
        });
    }
    QTcpServer server;
    int connections = 0;
};

TEST_F(HostileTarget, PacesReconnectsToATargetThatClosesAtOnceUntilALinkHoldsAndAnswers)
{
    ScopedVirtualClock clock;
    StormTarget stormTarget;
    QTcpServer &storm = stormTarget.server;
    const int &connections = stormTarget.connections;
    ASSERT_TRUE(storm.listen(QHostAddress::LocalHost, 0));
    runTask(handler->connectToTarget(QStringLiteral("127.0.0.1"), storm.serverPort(), TargetType::airPistol,
                                     EventType::airPistol10m));
    for (int step = 0; step < 100; ++step)
        advance(clock.clock(), 100);
    // A retry at once, then 1, 2, 4 and 8 seconds between connects: five connects in ten seconds.
    EXPECT_GE(connections, 3);
    EXPECT_LE(connections, 10);
    EXPECT_LT(rec.messages.size(), 200);
    EXPECT_TRUE(rec.loggedStartingWith(">> Waiting 4.0 s before connecting again: 4 connection(s) in a row"))
        << rec.messages.join('\n').toStdString();
    storm.close();

    // A link that stayed up and answered ends the pacing: after it the reconnect goes at once.
    answerIdentification();
    connectTo(); // a new target starts unpaced
    ASSERT_TRUE(waitUntil([&] { return handler->deviceInfo().has_value(); }));
    for (int step = 0; step < 12; ++step)
        advance(clock.clock(), 500);
    rec.messages.clear();
    target.closeClients();
    ASSERT_TRUE(waitUntil([&] { return handler->isConnected() && handler->deviceInfo().has_value(); }));
    EXPECT_FALSE(rec.loggedStartingWith(">> Waiting"));

    // Links that answered but ended within a second do not: from the second one the reconnect waits.
    advance(clock.clock(), 1000);
    const int drops = rec.disconnects;
    target.closeClients();
    ASSERT_TRUE(waitUntil([&] { return rec.disconnects == drops + 1 && handler->isConnected(); }));
    EXPECT_FALSE(rec.loggedStartingWith(">> Waiting"));
    advance(clock.clock(), 1000);
    target.closeClients();
    ASSERT_TRUE(waitUntil([&] { return rec.loggedStartingWith(">> Waiting 1.0 s before connecting again: 2 "); }));
    EXPECT_FALSE(handler->isConnected());
    advance(clock.clock(), 1000);
    EXPECT_TRUE(waitUntil([&] { return handler->isConnected(); }));
}

// The scoring screen keeps the pacing under its recovery's goal: with a limit of 15 s the waits
// grow 1, 2, 4, 8 s and then stay at 15 s, never the 16 and 30 s of the link's own limit.
TEST_F(HostileTarget, AnOwnersLimitCapsThePacing)
{
    ScopedVirtualClock clock;
    handler->setPacingLimitMs(15000);
    StormTarget storm;
    ASSERT_TRUE(storm.server.listen(QHostAddress::LocalHost, 0));
    runTask(handler->connectToTarget(QStringLiteral("127.0.0.1"), storm.server.serverPort(), TargetType::airPistol,
                                     EventType::airPistol10m));
    for (int step = 0; step < 700 && !rec.loggedStartingWith(">> Waiting 15.0 s before connecting again: 6 "); ++step)
        advance(clock.clock(), 100);
    EXPECT_TRUE(rec.loggedStartingWith(">> Waiting 15.0 s before connecting again: 6 ")) << rec.messages.join('\n').toStdString();
    EXPECT_FALSE(rec.loggedStartingWith(">> Waiting 16.0 s"));
    EXPECT_FALSE(rec.loggedStartingWith(">> Waiting 30.0 s"));
    storm.server.close();
}

// How the target behaves once it has answered the link's first identification.
enum class Afterwards {
    AnswersTheProbe, // replies to the link's GET_NAME
    Silent,          // sends nothing more
    TricklesAShot,   // sends one shot in five pieces, 20 s apart: no whole message for 80 s
};

struct SilenceCase
{
    const char *name;
    Afterwards afterwards;
};

void PrintTo(const SilenceCase &c, std::ostream *out)
{
    *out << c.name;
}

class SilentTarget : public HostileTarget, public ::testing::WithParamInterface<SilenceCase>
{};

TEST_P(SilentTarget, IsReportedLostWhenNothingArrivesWithinTheBound)
{
    const SilenceCase &c = GetParam();
    const bool heard = c.afterwards != Afterwards::Silent;
    ScopedVirtualClock clock;
    answerIdentification();
    connectTo();
    ASSERT_TRUE(waitUntil([&] { return handler->deviceInfo().has_value(); }));
    if (c.afterwards != Afterwards::AnswersTheProbe)
        target.stopAnsweringIdentification(); // it answered once; from now on it says no more
    target.clearReceived();
    // Bytes that are no message yet count as heard: the link waits for the rest.
    const QByteArray trickled = FakeTarget::shotMessage(1.5, -0.5);
    qsizetype sent = 0;
    const auto trickle = [&](qint64 t) {
        if (c.afterwards == Afterwards::TricklesAShot && t % 20000 == 0 && sent < trickled.size()) {
            const qsizetype piece = std::min<qsizetype>((trickled.size() + 4) / 5, trickled.size() - sent);
            target.send(trickled.mid(sent, piece));
            sent += piece;
        }
    };

    // Just before the bound the link is still up, and the target was asked for its name (unless
    // its bytes kept coming: then the link was never silent long enough to ask).
    qint64 t = 0;
    for (; t < ConnectionHandler::kSilenceLimitMs - 500; t += 500) {
        trickle(t);
        advance(clock.clock(), 500);
    }
    EXPECT_TRUE(handler->isConnected());
    EXPECT_EQ(target.receivedBytes().contains(R"({"GET_NAME":0})"), c.afterwards != Afterwards::TricklesAShot);

    // On to 150 s (the trickle's last piece went out at 80 s: never silent for the bound).
    for (; t < 150000; t += 500) {
        trickle(t);
        advance(clock.clock(), 500);
    }
    EXPECT_EQ(handler->isConnected(), heard);
    EXPECT_EQ(rec.disconnects, heard ? 0 : 1);
    EXPECT_EQ(handler->status().connected, heard);
    EXPECT_EQ(rec.loggedStartingWith(">> Connection lost: nothing received from the target for 80 s"), !heard);
    if (c.afterwards == Afterwards::TricklesAShot) {
        ASSERT_EQ(sent, trickled.size()) << "the whole shot went out within the run";
        ASSERT_EQ(rec.shots.size(), 1);
        EXPECT_DOUBLE_EQ(rec.shots[0].x, 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, SilentTarget,
                         ::testing::Values(SilenceCase{"AnsweringTheProbeStaysUp", Afterwards::AnswersTheProbe},
                                           SilenceCase{"SilentIsLost", Afterwards::Silent},
                                           SilenceCase{"TricklingBytesStaysUp", Afterwards::TricklesAShot}),
                         [](const auto &info) { return std::string(info.param.name); });

// A target that replays a long buffer in one write (after a reconnect, say) to a screen that
// files its shots slowly: each batch of shots handed on costs the screen 5 s here. However long
// the link takes to hand on what it received, nothing of it is lost: every shot comes once and
// in order, the link stays up although the target says nothing more (what waits counts as
// heard), and the silence counts from the moment the last of it was read.
TEST_F(HostileTarget, ABurstInOneWriteIsHandedOnWholeHoweverLongTheScreenTakes)
{
    ScopedVirtualClock clock;
    answerIdentification();
    connectTo();
    ASSERT_TRUE(waitUntil([&] { return handler->deviceInfo().has_value(); }));
    target.stopAnsweringIdentification();
    constexpr int kShots = 1000;
    QList<QByteArray> burst;
    for (int i = 0; i < kShots; ++i)
        burst << FakeTarget::shotMessage(0.001 * i, -0.5);
    const qint64 sentAt = clock.clock().nowMs();
    const QMetaObject::Connection slowScreen = QObject::connect(
        handler.get(), &ConnectionHandler::shotsReceived, [&](const QList<Shot> &) { clock.clock().advance(5000); });
    target.sendGlued(burst);
    ASSERT_TRUE(waitUntil([&] { return rec.shots.size() >= kShots || rec.disconnects > 0; }))
        << rec.shots.size() << " shots";
    QObject::disconnect(slowScreen);
    const qint64 drainedAt = clock.clock().nowMs();

    EXPECT_EQ(rec.disconnects, 0) << rec.messages.join('\n').toStdString();
    EXPECT_TRUE(handler->isConnected());
    ASSERT_EQ(rec.shots.size(), kShots);
    for (int i = 0; i < kShots; ++i)
        ASSERT_NEAR(rec.shots[i].x, 0.001 * i, 1e-9) << "shot " << i;
    // Handed on in batches of a turn each, which took the screen longer than the silence bound.
    EXPECT_GT(rec.shotBatches.size(), 1);
    EXPECT_GT(drainedAt - sentAt, qint64(ConnectionHandler::kSilenceLimitMs));

    // From here the target is silent: lost once the bound has passed since the burst was read
    // (the last batch took its 5 s after that), not before.
    for (qint64 t = 0; t < ConnectionHandler::kSilenceLimitMs - 10000; t += 500)
        advance(clock.clock(), 500);
    EXPECT_TRUE(handler->isConnected());
    for (qint64 t = 0; t < 20000; t += 500)
        advance(clock.clock(), 500);
    EXPECT_FALSE(handler->isConnected());
    EXPECT_TRUE(rec.loggedStartingWith(">> Connection lost: nothing received from the target for 80 s"));
}

} // namespace
