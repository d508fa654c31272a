#pragma once

#include "announce/tabata_state.h"
#include "announce/training_commands.h"
#include "data/player.h"
#include "data/training_state.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

// What the scoring screen hands the training controls panel: the link state when the content was
// built, and the player.
struct TrainingControlsInputs
{
    bool isConnected = false;
    std::optional<Player> player;
};

// The state of the open training controls panel: its eleven time fields, the chosen stamina mode,
// the drill handlers and the profile save. The panel never touches the link; every map leaves as
// sendCommand(). Everything leaves the panel as signals: sendCommand, tabataStateChanged, message,
// playerUpdated and staminaStarted.
//
// The owner makes it, connects its receivers, then calls open(). A profile save outlives the
// panel's closing: an owner that disposes of the panel with deleteLater() still gets the save's
// message() and playerUpdated(), the panel going once the save has ended.
class TrainingControlsModalState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen")
    Q_PROPERTY(bool isConnected READ isConnected CONSTANT)
    Q_PROPERTY(bool hasPlayer READ hasPlayer CONSTANT)
    Q_PROPERTY(QString playerName READ playerName CONSTANT)
    Q_PROPERTY(QString statusText READ statusText CONSTANT)
    Q_PROPERTY(QColor statusColor READ statusColor CONSTANT)
    Q_PROPERTY(QVariantMap fields READ fields NOTIFY fieldsChanged)
    Q_PROPERTY(QString selectedStaminaMode READ selectedStaminaModeName NOTIFY selectedStaminaModeChanged)
    Q_PROPERTY(bool canStartStamina READ canStartStamina NOTIFY selectedStaminaModeChanged)
    // Which settings the selected mode shows: hold, rest, fire and alert times for focused; the
    // range of progressive and pyramid, titled after the pyramid when that one is selected.
    Q_PROPERTY(bool showsFocusedSettings READ showsFocusedSettings NOTIFY selectedStaminaModeChanged)
    Q_PROPERTY(bool showsRangeSettings READ showsRangeSettings NOTIFY selectedStaminaModeChanged)
    Q_PROPERTY(bool isPyramidMode READ isPyramidMode NOTIFY selectedStaminaModeChanged)
    Q_PROPERTY(QVariantList followThroughOptions READ followThroughOptions CONSTANT)
    Q_PROPERTY(QVariantList staminaModeOptions READ staminaModeOptions CONSTANT)

public:
    // Writes a player's new training preferences; raises when they were not stored. The owner's
    // saver writes only the player's trainingPreferences column, so that a save never rewrites
    // the totals or any other value from the panel's (possibly stale) copy of the player.
    using ProfileSaver = std::function<QCoro::Task<>(const Player &updated)>;

    // The eleven field names.
    static const QStringList &fieldNames();

    TrainingControlsModalState(TrainingControlsInputs inputs, ProfileSaver saver, QObject *parent = nullptr);

    // The panel opens: the fields take the player's preferences (or the defaults) and the log
    // says which.
    void open();

    bool isConnected() const { return m_inputs.isConnected; }
    bool hasPlayer() const { return m_inputs.player.has_value(); }
    QString playerName() const;
    QString statusText() const;
    QColor statusColor() const;
    QVariantMap fields() const { return m_fields; }
    StaminaMode selectedStaminaMode() const { return m_selectedStaminaMode; }
    QString selectedStaminaModeName() const;
    bool showsFocusedSettings() const { return m_selectedStaminaMode == StaminaMode::focused; }
    bool showsRangeSettings() const { return isPyramidMode() || m_selectedStaminaMode == StaminaMode::progressive; }
    bool isPyramidMode() const { return m_selectedStaminaMode == StaminaMode::pyramid; }
    bool canStartStamina() const;
    QVariantList followThroughOptions() const;
    QVariantList staminaModeOptions() const;
    std::optional<TrainingPreferences> playerPreferences() const { return m_playerPreferences; }

    Q_INVOKABLE QString fieldText(const QString &name) const;
    Q_INVOKABLE void setFieldText(const QString &name, const QString &text);

    // The buttons.
    Q_INVOKABLE void selectFollowThroughOption(int seconds);
    Q_INVOKABLE void applyFollowThrough();
    Q_INVOKABLE void startRhythm();
    Q_INVOKABLE void stopRhythm();
    // "focused", "progressive" or "pyramid".
    Q_INVOKABLE void selectStaminaMode(const QString &mode);
    Q_INVOKABLE void startStamina();
    Q_INVOKABLE void stopStamina();

    // Completes when the row is written or the failure is reported.
    QCoro::Task<> saveTrainingPreferencesToProfile();
    // The first broken rule of a progressive or pyramid set-up, or nullopt.
    static std::optional<QString> validateStaminaSettings(int minimumHold, int maximumHold, int step, int fire, int rest);

signals:
    void fieldsChanged();
    void selectedStaminaModeChanged();
    // A red notice for the user; durationMs 0 means the notice's default duration.
    void notice(const QString &text, int durationMs);
    // A settings map for the target.
    void sendCommand(const SettingsMap &map);
    // The rhythm drill started (its countdown state) or stopped (an empty state).
    void tabataStateChanged(const TabataState &state);
    // A line for the scoring screen's message log.
    void message(const QString &line);
    // The player after a successful profile save.
    void playerUpdated(const Player &player);
    // A progressive or pyramid drill started; the scoring screen's progression takes it on.
    void staminaStarted(const StaminaProgressionConfig &config);

protected:
    // Holds a deferred delete back while a profile save runs.
    bool event(QEvent *event) override;

private:
    void loadPlayerTrainingPreferences();
    void initializeControllersFromPlayerPrefs();
    void startProgressiveStamina(bool pyramid);
    int readField(const QString &name, int fallback) const;
    void setField(const QString &name, int value);
    // " • Saved to <name>'s profile" (with " ✓" when asked) for the log line; empty without a player.
    QString savedSuffix(bool checkMark) const;
    // Starts the profile save (only with a player) and returns savedSuffix.
    QString startSave(bool checkMark);

    TrainingControlsInputs m_inputs;
    ProfileSaver m_saver;
    std::optional<TrainingPreferences> m_playerPreferences;
    QVariantMap m_fields;
    StaminaMode m_selectedStaminaMode = StaminaMode::off;
    int m_savesRunning = 0;
    bool m_deleteWhenSaved = false;
};

// The scoring screen's side of a progressive or pyramid drill: holds the running progression,
// advances it at each end-of-cycle message from the target, sends the next cycle's map
// (sendCommand) and logs the change (message).
class StaminaProgressionDriver : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void start(const StaminaProgressionConfig &config);
    void stop();
    const std::optional<StaminaProgressionState> &state() const { return m_state; }

    // Acts on a training message with "TABATA_OFF" while a progression runs; ignores the rest.
    void handleTrainingMessage(const nlohmann::json &message);

signals:
    void sendCommand(const SettingsMap &map);
    void message(const QString &line);

private:
    std::optional<StaminaProgressionState> m_state;
};
