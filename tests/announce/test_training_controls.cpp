/*
 * Drives the training controls panel without a window and checks what it sends, logs, publishes
 * and saves. A Recorder connects to the signals of the panel, and in one test of the progression
 * driver, and supplies the function that saves a player. Tests set field texts, press start, stop
 * or apply, and then compare the recorded lists. Panel and driver are not connected to each other:
 * the test hands the configuration from the panel's signal to the driver. Where a test looks at
 * saved profiles, it first lets pending events run.
 */
#include "announce/training_controls_modal_state.h"

#include "core/clock.h"

#include "qt_printers.h"
#include "test_environment.h"
#include "wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The handlers and the saver capture this object's address, so a Recorder must stay in place and
// outlive the panels and drivers attached to it. Tests therefore declare it first. Panels and
// drivers attached to one Recorder share its lists, which makes the order of their output visible.
struct Recorder
{
    QStringList sent;     // JSON text of every map
    QStringList messages; // log lines
    std::vector<TabataState> tabataStates;
    std::vector<StaminaProgressionConfig> staminaStarts;
    std::vector<Player> updatedPlayers;
    std::vector<Player> savedPlayers;
    // Once set, each save throws this text instead of recording the player. It is read when the
    // save runs, so a test can set it at any time before that.
    std::optional<QString> saveFailure;

    TrainingControlsInputs inputs(bool connected, std::optional<Player> player)
    {
        TrainingControlsInputs in;
        in.isConnected = connected;
        in.player = std::move(player);
        return in;
    }

    // Receives everything the panel sends out, then opens it.
    void attach(TrainingControlsModalState &panel)
    {
        // The connections come before open(), because opening already logs which preferences are
        // in use and that line would be lost otherwise.
        QObject::connect(&panel, &TrainingControlsModalState::sendCommand,
                         [this](const SettingsMap &map) { sent.append(TrainingCommands::toJsonText(map)); });
        QObject::connect(&panel, &TrainingControlsModalState::tabataStateChanged,
                         [this](const TabataState &state) { tabataStates.push_back(state); });
        QObject::connect(&panel, &TrainingControlsModalState::message, [this](const QString &line) { messages.append(line); });
        QObject::connect(&panel, &TrainingControlsModalState::playerUpdated, [this](const Player &p) { updatedPlayers.push_back(p); });
        QObject::connect(&panel, &TrainingControlsModalState::staminaStarted,
                         [this](const StaminaProgressionConfig &c) { staminaStarts.push_back(c); });
        panel.open();
    }

    // A driver has nothing to open; it stays idle until a test calls start().
    void attach(StaminaProgressionDriver &driver)
    {
        QObject::connect(&driver, &StaminaProgressionDriver::sendCommand,
                         [this](const SettingsMap &map) { sent.append(TrainingCommands::toJsonText(map)); });
        QObject::connect(&driver, &StaminaProgressionDriver::message, [this](const QString &line) { messages.append(line); });
    }

    TrainingControlsModalState::ProfileSaver saver()
    {
        // The exception is thrown inside the coroutine, so it reaches the panel when the task is
        // awaited and not from the call that creates it.
        return [this](const Player &p) -> QCoro::Task<> {
            if (saveFailure)
                throw std::runtime_error(saveFailure->toStdString());
            savedPlayers.push_back(p);
            // This is what makes the lambda a coroutine; without it the body would have to return
            // a task itself.
            co_return;
        };
    }
};

Player makePlayer(const QString &name = QStringLiteral("Asha"))
{
    Player p(name, 30, true, false, QStringLiteral("1234"));
    p.id = QStringLiteral("p-1");
    return p;
}

void settle()
{
    // Lets work already queued, such as the rest of a profile save, run before the results are
    // checked.
    QCoreApplication::processEvents();
}

} // namespace

TEST(TrainingControls, RhythmStartSendsTheMapAndStartsTheCountdown)
{
    Recorder r;
    TrainingControlsModalState panel(r.inputs(true, makePlayer()), r.saver());
    r.attach(panel);
    panel.startRhythm();
    // No field was touched, so these are the panel's own defaults: alert 1, rest 25, fire 12.
    EXPECT_EQ(r.sent, QStringList{R"({"TABATA_WARN_ON":1,"TABATA_WARN_OFF":1,"TABATA_ON":12,"TABATA_REST":25,"TABATA_ENABLE":1})"});
    ASSERT_EQ(r.tabataStates.size(), 1u);
    const TabataState &s = r.tabataStates[0];
    EXPECT_TRUE(s.isEnabled);
    EXPECT_EQ(s.currentPhase, TabataPhase::rest);
    EXPECT_EQ(s.restDuration, 25s);
    // The countdown starts at the full rest time, matching the first state that the tabata service
    // publishes.
    EXPECT_EQ(s.remainingTime, 25s);
    EXPECT_EQ(s.alertDuration, 1s);
    EXPECT_EQ(s.firingDuration, 12s);
    EXPECT_EQ(r.messages.last(), ">> RHYTHM STARTED: A:1 R:25 F:12 • Saved to Asha's profile ✓");

    r.sent.clear();
    panel.stopRhythm();
    EXPECT_EQ(r.sent, (QStringList{R"({"TABATA_ENABLE":0})", R"({"TABATA_WARN_ON":0})", R"({"TABATA_WARN_OFF":0})",
                                   R"({"TABATA_ON":0})", R"({"TABATA_REST":0})"}));
    // Stopping publishes a default state, so listeners also lose the 25 and 12 seconds of the last
    // run.
    EXPECT_EQ(r.tabataStates.back(), TabataState{});
    EXPECT_EQ(r.messages.last(), ">> RHYTHM STOPPED - All timing parameters cleared");
}

TEST(TrainingControls, EmptyFieldsSendHandlerFallbacksButSaveRecordFallbacks)
{
    Recorder r;
    TrainingControlsModalState panel(r.inputs(true, makePlayer()), r.saver());
    r.attach(panel);
    // An unreadable field has two different fallbacks, one for the command and one for the saved
    // record. An empty rest is sent as 20 but saved as 25, and "abc" for the follow-through is
    // sent as 1 but saved as 3.
    panel.setFieldText("rhythmRest", "");
    panel.setFieldText("followThrough", "abc");
    panel.setFieldText("minHold", "");
    panel.startRhythm();
    panel.applyFollowThrough();
    settle();
    EXPECT_EQ(r.sent[0], R"({"TABATA_WARN_ON":1,"TABATA_WARN_OFF":1,"TABATA_ON":12,"TABATA_REST":20,"TABATA_ENABLE":1})");
    EXPECT_EQ(r.sent[1], R"({"FOLLOW_THROUGH":1})");
    // Each action saves the whole set of fields, so the second record also carries the rest time
    // and the minimum hold, which fell back to 5.
    ASSERT_EQ(r.savedPlayers.size(), 2u);
    const TrainingPreferences &saved = r.savedPlayers.back().trainingPreferences;
    EXPECT_EQ(saved.rhythmSettings.restTime, 25);
    EXPECT_EQ(saved.followThroughDuration, 3);
    EXPECT_EQ(saved.staminaSettings.minHoldTime, 5);
    EXPECT_EQ(r.messages.last(), ">> FOLLOW_THROUGH:1 • Saved to Asha's profile ✓");
    ASSERT_EQ(r.updatedPlayers.size(), 2u);
    // After a save the panel itself holds the new preferences, so the next save builds on them.
    EXPECT_EQ(panel.playerPreferences(), saved);
}

TEST(TrainingControls, FollowThroughOptionsAndFocusedStaminaSendAsTyped)
{
    Recorder r;
    TrainingControlsModalState panel(r.inputs(true, std::nullopt), r.saver());
    r.attach(panel);
    EXPECT_EQ(r.messages, QStringList{">> No player selected - using training modal defaults"});
    // Choosing an option fills the field and sends it in one step. The log line has no note about
    // a profile, as there is no player.
    panel.selectFollowThroughOption(5);
    EXPECT_EQ(panel.fieldText("followThrough"), "5");
    EXPECT_EQ(r.messages.last(), ">> FOLLOW_THROUGH:5");

    panel.selectStaminaMode("focused");
    EXPECT_EQ(r.messages.last(), ">> Focused Mode selected - Configure settings and press Start");
    // Focused mode does not apply the limits of the progressive set-up: 0 and -2 go out as typed.
    panel.setFieldText("staminaHold", "0");
    panel.setFieldText("staminaFire", "-2");
    panel.startStamina();
    EXPECT_EQ(r.sent.last(),
              R"({"STAMINA_HOLD_TIME":0,"TABATA_WARN_ON":1,"TABATA_WARN_OFF":0,"TABATA_ON":-2,"TABATA_REST":15,"STAMINA_ENABLE":1})");
    EXPECT_EQ(r.messages.last(), ">> STAMINA STARTED (FOCUSED): H:0 A:1 R:15 F:-2");
    // Focused training repeats one fixed cycle, so no progression is announced for a driver to
    // run.
    EXPECT_TRUE(r.staminaStarts.empty());
    settle();
    EXPECT_TRUE(r.savedPlayers.empty()) << "nothing is saved without a player";

    r.sent.clear();
    panel.stopStamina();
    EXPECT_EQ(r.sent.size(), 6);
    EXPECT_EQ(r.sent.first(), R"({"STAMINA_ENABLE":0})");
    EXPECT_EQ(r.messages.last(), ">> STAMINA STOPPED - All training parameters cleared");
}

TEST(TrainingControls, RhythmIsRefusedOnceAStaminaModeIsChosen)
{
    Recorder r;
    TrainingControlsModalState panel(r.inputs(true, std::nullopt), r.saver());
    r.attach(panel);
    QStringList notices;
    QObject::connect(&panel, &TrainingControlsModalState::notice,
                     [&](const QString &text, int ms) { notices.append(text + "|" + QString::number(ms)); });
    // Choosing a mode is enough to block rhythm; stamina has not been started here. The refusal
    // comes before anything is sent or any countdown state is published.
    panel.selectStaminaMode("pyramid");
    panel.startRhythm();
    EXPECT_TRUE(r.sent.isEmpty());
    EXPECT_TRUE(r.tabataStates.empty());
    EXPECT_EQ(notices, QStringList{"Cannot start Rhythm - Stamina training is active. Disable Stamina first.|4000"});
    EXPECT_EQ(r.messages.last(), ">> CONFLICT: Cannot enable Rhythm - Stamina is active");
}

TEST(TrainingControls, InvalidProgressiveSetUpSendsNothingButStillSaves)
{
    Recorder r;
    TrainingControlsModalState panel(r.inputs(true, makePlayer()), r.saver());
    r.attach(panel);
    QStringList notices;
    QObject::connect(&panel, &TrainingControlsModalState::notice, [&](const QString &text, int) { notices.append(text); });
    panel.selectStaminaMode("progressive");
    // The untouched hold times are 10 and 30, so the range is 20 and a step of 25 is too large.
    panel.setFieldText("step", "25");
    panel.startStamina();
    panel.setFieldText("minHold", "0");
    // Minimum and step are both broken now, and only the minimum is reported.
    panel.setFieldText("step", "0");
    panel.startStamina();
    settle();
    EXPECT_EQ(notices, (QStringList{"Step (25) must be <= range (20)", "Min hold must be greater than 0"}));
    EXPECT_TRUE(r.sent.isEmpty());
    EXPECT_TRUE(r.staminaStarts.empty());
    EXPECT_EQ(r.savedPlayers.size(), 2u);
    // A typed 0 is saved as 0; the fallback of 5 is only for a field that holds no number.
    EXPECT_EQ(r.savedPlayers.back().trainingPreferences.staminaSettings.minHoldTime, 0);
}

TEST(TrainingControls, AProfileSaveReportsAfterThePanelClosed)
{
    ScopedVirtualClock clock;
    Recorder r;
    // The panel is on the heap because deleteLater will destroy it. The saver reads both the
    // player and its own capture after the pause, so the player and the lambda must stay alive
    // until the task ends.
    auto *panel = new TrainingControlsModalState(r.inputs(true, makePlayer()), [&r](const Player &p) -> QCoro::Task<> {
        co_await Clock::instance().sleep(100); // the row takes a while to write
        r.savedPlayers.push_back(p);
    });
    r.attach(*panel);
    const QPointer<TrainingControlsModalState> alive(panel);
    panel->applyFollowThrough();

    // The modal closes while the row is written: the panel waits for the save.
    panel->deleteLater();
    // No event loop is running to carry out the deletion, so it is delivered by hand. The panel
    // must survive this first delivery, since its save is still waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive);
    // Moves the virtual clock to the end of the saver's pause, so the save finishes and the panel
    // can still report the updated player.
    clock->advance(100);
    ASSERT_EQ(r.savedPlayers.size(), 1u);
    ASSERT_EQ(r.updatedPlayers.size(), 1u);
    EXPECT_EQ(r.updatedPlayers[0].trainingPreferences.followThroughDuration, 3);
    // With the save finished, a second delivery does remove the panel.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST(TrainingControls, ProgressiveStartThenThreeCycleEnds)
{
    Recorder r;
    TrainingControlsModalState panel(r.inputs(true, makePlayer()), r.saver());
    r.attach(panel);
    StaminaProgressionDriver driver;
    r.attach(driver);
    panel.selectStaminaMode("progressive");
    panel.setFieldText("minHold", "10");
    panel.setFieldText("maxHold", "30");
    panel.setFieldText("step", "5");
    panel.startStamina();
    ASSERT_EQ(r.staminaStarts.size(), 1u);
    // The panel only announces the configuration; the test passes it on, as the two objects do not
    // know each other.
    driver.start(r.staminaStarts[0]);
    EXPECT_EQ(r.messages.last(), ">> Progressive STAMINA started - Min:10 Max:30 Step:5 • Saved to Asha's profile");

    driver.handleTrainingMessage(nlohmann::json{{"TABATA_ON", 1}}); // ignored
    // Each TABATA_OFF ends a cycle and raises the hold by the step: 10 to 15, 15 to 20, 20 to 25.
    for (int i = 0; i < 3; ++i)
        driver.handleTrainingMessage(nlohmann::json{{"TABATA_OFF", 1}});

    const QString cycle = R"({"STAMINA_HOLD_TIME":%1,"TABATA_WARN_ON":1,"TABATA_WARN_OFF":0,"TABATA_ON":5,"TABATA_REST":15,"STAMINA_ENABLE":1})";
    // Four maps for three messages: the start accounts for the one with hold 10, and each end of
    // cycle for one more.
    EXPECT_EQ(r.sent, (QStringList{cycle.arg(10), cycle.arg(15), cycle.arg(20), cycle.arg(25)}));
    EXPECT_EQ(r.messages.mid(r.messages.size() - 3),
              (QStringList{">> Progressive Cycle 1: Hold 10s -> 15s", ">> Progressive Cycle 2: Hold 15s -> 20s",
                           ">> Progressive Cycle 3: Hold 20s -> 25s"}));
    EXPECT_EQ(panel.selectedStaminaMode(), StaminaMode::progressive);

    driver.stop();
    driver.handleTrainingMessage(nlohmann::json{{"TABATA_OFF", 1}});
    // The count stays at the four maps from before the stop.
    EXPECT_EQ(r.sent.size(), 4) << "without a running progression the message does nothing";
}

TEST(TrainingControls, ProgressiveStartNeedsTheLink)
{
    Recorder r;
    TrainingControlsModalState panel(r.inputs(false, std::nullopt), r.saver());
    r.attach(panel);
    QStringList notices;
    QObject::connect(&panel, &TrainingControlsModalState::notice, [&](const QString &text, int) { notices.append(text); });
    panel.selectStaminaMode("pyramid");
    EXPECT_FALSE(panel.canStartStamina());
    // The start is called although canStartStamina() says no, because the method has to refuse by
    // itself and not rely on a disabled button.
    panel.startStamina();
    EXPECT_EQ(notices, QStringList{"Not connected to target"});
    EXPECT_TRUE(r.sent.isEmpty());
}

TEST(TrainingControls, LoadingAndStatusFollowThePlayersPreferences)
{
    Recorder r;
    Player plain = makePlayer();
    TrainingControlsModalState defaults(r.inputs(true, plain), r.saver());
    r.attach(defaults);
    EXPECT_EQ(defaults.statusText(), "Using Modal Defaults");
    EXPECT_EQ(defaults.statusColor(), QColor(0xFFC2410C));
    EXPECT_EQ(defaults.fieldText("staminaRest"), "15");
    EXPECT_EQ(defaults.fieldText("minHold"), "10");
    EXPECT_EQ(defaults.fieldText("maxHold"), "30");
    EXPECT_EQ(r.messages.last(), ">> Using training modal defaults for Asha (no custom training configured)");

    // One save from that panel stores the panel's texts, which differ from the record defaults.
    defaults.applyFollowThrough();
    settle();
    ASSERT_EQ(r.updatedPlayers.size(), 1u);
    // A copy, so the changes below do not alter the recorded player.
    Player saved = r.updatedPlayers[0];
    EXPECT_TRUE(saved.trainingPreferences.hasConfiguration());

    // Presets and focus alert are set here without going through the panel's fields, to see
    // whether a later save keeps them.
    saved.trainingPreferences.savedPresets = QStringList{"match day"};
    saved.trainingPreferences.focusAlertEnabled = true;
    saved.trainingPreferences.focusAlertThreshold = 55.0;
    saved.trainingPreferences.rhythmSettings.restTime = 40;
    // Both panels report to the same Recorder; the last message is from this one because it was
    // opened last.
    TrainingControlsModalState custom(r.inputs(true, saved), r.saver());
    r.attach(custom);
    EXPECT_EQ(custom.statusText(), "Custom Training Configuration");
    EXPECT_EQ(custom.fieldText("rhythmRest"), "40");
    // The earlier save stored the first panel's text, so 15 comes back from the record this time.
    EXPECT_EQ(custom.fieldText("staminaRest"), "15");
    EXPECT_EQ(r.messages.last(), ">> Loaded custom training preferences for Asha");

    custom.startRhythm();
    settle();
    // Saving must start from the loaded preferences and replace only what the fields cover.
    // Building a fresh record from the fields would lose the preset and the focus alert.
    const TrainingPreferences &stored = r.savedPlayers.back().trainingPreferences;
    EXPECT_EQ(stored.savedPresets, QStringList{"match day"});
    EXPECT_TRUE(stored.focusAlertEnabled);
    EXPECT_EQ(stored.focusAlertThreshold, 55.0);
}

TEST(TrainingControls, FailedSaveIsReportedAndChangesNothing)
{
    Recorder r;
    r.saveFailure = QStringLiteral("database is locked");
    TrainingControlsModalState panel(r.inputs(true, makePlayer()), r.saver());
    r.attach(panel);
    panel.selectFollowThroughOption(3);
    settle();
    EXPECT_TRUE(r.updatedPlayers.empty());
    // The panel keeps its old preferences, so it does not claim a configuration that was never
    // stored.
    EXPECT_FALSE(panel.playerPreferences()->hasConfiguration());
    // Searches the whole log, as the error need not be the last line.
    EXPECT_TRUE(r.messages.contains(">> Error saving preferences: database is locked"));
}
