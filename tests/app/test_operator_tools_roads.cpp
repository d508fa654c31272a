// The operator's tools through the application as main() builds it (its composition root and
// start, the real window under Xvfb, the fake target on the target's own address in the test
// network), by the keyboard alone: the LED slider's key steps, the firmware manifest read at each
// opening of the system sheet, and the focus mark on the sheets' controls.

#include "debug_console_sink.h"
#include "fake_target.h"
#include "firmware_release.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "screen_audit.h"
#include "wait.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "data/database_helper.h"
#include "data/settings_service.h"
#include "link/connection_handler.h"
#include "link/ota_service.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/screen_exit.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quick_view;

namespace {

class OperatorToolsRoadsTest : public RunningApplicationTest
{
protected:
    void SetUp() override
    {
        RunningApplicationTest::SetUp();
        if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
            GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
        {
            DatabaseHelper database;
            runTask(database.players().insertPlayer(completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"),
                                                                    EventType::airRifle10m)));
        }
        SettingsService settings;
        settings.setSafetyGuidelinesAccepted();
        settings.setRequirePin(false);
    }

    // The application started; the player's card, the practice card and "Start Match" by the
    // keyboard; the screen connected to a target of model 1 with firmware 1.0.9.
    HomeScreenState *openPractice()
    {
        EXPECT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"TX_VERSION":109,"NAME":"Lane 3")"),
                                    QByteArrayLiteral("Lane 3"));
        if (!start())
            return nullptr;
        HomeScreenState *state = startMatchByKeyboard(QStringLiteral("Anna Berg"), MatchMode::practice);
        if (!state)
            return nullptr;
        if (!waitUntil([&] { return state->linkSupervision()->isConnected(); }, 30000) || !target.waitForClient())
            return nullptr;
        if (!waitUntil([&] { return state->linkSupervision()->connectionHandler()->deviceInfo().has_value(); }))
            return nullptr;
        return state;
    }

    // The toolbar's button by Tab and Space; the sheet open with the keyboard in it.
    void openSheet(const char *tool, const char *sheet)
    {
        ASSERT_TRUE(tabTo(window, QString::fromLatin1(tool), 150));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QString::fromLatin1(sheet)); })) << sheet;
        ASSERT_TRUE(waitUntil([&] {
            QObject *popup = popupOf(focused(window));
            return popup && popup->objectName() == QLatin1String(sheet);
        })) << "no focus in " << sheet;
    }

    // Escape closes the sheet; it has faded out before anything opens again.
    void closeSheet(const char *sheet)
    {
        press(window, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] {
            for (QObject *popup : allNamed(window, QString::fromLatin1(sheet)))
                if (popup->property("visible").toBool())
                    return false;
            return true;
        })) << sheet;
    }

    // Tab reaches `control` inside the open sheet, and the keyboard's focus on it is seen.
    void expectReachedWithItsMark(const char *control)
    {
        ASSERT_TRUE(tabTo(window, QString::fromLatin1(control), 40));
        ASSERT_TRUE(atRest(window));
        const QStringList unmarked = screen_audit::Scene(window).unmarkedFocus();
        EXPECT_TRUE(unmarked.isEmpty()) << control << ": " << unmarked.join(u'\n').toStdString();
    }

    int logLines(HomeScreenState &state, const QString &line) const
    {
        return int(state.messageLog()->messages().count(line));
    }

    FakeTarget target;
};

// Each key step of the slider is one change: one {"LED_BRIGHT":n} on the wire, and one save of n
// into the settings and the player's row (the save says so once in the screen's log).
TEST_F(OperatorToolsRoadsTest, EachKeyStepOfTheLedSliderSendsAndSavesItsBrightnessOnce)
{
    HomeScreenState *state = openPractice();
    ASSERT_NE(state, nullptr);
    openSheet("ledTool", "ledSheet");
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("ledSlider")); })) << "the sheet opens on its slider";
    target.clearReceived();

    press(window, Qt::Key_Right);
    press(window, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return logLines(*state, QStringLiteral("LED brightness saved: 77%")) >= 1; }));
    // Everything sent and saved before it is in once the preset's command and save are.
    ASSERT_TRUE(tabTo(window, QStringLiteral("ledPreset_Mid"), 10));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return logLines(*state, QStringLiteral("LED brightness saved: 50%")) == 1; }));
    ASSERT_TRUE(target.waitForReceived(R"({"LED_BRIGHT":50})"));

    QStringList sent;
    for (const FakeTarget::Received &message : target.receivedMessages())
        if (message.data.contains("LED_BRIGHT"))
            sent << QString::fromUtf8(message.data);
    EXPECT_EQ(sent, (QStringList{R"({"LED_BRIGHT":76})", R"({"LED_BRIGHT":77})", R"({"LED_BRIGHT":50})"}))
        << sent.join(u' ').toStdString();
    for (const int brightness : {76, 77})
        EXPECT_EQ(logLines(*state, QStringLiteral("LED brightness saved: %1%").arg(brightness)), 1) << brightness;
    EXPECT_EQ(SettingsService().getLedBrightness(), 50);
    const std::optional<Player> stored = runTask(root->database().players().getPlayerById(QStringLiteral("anna")));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->hardwarePreferences.ledBrightness, 50);
    closeSheet("ledSheet");
}

// The panel reads the firmware folder at each opening of the system sheet, and says what it
// found once for each real read: an unchanged folder is not read again.
TEST_F(OperatorToolsRoadsTest, TheManifestIsReadOncePerChangeOfTheFirmwareFolder)
{
    QStringList lines;
    const DebugConsoleSink before = setDebugConsoleSink([&](const QString &line) {
        if (line.contains(QLatin1String("[OtaService]")))
            lines << line;
    });
    auto count = [&](const char *what) {
        return int(std::count_if(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(QLatin1String(what)); }));
    };
    HomeScreenState *state = openPractice();
    ASSERT_NE(state, nullptr);

    for (int opening = 0; opening < 3; ++opening) {
        openSheet("systemTool", "systemSheet");
        picture(QStringLiteral("system-no-manifest"));
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *line = findShown(window, QStringLiteral("firmwareStatusLine"));
            return line && line->property("text").toString() == QLatin1String("No firmware manifest available");
        })) << lines.join(u'\n').toStdString();
        closeSheet("systemSheet");
    }
    EXPECT_EQ(count("Error loading manifest"), 1) << lines.join(u'\n').toStdString();

    // A release placed in the folder is found at the next opening, and offered.
    ASSERT_FALSE(firmware_release::place(OtaService::applicationFirmwareFolder()).isEmpty());
    for (int opening = 0; opening < 2; ++opening) {
        openSheet("systemTool", "systemSheet");
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("updateFirmware")) != nullptr; }));
        closeSheet("systemSheet");
    }
    EXPECT_EQ(count("Loaded manifest"), 1) << lines.join(u'\n').toStdString();

    // Taken away again: read once more, and said once.
    ASSERT_TRUE(QFile::remove(QDir(OtaService::applicationFirmwareFolder()).filePath(OtaService::kManifestName)));
    openSheet("systemTool", "systemSheet");
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("updateFirmware")) == nullptr; }));
    closeSheet("systemSheet");
    EXPECT_EQ(count("Error loading manifest"), 2) << lines.join(u'\n').toStdString();
    setDebugConsoleSink(before);
}

// Tab lands on each control of the LED, paper and system sheets with its focus ring shown; Space
// on the paper sheet's "Cancel", seen focused, closes it.
TEST_F(OperatorToolsRoadsTest, TheSheetsMarkTheKeyboardsFocusOnEveryControl)
{
    ASSERT_FALSE(firmware_release::place(OtaService::applicationFirmwareFolder()).isEmpty());
    HomeScreenState *state = openPractice();
    ASSERT_NE(state, nullptr);
    const struct
    {
        const char *tool;
        const char *sheet;
        std::vector<const char *> controls;
    } sheets[] = {
        {"ledTool", "ledSheet", {"ledPreset_Low", "ledPreset_Mid", "ledPreset_High", "ledPreset_Max", "ledDone"}},
        {"systemTool", "systemSheet", {"systemSheetClose", "updateFirmware"}},
        {"paperTool", "paperSheet", {"paperPreset0", "stepSlider", "paperSlider", "paperCancel"}},
    };
    for (const auto &s : sheets) {
        SCOPED_TRACE(s.sheet);
        openSheet(s.tool, s.sheet);
        // The paper sheet opens on its first control as it reads, the first preset.
        if (QLatin1String(s.sheet) == QLatin1String("paperSheet")) {
            EXPECT_TRUE(focusIsIn(window, QStringLiteral("paperPreset0"))) << describe(focused(window));
        }
        for (const char *control : s.controls)
            ASSERT_NO_FATAL_FAILURE(expectReachedWithItsMark(control));
        picture(QString::fromLatin1(s.sheet) + QStringLiteral("-focus"));
        if (QLatin1String(s.sheet) != QLatin1String("paperSheet")) {
            closeSheet(s.sheet);
            // The focus is back on the sheet's tool, and seen there.
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QString::fromLatin1(s.tool)); }));
            EXPECT_TRUE(focused(window)->property("visualFocus").toBool()) << s.tool << " shows no focus";
        }
    }
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("paperSheet")); })) << "Cancel closes the sheet";
}

// A question before an act that ends or destroys something opens on its safe choice, marked, and
// Return answers the focused button: on Cancel it closes the question and nothing happens; on the
// act it acts. Escape on the scoring screen asks "Exit Tarvex"; the system sheet asks before
// "Restart Target" and "Shutdown Machine", its firmware panel before "Start Update".
TEST_F(OperatorToolsRoadsTest, ConfirmationsOpenOnCancelAndReturnAnswersTheFocusedButton)
{
    ASSERT_TRUE(firmware_release::place(appDataPath() + QStringLiteral("/firmware")).size() > 0);
    HomeScreenState *state = openPractice();
    ASSERT_NE(state, nullptr);
    const auto sent = [&](const char *command) {
        return std::any_of(target.receivedMessages().begin(), target.receivedMessages().end(),
                           [command](const FakeTarget::Received &m) { return m.data.contains(command); });
    };
    // Finds `dialog` open with the keyboard on `cancel`, marked, and answers it by Return there: it
    // closes, and the focus is back on `opener` (when a control opened it).
    const auto returnOnCancel = [&](const char *dialog, const char *cancel, const char *opener = nullptr) {
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QString::fromLatin1(dialog)) && noPopupMoving(window); })) << dialog;
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QString::fromLatin1(cancel)); }))
            << dialog << " opens with the focus on " << describe(focused(window));
        EXPECT_EQ(screen_audit::focusMarkMissing(window), QString()) << dialog;
        ASSERT_TRUE(focusIsIn(window, QString::fromLatin1(cancel)));
        picture(QString::fromLatin1(dialog) + QStringLiteral("-opened"));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QString::fromLatin1(dialog)); })) << "Return on Cancel leaves " << dialog << " open";
        if (opener) {
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QString::fromLatin1(opener)); }))
                << "after " << dialog << " the focus is on " << describe(focused(window));
        }
    };

    press(window, Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(returnOnCancel("exitDialog", "exitCancelButton"));
    EXPECT_FALSE(state->screenExit()->exiting()) << "Return on Cancel ended the application";
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("homeScreen")) != nullptr; }));

    openSheet("systemTool", "systemSheet");
    for (const char *button : {"system_Shutdown Machine", "system_Restart Target"}) {
        ASSERT_TRUE(tabTo(window, QString::fromLatin1(button), 40)) << button;
        press(window, Qt::Key_Space);
        ASSERT_NO_FATAL_FAILURE(returnOnCancel("systemConfirmation", "systemConfirmCancel", button));
    }
    ASSERT_TRUE(waitUntil([&] { QQuickItem *b = findShown(window, QStringLiteral("updateFirmware")); return b && b->isEnabled(); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("updateFirmware"), 40));
    press(window, Qt::Key_Space);
    ASSERT_NO_FATAL_FAILURE(returnOnCancel("firmwareConfirmation", "firmwareConfirmationCancel", "updateFirmware"));
    EXPECT_FALSE(sent("BYE") || sent("RESET")) << "Return on Cancel sent a command";
    EXPECT_TRUE(state->linkSupervision()->isConnected());

    // Tab reaches the act, and Return there answers it.
    ASSERT_TRUE(tabTo(window, QStringLiteral("system_Restart Target"), 40));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("systemConfirmCancel")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("systemConfirm"), 4));
    EXPECT_TRUE(focused(window)->property("visualFocus").toBool()) << "Restart shows no focus";
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("systemConfirmation")); }));
    ASSERT_TRUE(waitUntil([&] { return sent("RESET"); })) << "the target was told to restart";
}

} // namespace
