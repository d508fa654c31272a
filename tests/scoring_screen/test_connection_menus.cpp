// The connection menus' actions and the target checks over the in-process link: connecting
// elsewhere, disconnecting (which stops recovery and the poll), scanning, the command line, the
// direct access point, the connection settings, and the two wrong-target dialogs.

#include "scoring_screen/connection_menus.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "data/settings_service.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/phased_recovery.h"
#include "scoring_screen/scan_dialog_state.h"
#include "scoring_screen/wrong_target_dialog.h"

#include "../match/match_test_support.h"
#include "fake_saved_targets.h"

namespace {

// The address the screen starts from in these tests: the stored settings and the link show it
// before anything is changed, and the direct access point connects to it.
const QString kAp = QStringLiteral("192.168.109.109");
const QString kOther = QStringLiteral("10.1.1.7");

} // namespace

// Holds the screen together with every service it points to. The state keeps raw pointers to the
// store, network, settings and saved targets, so these must live longer than it does.
class ConnectionMenusTest : public TempHomeTest
{
protected:
    // Both addresses listen before a test builds the screen, so an automatic connect in
    // initState() already finds a target and a switch to the second address can succeed.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        network.listen(kAp, 10901);
        network.listen(kOther, 10901);
    }
    // The state goes while the services behind its pointers still exist, and before the base class
    // takes its own set-up down.
    void TearDown() override
    {
        store.release();
        state.reset();
        TempHomeTest::TearDown();
    }

    // Builds the screen and runs initState(). With autoConnect the link comes up by itself and a
    // test has to wait for it; without it the screen stays offline until a test connects.
    HomeScreenState &make(bool autoConnect = false, std::optional<EventType> event = EventType::airRifle10m)
    {
        state = std::make_unique<HomeScreenState>(configFor(MatchMode::match60, event), std::nullopt,
                                                  HomeScreenState::Services{.store = &store,
                                                                            .transports = &network,
                                                                            .settings = &settings,
                                                                            .savedTargets = &saved,
                                                                            .autoConnect = autoConnect});
        state->initState();
        return *state;
    }
    HomeScreenState &makeConnected(std::optional<EventType> event = EventType::airRifle10m)
    {
        HomeScreenState &s = make(false, event);
        runTask(s.linkSupervision()->connectToTarget());
        // EXPECT instead of ASSERT, because the fatal form returns without a value and so does not
        // compile in a function that returns a reference.
        EXPECT_TRUE(s.linkSupervision()->isConnected());
        return s;
    }
    // Compares whole lines, so the text passed in must be the complete message and not a part of
    // it.
    bool logged(const QString &line) const { return state->messageLog()->messages().contains(line); }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    FakeMatchStore store;
    FakeSavedTargets saved;
    // The same object is handed to the screen, so a test can read back here what the menus stored.
    SettingsService settings;
    InProcessLinkNetwork network;
    // Declared last, so it is also destroyed first if TearDown() has not already reset it.
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(ConnectionMenusTest, ConnectingElsewhereWhileConnectedEndsTheLinkThenConnectsThere)
{
    HomeScreenState &s = makeConnected();
    LinkSupervision &link = *s.linkSupervision();
    s.connectionMenus()->connectTo(kOther, 10901);
    // The link is already up when the wait begins, so isConnected() alone would be true at once
    // for the old target. Only together with the new address does it prove the switch.
    ASSERT_TRUE(waitUntil([&] { return link.isConnected() && link.ipAddress() == kOther; }));
    EXPECT_EQ(link.lastConnectedIp(), kOther);
    // Looked at from the targets' side as well: the new one has the client and the old one has
    // lost it, so no second connection is left open.
    EXPECT_TRUE(network.targetAt(kOther, 10901)->hasClient());
    EXPECT_FALSE(network.targetAt(kAp, 10901)->hasClient());
}

TEST_F(ConnectionMenusTest, DisconnectStopsRecoveryAndThePoll)
{
    HomeScreenState &s = make(true);
    LinkSupervision &link = *s.linkSupervision();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
    s.phasedRecovery()->startBackgroundPoll(); // refused while connected
    EXPECT_FALSE(s.phasedRecovery()->backgroundPollRunning());

    s.connectionMenus()->disconnectTarget();
    ASSERT_TRUE(waitUntil([&] { return !link.isConnected(); }));
    EXPECT_EQ(s.phasedRecovery()->recoveryPhase(), PhasedRecovery::idle);
    EXPECT_EQ(s.messageLog()->messages().count(QStringLiteral("Disconnected from target system")), 1);
    // The call that was refused above is accepted now that the link is down, which gives the next
    // disconnect a running poll to stop.
    s.phasedRecovery()->startBackgroundPoll();
    ASSERT_TRUE(s.phasedRecovery()->backgroundPollRunning());
    // Disconnecting with no link up must still end the poll. The check follows without a wait, so
    // the poll has to stop within the call itself.
    s.connectionMenus()->disconnectTarget();
    EXPECT_FALSE(s.phasedRecovery()->backgroundPollRunning());
}

TEST_F(ConnectionMenusTest, TheCommandLineSendsOnlyWhileConnectedAndNeverEchoesAPassword)
{
    HomeScreenState &s = make();
    ConnectionMenus &menus = *s.connectionMenus();
    // Sent while offline: no line starting with "Sent: " may appear, or the log would claim
    // something that never left.
    menus.sendCommand(QStringLiteral("{\"GET_NAME\":0}"));
    EXPECT_FALSE(std::any_of(s.messageLog()->messages().begin(), s.messageLog()->messages().end(),
                             [](const QString &line) { return line.startsWith(QLatin1String("Sent: ")); }));

    runTask(s.linkSupervision()->connectToTarget());
    const QString command = QStringLiteral(R"({"STA_SSID":"Range","STA_PWD":"hunter22"})");
    menus.sendCommand(command);
    InProcessTarget *target = network.targetAt(kAp, 10901);
    // Waiting for the password at the target shows that hiding it concerns the log alone; the
    // bytes on the wire stay unchanged. The log is read only after that.
    ASSERT_TRUE(waitUntil([&] { return target->receivedBytes().contains("hunter22"); })) << "the target gets it whole";
    const QStringList lines = s.messageLog()->messages();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith(QLatin1String("Sent: ")); }));
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.contains(QLatin1String("hunter22")); }));
}

TEST_F(ConnectionMenusTest, TheDirectAccessPointOnlyWhileDisconnected)
{
    HomeScreenState &s = make();
    LinkSupervision &link = *s.linkSupervision();
    // Points the link at the other target first, so that ending up at kAp can only come from the
    // direct access point action and not from an address left over.
    link.setIpAddress(kOther);
    s.connectionMenus()->connectDirectAccessPoint();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
    EXPECT_EQ(link.ipAddress(), kAp);
    EXPECT_EQ(link.lastConnectedIp(), kAp);
    s.connectionMenus()->connectDirectAccessPoint();
    // Lets queued work run, so a disconnect started by the second call would show before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(link.isConnected()) << "offered only while disconnected: no toggle";
}

TEST_F(ConnectionMenusTest, ConnectionSettingsAreCheckedStoredAndReconnectByThemselves)
{
    HomeScreenState &s = make(true);
    LinkSupervision &link = *s.linkSupervision();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
    ConnectionMenus &menus = *s.connectionMenus();
    // One entry for each way to be refused: empty, three parts only, a part above 255, text after
    // the address, IPv6, and ports below 1 and above 65535.
    const QList<std::pair<QString, int>> refused = {
        {"", 10901}, {"10.1.1", 10901}, {"10.1.1.300", 10901}, {"10.1.1.7; rm -rf /", 10901},
        {"::1", 10901}, {"10.1.1.7", 0}, {"10.1.1.7", 70000},
    };
    // Each refusal must leave an error text and change neither the stored address nor the link's,
    // so a later reconnect still goes to the old target.
    for (const auto &[address, port] : refused) {
        SCOPED_TRACE(address.toStdString() + ":" + std::to_string(port));
        EXPECT_FALSE(menus.updateConnectionSettings(address, port));
        EXPECT_FALSE(menus.settingsError().isEmpty());
        EXPECT_EQ(settings.getIpAddress(), kAp) << "nothing stored";
        EXPECT_EQ(link.ipAddress(), kAp);
    }
    ASSERT_TRUE(menus.updateConnectionSettings(QStringLiteral(" 10.1.1.7 "), 10901));
    EXPECT_TRUE(menus.settingsError().isEmpty());
    EXPECT_EQ(settings.getIpAddress(), kOther);
    // The log hides the address but shows the port.
    EXPECT_TRUE(logged("Connection settings updated to *.*.*.*:10901"));
    // The test calls no connect here; the accepted settings alone must move the live link to the
    // new address.
    ASSERT_TRUE(waitUntil([&] { return link.isConnected() && link.ipAddress() == kOther; }));
    EXPECT_TRUE(network.targetAt(kOther, 10901)->hasClient());
}

TEST_F(ConnectionMenusTest, AChoiceInTheManualScanConnectsThere)
{
    HomeScreenState &s = makeConnected();
    ScanDialogState &dialog = *s.scanDialog();
    s.connectionMenus()->scan();
    ASSERT_TRUE(dialog.isOpen());
    EXPECT_FALSE(dialog.isAuto());
    // Puts one find and its name straight into the dialog in place of a scan's result. The list
    // shows the address masked, yet choosing row 0 must still connect to the real one.
    dialog.setFinds({{kOther, 10901}}, {QStringLiteral("Lane 7")});
    EXPECT_EQ(dialog.devices().first().toMap().value("address").toString(), QStringLiteral("*.*.*.*"));
    dialog.choose(0);
    ASSERT_TRUE(waitUntil([&] { return s.linkSupervision()->ipAddress() == kOther && s.linkSupervision()->isConnected(); }));
    EXPECT_EQ(s.linkSupervision()->lastConnectedIp(), kOther);
}

TEST_F(ConnectionMenusTest, ATargetWithoutTheSessionsEventRaisesBothDialogsEachAnsweredOnItsOwn)
{
    // The session is for a 25 m event, while the target will report MODEL 1, which the dialog
    // labels "10m Air".
    HomeScreenState &s = makeConnected(EventType::sportsPistol25m);
    ConnectionMenus &menus = *s.connectionMenus();
    // A 10 m target: the screen's check sees it while the link is up, then the link refuses it.
    network.targetAt(kAp, 10901)->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1"})"));
    ASSERT_TRUE(waitUntil([&] { return menus.incompatibleTarget()->isOpen(); }));
    ASSERT_TRUE(menus.wrongTarget()->isOpen());
    EXPECT_FALSE(s.linkSupervision()->isConnected());
    EXPECT_EQ(menus.wrongTarget()->modelLabel(), QStringLiteral("10m Air"));
    EXPECT_FALSE(menus.wrongTarget()->supportedEvents().isEmpty());

    menus.incompatibleTarget()->disconnect();
    // Gives queued work its turn, so that a notice or a closing of the second dialog caused by the
    // first answer would be seen.
    QCoreApplication::processEvents();
    EXPECT_TRUE(menus.notice().isEmpty());
    EXPECT_TRUE(menus.wrongTarget()->isOpen()) << "answered on its own";
    menus.wrongTarget()->changeEvent(0);
    ASSERT_TRUE(waitUntil([&] { return !menus.notice().isEmpty(); }));
    EXPECT_EQ(menus.notice(), QString::fromLatin1(ConnectionMenus::kChangeEventNotice));
    // The notice goes away after kNoticeMs on the virtual clock, so the test moves the time on
    // instead of waiting.
    clock->advance(ConnectionMenus::kNoticeMs);
    EXPECT_TRUE(menus.notice().isEmpty());
}

TEST_F(ConnectionMenusTest, WithoutAnEventTheScreenChecksNothing)
{
    // A session without an event and without a player: neither the link nor the screen can
    // tell a wrong target.
    MatchConfig config = configFor(MatchMode::match60, std::nullopt);
    state = std::make_unique<HomeScreenState>(config, std::nullopt,
                                              HomeScreenState::Services{.store = &store, .transports = &network});
    state->initState();
    LinkSupervision &link = *state->linkSupervision();
    // The event is passed as nullopt here too, so the link accepts the target and stays up, where
    // a known event would let it refuse.
    runTask(link.connectToTarget(TargetType::airRifle, std::nullopt));
    ASSERT_TRUE(link.isConnected());
    network.targetAt(kAp, 10901)->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1"})"));
    QCoreApplication::processEvents();
    // Waits for the device info to reach the link, so the dialog is checked after the model is
    // known and not before the message was read.
    waitUntil([&] { return link.connectionHandler()->deviceInfo().has_value(); }, 1000);
    EXPECT_FALSE(state->connectionMenus()->wrongTarget()->isOpen()) << "no event known: nothing to check";
}
