// The application's roads beside the main one, each through the application as main() builds
// it: its composition root and start, the real window under Xvfb, fake targets on the test
// network's addresses, a fresh home folder.

#include "fake_target.h"
#include "running_application.h"
#include "wait.h"

#include "app/application_root.h"
#include "discovery/saved_device_repository.h"
#include "scoring_screen/connection_dropdown_state.h"
#include "scoring_screen/connection_menus.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/saved_device_card_model.h"
#include "scoring_screen/scan_dialog_state.h"
#include "scoring_screen/scoring_screen_states.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarvex_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ReviewPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_AnalysisPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

bool inTestNetwork(const QString &address)
{
    if (!qEnvironmentVariableIsSet("TARVEX_IN_NETNS"))
        return false;
    for (const QHostAddress &local : QNetworkInterface::allAddresses()) {
        if (local.toString() == address)
            return true;
    }
    return false;
}

class ApplicationRoadsTest : public RunningApplicationTest
{
};

} // namespace

// Nothing answers on the default address, so the screen's recovery ends in the automatic scan:
// the scanner finds the target on another address, the dialog takes it, the connection is saved,
// and the dropdown lists it under Recent. The shooter's own scan lists it too.
TEST_F(ApplicationRoadsTest, TheScannerFindsATargetAndItsConnectionIsSavedUnderRecent)
{
    const QString address = QStringLiteral("192.168.109.110");
    if (!inTestNetwork(address))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("discovery");
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(address), FakeTarget::kDefaultPort));
    ASSERT_TRUE(target.answerDiscovery(FakeTarget::discoveryLine("Lane 10", address.toLatin1())));
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 10","STA_IP":"192.168.109.110")"),
                                QByteArrayLiteral("Lane 10"));

    ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("match60:airRifle10m"))));
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
    HomeScreenState &state = *scoringState();
    ScanDialogState *scan = state.scanDialog();
    ASSERT_NE(scan, nullptr);

    ASSERT_TRUE(waitUntil([&] { return scan->isOpen() && scan->isAuto(); }, 30000))
        << "recovery's last phase opens the automatic scan";
    ASSERT_TRUE(waitUntil([&] { return !scan->devices().isEmpty(); }, 15000)) << "the scan finds the target";
    EXPECT_EQ(scan->devices().constFirst().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Lane 10"));
    picture(QStringLiteral("auto-scan"));

    LinkSupervision &link = *state.linkSupervision();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }, 15000)) << "the only reachable find is taken";
    EXPECT_EQ(link.ipAddress(), address);
    ASSERT_TRUE(target.waitForClient());

    // The connection is recorded among the saved targets.
    SavedDeviceRepository &saved = *root->services().savedDevices;
    std::optional<SavedDevice> device;
    ASSERT_TRUE(waitUntil([&] {
        device = runTask(saved.getDeviceByIp(address));
        return device && device->connectionCount >= 1;
    }, 15000));
    EXPECT_TRUE(device->lastConnected.has_value());

    // The dropdown lists it under Recent, as the connected target.
    ConnectionDropdownState &dropdown = *state.connectionMenus()->dropdown();
    QSignalSpy loaded(&dropdown, &ConnectionDropdownState::loaded);
    dropdown.open();
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    SavedDeviceCardModel &cards = *dropdown.cards();
    ASSERT_EQ(cards.rowCount(), 1);
    EXPECT_EQ(cards.data(cards.index(0), SavedDeviceCardModel::SectionRole).toString(), QStringLiteral("Recent"));
    EXPECT_EQ(cards.data(cards.index(0), SavedDeviceCardModel::TitleRole).toString(), QStringLiteral("Lane 10"));
    EXPECT_TRUE(cards.data(cards.index(0), SavedDeviceCardModel::ConnectedRole).toBool());
    picture(QStringLiteral("dropdown"));
    dropdown.close();

    // The shooter's "Scan network" scans as well.
    state.connectionMenus()->scan();
    ASSERT_TRUE(waitUntil([&] { return scan->isOpen() && !scan->isAuto(); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return !scan->devices().isEmpty(); }, 15000));
    EXPECT_EQ(scan->devices().constFirst().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Lane 10"));
    scan->close();
}
