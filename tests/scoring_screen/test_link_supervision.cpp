// Connection supervision against the fake target on the default address inside the private
// network namespace: the screen connects by itself, checks that the target answers, and pauses,
// saves and hands over to recovery when the target closes the link.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "scoring_screen/default_target_picker.h"
#include "scoring_screen/link_identification.h"
#include "scoring_screen/link_response_check.h"
#include "scoring_screen/link_shot_gate.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/refused_targets.h"
#include "scoring_screen/link_seams.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "match/series_book.h"

#include "../match/match_test_support.h"
#include "fake_saved_targets.h"
#include "fake_target.h"

#include <QHostAddress>
#include <QSignalSpy>

namespace {

class RecordingRecovery final : public LinkRecovery
{
public:
    int triggered = 0;
    int pollStops = 0;
    void triggerPhasedRecovery() override { ++triggered; }
    void stopBackgroundPoll() override { ++pollStops; }
};

const QString kDefaultAddress = QString::fromLatin1(LinkSupervision::kDefaultAddress);

} // namespace

class LinkSupervisionTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
    }
    void TearDown() override
    {
        store.release();
        state.reset();
        TempHomeTest::TearDown();
    }

    HomeScreenState &make(LinkTransportFactory &transports, MatchConfig config = configFor(MatchMode::match60))
    {
        state = std::make_unique<HomeScreenState>(std::move(config), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                            .transports = &transports,
                                                                            .savedTargets = &saved,
                                                                            .autoConnect = true},
                                                               {.recovery = &recovery}));
        DefaultTargetPicker *picker = state->linkSupervision()->defaultTargetPicker();
        QObject::connect(picker, &DefaultTargetPicker::opened, picker, [this, picker] { saved.answer(*picker); });
        state->initState();
        return *state;
    }
    bool logged(const QString &line) const { return state->messageLog()->messages().contains(line); }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    FakeMatchStore store;
    RecordingRecovery recovery;
    FakeSavedTargets saved;
    std::unique_ptr<HomeScreenState> state;
};

class LinkSupervisionOnTheWireTest : public LinkSupervisionTest
{
protected:
    void SetUp() override
    {
        LinkSupervisionTest::SetUp();
        ASSERT_TRUE(target.listen(QHostAddress(kDefaultAddress), LinkSupervision::kDefaultPort));
    }
    HomeScreenState &connectByItself()
    {
        HomeScreenState &s = make(transports);
        EXPECT_TRUE(waitUntil([&] { return s.linkSupervision()->isConnected(); }));
        return s;
    }
    // The target's answer has been handled whole. A line of the target's with NAME in it counts as
    // its response as soon as it is read, but the messages of a read that holds several are routed
    // in slices, on a busy machine in a later turn of the event loop: the name is taken only then,
    // and a clock moved before that runs the link's timers as if it had never come.
    ::testing::AssertionResult answered(HomeScreenState &s, const QString &name)
    {
        if (waitUntil([&] {
                return s.linkSupervision()->responseCheck()->hasReceivedResponse() && s.linkSupervision()->targetName() == name;
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << s.messageLog()->messages().join(u'\n').toStdString();
    }

    FakeTarget target;
    TcpLinkTransportFactory transports;
};

TEST_F(LinkSupervisionOnTheWireTest, WithNothingSavedTheScreenConnectsToTheDefaultAddressByItself)
{
    HomeScreenState &s = connectByItself();
    EXPECT_TRUE(logged(">> Connecting to target at *.*.*.*:10901..."));
    EXPECT_TRUE(logged(">> Successfully connected to target system"));
    EXPECT_EQ(s.linkSupervision()->lastConnectedIp(), kDefaultAddress);
    EXPECT_EQ(recovery.pollStops, 1);
    EXPECT_EQ(recovery.triggered, 0);
    EXPECT_TRUE(s.matchFlow()->clock()->clockRunning());
}

TEST_F(LinkSupervisionOnTheWireTest, ASilentTargetGetsTheNameFallbackAt15SecondsAndTheTroubleshootingDialogAt40)
{
    HomeScreenState &s = connectByItself();
    LinkSupervision &link = *s.linkSupervision();
    const QString fallback = QStringLiteral(">> Requesting target name using fallback method");
    clock->advance(LinkSupervision::kNameFallbackMs - 1);
    EXPECT_FALSE(logged(fallback));
    clock->advance(1);
    EXPECT_TRUE(logged(fallback));
    EXPECT_TRUE(target.waitForReceived(QByteArrayLiteral("{\"GET_NAME\":0}")));

    // The link's own GET_NAME requests are echoed into the log with "NAME" in them; only what the
    // target sends counts as its answer.
    clock->advance(LinkSupervision::kNoResponseMs - LinkSupervision::kNameFallbackMs - 1);
    ASSERT_TRUE(std::any_of(s.messageLog()->messages().begin(), s.messageLog()->messages().end(),
                            [](const QString &line) { return line.contains("GET_NAME"); }));
    EXPECT_FALSE(link.responseCheck()->troubleshootingVisible());
    clock->advance(1);
    EXPECT_TRUE(link.responseCheck()->troubleshootingVisible());
    link.responseCheck()->dismissTroubleshooting();
    EXPECT_FALSE(link.responseCheck()->troubleshootingVisible());
    EXPECT_TRUE(link.isConnected()) << "the dialog changes nothing else";

    // Raised again, it closes by itself once the target is heard: a shot, not a NAME reply.
    link.responseCheck()->showTroubleshooting();
    target.sendShot(1.0, -2.0);
    ASSERT_TRUE(waitUntil([&] { return !link.responseCheck()->troubleshootingVisible(); }));
    EXPECT_FALSE(link.responseCheck()->hasReceivedResponse()) << "a shot is no answer to the name request";
}

TEST_F(LinkSupervisionOnTheWireTest, ATargetThatAnswersGetsNeitherTheFallbackNorTheDialog)
{
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")")); // a 10 m target
    HomeScreenState &s = connectByItself();
    clock->advance(10000); // the link asks for the name itself, and the target answers
    // Its answer crosses a real socket: the clock moves on once the name has been taken, else the
    // fallback's 15 s pass first.
    ASSERT_TRUE(answered(s, QStringLiteral("Lane 1")));
    clock->advance(LinkSupervision::kNoResponseMs - 10000);
    EXPECT_FALSE(logged(">> Requesting target name using fallback method"));
    EXPECT_FALSE(s.linkSupervision()->responseCheck()->troubleshootingVisible());
    ASSERT_TRUE(waitUntil([&] { return !saved.savedAddresses.isEmpty(); }));
    EXPECT_EQ(saved.savedAddresses.first(), kDefaultAddress) << "the identified target is saved";
}

TEST_F(LinkSupervisionOnTheWireTest, APeerClosePausesTheClockSavesAndStartsRecoveryAfterFiveSeconds)
{
    HomeScreenState &s = connectByItself();
    MatchFlow &flow = *s.matchFlow();
    clock->advance(10000);
    const int remaining = flow.clock()->remainingTime();
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving(); }));
    const int writes = store.sessionWritesStarted;

    target.stopListening(); // the link's own reconnect finds no target
    target.closeClients();
    ASSERT_TRUE(waitUntil([&] { return !s.linkSupervision()->isConnected(); }));
    EXPECT_TRUE(flow.clock()->isPaused());
    EXPECT_TRUE(logged("Disconnected from target system"));
    EXPECT_EQ(s.messageLog()->messages().count(QStringLiteral("Disconnected from target system")), 1);
    EXPECT_TRUE(logged("Timer paused due to connection loss"));
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving(); }));
    EXPECT_EQ(store.sessionWritesStarted, writes + 1);
    EXPECT_TRUE(store.savedSessions.last().isPaused);

    clock->advance(LinkSupervision::kRecoveryDelayMs - 1);
    EXPECT_EQ(recovery.triggered, 0);
    clock->advance(1);
    EXPECT_EQ(recovery.triggered, 1);
    EXPECT_EQ(flow.clock()->remainingTime(), remaining) << "a paused clock keeps its time";
}

TEST_F(LinkSupervisionOnTheWireTest, ATargetThatFallsSilentIsLostWithinTheBoundAndRecoveryStarts)
{
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"));
    HomeScreenState &s = connectByItself();
    ASSERT_TRUE(answered(s, QStringLiteral("Lane 1")));
    target.stopAnsweringIdentification(); // it answered once; from now on nothing comes

    clock->advance(ConnectionHandler::kSilenceLimitMs - 1);
    EXPECT_TRUE(target.waitForReceived(QByteArrayLiteral("{\"GET_NAME\":0}"))) << "asked before it is given up";
    EXPECT_TRUE(s.linkSupervision()->isConnected());
    clock->advance(1);
    EXPECT_FALSE(s.linkSupervision()->isConnected());
    EXPECT_TRUE(s.matchFlow()->clock()->isPaused());
    EXPECT_TRUE(logged(">> Connection lost: nothing received from the target for 80 s"));
    EXPECT_TRUE(logged("Timer paused due to connection loss"));
    clock->advance(LinkSupervision::kRecoveryDelayMs);
    EXPECT_EQ(recovery.triggered, 1);
}

TEST_F(LinkSupervisionOnTheWireTest, ADisconnectWhilePausedDoesNotSaveAgain)
{
    HomeScreenState &s = connectByItself();
    MatchFlow &flow = *s.matchFlow();
    flow.togglePause();
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving(); }));
    const int writes = store.sessionWritesStarted;

    target.stopListening(); // the link's own reconnect finds no target
    target.closeClients();
    ASSERT_TRUE(waitUntil([&] { return !s.linkSupervision()->isConnected(); }));
    EXPECT_TRUE(logged("Disconnected from target system"));
    EXPECT_FALSE(logged("Timer paused due to connection loss"));
    clock->advance(LinkSupervision::kRecoveryDelayMs);
    EXPECT_EQ(store.sessionWritesStarted, writes);
    EXPECT_EQ(recovery.triggered, 1);
}

// The in-process link: auto-connect's choices among saved targets, and connecting elsewhere.
class LinkSupervisionInProcessTest : public LinkSupervisionTest
{
protected:
    InProcessLinkNetwork network;
};

TEST_F(LinkSupervisionInProcessTest, AutoConnectChoosesAmongTheReachableSavedDefaults)
{
    struct Case {
        const char *name;
        QStringList reachable;
        bool pickFirst;
        QString connectedTo; // empty: no connect
        int recoveries;
        int pickers;
    };
    const SavedTarget lane1{"Lane 1", "10.1.1.5", 10901};
    const SavedTarget lane2{"Lane 2", "10.1.1.6", 10901};
    const QList<Case> cases{
        {"one reachable", {"10.1.1.6"}, false, "10.1.1.6", 0, 0},
        {"none reachable", {}, false, "", 1, 0},
        {"several, picker cancelled", {"10.1.1.5", "10.1.1.6"}, false, "", 0, 1},
        {"several, one picked", {"10.1.1.5", "10.1.1.6"}, true, "10.1.1.5", 0, 1},
    };
    network.listen(QStringLiteral("10.1.1.5"), 10901);
    network.listen(QStringLiteral("10.1.1.6"), 10901);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recovery = {};
        saved.defaults = {lane1, lane2};
        saved.reachable = QSet<QString>(c.reachable.begin(), c.reachable.end());
        saved.pick = c.pickFirst ? std::optional(lane1) : std::nullopt;
        saved.pickerShown = 0;
        HomeScreenState &s = make(network);
        if (!c.connectedTo.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return s.linkSupervision()->isConnected(); }));
            EXPECT_EQ(s.linkSupervision()->lastConnectedIp(), c.connectedTo);
        } else {
            QCoreApplication::processEvents();
            EXPECT_FALSE(s.linkSupervision()->isConnecting());
            EXPECT_FALSE(s.linkSupervision()->isConnected());
        }
        EXPECT_EQ(recovery.triggered, c.recoveries);
        EXPECT_EQ(saved.pickerShown, c.pickers);
        state.reset();
    }
}

TEST_F(LinkSupervisionInProcessTest, ConnectingElsewhereWhileConnectedDisconnectsThenConnects)
{
    network.listen(kDefaultAddress, 10901);
    network.listen(QStringLiteral("10.1.1.7"), 10901);
    HomeScreenState &s = make(network);
    LinkSupervision &link = *s.linkSupervision();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));

    runTask(link.connectToAddress(QStringLiteral("10.1.1.7"), 10901));
    EXPECT_TRUE(link.isConnected());
    EXPECT_EQ(link.lastConnectedIp(), QStringLiteral("10.1.1.7"));
    EXPECT_TRUE(logged("Disconnected from target system"));
    EXPECT_EQ(s.messageLog()->messages().count(QStringLiteral("Disconnected from target system")), 1)
        << "the link's line and the screen's are one";

    // The screen's own connect button while connected only disconnects.
    runTask(link.connectToTarget());
    EXPECT_FALSE(link.isConnected());
}

namespace {

const QByteArray kWrongEcho = QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1"})");
const QByteArray kEchoRequest = QByteArrayLiteral(R"({"ECHO":1})");

// The target answers every ECHO request with `reply`.
void answerEcho(InProcessTarget &target, const QByteArray &reply)
{
    QObject::connect(&target, &InProcessTarget::received, &target, [&target, reply](const QByteArray &bytes) {
        if (bytes.contains("ECHO"))
            target.send(reply);
    });
}

} // namespace

// A 10 m target at the address of a 25 m session is refused once, on its identification: the
// screen never takes it again, and instead of recovering it waits at the address for the right
// target. Every 15 s, never sooner, it connects there once, which sends the ECHO request alone,
// and lets the same target go quietly.
TEST_F(LinkSupervisionInProcessTest, ARefusedTargetIsAskedAboutOnceAndProbedEvery15SecondsWithTheEchoAlone)
{
    InProcessTarget &target = network.listen(kDefaultAddress, 10901);
    answerEcho(target, kWrongEcho);
    QSignalSpy connections(&target, &InProcessTarget::clientConnected);
    HomeScreenState &s = make(network, configFor(MatchMode::match60, EventType::sportsPistol25m));
    LinkSupervision &link = *s.linkSupervision();
    RefusedTargets &refusals = *link.refusedTargets();
    QSignalSpy refused(&refusals, &RefusedTargets::targetRefused);
    QSignalSpy identified(link.identification(), &LinkIdentification::deviceIdentified);
    ASSERT_TRUE(waitUntil([&] { return refusals.isWaiting() && !link.connectionHandler()->isConnected(); }));
    EXPECT_EQ(refused.size(), 1);
    EXPECT_EQ(refusals.waitingAddress(), kDefaultAddress);
    EXPECT_EQ(refusals.waitingTargetName(), QStringLiteral("Lane 1"));

    QSignalSpy shown(&link, &LinkSupervision::isConnectedChanged);
    for (int probe = 1; probe <= 3; ++probe) {
        SCOPED_TRACE(probe);
        const qsizetype before = connections.size();
        advanceAfterWork(clock.clock(), RefusedTargets::kProbeIntervalMs - 1);
        EXPECT_EQ(connections.size(), before) << "not probed sooner than every 15 s";
        advanceAfterWork(clock.clock(), 1);
        ASSERT_TRUE(waitUntil([&] { return connections.size() == before + 1; }));
        ASSERT_TRUE(waitUntil([&] {
            return s.messageLog()->messages().count(QStringLiteral(">> Not reconnecting to Lane 1: it cannot run this session's event")) == probe
                   && !link.connectionHandler()->isConnected();
        })) << s.messageLog()->messages().join(u'\n').toStdString();
    }
    EXPECT_EQ(refused.size(), 1) << "the same target is not asked about twice";
    EXPECT_EQ(shown.size(), 0) << "never shown connected";
    EXPECT_EQ(identified.size(), 0) << "no settings, competition check or saved target for it";
    EXPECT_EQ(recovery.triggered, 0) << "no recovery while the address answers";
    EXPECT_TRUE(refusals.isWaiting());
    QByteArray received = target.receivedBytes();
    EXPECT_EQ(received.count(kEchoRequest), 4);
    EXPECT_TRUE(received.replace(kEchoRequest, QByteArray()).isEmpty()) << "nothing but the ECHO request: " << received.constData();
}

// What the next probe finds at a refused target's address ends the wait: another target is taken
// (and, once taken there, is taken at once after a drop), and an address where nothing listens
// hands over to recovery. A target there that says nothing at all does not: it is let go 40 s
// after its connect, never shown connected nor said not to answer, and the wait goes on.
TEST_F(LinkSupervisionInProcessTest, TheWaitAtARefusedTargetsAddressEndsWithWhatTheNextProbeFindsThere)
{
    enum class Found { rightTarget, silentTarget, nothing };
    struct Case
    {
        const char *name;
        Found found;
    };
    const Case cases[] = {{"the right target", Found::rightTarget},
                          {"a target without an ECHO reply", Found::silentTarget},
                          {"nothing listening", Found::nothing}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recovery = {};
        answerEcho(network.listen(kDefaultAddress, 10901), kWrongEcho);
        HomeScreenState &s = make(network, configFor(MatchMode::match60, EventType::sportsPistol25m));
        LinkSupervision &link = *s.linkSupervision();
        RefusedTargets &refusals = *link.refusedTargets();
        ASSERT_TRUE(waitUntil([&] { return refusals.isWaiting() && !link.connectionHandler()->isConnected(); }));
        network.stopListening(kDefaultAddress, 10901);
        if (c.found == Found::rightTarget)
            answerEcho(network.listen(kDefaultAddress, 10901), QByteArrayLiteral(R"({"ECHO":1,"MODEL":2,"NAME":"Lane 3"})"));
        else if (c.found == Found::silentTarget)
            network.listen(kDefaultAddress, 10901);
        advanceAfterWork(clock.clock(), RefusedTargets::kProbeIntervalMs);

        switch (c.found) {
        case Found::rightTarget:
            ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
            EXPECT_EQ(link.targetName(), QStringLiteral("Lane 3"));
            EXPECT_FALSE(refusals.isWaiting());
            // Its ECHO reply, which named it before the screen took the link, is its answer.
            EXPECT_TRUE(link.responseCheck()->hasReceivedResponse());
            advanceAfterWork(clock.clock(), LinkSupervision::kNoResponseMs);
            EXPECT_FALSE(link.responseCheck()->troubleshootingVisible()) << "the target that answered is said not to";
            runTask(link.disconnectFromTarget());
            ASSERT_TRUE(runTask(link.attemptConnect()));
            EXPECT_TRUE(link.isConnected()) << "the address holds no refused target any more";
            break;
        case Found::silentTarget:
            ASSERT_TRUE(waitUntil([&] { return link.connectionHandler()->isConnected(); }));
            advanceAfterWork(clock.clock(), LinkIdentification::kUnansweredMs - 1);
            EXPECT_FALSE(link.isConnected()) << "held while the target may still say who it is";
            advanceAfterWork(clock.clock(), 1);
            ASSERT_TRUE(waitUntil([&] { return !link.connectionHandler()->isConnected(); }));
            EXPECT_FALSE(link.isConnected()) << "silence at a refused target's address takes no link";
            EXPECT_TRUE(refusals.isWaiting());
            EXPECT_FALSE(link.responseCheck()->troubleshootingVisible());
            break;
        case Found::nothing:
            ASSERT_TRUE(waitUntil([&] { return !refusals.isWaiting(); }));
            EXPECT_TRUE(logged(">> Nothing answers at *.*.*.* any more: looking for the target"));
            EXPECT_FALSE(link.isConnected());
            break;
        }
        EXPECT_EQ(recovery.triggered, c.found == Found::nothing ? 1 : 0);
        state.reset();
        network.stopListening(kDefaultAddress, 10901);
    }
}

// The gate between the link's shots and the match, step by step: what goes on (each shot named by
// its score) and how many shots are dropped with a log line.
TEST(LinkShotGateTest, ShotsGoOnOnlyFromALinkWhoseTargetWasAccepted)
{
    enum class Kind { up, offer, accept, refuse, end };
    struct Step
    {
        Kind kind;
        quint64 link = 0;
        double score = 0;
        int count = 1; // shots of this score in one offer
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
        QList<double> handedOn;
        int dropped;
    };
    const QList<Case> cases{
        {"shots before the identification wait for it and go on in order; later ones at once",
         {{Kind::up, 1}, {Kind::offer, 1, 7.3}, {Kind::offer, 1, 8.1}, {Kind::accept}, {Kind::offer, 1, 9.4}},
         {7.3, 8.1, 9.4},
         0},
        {"a refused target's waiting shots and later ones are dropped",
         {{Kind::up, 1}, {Kind::offer, 1, 7.3}, {Kind::refuse}, {Kind::offer, 1, 8.1}},
         {},
         2},
        {"a target refused by a later identification has no more shots filed",
         {{Kind::up, 1}, {Kind::accept}, {Kind::offer, 1, 7.3}, {Kind::refuse}, {Kind::offer, 1, 8.1}},
         {7.3},
         1},
        {"a link that ends before its target is accepted drops its shots, also ones read before the end",
         {{Kind::up, 1}, {Kind::offer, 1, 7.3}, {Kind::end}, {Kind::offer, 1, 8.1}, {Kind::accept}},
         {},
         2},
        {"an accepted link's shot read before it ended goes on; the next link's waits for its own target",
         {{Kind::up, 1}, {Kind::accept}, {Kind::end}, {Kind::up, 3}, {Kind::offer, 1, 7.3}, {Kind::offer, 3, 8.1},
          {Kind::refuse}},
         {7.3},
         1},
        {"shots from no link at all are dropped", {{Kind::offer, 1, 7.3}}, {}, 1},
        {"a flood before the identification: the first shots wait, up to the bound, the rest are dropped as they come",
         {{Kind::up, 1}, {Kind::offer, 1, 7.3, int(LinkShotGate::kMaxWaitingShots) - 1}, {Kind::offer, 1, 8.1, 3},
          {Kind::offer, 1, 9.4}, {Kind::accept}, {Kind::offer, 1, 10.2}},
         QList<double>(LinkShotGate::kMaxWaitingShots - 1, 7.3) << 8.1 << 10.2,
         3},
    };
    ScopedVirtualClock clock;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinkShotGate gate;
        QList<double> handedOn;
        QObject::connect(&gate, &LinkShotGate::shotsAccepted, &gate, [&](const QList<Shot> &shots) {
            for (const Shot &shot : shots)
                handedOn << shot.decimalScore;
        });
        int dropped = 0;
        QObject::connect(&gate, &LinkShotGate::logLine, &gate, [&](const QString &line) {
            EXPECT_TRUE(line.startsWith(QStringLiteral(">> SHOT DROPPED: "))) << line.toStdString();
            dropped += line.mid(int(qstrlen(">> SHOT DROPPED: "))).section(u' ', 0, 0).toInt();
        });
        for (const Step &step : c.steps) {
            switch (step.kind) {
            case Kind::up: gate.linkUp(step.link); break;
            case Kind::offer: {
                Shot shot;
                shot.decimalScore = step.score;
                gate.offer(QList<Shot>(step.count, shot), step.link);
                break;
            }
            case Kind::accept: gate.accept(); break;
            case Kind::refuse: gate.refuse(); break;
            case Kind::end: gate.linkEnded(); break;
            }
        }
        EXPECT_EQ(handedOn, c.handedOn);
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_EQ(gate.waitingCount(), 0);
    }
}

// The hold of a link at a refused target's address lasts until the target shows which it is: it
// ends once, at another target's ECHO reply or name (taken), at the refused target's reply however
// late or at its name (let go, never shown connected, the wait at the address unchanged), at the
// link's end, and, for a target that says nothing, kUnansweredMs after the link came up (let go
// with its shots: silence there admits none), and nothing follows later.
TEST_F(LinkSupervisionInProcessTest, TheHoldAtARefusedTargetsAddressLastsAsLongAsTheIdentification)
{
    enum class End { unanswered, identification, anotherName, refusedName, lateRefusal, linkEnd };
    const std::pair<const char *, End> cases[] = {{"no reply at all", End::unanswered},
                                                  {"another target's reply", End::identification},
                                                  {"another target's name alone", End::anotherName},
                                                  {"the refused target's name alone", End::refusedName},
                                                  {"the refused target's reply, 12 s late", End::lateRefusal},
                                                  {"the link ends", End::linkEnd}};
    for (const auto &[name, end] : cases) {
        SCOPED_TRACE(name);
        answerEcho(network.listen(kDefaultAddress, 10901), kWrongEcho);
        HomeScreenState &s = make(network, configFor(MatchMode::match60, EventType::sportsPistol25m));
        LinkSupervision &link = *s.linkSupervision();
        RefusedTargets &refusals = *link.refusedTargets();
        ASSERT_TRUE(waitUntil([&] { return refusals.isWaiting() && !link.connectionHandler()->isConnected(); }));
        network.stopListening(kDefaultAddress, 10901);
        InProcessTarget &next = network.listen(kDefaultAddress, 10901);
        QSignalSpy taken(link.identification(), &LinkIdentification::takeLink);
        QSignalSpy shown(&link, &LinkSupervision::isConnectedChanged);
        QSignalSpy waitChanged(&refusals, &RefusedTargets::waitingChanged);
        advanceAfterWork(clock.clock(), RefusedTargets::kProbeIntervalMs);
        ASSERT_TRUE(waitUntil([&] { return link.connectionHandler()->isConnected(); }));
        ASSERT_TRUE(link.identification()->holdsLink());
        switch (end) {
        case End::unanswered:
            advanceAfterWork(clock.clock(), LinkIdentification::kUnansweredMs - 1);
            EXPECT_TRUE(link.identification()->holdsLink());
            advanceAfterWork(clock.clock(), 1);
            ASSERT_TRUE(waitUntil([&] { return !link.connectionHandler()->isConnected(); }));
            EXPECT_TRUE(std::any_of(state->messageLog()->messages().begin(), state->messageLog()->messages().end(),
                                    [](const QString &line) { return line.startsWith(QStringLiteral(">> Not taking the target at ")); }));
            break;
        case End::identification:
            next.send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":2,"NAME":"Lane 3"})"));
            ASSERT_TRUE(waitUntil([&] { return !taken.isEmpty(); }));
            break;
        case End::anotherName:
            next.send(QByteArrayLiteral(R"({"NAME":"Lane 3"})"));
            ASSERT_TRUE(waitUntil([&] { return !taken.isEmpty(); }));
            break;
        case End::refusedName:
            next.send(QByteArrayLiteral(R"({"NAME":"Lane 1"})"));
            ASSERT_TRUE(waitUntil([&] { return !link.connectionHandler()->isConnected(); }));
            EXPECT_TRUE(logged(">> Not reconnecting to Lane 1: it cannot run this session's event"));
            break;
        case End::lateRefusal:
            advanceAfterWork(clock.clock(), 12000);
            EXPECT_TRUE(link.identification()->holdsLink());
            next.send(kWrongEcho);
            ASSERT_TRUE(waitUntil([&] { return !link.connectionHandler()->isConnected(); }));
            EXPECT_FALSE(link.identification()->holdsLink());
            EXPECT_TRUE(logged(">> Not reconnecting to Lane 1: it cannot run this session's event"));
            break;
        case End::linkEnd:
            network.stopListening(kDefaultAddress, 10901); // and the link's own reconnection finds nothing
            ASSERT_TRUE(waitUntil([&] { return !link.identification()->holdsLink(); }));
            break;
        }
        const bool takes = end == End::identification || end == End::anotherName;
        EXPECT_EQ(taken.size(), takes ? 1 : 0);
        EXPECT_EQ(link.isConnected(), takes);
        EXPECT_EQ(shown.size(), takes ? 1 : 0) << "shown connected once, or never";
        EXPECT_EQ(refusals.isWaiting(), !takes);
        if (end == End::lateRefusal || end == End::refusedName || end == End::unanswered) {
            EXPECT_EQ(waitChanged.size(), 0) << "the wait for the same target goes on as it was";
        }
        // Past any moment the hold could have ended at (after a let-go the target has gone, so the
        // next probe meets no new link).
        if (!takes)
            network.stopListening(kDefaultAddress, 10901);
        advanceAfterWork(clock.clock(), LinkIdentification::kUnansweredMs);
        EXPECT_EQ(taken.size(), takes ? 1 : 0) << "once";
        if (!takes) {
            EXPECT_EQ(shown.size(), 0) << "never shown connected";
        }
        state.reset();
        network.stopListening(kDefaultAddress, 10901);
    }
}

// A target that fires as soon as the link is up, before its ECHO reply, in a 10 m air rifle match:
// the shot waits for the target's identification, however late that comes. A target that can run
// the event has it filed on its reply; one that cannot has it dropped with a log line, on the
// first connection and at the probe of the wait that follows, where the screen holds the link
// until the reply and never shows it connected; a target that never replies has it filed
// kUnansweredMs after its link came up.
TEST_F(LinkSupervisionInProcessTest, AShotBeforeTheEchoReplyWaitsForTheTargetsIdentification)
{
    struct Case
    {
        const char *name;
        QByteArray reply; // empty: none
        int replyDelayMs;
        bool refused;
    };
    const Case cases[] = {
        {"a 10 m target", R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1"})", 0, false},
        {"a 10 m target answering 12 s late", R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1"})", 12000, false},
        {"a Pro target", R"({"ECHO":1,"MODEL":2,"NAME":"Lane 4 Pro"})", 0, true},
        {"a Pro target answering 12 s late", R"({"ECHO":1,"MODEL":2,"NAME":"Lane 4 Pro"})", 12000, true},
        {"a target without an ECHO reply", QByteArray(), 0, false},
    };
    const QByteArray shot = QByteArrayLiteral(R"({"x":1.5,"y":-2.0})");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InProcessTarget &target = network.listen(kDefaultAddress, 10901);
        QSignalSpy connections(&target, &InProcessTarget::clientConnected);
        // Each connection's shot goes out as it is accepted; the reply to each ECHO request a turn
        // after the request (so after the shot), or replyDelayMs later while a client is there (a
        // late reply never meets the next connection: the probes come 15 s apart).
        std::vector<std::unique_ptr<TimerHandle>> replies;
        QObject::connect(&target, &InProcessTarget::clientConnected, &target, [&target, shot] { target.send(shot); });
        QObject::connect(&target, &InProcessTarget::received, &target, [&, reply = c.reply, delay = c.replyDelayMs](const QByteArray &bytes) {
            if (!bytes.contains("ECHO") || reply.isEmpty())
                return;
            auto answer = [&target, reply] {
                if (target.hasClient())
                    target.send(reply);
            };
            if (delay == 0)
                QMetaObject::invokeMethod(&target, answer, Qt::QueuedConnection);
            else
                replies.push_back(Clock::instance().singleShot(delay, answer));
        });
        HomeScreenState &s = make(network, configFor(MatchMode::match40, EventType::airRifle10m));
        LinkSupervision &link = *s.linkSupervision();
        const SeriesBook &book = *s.matchFlow()->book();
        auto log = [&] { return s.messageLog()->messages().join(u'\n').toStdString(); };
        auto drops = [&] {
            const QString dropped = QStringLiteral(">> SHOT DROPPED: 1 shot(s) not scored: ");
            return std::count_if(s.messageLog()->messages().begin(), s.messageLog()->messages().end(),
                                 [&](const QString &line) { return line.startsWith(dropped); });
        };
        ASSERT_TRUE(waitUntil([&] { return connections.size() == 1; }));
        if (c.replyDelayMs > 0 || c.reply.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return link.isConnected() && link.identification()->shotGate()->waitingCount() == 1; }))
                << log();
            // The identification is still open: its shot waits, however late the reply, and until a
            // target that has no reply at all is taken to send none.
            const int waitFor = c.reply.isEmpty() ? LinkIdentification::kUnansweredMs : c.replyDelayMs;
            advanceAfterWork(clock.clock(), waitFor - 1);
            EXPECT_EQ(shotsFiled(book), 0) << "held while the target may still say which it is";
            EXPECT_EQ(drops(), 0);
            advanceAfterWork(clock.clock(), 1);
        }
        if (!c.refused) {
            ASSERT_TRUE(waitUntil([&] { return shotsFiled(book) == 1; })) << log();
            EXPECT_EQ(drops(), 0);
        } else {
            ASSERT_TRUE(waitUntil([&] { return drops() == 1 && link.refusedTargets()->isWaiting(); })) << log();
            // The probe of the wait: the screen holds the link until the reply that refuses the
            // target, and the shot waits with it.
            QSignalSpy shown(&link, &LinkSupervision::isConnectedChanged);
            advanceAfterWork(clock.clock(), RefusedTargets::kProbeIntervalMs);
            ASSERT_TRUE(waitUntil([&] { return connections.size() == 2; }));
            if (c.replyDelayMs > 0) {
                advanceAfterWork(clock.clock(), c.replyDelayMs - 1);
                EXPECT_TRUE(link.identification()->holdsLink()) << log();
                EXPECT_EQ(shotsFiled(book), 0);
                advanceAfterWork(clock.clock(), 1);
            }
            ASSERT_TRUE(waitUntil([&] { return drops() == 2 && !link.connectionHandler()->isConnected(); })) << log();
            EXPECT_EQ(shown.size(), 0) << "the probe's link is never shown connected";
            EXPECT_EQ(shotsFiled(book), 0);
            EXPECT_EQ(book.shotsRemaining(), 40);
        }
        state.reset();
        network.stopListening(kDefaultAddress, 10901);
    }
}
