// The operator's tools as a part of a real scoring screen: the LED long press opens the simulator
// behind its code, a 60-shot match is fired at a chosen total into the screen and stored, and the
// target's shots meanwhile are dropped; the toolbar's panel requests reach the tools.
// Virtual clock, real TCP on loopback, real database file; no QML.

#include "scoring_screen/home_screen_state.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/attempt_records.h"
#include "data/database_helper.h"
#include "data/settings_service.h"
#include "link/device_detection_service.h"
#include "link/ota_service.h"
#include "link/tcp_link_transport.h"
#include "maintenance/access/operator_code_state.h"
#include "maintenance/console/command_console_state.h"
#include "maintenance/led/led_controls_state.h"
#include "maintenance/operator_tools.h"
#include "maintenance/paper/paper_controls_state.h"
#include "maintenance/system/test_controls_state.h"
#include "maintenance/simulator/dev_tool_sheet_state.h"
#include "match/match_flow.h"
#include "match/match_store.h"
#include "scoring_screen/part_views.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/screen_part.h"

#include "fake_target.h"
#include "screen_services.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test calls start() or startMatchTime(), which build the screen on the services below,
// connect it to the fake target over loopback and return the tools that the registered part put
// among the screen's panels. The tools are used only while state lives.
class ToolsOnTheScreen : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        ASSERT_TRUE(target.listen(QHostAddress::LocalHost));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 4")"), QByteArrayLiteral("Lane 4"));
        // The database file lies under appDataPath(), so it is opened after the base's SetUp and
        // let go before the base's TearDown.
        database = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        store = std::make_unique<DatabaseMatchStore>(database->sessions());
        ota = std::make_unique<OtaService>(firmware.path());
        // The factory captures this and hands out plain pointers to the fixture's members, so
        // whatever it makes must go before they do. It reads ota when it runs, and ota is filled
        // just above.
        parts.add([this] {
            return std::make_unique<OperatorToolsPart>(OperatorToolsServices{.settings = &settings,
                                                                             .ota = ota.get(),
                                                                             .clock = &Clock::instance(),
                                                                             .attempts = &attempts,
                                                                             .dice = &dice,
                                                                             .exitApplication = [this] { ++exits; }});
        });
    }
    void TearDown() override
    {
        // The order matters: the screen holds a plain pointer to the store, and the store was
        // built on the database's sessions, so each goes before what it uses.
        state.reset();
        store.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    OperatorTools &start(MatchConfig config)
    {
        state = std::make_unique<HomeScreenState>(
            config, std::nullopt,
            withStandIns(HomeScreenState::Services{
                .store = store.get(), .transports = &transports, .settings = &settings, .parts = &parts}));
        state->initState();
        LinkSupervision &link = *state->linkSupervision();
        // The fake was told only an address to listen on, so its port is read back from it rather
        // than fixed here.
        link.setIpAddress(QStringLiteral("127.0.0.1"));
        link.setPort(target.port());
        // The task is run to its end here, so the link's state can be checked on the next line
        // without a wait.
        runTask(link.connectToTarget(state->matchFlow()->targetType(), config.eventType));
        EXPECT_TRUE(link.isConnected());
        QVariantList panels = state->parts()->panels();
        EXPECT_EQ(panels.size(), 1);
        // Each panel is a map whose "state" entry holds the part's object. An empty list, a
        // missing entry or an object of another class all end as a null pointer here, which the
        // next check reports.
        auto *tools = qobject_cast<OperatorTools *>(panels.value(0).toMap().value(QStringLiteral("state")).value<QObject *>());
        EXPECT_NE(tools, nullptr);
        return *tools;
    }

    // A 60-shot air pistol match in its match time.
    OperatorTools &startMatchTime()
    {
        MatchConfig config = MatchConfig::fromMode(MatchMode::match60, std::nullopt);
        // Set before start(), which passes the event type both to the screen and to the
        // connection.
        config.eventType = EventType::airPistol10m;
        OperatorTools &tools = start(config);
        // The phase is set by hand, so the tests need not play through what comes before the
        // match.
        state->matchFlow()->clock()->setCurrentPhase(MatchPhase::match);
        return tools;
    }

    // Members are destroyed in reverse order: the clock is made first and goes last, while the
    // screen, declared last, goes before everything it points to.
    ScopedVirtualClock clock;
    DeviceDetectionService detection;
    FakeTarget target;
    TcpLinkTransportFactory transports;
    QTemporaryDir firmware;
    SettingsService settings;
    MemoryAttemptRecords attempts;
    RandomSource dice{21};
    int exits = 0;
    ScreenPartRegistry parts;
    std::unique_ptr<OtaService> ota;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<DatabaseMatchStore> store;
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(ToolsOnTheScreen, TheSimulatorFiresAMatchAtAChosenTotalThatIsStoredWhileTargetShotsAreDropped)
{
    OperatorTools &tools = startMatchTime();
    MatchFlow &flow = *state->matchFlow();

    // The LED icon's long press asks for the developer tool's code: set once, then entered.
    OperatorCodeState *code = nullptr;
    // The lambda runs directly inside the signal, so code is already set when hold() returns. The
    // cast gives null for a sheet of any other kind, so a later request of that kind would clear
    // it.
    QObject::connect(&tools, &OperatorTools::sheetRequested, [&](const QUrl &, QObject *c) { code = qobject_cast<OperatorCodeState *>(c); });
    tools.hold(QStringLiteral("ledTool"));
    ASSERT_NE(code, nullptr);
    ASSERT_TRUE(code->needsSetup());
    // Setting the code does not let the operator in: it reports CodeSet, and the same code must
    // then be submitted to be Granted.
    ASSERT_EQ(code->setCode(QStringLiteral("Kzqr48213"), QStringLiteral("Kzqr48213")), OperatorCodeState::SubmitOutcome::CodeSet);
    ASSERT_EQ(code->submit(QStringLiteral("Kzqr48213")), OperatorCodeState::SubmitOutcome::Granted);

    DevToolSheetState *sheet = qobject_cast<DevToolSheetState *>(tools.make(QStringLiteral("simulator"), QStringLiteral("sheet")));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->targetShotCount(), 60);
    sheet->setMode(DevToolSheetState::targetScore);
    // The sheet's fields are written by property name and hold text, as typed input would. Sixty
    // nines make 540 and sixty tens 600, so 587 cannot come from one ring value repeated.
    sheet->setProperty("targetText", QStringLiteral("587"));
    sheet->setProperty("delayIndex", 1); // one second
    sheet->fire();
    ASSERT_EQ(sheet->errorText(), QString());
    ASSERT_TRUE(tools.isFiring());

    // A shot of the target during the run is dropped; the run goes on a shot a second. The events
    // between two steps of the clock carry the target's shot in and each simulated shot through.
    target.sendShot(0.5, 0.5);
    // Steps of 500 ms are half the delay between shots. With the first shot at once, the other 59
    // need 59,000 ms, about 118 steps.
    ASSERT_TRUE(waitUntil(clock.clock(), 500, [&] { return flow.clock()->currentPhase() == MatchPhase::complete; }))
        << flow.book()->matchShotsFired() << " shots";
    // The count alone would not reveal a target shot that slipped in, as the match would still end
    // at sixty; it would have taken a simulated shot's place, and the total could then miss 587.
    EXPECT_EQ(flow.book()->matchShotsFired(), 60);
    EXPECT_EQ(flow.book()->totalScore(), 587);
    EXPECT_FALSE(tools.isFiring());

    // Both conditions are needed: a change may be waiting while no save is running. Reading the
    // session earlier could find an older state of the match.
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }));
    const std::optional<Session> stored = runTask(database->sessions().getSessionById(flow.sessionId()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(int(stored->totalScore), 587);
    EXPECT_EQ(stored->status, QStringLiteral("complete"));

    // After the run a target shot is handled again (here: the match is complete).
    target.sendShot(0.5, 0.5);
    // The log is watched because the shot count of a complete match cannot show that the shot
    // arrived.
    ASSERT_TRUE(waitUntil([&] {
        return state->messageLog()->messages().contains(QStringLiteral("Shot ignored - match is already complete"));
    }));
}

// While the simulator fires, the toolbar's LED stops it and opens nothing; the target's shots
// count again at once. The next LED press opens the sheet.
TEST_F(ToolsOnTheScreen, TheLedStopsTheSimulatorWhileItFiresAndOpensNothing)
{
    OperatorTools &tools = startMatchTime();
    MatchFlow &flow = *state->matchFlow();
    int sheets = 0;
    // The comparison adds one for an LED sheet and nothing for any other, so other requests do not
    // disturb the count.
    QObject::connect(&tools, &OperatorTools::sheetRequested, [&](const QUrl &, QObject *s) { sheets += qobject_cast<LedControlsState *>(s) != nullptr; });

    // The sheet's state is made directly, so this test needs neither the long press nor the code.
    DevToolSheetState *sheet = qobject_cast<DevToolSheetState *>(tools.make(QStringLiteral("simulator"), QStringLiteral("sheet")));
    ASSERT_NE(sheet, nullptr);
    sheet->setProperty("delayIndex", 1); // one second
    sheet->fire();
    ASSERT_EQ(sheet->errorText(), QString());
    // The virtual clock is not advanced here, so only the shot that needs no delay can arrive; the
    // next is due 1000 ms later.
    ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == 1; })) << "the first shot goes at once";
    ASSERT_TRUE(tools.isFiring());

    // The tap counts as handled, returning true, even though it only stops the run.
    EXPECT_TRUE(tools.tap(QStringLiteral("ledTool")));
    EXPECT_FALSE(tools.isFiring());
    EXPECT_EQ(sheets, 0);
    // Three seconds would bring three more shots at one a second, so a count still at 1 shows that
    // no timer was left running.
    advanceAfterWork(clock.clock(), 3000);
    EXPECT_EQ(flow.book()->matchShotsFired(), 1) << "the run has stopped";

    target.sendShot(0.5, 0.5);
    // One simulated shot and one from the target make 2. The target's shot comes over TCP, so it
    // needs a wait.
    ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == 2; })) << "a target shot is taken again";
    EXPECT_TRUE(tools.tap(QStringLiteral("ledTool")));
    EXPECT_EQ(sheets, 1);
}

TEST_F(ToolsOnTheScreen, TheToolbarsPanelRequestsReachTheToolsAndTheirSendsReachTheTarget)
{
    OperatorTools &tools = start(MatchConfig::fromMode(MatchMode::practice, std::nullopt));
    LedControlsState *led = nullptr;
    PaperControlsState *paper = nullptr;
    TestControlsState *system = nullptr;
    // One handler serves all three sheets: each request sets the pointer of its own type and
    // leaves the others as they were.
    QObject::connect(&tools, &OperatorTools::sheetRequested, [&](const QUrl &, QObject *s) {
        if (auto *sheet = qobject_cast<LedControlsState *>(s))
            led = sheet;
        if (auto *sheet = qobject_cast<PaperControlsState *>(s))
            paper = sheet;
        if (auto *sheet = qobject_cast<TestControlsState *>(s))
            system = sheet;
    });
    // The LED sheet opens at the stored brightness.
    settings.saveLedBrightness(60);
    EXPECT_TRUE(tools.tap(QStringLiteral("ledTool")));
    ASSERT_TRUE(waitUntil([&] { return led != nullptr; }));
    EXPECT_EQ(led->brightness(), 60);
    EXPECT_TRUE(tools.tap(QStringLiteral("paperTool")));
    EXPECT_TRUE(tools.tap(QStringLiteral("systemTool")));
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(led->isConnected());

    // Clears what connecting left behind, so the ECHO awaited below can only be one sent from here
    // on.
    target.clearReceived();
    led->setPreset(50);
    paper->applyPreset(3);
    system->press(QStringLiteral("Connection Check"));
    // TCP keeps the order of the bytes, so once the last command has arrived the two before it
    // have as well.
    ASSERT_TRUE(target.waitForReceived(R"({"ECHO":0})"));
    // The commands follow each other with no separator, and matching them as one run also shows
    // that nothing was sent between them. Paper preset 3 becomes a STEP_TIME of 50.
    EXPECT_TRUE(target.receivedBytes().contains(R"({"LED_BRIGHT":50}{"PAPER_TIME":0,"STEP_TIME":50,"STEP_COUNT":1}{"ECHO":0})"))
        << target.receivedBytes().toStdString();
    // The stored value was 60, so reading 50 shows that the preset was saved as well as sent.
    ASSERT_TRUE(waitUntil([&] { return settings.getLedBrightness() == 50; })) << "the LED save reached the settings";

    // The System button's long press opens the console's code ten seconds later.
    bool consoleAsked = false;
    QObject::connect(&tools, &OperatorTools::sheetRequested, [&](const QUrl &, QObject *s) { consoleAsked = qobject_cast<OperatorCodeState *>(s) != nullptr; });
    tools.hold(QStringLiteral("systemTool"));
    // Stops one millisecond short of the delay, at 9,999 of 10,000 ms; the single millisecond
    // after it must then bring the request, which pins the limit from both sides.
    advanceAfterWork(clock.clock(), CommandConsoleState::kAccessDelayMs - 1);
    EXPECT_FALSE(consoleAsked);
    advanceAfterWork(clock.clock(), 1);
    EXPECT_TRUE(consoleAsked);
}

} // namespace
