// The connection dropdown's state over a real saved-target database, a scripted scanner and an
// in-process target: its texts, which saved targets it lists and where, the live dots, the
// options (default, delete), the WiFi station command with its password kept out of
// every echo, and the actions that close it first.

#include "connection/connection_dropdown_state.h"

#include "connection/connection_menus.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "connection/saved_device_card_model.h"
#include "connection/saved_target_options.h"
#include "connection/scan_dialog_state.h"
#include "link/connection_handler.h"

#include "database_test_access.h"
#include "discovery_screen_fixture.h"
#include "connection_wing.h"

#include <nlohmann/json.hpp>

namespace {

// The name is optional so that a test can tell a target that sent no name (nullopt) from one with
// an empty name. Both show as "Unknown" in the header's detail line.
DeviceInfo infoNamed(std::optional<QString> name, const QString &address, std::optional<qint64> model = 2)
{
    DeviceInfo info;
    info.name = std::move(name);
    info.modelNumber = model;
    info.firmwareNumber = 109;
    info.connectionIp = address;
    return info;
}

QString address(int host)
{
    return QStringLiteral("10.20.30.%1").arg(host);
}

} // namespace

// The texts are static functions of their arguments, so this test and the two after it need no
// screen, database or clock.
TEST(ConnectionDropdownTexts, HeaderCurrentConnectionAndNotices)
{
    const std::optional<DeviceInfo> none;
    EXPECT_EQ(ConnectionDropdownState::statusText(true), QStringLiteral("Connected"));
    EXPECT_EQ(ConnectionDropdownState::statusText(false), QStringLiteral("Not Connected"));

    struct Case
    {
        std::optional<DeviceInfo> info;
        QString address;
        QString detail, title, subtitle;
    };
    const QList<Case> cases = {
        // Without device information: no name line, the lane name, the direct mode.
        {none, QStringLiteral("192.168.109.109"), QString(), QStringLiteral("Direct AP"),
         QStringLiteral("DIRECT - Direct AP")},
        {infoNamed(QStringLiteral("Lane 7"), QStringLiteral("10.109.109.7")), QStringLiteral("10.109.109.7"),
         QStringLiteral("Lane 7 - LAN"), QStringLiteral("Lane 7"), QStringLiteral("LAN - Lane007")},
        {infoNamed(std::nullopt, QStringLiteral("192.168.1.105")), QStringLiteral("192.168.1.105"),
         QStringLiteral("Unknown - RANGE"), QStringLiteral("Lane005"), QStringLiteral("RANGE - Lane005")},
        // No lane: the address whole, unmasked.
        {infoNamed(QString(), QStringLiteral("192.168.5.20")), QStringLiteral("192.168.5.20"),
         QStringLiteral("Unknown - RANGE"), QStringLiteral("192.168.5.20"), QStringLiteral("RANGE - 192.168.5.20")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(ConnectionDropdownState::statusDetail(true, c.info), c.detail);
        // Without a connection the detail line is empty, even if device information from an
        // earlier link is still at hand.
        EXPECT_EQ(ConnectionDropdownState::statusDetail(false, c.info), QString());
        EXPECT_EQ(ConnectionDropdownState::currentTitle(c.info, c.address), c.title);
        EXPECT_EQ(ConnectionDropdownState::currentSubtitle(c.info, c.address), c.subtitle);
    }

    EXPECT_EQ(ConnectionDropdownState::wifiSubtitle(true), QStringLiteral("Set router SSID & password"));
    EXPECT_EQ(ConnectionDropdownState::wifiSubtitle(false), QStringLiteral("Connect to device first"));
    // The flag in these action texts and in the two notices below is the state before the tap. So
    // true, already a default, gives the wording for removal, and false the wording for adding.
    EXPECT_EQ(SavedTargetOptions::defaultActionTitle(true), QStringLiteral("Remove as Default"));
    EXPECT_EQ(SavedTargetOptions::defaultActionSubtitle(true), QStringLiteral("Remove from auto-connect list"));
    EXPECT_EQ(SavedTargetOptions::defaultActionTitle(false), QStringLiteral("Set as Default"));
    EXPECT_EQ(SavedTargetOptions::defaultActionSubtitle(false),
              QStringLiteral("Add to auto-connect list (multiple allowed)"));
    EXPECT_EQ(SavedTargetOptions::defaultNotice(QStringLiteral("Lane 1"), true),
              QStringLiteral("Lane 1 removed from defaults"));
    EXPECT_EQ(SavedTargetOptions::defaultNotice(QStringLiteral("Lane 1"), false),
              QStringLiteral("Lane 1 added to defaults"));
    EXPECT_EQ(SavedTargetOptions::deleteQuestion(QStringLiteral("Lane 1")),
              QStringLiteral("Remove Lane 1 from saved devices?"));
    EXPECT_EQ(ConnectionDropdownState::wifiSentNotice(QStringLiteral("Range Net")),
              QStringLiteral("WiFi config sent! Device will reboot and connect to \"Range Net\""));
}

TEST(ConnectionDropdownTexts, TheWifiCommandIsCompactJsonInItsOrderWithEveryCharacterEscaped)
{
    // The password equals its own key name here, so the command is right only if the text appears
    // both as key and as value. The comparison is on the whole string, which also fixes the key
    // order and the absence of spaces.
    EXPECT_EQ(ConnectionDropdownState::wifiStationCommand(QStringLiteral("Range"), QStringLiteral("STA_PWD")),
              QStringLiteral(R"({"STA_SSID":"Range","STA_PWD":"STA_PWD","STA_REBOOT":1})"));
    EXPECT_EQ(ConnectionDropdownState::wifiStationCommand(QStringLiteral("Range"), QString()),
              QStringLiteral(R"({"STA_SSID":"Range","STA_PWD":"","STA_REBOOT":1})"))
        << "an empty password is an empty string";
    // A quote, a backslash, a newline and an accented letter. The first three must be escaped in
    // JSON, while the last is expected as itself, which is why the expected text joins it in as a
    // QChar between raw strings.
    const QString tricky = QStringLiteral("a\"b\\c\nd\u00e9");
    const QString command = ConnectionDropdownState::wifiStationCommand(tricky, tricky);
    EXPECT_EQ(command, QStringLiteral(R"({"STA_SSID":"a\"b\\c\nd)") + QChar(0xe9) +
                           QStringLiteral(R"(","STA_PWD":"a\"b\\c\nd)") + QChar(0xe9) +
                           QStringLiteral(R"(","STA_REBOOT":1})"));
    // Reading the command back shows that the escapes undo to the very same text. toStdString()
    // gives UTF-8, which is what the parser takes.
    const nlohmann::ordered_json back = nlohmann::ordered_json::parse(command.toStdString());
    EXPECT_EQ(QString::fromStdString(back["STA_PWD"].get<std::string>()), tricky) << "the password arrives whole";
}

TEST(ConnectionDropdownTexts, CardTitlesAreTheNameOrTheLaneName)
{
    struct Case
    {
        QString name, address, title;
    };
    // A stored name wins. Without one, an address with a lane gets the lane name, an IP address
    // without a lane is masked, and a host name is shown as it is. This differs from the title of
    // the current connection, where an address without a lane appears whole.
    const QList<Case> cases = {
        {QStringLiteral("Lane 3"), QStringLiteral("10.109.109.3"), QStringLiteral("Lane 3")},
        {QString(), QStringLiteral("192.168.109.109"), QStringLiteral("Direct AP")},
        {QString(), QStringLiteral("192.168.1.105"), QStringLiteral("Lane005")},
        {QString(), QStringLiteral("10.109.109.7"), QStringLiteral("Lane007")},
        {QString(), QStringLiteral("10.109.109.200"), QStringLiteral("*.*.*.*")},
        {QString(), QStringLiteral("172.16.0.5"), QStringLiteral("*.*.*.*")},
        {QString(), QStringLiteral("target.local"), QStringLiteral("target.local")},
    };
    for (const Case &c : cases) {
        SavedDevice device;
        device.name = c.name;
        device.ipAddress = c.address;
        EXPECT_EQ(SavedDeviceCard::title(device), c.title) << c.address.toStdString();
    }
}

// Runs the dropdown of a full screen state. The usual order is to save rows, call makeScreen(),
// let found() answer the scan and then call openAndLoad(). The scanner and the dropdown do not
// exist before makeScreen(), and the list is made at load time from the targets that are live at
// that moment.
class ConnectionDropdownTest : public DiscoveryScreenTest
{
protected:
    ConnectionDropdownState &makeScreen()
    {
        // This method hides the base makeScreen(), so the base version is called by its class
        // name. The pointer is taken from the newly built state and must not be kept across
        // another makeScreen().
        dropdown = connectionWing(DiscoveryScreenTest::makeScreen(configFor(MatchMode::practice, EventType::airPistol10m)))
                       ->menus()
                       ->dropdown();
        return *dropdown;
    }
    // A saved row of a target connected `daysAgo` days ago (never when negative).
    SavedDevice saved(int host, const QString &name, int daysAgo = 0)
    {
        const QDateTime now = clock->now();
        SavedDevice row;
        if (daysAgo < 0) {
            // Saving from a discovery records a target that was seen but not connected, which
            // gives a row without a connection date.
            row = *runTask(repository->saveFromDiscovery({.address = address(host), .name = name}));
        } else {
            // The repository works on this same virtual clock, so moving it back for the save
            // dates the connection. With daysAgo at 8 the row is stored as connected eight days
            // ago, and putting the clock back afterwards makes it that old for the dropdown.
            clock->setNow(now.addDays(-daysAgo));
            row = runTask(repository->saveFromConnection(infoNamed(name, address(host)), address(host), 10901));
            clock->setNow(now);
        }
        return row;
    }
    // The scanner finds these hosts (each answers the discovery request without a name of its
    // own, so stored names stay) and has saved them.
    void found(QList<int> hosts)
    {
        // A scan that is already running is used again. The task is stored and not waited for,
        // because the replies below have to arrive while the scan is under way.
        if (!scanner->isScanning())
            startedScans.push_back(scanner->startScan());
        bool saved = false;
        // Connected before the replies go out, so a save that is signalled early is not missed.
        QMetaObject::Connection c = QObject::connect(scanner.get(), &NetworkScanService::findsSaved, [&] { saved = true; });
        for (int host : hosts)
            scanNetwork.socket->reply(QStringLiteral(",%1,0.0.0.0,10901,1.0.9,1,ON,OFF").arg(address(host)).toUtf8(),
                                      address(host));
        // This waits for the finds to be stored, not for the scan to end. A test that wants a
        // second, separate scan therefore calls stopScan() before it calls found() again.
        EXPECT_TRUE(waitUntil([&] { return saved; }));
        // The lambda writes to a local variable, so the connection must be gone before this method
        // returns. The helpers below disconnect for the same reason.
        QObject::disconnect(c);
    }
    // Opens and waits for the first load.
    void openAndLoad()
    {
        bool done = false;
        // The signal is connected before open(), so that the load cannot finish unnoticed.
        QMetaObject::Connection c = QObject::connect(dropdown, &ConnectionDropdownState::loaded, [&] { done = true; });
        dropdown->open();
        EXPECT_TRUE(waitUntil([&] { return done; }));
        QObject::disconnect(c);
    }
    // Waits for the next load the dropdown runs.
    bool nextLoad(const std::function<void()> &action)
    {
        // Any load that ends during the action or after it counts. The result is false when the
        // wait runs out, which lets the caller stop the test with an ASSERT instead of going on
        // with an old list.
        bool done = false;
        QMetaObject::Connection c = QObject::connect(dropdown, &ConnectionDropdownState::loaded, [&] { done = true; });
        action();
        const bool ok = waitUntil([&] { return done; });
        QObject::disconnect(c);
        return ok;
    }
    // "Section: title" per card.
    QStringList listed() const
    {
        QStringList rows;
        SavedDeviceCardModel *cards = dropdown->cards();
        // Reads the cards through the model's roles, in row order, so the strings show both the
        // grouping and the sorting, as in "Recent: Lane 1".
        for (int row = 0; row < cards->rowCount(); ++row) {
            const QModelIndex at = cards->index(row);
            rows << cards->data(at, SavedDeviceCardModel::SectionRole).toString() + QStringLiteral(": ") +
                        cards->data(at, SavedDeviceCardModel::TitleRole).toString();
        }
        return rows;
    }
    int rowOf(const QString &title) const
    {
        SavedDeviceCardModel *cards = dropdown->cards();
        // The first match wins, so tests give their rows different names. A title that is not
        // listed gives -1.
        for (int row = 0; row < cards->rowCount(); ++row)
            if (cards->data(cards->index(row), SavedDeviceCardModel::TitleRole).toString() == title)
                return row;
        return -1;
    }
    bool role(const QString &title, int role) const
    {
        // The title has to be in the list for the answer to mean anything, since -1 is no row.
        return dropdown->cards()->data(dropdown->cards()->index(rowOf(title)), role).toBool();
    }
    InProcessTarget &connectTo(int host, const QByteArray &echo)
    {
        // The target must listen before the screen connects. A link alone carries no device
        // information, so the target then sends its identification and the helper waits until the
        // connection handler has read it. The target is returned so that a test can look at the
        // bytes it receives.
        InProcessTarget &target = network.listen(address(host), 10901);
        runTask(state->linkSupervision()->connectToAddress(address(host), 10901));
        EXPECT_TRUE(state->linkSupervision()->isConnected());
        target.send(echo);
        EXPECT_TRUE(waitUntil([&] { return state->linkSupervision()->connectionHandler()->deviceInfo().has_value(); }));
        return target;
    }
    QString notice() const { return connectionWing(*state)->menus()->notice(); }

    ConnectionDropdownState *dropdown = nullptr;
    // Holds the tasks of the scans begun by found(). Their results are not read, as the tests
    // follow the findsSaved signal instead.
    std::vector<QCoro::Task<QList<DiscoveredDevice>>> startedScans;
};

TEST_F(ConnectionDropdownTest, NotConnectedAndNothingScannedListsNoTargetAndOffersTheAccessPoint)
{
    saved(41, QStringLiteral("Lane 1"));
    saved(42, QStringLiteral("Lane 2"), -1);
    makeScreen();
    openAndLoad();
    EXPECT_TRUE(dropdown->isOpen());
    EXPECT_FALSE(dropdown->loading());
    EXPECT_FALSE(dropdown->connected());
    EXPECT_EQ(dropdown->statusText(), QStringLiteral("Not Connected"));
    EXPECT_EQ(dropdown->statusDetail(), QString());
    EXPECT_EQ(dropdown->cards()->count(), 0) << "saved targets that are not live are not listed";
    EXPECT_FALSE(dropdown->wifiEnabled());
    dropdown->toggleWifiPanel();
    EXPECT_FALSE(dropdown->wifiPanelOpen()) << "the WiFi set-up needs a connected target";

    // The access point: the dropdown closes, then the screen connects there.
    network.listen(QString::fromLatin1(ConnectionDropdownState::kDirectAccessPoint), 10901);
    dropdown->connectDirectAccessPoint();
    // Checked right after the call, without a wait: closing is immediate, while the connection is
    // made later and has to be waited for.
    EXPECT_FALSE(dropdown->isOpen());
    ASSERT_TRUE(waitUntil([&] { return state->linkSupervision()->isConnected(); }));
    EXPECT_EQ(state->linkSupervision()->ipAddress(), QStringLiteral("192.168.109.109"));
}

TEST_F(ConnectionDropdownTest, LiveTargetsAreListedOnceUnderTheirSectionAndOnlyFiveCandidatesCount)
{
    // Favourite and recent: under Favorites only. Recent: connected within 7 days. The rest are
    // candidates in the order of all targets (last connected first, the never connected last).
    const SavedDevice favourite = saved(41, QStringLiteral("Fav"), 1);
    runTask(repository->toggleFavorite(favourite.id));
    saved(42, QStringLiteral("Recent"), 2);
    // Days 8 to 13 are past the seven-day limit, so these six rows are the candidates, in this
    // order.
    saved(43, QStringLiteral("Old A"), 8);
    saved(44, QStringLiteral("Old B"), 9);
    saved(45, QStringLiteral("Old C"), 10);
    saved(46, QStringLiteral("Old D"), 11);
    saved(47, QStringLiteral("Old E"), 12);
    saved(48, QStringLiteral("Old F"), 13);
    makeScreen();
    // Every one of them is live except Old B; Old F is the sixth candidate.
    found({41, 42, 43, 45, 46, 47, 48});
    openAndLoad();
    // The candidates are cut to five before the live check. Old A to Old E are the five, and Old B
    // then drops out because it is not live, which leaves four. With the live check first, Old F
    // would have moved up as the fifth.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Favorites: Fav"), QStringLiteral("Recent: Recent"),
                                     QStringLiteral("Discovered: Old A"), QStringLiteral("Discovered: Old C"),
                                     QStringLiteral("Discovered: Old D"), QStringLiteral("Discovered: Old E")}));
    // Row 2 is Old A, the first card under Discovered, and row 3 is Old C in the same section, so
    // only row 2 starts one.
    EXPECT_TRUE(dropdown->cards()->data(dropdown->cards()->index(2), SavedDeviceCardModel::SectionStartRole).toBool());
    EXPECT_FALSE(dropdown->cards()->data(dropdown->cards()->index(3), SavedDeviceCardModel::SectionStartRole).toBool());

    // Un-marking the favourite: it is recent, so it moves there after the reload.
    ASSERT_TRUE(nextLoad([&] { dropdown->toggleFavorite(rowOf(QStringLiteral("Fav"))); }));
    // Fav was connected one day ago and Recent two days ago, so Fav comes first in the section
    // they now share.
    EXPECT_EQ(listed().mid(0, 2), (QStringList{QStringLiteral("Recent: Fav"), QStringLiteral("Recent: Recent")}));
    EXPECT_TRUE(notice().isEmpty()) << "a favourite shows no notice";

    // A new scan while the dropdown is open moves the live dots, never the lists: Old B is found
    // but not added, the others are no longer found but stay.
    const QStringList before = listed();
    // Without this, found() would send its replies into the running scan instead of starting a new
    // one.
    scanner->stopScan();
    found({44, 47});
    EXPECT_EQ(listed(), before);
    // Host 43 (Old A) is missing from the second scan and host 47 (Old E) is in it, so their dots
    // differ although both cards stay.
    EXPECT_FALSE(role(QStringLiteral("Old A"), SavedDeviceCardModel::OnlineRole));
    EXPECT_TRUE(role(QStringLiteral("Old E"), SavedDeviceCardModel::OnlineRole));
}

TEST_F(ConnectionDropdownTest, TheConnectedTargetIsListedWithItsLookAndIgnoresATap)
{
    makeScreen();
    connectTo(41, R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1","STA_IP":"10.20.30.41"})");
    // The screen saved the target from its identification; the scanner never found it.
    ASSERT_TRUE(waitUntil([&] { return runTask(repository->getDeviceByIp(address(41))).has_value(); }));
    openAndLoad();
    EXPECT_EQ(dropdown->statusText(), QStringLiteral("Connected"));
    EXPECT_EQ(dropdown->statusDetail(), QStringLiteral("Lane 1 - RANGE"));
    EXPECT_EQ(dropdown->currentTitle(), QStringLiteral("Lane 1"));
    EXPECT_EQ(dropdown->modeKey(), QStringLiteral("range"));
    EXPECT_TRUE(dropdown->wifiEnabled());
    // Being connected is enough to count as live: the card is listed and shown as online without
    // any find. It falls under Recent because the connection was made just now.
    ASSERT_EQ(listed(), QStringList{QStringLiteral("Recent: Lane 1")});
    EXPECT_TRUE(role(QStringLiteral("Lane 1"), SavedDeviceCardModel::ConnectedRole));
    EXPECT_TRUE(role(QStringLiteral("Lane 1"), SavedDeviceCardModel::OnlineRole));
    // The tag follows from the MODEL 1 in the identification sent above.
    EXPECT_EQ(dropdown->cards()->data(dropdown->cards()->index(0), SavedDeviceCardModel::ModelTagRole).toString(),
              QStringLiteral("10m"));
    EXPECT_EQ(dropdown->cards()->data(dropdown->cards()->index(0), SavedDeviceCardModel::LastConnectedRole).toString(),
              QStringLiteral("Just now"));
    // A tap that led to a connection would close the dropdown first, so a dropdown that stays open
    // shows that the tap was ignored.
    dropdown->connectTo(0);
    EXPECT_TRUE(dropdown->isOpen()) << "the connected target's card takes no tap";
    // Its options still open; deleting it leaves the link alone.
    dropdown->openOptions(0);
    ASSERT_TRUE(dropdown->options()->optionsOpen());
    // The options show the mask and not the real 10.20.30.41.
    EXPECT_EQ(dropdown->options()->optionsAddress(), QStringLiteral("*.*.*.*"));
    dropdown->options()->askDelete();
    ASSERT_TRUE(dropdown->options()->deleteConfirmOpen());
    EXPECT_EQ(dropdown->options()->deleteQuestion(), QStringLiteral("Remove Lane 1 from saved devices?"));
    ASSERT_TRUE(nextLoad([&] { dropdown->options()->answerDelete(true); }));
    // The link is still up, yet no card is left: the list is made of saved targets, and a
    // connection without a saved row does not add one.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(state->linkSupervision()->isConnected());

    // Disconnect closes first.
    dropdown->disconnectTarget();
    EXPECT_FALSE(dropdown->isOpen());
    ASSERT_TRUE(waitUntil([&] { return !state->linkSupervision()->isConnected(); }));
}

TEST_F(ConnectionDropdownTest, OptionsMarkDefaultAndDeleteATarget)
{
    const SavedDevice lane = saved(41, QStringLiteral("Lane 1"));
    saved(42, QStringLiteral("Lane 2"));
    makeScreen();
    found({41, 42});
    openAndLoad();
    ASSERT_EQ(dropdown->cards()->count(), 2);

    // Default, on then off: the notice follows the flag the card showed.
    dropdown->openOptions(rowOf(QStringLiteral("Lane 1")));
    EXPECT_EQ(dropdown->options()->defaultActionTitle(), QStringLiteral("Set as Default"));
    ASSERT_TRUE(nextLoad([&] { dropdown->options()->toggleDefault(); }));
    EXPECT_FALSE(dropdown->options()->optionsOpen());
    EXPECT_EQ(notice(), QStringLiteral("Lane 1 added to defaults"));
    EXPECT_EQ(connectionWing(*state)->menus()->noticeKind(), ConnectionMenus::NoticeKind::SuccessNotice);
    // The stored row and the card are checked separately, since the card is only right if the
    // reload picked up the written flag.
    EXPECT_TRUE(runTask(repository->getDeviceById(lane.id))->isDefault);
    EXPECT_TRUE(role(QStringLiteral("Lane 1"), SavedDeviceCardModel::DefaultRole));
    dropdown->openOptions(rowOf(QStringLiteral("Lane 1")));
    EXPECT_TRUE(dropdown->options()->optionsIsDefault());
    EXPECT_EQ(dropdown->options()->defaultActionTitle(), QStringLiteral("Remove as Default"));
    ASSERT_TRUE(nextLoad([&] { dropdown->options()->toggleDefault(); }));
    EXPECT_FALSE(runTask(repository->getDeviceById(lane.id))->isDefault);
    // The second notice waits for the first.
    EXPECT_EQ(notice(), QStringLiteral("Lane 1 added to defaults"));
    // Notices are shown one at a time. Each step of kNoticeMs on the virtual clock ends one: the
    // first step brings up the notice that was waiting, and the second leaves none.
    advanceAfterWork(clock.clock(), ConnectionMenus::kNoticeMs);
    EXPECT_EQ(notice(), QStringLiteral("Lane 1 removed from defaults"));
    // Adding a default is told as a success, removing it as a warning.
    EXPECT_EQ(connectionWing(*state)->menus()->noticeKind(), ConnectionMenus::NoticeKind::WarningNotice);
    advanceAfterWork(clock.clock(), ConnectionMenus::kNoticeMs);
    EXPECT_TRUE(notice().isEmpty());

    // Delete: "Cancel" keeps the row, "Delete" removes it.
    dropdown->openOptions(rowOf(QStringLiteral("Lane 1")));
    dropdown->options()->askDelete();
    // Called outside nextLoad(), because the row does not change and the test has no reload to
    // wait for.
    dropdown->options()->answerDelete(false);
    EXPECT_FALSE(dropdown->options()->deleteConfirmOpen());
    EXPECT_TRUE(runTask(repository->getDeviceById(lane.id)).has_value());
    dropdown->openOptions(rowOf(QStringLiteral("Lane 1")));
    dropdown->options()->askDelete();
    ASSERT_TRUE(nextLoad([&] { dropdown->options()->answerDelete(true); }));
    EXPECT_FALSE(runTask(repository->getDeviceById(lane.id)).has_value());
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Recent: Lane 2")});
}

TEST_F(ConnectionDropdownTest, AWriteThatFailsIsToldAsAFailureAndChangesNothing)
{
    saved(41, QStringLiteral("Lane 1"));
    makeScreen();
    found({41});
    openAndLoad();
    // The database refuses every change of the saved targets from here on.
    runTask(DatabaseTestAccess(*database).run([](SqliteDb &db) {
        // The trigger aborts each UPDATE of the table, while reads go on working, so the dropdown
        // can still reload. It is created only after the rows and the finds are stored, as those
        // steps have to be able to write.
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON saved_devices BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }));
    dropdown->openOptions(0);
    // The dropdown loads again after the refused write too, and that load is what the test waits
    // for.
    ASSERT_TRUE(nextLoad([&] { dropdown->options()->toggleDefault(); }));
    EXPECT_EQ(notice(), QStringLiteral("Failed to update defaults for Lane 1"));
    EXPECT_EQ(connectionWing(*state)->menus()->noticeKind(), ConnectionMenus::NoticeKind::FailureNotice);
    EXPECT_FALSE(role(QStringLiteral("Lane 1"), SavedDeviceCardModel::DefaultRole));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Recent: Lane 1")});

    // The scan dialog's star says the same.
    advanceAfterWork(clock.clock(), ConnectionMenus::kNoticeMs);
    ScanDialogState &scan = *connectionWing(*state)->scanDialog();
    // The task of show() stays pending while the dialog is open, so it is kept and not waited for.
    // Waiting here would block the steps below, which act on the open dialog.
    QCoro::Task<std::optional<ScanChoice>> showing = scan.show();
    scan.setFinds({{address(41), 10901}}, {QStringLiteral("Lane 1")});
    // The dialog's two reads of the saved targets are done once two reads after them are (the
    // database answers in order).
    runTask(repository->getAllDevices());
    runTask(repository->getAllDevices());
    scan.toggleDefault(0);
    ASSERT_TRUE(waitUntil([&] { return !scan.notice().isEmpty(); }));
    EXPECT_EQ(scan.notice(), QStringLiteral("Failed to update defaults for Lane 1"));
    EXPECT_EQ(scan.noticeKind(), ScanDialogState::NoticeKind::FailureNotice);
    // The refused write must not leave the star lit, so the dialog's own entry is checked as well
    // as its notice.
    EXPECT_FALSE(scan.devices().first().toMap().value(QStringLiteral("isDefault")).toBool());
    scan.close();
}

TEST_F(ConnectionDropdownTest, TheWifiCommandReachesTheTargetWholeAndNoEchoShowsThePassword)
{
    makeScreen();
    InProcessTarget &target = connectTo(41, R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1","STA_IP":"10.20.30.41"})");
    openAndLoad();
    dropdown->toggleWifiPanel();
    ASSERT_TRUE(dropdown->wifiPanelOpen());

    // A blank network name sends nothing.
    target.clearReceived();
    // A name made only of spaces counts as blank, so the check has to look at the trimmed text.
    dropdown->sendWifiConfig(QStringLiteral("   "), QStringLiteral("secret"));
    EXPECT_EQ(notice(), QStringLiteral("Please enter SSID"));
    // What the target received earlier was cleared above, so any byte here would come from this
    // send.
    EXPECT_TRUE(target.receivedBytes().isEmpty());
    EXPECT_TRUE(dropdown->isOpen());
    // Notices wait for each other, so the one about the missing name has to run out first.
    // Otherwise the notice of the successful send would still be queued when it is checked below.
    advanceAfterWork(clock.clock(), ConnectionMenus::kNoticeMs);

    int cleared = 0;
    // Serves as the context of the connection. It is declared after the counter and so destroyed
    // before it, which ends the connection while the counter still exists.
    QObject listening;
    QObject::connect(dropdown, &ConnectionDropdownState::clearWifiFields, &listening, [&] { ++cleared; });
    // The quote makes the password differ from its escaped form in the command, so hiding only the
    // plain text would not be enough in the log.
    const QString password = QStringLiteral("pa\"ss w0rd-STA");
    dropdown->sendWifiConfig(QStringLiteral(" Range Net "), password);
    ASSERT_TRUE(waitUntil([&] { return !target.receivedBytes().isEmpty(); }));
    // The name is sent without its outer spaces but keeps the inner one, and the password arrives
    // with each of its characters.
    EXPECT_EQ(QString::fromUtf8(target.receivedBytes()),
              QStringLiteral(R"({"STA_SSID":"Range Net","STA_PWD":"pa\"ss w0rd-STA","STA_REBOOT":1})"));
    EXPECT_EQ(notice(), QStringLiteral("WiFi config sent! Device will reboot and connect to \"Range Net\""));
    EXPECT_EQ(connectionWing(*state)->menus()->noticeKind(), ConnectionMenus::NoticeKind::SuccessNotice);
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_FALSE(dropdown->sending());
    EXPECT_EQ(cleared, 1) << "the fields are emptied after a send";

    // Every echo of it in the message log hides the password.
    MessageLog &log = *state->messageLog();
    int echoes = 0;
    for (const QString &line : log.messages()) {
        // Looks for a piece of the password that escaping does not alter, so it would show up in
        // the plain and in the escaped form alike.
        EXPECT_FALSE(line.contains(QStringLiteral("w0rd"))) << line.toStdString();
        if (line.contains(QStringLiteral("STA_PWD")))
            ++echoes;
    }
    // The count makes sure the check above had lines to look at: a log that left out the command
    // altogether would otherwise pass. More than four lines are allowed.
    EXPECT_GE(echoes, 4) << "the three link echoes and the screen's Sent: line";
}

TEST_F(ConnectionDropdownTest, AWifiSendOnALinkThatWentDownIsReportedAndKeepsTheDropdown)
{
    makeScreen();
    connectTo(41, R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1"})");
    openAndLoad();
    dropdown->toggleWifiPanel();
    // The target goes away (a closed connection alone is mended at once by the link's own
    // reconnection).
    network.stopListening(address(41), 10901);
    ASSERT_TRUE(waitUntil([&] { return !state->linkSupervision()->isConnected(); }));
    // The panel was opened while the link was up, so the send itself has to notice that the link
    // is gone.
    dropdown->sendWifiConfig(QStringLiteral("Range"), QStringLiteral("secret"));
    EXPECT_EQ(notice(), QStringLiteral("Error sending WiFi config: Not connected to the target"));
    EXPECT_EQ(connectionWing(*state)->menus()->noticeKind(), ConnectionMenus::NoticeKind::FailureNotice);
    EXPECT_TRUE(dropdown->isOpen());
    // The sending flag is cleared after a failure as well as after a success.
    EXPECT_FALSE(dropdown->sending());
}

TEST_F(ConnectionDropdownTest, ActionsCloseFirstAndLateLoadsLeaveAClosedDropdownAlone)
{
    saved(41, QStringLiteral("Lane 1"));
    makeScreen();
    found({41});
    network.listen(address(41), 10901);

    // Closed before its first load ends: the load changes nothing.
    bool loaded = false;
    QObject listening;
    // Connected by hand and not through openAndLoad(), because close() has to come between open()
    // and the wait.
    QObject::connect(dropdown, &ConnectionDropdownState::loaded, &listening, [&] { loaded = true; });
    dropdown->open();
    dropdown->close();
    // A load that comes too late still signals its end, which is how the test knows that the
    // checks below are made after it and not before.
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    EXPECT_EQ(dropdown->cards()->count(), 0);
    // The late result is not applied at all, so the loading flag stays as it was and the list
    // stays empty.
    EXPECT_TRUE(dropdown->loading());

    // Opening again runs a load that does count, and the one live row appears.
    openAndLoad();
    ASSERT_EQ(dropdown->cards()->count(), 1);
    dropdown->connectTo(0);
    EXPECT_FALSE(dropdown->isOpen());
    ASSERT_TRUE(waitUntil([&] { return state->linkSupervision()->isConnected(); }));
    EXPECT_EQ(state->linkSupervision()->ipAddress(), address(41));

    openAndLoad();
    dropdown->scan();
    EXPECT_FALSE(dropdown->isOpen());
    // Both checks come straight after the call, without a wait, so the change from dropdown to
    // dialog is complete when scan() returns.
    EXPECT_TRUE(connectionWing(*state)->scanDialog()->isOpen()) << "the scan dialog opens once the dropdown closed";
    connectionWing(*state)->scanDialog()->close();
}
