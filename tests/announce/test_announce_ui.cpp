/*
 * Drives the training controls sheet and the announcement controls in real QML windows with their
 * C++ state objects behind them. A window test loads a host whose Loader stays inactive until the
 * state pointer is set on the root, then clicks or presses keys on items found by objectName and
 * checks both the items and what the state emitted. Sink records the sheet's signals, and a
 * recording speech engine stands under the announcement service. State objects are declared before
 * the QmlSmoke, so the window is destroyed while they still exist. The last test needs no window
 * and calls the state object directly.
 */
#include "announce/announcement_controls_state.h"
#include "announce/announcement_service.h"
#include "announce/training_controls_modal_state.h"
#include "platform/recording_speech_engine.h"

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "qt_printers.h"
#include "screen_audit.h"
#include "wait.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// A statically linked QML plugin has to be imported by name in the executable; otherwise the
// hosts' import of the announce module cannot find its types.
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_AnnouncePlugin)

namespace {

// Scrolls the nearest enclosing flickable until the item's foot is in view.
void scrollIntoView(QmlSmoke &smoke, QQuickItem *item)
{
    // The search starts at the parent, so an item that is itself a flickable is scrolled within
    // its surroundings, not within itself.
    QQuickItem *flickable = item->parentItem();
    // QQuickFlickable is a private Qt class, so it is recognised by its name; inherits() also
    // accepts views derived from it.
    while (flickable && !flickable->inherits("QQuickFlickable"))
        flickable = flickable->parentItem();
    if (!flickable)
        return;
    // The foot is measured in the flickable's own coordinates, where its current scroll position
    // is already included. A foot at y = 950 in a flickable 900 high overshoots by 50, so contentY
    // grows by 50. An item above the top gives no positive overshoot and is left where it is.
    const qreal overshoot = item->mapToItem(flickable, QPointF(0, item->height())).y() - flickable->height();
    if (overshoot > 0) {
        flickable->setProperty("contentY", flickable->property("contentY").toReal() + overshoot);
        // The frame lets the scrolled layout settle before the caller maps the item to a click
        // position.
        smoke.nextFrame();
    }
}

// Sends a real mouse click to the middle of a named item. It requires the item to be visible but
// not enabled, which lets a test press a disabled button. A failed ASSERT here returns from this
// helper only: the calling test records the failure and runs on.
void click(QmlSmoke &smoke, const QString &objectName)
{
    auto *item = qobject_cast<QQuickItem *>(smoke.find(objectName));
    ASSERT_NE(item, nullptr) << objectName.toStdString();
    ASSERT_TRUE(item->isVisible()) << objectName.toStdString();
    scrollIntoView(smoke, item);
    // Mapped after the scrolling, because scrolling moves the item in the scene; a point taken
    // earlier would hit whatever now lies there.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(smoke.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    // What the click opened or folded has come to rest: the next item stands where it is drawn.
    ASSERT_TRUE(quick_view::atRest(smoke)) << "the sheet kept moving after " << objectName.toStdString();
}

// The sheet over a window on the application's dark theme.
QByteArray sheetHost()
{
    // The Loader holds the sheet back until panelState is set, so its panel binding does not start
    // out null. Once created, the sheet opens itself through Component.onCompleted.
    return R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Announce
ApplicationWindow {
    property TrainingControlsModalState panelState: null
    width: 900; height: 900; visible: true
    Material.theme: Material.Dark
    color: "#212121"
    Loader {
        active: panelState !== null
        sourceComponent: Item {
            TrainingControlsModal { panel: panelState; Component.onCompleted: open() }
        }
    }
})";
}

// Collects what a panel emits, in the order it arrives. The connections capture this without a
// context object, so they last as long as the panel does: a Sink must be declared before its panel
// and outlive it.
struct Sink
{
    QStringList sent;
    QStringList messages;
    int tabataCalls = 0;
    std::vector<StaminaProgressionConfig> staminaStarts;

    TrainingControlsInputs inputs(bool connected)
    {
        // Only the connection flag is set; the other inputs keep their defaults, and a test that
        // needs more changes the returned copy.
        TrainingControlsInputs in;
        in.isConnected = connected;
        return in;
    }

    // Receives everything the panel sends out, then opens it.
    void attach(TrainingControlsModalState &panel)
    {
        // Commands are kept as JSON text, so a comparison covers the key order as well as the
        // values.
        QObject::connect(&panel, &TrainingControlsModalState::sendCommand,
                         [this](const SettingsMap &map) { sent.append(TrainingCommands::toJsonText(map)); });
        QObject::connect(&panel, &TrainingControlsModalState::tabataStateChanged, [this](const TabataState &) { ++tabataCalls; });
        QObject::connect(&panel, &TrainingControlsModalState::message, [this](const QString &line) { messages.append(line); });
        QObject::connect(&panel, &TrainingControlsModalState::staminaStarted,
                         [this](const StaminaProgressionConfig &c) { staminaStarts.push_back(c); });
        // Opened last, so that signals sent during opening would be recorded too.
        panel.open();
    }
};

} // namespace

// Without a connection the command buttons and the mode choice are disabled while the number
// fields can still be edited. The sections are opened one after another and left open, so the
// buttons of all three can be looked up in one loop.
TEST(TrainingControlsUi, DisabledWhenNotConnected)
{
    Sink sink;
    TrainingControlsModalState panel(sink.inputs(false), {});
    sink.attach(panel);
    QmlSmoke smoke;
    QObject *root = smoke.loadData(sheetHost());
    ASSERT_NE(root, nullptr) << smoke.problems().join('\n').toStdString();
    // Setting the pointer activates the Loader; the frame awaited next gives the sheet a chance to
    // be built before items are looked up.
    root->setProperty("panelState", QVariant::fromValue(&panel));
    ASSERT_TRUE(smoke.nextFrame());
    click(smoke, "section_Rhythm Timing Settings");
    click(smoke, "section_Follow Through Settings");
    quick_view::screenshot(smoke, QString(), QStringLiteral("training_controls_disconnected"));
    click(smoke, "section_Stamina Training Settings");
    for (const char *name : {"startRhythm", "stopRhythm", "applyFollowThrough", "followThrough_3", "staminaMode_focused",
                             "startStamina", "stopStamina"}) {
        auto *button = qobject_cast<QQuickItem *>(smoke.find(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
    // The press goes to a button just found disabled, so the empty list shows that a real click
    // gets no command out.
    click(smoke, "startRhythm");
    EXPECT_TRUE(sink.sent.isEmpty());
    auto *field = qobject_cast<QQuickItem *>(smoke.find("field_rhythmRest"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isEnabled()) << "fields stay editable";
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

// Over the dark window the sheet is a light card whose texts all read (the player's name and the
// status line included), and Tab reaches every section head and, once a head is opened by Space,
// every setting in it, each with its ring.
TEST(TrainingControlsUi, EverySettingIsReachedByTabAndReadsOverTheDarkWindow)
{
    Sink sink;
    const Player player(QStringLiteral("Anna Berg"), 30, true, false, QStringLiteral("4827"));
    TrainingControlsInputs inputs = sink.inputs(true);
    inputs.player = player;
    TrainingControlsModalState panel(inputs, {});
    sink.attach(panel);
    QmlSmoke smoke;
    QObject *root = smoke.loadData(sheetHost());
    ASSERT_NE(root, nullptr) << smoke.problems().join('\n').toStdString();
    root->setProperty("panelState", QVariant::fromValue(&panel));
    // The audits below judge what is drawn, so the opening movement has to end first; a single
    // frame could catch the sheet halfway.
    ASSERT_TRUE(quick_view::atRest(smoke));
    QQuickWindow *window = smoke.window();

    // Comparing with an empty list, instead of testing isEmpty(), makes a failure print the
    // offending texts through PrintTo.
    EXPECT_EQ(screen_audit::Scene(window).lowContrast(), QStringList());
    // This first walk runs with the sections still closed and covers the heads; the settings
    // inside them are walked after they are opened.
    screen_audit::TabWalk walk = screen_audit::walkTabChain(window);
    EXPECT_TRUE(walk.faults().isEmpty()) << walk.faults().toStdString();
    for (const char *head : {"Follow Through", "Rhythm Timing", "Stamina Training"})
        EXPECT_TRUE(walk.chain.join('\n').contains(QLatin1String(head))) << head << " not reached:\n"
                                                                         << walk.chain.join('\n').toStdString();

    // Each section opened by the keyboard alone: its head focused by Tab, then Space.
    for (const char *head : {"section_Follow Through Settings", "section_Rhythm Timing Settings", "section_Stamina Training Settings"}) {
        ASSERT_TRUE(quick_view::tabTo(window, QString::fromLatin1(head))) << head;
        quick_view::press(window, Qt::Key_Space);
    }
    // This choice lies inside the stamina section, so reaching it also shows that Space opened
    // that section.
    ASSERT_TRUE(quick_view::tabTo(window, QStringLiteral("staminaMode_progressive")));
    quick_view::press(window, Qt::Key_Space);
    EXPECT_EQ(panel.selectedStaminaMode(), StaminaMode::progressive);
    ASSERT_TRUE(quick_view::atRest(smoke));
    EXPECT_EQ(screen_audit::Scene(window).lowContrast(), QStringList());
    // Walked again because the open sections have added stops to the Tab chain that the first walk
    // could not meet.
    walk = screen_audit::walkTabChain(window);
    EXPECT_TRUE(walk.faults().isEmpty()) << walk.faults().toStdString();
    quick_view::screenshot(smoke, QString(), QStringLiteral("training_controls_keyboard"));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

// Follows one sheet through a rhythm start, a typed field, a refused second start and a
// progressive drill. The steps build on each other: the chosen stamina mode causes the refusal,
// and later checks count from the one rhythm command sent first.
TEST(TrainingControlsUi, StartRhythmSendsTheDefaultsInOrder)
{
    Sink sink;
    TrainingControlsModalState panel(sink.inputs(true), {});
    sink.attach(panel);
    QmlSmoke smoke;
    QObject *root = smoke.loadData(sheetHost());
    ASSERT_NE(root, nullptr) << smoke.problems().join('\n').toStdString();
    root->setProperty("panelState", QVariant::fromValue(&panel));
    ASSERT_TRUE(smoke.nextFrame());
    click(smoke, "section_Rhythm Timing Settings");
    click(smoke, "startRhythm");
    // The whole text is compared, so the order matters: the four times come first and
    // TABATA_ENABLE last.
    EXPECT_EQ(sink.sent, QStringList{R"({"TABATA_WARN_ON":1,"TABATA_WARN_OFF":1,"TABATA_ON":12,"TABATA_REST":25,"TABATA_ENABLE":1})"});
    EXPECT_EQ(sink.tabataCalls, 1);

    // Typing in a field reaches the panel.
    auto *field = qobject_cast<QQuickItem *>(smoke.find("field_rhythmFire"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    // End and two Backspaces clear a value of up to two characters, so typing 8 has to leave
    // exactly "8". A longer default would leave a remainder and fail the wait below.
    QTest::keyClick(smoke.window(), Qt::Key_End);
    QTest::keyClick(smoke.window(), Qt::Key_Backspace);
    QTest::keyClick(smoke.window(), Qt::Key_Backspace);
    QTest::keyClick(smoke.window(), Qt::Key_8);
    EXPECT_TRUE(waitUntil([&] { return panel.fieldText("rhythmFire") == "8"; })) << panel.fieldText("rhythmFire").toStdString();

    click(smoke, "section_Rhythm Timing Settings"); // collapse
    click(smoke, "section_Stamina Training Settings");
    click(smoke, "staminaMode_progressive");
    EXPECT_EQ(panel.selectedStaminaMode(), StaminaMode::progressive);
    quick_view::screenshot(smoke, QString(), QStringLiteral("training_controls"));
    click(smoke, "section_Stamina Training Settings"); // collapse
    // The rhythm section is opened again for its button; the stamina mode stays chosen although
    // its own section is now folded.
    click(smoke, "section_Rhythm Timing Settings");
    click(smoke, "startRhythm");
    EXPECT_EQ(sink.sent.size(), 1) << "rhythm is refused while a stamina mode is chosen";
    auto *notice = qobject_cast<QQuickItem *>(smoke.find("notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());

    // The progressive drill started from the sheet, then driven by three ends of cycle.
    click(smoke, "section_Rhythm Timing Settings"); // collapse
    click(smoke, "section_Stamina Training Settings");
    // Set on the panel directly, since typing has been covered above. The step of 5 is what raises
    // the hold time from cycle to cycle below.
    panel.setFieldText("step", "5");
    click(smoke, "startStamina");
    // The panel only hands out the configuration; a separate driver, created here, turns it into
    // commands.
    ASSERT_EQ(sink.staminaStarts.size(), 1u);
    StaminaProgressionDriver driver;
    QObject::connect(&driver, &StaminaProgressionDriver::sendCommand,
                     [&](const SettingsMap &map) { sink.sent.append(TrainingCommands::toJsonText(map)); });
    QObject::connect(&driver, &StaminaProgressionDriver::message, [&](const QString &line) { sink.messages.append(line); });
    // Starting sends the first cycle at once. Each TABATA_OFF then ends a cycle and sends the
    // next: holds of 10, 15, 20 and 25 seconds, still under the maximum of 30.
    driver.start(sink.staminaStarts[0]);
    for (int i = 0; i < 3; ++i)
        driver.handleTrainingMessage(nlohmann::json{{"TABATA_OFF", 1}});
    // %1 stands for the hold time, the one value that differs between the four commands.
    const QString cycle =
        R"({"STAMINA_HOLD_TIME":%1,"TABATA_WARN_ON":1,"TABATA_WARN_OFF":0,"TABATA_ON":5,"TABATA_REST":15,"STAMINA_ENABLE":1})";
    // mid(1) skips the rhythm command sent at the beginning of the test.
    EXPECT_EQ(sink.sent.mid(1), (QStringList{cycle.arg(10), cycle.arg(15), cycle.arg(20), cycle.arg(25)}));
    // The panel's messages go into the same list ahead of the driver's, so only the last four are
    // compared.
    EXPECT_EQ(sink.messages.mid(sink.messages.size() - 4),
              (QStringList{">> Progressive STAMINA started - Min:10 Max:30 Step:5", ">> Progressive Cycle 1: Hold 10s -> 15s",
                           ">> Progressive Cycle 2: Hold 15s -> 20s", ">> Progressive Cycle 3: Hold 20s -> 25s"}));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

TEST(AnnouncementControlsUi, IconFollowsSwitchAndReadinessAndMenuWorks)
{
    ScopedVirtualClock vc;
    auto owned = std::make_unique<RecordingSpeechEngine>();
    // The service takes ownership of the engine; this plain pointer stays usable only as long as
    // the service lives.
    RecordingSpeechEngine *engine = owned.get();
    engine->setVoices({{"kal", "en_US"}});
    AnnouncementService service(std::move(owned));
    QList<bool> toggles;
    int saves = 0;
    QList<VoicePreferences> voices;
    AnnouncementControlsState controls(&service, true, VoicePreferences{"male", "uk"}, 24.0);
    // The handler passes the new state on to the service besides recording it, so the switch
    // clicked near the end really turns announcements off.
    QObject::connect(&controls, &AnnouncementControlsState::toggled, [&](bool on) {
        toggles.append(on);
        service.setEnabled(on);
    });
    QObject::connect(&controls, &AnnouncementControlsState::settingsChanged, [&] { ++saves; });
    QObject::connect(&controls, &AnnouncementControlsState::voiceChanged, [&](const VoicePreferences &v) { voices.append(v); });
    // No event loop pass has run yet: the service has to be ready straight after construction for
    // the green icon to show.
    EXPECT_EQ(controls.iconName(), "volume_up");
    EXPECT_EQ(controls.iconColor(), QColor(0xFF4CAF50));

    QmlSmoke smoke;
    QObject *root = smoke.loadData(R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Announce
ApplicationWindow {
    property AnnouncementControlsState controlsState: null
    width: 480; height: 720; visible: true
    header: ToolBar {
        Loader {
            active: controlsState !== null
            sourceComponent: AnnouncementControls { controls: controlsState }
        }
    }
})");
    ASSERT_NE(root, nullptr) << smoke.problems().join('\n').toStdString();
    root->setProperty("controlsState", QVariant::fromValue(&controls));
    ASSERT_TRUE(smoke.nextFrame());
    click(smoke, "announcementControls");
    EXPECT_TRUE(waitUntil([&] { return controls.menuLive(); }));
    QObject *menu = smoke.find("announcementMenu");
    ASSERT_NE(menu, nullptr);
    // A popup's opened property turns true only after its enter transition, so the clicks that
    // follow meet entries at their final place.
    EXPECT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    quick_view::screenshot(smoke, QString(), QStringLiteral("announcement_controls"));

    // An engine error while the menu is open shows in its last entry at once.
    auto *errorLine = smoke.find("errorLine");
    ASSERT_NE(errorLine, nullptr);
    EXPECT_EQ(errorLine->property("text").toString(), "");
    engine->failSpeaking("audio device lost");
    EXPECT_TRUE(waitUntil([&] { return errorLine->property("text").toString() == "Last Error: audio device lost"; }))
        << errorLine->property("text").toString().toStdString();
    // A long one is read whole, on as many lines as it takes, in a red that reads on the menu.
    engine->failSpeaking("the audio output went away while a score was spoken; check the speakers and the system's sound settings");
    ASSERT_TRUE(waitUntil([&] { return errorLine->property("text").toString().endsWith("sound settings"); }));
    ASSERT_TRUE(smoke.nextFrame());
    auto *line = qobject_cast<QQuickItem *>(errorLine);
    // More than one line without truncation means the text wraps instead of being cut short. The
    // half pixel allows for fractional text widths.
    EXPECT_FALSE(line->property("truncated").toBool());
    EXPECT_GT(line->property("lineCount").toInt(), 1);
    EXPECT_LE(line->property("contentWidth").toReal(), line->width() + 0.5);
    // Only faults that mention the error line count here; the contrast of other texts is left out
    // of this check.
    QStringList faults;
    for (const QString &fault : screen_audit::Scene(smoke.window()).lowContrast())
        if (fault.contains(QStringLiteral("Last Error")))
            faults.append(fault);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    click(smoke, "scoresSwitch");
    // One click turns the flag from on to off and asks for exactly one save, so opening the menu
    // and showing errors must not have asked for any.
    EXPECT_FALSE(service.announceScores());
    EXPECT_EQ(saves, 1);
    controls.chooseGender("female");
    // The pair is sent whole: the gender changes while the accent keeps the "uk" given at
    // construction.
    EXPECT_EQ(voices, QList<VoicePreferences>{(VoicePreferences{"female", "uk"})});
    controls.changeRate(0.1);
    QCoreApplication::processEvents();
    // The rate arrives unscaled: 0.1 on the engine, shown as 10% on the label.
    EXPECT_EQ(engine->rate(), 0.1);
    EXPECT_EQ(controls.rateLabel(), "10%");

    // The test entry speaks the sample and closes the menu.
    click(smoke, "testVoice");
    EXPECT_TRUE(waitUntil([&] { return !engine->spoken().isEmpty() && engine->spoken().last() == "9.8 at 3 o'clock. Excellent shot!"; }))
        << engine->spoken().join(u'|').toStdString();
    // visible stays true during the exit transition while opened does not, so this waits until the
    // menu is really gone before the button is clicked again.
    EXPECT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); })) << "the menu closes";

    click(smoke, "announcementControls");
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    click(smoke, "enableSwitch");
    // Exactly one entry: nothing before this click, the test entry included, may have emitted
    // toggled.
    EXPECT_EQ(toggles, QList<bool>{false});
    EXPECT_EQ(controls.iconName(), "volume_off");
    EXPECT_EQ(controls.iconColor(), QColor(0xFF9E9E9E));
    // Let the menu's exit transition finish before the window goes.
    QMetaObject::invokeMethod(menu, "close");
    EXPECT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); }));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

// Exercises the state object without a window. Calls reach it directly, past whatever the menu
// items would block, so the refusals checked here have to come from the state object itself.
TEST(AnnouncementControlsUi, ClosedMenuGatesAndInputFollowing)
{
    ScopedVirtualClock vc;
    auto owned = std::make_unique<RecordingSpeechEngine>();
    RecordingSpeechEngine *engine = owned.get();
    // Set before the service is built, because its constructor already starts the set-up that has
    // to fail.
    engine->failOperation("setLanguage", "no engine");
    AnnouncementService service(std::move(owned));
    int saves = 0;
    AnnouncementControlsState controls(&service, true, VoicePreferences{}, 24.0);
    QObject::connect(&controls, &AnnouncementControlsState::settingsChanged, [&] { ++saves; });
    // On but not ready: orange speaker off; the test entry is live but nothing is spoken.
    EXPECT_EQ(controls.iconName(), "volume_off");
    EXPECT_EQ(controls.iconColor(), QColor(0xFFFF9800));
    EXPECT_EQ(controls.errorLine(), "Last Error: no engine");
    controls.menuOpened();
    controls.testVoice();
    QCoreApplication::processEvents();
    EXPECT_TRUE(engine->spoken().isEmpty());

    // Opened while off: only the switch is live.
    controls.setInputs(false, VoicePreferences{}, 24.0);
    controls.menuOpened();
    controls.changeAnnounceStages(false);
    controls.changeVolume(0.2);
    // The flag still has its old value and no save was asked for, so both changes were dropped,
    // not merely left unsaved.
    EXPECT_TRUE(service.announceStages());
    EXPECT_EQ(saves, 0);

    // A new voice input resets the selections; an equal one keeps the panel's own choice.
    controls.setInputs(true, VoicePreferences{"female", "us"}, 24.0);
    EXPECT_EQ(controls.selectedAccent(), "us");
    // The last opening was while announcements were off, so the menu is opened afresh before a
    // choice is made.
    controls.menuOpened();
    controls.chooseAccent("uk");
    // The comparison is with the previous input, not the current selection. The input was
    // female/us and is so again, hence the chosen "uk" survives although it differs from the
    // input.
    controls.setInputs(true, VoicePreferences{"female", "us"}, 24.0);
    EXPECT_EQ(controls.selectedAccent(), "uk");
    controls.setInputs(true, VoicePreferences{"male", "zz"}, 24.0);
    // "zz" is not among the offered accents, so no entry is selected; code that uses the index has
    // to expect -1.
    EXPECT_EQ(controls.selectedAccentIndex(), -1);
}
