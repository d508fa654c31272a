// The system, LED and paper sheets and the firmware panel against the fake target: each button's
// command on the wire in its key order, the delayed LED restore and exit, the admin operations
// claimed only when written, and the firmware update checked before anything is sent.

#include "operator_link_fixture.h"

#include "core/clock.h"
#include "link/ota_service.h"
#include "maintenance/led/led_controls_state.h"
#include "maintenance/paper/paper_controls_state.h"
#include "maintenance/system/firmware_panel_state.h"
#include "maintenance/system/test_controls_state.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using Json = nlohmann::ordered_json;

// Adds to the link fixture what the sheets need from the application: a clock that can be moved by
// hand, a count of exits and the holder of delayed actions.
class Sheets : public OperatorLinkTest
{
protected:
    // The virtual clock takes over once the link is up (its identification ran on real time).
    void connectWithVirtualTime()
    {
        connectTarget();
        clock.emplace();
    }

    // Lets the link do all it can while the virtual clock stands, then moves the clock on and hands
    // on what its timers started.
    void advance(qint64 ms)
    {
        // Events go first so that timers still to be started begin at the present virtual time.
        // Started after the step, they would count from the later time and fire late.
        handleEvents();
        clock->clock().advance(ms);
        handleEvents();
    }

    // Empty until a test calls emplace, so tests without delays stay on real time. Both advance()
    // and runTransfer() dereference it and need it filled before.
    std::optional<ScopedVirtualClock> clock;
    int exits = 0;
    // Belongs to the fixture and not to a sheet, so an action that is pending here can still run
    // after its sheet is destroyed.
    DelayedActions delayed;
};

TEST_F(Sheets, SystemButtonsSendTheirCommandsAndTheLedTestRestoresAfterTwentySeconds)
{
    connectWithVirtualTime();
    TestControlsState sheet(true, *link, 1090, [this] { ++exits; }, delayed);
    // Five presses without a pause; the bytes below show one command for each label, in the order
    // pressed.
    for (const char *label : {"Turn On Machine", "Restart Target", "Connection Check", "Test Paper", "Test LED"})
        sheet.press(QString::fromLatin1(label));
    EXPECT_EQ(receivedUpToSentinel(), QByteArray(R"({"GET_NAME":0}{"RESET":0}{"ECHO":0}{"TEST":6}{"TEST":14})"));
    // Located by its index because the order matters: the line naming the button has to follow
    // directly after the line with the command sent. If nothing follows, value() gives an empty
    // string and the check fails without reading out of range.
    const qsizetype paper = log.indexOf(QStringLiteral(R"(Sent test command: {"TEST":6})"));
    ASSERT_GE(paper, 0);
    EXPECT_EQ(log.value(paper + 1), QStringLiteral("Sent command: Test Paper"));
    EXPECT_TRUE(log.contains(QStringLiteral("LED test initiated - will restore to 75% brightness after completion")));

    // Emptied before each step, so what is then looked at was sent within that step and not by the
    // buttons above.
    target.clearReceived();
    // Stops 100 ms short of the restore, and the second step covers exactly the rest, which pins
    // the delay from both sides.
    advance(TestControlsState::kLedRestoreMs - 100);
    EXPECT_FALSE(receivedUpToSentinel().contains("LED_BRIGHT"));
    target.clearReceived();
    advance(100);
    EXPECT_EQ(receivedAfter("LED_BRIGHT"), QByteArray(R"({"LED_BRIGHT":75})"));
    EXPECT_TRUE(log.contains(QStringLiteral(">> LED test completed - brightness restored to 75%")));
    // None of the five buttons may end the application; that is left to the shutdown button.
    EXPECT_EQ(exits, 0);
}

TEST_F(Sheets, ShutdownSendsByeThenExitsAfterOneAndAHalfSecondsEvenWhenTheSheetIsGone)
{
    connectWithVirtualTime();
    auto sheet = std::make_unique<TestControlsState>(true, *link, 1090, [this] { ++exits; }, delayed);
    sheet->press(QStringLiteral("Shutdown Machine"));
    // The sheet is gone before any time passes. The exit still has to come, which works because
    // the delayed action is held by the fixture and the callback captures the fixture, not the
    // sheet.
    sheet.reset();
    EXPECT_EQ(receivedAfter(R"({"BYE":0})"), QByteArray(R"({"BYE":0})"));
    EXPECT_TRUE(log.contains(QStringLiteral("Device shutdown initiated - App will exit in 1500ms")));
    // One millisecond before the announced 1500 nothing may happen; the single step after it
    // brings exactly one exit.
    advance(1499);
    EXPECT_EQ(exits, 0);
    advance(1);
    EXPECT_EQ(exits, 1);
}

TEST_F(Sheets, RenameAndFactoryResetAreClaimedOnlyWhenWritten)
{
    connectWithVirtualTime();
    // The number given here is the one the factory reset sends as the value of INIT, so it differs
    // from the other tests' 1090 to show that it is passed through.
    TestControlsState sheet(true, *link, 4821, [this] { ++exits; }, delayed);
    QSignalSpy renamed(&sheet, &TestControlsState::nameUpdateSent);
    QSignalSpy reset(&sheet, &TestControlsState::factoryResetSent);
    QSignalSpy notices(&sheet, &TestControlsState::notice);
    sheet.setTargetName(5);
    sheet.factoryReset();
    EXPECT_EQ(receivedUpToSentinel(), QByteArray(R"({"NAME_ID":5}{"INIT":4821})"));
    ASSERT_EQ(renamed.size(), 1);
    // The signal carries the full name built from the number, padded to two digits: 5 becomes
    // LANE05.
    EXPECT_EQ(renamed[0][0].toString(), QStringLiteral("LANE05"));
    EXPECT_EQ(reset.size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Sending NAME_ID command with value: 5")));

    target.stopListening(); // the link's reconnection finds nothing
    target.closeClients();
    // The sheet was opened as connected and is not told otherwise, so the calls below pass its own
    // check and fail only at the write.
    ASSERT_TRUE(waitUntil([&] { return !handler->isConnected(); }));
    sheet.setTargetName(0);
    sheet.factoryReset();
    sheet.press(QStringLiteral("Shutdown Machine"));
    // Longer than the 1500 ms of a shutdown, so an exit that had been scheduled in spite of the
    // failed write would show up here.
    advance(2000);
    EXPECT_EQ(renamed.size(), 1);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(exits, 0) << "the application stays when the target was not told to shut down";
    // One notice for each of the three attempts over the lost link. The spy was attached before
    // the two successful operations, and those are not to add any.
    EXPECT_EQ(notices.size(), 3);
    // Still the two lines of the rename and the reset that were written; a failed operation must
    // not be logged as sent.
    EXPECT_EQ(log.filter(QStringLiteral("Sent command: ")).size(), 2);
}

TEST_F(Sheets, ASheetOpenedWithoutALinkSendsNothing)
{
    // The link itself is up, so an empty wire can only come from the false handed to each sheet
    // and not from a missing connection.
    connectTarget();
    TestControlsState sheet(false, *link, 1090, [this] { ++exits; }, delayed);
    sheet.press(QStringLiteral("Test LED"));
    sheet.setTargetName(3);
    sheet.factoryReset();
    // The save callback fails the test if it is called at all. FAIL() returns from the lambda
    // only, so the calls after it would still run.
    LedControlsState led(false, 40, *link, [](int) { FAIL() << "nothing to save"; });
    led.setPreset(99);
    led.release();
    PaperControlsState paper(false, 250, *link, [](const Json &) { FAIL() << "nothing to save"; });
    paper.applyPreset(0);
    paper.applyPaperTime();
    paper.applyStepTime();
    EXPECT_EQ(receivedUpToSentinel(), QByteArray());
}

TEST_F(Sheets, LedAndPaperSendTheirMapsInKeyOrderAndHandThemToTheSaves)
{
    connectTarget();
    QList<int> ledSaves;
    // Moving the slider sends nothing; release() sends the last value, rounded. Of 20, 41.6 and
    // 59.6 only 60 reaches the wire. A preset is sent at once.
    LedControlsState led(true, 75, *link, [&](int value) { ledSaves << value; });
    EXPECT_TRUE(led.presets()[2].toMap().value(QStringLiteral("selected")).toBool()) << "High shows selected at 75";
    led.setBrightness(20);
    led.setBrightness(41.6);
    led.setBrightness(59.6);
    led.release();
    led.setPreset(99);
    // Limited to 99 and, with no release after it, not sent: the 99 on the wire comes from the
    // preset.
    led.setBrightness(150);
    EXPECT_EQ(led.brightnessText(), QStringLiteral("99%")) << "no control gives 100";

    QList<Json> paperSaves;
    PaperControlsState paper(true, 250, *link, [&](const Json &sent) { paperSaves << sent; });
    QSignalSpy done(&paper, &PaperControlsState::done);
    // Sends the 250 the sheet was opened with, as a map of its own without step keys.
    paper.applyPaperTime();
    paper.applyPreset(1);
    // Changes only the sheet's value; applyStepTime() then sends 40 together with a zero paper
    // time and a step count of 1.
    paper.setStepTime(40);
    paper.applyStepTime();
    // 333 lies between 300 and 350 and goes to 350. It is set but not applied, so it is missing
    // from the maps below.
    paper.setPaperTime(333);
    EXPECT_EQ(paper.paperTime(), 350) << "whole steps of 50 ms";

    // Compared as raw bytes, so the order of the keys counts as well as their values.
    EXPECT_EQ(receivedUpToSentinel(), QByteArray(R"({"LED_BRIGHT":60}{"LED_BRIGHT":99}{"PAPER_TIME":250})"
                                                 R"({"PAPER_TIME":0,"STEP_TIME":15,"STEP_COUNT":1})"
                                                 R"({"PAPER_TIME":0,"STEP_TIME":40,"STEP_COUNT":1})"));
    EXPECT_EQ(ledSaves, (QList<int>{60, 99}));
    ASSERT_EQ(paperSaves.size(), 3);
    // The ordered JSON type keeps the keys as they were inserted, so the save is handed the same
    // text as was sent.
    EXPECT_EQ(paperSaves[1].dump(), R"({"PAPER_TIME":0,"STEP_TIME":15,"STEP_COUNT":1})");
    EXPECT_EQ(done.size(), 3);
    EXPECT_TRUE(log.contains(QStringLiteral(">> LED_BRIGHT:60")));
    EXPECT_TRUE(log.contains(QStringLiteral(">> PAPER_TIME:250 (V1)")));
    EXPECT_TRUE(log.contains(QStringLiteral(">> STEP_TIME:15, STEP_COUNT:1")));
    EXPECT_TRUE(log.contains(QStringLiteral(">> STEP_TIME:40, STEP_COUNT:1 (V2)")));
}

// --- Firmware ----------------------------------------------------------------------------------

class FirmwarePanel : public Sheets
{
protected:
    void SetUp() override
    {
        // The base prepares the link first. A failed ASSERT in SetUp keeps the test body from
        // running, while TearDown still runs, which is why it has to cope with pointers that are
        // still empty.
        Sheets::SetUp();
        ASSERT_TRUE(folder.isValid());
        service = std::make_unique<OtaService>(folder.path());
    }
    void TearDown() override
    {
        // The panel was built on the service and on the plain handler pointer, so it goes first,
        // then the service, and only then what the base owns.
        panel.reset();
        service.reset();
        Sheets::TearDown();
    }

    // An image of `length` bytes and its manifest (version 110 for models 1 to 3); `change`
    // edits the manifest.
    QByteArray writeFirmware(qsizetype length, const std::function<void(Json &)> &change = {})
    {
        QByteArray image(length, 'f');
        // Replaces the fill with a pattern that goes through all 256 byte values before it
        // repeats: byte 1 is 7, byte 37 is 259 and wraps to 3. A shifted or swapped piece
        // therefore changes the checksum.
        for (qsizetype i = 0; i < length; ++i)
            image[i] = char(i * 7);
        QFile file(folder.filePath(QStringLiteral("fw.bin")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        // Size and checksum are taken from the image just made, so an unedited manifest always
        // matches its file.
        Json manifest = {{"version", 110},
                         {"versionString", "1.1.0"},
                         {"filename", "fw.bin"},
                         {"size", length},
                         {"checksum", QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().toStdString()},
                         {"releaseNotes", "Faster shots"},
                         {"releaseDate", "2026-02-01"},
                         {"compatibleModels", {1, 2, 3}}};
        // Runs after the defaults and before the file is written, so a test can spoil a single
        // member and leave the rest valid. An empty function is skipped.
        if (change)
            change(manifest);
        QFile manifestFile(folder.filePath(QStringLiteral("manifest.json")));
        EXPECT_TRUE(manifestFile.open(QIODevice::WriteOnly));
        manifestFile.write(QByteArray::fromStdString(manifest.dump()));
        return image;
    }

    void openPanel(bool connected = true)
    {
        panel = std::make_unique<FirmwarePanelState>(connected, *service, handler.get());
        // The manifest is loaded asynchronously. When the file does not exist there is nothing to
        // wait for, and the second condition lets the wait end.
        ASSERT_TRUE(waitUntil([&] { return service->hasManifest() || !QFile::exists(folder.filePath("manifest.json")); }));
        // Hands on events still queued, so the panel's texts are up to date when the caller reads
        // them.
        QCoreApplication::processEvents();
    }

    // Lets the transfer run on the virtual clock until the panel leaves the progress view.
    void runTransfer()
    {
        // Every poll also moves the clock by 50 ms, since the transfer's timers stand still
        // otherwise. The phase is checked as well because the view alone could differ from
        // "progress" before the transfer has begun.
        ASSERT_TRUE(waitUntil([&] {
            clock->clock().advance(50);
            return panel->view() != QLatin1String("progress") && service->status().phase != OtaPhase::idle;
        })) << panel->view().toStdString();
    }

    QTemporaryDir folder;
    std::unique_ptr<OtaService> service;
    std::unique_ptr<FirmwarePanelState> panel;
};

TEST_F(FirmwarePanel, OffersTheUpdateOnlyWhenTheVersionsWereComparedAndRunsItToTheEnd)
{
    // Has to be set before connecting, because the target is asked for its identification while
    // the link comes up.
    target.answerIdentification(R"("MODEL":1,"TX_VERSION":109)");
    connectTarget();
    writeFirmware(10000);
    openPanel();
    EXPECT_EQ(panel->view(), QStringLiteral("idle"));
    // The number 109 is shown digit by digit as 1.0.9, and the manifest's 110 is the higher one,
    // so an update is offered.
    EXPECT_EQ(panel->currentVersionText(), QStringLiteral("Current Version: v1.0.9"));
    EXPECT_TRUE(panel->updateAvailable());
    EXPECT_TRUE(panel->updateEnabled());
    EXPECT_EQ(panel->updateText(), QStringLiteral("Update available: v1.1.0"));
    EXPECT_EQ(panel->statusLine(), QString());

    // Only now, since the connection and the loading of the manifest ran on real time.
    clock.emplace();
    target.answerFirmwareUpdate();
    panel->startUpdate();
    runTransfer();
    EXPECT_EQ(panel->view(), QStringLiteral("complete"));
    EXPECT_EQ(panel->completeText(), QStringLiteral("Firmware updated to 1.1.0"));
    panel->dismiss();
    EXPECT_EQ(panel->view(), QStringLiteral("idle"));
}

TEST_F(FirmwarePanel, AWrongChecksumStopsBeforeAnythingIsSentAndADropEndsInTheErrorView)
{
    target.answerIdentification(R"("MODEL":1,"TX_VERSION":109)");
    connectTarget();
    // As long as a SHA-256 in hex but not that of the image, so the mismatch shows only when the
    // image itself is hashed.
    writeFirmware(20000, [](Json &manifest) { manifest["checksum"] = std::string(64, 'a'); });
    openPanel();
    clock.emplace();
    target.answerFirmwareUpdate();
    panel->startUpdate();
    runTransfer();
    EXPECT_EQ(panel->view(), QStringLiteral("error"));
    EXPECT_FALSE(target.receivedBytes().contains("OTA_START")) << "refused before OTA_START";
    panel->dismiss();

    writeFirmware(20000);
    // The service still holds the manifest with the wrong checksum, so the rewritten one has to be
    // loaded before the second attempt.
    runTask(service->loadManifest());
    FakeOtaScript script;
    // Makes the fake target drop the connection during the transfer, after the start was accepted.
    script.closeAtChunk = 2;
    target.answerFirmwareUpdate(script);
    panel->startUpdate();
    runTransfer();
    EXPECT_EQ(panel->view(), QStringLiteral("error"));
    EXPECT_FALSE(panel->errorText().isEmpty());
    EXPECT_NE(panel->view(), QStringLiteral("complete"));
}

// What the target reports and what the manifest says, with the offer and the status line that have
// to follow from the two.
struct VersionCase
{
    const char *name;
    const char *identification; // the ECHO reply's members
    std::function<void(Json &)> manifest;
    // Only what the panel is told; the link is really connected in each case.
    bool connected;
    bool offered;
    const char *statusLine;
};

void PrintTo(const VersionCase &c, std::ostream *out)
{
    *out << c.name;
}

// The base is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FirmwareVersions : public FirmwarePanel, public ::testing::WithParamInterface<VersionCase>
{};

TEST_P(FirmwareVersions, SayUpToDateOnlyAfterAComparison)
{
    const VersionCase &c = GetParam();
    target.answerIdentification(c.identification);
    connectTarget();
    writeFirmware(1000, c.manifest);
    openPanel(c.connected);
    EXPECT_EQ(panel->updateAvailable(), c.offered);
    EXPECT_EQ(panel->statusLine(), QString::fromUtf8(c.statusLine));
}

// The offer follows the comparison of versions alone: Incompatible (model 1 against models 2 and
// 3) and Disconnected still expect it with 109 below 110. When no comparison is possible, as
// without a version or with an empty checksum, the line has to say why and must not claim the
// firmware is up to date.
INSTANTIATE_TEST_SUITE_P(
    Targets, FirmwareVersions,
    ::testing::Values(
        VersionCase{"Equal", R"("MODEL":1,"TX_VERSION":110)", {}, true, false, "Firmware is up to date"},
        VersionCase{"Below", R"("MODEL":1,"TX_VERSION":109)", {}, true, true, ""},
        VersionCase{"NoVersion", R"("MODEL":1)", {}, true, false, "The target did not report its firmware version"},
        VersionCase{"InvalidManifest", R"("MODEL":1,"TX_VERSION":109)", [](Json &m) { m["checksum"] = ""; }, true, false,
                    "The firmware manifest is not valid: no update can be checked"},
        VersionCase{"Incompatible", R"("MODEL":1,"TX_VERSION":109)", [](Json &m) { m["compatibleModels"] = {2, 3}; },
                    true, true, ""},
        VersionCase{"Disconnected", R"("MODEL":1,"TX_VERSION":109)", {}, false, true, ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
