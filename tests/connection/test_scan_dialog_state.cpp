// The network scan dialog's state over a scripted scanner and a real saved-target database: the
// header line and body as the scan moves, the automatic choice of the only reachable find and what
// stops it, the return of the link, the unreachable warning, the default stars, and closing.

#include "connection/scan_dialog_state.h"

#include "scoring_screen/link_supervision.h"
#include "link/connection_handler.h"

#include "discovery_screen_fixture.h"
#include "connection_wing.h"

namespace {

// A target on the range's WiFi (reachable) and one on a LAN this host is not on.
const QByteArray kRangeReply = "Lane 1,10.20.30.41,0.0.0.0,10901,1.0.9,1,ON,OFF";
const QString kRangeSender = QStringLiteral("10.20.30.41");
const QByteArray kSecondReply = "Lane 2,10.20.30.42,0.0.0.0,10901,1.0.9,1,ON,OFF";
const QString kSecondSender = QStringLiteral("10.20.30.42");
const QByteArray kLanReply = "Lane 3,0.0.0.0,10.109.109.3,10901,1.0.9,1,OFF,ON";
const QString kLanSender = QStringLiteral("10.20.30.43");

} // namespace

class ScanDialogStateTest : public DiscoveryScreenTest
{
protected:
    void SetUp() override
    {
        DiscoveryScreenTest::SetUp();
        makeScreen();
    }

    void makeScreen()
    {
        dialog = connectionWing(DiscoveryScreenTest::makeScreen(configFor(MatchMode::match60, EventType::airRifle10m)))->scanDialog();
    }

    // One opening of the dialog and how it ended.
    struct Run
    {
        bool done = false;
        std::optional<ScanChoice> result;
    };

    // Opens the dialog; the choice lands in `run->result` when it closes.
    void open(bool automatic)
    {
        run = std::make_shared<Run>();
        m_runs.push_back([](ScanDialogState &d, bool a, std::shared_ptr<Run> out) -> QCoro::Task<> {
            auto showing = a ? d.showAutoScan(QStringLiteral("Could not reach default target. Scanning for devices..."))
                             : d.show();
            out->result = co_await std::move(showing);
            out->done = true;
        }(*dialog, automatic, run));
        ASSERT_TRUE(dialog->isOpen());
    }
    void reply(const QByteArray &line, const QString &sender)
    {
        ASSERT_FALSE(scanNetwork.socket.isNull());
        scanNetwork.socket->reply(line, sender);
        QCoreApplication::processEvents();
    }
    QStringList rowNames() const
    {
        QStringList names;
        for (const QVariant &row : dialog->devices())
            names << row.toMap().value(QStringLiteral("name")).toString();
        return names;
    }
    // Whether the dialog has ended, once queued resumptions have run.
    bool settledDone()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return run->done;
    }
    // The link comes back by a connect of its own (as its reconnection after a drop does), not
    // one of the screen's; once more while up, it connects again.
    void linkReturns()
    {
        const QString address = QStringLiteral("10.20.30.99");
        if (!network.targetAt(address, 10901))
            network.listen(address, 10901);
        runTask(state->linkSupervision()->connectionHandler()->connectToTarget(address, 10901, TargetType::airRifle));
        ASSERT_TRUE(state->linkSupervision()->isConnected());
    }
    // The target drops the link and stays away.
    void linkDrops()
    {
        ASSERT_NE(network.targetAt(QStringLiteral("10.20.30.99"), 10901), nullptr);
        network.stopListening(QStringLiteral("10.20.30.99"), 10901);
        ASSERT_TRUE(waitUntil([&] { return !state->linkSupervision()->isConnected(); }));
    }

    ScanDialogState *dialog = nullptr;
    std::shared_ptr<Run> run;

private:
    std::vector<QCoro::Task<>> m_runs;
};

TEST_F(ScanDialogStateTest, TheHeaderAndBodyFollowTheScanAndReachableFindsComeFirst)
{
    open(false);
    EXPECT_EQ(dialog->status(), ScanDialogState::Status::Scanning);
    EXPECT_EQ(dialog->body(), ScanDialogState::Body::ShowScanning);
    EXPECT_EQ(dialog->statusLine(), QStringLiteral("Scanning for devices..."));

    reply(kLanReply, kLanSender);
    reply(kRangeReply, kRangeSender);
    EXPECT_EQ(dialog->body(), ScanDialogState::Body::ShowResults) << "the list grows while the scan runs";
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("Lane 1"), QStringLiteral("Lane 3")}));
    const QVariantMap lan = dialog->devices().at(1).toMap();
    EXPECT_FALSE(lan.value(QStringLiteral("reachable")).toBool());
    EXPECT_EQ(lan.value(QStringLiteral("mode")).toString(), QStringLiteral("lan"));

    dialog->stop();
    EXPECT_EQ(dialog->status(), ScanDialogState::Status::Completed);
    EXPECT_EQ(dialog->statusLine(), QStringLiteral("1 reachable, 1 on other network"));
    reply(kSecondReply, kSecondSender);
    dialog->close();
    ASSERT_TRUE(waitUntil([&] { return run->done; }));
    EXPECT_FALSE(run->result);
}

TEST_F(ScanDialogStateTest, StatusLinesCountTheFinds)
{
    struct Case
    {
        QList<std::pair<QByteArray, QString>> replies;
        QString line;
    };
    const QList<Case> cases = {
        {{}, QStringLiteral("No devices found")},
        {{{kRangeReply, kRangeSender}}, QStringLiteral("Found 1 device")},
        {{{kRangeReply, kRangeSender}, {kSecondReply, kSecondSender}}, QStringLiteral("Found 2 devices")},
        {{{kLanReply, kLanSender}}, QStringLiteral("0 reachable, 1 on other network")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        open(false);
        for (const auto &[line, sender] : c.replies)
            reply(line, sender);
        advanceAfterWork(clock.clock(), 10'500);
        EXPECT_EQ(dialog->status(), ScanDialogState::Status::Completed);
        EXPECT_EQ(dialog->statusLine(), c.line);
        EXPECT_EQ(dialog->body(),
                  c.replies.isEmpty() ? ScanDialogState::Body::ShowEmpty : ScanDialogState::Body::ShowResults);
        dialog->close();
        // The scanner keeps its finds between scans; the next case starts from a clean one.
        makeScreen();
    }
}

TEST_F(ScanDialogStateTest, AFailedScanShowsTheErrorAndRetryStartsAnother)
{
    scanNetwork.failOpen = true;
    open(false);
    EXPECT_EQ(dialog->body(), ScanDialogState::Body::ShowError);
    EXPECT_EQ(dialog->statusLine(), QStringLiteral("Scan failed"));
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Address in use"));
    scanNetwork.failOpen = false;
    dialog->rescan();
    EXPECT_EQ(dialog->status(), ScanDialogState::Status::Scanning);
    EXPECT_EQ(dialog->body(), ScanDialogState::Body::ShowScanning);
}

TEST_F(ScanDialogStateTest, TheAutomaticScanTakesTheOnlyReachableFindAfterItsWait)
{
    // While scanning: 1500 ms; an unreachable find does not count.
    open(true);
    reply(kLanReply, kLanSender);
    reply(kRangeReply, kRangeSender);
    advanceAfterWork(clock.clock(), ScanDialogState::kAutoSelectWhileScanningMs - 1);
    EXPECT_FALSE(settledDone());
    advanceAfterWork(clock.clock(), 1);
    ASSERT_TRUE(waitUntil([&] { return run->done; }));
    ASSERT_TRUE(run->result);
    EXPECT_EQ(run->result->address, kRangeSender);
    EXPECT_FALSE(scanner->isScanning()) << "closing ends the scan";
}

TEST_F(ScanDialogStateTest, ASecondReachableFindStopsTheAutomaticChoice)
{
    open(true);
    reply(kRangeReply, kRangeSender);
    advanceAfterWork(clock.clock(), 1000);
    reply(kSecondReply, kSecondSender);
    advanceAfterWork(clock.clock(), 1000);
    EXPECT_FALSE(settledDone()) << "two reachable finds: the shooter chooses";
}

TEST_F(ScanDialogStateTest, ATouchOfTheListStopsTheAutomaticChoiceForGood)
{
    // A list changed after the scan completed, touched before its 800 ms are up.
    open(true);
    dialog->stop();
    dialog->setFinds({{kRangeSender, 10901}}, {QStringLiteral("Lane 1")});
    dialog->markInteracted();
    advanceAfterWork(clock.clock(), ScanDialogState::kAutoSelectMs + 100);
    EXPECT_FALSE(settledDone());
    dialog->setFinds({{kSecondSender, 10901}}, {QStringLiteral("Lane 2")});
    advanceAfterWork(clock.clock(), ScanDialogState::kAutoSelectMs + 100);
    EXPECT_FALSE(settledDone()) << "a later list does not give the automatic choice back";
}

TEST_F(ScanDialogStateTest, AListChangedAfterTheScanIsTakenAfter800MsAndTheManualScanNeverChooses)
{
    // The same list, untouched, completed: 800 ms.
    open(true);
    dialog->stop();
    dialog->setFinds({{kRangeSender, 10901}}, {QStringLiteral("Lane 1")});
    advanceAfterWork(clock.clock(), ScanDialogState::kAutoSelectMs);
    ASSERT_TRUE(waitUntil([&] { return run->done; }));
    ASSERT_TRUE(run->result);

    // The manual dialog never chooses by itself.
    open(false);
    dialog->setFinds({{kRangeSender, 10901}}, {QStringLiteral("Lane 1")});
    advanceAfterWork(clock.clock(), ScanDialogState::kAutoSelectWhileScanningMs + 100);
    EXPECT_FALSE(settledDone());
    linkReturns();
    advanceAfterWork(clock.clock(), ScanDialogState::kReconnectedCloseMs - 300);
    EXPECT_FALSE(settledDone()) << "the manual dialog does not watch the link";
    EXPECT_FALSE(dialog->showReconnectedBanner());
}

TEST_F(ScanDialogStateTest, TheLinkComingBackClosesTheAutomaticScanUnlessTheShooterIsAtWork)
{
    open(true);
    EXPECT_TRUE(dialog->showContextBanner());
    advanceAfterWork(clock.clock(), 1000);
    // A status record is no return while the link itself is down: the dialog reads the screen's
    // connected state, as the status box does.
    ConnectionStatus status;
    status.connected = true;
    status.versionConfirmed = true;
    emit state->linkSupervision()->connectionHandler()->statusChanged(status);
    EXPECT_FALSE(dialog->showReconnectedBanner()) << "no link, no return";
    linkReturns();
    EXPECT_TRUE(dialog->showReconnectedBanner());
    EXPECT_FALSE(dialog->showContextBanner());
    reply(kRangeReply, kRangeSender);
    advanceAfterWork(clock.clock(), ScanDialogState::kReconnectedCloseMs);
    ASSERT_TRUE(waitUntil([&] { return run->done; }));
    EXPECT_FALSE(run->result) << "no auto choice after the return; closed without one";

    // Twenty seconds in, with the list touched: the banner stays for the shooter to close.
    linkDrops();
    open(true);
    dialog->markInteracted();
    advanceAfterWork(clock.clock(), 20'000);
    linkReturns();
    linkReturns();
    advanceAfterWork(clock.clock(), ScanDialogState::kReconnectedCloseMs * 2);
    EXPECT_FALSE(settledDone());
    EXPECT_TRUE(dialog->showReconnectedBanner());
}

TEST_F(ScanDialogStateTest, AnUnreachableFindWarnsAndTryAnywayReturnsIt)
{
    open(false);
    reply(kRangeReply, kRangeSender);
    reply(kLanReply, kLanSender);
    dialog->choose(1);
    EXPECT_FALSE(settledDone());
    ASSERT_TRUE(dialog->warningOpen());
    EXPECT_EQ(dialog->warningText(),
              QStringLiteral("Lane 3 is on the LAN network (10.109.109.3) which is not reachable from your current network."));
    EXPECT_EQ(dialog->warningStepsTitle(), QStringLiteral("To connect via LAN:"));
    EXPECT_EQ(dialog->warningSteps(),
              (QStringList{QStringLiteral("  •  Connect your device to the same Ethernet/LAN network"),
                           QStringLiteral("  •  Or use a router that bridges WiFi and LAN subnets")}));
    dialog->dismissWarning();
    EXPECT_FALSE(dialog->warningOpen());
    EXPECT_TRUE(dialog->isOpen());
    dialog->choose(1);
    dialog->tryAnyway();
    ASSERT_TRUE(waitUntil([&] { return run->done; }));
    ASSERT_TRUE(run->result);
    EXPECT_EQ(run->result->address, QStringLiteral("10.109.109.3"));
}

TEST_F(ScanDialogStateTest, AStarSavesTheFindWhenNeededAndFlipsItsDefault)
{
    open(false);
    // A find the scanner has not saved (a test's list): saved first, then marked.
    dialog->setFinds({{QStringLiteral("10.20.30.77"), 10901}}, {QStringLiteral("Lane 77")});
    dialog->toggleDefault(0);
    ASSERT_TRUE(waitUntil([&] { return !dialog->notice().isEmpty(); }));
    EXPECT_EQ(dialog->notice(), QStringLiteral("Lane 77 added to defaults"));
    EXPECT_EQ(dialog->noticeKind(), ScanDialogState::NoticeKind::AddedNotice);
    ASSERT_TRUE(waitUntil([&] { return dialog->devices().first().toMap().value("isDefault").toBool(); }));
    QList<SavedDevice> defaults = runTask(repository->getDefaultDevices());
    ASSERT_EQ(defaults.size(), 1);
    EXPECT_EQ(defaults.first().ipAddress, QStringLiteral("10.20.30.77"));

    advanceAfterWork(clock.clock(), ScanDialogState::kNoticeMs);
    EXPECT_TRUE(dialog->notice().isEmpty());
    dialog->toggleDefault(0);
    ASSERT_TRUE(waitUntil([&] { return !dialog->notice().isEmpty(); }));
    EXPECT_EQ(dialog->notice(), QStringLiteral("Lane 77 removed from defaults"));
    ASSERT_TRUE(waitUntil([&] { return !dialog->devices().first().toMap().value("isDefault").toBool(); }));
    EXPECT_TRUE(runTask(repository->getDefaultDevices()).isEmpty());
}

TEST_F(ScanDialogStateTest, OpenedAgainBeforeItsClosingWasHandedOnEachOpeningEndsOnceWithItsOwnResult)
{
    // The link returns and the dialog closes inside the clock's jump; recovery opens it again in
    // the same turn of the event loop, and the new opening chooses at once.
    open(true);
    const std::shared_ptr<Run> first = run;
    linkReturns();
    advanceAfterWork(clock.clock(), ScanDialogState::kReconnectedCloseMs);
    EXPECT_FALSE(dialog->isOpen());
    linkDrops();
    open(true);
    const std::shared_ptr<Run> second = run;
    dialog->stop();
    dialog->setFinds({{kRangeSender, 10901}}, {QStringLiteral("Lane 1")});
    advanceAfterWork(clock.clock(), ScanDialogState::kAutoSelectMs);
    EXPECT_FALSE(dialog->isOpen());
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    EXPECT_FALSE(first->result);
    ASSERT_TRUE(second->result);
    EXPECT_EQ(second->result->address, kRangeSender);
    // Nothing is left to arrive for either of them.
    QCoreApplication::processEvents();
    advanceAfterWork(clock.clock(), 10'500);
    QCoreApplication::processEvents();
}

TEST_F(ScanDialogStateTest, TheAutomaticScanOpensAgainAfterItClosedAsOftenAsRecoveryAsks)
{
    // Closed by its own choice, by the shooter and by the link's return, then opened again while
    // the earlier scan's result wait still runs; seconds pass between the openings.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        open(true);
        reply(kRangeReply, kRangeSender);
        advanceAfterWork(clock.clock(), ScanDialogState::kAutoSelectWhileScanningMs);
        ASSERT_TRUE(waitUntil([&] { return run->done; }));
        ASSERT_TRUE(run->result);
        EXPECT_EQ(run->result->address, kRangeSender);
        advanceAfterWork(clock.clock(), 4000);

        open(true);
        dialog->markInteracted();
        advanceAfterWork(clock.clock(), 3000);
        dialog->rescan();
        advanceAfterWork(clock.clock(), 3000);
        dialog->close();
        ASSERT_TRUE(waitUntil([&] { return run->done; }));
        EXPECT_FALSE(run->result);

        open(true);
        linkReturns();
        advanceAfterWork(clock.clock(), ScanDialogState::kReconnectedCloseMs);
        ASSERT_TRUE(waitUntil([&] { return run->done; }));
        advanceAfterWork(clock.clock(), 6000);
        linkDrops();
    }
}
