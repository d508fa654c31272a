// The player's target settings: the push on connect and after a profile load, the stop of every
// training aid, the follow-through switch and its restore, and the LED, paper and test panels.

#include "scoring_screen/player_settings.h"

#include "announce/training_controls_modal_state.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "data/settings_service.h"
#include "link/link_text.h"
#include "match/target_link.h"
#include "scoring_screen/player_settings_store.h"
#include "scoring_screen/training_and_lanes.h"

#include <limits>
#include <stdexcept>

namespace {

// Call this only inside a catch block: std::current_exception() is null when no exception is being
// handled.
QString currentErrorText()
{
    return GuardedZone::errorText(std::current_exception());
}

SettingsMap ledMessage(const HardwarePreferences &hardware)
{
    return {{QStringLiteral("LED_BRIGHT"), hardware.ledBrightness}};
}

// The V2 form sends "PAPER_TIME" 0 together with the step values, while the other form sends the
// paper time alone. With stepTime 20 and stepCount 2 the V2 message is PAPER_TIME 0, STEP_TIME 20,
// STEP_COUNT 2.
SettingsMap paperMessage(const HardwarePreferences &hardware)
{
    if (hardware.useV2Paper)
        return {{QStringLiteral("PAPER_TIME"), 0},
                {QStringLiteral("STEP_TIME"), hardware.stepTime},
                {QStringLiteral("STEP_COUNT"), hardware.stepCount}};
    return {{QStringLiteral("PAPER_TIME"), hardware.paperTime}};
}

SettingsMap paperEcoMessage(const HardwarePreferences &hardware)
{
    return {{QStringLiteral("PAPER_ECO"), hardware.paperEco}};
}

// The integer member `key` of a sent settings object; none when absent or not an integer.
std::optional<int> integerMember(const nlohmann::ordered_json &object, const char *key)
{
    const nlohmann::ordered_json *value = LinkText::member(object, key);
    if (!value || !value->is_number_integer())
        return std::nullopt;
    // The value is read in the wider type so that the range is checked before narrowing:
    // 2147483648 gives none rather than a wrapped negative int.
    const auto number = value->get<long long>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

// The player's paper mode after the paper panel sent `sent`; none when it says nothing to keep
// (a paper-eco object, "PAPER_TIME" 0 alone, or values that are not integers).
std::optional<HardwarePreferences> paperModeAfter(const HardwarePreferences &hardware, const nlohmann::ordered_json &sent)
{
    if (!sent.is_object())
        return std::nullopt;
    // "STEP_TIME" has to be looked for first, because a step message also carries "PAPER_TIME" 0
    // and would otherwise be taken as having nothing to keep.
    if (LinkText::member(sent, "STEP_TIME")) {
        const std::optional<int> stepTime = integerMember(sent, "STEP_TIME");
        const bool hasCount = LinkText::member(sent, "STEP_COUNT") != nullptr;
        // A missing count stands for 1, but a count that is present and not an integer drops the
        // whole message. So STEP_TIME 20 alone is kept as 20 with count 1, while STEP_TIME 20 with
        // STEP_COUNT "2" keeps nothing.
        const std::optional<int> stepCount = hasCount ? integerMember(sent, "STEP_COUNT") : std::optional<int>(1);
        if (!stepTime || !stepCount)
            return std::nullopt;
        return hardware.copyWith(std::nullopt, std::nullopt, stepTime, stepCount, true);
    }
    const std::optional<int> paperTime = integerMember(sent, "PAPER_TIME");
    // PAPER_TIME 5 is kept as 5 with the V2 mode switched off; 0 is not a paper time and leaves
    // the record alone.
    if (paperTime && *paperTime >= 1)
        return hardware.copyWith(std::nullopt, paperTime, std::nullopt, std::nullopt, false);
    return std::nullopt;
}

} // namespace

PlayerSettings::PlayerSettings(Collaborators collaborators, QObject *parent)
    : QObject(parent), m_c(collaborators)
{
    if (!m_c.store)
        m_c.store = &PlayerSettingsStore::none();
    if (!m_c.link)
        m_c.link = &TargetLink::none();
    // A running progressive or pyramid drill sends its next cycle through the screen.
    StaminaProgressionDriver *driver = m_c.training->staminaDriver();
    // The lambda picks the SettingsMap overload of send(), and `this` as context object ends the
    // connection when the screen's object is destroyed.
    connect(driver, &StaminaProgressionDriver::sendCommand, this, [this](const SettingsMap &map) { send(map); });
    connect(driver, &StaminaProgressionDriver::message, this, &PlayerSettings::addMessage);
    makeToolbarAnnouncementControls();
}

// Emits on every call, even for an equal player, unlike setLedBrightness(), which stays silent
// when the value is unchanged.
void PlayerSettings::setCurrentPlayer(const std::optional<Player> &player)
{
    m_currentPlayer = player;
    emit currentPlayerChanged();
}

void PlayerSettings::setLedBrightness(int brightness)
{
    if (m_ledBrightness == brightness)
        return;
    m_ledBrightness = brightness;
    emit ledBrightnessChanged();
}

void PlayerSettings::send(const SettingsMap &settings)
{
    send(TrainingCommands::toJson(settings));
}

// Both overloads end here, so this is the one place where settings leave this class for the link.
void PlayerSettings::send(const nlohmann::ordered_json &settings)
{
    m_c.link->sendSettings(settings);
}

void PlayerSettings::addMessage(const QString &line)
{
    if (m_c.log)
        m_c.log->addMessage(line);
}

bool PlayerSettings::isConnected() const
{
    return m_c.link->isConnected();
}

bool PlayerSettings::targetAccepted() const
{
    return isConnected() && m_c.link->targetModel().has_value();
}

void PlayerSettings::updateTrainingState(const SessionTrainingState &state)
{
    m_c.training->setSessionTrainingState(state);
}

void PlayerSettings::logError(const QString &text)
{
    AppLogger::log(text, {.tag = QStringLiteral("HomeScreen"), .level = LogLevel::error});
}

void PlayerSettings::spawn(QCoro::Task<> task)
{
    GuardedZone::spawn(std::move(task));
}

// ---- the push and the profile load -----------------------------------------------------------

QCoro::Task<> PlayerSettings::pushPlayerSettingsOnConnect()
{
    if (!targetAccepted() || !m_currentPlayer)
        co_return;
    // The object may be destroyed while a sequence waits. After each wait `self` is tested before
    // m_disposing, because m_disposing is a member and cannot be read once the object is gone. The
    // other sequences here follow the same pattern.
    QPointer<PlayerSettings> self(this);
    // Copied before the first wait, so every message comes from the same player even if the
    // current one changes during the pauses.
    const HardwarePreferences hardware = m_currentPlayer->hardwarePreferences;
    QList<SettingsMap> messages{ledMessage(hardware), paperMessage(hardware)};
    // With paperEco 0 only two messages go out, taking about 100 ms; with 2 a third follows, for
    // about 150 ms.
    if (hardware.paperEco > 0)
        messages << paperEcoMessage(hardware);
    for (const SettingsMap &message : messages) {
        send(message);
        co_await Clock::instance().sleep(kHardwareSpacingMs);
        if (!self || m_disposing)
            co_return;
    }
    // A link lost on the way has reported each send it refused; the settings are not on the
    // target then, and the log does not say they are.
    if (isConnected())
        addMessage(QStringLiteral(">> Player settings synced to hardware"));
}

QCoro::Task<> PlayerSettings::refreshPlayer()
{
    if (!m_currentPlayer)
        co_return;
    QPointer<PlayerSettings> self(this);
    std::optional<QString> error;
    try {
        // The id is copied because m_currentPlayer can be changed or cleared while the read is
        // pending.
        const QString id = m_currentPlayer->id;
        auto pending = m_c.store->getAllPlayers();
        const QList<Player> players = co_await std::move(pending);
        if (!self || m_disposing)
            co_return;
        for (const Player &player : players) {
            if (player.id == id) {
                setCurrentPlayer(player);
                break;
            }
        }
    } catch (...) {
        error = currentErrorText();
    }
    if (!self || m_disposing || !m_currentPlayer)
        co_return;
    // A failed read is only logged; the profile load below still runs with the player already
    // held.
    if (error)
        logError(QStringLiteral("Error refreshing player: ") + *error);
    co_await loadProfileSettings(*m_currentPlayer);
}

// The player is taken by value because a coroutine can outlive its caller's argument. Both steps
// share one try block, so an exception that leaves the announcement step also skips the training
// stop and the change of current player.
QCoro::Task<> PlayerSettings::loadProfileSettings(Player player)
{
    try {
        co_await loadAnnouncementPreferences(player);
        co_await autoDisableTrainingOnProfileLoad(std::move(player));
    } catch (...) {
        logError(QStringLiteral("Error loading profile settings: ") + currentErrorText());
    }
}

QCoro::Task<> PlayerSettings::autoDisableTrainingOnProfileLoad(Player player)
{
    QPointer<PlayerSettings> self(this);
    try {
        co_await stopAllTraining();
        if (!self || m_disposing)
            co_return;
        // This must come before the push, which reads m_currentPlayer and not the local `player`.
        setCurrentPlayer(player);
        addMessage(QStringLiteral(">> Player profile loaded: ") + player.name);
        // Asked afresh because the link may have changed during the training stop; the push checks
        // once more after its delay.
        if (targetAccepted()) {
            co_await Clock::instance().sleep(kProfilePushDelayMs);
            if (!self || m_disposing)
                co_return;
            co_await pushPlayerSettingsOnConnect();
        }
    } catch (...) {
        const QString error = currentErrorText();
        logError(QStringLiteral("Error in _autoDisableTrainingOnProfileLoad: ") + error);
        // logError() is static and works without the object, but addMessage() needs it, hence the
        // test before this line only.
        if (self)
            addMessage(QStringLiteral(">> Error applying profile training settings: ") + error);
    }
}

QCoro::Task<> PlayerSettings::stopAllTraining()
{
    if (!targetAccepted())
        co_return;
    QPointer<PlayerSettings> self(this);
    for (const SettingsMap &stop : TrainingCommands::stopAll()) {
        send(stop);
        // The pause follows the last command too, so n stop commands take about n times 30 ms
        // before the driver is stopped and the state is reset.
        co_await Clock::instance().sleep(kTrainingStopSpacingMs);
        if (!self || m_disposing)
            co_return;
    }
    m_c.training->staminaDriver()->stop();
    // A default-constructed state replaces the whole session state at once, so no single aid has
    // to be cleared by name.
    updateTrainingState(SessionTrainingState{});
    addMessage(QStringLiteral(">> All training modes stopped"));
}

// ---- follow-through ----------------------------------------------------------------------------

void PlayerSettings::toggleFollowThrough(bool on)
{
    spawn(setFollowThrough(on));
}

// Switching on stops rhythm and stamina first, then sends, saves and records the duration. A
// stored 5 sends and saves 5; a stored 0 falls back to 3, which is then saved. Switching off sends
// and saves 0, so autoRestoreFollowThrough() later finds nothing to restore and the next switch-on
// starts from 3 again.
QCoro::Task<> PlayerSettings::setFollowThrough(bool on)
{
    if (!isConnected() || !m_currentPlayer)
        co_return;
    QPointer<PlayerSettings> self(this);
    int seconds = 0;
    if (on) {
        co_await stopRhythmAndStaminaFirmware();
        // The player is tested again because he may have been cleared during the wait, and the
        // next step dereferences him.
        if (!self || m_disposing || !m_currentPlayer)
            co_return;
        const int stored = m_currentPlayer->trainingPreferences.followThroughDuration;
        seconds = stored > 0 ? stored : kDefaultFollowThroughSeconds;
        send(TrainingCommands::followThrough(seconds));
        addMessage(QStringLiteral(">> Follow Through enabled: %1s").arg(seconds));
    } else {
        send(TrainingCommands::followThrough(0));
        addMessage(QStringLiteral(">> Follow Through disabled"));
    }
    // A failed write is logged inside the save and does not throw out of it, so the session state
    // below still follows what was sent to the target.
    co_await saveFollowThroughToProfile(seconds);
    if (!self || m_disposing)
        co_return;
    // The state is read after the save, not before it, so changes made to the other training aids
    // in the meantime are kept.
    updateTrainingState(m_c.training->sessionTrainingState().withFollowThrough(on));
}

// The stops go out back to back, and one pause then separates them from the follow-through command
// the caller sends next. Nothing of this object is used after the pause, so the lifetime check is
// left to the caller.
QCoro::Task<> PlayerSettings::stopRhythmAndStaminaFirmware()
{
    for (const SettingsMap &stop : TrainingCommands::stopBeforeFollowThrough())
        send(stop);
    m_c.training->staminaDriver()->stop();
    co_await Clock::instance().sleep(kHardwareSpacingMs);
}

QCoro::Task<> PlayerSettings::saveFollowThroughToProfile(int seconds)
{
    if (!m_currentPlayer)
        co_return;
    // The whole block is copied and one field changed, because the store writes the training
    // preferences as one unit.
    TrainingPreferences preferences = m_currentPlayer->trainingPreferences;
    preferences.followThroughDuration = seconds;
    co_await saveTrainingPreferences(std::move(preferences), QStringLiteral("Error saving follow through: "));
}

QCoro::Task<> PlayerSettings::saveFocusAlertsToProfile(bool enabled, double threshold, FocusAlertMode mode,
                                                       int cooldownMs)
{
    if (!m_currentPlayer)
        co_return;
    TrainingPreferences preferences = m_currentPlayer->trainingPreferences;
    preferences.focusAlertEnabled = enabled;
    preferences.focusAlertThreshold = threshold;
    preferences.focusAlertMode = mode;
    preferences.focusAlertCooldownMs = cooldownMs;
    co_await saveTrainingPreferences(std::move(preferences), QStringLiteral("Error saving focus alerts: "));
}

// The caller must have made sure that there is a current player, since he is dereferenced at once.
// The parameters are taken by value so that they live through the wait for the store.
QCoro::Task<> PlayerSettings::saveTrainingPreferences(TrainingPreferences preferences, QString errorPrefix)
{
    QPointer<PlayerSettings> self(this);
    const Player updated = m_currentPlayer->copyWith(PlayerChanges{.trainingPreferences = preferences});
    try {
        auto pending = m_c.store->updateTrainingPreferences(updated.id, preferences);
        const bool updatedRow = co_await std::move(pending);
        // Turns a false answer into an exception, so a missing row and a failed write both end in
        // the catch block below and leave the current player as he was.
        requireRowUpdated(updatedRow, updated.id);
    } catch (...) {
        logError(errorPrefix + currentErrorText());
        co_return;
    }
    if (self && !m_disposing)
        setCurrentPlayer(updated);
}

QCoro::Task<> PlayerSettings::autoRestoreFollowThrough()
{
    if (!m_currentPlayer || !isConnected())
        co_return;
    const int seconds = m_currentPlayer->trainingPreferences.followThroughDuration;
    // 0 is what switching off stores, so a player who last turned the aid off gets nothing sent.
    if (seconds <= 0)
        co_return;
    QPointer<PlayerSettings> self(this);
    co_await Clock::instance().sleep(kFollowThroughRestoreDelayMs);
    if (!self || m_disposing)
        co_return;
    send(TrainingCommands::followThrough(seconds));
    // Only the session state changes here; the duration came from the player's record and needs no
    // saving.
    updateTrainingState(m_c.training->sessionTrainingState().withFollowThrough(true));
    addMessage(QStringLiteral(">> Follow Through auto-restored: %1s").arg(seconds));
}

// ---- the maintenance panels --------------------------------------------------------------------

void PlayerSettings::sendLedSettings(const nlohmann::ordered_json &settings)
{
    send(settings);
}

// The brightness goes to two places, the application's settings and the player's record. An error
// in the first is logged and does not stop the second, and the screen's copy changes before the
// wait for the record.
QCoro::Task<> PlayerSettings::saveLedBrightness(int brightness)
{
    QPointer<PlayerSettings> self(this);
    if (m_c.settings) {
        try {
            m_c.settings->saveLedBrightness(brightness);
        } catch (...) {
            logError(QStringLiteral("Error saving LED brightness: ") + currentErrorText());
        }
    }
    setLedBrightness(brightness);
    const bool saved = co_await saveLedToPlayerProfile(brightness);
    // Without a player saveLedToPlayerProfile() answers true, so this line appears then as well.
    if (self && saved)
        addMessage(QStringLiteral("LED brightness saved: %1%").arg(brightness));
}

QCoro::Task<bool> PlayerSettings::saveLedToPlayerProfile(int brightness)
{
    if (!m_currentPlayer)
        co_return true;
    // Only the first argument is given, so the paper values passed on to the store are the
    // player's present ones.
    const HardwarePreferences hardware = m_currentPlayer->hardwarePreferences.copyWith(brightness);
    auto saving = saveHardwareToProfile(hardware, QStringLiteral("Error saving LED brightness to profile: "),
                                        QStringLiteral("⚠️ Warning: Could not save LED brightness to the player profile"));
    co_return co_await std::move(saving);
}

// Shared by the LED and paper saves, which supply their own texts. Like saveTrainingPreferences()
// it dereferences the current player without a test, so callers check first.
QCoro::Task<bool> PlayerSettings::saveHardwareToProfile(HardwarePreferences hardware, QString errorPrefix, QString warning)
{
    QPointer<PlayerSettings> self(this);
    const Player updated = m_currentPlayer->copyWith(PlayerChanges{.hardwarePreferences = hardware});
    try {
        auto pending = m_c.store->updateHardwarePreferences(updated.id, hardware);
        const bool updatedRow = co_await std::move(pending);
        requireRowUpdated(updatedRow, updated.id);
    } catch (...) {
        logError(errorPrefix + currentErrorText());
        if (self)
            addMessage(warning);
        co_return false;
    }
    if (self && !m_disposing)
        setCurrentPlayer(updated);
    // True means that the row was written, even if the screen went away meanwhile; callers that go
    // on to use the object must test it themselves.
    co_return true;
}

void PlayerSettings::sendPaperSettings(const nlohmann::ordered_json &settings)
{
    send(settings);
    // The target gets the settings first and does not wait for the database. The coroutine takes
    // its own copy of the JSON, because the reference held here may end before the save does.
    spawn(savePaperToPlayerProfile(settings));
}

QCoro::Task<> PlayerSettings::savePaperToPlayerProfile(nlohmann::ordered_json sent)
{
    if (!m_currentPlayer)
        co_return;
    const std::optional<HardwarePreferences> hardware = paperModeAfter(m_currentPlayer->hardwarePreferences, sent);
    // Nothing to keep means no write at all: a sent PAPER_TIME 0 alone reaches the target but
    // leaves the record untouched.
    if (!hardware)
        co_return;
    auto saving = saveHardwareToProfile(*hardware, QStringLiteral("Error saving paper settings to profile: "),
                                        QStringLiteral("⚠️ Warning: Could not save paper settings to the player profile"));
    co_await std::move(saving);
}

void PlayerSettings::sendTestCommand(const nlohmann::ordered_json &settings)
{
    send(settings);
    // The link masks its own echo; this line is the panel's, and a test command may carry a
    // WiFi password.
    addMessage(QStringLiteral("Sent test command: ") + LinkText::safeForLog(LinkText::compactJson(settings)));
}
