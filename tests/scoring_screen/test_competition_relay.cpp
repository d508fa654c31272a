// The competition relay against the fake target in the private network namespace: a locked target
// puts the screen on its lane, the controller's script through the target drives the competition
// state and the match clock, and malformed relay messages are skipped with the link kept up.

#include "scoring_screen/competition_relay.h"

#include "screen_services.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "link/device_detection_service.h"
#include "link/device_info.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "scoring_screen/home_screen_state.h"

#include "../match/match_test_support.h"
#include "fake_target.h"

#include <QHostAddress>
#include <nlohmann/json.hpp>

TEST(CompetitionState, LaneNumbersFromTargetNames)
{
    // The digits must follow "lane" directly, in either letter case and anywhere in the name, so
    // "LANE 3" fails on its space. In "lane x lane5" the first "lane" has no digits and the search
    // goes on to the second. A number too large for an int gives 0, the same result as having no
    // name.
    const QList<std::pair<std::optional<QString>, int>> cases = {
        {QStringLiteral("Lane3"), 3},
        {QStringLiteral("LANE 3"), 0},
        {QStringLiteral("range-lane12-A"), 12},
        {std::nullopt, 0},
        {QStringLiteral("LaNe07"), 7},
        {QStringLiteral("lane x lane5"), 5},
        {QStringLiteral("lane99999999999"), 0},
    };
    for (const auto &[name, lane] : cases)
        EXPECT_EQ(CompetitionRelay::extractLaneNumber(name), lane) << name.value_or(QStringLiteral("none")).toStdString();
}

TEST(CompetitionState, CopiesKeepWhatIsNotGivenAndPrintThemselves)
{
    EXPECT_EQ(CompetitionState().toString(), QStringLiteral("CompetitionState(inactive)"));
    // Fields left out of the initialiser keep their value in the copy, so the name set here
    // survives the next copyWith(), which sets just the session and the phase.
    const CompetitionState named = CompetitionState::active(4).copyWith({.shooterName = QStringLiteral("Ana")});
    const CompetitionState copy = named.copyWith({.isSessionActive = true, .currentPhase = QStringLiteral("MATCH")});
    EXPECT_EQ(copy.shooterName(), QStringLiteral("Ana")) << "a text once set is kept";
    EXPECT_EQ(copy.lane(), 4);
    EXPECT_EQ(copy.toString(),
              QStringLiteral("CompetitionState(lane: 4, verified: false, session: true, phase: MATCH, paused: false)"));
    // Lane 0 still prints as an active state, so being active is held apart from the lane number.
    // A phase that was not set prints as null.
    EXPECT_EQ(CompetitionState::active(0).toString(),
              QStringLiteral("CompetitionState(lane: 0, verified: false, session: false, phase: null, paused: false)"));
}

// Joins a real HomeScreenState to the fake target over TCP, with time under a virtual clock.
// Timers therefore move when a test advances the clock, but messages still take real time to cross
// the socket and have to be waited for.
class CompetitionRelayTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        // connectTo() names no address, so the target has to listen on the default one. If it
        // can't, the fatal failure here keeps the test body from running.
        ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(LinkSupervision::kDefaultAddress)),
                                  LinkSupervision::kDefaultPort));
    }
    void TearDown() override
    {
        store.release();
        // The screen goes before the base class undoes its own set-up.
        state.reset();
        TempHomeTest::TearDown();
    }

    // A screen connected to a target named `name`, locked by the controller or not.
    HomeScreenState &connectTo(const QByteArray &name, bool locked = true)
    {
        // Set before the screen connects, so that the answer is ready when identification is asked
        // for. The name goes into the JSON unescaped, so it must hold no quotes or backslashes.
        target.answerIdentification("\"MODEL\":1,\"NAME\":\"" + name + "\",\"CTRL_LOCKED\":" +
                                        (locked ? "true" : "false"),
                                    name);
        // The screen gets pointers to the store and the transports, so both must outlive it.
        state = std::make_unique<HomeScreenState>(configFor(MatchMode::match60, EventType::airRifle10m), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store, .transports = &transports}));
        state->initState();
        // Afterwards the link is up, but the target's identification may not have been handled
        // yet. Tests that need it wait for the active state or for the device info.
        runTask(state->linkSupervision()->connectToTarget());
        EXPECT_TRUE(state->linkSupervision()->isConnected());
        // The reference is good until TearDown() or another connectTo() replaces the screen.
        return *state;
    }
    // Looks through the whole log so far, so a line left by an earlier message counts as well.
    bool logged(const QString &line) const { return state->messageLog()->messages().contains(line); }
    // The relay objects the target received from the screen, by type.
    QList<nlohmann::ordered_json> sent(const char *type) const
    {
        // Reads the target's raw messages again on each call, so it can be polled inside
        // waitUntil().
        QList<nlohmann::ordered_json> found;
        for (const FakeTarget::Received &message : target.receivedMessages()) {
            QByteArray data = message.data;
            if (data.startsWith('>'))
                data.remove(0, 1);
            // With exceptions off, text that isn't JSON gives a discarded value, which is_object()
            // turns away. The ordered type keeps the keys as they were sent, which the check of
            // the ping's key order needs.
            const nlohmann::ordered_json object = nlohmann::ordered_json::parse(data.toStdString(), nullptr, false);
            if (object.is_object() && object.value("type", "") == type)
                found << object;
        }
        return found;
    }
    // Sends a relay message and waits until the screen has read it (its log line, or a marker).
    void relay(const QByteArray &message)
    {
        // Taken before sending. If it were taken afterwards, the line might already be counted and
        // the wait would look for one more that doesn't come.
        const qsizetype before = state->messageLog()->count();
        target.send(message);
        // Every line the target sends is logged as received; wait for that before checking.
        waitUntil([&] { return state->messageLog()->count() > before; });
        // Lets events already queued run before the caller looks at the state.
        QCoreApplication::processEvents();
    }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    FakeMatchStore store;
    FakeTarget target;
    TcpLinkTransportFactory transports;
    // Declared last and so destroyed first, ahead of the store and transports it points to.
    std::unique_ptr<HomeScreenState> state;
};

// One continuous session: each step starts from the state the step before left, so moving or
// dropping a message changes what later checks should expect.
TEST_F(CompetitionRelayTest, TheControllersScriptDrivesTheLanesStateAndTheClock)
{
    HomeScreenState &s = connectTo("Lane3");
    CompetitionRelay &relayState = *s.competition();
    // The lock arrives with the identification, after the link is up, so it has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return relayState.state().isActive(); }));
    EXPECT_EQ(relayState.state().lane(), 3);
    EXPECT_TRUE(logged(QStringLiteral(">> COMPETITION MODE — Lane 3 (Controller locked)")));
    ASSERT_TRUE(waitUntil([&] { return !sent("DISPLAY_PING").isEmpty(); }));
    const nlohmann::ordered_json ping = sent("DISPLAY_PING").first();
    EXPECT_EQ(ping["lane"], 3);
    EXPECT_TRUE(ping["data"].is_object() && ping["data"].empty());
    // Holds exactly because virtual time has not moved since the ping was sent.
    EXPECT_EQ(ping["timestamp"], clock->now().toMSecsSinceEpoch());
    QStringList keys;
    for (const auto &item : ping.items())
        keys << QString::fromStdString(item.key());
    EXPECT_EQ(keys, QStringList({"type", "lane", "data", "timestamp"}));

    // Before the controller answers, no state requests go out.
    clock->advance(CompetitionRelay::kStateRequestMs);
    EXPECT_FALSE(relayState.stateRequestsRunning());

    relay(R"({"type":"DISPLAY_PONG","lane":3,"data":{}})");
    EXPECT_TRUE(relayState.state().controllerVerified());
    EXPECT_TRUE(logged(QStringLiteral(">> Controller verified — starting state sync")));
    // Leaves just what is sent from here on, so that the size of 1 below means the first request.
    target.clearReceived();
    clock->advance(CompetitionRelay::kStateRequestMs - 1);
    // A message that should not come can't be waited for, so pending events are run once and the
    // list is then checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sent("STATE_REQUEST").isEmpty()) << "the first request goes out 30 s after the answer";
    clock->advance(1);
    ASSERT_TRUE(waitUntil([&] { return sent("STATE_REQUEST").size() == 1; }));
    EXPECT_EQ(sent("STATE_REQUEST").first()["lane"], 3);

    // Names for another lane are not this display's; lane 0 speaks to every display.
    relay(R"({"type":"SESSION_CONFIG","lane":4,"data":{"shooter":{"name":"Other","club":"X"}}})");
    EXPECT_FALSE(relayState.state().shooterName());
    // The state keeps the type codes, AR10 and QUAL, while the log line shows the readable names,
    // Air Rifle and Qualification.
    relay(R"({"type":"SESSION_CONFIG","lane":3,"data":{"shooter":{"name":"Ana Lima","club":"Porto SC"},"event":{"type":"AR10","name":"Air Rifle"},"session":{"type":"QUAL","name":"Qualification"}}})");
    EXPECT_EQ(relayState.state().shooterName(), QStringLiteral("Ana Lima"));
    EXPECT_EQ(relayState.state().shooterClub(), QStringLiteral("Porto SC"));
    EXPECT_EQ(relayState.state().eventTypeName(), QStringLiteral("AR10"));
    EXPECT_EQ(relayState.state().sessionTypeName(), QStringLiteral("QUAL"));
    EXPECT_TRUE(logged(QStringLiteral(">> Competition Config: Ana Lima | Air Rifle | Qualification")));
    relay(R"({"type":"SESSION_CONFIG","lane":0,"data":{"event":{"name":"Air Rifle"}}})");
    EXPECT_EQ(relayState.state().shooterName(), QStringLiteral("Ana Lima")) << "kept without a shooter";
    // The log line prints what this message held, not the merged state: the shooter is null here
    // although the state still has Ana Lima.
    EXPECT_TRUE(logged(QStringLiteral(">> Competition Config: null | Air Rifle | null")));

    MatchFlow &flow = *s.matchFlow();
    // No phase is given, so the session starts in SIGHTING. The PHASE_CHANGE below has none either
    // and falls to MATCH.
    relay(R"({"type":"SESSION_START","lane":3,"data":{}})");
    EXPECT_TRUE(relayState.state().isSessionActive());
    EXPECT_EQ(relayState.state().currentPhase(), QStringLiteral("SIGHTING"));
    EXPECT_FALSE(flow.clock()->isPaused());
    relay(R"({"type":"PHASE_CHANGE","lane":0,"data":{}})");
    EXPECT_EQ(relayState.state().currentPhase(), QStringLiteral("MATCH"));
    EXPECT_TRUE(logged(QStringLiteral(">> Competition Phase Change: MATCH")));

    // Changes two things that are checked apart: the relay's own paused flag with its seconds, and
    // the match clock. The extra msgId doesn't keep the message from being handled.
    relay(R"({"type":"TIMER_PAUSE","lane":3,"msgId":"m7","data":{"elapsed":125}})");
    EXPECT_TRUE(relayState.state().isPaused());
    EXPECT_EQ(relayState.state().elapsedSeconds(), 125);
    EXPECT_TRUE(flow.clock()->isPaused());
    EXPECT_TRUE(logged(QStringLiteral(">> Competition PAUSED at 125s")));
    relay(R"({"type":"TIMER_RESUME","lane":3,"data":{}})");
    EXPECT_FALSE(relayState.state().isPaused());
    EXPECT_FALSE(flow.clock()->isPaused());
    EXPECT_TRUE(logged(QStringLiteral(">> Competition RESUMED")));

    // An answer about the state acts on the match clock too: isPaused stops it without a
    // TIMER_PAUSE.
    relay(R"({"type":"STATE_RESPONSE","lane":3,"data":{"isSessionActive":true,"phase":"FINAL","isPaused":true,"elapsed":300}})");
    EXPECT_EQ(relayState.state().currentPhase(), QStringLiteral("FINAL"));
    EXPECT_TRUE(flow.clock()->isPaused());
    // Missing flags count as false and a missing time as 0, so the session, the pause and the 300
    // seconds from the answer before are all cleared and the clock runs again. The phase is the
    // exception.
    relay(R"({"type":"STATE_RESPONSE","lane":3,"data":{}})");
    EXPECT_FALSE(relayState.state().isSessionActive());
    EXPECT_FALSE(relayState.state().isPaused());
    EXPECT_EQ(relayState.state().elapsedSeconds(), 0);
    EXPECT_EQ(relayState.state().currentPhase(), QStringLiteral("FINAL")) << "an answer without a phase keeps it";
    EXPECT_FALSE(flow.clock()->isPaused());

    // The clock was running before this message, so the stop is what halts it. The paused flag
    // stays false all the same, so a halted clock doesn't imply a paused competition. With no
    // reason given, the log says COMPLETED.
    relay(R"({"type":"SESSION_STOP","lane":3,"data":{}})");
    EXPECT_FALSE(relayState.state().isSessionActive());
    EXPECT_FALSE(relayState.state().isPaused());
    EXPECT_TRUE(flow.clock()->isPaused()) << "the session is over: the clock stops";
    EXPECT_TRUE(logged(QStringLiteral(">> Competition Session Ended — Reason: COMPLETED")));

    // The link lost: inactive, no requests, and relay messages are ignored until the next lock.
    target.stopListening(); // the link's own reconnect finds no target
    target.closeClients();
    ASSERT_TRUE(waitUntil([&] { return !s.linkSupervision()->isConnected(); }));
    // Checked with no further wait: by the time the link reports itself down, the relay must
    // already have gone inactive.
    EXPECT_FALSE(relayState.state().isActive());
    EXPECT_FALSE(relayState.stateRequestsRunning());
}

TEST_F(CompetitionRelayTest, MalformedRelayMessagesAreSkippedAndTheLinkStaysUp)
{
    HomeScreenState &s = connectTo("Lane3");
    CompetitionRelay &relayState = *s.competition();
    ASSERT_TRUE(waitUntil([&] { return relayState.state().isActive(); }));
    // Gives the state a name first, so that a malformed message which wiped or replaced it would
    // show as a difference from the saved copy.
    relay(R"({"type":"SESSION_CONFIG","lane":3,"data":{"shooter":{"name":"Ana"}}})");
    ASSERT_EQ(relayState.state().shooterName(), QStringLiteral("Ana"));
    const CompetitionState before = relayState.state();

    // Covers a wrong type at each depth: the message type, the lane, the data object and the
    // fields within it. One bad field drops the whole message: a TIMER_PAUSE with "5" as its time
    // doesn't pause at all, and lane 3.5 is not rounded to 3.
    const QList<QByteArray> malformed = {
        R"({"type":7,"lane":3,"data":{}})",
        R"({"type":["TIMER_PAUSE"],"lane":3,"data":{}})",
        R"({"type":"TIMER_PAUSE","lane":"3","data":{"elapsed":5}})",
        R"({"type":"TIMER_PAUSE","lane":3.5,"data":{"elapsed":5}})",
        R"({"type":"TIMER_PAUSE","lane":3,"data":"pause"})",
        R"({"type":"TIMER_PAUSE","lane":3,"data":[1,2]})",
        R"({"type":"TIMER_PAUSE","lane":3,"data":{"elapsed":"5"}})",
        R"({"type":"SESSION_CONFIG","lane":3,"data":{"shooter":"Bob"}})",
        R"({"type":"SESSION_CONFIG","lane":3,"data":{"shooter":{"name":42}}})",
        R"({"type":"STATE_RESPONSE","lane":3,"data":{"isPaused":"yes"}})",
        R"({"type":"SESSION_START","lane":3,"data":{"phase":{"x":1}}})",
        R"({"type":"TIMER_PAUSE","lane":99999999999,"data":{}})",
    };
    for (const QByteArray &message : malformed) {
        // Names the offending message when one of the checks in the loop fails.
        SCOPED_TRACE(message.toStdString());
        relay(message);
        EXPECT_EQ(relayState.state(), before);
        EXPECT_FALSE(s.matchFlow()->clock()->isPaused());
        EXPECT_TRUE(s.linkSupervision()->isConnected());
    }

    // A name far longer than any lane display shows is cut.
    relay("{\"type\":\"SESSION_CONFIG\",\"lane\":3,\"data\":{\"shooter\":{\"name\":\"" + QByteArray(5000, 'N') +
          "\",\"club\":\"C\"}}}");
    // The long text is shortened rather than refused, so the message still takes effect.
    EXPECT_EQ(relayState.state().shooterName()->size(), CompetitionRelay::kMaxTextLength);
    EXPECT_TRUE(s.linkSupervision()->isConnected());
}

TEST_F(CompetitionRelayTest, AnUnlockedTargetIsNoCompetitionAndAnUnlockEndsIt)
{
    HomeScreenState &s = connectTo("Lane3", false);
    CompetitionRelay &relayState = *s.competition();
    // Waits for the device info, since inactive is also the starting state and checking sooner
    // would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return s.linkSupervision()->connectionHandler()->deviceInfo().has_value(); }));
    EXPECT_FALSE(relayState.state().isActive());
    // Sent to lane 0, which speaks to every display, so a mismatched lane can't be why it is
    // ignored.
    relay(R"({"type":"TIMER_PAUSE","lane":0,"data":{"elapsed":5}})");
    EXPECT_FALSE(s.matchFlow()->clock()->isPaused()) << "no competition: relay messages are ignored";

    // Locked, then unlocked: competition mode ends with its line.
    DeviceInfo locked = *s.linkSupervision()->connectionHandler()->deviceInfo();
    locked.ctrlLocked = true;
    relayState.checkCompetitionMode(locked);
    ASSERT_TRUE(relayState.state().isActive());
    EXPECT_EQ(relayState.state().lane(), 3);
    // The lane is taken when the mode begins. While it is active, a new name such as Lane9 has no
    // effect on it.
    locked.name = QStringLiteral("Lane9");
    relayState.checkCompetitionMode(locked);
    EXPECT_EQ(relayState.state().lane(), 3) << "a repeated lock keeps the lane";
    locked.ctrlLocked = false;
    relayState.checkCompetitionMode(locked);
    EXPECT_FALSE(relayState.state().isActive());
    EXPECT_TRUE(logged(QStringLiteral(">> Competition Mode ended — Controller unlocked")));
}
