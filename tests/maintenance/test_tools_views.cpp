// The operator's tools on the scoring screen's view, as the toolbar opens them: the LED, paper
// and system sheets with the firmware panel in each of its states, the simulator behind the LED
// icon's long press, and the command console behind the System button's long press with its
// filters, cards and admin panel, at a phone's, a desktop's and a TV's size, in a window of the
// application's dark theme; every text of each view legible in both of the screen's themes. Any
// QML warning fails a test; with TARVEX_SCREENSHOT_DIR set, each state is photographed there.

#include "maintenance/console/command_console_state.h"
#include "maintenance/operator_tools.h"

#include "../scoring_screen/home_screen_view_fixture.h"
#include "scoring_screen/message_log.h"
#include "core/random_source.h"
#include "data/attempt_records.h"
#include "data/settings_service.h"
#include "link/ota_service.h"
#include "quick_view_support.h"
#include "scoring_screen/screen_part.h"
#include "screen_audit.h"
#include "ui/shell_settings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <nlohmann/json.hpp>

#include <vector>

Q_IMPORT_QML_PLUGIN(Tarvex_MaintenancePlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

// The scoring screen's host as the application's window is: the popups over the screen take the
// window's dark theme and blue accent.
QByteArray applicationHost()
{
    QByteArray host = homescreen::kHost;
    host.replace("import QtQuick.Controls\n", "import QtQuick.Controls\nimport QtQuick.Controls.Material\n");
    host.replace("ApplicationWindow {\n", "ApplicationWindow {\n    Material.theme: Material.Dark\n    Material.accent: Material.Blue\n");
    return host;
}

class ToolsViewsTest : public HomeScreenViewsTest
{
protected:
    void SetUp() override
    {
        HomeScreenViewsTest::SetUp();
        // A theme that can be switched: its choice is kept in the temporary home's settings.
        theme.reset();
        theme = std::make_unique<ThemeService>(&shellSettings);
        ThemeService::setInstance(theme.get());
        runTask(theme->initialize());
        ASSERT_TRUE(firmware.isValid());
        writeFirmware();
        ota = std::make_unique<OtaService>(firmware.path());
        parts.add([this] {
            return std::make_unique<OperatorToolsPart>(OperatorToolsServices{.settings = &settings,
                                                                             .ota = ota.get(),
                                                                             .clock = &clock.clock(),
                                                                             .attempts = &attempts,
                                                                             .dice = &dice,
                                                                             .exitApplication = [this] { ++exits; }});
        });
    }
    void TearDown() override
    {
        HomeScreenViewsTest::TearDown(); // the screen goes before the services its tools hold
        ota.reset();
    }

    // An image of five chunks with its manifest: version 1.1.0 for models 1 and 2. The panel's
    // test stops answering at the third chunk, so the image must go past it.
    void writeFirmware()
    {
        const QByteArray image(4 * OtaService::kChunkSize + 500, 'f');
        QFile file(firmware.filePath(QStringLiteral("fw.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        const nlohmann::ordered_json manifest = {
            {"version", 110},
            {"versionString", "1.1.0"},
            {"filename", "fw.bin"},
            {"size", image.size()},
            {"checksum", QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().toStdString()},
            {"releaseNotes", "Steadier paper advance"},
            {"releaseDate", "2026-02-01"},
            {"compatibleModels", {1, 2}}};
        QFile manifestFile(firmware.filePath(QStringLiteral("manifest.json")));
        ASSERT_TRUE(manifestFile.open(QIODevice::WriteOnly));
        manifestFile.write(QByteArray::fromStdString(manifest.dump()));
    }

    // A screen with the tools, connected over loopback to a target that reports model 1 with
    // firmware 1.0.9.
    void makeConnected(MatchConfig config, QSize size)
    {
        smoke.reset();
        state.reset();
        target = std::make_unique<FakeTarget>();
        ASSERT_TRUE(target->listen(QHostAddress::LocalHost));
        target->answerIdentification(QByteArrayLiteral(R"("MODEL":1,"TX_VERSION":109,"NAME":"Lane 2")"),
                                     QByteArrayLiteral("Lane 2"));
        state = std::make_unique<HomeScreenState>(std::move(config), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                                         .transports = &tcp,
                                                                                         .theme = theme.get(),
                                                                                         .battery = &battery,
                                                                                         .programmes = programmes,
                                                                                         .parts = &parts}));
        state->initState();
        LinkSupervision &link = *state->linkSupervision();
        link.setIpAddress(QStringLiteral("127.0.0.1"));
        link.setPort(target->port());
        runTask(link.connectToTarget(state->matchFlow()->targetType(), state->matchFlow()->config().eventType));
        ASSERT_TRUE(link.isConnected());
        ASSERT_TRUE(waitUntil([&] { return link.connectionHandler()->deviceInfo().has_value(); }));
        showAsTheApplication(size);
        target->clearReceived();
    }

    void showAsTheApplication(QSize size)
    {
        smoke.reset(); // one message handler at a time
        smoke = std::make_unique<QmlSmoke>();
        QObject *root = smoke->loadData(applicationHost(), size);
        ASSERT_NE(root, nullptr) << smoke->problems().join(u'\n').toStdString();
        root->setProperty("screen", QVariant::fromValue(state.get()));
        ASSERT_TRUE(quick_view::activated(*smoke));
        ASSERT_TRUE(atRest()) << "the screen never came to rest";
    }

    // The screen in the dark or the light theme.
    void setDarkTheme(bool dark)
    {
        if (theme->isDarkMode() != dark)
            runTask(theme->toggleTheme());
        ASSERT_EQ(theme->isDarkMode(), dark);
    }

    // The code a dialog asks for, set first when none is.
    void enterCode(const char *dialog, const QString &code)
    {
        ASSERT_TRUE(isOpen(dialog)) << dialog;
        if (item("newCodeField") && item("newCodeField")->isVisible()) {
            setAndEnterCode(dialog, code);
            return;
        }
        ASSERT_TRUE(quick_view::activated(smoke->window()));
        ASSERT_TRUE(waitUntil([&] { return item("codeField")->hasActiveFocus(); }));
        quick_view::type(smoke->window(), code);
        key(Qt::Key_Return);
    }

    // Every text shown is legible on what is drawn behind it, and none is cut.
    void expectLegible(const QString &view)
    {
        ASSERT_TRUE(atRest()) << view.toStdString();
        const screen_audit::Scene scene(smoke->window());
        const QStringList faults = scene.lowContrast(screen_audit::inDisabledItem) + scene.elided();
        EXPECT_TRUE(faults.isEmpty()) << view.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        screenshot(view);
    }

    // Tab reaches the named control and the keyboard's focus on it is seen.
    void expectFocusMarked(const char *name)
    {
        ASSERT_TRUE(quick_view::tabTo(*smoke, QString::fromLatin1(name), 40));
        ASSERT_TRUE(atRest());
        const QStringList unmarked = screen_audit::Scene(smoke->window()).unmarkedFocus();
        EXPECT_TRUE(unmarked.isEmpty()) << name << ": " << unmarked.join(u'\n').toStdString();
    }

    void clickNamed(const char *name)
    {
        QQuickItem *found = item(name);
        ASSERT_NE(found, nullptr) << name;
        click(found);
    }

    // A press held long enough for the toolbar's long-press action.
    void longPress(const char *name)
    {
        QQuickItem *found = quick_view::clickable(smoke->window(), QString::fromLatin1(name));
        ASSERT_NE(found, nullptr) << name;
        ASSERT_TRUE(quick_view::longPress(smoke->window(), found));
        ASSERT_TRUE(smoke->nextFrame());
    }

    // Sets the code of a dialog that asks for its first one, then enters it, by the keyboard.
    void setAndEnterCode(const char *dialog, const QString &code)
    {
        ASSERT_TRUE(isOpen(dialog)) << dialog;
        ASSERT_TRUE(quick_view::activated(smoke->window())); // a test beside it may hold the activation
        ASSERT_TRUE(waitUntil([&] { return item("newCodeField")->hasActiveFocus(); }));
        quick_view::type(smoke->window(), code);
        key(Qt::Key_Return);
        quick_view::type(smoke->window(), code);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return item("codeField") && item("codeField")->isVisible(); }));
        ASSERT_TRUE(quick_view::activated(smoke->window())); // a test beside it may hold the activation
        ASSERT_TRUE(waitUntil([&] { return item("codeField")->hasActiveFocus(); }));
        quick_view::type(smoke->window(), code);
        key(Qt::Key_Return);
    }

    bool received(const QByteArray &bytes) const
    {
        return target->waitForReceived(bytes);
    }

    QString shot(const QSize size, const char *what) const
    {
        return QString::fromLatin1(what) + QLatin1Char('-') + sizeName(size);
    }

    QSettingsShellSettings shellSettings;
    QTemporaryDir firmware;
    std::unique_ptr<OtaService> ota;
    SettingsService settings;
    MemoryAttemptRecords attempts;
    RandomSource dice{11};
    int exits = 0;
    ScreenPartRegistry parts;
    TcpLinkTransportFactory tcp;
    std::unique_ptr<FakeTarget> target;
};

TEST_F(ToolsViewsTest, TheToolbarOpensTheLedPaperAndSystemSheetsAtEverySize)
{
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        makeConnected(MatchConfig::fromMode(MatchMode::practice, std::nullopt), size);

        // The tools' buttons stand first in the toolbar, in their order, spaced evenly with the
        // screen's own buttons: the same gap between each two.
        std::vector<double> gaps;
        const QQuickItem *before = nullptr;
        for (const char *name : {"systemTool", "ledTool", "paperTool", "trainingTool", "reviewTool"}) {
            const QQuickItem *button = item(name);
            ASSERT_NE(button, nullptr) << name;
            if (before) {
                const double left = before->mapToScene(QPointF(before->width(), 0)).x();
                gaps.push_back(button->mapToScene(QPointF(0, 0)).x() - left);
                EXPECT_GT(gaps.back(), 0.0) << name << " stands right of the button before it";
            }
            before = button;
        }
        for (const double gap : gaps)
            EXPECT_NEAR(gap, gaps.front(), 1.0);

        clickNamed("ledTool");
        ASSERT_TRUE(isOpen("ledSheet"));
        EXPECT_EQ(item("ledBrightnessText")->property("text").toString(), QStringLiteral("75%"));
        screenshot(shot(size, "tools-led"));
        clickNamed("ledPreset_Max");
        EXPECT_TRUE(received(R"({"LED_BRIGHT":99})"));
        clickNamed("ledDone");
        ASSERT_FALSE(isOpen("ledSheet"));

        clickNamed("paperTool");
        ASSERT_TRUE(isOpen("paperSheet"));
        screenshot(shot(size, "tools-paper"));
        clickNamed("paperPreset1");
        EXPECT_TRUE(received(R"({"PAPER_TIME":0,"STEP_TIME":15,"STEP_COUNT":1})"));
        ASSERT_FALSE(isOpen("paperSheet")) << "a preset closes the sheet";

        clickNamed("systemTool");
        ASSERT_TRUE(isOpen("systemSheet"));
        screenshot(shot(size, "tools-system"));
        // The sheet opens on Close, outside its body: End and Home scroll the body from there
        // (on a phone, where it has more than the sheet shows).
        if (size == QSize(400, 800)) {
            QQuickItem *body = item("systemSheetBody");
            ASSERT_GT(body->property("contentHeight").toDouble(), body->height() + 1);
            ASSERT_TRUE(waitUntil([&] { return item("systemSheetClose")->hasActiveFocus(); }));
            key(Qt::Key_End);
            EXPECT_TRUE(waitUntil([&] { return body->property("atYEnd").toBool(); })) << "End from Close";
            key(Qt::Key_Home);
            EXPECT_TRUE(waitUntil([&] { return body->property("atYBeginning").toBool(); })) << "Home from Close";
        }
        clickNamed("system_Connection Check");
        EXPECT_TRUE(received(R"({"ECHO":0})"));
        key(Qt::Key_Escape);
        ASSERT_FALSE(isOpen("systemSheet"));
        expectNoProblems();
    }
}

TEST_F(ToolsViewsTest, TheFirmwarePanelShowsEachStateOfAnUpdate)
{
    for (const QSize size : {QSize(400, 800), QSize(1280, 800)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        makeConnected(MatchConfig::fromMode(MatchMode::practice, std::nullopt), size);
        // The panel sits at the end of the sheet, whose height follows the panel's view: a press
        // scrolls there again and waits until the button stands inside the sheet's view.
        auto pressInPanel = [&](const char *name) {
            QQuickItem *body = item("systemSheetBody");
            ASSERT_NE(body, nullptr);
            QQuickItem *button = nullptr;
            QPointF last(-1, -1);
            ASSERT_TRUE(waitUntil([&] {
                body->setProperty("contentY", std::max(0.0, body->property("contentHeight").toDouble() - body->height()));
                smoke->nextFrame(); // the sheet's layout follows the panel's new view
                button = item(name);
                if (!button || !button->isVisible() || !button->isEnabled())
                    return false;
                const QRectF view = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
                const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
                const bool still = centre == last;
                last = centre;
                return still && view.contains(centre);
            })) << name;
            click(button);
        };
        auto shown = [&](const char *name) { return waitUntil([&] { return item(name) && item(name)->isVisible(); }); };
        clickNamed("systemTool");
        ASSERT_TRUE(isOpen("systemSheet"));
        ASSERT_TRUE(shown("updateFirmware"));
        EXPECT_EQ(item("firmwareCurrentVersion")->property("text").toString(), QStringLiteral("Current Version: v1.0.9"));
        screenshot(shot(size, "firmware-idle"));

        // The transfer stops being answered at its third chunk: the progress view holds.
        target->answerFirmwareUpdate({.silentFromChunk = 3});
        ASSERT_NO_FATAL_FAILURE(pressInPanel("updateFirmware"));
        ASSERT_TRUE(isOpen("firmwareConfirmation"));
        screenshot(shot(size, "firmware-confirm"));
        clickNamed("startUpdate");
        // The confirmation's fading dim still takes presses until it has gone.
        ASSERT_FALSE(isOpen("firmwareConfirmation"));
        ASSERT_TRUE(waitUntil([&] { return ota->status().currentChunk >= 3; }));
        ASSERT_TRUE(waitUntil([&] { return item("firmwareProgress") && item("firmwareProgress")->isVisible(); }));
        screenshot(shot(size, "firmware-progress"));

        // The target never answers: the run ends in the error view, with nothing claimed.
        clock.clock().advance(60000);
        ASSERT_TRUE(waitUntil([&] {
            clock.clock().advance(1000);
            return item("firmwareError") && item("firmwareError")->isVisible();
        }));
        EXPECT_FALSE(item("firmwareErrorText")->property("text").toString().isEmpty());
        screenshot(shot(size, "firmware-error"));
        ASSERT_NO_FATAL_FAILURE(pressInPanel("firmwareDismiss"));

        // A whole run to the complete view.
        ASSERT_TRUE(shown("updateFirmware"));
        target->answerFirmwareUpdate();
        ASSERT_NO_FATAL_FAILURE(pressInPanel("updateFirmware"));
        ASSERT_TRUE(isOpen("firmwareConfirmation"));
        clickNamed("startUpdate");
        // The confirmation's fading dim still takes presses until it has gone.
        ASSERT_FALSE(isOpen("firmwareConfirmation"));
        ASSERT_TRUE(waitUntil([&] {
            clock.clock().advance(50);
            return item("firmwareComplete") && item("firmwareComplete")->isVisible();
        }));
        screenshot(shot(size, "firmware-complete"));
        ASSERT_NO_FATAL_FAILURE(pressInPanel("firmwareCompleteDismiss"));
        ASSERT_TRUE(shown("updateFirmware")) << "dismissed, the panel offers the update again";
        key(Qt::Key_Escape);
        ASSERT_FALSE(isOpen("systemSheet"));
        expectNoProblems();
    }
}

TEST_F(ToolsViewsTest, TheLedLongPressOpensTheSimulatorBehindItsCode)
{
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        MatchConfig config = MatchConfig::fromMode(MatchMode::match60, std::nullopt);
        config.eventType = EventType::airPistol10m;
        makeConnected(config, size);

        longPress("ledTool");
        ASSERT_TRUE(isOpen("devToolCodeDialog"));
        screenshot(shot(size, "devtool-code-setup"));
        setAndEnterCode("devToolCodeDialog", QStringLiteral("Kzqr48213"));
        ASSERT_TRUE(opens("simulatorSheet"));
        screenshot(shot(size, "simulator-manual"));
        EXPECT_EQ(item("simulatorShots")->property("text").toString(), QStringLiteral("60"));
        item("simulatorMode")->setProperty("currentIndex", 1);
        ASSERT_TRUE(smoke->nextFrame());
        clickNamed("simulatorFire");
        EXPECT_EQ(item("simulatorError")->property("text").toString(), QStringLiteral("Enter a valid target score"));
        screenshot(shot(size, "simulator-target-score"));
        key(Qt::Key_Escape);
        ASSERT_FALSE(isOpen("simulatorSheet"));

        // A wrong code names itself on the field and keeps the dialog open.
        longPress("ledTool");
        ASSERT_TRUE(isOpen("devToolCodeDialog"));
        quick_view::type(smoke->window(), QStringLiteral("Kzqr48214"));
        key(Qt::Key_Return);
        EXPECT_TRUE(isOpen("devToolCodeDialog"));
        EXPECT_EQ(item("codeError")->property("text").toString(), QStringLiteral("Wrong password"));
        screenshot(shot(size, "devtool-code-wrong"));
        key(Qt::Key_Escape);
        settings.setStoredCode(SettingsKeys::devToolAccessCode, QString()); // the next size sets it again
        attempts.write(QStringLiteral("dev_tool_access_code"), {});
        expectNoProblems();
    }
}

TEST_F(ToolsViewsTest, TheSystemLongPressOpensTheConsoleWithItsFiltersCardsAndAdminPanel)
{
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        makeConnected(MatchConfig::fromMode(MatchMode::practice, std::nullopt), size);
        MessageLog &log = *state->messageLog();
        log.addMessage(QStringLiteral(R"(>> SHOT JSON: {"shot":1,"x":1.25,"y":-0.5,"N":1204,"E":1188,"S":1210,"W":1195,"mode":"competition"})"));
        log.addMessage(QStringLiteral(">> SHOT DETECTED: Score=10.4* | x=1.25, y=-0.50 | distance=1.35"));
        log.addMessage(QStringLiteral(R"(>> SHOT JSON: {"shot":2,"x":0,"y":0,"miss":1})"));
        log.addMessage(QStringLiteral(">> MISS SHOT DETECTED: miss=1 -> Score=0"));
        log.addMessage(QStringLiteral(R"(>> SHOT JSON: {"S":3,"X":12.5,"Y":-3})"));
        log.addMessage(QStringLiteral("Status update: series 1 in progress"));
        log.addMessage(QStringLiteral(">> ERROR: Invalid shot data: missing x/y coordinates"));

        longPress("systemTool");
        EXPECT_FALSE(isOpen("consoleCodeDialog")) << "only after ten seconds";
        clock.clock().advance(CommandConsoleState::kAccessDelayMs);
        setAndEnterCode("consoleCodeDialog", QStringLiteral("QA417"));
        ASSERT_TRUE(opens("commandConsole"));
        ASSERT_TRUE(quick_view::activated(smoke->window())); // a test beside it may hold the activation
        ASSERT_TRUE(waitUntil([&] { return item("commandField")->hasActiveFocus(); }));
        screenshot(shot(size, "console-cards"));

        clickNamed("consoleSwitch");
        ASSERT_TRUE(item("consoleLines") && item("consoleLines")->isVisible());
        screenshot(shot(size, "console-shots-only"));
        clickNamed("shotsOnlyChip");
        screenshot(shot(size, "console-all-lines"));
        clickNamed("consoleFilter");
        quick_view::type(smoke->window(), QStringLiteral("error"));
        ASSERT_TRUE(smoke->nextFrame());
        EXPECT_EQ(item("consoleLines")->property("count").toInt(), 1);
        screenshot(shot(size, "console-filtered"));

        // A free command by the keyboard, then the admin panel behind its own password.
        item("commandField")->forceActiveFocus();
        quick_view::type(smoke->window(), QStringLiteral(R"({"ECHO":0})"));
        key(Qt::Key_Return);
        EXPECT_TRUE(received(R"({"ECHO":0})"));
        clickNamed("consoleMenuButton");
        ASSERT_TRUE(isOpen("consoleMenu"));
        clickNamed("adminPanelItem");
        setAndEnterCode("adminCodeDialog", QStringLiteral("mdtqs905"));
        ASSERT_TRUE(opens("adminPanel"));
        screenshot(shot(size, "console-admin"));
        clickNamed("admin_LED Test");
        EXPECT_TRUE(received(R"({"TEST":14})"));
        ASSERT_FALSE(isOpen("adminPanel")) << "a command closes the panel";
        key(Qt::Key_Escape);
        ASSERT_FALSE(isOpen("commandConsole"));
        for (const SettingsKeys::Key *code : {&SettingsKeys::connectionSettingsAccessCode, &SettingsKeys::consoleAdminPassword})
            settings.setStoredCode(*code, QString()); // the next size sets them again
        expectNoProblems();
    }
}

// A first code typed twice that is refused names the entry at fault: its message stands under
// that field, the keyboard goes back to it, and the other entry carries no message.
TEST_F(ToolsViewsTest, AFirstCodeRefusedSaysSoUnderTheEntryAtFault)
{
    struct Case
    {
        const char *code;
        const char *repeated;
        const char *field; // the entry at fault
        const char *next;  // the item laid out after it
        const char *error; // its message
        const char *other; // the other entry's message, not shown
        QString text;
    };
    const QString form = QStringLiteral("The code is two capital letters and three digits.");
    const Case cases[] = {
        {"ab123", "AB123", "newCodeField", "repeatCodeField", "newCodeError", "repeatCodeError", form},
        {"AB12", "AB12", "newCodeField", "repeatCodeField", "newCodeError", "repeatCodeError", form},
        {"AB123", "AB124", "repeatCodeField", "codeAccept", "repeatCodeError", "newCodeError",
         QStringLiteral("The two entries differ")},
    };
    for (const QSize size : kSizes) {
        makeConnected(MatchConfig::fromMode(MatchMode::practice, std::nullopt), size);
        for (const Case &c : cases) {
            SCOPED_TRACE(sizeName(size).toStdString() + " " + c.code + " then " + c.repeated);
            longPress("systemTool");
            clock.clock().advance(CommandConsoleState::kAccessDelayMs);
            ASSERT_TRUE(opens("consoleCodeDialog"));
            ASSERT_TRUE(quick_view::activated(smoke->window()));
            ASSERT_TRUE(waitUntil([&] { return item("newCodeField")->hasActiveFocus(); }));
            quick_view::type(smoke->window(), QString::fromLatin1(c.code));
            key(Qt::Key_Return);
            quick_view::type(smoke->window(), QString::fromLatin1(c.repeated));
            key(Qt::Key_Return);
            ASSERT_TRUE(atRest());
            EXPECT_TRUE(isOpen("consoleCodeDialog"));
            QQuickItem *error = item(c.error);
            ASSERT_NE(error, nullptr) << c.error;
            EXPECT_TRUE(error->isVisible());
            EXPECT_EQ(error->property("text").toString(), c.text);
            QQuickItem *other = item(c.other);
            EXPECT_TRUE(!other || !other->isVisible()) << c.other << " is shown too";
            // Under its field and above what follows it.
            QQuickItem *field = item(c.field);
            QQuickItem *next = item(c.next);
            const QRectF errorBox = error->mapRectToScene(QRectF(0, 0, error->width(), error->height()));
            const QRectF fieldBox = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
            const QRectF nextBox = next->mapRectToScene(QRectF(0, 0, next->width(), next->height()));
            EXPECT_GE(errorBox.top(), fieldBox.bottom() - 0.5);
            EXPECT_LE(errorBox.bottom(), nextBox.top() + 0.5);
            EXPECT_TRUE(field->hasActiveFocus()) << "the focus is on " << c.field;
            screenshot(shot(size, c.field) + QLatin1Char('-') + QString::fromLatin1(c.code));
            key(Qt::Key_Escape);
            ASSERT_FALSE(isOpen("consoleCodeDialog"));
        }
        expectNoProblems();
    }
}

// The console lets its state go as it closes, after its admin panel closed: the window resized
// afterwards (which resizes the closed panel) lays out no admin row already destroyed, and the
// panel opens whole again from the next console.
TEST_F(ToolsViewsTest, TheWindowResizesAfterTheConsoleAndItsAdminPanelClosed)
{
    makeConnected(MatchConfig::fromMode(MatchMode::practice, std::nullopt), QSize(1280, 800));
    const auto openAdminPanel = [&](bool setCodes) {
        longPress("systemTool");
        clock.clock().advance(CommandConsoleState::kAccessDelayMs);
        if (setCodes) {
            ASSERT_NO_FATAL_FAILURE(setAndEnterCode("consoleCodeDialog", QStringLiteral("QA417")));
        } else {
            ASSERT_NO_FATAL_FAILURE(enterCode("consoleCodeDialog", QStringLiteral("QA417")));
        }
        ASSERT_TRUE(opens("commandConsole"));
        clickNamed("consoleMenuButton");
        ASSERT_TRUE(isOpen("consoleMenu"));
        clickNamed("adminPanelItem");
        if (setCodes) {
            ASSERT_NO_FATAL_FAILURE(setAndEnterCode("adminCodeDialog", QStringLiteral("mdtqs905")));
        } else {
            ASSERT_NO_FATAL_FAILURE(enterCode("adminCodeDialog", QStringLiteral("mdtqs905")));
        }
        ASSERT_TRUE(opens("adminPanel"));
    };
    ASSERT_NO_FATAL_FAILURE(openAdminPanel(true));
    key(Qt::Key_Escape);
    ASSERT_FALSE(isOpen("adminPanel"));
    key(Qt::Key_Escape);
    ASSERT_FALSE(isOpen("commandConsole"));
    // The console's state is gone (deleted later).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QSize size : kSizes) {
        smoke->window()->resize(size);
        ASSERT_TRUE(quick_view::resized(smoke->window(), size));
    }
    ASSERT_NO_FATAL_FAILURE(openAdminPanel(false));
    EXPECT_NE(item("admin_LED Test"), nullptr) << "the admin rows are there again";
    expectNoProblems();
}

// Every text of every view of the tools, in the screen's dark and light themes at each size:
// legible on what is drawn behind it (what a field holds, its hint and its label included) and
// cut nowhere (the console's menu included); the console's view switches show the keyboard's focus.
TEST_F(ToolsViewsTest, EveryTextOfTheToolsIsLegibleInBothThemesAtEverySize)
{
    MatchConfig config = MatchConfig::fromMode(MatchMode::practice, std::nullopt);
    config.eventType = EventType::airPistol10m;
    for (const QSize size : kSizes)
        for (const bool dark : {true, false}) {
            const QString where = sizeName(size) + (dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
            SCOPED_TRACE(where.toStdString());
            ASSERT_NO_FATAL_FAILURE(setDarkTheme(dark));
            ASSERT_NO_FATAL_FAILURE(makeConnected(config, size));
            auto legible = [&](const char *view) { expectLegible(QStringLiteral("legible-%1-").arg(QLatin1String(view)) + where); };

            // The three sheets of the toolbar.
            clickNamed("ledTool");
            ASSERT_TRUE(isOpen("ledSheet"));
            legible("led");
            key(Qt::Key_Escape);
            ASSERT_FALSE(isOpen("ledSheet"));
            clickNamed("paperTool");
            ASSERT_TRUE(isOpen("paperSheet"));
            legible("paper");
            key(Qt::Key_Escape);
            ASSERT_FALSE(isOpen("paperSheet"));
            clickNamed("systemTool");
            ASSERT_TRUE(isOpen("systemSheet"));
            ASSERT_TRUE(waitUntil([&] { return item("updateFirmware") && item("updateFirmware")->isVisible(); }));
            legible("system");
            QQuickItem *body = item("systemSheetBody");
            body->setProperty("contentY", std::max(0.0, body->property("contentHeight").toDouble() - body->height()));
            legible("system-firmware");
            key(Qt::Key_Escape);
            ASSERT_FALSE(isOpen("systemSheet"));

            // The simulator, in both modes, with what its fields hold.
            longPress("ledTool");
            ASSERT_NO_FATAL_FAILURE(enterCode("devToolCodeDialog", QStringLiteral("Kzqr48213")));
            ASSERT_TRUE(opens("simulatorSheet"));
            legible("simulator-manual");
            item("simulatorMode")->setProperty("currentIndex", 1);
            item("simulatorTarget")->forceActiveFocus();
            quick_view::type(smoke->window(), QStringLiteral("587"));
            legible("simulator-target-score");
            key(Qt::Key_Escape);
            ASSERT_FALSE(isOpen("simulatorSheet"));

            // The console: its cards, its lines with the filter's hint, then with typed text, its
            // menu and its admin panel.
            state->messageLog()->addMessage(QStringLiteral(R"(>> SHOT JSON: {"shot":1,"x":1.25,"y":-0.5})"));
            state->messageLog()->addMessage(QStringLiteral(">> ERROR: Invalid shot data: missing x/y coordinates"));
            longPress("systemTool");
            clock.clock().advance(CommandConsoleState::kAccessDelayMs);
            ASSERT_NO_FATAL_FAILURE(enterCode("consoleCodeDialog", QStringLiteral("QA417")));
            ASSERT_TRUE(opens("commandConsole"));
            legible("console-cards");
            ASSERT_NO_FATAL_FAILURE(expectFocusMarked("gridSwitch"));
            ASSERT_NO_FATAL_FAILURE(expectFocusMarked("consoleSwitch"));
            key(Qt::Key_Space);
            ASSERT_TRUE(item("consoleLines") && item("consoleLines")->isVisible());
            legible("console-lines");
            clickNamed("shotsOnlyChip");
            clickNamed("consoleFilter");
            quick_view::type(smoke->window(), QStringLiteral("error"));
            item("commandField")->forceActiveFocus();
            quick_view::type(smoke->window(), QStringLiteral(R"({"ECHO":0})"));
            legible("console-typed");
            clickNamed("consoleMenuButton");
            ASSERT_TRUE(isOpen("consoleMenu"));
            legible("console-menu");
            clickNamed("adminPanelItem");
            ASSERT_NO_FATAL_FAILURE(enterCode("adminCodeDialog", QStringLiteral("mdtqs905")));
            ASSERT_TRUE(opens("adminPanel"));
            legible("console-admin");
            key(Qt::Key_Escape);
            ASSERT_FALSE(isOpen("adminPanel"));
            key(Qt::Key_Escape);
            ASSERT_FALSE(isOpen("commandConsole"));
            expectNoProblems();
        }
}

} // namespace
