// The connection controls on real sockets against three fake targets, each on an address of its
// own on the test namespace's loopback (scripts/netns-run.sh puts 192.168.109.109-114 there): a
// scan lists them, a 10 m target for a 25 m session brings the incompatible-target dialogs, a
// Pro target connects and names itself in the status box, the quick menu and the mode badge show
// the connection, and the settings panel behind the long press refuses a port out of range. The
// connection dropdown lists the saved targets the scan found, sends the WiFi station command and
// marks a default and forgets a target from its card.
// Needs a display (xvfb-run) and the namespace; elsewhere it skips. With TARVEX_SCREENSHOT_DIR
// set, every dialog and menu is photographed there.

#include "connection/connection_controls.h"
#include "connection/connection_dropdown_state.h"
#include "connection/connection_menus.h"
#include "connection/discovery_saved_targets.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "connection/saved_device_card_model.h"
#include "connection/scan_dialog_state.h"
#include "connection/wrong_target_dialog.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/saved_device_store.h"
#include "data/settings_service.h"
#include "discovery/host_scan_network.h"
#include "discovery/network_scan_service.h"
#include "discovery/saved_device_repository.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "scoring_screen/home_screen_state.h"
#include "screen_services.h"
#include "wait.h"

#include "../discovery/namespace_scan_plan.h"
#include "../match/match_test_support.h"
#include "../scoring_screen/view_test_support.h"
#include "database_test_access.h"
#include "fake_target.h"
#include "qml_smoke.h"
#include "connection_wing.h"

#include <QtQml/qqmlextensionplugin.h>

// Clicks and types through the connection QML as a user would, rebuilding the screen state and the
// window for each window size. The fixture wires one chain: fake targets answer discovery and
// identification, the scanner finds them and stores them through the repository, and the screen
// state reads the same repository and scanner. A pass calls make() first, then show(), then
// scanFor(), since the later two dereference the state. Sockets and rendering are waited for with
// waitUntil, while the scan's end, the long press and the notices run on a virtual clock the tests
// advance. Database and settings outlive a pass, so each test clears what it depends on. The macro
// links a static QML plugin, without which its import in kHost could not resolve.
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)

namespace {

// The connection controls as an app bar and toolbar place them.
const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Connection
import Tarvex.ScoringScreen
ApplicationWindow {
    id: window
    property HomeScreenState screen: null
    property ConnectionWing wing: null
    visible: true
    color: Colors.frame
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    Loader {
        anchors.fill: parent
        active: window.screen !== null
        sourceComponent: Item {
            ConnectionModeBadge {
                id: badge
                objectName: "modeBadge"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Responsive.smallPadding
                controls: window.wing.menus.controls
                connected: window.screen.linkSupervision.isConnected
                onTapped: (anchor) => dropdown.openAt(anchor)
            }
            ConnectionStatusBox {
                id: statusBox
                objectName: "statusBox"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: badge.bottom
                anchors.topMargin: Responsive.largePadding * 6
                width: Math.min(parent.width - 2 * Responsive.smallPadding, Responsive.buttonWidth * 2)
                controls: window.wing.menus.controls
                onTapped: (anchor) => quickMenu.openAt(anchor)
            }
            ConnectionQuickMenu {
                id: quickMenu
                objectName: "quickMenu"
                link: window.screen.linkSupervision
                menus: window.wing.menus
                onSavedTargetsRequested: dropdown.openAt(badge)
            }
            ConnectionDropdown {
                id: dropdown
                objectName: "connectionDropdown"
                menus: window.wing.menus
            }
            ConnectionNotice {
                objectName: "connectionNotice"
                menus: window.wing.menus
            }
            ConnectionAccessDialog {
                objectName: "accessDialog"
                controls: window.wing.menus.controls
            }
            ConnectionSettingsDialog {
                objectName: "connectionSettings"
                menus: window.wing.menus
                anchorItem: statusBox.box
            }
            ScanDialog {
                objectName: "scanDialog"
                scan: window.wing.scanDialog
            }
            WrongTargetPrompt {
                objectName: "wrongTargetPrompt"
                dialog: window.wing.menus.wrongTarget
            }
        }
    }
}
)";

// Owns everything the host window touches. The screen state and the services hold plain pointers
// or references to these members, so construction runs from the database upwards and teardown runs
// the other way.
class ConnectionViewsTest : public TempHomeTest
{
protected:
    // A skip or a failed assertion in here returns early and the test body does not run, but
    // GoogleTest still calls TearDown, which then meets null pointers; resetting those does
    // nothing.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // Both conditions must hold: the variable says the script started the run, and the address
        // check proves that the loopback really carries the last target's address, without which
        // listen() below would fail.
        if (!qEnvironmentVariableIsSet("TARVEX_IN_NETNS") || !namespaceHasAddress(QStringLiteral("192.168.109.112")))
            GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        database = std::make_unique<DatabaseHelper>(homePath() + QStringLiteral("/tarvex.db"));
        // The store works on the database's own worker, so the database has to outlive it.
        deviceStore = std::make_unique<SavedDeviceStore>(DatabaseTestAccess(*database).worker());
        repository = std::make_unique<SavedDeviceRepository>(*deviceStore, clock.clock());
        // Lane 10 a Pro target, Lane 11 a 10 m target, Lane 12 a rifle target.
        const int models[] = {2, 1, 3};
        for (int host = 110; host <= 112; ++host) {
            auto target = std::make_unique<FakeTarget>();
            const QByteArray address = "192.168.109." + QByteArray::number(host);
            // Every target uses the same port, which is possible only because each has an address
            // of its own.
            ASSERT_TRUE(target->listen(QHostAddress(QString::fromLatin1(address)), FakeTarget::kDefaultPort));
            const QByteArray name = "Lane " + QByteArray::number(host - 100);
            ASSERT_TRUE(target->answerDiscovery(FakeTarget::discoveryLine(name, address)));
            target->answerIdentification(R"("MODEL":)" + QByteArray::number(models[host - 110]) + R"(,"NAME":")" +
                                             name + R"(","STA_IP":")" + address + '"',
                                         name);
            // Order matters: targets[0] is Lane 10, which the WiFi step relies on when it reads
            // what was received.
            targets.push_back(std::move(target));
        }
        // The plan is limited to hosts 110 to 112, so a complete scan finds exactly three devices.
        // The scanner shares the repository with the screen state, which is how scanned targets
        // become saved ones.
        scanner = std::make_unique<NetworkScanService>(scanNetwork, transports, repository.get(), clock.clock(),
                                                       namespacePlan(110, 112));
        savedTargets = std::make_unique<DiscoverySavedTargets>(*repository, *scanner, clock.clock());
    }
    void TearDown() override
    {
        // The window goes before the state because its bindings point into the state's objects.
        smoke.reset();
        store.release();
        state.reset();
        // The saved targets hold references to the repository and the scanner, and the scanner
        // holds a pointer to the repository, so they go in this order, with the repository after
        // both.
        savedTargets.reset();
        scanner.reset();
        targets.clear();
        repository.reset();
        deviceStore.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    // Builds and starts the screen for a 25 m sports pistol session. That event is what makes the
    // 10 m target the wrong one and the Pro target acceptable. The returned reference, and
    // whatever is taken from it, dies with the next state.reset().
    HomeScreenState &make()
    {
        state = std::make_unique<HomeScreenState>(configFor(MatchMode::match60, EventType::sportsPistol25m), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                            .transports = &transports,
                                                                            .settings = &settings,
                                                                            .savedTargets = savedTargets.get()},
                                                               {.savedDevices = repository.get(), .networkScan = scanner.get()}));
        state->initState();
        return *state;
    }
    // Loads the host QML in a fresh window of the given size and attaches the current state, so
    // make() must have run before.
    void show(QSize size)
    {
        // Destroys the old window first; assigning the new one directly would construct it while
        // the old one was still alive.
        smoke.reset();
        smoke = std::make_unique<QmlSmoke>();
        QObject *root = smoke->loadData(kHost, size);
        ASSERT_NE(root, nullptr) << smoke->problems().join(u'\n').toStdString();
        // The wing is set before the screen because a non-null screen activates the Loader, whose
        // bindings read window.wing.menus at once. In the other order they would find a null wing
        // and raise QML errors.
        root->setProperty("wing", QVariant::fromValue(connectionWing(*state)));
        root->setProperty("screen", QVariant::fromValue(state.get()));
        ASSERT_TRUE(smoke->nextFrame());
    }
    // Opens the manual scan and waits for all three targets; the row of `name` then.
    QQuickItem *scanFor(const QString &name)
    {
        // Goes through the menus object, not through a click, so the scan starts the same way
        // whatever the window shows. A null result means that the dialog did not open, the three
        // devices did not arrive in time or the row was not found.
        connectionWing(*state)->menus()->scan();
        if (!isOpen(*smoke, "scanDialog"))
            return nullptr;
        ScanDialogState &dialog = *connectionWing(*state)->scanDialog();
        // Waits for all three rows, not just the wanted one, so that the list is less likely to
        // shift between the lookup and the click.
        if (!waitUntil([&] { return dialog.devices().size() == 3; }))
            return nullptr;
        return deviceRow(name);
    }
    // The scan list's row of the target `name`, ready for a click. Found afresh each time: a
    // change of the list may replace its rows.
    QQuickItem *deviceRow(const QString &name)
    {
        ScanDialogState &dialog = *connectionWing(*state)->scanDialog();
        // The position in devices() doubles as the number in the row's object name: the second
        // entry is looked up as scanDevice1. The name is therefore matched in the model and only
        // the index is used in the view.
        for (int row = 0; row < dialog.devices().size(); ++row) {
            if (dialog.devices().at(row).toMap().value(QStringLiteral("name")).toString() == name)
                return quick_view::clickable(smoke->window(), QStringLiteral("scanDevice%1").arg(row));
        }
        return nullptr;
    }

    DeviceDetectionService detection;
    // Declared before the services built on clock.clock(), so it is destroyed after them.
    ScopedVirtualClock clock;
    FakeMatchStore store;
    SettingsService settings;
    TcpLinkTransportFactory transports;
    // Gives the scan the namespace's own address, the one no fake target occupies.
    HostScanNetwork scanNetwork{{QStringLiteral("192.168.109.109")}};
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<SavedDeviceStore> deviceStore;
    std::unique_ptr<SavedDeviceRepository> repository;
    std::vector<std::unique_ptr<FakeTarget>> targets;
    std::unique_ptr<NetworkScanService> scanner;
    std::unique_ptr<DiscoverySavedTargets> savedTargets;
    std::unique_ptr<HomeScreenState> state;
    std::unique_ptr<QmlSmoke> smoke;
};

// Walks one connection through its stages in order; each stage starts from what the previous one
// left, such as the wrong target's lingering status or the link made by the second scan.
TEST_F(ConnectionViewsTest, ScanChooseConnectTheWrongTargetTheMenusAndTheSettings)
{
    for (QSize size : {QSize(400, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        // The window is dropped before the state it binds to. Both go before make(), so that two
        // screens never share the fixture's services.
        smoke.reset();
        state.reset();
        // The settings object survives the loop. Without this the second size would start with the
        // code hash stored by the first, and the access dialog would no longer be in its first-use
        // case.
        settings.setAccessCodeHash(QString());
        HomeScreenState &s = make();
        LinkSupervision &link = *s.linkSupervision();
        ConnectionMenus &menus = *connectionWing(s)->menus();
        ConnectionControls &controls = *menus.controls();
        show(size);
        screenshot(*smoke, QStringLiteral("status-box-offline-") + sizeName(size));

        // The scan lists the three targets; the 10 m one cannot run a 25 m session.
        QQuickItem *tenMetre = scanFor(QStringLiteral("Lane 11"));
        ASSERT_NE(tenMetre, nullptr) << "the scan found the three targets";
        screenshot(*smoke, QStringLiteral("scan-dialog-scanning-") + sizeName(size));
        // The scan is still running and the screenshot may let the list change, so the row is
        // looked up again instead of clicking the earlier pointer.
        tenMetre = deviceRow(QStringLiteral("Lane 11"));
        ASSERT_NE(tenMetre, nullptr);
        click(*smoke, tenMetre);
        // Compatibility is known only once the target has identified itself over its socket, so
        // the prompt cannot be expected right after the click.
        ASSERT_TRUE(waitUntil([&] { return menus.wrongTarget()->isOpen(); }));
        EXPECT_FALSE(isOpen(*smoke, "scanDialog"));
        ASSERT_TRUE(isOpen(*smoke, "wrongTargetPrompt"));
        EXPECT_EQ(menus.wrongTarget()->targetName(), QStringLiteral("Lane 11"));
        EXPECT_EQ(menus.wrongTarget()->useLabel(), QStringLiteral("Use 10m Air Pistol"));
        screenshot(*smoke, QStringLiteral("wrong-target-") + sizeName(size));
        // Positions are compared below; a popup still in its opening movement would give passing
        // values.
        ASSERT_TRUE(waitUntil([&] { return quick_view::noPopupMoving(smoke->window()); }));
        // "Use ..." and Disconnect stand level where they share a line.
        {
            QQuickItem *use = anywhere(*smoke, "wrongTargetUse");
            QQuickItem *disconnect = anywhere(*smoke, "wrongTargetDisconnect");
            ASSERT_TRUE(use && disconnect);
            const double useMiddle = use->mapToScene(QPointF(0, use->height() / 2)).y();
            const double disconnectMiddle = disconnect->mapToScene(QPointF(0, disconnect->height() / 2)).y();
            // Middles closer than one button height count as the same line. With 48 px buttons, a
            // stacked pair 56 px apart is left alone, while a pair 3 px apart is taken as level
            // and fails the 0.5 px check.
            if (std::abs(useMiddle - disconnectMiddle) < disconnect->height()) {
                EXPECT_NEAR(useMiddle, disconnectMiddle, 0.5);
            }
            EXPECT_NEAR(use->height(), disconnect->height(), 0.5);
        }
        click(*smoke, anywhere(*smoke, "wrongTargetDisconnect"));
        ASSERT_TRUE(waitUntil([&] { return !menus.wrongTarget()->isOpen(); }));
        // The prompt closing and the link ending are separate events, so each is waited for before
        // the texts are read.
        ASSERT_TRUE(waitUntil([&] { return !link.isConnected(); }));
        // The box says so while the screen waits at the address for the right target.
        EXPECT_EQ(controls.boxText(), QStringLiteral("WRONG TARGET"));
        EXPECT_EQ(controls.boxDetail(), QStringLiteral("Lane 11 is at Lane011. Waiting for the right target..."));
        QQuickItem *detail = anywhere(*smoke, "targetStatusDetail");
        ASSERT_NE(detail, nullptr);
        // Being visible is not enough: the detail line must also have been given a height before
        // the photograph is worth taking.
        ASSERT_TRUE(waitUntil([&] { return detail->isVisible() && detail->height() > 0; }));
        ASSERT_TRUE(waitUntil([&] { return quick_view::noPopupMoving(smoke->window()); }));
        screenshot(*smoke, QStringLiteral("status-box-wrong-target-") + sizeName(size));

        // The scan again, completed; the Pro target connects and names itself.
        QQuickItem *pro = scanFor(QStringLiteral("Lane 10"));
        ASSERT_NE(pro, nullptr);
        // Moves the virtual clock on by 10.5 seconds, which brings the scan to its end. The status
        // line switches to the total only then, whereas the first scan of this pass was left by a
        // click midway.
        advanceAfterWork(clock.clock(), 10'500);
        EXPECT_TRUE(waitUntil([&] { return connectionWing(s)->scanDialog()->statusLine() == QStringLiteral("Found 3 devices"); }))
            << connectionWing(s)->scanDialog()->statusLine().toStdString();
        ASSERT_TRUE(smoke->nextFrame());
        screenshot(*smoke, QStringLiteral("scan-dialog-") + sizeName(size));
        // The finished scan may have rebuilt the list, so the row found before the clock moved is
        // not reused.
        pro = deviceRow(QStringLiteral("Lane 10"));
        ASSERT_NE(pro, nullptr);
        click(*smoke, pro);
        // Reads the text a user sees, not the model behind it. The named item must exist, as the
        // result of the lookup is dereferenced directly.
        auto shown = [&](const char *item) { return anywhere(*smoke, item)->property("text").toString(); };
        ASSERT_TRUE(waitUntil([&] { return shown("targetStatusText") == QStringLiteral("Lane 10"); }));
        ASSERT_TRUE(waitUntil([&] { return shown("connectionModeText") == QStringLiteral("RANGE"); }));
        EXPECT_EQ(controls.boxState(), ConnectionControls::BoxState::Named);
        EXPECT_EQ(link.ipAddress(), QStringLiteral("192.168.109.110"));
        // The scan's choice has to reach the settings as well as the link; otherwise the panel
        // opened later would offer a stale address.
        EXPECT_EQ(controls.addressText(), QStringLiteral("192.168.109.110")) << "the settings follow the choice";
        screenshot(*smoke, QStringLiteral("status-box-connected-") + sizeName(size));

        // Data from the target: the box pulses, and once the indicator has gone out it stands at
        // full opacity and size again.
        QQuickItem *statusBox = anywhere(*smoke, "targetStatusBox");
        // Triggers the indicator directly, so the pulse does not depend on a message from the fake
        // target.
        s.messageLog()->flashDataIndicator();
        ASSERT_TRUE(waitUntil([&] { return statusBox->opacity() < 0.95; })) << "the box pulses";
        // Together with the wait above this bounds the dip: the opacity must fall below 0.95 yet
        // stay at 0.7 or more, so the text remains readable while the box pulses.
        EXPECT_GE(statusBox->opacity(), 0.7);
        advanceAfterWork(clock.clock(), MessageLog::kDataIndicatorMs);
        // The exact comparison is deliberate: a pulse halted midway, say at 0.98, would leave the
        // box slightly faded for good.
        ASSERT_TRUE(waitUntil([&] { return statusBox->opacity() == 1.0 && statusBox->scale() == 1.0; }))
            << "opacity " << statusBox->opacity() << ", scale " << statusBox->scale();

        EXPECT_FALSE(isOpen(*smoke, "scanDialog"));
        // A tap on the box opens the quick menu there: connected, so Disconnect and no AP.
        click(*smoke, anywhere(*smoke, "targetStatusBox"));
        ASSERT_TRUE(isOpen(*smoke, "quickMenu"));
        EXPECT_TRUE(anywhere(*smoke, "quickDisconnect")->isVisible());
        EXPECT_FALSE(anywhere(*smoke, "quickDirectAccessPoint")->isVisible());
        // The address is masked in the menu, although the link holds the real one.
        EXPECT_EQ(anywhere(*smoke, "quickAddress")->property("text").toString(), QStringLiteral("*.*.*.*"));
        EXPECT_EQ(anywhere(*smoke, "quickModelTag")->property("text").toString(), QStringLiteral("Pro"));
        screenshot(*smoke, QStringLiteral("quick-menu-") + sizeName(size));
        key(*smoke, Qt::Key_Escape);
        EXPECT_FALSE(isOpen(*smoke, "quickMenu"));
        // By the keyboard: Space on the box opens the menu with the focus on one of its actions,
        // marked (the card itself held it, with no mark).
        statusBox->forceActiveFocus(Qt::TabFocusReason);
        key(*smoke, Qt::Key_Space);
        ASSERT_TRUE(isOpen(*smoke, "quickMenu"));
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem *focused = smoke->window()->activeFocusItem();
            return focused && focused->objectName().startsWith(QLatin1String("quick")) && focused->property("visualFocus").toBool();
        })) << (smoke->window()->activeFocusItem() ? quick_view::describe(smoke->window()->activeFocusItem()) : "no focus");
        key(*smoke, Qt::Key_Escape);
        EXPECT_FALSE(isOpen(*smoke, "quickMenu"));

        // Ten seconds on the box, then the access code (none set yet: this one becomes it).
        QQuickItem *box = anywhere(*smoke, "targetStatusBox");
        const QPoint centre = box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint();
        // The hold is made on two clocks. Advancing the virtual clock by kLongPressMs fires the
        // long press, and the last argument of mouseRelease keeps the button down for a further
        // 900 ms of real time before it comes up.
        QTest::mousePress(smoke->window(), Qt::LeftButton, Qt::NoModifier, centre);
        advanceAfterWork(clock.clock(), ConnectionControls::kLongPressMs);
        QTest::mouseRelease(smoke->window(), Qt::LeftButton, Qt::NoModifier, centre, 900);
        ASSERT_TRUE(isOpen(*smoke, "accessDialog"));
        EXPECT_FALSE(isOpen(*smoke, "quickMenu")) << "the long press opens no menu";
        QQuickItem *code = anywhere(*smoke, "accessCode");
        code->setProperty("text", QStringLiteral("RG204"));
        screenshot(*smoke, QStringLiteral("access-dialog-") + sizeName(size));
        click(*smoke, anywhere(*smoke, "accessSubmit"));
        ASSERT_TRUE(isOpen(*smoke, "connectionSettings"));
        // Only a hash may be stored, so the typed code must not appear in the setting.
        EXPECT_FALSE(settings.getAccessCodeHash().contains(QStringLiteral("RG204")));

        // A port out of range is refused in the panel; nothing reconnects.
        anywhere(*smoke, "settingsPort")->setProperty("text", QStringLiteral("99999"));
        click(*smoke, anywhere(*smoke, "settingsSave"));
        EXPECT_TRUE(isOpen(*smoke, "connectionSettings"));
        EXPECT_TRUE(anywhere(*smoke, "settingsError")->isVisible());
        EXPECT_EQ(link.port(), 10901);
        EXPECT_TRUE(link.isConnected());
        screenshot(*smoke, QStringLiteral("connection-settings-") + sizeName(size));
        // Both fields are filled again, since the refused port is still in the panel. Saving then
        // closes it and points the link at Lane 12; only the address is checked here, not a new
        // connection.
        anywhere(*smoke, "settingsAddress")->setProperty("text", QStringLiteral("192.168.109.112"));
        anywhere(*smoke, "settingsPort")->setProperty("text", QStringLiteral("10901"));
        click(*smoke, anywhere(*smoke, "settingsSave"));
        EXPECT_FALSE(isOpen(*smoke, "connectionSettings"));
        EXPECT_EQ(link.ipAddress(), QStringLiteral("192.168.109.112"));
        // Collects QML warnings from the whole pass, as the window was created in show().
        EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(u'\n').toStdString();
    }
}

// Follows the saved targets from the scan that stores them to the dropdown that changes them.
// Cards are addressed by title throughout, because marking and deleting reorder the list.
TEST_F(ConnectionViewsTest, TheDropdownSendsWifiAndMarksAndForgetsATargetFromItsCard)
{
    for (QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        smoke.reset();
        state.reset();
        // The repository outlives the loop, and a pass ends with Lane 10 and a favourite Lane 12
        // still saved. Left in place, they would upset the expected order and the count of three.
        for (const SavedDevice &device : runTask(repository->getAllDevices()))
            runTask(repository->deleteDevice(device.id));
        HomeScreenState &s = make();
        LinkSupervision &link = *s.linkSupervision();
        ConnectionDropdownState &dropdown = *connectionWing(s)->menus()->dropdown();
        show(size);

        // The scan saves what it finds; the Pro target connects and names itself.
        QQuickItem *pro = scanFor(QStringLiteral("Lane 10"));
        ASSERT_NE(pro, nullptr);
        advanceAfterWork(clock.clock(), 10'500);
        click(*smoke, pro);
        ASSERT_TRUE(waitUntil([&] { return connectionWing(s)->menus()->controls()->boxText() == QStringLiteral("Lane 10"); }));
        // Saving runs apart from connecting, so the three records are waited for before the
        // dropdown reads them.
        ASSERT_TRUE(waitUntil([&] { return runTask(repository->getAllDevices()).size() == 3; }));
        ASSERT_FALSE(isOpen(*smoke, "scanDialog"));

        // The badge opens the dropdown under it: the connected target, the two live ones.
        auto openDropdown = [&] {
            click(*smoke, anywhere(*smoke, "modeBadge"));
            return isOpen(*smoke, "connectionDropdown") && waitUntil([&] { return !dropdown.loading(); });
        };
        ASSERT_TRUE(openDropdown());
        // The dropdown's right edge stays on the badge's as its lists load and change, and it is
        // never wider than its 400 pixels.
        auto expectUnderTheBadge = [&](const char *when) {
            QQuickItem *badge = anywhere(*smoke, "modeBadge");
            QObject *menu = smoke->find(QStringLiteral("connectionDropdown"));
            const double badgeRight = badge->mapToScene(QPointF(badge->width(), 0)).x();
            // The right edge is x plus width: with the badge ending at 1272, a 400 px dropdown
            // must start at about 872. Frames are pumped inside the wait because a change of
            // content may need another layout before the position settles.
            EXPECT_TRUE(waitUntil([&] {
                smoke->nextFrame();
                return std::abs(menu->property("x").toDouble() + menu->property("width").toDouble() - badgeRight) <= 1.0;
            })) << when << ": the right edge at " << menu->property("x").toDouble() + menu->property("width").toDouble()
                << ", the badge's at " << badgeRight;
            EXPECT_LE(menu->property("width").toDouble(), 400.0) << when;
        };
        expectUnderTheBadge("opened");
        // Lists the titles in model order, which is also the numbering of the savedDevice items,
        // so an index here names a card on screen.
        auto titles = [&] {
            QStringList list;
            for (const SavedDeviceCardModel::Card &card : dropdown.cards()->cards())
                list << SavedDeviceCard::title(card.device);
            return list;
        };
        ASSERT_TRUE(waitUntil([&] { return titles().size() == 3; })) << titles().join(u',').toStdString();
        EXPECT_EQ(titles().first(), QStringLiteral("Lane 10"));
        EXPECT_TRUE(dropdown.cards()->cards().first().connected);
        EXPECT_EQ(anywhere(*smoke, "dropdownStatusDetail")->property("text").toString(), QStringLiteral("Lane 10 - RANGE"));
        expectInsideWindow(*smoke, anywhere(*smoke, "dropdownHeader"), QStringLiteral("the dropdown"));
        screenshot(*smoke, QStringLiteral("dropdown-") + sizeName(size));

        // Scrolls the dropdown's body until `item` is in view.
        auto reveal = [&](QQuickItem *item) {
            QQuickItem *body = anywhere(*smoke, "dropdownBody");
            auto *content = body->property("contentItem").value<QQuickItem *>();
            const double top = item->mapToItem(content, QPointF(0, 0)).y();
            // Clamped at zero because content shorter than the body would give a negative limit,
            // and std::clamp requires its lower bound not to exceed the upper.
            const double most = std::max(0.0, body->property("contentHeight").toDouble() - body->height());
            // Centres the item as far as the scroll range allows. With a 600 px body, 1000 px of
            // content and a 40 px item at 700, the target is 700 + 20 - 300 = 420, clamped to 400.
            body->setProperty("contentY", std::clamp(top + item->height() / 2 - body->height() / 2, 0.0, most));
            // A frame must pass before the item is clicked, so that its scene position reflects
            // the scroll.
            smoke->nextFrame();
            return item;
        };

        // The WiFi station set-up: the target receives the password whole.
        click(*smoke, reveal(anywhere(*smoke, "dropdownWifi")));
        ASSERT_TRUE(dropdown.wifiPanelOpen());
        anywhere(*smoke, "wifiSsid")->setProperty("text", QStringLiteral("Range Net"));
        // The password contains quotes and the name of its own JSON key, so it arrives intact only
        // if it is escaped, and any search for the key in the message could hit the value instead.
        anywhere(*smoke, "wifiPassword")->setProperty("text", QStringLiteral("STA_PWD \"7\""));
        reveal(anywhere(*smoke, "wifiSend"));
        screenshot(*smoke, QStringLiteral("dropdown-wifi-") + sizeName(size));
        // Forgets the earlier traffic, so the match below can come only from this command.
        targets[0]->clearReceived();
        click(*smoke, reveal(anywhere(*smoke, "wifiSend")));
        ASSERT_TRUE(targets[0]->waitForReceived(R"({"STA_SSID":"Range Net","STA_PWD":"STA_PWD \"7\"","STA_REBOOT":1})"));
        EXPECT_FALSE(isOpen(*smoke, "connectionDropdown"));
        ASSERT_TRUE(isOpen(*smoke, "connectionNotice"));
        EXPECT_EQ(connectionWing(s)->menus()->notice(),
                  QStringLiteral("WiFi config sent! Device will reboot and connect to \"Range Net\""));
        // The log is searched for the escaped tail of the password, \"7, in the form it has in the
        // sent JSON. No line shown to the user may carry it.
        for (const QString &line : s.messageLog()->messages())
            EXPECT_FALSE(line.contains(QStringLiteral("\\\"7"))) << line.toStdString();
        // Lets the notice run out on the virtual clock before the badge is clicked again.
        advanceAfterWork(clock.clock(), ConnectionMenus::kNoticeMs);

        // Lane 11's card: its options from the keyboard, then mark it a default.
        ASSERT_TRUE(openDropdown());
        EXPECT_TRUE(anywhere(*smoke, "wifiSsid")->property("text").toString().isEmpty()) << "the fields start empty";
        auto card = [&](const QString &title) -> QQuickItem * {
            // indexOf gives -1 for an unknown title, which becomes a null card. The row is worked
            // out on each call because the order changes during the test.
            const int row = int(titles().indexOf(title));
            return row < 0 ? nullptr : anywhere(*smoke, QStringLiteral("savedDevice%1").arg(row).toLatin1().constData());
        };
        // Opens a card's sheet through the Menu key and reports false when the card is missing or
        // the sheet stays shut.
        auto options = [&](const QString &title) {
            QQuickItem *item = card(title);
            if (!item)
                return false;
            item->forceActiveFocus(Qt::TabFocusReason);
            key(*smoke, Qt::Key_Menu);
            return isOpen(*smoke, "savedDeviceOptions");
        };
        // The entries the sheet offers, by their titles.
        auto entries = [&] {
            QStringList texts;
            QObject *sheet = smoke->find(QStringLiteral("savedDeviceOptions"));
            // A std::function, because the lambda has to call itself by name. It visits the whole
            // tree but keeps only visible buttons, and a missing sheet yields an empty list, not a
            // crash.
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
                if (item->isVisible() && item->inherits("QQuickAbstractButton"))
                    texts << item->property("text").toString();
                for (QQuickItem *child : item->childItems())
                    walk(child);
            };
            if (auto *content = sheet ? sheet->property("contentItem").value<QQuickItem *>() : nullptr)
                walk(content);
            return texts;
        };
        ASSERT_TRUE(options(QStringLiteral("Lane 11")));
        EXPECT_EQ(anywhere(*smoke, "optionsAddress")->property("text").toString(), QStringLiteral("*.*.*.*"));
        EXPECT_EQ(entries(), QStringList({QStringLiteral("Set as Default"), QStringLiteral("Delete Device")}));
        screenshot(*smoke, QStringLiteral("saved-device-options-") + sizeName(size));
        click(*smoke, anywhere(*smoke, "optionsDefault"));
        ASSERT_TRUE(waitUntil([&] { return connectionWing(s)->menus()->notice() == QStringLiteral("Lane 11 added to defaults"); }));
        // Reads the repository as well, since the notice alone would not prove that the mark was
        // stored, or that it went to Lane 11 only.
        const QList<SavedDevice> defaults = runTask(repository->getDefaultDevices());
        ASSERT_EQ(defaults.size(), 1);
        EXPECT_EQ(defaults.first().ipAddress, QStringLiteral("192.168.109.111"));
        screenshot(*smoke, QStringLiteral("saved-device-default-") + sizeName(size));
        advanceAfterWork(clock.clock(), ConnectionMenus::kNoticeMs);

        // Forget it, after the question.
        ASSERT_TRUE(options(QStringLiteral("Lane 11")));
        // The first entry has changed its wording, which shows that the sheet reads the new
        // default state.
        EXPECT_EQ(entries(), QStringList({QStringLiteral("Remove as Default"), QStringLiteral("Delete Device")}));
        click(*smoke, anywhere(*smoke, "optionsDelete"));
        ASSERT_TRUE(isOpen(*smoke, "deleteDeviceConfirm"));
        EXPECT_EQ(anywhere(*smoke, "deleteQuestion")->property("text").toString(),
                  QStringLiteral("Remove Lane 11 from saved devices?"));
        screenshot(*smoke, QStringLiteral("saved-device-delete-") + sizeName(size));
        click(*smoke, anywhere(*smoke, "deleteConfirm"));
        ASSERT_TRUE(waitUntil([&] { return titles().size() == 2; }));
        // The list and the repository are checked separately: a card could vanish from view while
        // its record remained.
        EXPECT_FALSE(runTask(repository->getDeviceByIp(QStringLiteral("192.168.109.111"))).has_value());
        EXPECT_FALSE(isOpen(*smoke, "deleteDeviceConfirm"));
        EXPECT_TRUE(isOpen(*smoke, "connectionDropdown")) << "the dropdown stays behind its sheet";
        expectUnderTheBadge("after a delete");

        // The star by the keyboard: Lane 12 becomes a favourite and heads the list, and the
        // keyboard goes with it to the star of its card in the new place.
        QQuickItem *rifle = card(QStringLiteral("Lane 12"));
        ASSERT_NE(rifle, nullptr);
        // Lane 12 must not already be first, or the wait for it to head the list would succeed
        // without the star doing anything.
        ASSERT_GT(titles().indexOf(QStringLiteral("Lane 12")), 0);
        reveal(rifle);
        findItem(rifle, QStringLiteral("cardFavorite"))->forceActiveFocus(Qt::TabFocusReason);
        key(*smoke, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return titles().first() == QStringLiteral("Lane 12"); }));
        EXPECT_EQ(dropdown.cards()->data(dropdown.cards()->index(0), SavedDeviceCardModel::SectionRole).toString(),
                  QStringLiteral("Favorites"));
        EXPECT_TRUE(waitUntil([&] {
            // The card is looked up again in row 0, since moving it may have replaced the item
            // that rifle points to. Focus left on the old row would send the next key press to
            // another target.
            QQuickItem *moved = anywhere(*smoke, "savedDevice0");
            QQuickItem *star = moved ? findItem(moved, QStringLiteral("cardFavorite")) : nullptr;
            return star && star->hasActiveFocus();
        })) << "the focus is on " << (smoke->window()->activeFocusItem() ? smoke->window()->activeFocusItem()->objectName().toStdString() : "nothing");

        // Disconnect closes the dropdown and ends the link.
        click(*smoke, anywhere(*smoke, "dropdownDisconnect"));
        ASSERT_TRUE(waitUntil([&] { return !link.isConnected(); }));
        EXPECT_FALSE(isOpen(*smoke, "connectionDropdown"));
        EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(u'\n').toStdString();
    }
}

} // namespace
