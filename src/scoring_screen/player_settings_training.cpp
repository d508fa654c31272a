// The training panel's callbacks, the target's end of a stamina cycle, and the player's
// announcement settings and voice.

#include "scoring_screen/player_settings.h"

#include "announce/announcement_controls_state.h"
#include "announce/announcement_service.h"
#include "announce/tabata_service.h"
#include "announce/training_controls_modal_state.h"
#include "core/guarded_zone.h"
#include "scoring_screen/log_category.h"
#include "scoring_screen/player_settings_store.h"
#include "scoring_screen/training_and_lanes.h"


namespace {

// The training panel's profile save: the player's training column alone.
QCoro::Task<> saveTrainingColumn(PlayerSettingsStore *store, Player updated)
{
    // The player comes in by value, so the id read again after the wait does not depend on the
    // reference the panel's callback was given.
    auto pending = store->updateTrainingPreferences(updated.id, updated.trainingPreferences);
    const bool updatedRow = co_await std::move(pending);
    // The store answers false when no row was written, which counts as a failed save, so the
    // answer is checked and not dropped.
    requireRowUpdated(updatedRow, updated.id);
}

} // namespace

// Builds the panel and wires its signals to the handlers below, but does not open it;
// openTrainingControls does that. Each call makes a new panel.
TrainingControlsModalState *PlayerSettings::showTrainingControlsModal(const std::optional<Player> &presetPlayer,
                                                                     QObject *owner)
{
    // Copied to a local so that the save callback captures the store alone and does not reach
    // through this object, which may be gone when a save runs.
    PlayerSettingsStore *store = m_c.store;
    // The current player wins; the preset one serves only while nobody is selected.
    TrainingControlsInputs inputs{.isConnected = isConnected(), .player = m_currentPlayer ? m_currentPlayer : presetPlayer};
    auto *panel = new TrainingControlsModalState(
        std::move(inputs), [store](const Player &updated) { return saveTrainingColumn(store, updated); }, owner);
    // These connections end by themselves when either the panel or this object is destroyed.
    connect(panel, &TrainingControlsModalState::sendCommand, this, &PlayerSettings::sendTrainingSettings);
    connect(panel, &TrainingControlsModalState::tabataStateChanged, this, &PlayerSettings::handleTabataState);
    connect(panel, &TrainingControlsModalState::message, this, &PlayerSettings::addMessage);
    connect(panel, &TrainingControlsModalState::playerUpdated, this, &PlayerSettings::handlePlayerUpdated);
    connect(panel, &TrainingControlsModalState::staminaStarted, this, &PlayerSettings::handleStaminaStarted);
    return panel;
}

TrainingControlsModalState *PlayerSettings::openTrainingControls(QObject *owner)
{
    TrainingControlsModalState *panel = showTrainingControlsModal(m_c.presetPlayer, owner);
    // Opened only once the signals are connected, so that whatever the panel emits while opening
    // reaches the handlers.
    panel->open();
    return panel;
}

void PlayerSettings::closeTrainingControls(TrainingControlsModalState *panel)
{
    // The deletion waits for the event loop, so the panel may be closed from a handler of one of
    // its own signals. A null panel is ignored.
    if (panel)
        panel->deleteLater();
}

// Sends the whole map to the target, then brings the session's training state in line with the
// keys it holds. The keys are tested one by one, as a map may carry several. A missing key gives
// an empty optional, which never equals 0, so only an explicit 0 counts as a stop. Starts are not
// handled here: they arrive through handleStaminaStarted and handleTabataState.
void PlayerSettings::sendTrainingSettings(const SettingsMap &settings)
{
    send(settings);
    // A stop's enable key comes first, so the restore (100 ms later) follows its other keys.
    if (TrainingCommands::valueOf(settings, TrainingCommands::staminaEnableKey) == 0) {
        // The driver stops before the restore is spawned, so that it is no longer running a
        // progression when follow-through is put back.
        m_c.training->staminaDriver()->stop();
        updateTrainingState(m_c.training->sessionTrainingState().withStamina(StaminaMode::off));
        spawn(autoRestoreFollowThrough());
    }
    if (TrainingCommands::valueOf(settings, TrainingCommands::tabataEnableKey) == 0) {
        updateTrainingState(m_c.training->sessionTrainingState().withRhythm(false));
        spawn(autoRestoreFollowThrough());
    }
    // The test is for the key's presence, not for its value. With 0 seconds the branch is still
    // taken: follow-through goes off and 0 is kept as the player's duration. With 5 it goes on and
    // 5 is kept.
    if (const std::optional<int> seconds = TrainingCommands::valueOf(settings, TrainingCommands::followThroughKey)) {
        updateTrainingState(m_c.training->sessionTrainingState().withFollowThrough(*seconds > 0));
        if (m_currentPlayer) {
            // In memory only: the panel stores the record itself.
            TrainingPreferences preferences = m_currentPlayer->trainingPreferences;
            preferences.followThroughDuration = *seconds;
            setCurrentPlayer(m_currentPlayer->copyWith(PlayerChanges{.trainingPreferences = preferences}));
        }
    }
}

// Starts the countdown with the drill's three durations and marks rhythm training as on. The way
// back to off is the tabata enable key with value 0 in sendTrainingSettings.
void PlayerSettings::handleTabataState(const TabataState &state)
{
    // A stopped drill starts no countdown and leaves rhythm off.
    if (!state.isEnabled)
        return;
    // Without a tabata service no countdown runs, but the session is still marked as rhythm
    // training.
    if (TabataService *tabata = m_c.training->tabataService())
        tabata->startTimer(state.alertDuration, state.firingDuration, state.restDuration);
    updateTrainingState(m_c.training->sessionTrainingState().withRhythm(true));
}

// Takes the panel's player as the current one. Nothing is written to the store here; the panel has
// its own save callback for that.
void PlayerSettings::handlePlayerUpdated(const Player &player)
{
    setCurrentPlayer(player);
    qCDebug(lcScoringScreen).noquote() << QStringLiteral("Player updated from training controls: ") + player.name;
}

// Hands the progression to the driver, then records which of the two stamina modes runs. The mode
// stays until sendTrainingSettings sees the stamina enable key at 0.
void PlayerSettings::handleStaminaStarted(const StaminaProgressionConfig &config)
{
    m_c.training->staminaDriver()->start(config);
    updateTrainingState(m_c.training->sessionTrainingState().withStamina(config.isPyramid ? StaminaMode::pyramid
                                                                                          : StaminaMode::progressive));
}

void PlayerSettings::handleTrainingMessage(const nlohmann::ordered_json &message)
{
    // While this object is being taken down, late messages from the target are dropped before the
    // training services are touched.
    if (m_disposing)
        return;
    // The driver takes the plain JSON type, which sorts its keys, so the order in which the target
    // sent them is lost here.
    m_c.training->staminaDriver()->handleTrainingMessage(nlohmann::json(message));
}

// ---- announcements -----------------------------------------------------------------------------

AnnouncementControlsState *PlayerSettings::createAnnouncementControls(double iconSize, QObject *owner)
{
    // May be null. The controls then start switched off, and a toggle only saves the player's
    // existing preferences again.
    AnnouncementService *announcer = m_c.training->announcementService();
    auto *controls = new AnnouncementControlsState(announcer, announcer && announcer->isEnabled(),
                                                   currentVoicePreferences(), iconSize, owner);
    // The announcer is switched before the save is spawned, because saveAnnouncementPreferences
    // reads the preferences back from the announcer and must find the new switch there.
    connect(controls, &AnnouncementControlsState::toggled, this, [this, announcer](bool enabled) {
        if (announcer)
            announcer->setEnabled(enabled);
        spawn(saveAnnouncementPreferences());
    });
    connect(controls, &AnnouncementControlsState::settingsChanged, this, [this] { spawn(saveAnnouncementPreferences()); });
    // A new voice has its own save, since the announcer is given it only after the row has been
    // written.
    connect(controls, &AnnouncementControlsState::voiceChanged, this,
            [this](const VoicePreferences &voice) { spawn(saveVoicePreferences(voice)); });
    return controls;
}

void PlayerSettings::makeToolbarAnnouncementControls()
{
    // The toolbar controls exist only with an announcement service, which is why the rebuild below
    // can use it without a null test.
    AnnouncementService *announcer = m_c.training->announcementService();
    if (!announcer)
        return;
    // The view sizes the icon from the window's metrics; this is the size it starts from.
    constexpr double kToolbarIconSize = 24.0;
    m_announcementControls = createAnnouncementControls(kToolbarIconSize, this);
    // The toolbar's rebuild: the announcer's switch (a profile load sets it) and the player's voice.
    const auto rebuild = [this, announcer] {
        // The icon size is handed back as it stands, so a rebuild does not undo the size the view
        // has set.
        m_announcementControls->setInputs(announcer->isEnabled(), currentVoicePreferences(),
                                          m_announcementControls->iconSize());
    };
    // The controls are the context object of both connections, so the rebuild no longer runs once
    // they are destroyed.
    connect(announcer, &AnnouncementService::isEnabledChanged, m_announcementControls, rebuild);
    connect(this, &PlayerSettings::currentPlayerChanged, m_announcementControls, rebuild);
}

// Applies a player's stored preferences to the announcer and reports the outcome in the message
// log. The player is a copy, so a change of current player during the wait does not alter what is
// applied or reported.
QCoro::Task<> PlayerSettings::loadAnnouncementPreferences(Player player)
{
    // This object may be destroyed while the coroutine waits; the guarded pointer turns null then,
    // and no message is added.
    QPointer<PlayerSettings> self(this);
    const AnnouncementPreferences preferences = player.announcementPreferences;
    try {
        // Without an announcer there is nothing to apply, and the summary is still reported.
        if (AnnouncementService *announcer = m_c.training->announcementService()) {
            auto pending = announcer->applyPreferences(preferences);
            co_await std::move(pending);
        }
    } catch (...) {
        logError(QStringLiteral("Error loading announcement preferences: ") + GuardedZone::errorText(std::current_exception()));
        if (self)
            addMessage(QStringLiteral("⚠️ Warning: Could not load audio settings"));
        co_return;
    }
    if (self)
        addMessage(QStringLiteral(">> Audio settings loaded: ") + preferences.displaySummary());
}

VoicePreferences PlayerSettings::currentVoicePreferences() const
{
    return m_currentPlayer ? m_currentPlayer->announcementPreferences.voicePreferences : VoicePreferences::defaultPreferences();
}

// Writes the voice to the store, then applies it to the announcer, and only then replaces the
// current player. A failure in either step ends in the warning and leaves the current player as it
// was.
QCoro::Task<> PlayerSettings::saveVoicePreferences(VoicePreferences voice)
{
    if (!m_currentPlayer)
        co_return;
    QPointer<PlayerSettings> self(this);
    // Both copies are made before the first wait, as the current player may change or be cleared
    // during it.
    const AnnouncementPreferences preferences = m_currentPlayer->announcementPreferences.copyWith(voice);
    const Player updated = m_currentPlayer->copyWith(PlayerChanges{.announcementPreferences = preferences});
    try {
        auto pending = m_c.store->updateAnnouncementPreferences(updated.id, preferences);
        const bool updatedRow = co_await std::move(pending);
        requireRowUpdated(updatedRow, updated.id);
        // Must come before the members are used again, since the wait for the store may have
        // outlived this object.
        if (!self)
            co_return;
        if (AnnouncementService *announcer = m_c.training->announcementService()) {
            auto applying = announcer->applyVoicePreferences(voice);
            co_await std::move(applying);
        }
    } catch (...) {
        logError(QStringLiteral("Error saving voice preferences: ") + GuardedZone::errorText(std::current_exception()));
        if (self)
            addMessage(QStringLiteral("⚠️ Warning: Could not save voice settings"));
        co_return;
    }
    // Applying the voice was a second wait, so the object is checked once more.
    if (!self)
        co_return;
    setCurrentPlayer(updated);
    addMessage(QStringLiteral(">> Voice changed to: ") + voice.displayName());
}

// Saves the announcer's live preferences for the current player, or the player's own when there is
// no announcer. Without a current player nothing is saved and nothing is reported.
QCoro::Task<> PlayerSettings::saveAnnouncementPreferences()
{
    if (!m_currentPlayer)
        co_return;
    QPointer<PlayerSettings> self(this);
    AnnouncementService *announcer = m_c.training->announcementService();
    const AnnouncementPreferences preferences =
        announcer ? announcer->getCurrentPreferences() : m_currentPlayer->announcementPreferences;
    const Player updated = m_currentPlayer->copyWith(PlayerChanges{.announcementPreferences = preferences});
    // Starts as false so that an exception and a save that wrote no row end in the same warning
    // below.
    bool written = false;
    try {
        auto pending = m_c.store->updateAnnouncementPreferences(updated.id, preferences);
        written = co_await std::move(pending);
        // No row written is a failed save: the shooter is told, and the current player stays.
        if (!written)
            logError(NoRowsUpdatedError::textFor(updated.id));
    } catch (...) {
        logError(QStringLiteral("Error saving announcement preferences: ") + GuardedZone::errorText(std::current_exception()));
    }
    if (!self)
        co_return;
    if (!written) {
        addMessage(QStringLiteral("⚠️ Warning: Could not save audio settings"));
        co_return;
    }
    // Reached only after a row was written, so the current player does not get ahead of the store.
    setCurrentPlayer(updated);
    addMessage(QStringLiteral(">> Audio settings saved: ") + preferences.displaySummary());
}
