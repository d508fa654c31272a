#pragma once

#include "announce/tabata_state.h"
#include "announce/training_commands.h"
#include "data/announcement_preferences.h"
#include "data/player.h"
#include "data/training_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

class AnnouncementControlsState;
class MessageLog;
class PlayerSettingsStore;
class SettingsService;
class TargetLink;
class TrainingAndLanes;
class TrainingControlsModalState;

// The scoring screen's player and what follows him to the target: his LED, paper and paper-eco
// settings pushed whenever the target identifies itself and after a profile load, every training
// aid switched off when a profile loads, the follow-through switch and its restore after a
// rhythm or stamina stop, the training, LED, paper and test panels' callbacks, his announcement
// settings and voice, and the saves of what he changes back into his record.
//
// Owns `_currentPlayer`. Every sequence reads the player and the connected flag when it starts
// and spaces its sends on the clock seam (50 ms between the player's hardware settings, 30 ms
// after each key of the full training stop, 100 ms before a push after a profile load and before
// a follow-through restore). A preference save writes its own column of the player's row first
// and changes the current player only once the row was written; "no row updated" is a failure
// that the shooter is told about where the save was his own action.
class PlayerSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_MOC_INCLUDE("announce/announcement_controls_state.h")
    Q_MOC_INCLUDE("announce/training_controls_modal_state.h")
    Q_PROPERTY(bool hasPlayer READ hasPlayer NOTIFY currentPlayerChanged)
    Q_PROPERTY(QString playerName READ playerName NOTIFY currentPlayerChanged)
    Q_PROPERTY(int ledBrightness READ ledBrightness NOTIFY ledBrightnessChanged)
    // The toolbar's audio button; none without an announcer.
    Q_PROPERTY(AnnouncementControlsState *announcementControls READ announcementControls CONSTANT)

public:
    static constexpr int kHardwareSpacingMs = 50;
    static constexpr int kTrainingStopSpacingMs = 30;
    static constexpr int kProfilePushDelayMs = 100;
    static constexpr int kFollowThroughRestoreDelayMs = 100;
    static constexpr int kDefaultFollowThroughSeconds = 3;

    struct Collaborators
    {
        TargetLink *link = nullptr;
        MessageLog *log = nullptr;
        TrainingAndLanes *training = nullptr;
        PlayerSettingsStore *store = nullptr; // none: no database (reads nothing, writes nothing)
        SettingsService *settings = nullptr;  // none: the LED panel opens at 75 and stores nothing
        // The session's preset player: the training panel's player while none is current.
        std::optional<Player> presetPlayer;
    };

    explicit PlayerSettings(Collaborators collaborators, QObject *parent = nullptr);

    const std::optional<Player> &currentPlayer() const { return m_currentPlayer; }
    void setCurrentPlayer(const std::optional<Player> &player);
    bool hasPlayer() const { return m_currentPlayer.has_value(); }
    QString playerName() const { return m_currentPlayer ? m_currentPlayer->name : QString(); }
    // The screen's copy of the target's LED brightness (follows the LED panel).
    int ledBrightness() const { return m_ledBrightness; }

    // The screen is going: sequences still waiting send nothing more.
    void setDisposing() { m_disposing = true; }

    // --- Settings pushed to the target --------------------------------------------------------
    // The player's LED, paper and (above 0) paper-eco settings, 50 ms apart; only while connected
    // with a player. Run for every new device information and after a profile load.
    QCoro::Task<> pushPlayerSettingsOnConnect();
    // Reads the preset's player again (kept when the read fails or finds none), then loads his
    // profile settings. Completes when the profile load has.
    QCoro::Task<> refreshPlayer();
    // The profile load: the player's announcement settings, then every training aid off, the
    // player made current and, while connected, his settings pushed 100 ms later.
    QCoro::Task<> loadProfileSettings(Player player);
    QCoro::Task<> autoDisableTrainingOnProfileLoad(Player player);
    QCoro::Task<> stopAllTraining();
    // The scoring header's follow-through switch.
    QCoro::Task<> setFollowThrough(bool on);
    Q_INVOKABLE void toggleFollowThrough(bool on);
    QCoro::Task<> stopRhythmAndStaminaFirmware();
    QCoro::Task<> saveFollowThroughToProfile(int seconds);
    QCoro::Task<> autoRestoreFollowThrough();
    // The headband's focus-alert settings kept in the player's training preferences: only those
    // four fields change, the rest of the block is the player's own.
    QCoro::Task<> saveFocusAlertsToProfile(bool enabled, double threshold, FocusAlertMode mode, int cooldownMs);
    // Writes the player's training preferences as given and makes them the current player's.
    QCoro::Task<> saveTrainingPreferences(TrainingPreferences preferences, QString errorPrefix);

    // --- The maintenance panels ---------------------------------------------------------------
    // The LED panel's send and save callbacks.
    void sendLedSettings(const nlohmann::ordered_json &settings);
    QCoro::Task<> saveLedBrightness(int brightness);
    // False when the player's record could not be written (reported in both logs); true when
    // written, or when there is no player to write.
    QCoro::Task<bool> saveLedToPlayerProfile(int brightness);
    // The paper panel's send callback: sends, then saves the paper mode into the player's record.
    void sendPaperSettings(const nlohmann::ordered_json &settings);
    QCoro::Task<> savePaperToPlayerProfile(nlohmann::ordered_json sent);
    // The test panel's send callback.
    void sendTestCommand(const nlohmann::ordered_json &settings);

    // --- Training panel, end of a stamina cycle and announcements ------------------------------
    // The training panel, made for the current player (or the preset's) with its callbacks
    // connected; the caller calls open() and disposes of it with deleteLater().
    TrainingControlsModalState *showTrainingControlsModal(const std::optional<Player> &presetPlayer,
                                                         QObject *owner = nullptr);
    // The toolbar's training panel: made for the current player (else the session's preset) and
    // opened; the view shows it and hands it back to closeTrainingControls() when it closes.
    Q_INVOKABLE TrainingControlsModalState *openTrainingControls(QObject *owner);
    Q_INVOKABLE void closeTrainingControls(TrainingControlsModalState *panel);
    // The training panel's callbacks.
    void sendTrainingSettings(const SettingsMap &settings);
    void handleTabataState(const TabataState &state);
    void handlePlayerUpdated(const Player &player);
    void handleStaminaStarted(const StaminaProgressionConfig &config);
    // The link's training messages: a TABATA_OFF moves a progressive or pyramid drill on.
    void handleTrainingMessage(const nlohmann::ordered_json &message);

    // The app bar's announcement controls for the current player, connected: the switch turns
    // the announcer on or off and every change is stored in the player's record.
    AnnouncementControlsState *createAnnouncementControls(double iconSize, QObject *owner = nullptr);
    // The toolbar's own controls, made once with the screen and given new inputs (the
    // announcer's switch, the current player's voice) whenever either changes.
    AnnouncementControlsState *announcementControls() const { return m_announcementControls; }
    QCoro::Task<> loadAnnouncementPreferences(Player player);
    VoicePreferences currentVoicePreferences() const;
    QCoro::Task<> saveVoicePreferences(VoicePreferences voice);
    QCoro::Task<> saveAnnouncementPreferences();

signals:
    void currentPlayerChanged();
    void ledBrightnessChanged();
    // The panels the screen opens over itself, with what they are built with.

private:
    void makeToolbarAnnouncementControls();
    void send(const SettingsMap &settings);
    void send(const nlohmann::ordered_json &settings);
    void addMessage(const QString &line);
    bool isConnected() const;
    // Connected to a target that has identified itself on this link: one that cannot run the
    // session's event is refused and let go at its identification, so this is a target the screen
    // took. The player's settings and the profile load's training stop go to no other.
    bool targetAccepted() const;
    void updateTrainingState(const SessionTrainingState &state);
    void setLedBrightness(int brightness);
    // Starts a sequence without waiting for it; its errors end in the guarded zone.
    void spawn(QCoro::Task<> task);
    // Writes the current player's hardware column; on failure logs `errorPrefix` with the error
    // and adds `warning` to the message log. The current player changes only once written.
    QCoro::Task<bool> saveHardwareToProfile(HardwarePreferences hardware, QString errorPrefix, QString warning);
    // A line of the application log, level error, tag "HomeScreen".
    static void logError(const QString &text);

    Collaborators m_c;
    std::optional<Player> m_currentPlayer;
    int m_ledBrightness = 75;
    bool m_disposing = false;
    AnnouncementControlsState *m_announcementControls = nullptr;
};
