// The connection menus' actions and the target checks over the in-process link: connecting
// elsewhere, disconnecting (which stops recovery and the poll), scanning, the command line, the
// direct access point, the connection settings, and the two wrong-target dialogs.

#include "connection/connection_menus.h"

#include "screen_services.h"

#include "connection/connection_controls.h"
#include "scoring_screen/default_target_picker.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/refused_targets.h"
#include "connection/phased_recovery.h"
#include "connection/scan_dialog_state.h"
#include "connection/wrong_target_dialog.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/pin_hasher.h"
#include "data/settings_service.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "scoring_screen/home_screen_state.h"

#include "../match/match_test_support.h"
#include "../scoring_screen/fake_saved_targets.h"
#include "connection_wing.h"

#include <QSignalSpy>

namespace {

// The address a screen connects to when the test sets none. The reset to defaults near the end of
// this suite also brings back this address and port 10901.
const QString kAp = QStringLiteral("192.168.109.109");
// A second address with its own listener, so a test can tell a real change of target from a link
// that simply stayed where it was.
const QString kOther = QStringLiteral("10.1.1.7");

} // namespace

// Fixture that runs a real HomeScreenState over an in-process network with two listening targets,
// one at kAp and one at kOther. The tests act through the connection menus, then check the result
// from both ends: the link's own state, and what the target at each address received or whether it
// has a client.
class ConnectionMenusTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        // Both targets listen before any screen exists, because a screen made with autoConnect may
        // look for its target as soon as it starts.
        network.listen(kAp, 10901);
        network.listen(kOther, 10901);
    }
    void TearDown() override
    {
        store.release();
        // The screen holds plain pointers to the fixture's store, network, settings and saved
        // targets, so it goes while they are all still alive and before the base class cleans up.
        state.reset();
        TempHomeTest::TearDown();
    }

    // Builds the screen and starts it. With autoConnect false the link stays down until the test
    // connects it, which gives a known disconnected start. The event decides which target models
    // the screen will refuse.
    HomeScreenState &make(bool autoConnect = false, std::optional<EventType> event = EventType::airRifle10m)
    {
        state = std::make_unique<HomeScreenState>(configFor(MatchMode::match60, event), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                            .transports = &network,
                                                                            .settings = &settings,
                                                                            .savedTargets = &saved,
                                                                            .autoConnect = autoConnect}));
        state->initState();
        return *state;
    }
    // Starts disconnected and runs the connection to its end, so the caller gets a screen whose
    // link is already up. No identification has been sent by the target yet; tests that need a
    // model or a name send one themselves.
    HomeScreenState &makeConnected(std::optional<EventType> event = EventType::airRifle10m)
    {
        HomeScreenState &s = make(false, event);
        runTask(s.linkSupervision()->connectToTarget());
        // EXPECT rather than ASSERT, because the fatal GoogleTest macros can only be used in
        // functions returning void.
        EXPECT_TRUE(s.linkSupervision()->isConnected());
        return s;
    }
    // Matches a complete log line, not a part of one, so the expected text must be exact.
    bool logged(const QString &line) const { return state->messageLog()->messages().contains(line); }

    DeviceDetectionService detection;
    // Notices, long presses and probe intervals are run out by advancing this clock, which lets a
    // test stop one millisecond before a limit.
    ScopedVirtualClock clock;
    FakeMatchStore store;
    FakeSavedTargets saved;
    SettingsService settings;
    InProcessLinkNetwork network;
    // Declared last so that it is destroyed first: the members above are the services it points
    // to.
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(ConnectionMenusTest, ConnectingElsewhereWhileConnectedEndsTheLinkThenConnectsThere)
{
    HomeScreenState &s = makeConnected();
    LinkSupervision &link = *s.linkSupervision();
    connectionWing(s)->menus()->connectTo(kOther, 10901);
    // Both conditions are needed. The link is already connected when connectTo is called, so
    // isConnected alone could be true of the old link, and the address alone does not show that
    // the new connection is up.
    ASSERT_TRUE(waitUntil([&] { return link.isConnected() && link.ipAddress() == kOther; }));
    EXPECT_EQ(link.lastConnectedIp(), kOther);
    EXPECT_TRUE(network.targetAt(kOther, 10901)->hasClient());
    // Asked of the old target itself: it must have lost its client, so the old link was really
    // ended and not just forgotten by the screen.
    EXPECT_FALSE(network.targetAt(kAp, 10901)->hasClient());
}

TEST_F(ConnectionMenusTest, DisconnectStopsRecoveryAndThePoll)
{
    HomeScreenState &s = make(true);
    LinkSupervision &link = *s.linkSupervision();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
    connectionWing(s)->phasedRecovery()->startBackgroundPoll(); // refused while connected
    EXPECT_FALSE(connectionWing(s)->phasedRecovery()->backgroundPollRunning());

    connectionWing(s)->menus()->disconnectTarget();
    ASSERT_TRUE(waitUntil([&] { return !link.isConnected(); }));
    EXPECT_EQ(connectionWing(s)->phasedRecovery()->recoveryPhase(), PhasedRecovery::idle);
    // Counted before the second disconnect below, so exactly one line belongs to the one link that
    // was ended.
    EXPECT_EQ(s.messageLog()->messages().count(QStringLiteral("Disconnected from target system")), 1);
    connectionWing(s)->phasedRecovery()->startBackgroundPoll();
    // The same call that was refused above is accepted now that the link is down. This has to hold
    // before the next step, or the final check would pass on a poll that had never run.
    ASSERT_TRUE(connectionWing(s)->phasedRecovery()->backgroundPollRunning());
    // There is no link to end this time; disconnecting must still stop the background poll,
    // otherwise the screen could go on looking for a target the operator has given up.
    connectionWing(s)->menus()->disconnectTarget();
    EXPECT_FALSE(connectionWing(s)->phasedRecovery()->backgroundPollRunning());
}

TEST_F(ConnectionMenusTest, TheCommandLineSendsOnlyWhileConnectedAndNeverEchoesAPassword)
{
    HomeScreenState &s = make();
    ConnectionMenus &menus = *connectionWing(s)->menus();
    menus.sendCommand(QStringLiteral("{\"GET_NAME\":0}"));
    // A command given without a link must not leave a "Sent: " line, which would claim something
    // that did not happen.
    EXPECT_FALSE(std::any_of(s.messageLog()->messages().begin(), s.messageLog()->messages().end(),
                             [](const QString &line) { return line.startsWith(QLatin1String("Sent: ")); }));

    runTask(s.linkSupervision()->connectToTarget());
    const QString command = QStringLiteral(R"({"STA_SSID":"Range","STA_PWD":"hunter22"})");
    menus.sendCommand(command);
    InProcessTarget *target = network.targetAt(kAp, 10901);
    // Waits for the password in the target's received bytes, which shows that hiding it applies to
    // the log and not to the command itself.
    ASSERT_TRUE(waitUntil([&] { return target->receivedBytes().contains("hunter22"); })) << "the target gets it whole";
    const QStringList lines = s.messageLog()->messages();
    // Without this check the next one would also pass if nothing had been logged at all.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith(QLatin1String("Sent: ")); }));
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.contains(QLatin1String("hunter22")); }));
}

TEST_F(ConnectionMenusTest, TheDirectAccessPointOnlyWhileDisconnected)
{
    HomeScreenState &s = make();
    LinkSupervision &link = *s.linkSupervision();
    // Points the link away from the access point first, so that ending up at kAp proves the menu
    // action chose the address itself.
    link.setIpAddress(kOther);
    connectionWing(s)->menus()->connectDirectAccessPoint();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
    EXPECT_EQ(link.ipAddress(), kAp);
    EXPECT_EQ(link.lastConnectedIp(), kAp);
    connectionWing(s)->menus()->connectDirectAccessPoint();
    // Lets queued work run, so that a disconnect started by the second call would have a chance to
    // show before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(link.isConnected()) << "offered only while disconnected: no toggle";
}

TEST_F(ConnectionMenusTest, ConnectionSettingsAreCheckedStoredAndReconnectByThemselves)
{
    // Connects by itself at the start, and the test never asks for a connection later either: the
    // move to the new address must follow from storing the settings.
    HomeScreenState &s = make(true);
    LinkSupervision &link = *s.linkSupervision();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
    ConnectionMenus &menus = *connectionWing(s)->menus();
    // Addresses that are empty, one part short, above 255 in a part, followed by other text, or
    // IPv6, and ports below and above the range 1 to 65535. The rows with a bad port use a good
    // address, and the other way round, so each refusal has a single cause.
    const QList<std::pair<QString, int>> refused = {
        {"", 10901}, {"10.1.1", 10901}, {"10.1.1.300", 10901}, {"10.1.1.7; rm -rf /", 10901},
        {"::1", 10901}, {"10.1.1.7", 0}, {"10.1.1.7", 70000},
    };
    for (const auto &[address, port] : refused) {
        SCOPED_TRACE(address.toStdString() + ":" + std::to_string(port));
        EXPECT_FALSE(menus.updateConnectionSettings(address, port));
        EXPECT_FALSE(menus.settingsError().isEmpty());
        // Checked after each refusal, so a bad value can reach neither the stored settings nor the
        // running link, even for a moment between two rows.
        EXPECT_EQ(settings.getIpAddress(), kAp) << "nothing stored";
        EXPECT_EQ(link.ipAddress(), kAp);
    }
    ASSERT_TRUE(menus.updateConnectionSettings(QStringLiteral(" 10.1.1.7 "), 10901));
    EXPECT_TRUE(menus.settingsError().isEmpty());
    EXPECT_EQ(settings.getIpAddress(), kOther);
    // The log hides the address but keeps the port readable.
    EXPECT_TRUE(logged("Connection settings updated to *.*.*.*:10901"));
    ASSERT_TRUE(waitUntil([&] { return link.isConnected() && link.ipAddress() == kOther; }));
    EXPECT_TRUE(network.targetAt(kOther, 10901)->hasClient());
}

TEST_F(ConnectionMenusTest, AChoiceInTheManualScanConnectsThere)
{
    HomeScreenState &s = makeConnected();
    ScanDialogState &dialog = *connectionWing(s)->scanDialog();
    connectionWing(s)->menus()->scan();
    ASSERT_TRUE(dialog.isOpen());
    EXPECT_FALSE(dialog.isAuto());
    // Puts one find in the list by hand, so the test does not depend on what a scan would
    // discover.
    dialog.setFinds({{kOther, 10901}}, {QStringLiteral("Lane 7")});
    // The row shown to the operator carries a masked address, yet choosing it by its index must
    // still reach kOther. The real address therefore cannot be taken from the displayed row.
    EXPECT_EQ(dialog.devices().first().toMap().value("address").toString(), QStringLiteral("*.*.*.*"));
    dialog.choose(0);
    ASSERT_TRUE(waitUntil([&] { return s.linkSupervision()->ipAddress() == kOther && s.linkSupervision()->isConnected(); }));
    EXPECT_EQ(s.linkSupervision()->lastConnectedIp(), kOther);
}

TEST_F(ConnectionMenusTest, ATargetWithoutTheSessionsEventRaisesOnePromptWhoseEventChoiceShowsTheNotice)
{
    HomeScreenState &s = makeConnected(EventType::sportsPistol25m);
    ConnectionMenus &menus = *connectionWing(s)->menus();
    // Listens before the target identifies itself, so that no prompt can open uncounted.
    QSignalSpy prompts(menus.wrongTarget(), &WrongTargetDialog::opened);
    // A 10 m target: the screen refuses it on its identification, and the link lets it go.
    network.targetAt(kAp, 10901)->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1"})"));
    ASSERT_TRUE(waitUntil([&] { return menus.wrongTarget()->isOpen(); }));
    // The prompt may open before the link has let the target go, so the two are waited for
    // separately.
    ASSERT_TRUE(waitUntil([&] { return !s.linkSupervision()->connectionHandler()->isConnected(); }));
    // Runs what is still queued before counting. The screen and the link both react to the
    // refusal, and a second prompt would otherwise appear after the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.size(), 1) << "one prompt for one refusal";
    EXPECT_FALSE(s.linkSupervision()->isConnected());
    EXPECT_EQ(menus.wrongTarget()->modelLabel(), QStringLiteral("10m Air"));
    EXPECT_FALSE(menus.wrongTarget()->supportedEvents().isEmpty());

    // The argument is a row of the supported events, which is why the list was checked for being
    // non-empty just above.
    menus.wrongTarget()->changeEvent(0);
    ASSERT_TRUE(waitUntil([&] { return !menus.notice().isEmpty(); }));
    EXPECT_EQ(menus.notice(), QString::fromLatin1(ConnectionMenus::kChangeEventNotice));
    // The notice goes away by itself once its full time has passed; nothing dismisses it here.
    clock->advance(ConnectionMenus::kNoticeMs);
    EXPECT_TRUE(menus.notice().isEmpty());
}

// The "Incompatible Target" prompt left open: it closes without a word once its target has gone
// from the address (the right target taken there, or nothing answering) or another target is
// taken, and an answer given as the target went does nothing.
TEST_F(ConnectionMenusTest, TheIncompatiblePromptClosesSilentlyWhenItsTargetGoes)
{
    // The ways in which the refused target can go while the prompt is open. The first two are
    // noticed by the next probe, the third comes from the operator.
    enum class Then { rightTargetAtTheProbe, nothingAtTheProbe, answeredAsAnotherIsTaken };
    struct Case
    {
        const char *name;
        Then then;
    };
    const Case cases[] = {{"the right target answers at the next probe", Then::rightTargetAtTheProbe},
                          {"nothing answers at the next probe", Then::nothingAtTheProbe},
                          {"Use is pressed as the operator takes another target", Then::answeredAsAnotherIsTaken}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, because the round where nothing answers leaves no listener at this
        // address for the next one.
        network.listen(kAp, 10901);
        HomeScreenState &s = makeConnected(EventType::sportsPistol25m);
        LinkSupervision &link = *s.linkSupervision();
        ConnectionMenus &menus = *connectionWing(s)->menus();
        WrongTargetDialog &prompt = *menus.wrongTarget();
        // Set up before the refusal, so it counts the single end of this showing, whether that
        // comes from a button or from the target going.
        QSignalSpy answered(&prompt, &WrongTargetDialog::answered);
        network.targetAt(kAp, 10901)->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Range 3"})"));
        ASSERT_TRUE(waitUntil([&] { return prompt.isOpen() && !link.connectionHandler()->isConnected(); }));
        // The refused target is being watched at this point. The probes in the first two rounds
        // depend on it.
        ASSERT_TRUE(link.refusedTargets()->isWaiting());

        switch (c.then) {
        case Then::rightTargetAtTheProbe: {
            network.stopListening(kAp, 10901);
            InProcessTarget &right = network.listen(kAp, 10901);
            // The replacement identifies itself only when asked with an ECHO. Model 2 supports the
            // 25 m events, so it suits the sports pistol session, unlike model 1 before it. Using
            // the target as context object ends the connection together with it.
            QObject::connect(&right, &InProcessTarget::received, &right, [&right](const QByteArray &bytes) {
                if (bytes.contains("ECHO"))
                    right.send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":2,"NAME":"Lane 4"})"));
            });
            EXPECT_TRUE(prompt.isOpen()) << "open while the wrong target may still be there";
            // One probe interval is enough: the probe finds the right target and the link takes it
            // without any action by the operator.
            advanceAfterWork(clock.clock(), RefusedTargets::kProbeIntervalMs);
            ASSERT_TRUE(waitUntil([&] { return link.isConnected() && link.targetName() == QStringLiteral("Lane 4"); }));
            break;
        }
        case Then::nothingAtTheProbe:
            network.stopListening(kAp, 10901);
            advanceAfterWork(clock.clock(), RefusedTargets::kProbeIntervalMs);
            // Once a probe finds nothing, the watch on the refused target ends, and the prompt has
            // no target left to speak about.
            ASSERT_TRUE(waitUntil([&] { return !link.refusedTargets()->isWaiting(); }));
            break;
        case Then::answeredAsAnotherIsTaken:
            // The answer and the new connection are made in the same turn of the event loop, so
            // the answer is handled when its target has already been replaced. It must then have
            // no effect.
            prompt.useRecommended();
            menus.connectTo(kOther, 10901);
            ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
            break;
        }
        EXPECT_FALSE(prompt.isOpen());
        // One end per showing in all three rounds, including the one where a button was pressed
        // before the target went.
        EXPECT_EQ(answered.size(), 1);
        // Its buttons, had they been pressed now, reach nothing.
        prompt.useRecommended();
        prompt.disconnect();
        // Moves on just enough for work started by the two late presses to run, so a second answer
        // would be seen.
        advanceAfterWork(clock.clock(), 1);
        EXPECT_EQ(answered.size(), 1);
        // Matters most in the round where Use was pressed: that choice normally raises the
        // change-event notice, as the test before this one shows.
        EXPECT_TRUE(menus.notice().isEmpty()) << "nothing said about a target that has gone: " << menus.notice().toStdString();
        // Connected to the right target in the first round and to the other address in the third;
        // in the round of silence there is nothing to connect to.
        EXPECT_EQ(link.isConnected(), c.then != Then::nothingAtTheProbe);
        // Ends this round's screen before the next is built. An assignment in make() would create
        // the new screen first, leaving two alive on the same store and network.
        state.reset();
    }
}

TEST_F(ConnectionMenusTest, WithoutAnEventTheScreenChecksNothing)
{
    // A session without an event and without a player: neither the link nor the screen can
    // tell a wrong target.
    MatchConfig config = configFor(MatchMode::match60, std::nullopt);
    state = std::make_unique<HomeScreenState>(config, std::nullopt,
                                              withStandIns(HomeScreenState::Services{.store = &store, .transports = &network}));
    state->initState();
    LinkSupervision &link = *state->linkSupervision();
    // Names a target type but no event, so the link has no event to compare the model with either.
    runTask(link.connectToTarget(TargetType::airRifle, std::nullopt));
    ASSERT_TRUE(link.isConnected());
    network.targetAt(kAp, 10901)->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1"})"));
    QCoreApplication::processEvents();
    // Gives the identification time to arrive. Checked earlier, the prompt would be closed merely
    // because no model was known yet.
    waitUntil([&] { return link.connectionHandler()->deviceInfo().has_value(); });
    EXPECT_FALSE(connectionWing(*state)->menus()->wrongTarget()->isOpen()) << "no event known: nothing to check";
}

TEST_F(ConnectionMenusTest, TheStatusBoxFollowsTheLinkAndTheTargetsName)
{
    HomeScreenState &s = make();
    ConnectionControls &box = *connectionWing(s)->menus()->controls();
    EXPECT_EQ(box.boxState(), ConnectionControls::BoxState::NotConnected);
    EXPECT_EQ(box.boxText(), QStringLiteral("NOT CONNECTED"));
    EXPECT_FALSE(box.showModeTag());

    runTask(s.linkSupervision()->connectToTarget());
    // A connected link is not enough for the box to show a name: until the target has identified
    // itself, the box stays at this middle state.
    EXPECT_EQ(box.boxState(), ConnectionControls::BoxState::Authenticating);
    EXPECT_EQ(box.boxText(), QStringLiteral("AUTHENTICATING..."));
    EXPECT_FALSE(box.showModeTag()) << "no device information yet";
    // The quick menu before the target identified itself: direct, the lane name, no model.
    EXPECT_EQ(box.liveModeLabel(), QStringLiteral("DIRECT"));
    EXPECT_EQ(box.quickTitle(), QStringLiteral("Direct AP"));
    EXPECT_EQ(box.maskedAddress(), QStringLiteral("*.*.*.*"));
    EXPECT_TRUE(box.modelTag().isEmpty());

    network.targetAt(kAp, 10901)->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 4"})"));
    ASSERT_TRUE(waitUntil([&] { return box.boxState() == ConnectionControls::BoxState::Named; }));
    EXPECT_EQ(box.boxText(), QStringLiteral("Lane 4"));
    EXPECT_TRUE(box.showModeTag());
    // The title falls back to the kind of connection while no name is known, and changes from
    // "Direct AP" to the target's name here.
    EXPECT_EQ(box.quickTitle(), QStringLiteral("Lane 4"));
    EXPECT_EQ(box.modelTag(), QStringLiteral("10m"));
    EXPECT_EQ(box.selectedModeKey(), QStringLiteral("direct"));

    s.messageLog()->flashDataIndicator();
    EXPECT_TRUE(box.pulsing());
}

TEST_F(ConnectionMenusTest, AfterConnectingElsewhereTheBoxNeverShowsThePreviousTargetsName)
{
    HomeScreenState &s = makeConnected();
    ConnectionControls &box = *connectionWing(s)->menus()->controls();
    network.targetAt(kAp, 10901)->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 4"})"));
    // The old name must be on show first, or its absence later would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return box.boxText() == QStringLiteral("Lane 4"); }));

    // Every state the box passes through on the way to the other target.
    QStringList shown;
    // Context for the connection below. Declared after the list, it is destroyed before it, so no
    // late signal can write to a list that is gone.
    QObject listening;
    // Records the text at each change, because a wrong name shown briefly would be missed by
    // looking only at the final state.
    QObject::connect(&box, &ConnectionControls::boxChanged, &listening, [&] { shown << box.boxText(); });
    connectionWing(s)->menus()->connectTo(kOther, 10901);
    ASSERT_TRUE(waitUntil([&] { return s.linkSupervision()->isConnected() && s.linkSupervision()->ipAddress() == kOther; }));
    EXPECT_EQ(box.boxText(), QStringLiteral("AUTHENTICATING..."));
    EXPECT_FALSE(shown.contains(QStringLiteral("Lane 4"))) << shown.join(u',').toStdString();

    // The other target happens to carry the same name: it still counts once it reports it.
    network.targetAt(kOther, 10901)->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 4"})"));
    // Waits for the state and not the text, since a name equal to the old one could not tell a
    // fresh report from a leftover.
    ASSERT_TRUE(waitUntil([&] { return box.boxState() == ConnectionControls::BoxState::Named; }));
    EXPECT_EQ(box.boxText(), QStringLiteral("Lane 4"));
}

TEST_F(ConnectionMenusTest, ADialogShownAgainBeforeItsLastEndArrivedGivesEachShowingItsOwnAnswer)
{
    // Each dialog is answered, shown again and answered again in one turn of the event loop.
    HomeScreenState &s = make();
    WrongTargetDialog &wrong = *connectionWing(s)->menus()->wrongTarget();
    DeviceInfo tenMetre;
    tenMetre.modelNumber = 1;
    // The outer optional tells that the awaiting coroutine has finished, the inner one whether the
    // showing ended with an answer. A showing that ended without one is thus distinct from one
    // still open.
    std::optional<std::optional<WrongDeviceAction>> firstAnswer, secondAnswer;
    // Captures nothing and takes all it needs as parameters, because a coroutine keeps its
    // parameters but not the lambda's captures. The references must outlive the task; here they
    // are locals of the test or owned by the screen.
    auto answer = [](WrongTargetDialog &dialog, DeviceInfo info,
                     std::optional<std::optional<WrongDeviceAction>> &out) -> QCoro::Task<> {
        out = co_await dialog.show(std::move(info), EventType::sportsPistol25m);
    };
    // A QCoro task runs at once up to its first suspension, so the dialog is already showing when
    // this returns and can be answered on the next line.
    QCoro::Task<> first = answer(wrong, tenMetre, firstAnswer);
    wrong.disconnect();
    // Shown again before the event loop has run, so the first caller may not have received its
    // answer yet. It must not get this showing's answer instead.
    QCoro::Task<> second = answer(wrong, tenMetre, secondAnswer);
    wrong.useRecommended();
    ASSERT_TRUE(waitUntil([&] { return firstAnswer && secondAnswer; }));
    ASSERT_TRUE(*firstAnswer && *secondAnswer);
    // The two answers are of different kinds on purpose: if they were swapped or one were given
    // twice, these checks would notice.
    EXPECT_EQ((*firstAnswer)->kind, WrongDeviceAction::Kind::disconnect);
    EXPECT_EQ((*secondAnswer)->kind, WrongDeviceAction::Kind::changeEvent);

    DefaultTargetPicker &picker = *s.linkSupervision()->defaultTargetPicker();
    const QList<SavedTarget> targets{{.name = QStringLiteral("Lane 1"), .address = kOther, .port = 10901}};
    std::optional<std::optional<SavedTarget>> firstChoice, secondChoice;
    auto choose = [](DefaultTargetPicker &dialog, QList<SavedTarget> rows,
                     std::optional<std::optional<SavedTarget>> &out) -> QCoro::Task<> {
        out = co_await dialog.show(std::move(rows));
    };
    QCoro::Task<> third = choose(picker, targets, firstChoice);
    QCoro::Task<> fourth = choose(picker, targets, secondChoice); // replaces the first showing
    picker.choose(0);
    ASSERT_TRUE(waitUntil([&] { return firstChoice && secondChoice; }));
    // Unlike the dialog above, the first showing was never answered, so its caller must be
    // released with no choice and must not receive the row picked later.
    EXPECT_FALSE(*firstChoice) << "the showing that was replaced ends without a choice";
    ASSERT_TRUE(*secondChoice);
    EXPECT_EQ((*secondChoice)->address, kOther);
}

TEST_F(ConnectionMenusTest, TheSettingsPanelOpensOnlyAfterTenSecondsAndTheAccessCode)
{
    // Settings hold a hash of the code, so the test stores one and later submits the plain text.
    settings.setAccessCodeHash(PinHasher::hash(QStringLiteral("TX123"), 1000));
    HomeScreenState &s = make();
    ConnectionControls &box = *connectionWing(s)->menus()->controls();

    box.pressStarted();
    // One millisecond short of the limit: the release that follows must count as an ordinary
    // press.
    clock->advance(ConnectionControls::kLongPressMs - 1);
    box.pressEnded();
    EXPECT_FALSE(box.accessDialogOpen());
    box.pressStarted();
    clock->advance(ConnectionControls::kLongPressMs);
    EXPECT_FALSE(box.accessDialogOpen()) << "opens on release";
    box.pressEnded();
    ASSERT_TRUE(box.accessDialogOpen());

    // Differs from the stored code only in case, so the comparison is case-sensitive. A wrong code
    // closes the dialog and leaves a message that expires by itself.
    box.submitAccessCode(QStringLiteral("tx123"));
    EXPECT_FALSE(box.accessDialogOpen());
    EXPECT_FALSE(box.panelOpen());
    EXPECT_EQ(box.accessMessage(), QStringLiteral("Incorrect password"));
    clock->advance(ConnectionControls::kNoticeMs);
    EXPECT_TRUE(box.accessMessage().isEmpty());

    // The first pass opens the panel and the second closes it. Both need the full long press and
    // the code again, since a submitted code is not remembered.
    for (bool open : {true, false}) {
        box.pressStarted();
        clock->advance(ConnectionControls::kLongPressMs);
        box.pressEnded();
        box.submitAccessCode(QStringLiteral("TX123"));
        EXPECT_EQ(box.panelOpen(), open) << "a right code toggles the panel";
    }
}

TEST_F(ConnectionMenusTest, ApplyingTheSettingsRefusesWhatCannotBeConnectedTo)
{
    HomeScreenState &s = make();
    LinkSupervision &link = *s.linkSupervision();
    ConnectionControls &box = *connectionWing(s)->menus()->controls();
    box.togglePanel();

    // The port is valid and differs from the current one, so finding 10901 afterwards shows that
    // nothing at all was applied.
    box.apply(QString(), QStringLiteral("10950"));
    EXPECT_FALSE(box.panelOpen()) << "an empty address applies nothing and closes";
    EXPECT_EQ(link.port(), 10901);

    struct Refused
    {
        const char *address;
        const char *port;
    };
    // A short address, a port above and a port at the lower limit, and a host name: only numeric
    // addresses are accepted. The port "0" is a number out of range and is refused, unlike text
    // that is no number, which becomes the default further down.
    for (const Refused &r : {Refused{"10.1.1", "10901"}, Refused{"10.1.1.7", "99999"}, Refused{"10.1.1.7", "0"},
                             Refused{"host.example", "10901"}}) {
        SCOPED_TRACE(std::string(r.address) + ":" + r.port);
        box.togglePanel();
        box.apply(QString::fromLatin1(r.address), QString::fromLatin1(r.port));
        EXPECT_TRUE(box.panelOpen()) << "kept open to mend the mistake";
        EXPECT_FALSE(connectionWing(s)->menus()->settingsError().isEmpty());
        // The refused text stays in the field for correcting, while the link keeps its old
        // address.
        EXPECT_EQ(box.addressText(), QString::fromLatin1(r.address));
        EXPECT_EQ(link.ipAddress(), kAp);
        // Closes the panel the refusal left open, because the toggle at the start of the next
        // round would otherwise close it.
        box.togglePanel();
    }

    box.togglePanel();
    box.apply(kOther, QStringLiteral("abc"));
    EXPECT_FALSE(box.panelOpen());
    EXPECT_EQ(link.ipAddress(), kOther);
    EXPECT_EQ(link.port(), 10901) << "a port that is no number is the default";
    EXPECT_EQ(settings.getIpAddress(), kOther);

    box.togglePanel();
    box.resetToDefault();
    EXPECT_TRUE(box.panelOpen()) << "the reset leaves the panel open";
    EXPECT_EQ(box.addressText(), kAp);
    EXPECT_EQ(box.portText(), QStringLiteral("10901"));
    EXPECT_EQ(link.ipAddress(), kAp);

    // The screen moves to another target: the fields follow, an unapplied edit is lost.
    link.setIpAddress(kOther);
    EXPECT_EQ(box.addressText(), kOther);
}

TEST_F(ConnectionMenusTest, TheWrongTargetDialogNamesTheTargetAndSuggestsAnEventOfTheSameFamily)
{
    struct Case
    {
        std::optional<qint64> model;
        EventType event;
        QString message;
        QStringList chips;
        // Row in chips of the suggested event. For model 1 and 50m Rifle 3-Position it is 1, the
        // air rifle, as rifle stays with rifle. Model 3 offers no pistol event for an air pistol
        // session, so the first row is suggested.
        int recommended;
    };
    const QString tail = QStringLiteral(". Please select a compatible event or connect to a different target.");
    const QList<Case> cases = {
        {2, EventType::airPistol10m, QStringLiteral("This Pro (25m+50m) target does not support 10m Air Pistol") + tail,
         {"25m Sports Pistol", "25m Standard Pistol", "25m Centre Fire", "25m Rapid Fire", "50m Free Pistol",
          "50m Rifle Prone", "50m Rifle 3P"},
         0},
        {1, EventType::rifle3P50m, QStringLiteral("This 10m Air target does not support 50m Rifle 3-Position") + tail,
         {"10m Air Pistol", "10m Air Rifle"},
         1},
        {3, EventType::airPistol10m, QStringLiteral("This 50m Rifle target does not support 10m Air Pistol") + tail,
         {"50m Rifle Prone", "50m Rifle 3P"},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        WrongTargetDialog dialog;
        DeviceInfo info;
        info.modelNumber = c.model;
        std::optional<WrongDeviceAction> action;
        // Kept apart from the action, because a showing could also end with no action, and the
        // wait below must notice that instead of running out.
        bool answered = false;
        // Called on the spot, so the lambda object may be gone before the coroutine resumes. For
        // that reason it captures nothing and gets everything through its parameters.
        auto run = [](WrongTargetDialog &d, DeviceInfo i, EventType e, std::optional<WrongDeviceAction> &out,
                      bool &done) -> QCoro::Task<> {
            auto showing = d.show(std::move(i), e);
            out = co_await std::move(showing);
            done = true;
        }(dialog, info, c.event, action, answered);
        ASSERT_TRUE(dialog.isOpen());
        // The device information holds only a model number, so the name and version must fall back
        // to these texts instead of staying blank.
        EXPECT_EQ(dialog.targetName(), QStringLiteral("Unknown Target"));
        EXPECT_EQ(dialog.version(), QStringLiteral("Unknown"));
        EXPECT_EQ(dialog.message(), c.message);
        EXPECT_EQ(dialog.supportedEvents(), c.chips);
        EXPECT_EQ(dialog.recommendedRow(), c.recommended);
        // The button's label is built from the suggested row, for example "Use 10m Air Rifle" in
        // the second case.
        EXPECT_EQ(dialog.useLabel(), QStringLiteral("Use ") + c.chips.at(c.recommended));
        dialog.useRecommended();
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        ASSERT_TRUE(action);
        EXPECT_EQ(action->kind, WrongDeviceAction::Kind::changeEvent);
    }
}
