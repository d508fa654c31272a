#pragma once

#include "data/enums.h"
#include "players/add_player_state.h"
#include "players/event_picker_state.h"
#include "players/pin_dialog_state.h"
#include "players/player_exchange_state.h"
#include "players/player_list_model.h"
#include "players/player_list_search.h"
#include "players/profile_upgrade_state.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Clock;
class ConfirmQuestion;
class UpgradeQuestion;
class ImagePicker;
class PinAttemptLimiter;
class PlayerDirectory;
class ShellSettings;
struct Player;

// The player list: loads the players, filters them by name, runs the PIN step in front of each
// per-player action, selects a player for a match, deletes a player after the PIN and a
// confirmation, and holds the add-player dialog. Made by PlayerStates for its view.
//
// A load that fails shows the error view with "Try Again", never the empty list. The PIN step
// fails closed, counts wrong PINs per player (PinAttemptLimiter) and gives up after 120 s without
// an answer. After every wait an operation checks that the list is still there and otherwise
// ends without touching anything.
class PlayerManagementState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PlayerStates")

    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(PlayerSearchModel *players READ players CONSTANT)
    // The search field, its query and the empty view's texts.
    Q_PROPERTY(PlayerListSearch *search READ search CONSTANT)
    Q_PROPERTY(bool requirePin READ requirePin NOTIFY requirePinChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool deleteConfirmOpen READ deleteConfirmOpen NOTIFY deleteConfirmOpenChanged)
    Q_PROPERTY(QString deleteConfirmText READ deleteConfirmText NOTIFY deleteConfirmTextChanged)
    Q_PROPERTY(bool updateRequiredOpen READ updateRequiredOpen NOTIFY updateRequiredOpenChanged)
    Q_PROPERTY(PinDialogState *pinDialog READ pinDialog CONSTANT)
    Q_PROPERTY(AddPlayerState *addPlayer READ addPlayer CONSTANT)
    // The event picker of a selection of a player with several events.
    Q_PROPERTY(EventPickerState *eventPicker READ eventPicker CONSTANT)
    // Export and import of players, with the selection mode.
    Q_PROPERTY(PlayerExchangeState *exchange READ exchange CONSTANT)

public:
    // What the body shows, by the first state that holds.
    enum class Body { Loading, Error, Empty, List };
    Q_ENUM(Body)

    struct Services
    {
        PlayerDirectory *directory = nullptr;
        ShellSettings *settings = nullptr;
        Clock *clock = nullptr;
        PinAttemptLimiter *limiter = nullptr;
        ImagePicker *imagePicker = nullptr;
        // Exports and imports players (none: those actions are not offered).
        PlayerDataService *playerData = nullptr;
    };

    static constexpr int kPinCheckTimeoutMs = 5'000;
    static constexpr int kLastActiveTimeoutMs = 3'000;
    static constexpr int kPauseMs = 100;

    // Starts loading the players and reading the PIN setting.
    explicit PlayerManagementState(Services services, QObject *parent = nullptr);
    ~PlayerManagementState() override;

    Body body() const;
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    PlayerSearchModel *players() const { return m_search; }
    PlayerListModel *allPlayers() const { return m_model; }
    PlayerListSearch *search() const { return m_searchState; }
    bool requirePin() const { return m_requirePin; }
    bool busy() const { return m_busyCount > 0; }
    bool deleteConfirmOpen() const { return m_pendingDelete != nullptr; }
    QString deleteConfirmText() const { return m_deleteConfirmText; }
    bool updateRequiredOpen() const { return m_updateRequired != nullptr; }
    // The player whose profile the completion form is to complete (while it is asked for).
    const std::optional<Player> &upgradePlayer() const { return m_upgradePlayer; }
    PinDialogState *pinDialog() const { return m_pinDialog; }
    AddPlayerState *addPlayer() const { return m_addPlayer; }
    EventPickerState *eventPicker() const { return m_eventPicker; }
    PlayerExchangeState *exchange() const { return m_exchange; }
    // The player the event picker's merge is for (while that merge is asked for).
    const std::optional<Player> &selectionMergePlayer() const { return m_selectionMergePlayer; }

    // Reloads the players; also "Try Again".
    Q_INVOKABLE void loadPlayers();
    // Reads the PIN setting again (the list is shown again after the security settings).
    Q_INVOKABLE void loadSettings();
    // A tap on a player's card.
    Q_INVOKABLE void selectPlayer(const QString &playerId);
    // "Delete Player": the PIN, then the confirmation.
    Q_INVOKABLE void deletePlayer(const QString &playerId);
    // The confirmation's answer ("Delete" is true; "Cancel" or a tap outside false).
    Q_INVOKABLE void answerDelete(bool confirmed);
    // The add button.
    Q_INVOKABLE void openAddPlayer();
    // "Continue" or a tap outside the dialog "Profile Update Required".
    Q_INVOKABLE void continueUpdate();
    // The completion form closed: with its completed player, or with nothing (null, or a form
    // that was not stored), which ends the selection.
    Q_INVOKABLE void upgradeClosed(ProfileUpgradeState *upgrade);
    // The merge that the event picker's "Merge Another Profile" opened has closed (its outcome is
    // not used: the selection goes on with the player's current event).
    Q_INVOKABLE void selectionMergeClosed();
    // "Edit Player": the PIN step whatever the PIN setting says, then profileRequested.
    Q_INVOKABLE void editPlayerProfile(const QString &playerId);

    // The PIN step for one player: true only when the entered PIN passed the check. Shows its own
    // notices and never raises.
    QCoro::Task<bool> verifyPin(QString playerId, QString playerName);

signals:
    void bodyChanged();
    void errorMessageChanged();
    void requirePinChanged();
    void busyChanged();
    void deleteConfirmOpenChanged();
    void deleteConfirmTextChanged();
    void updateRequiredOpenChanged();
    // The completion form is to be shown for upgradePlayer.
    void upgradeRequested();
    // A short notice at the bottom of the screen (red when `isError`).
    void notice(const QString &text, bool isError);
    // The player was chosen for a match with `event`: the list is to be replaced by the match
    // selector, which is given `player` (the chosen player with this visit's event, as a value the
    // views carry).
    void playerSelected(const QString &playerId, const QString &playerName, int event, const QString &eventName,
                        const QVariant &player);
    // The event picker's "Merge Another Profile": the merge is to be shown on top of the list for
    // selectionMergePlayer; the selection waits for selectionMergeClosed.
    void selectionMergeRequested();
    // The player's profile is to be shown on top of the list; its PIN has just passed.
    void profileRequested(const QString &playerId);

private:
    void setLoading(bool loading);
    void setErrorMessage(std::optional<QString> message);
    void setBusy(bool busy);
    void setRequirePin(bool requirePin);
    void emitBodyIfChanged(Body before);
    std::optional<Player> playerById(const QString &id) const;

    static QCoro::Task<> runLoad(PlayerManagementState *self, std::shared_ptr<bool> shown);
    static QCoro::Task<> runLoadSettings(PlayerManagementState *self, std::shared_ptr<bool> shown);
    static QCoro::Task<> runSelection(PlayerManagementState *self, std::shared_ptr<bool> shown, Player player);
    static QCoro::Task<> runEditProfile(PlayerManagementState *self, std::shared_ptr<bool> shown, Player player);
    static QCoro::Task<> runDelete(PlayerManagementState *self, std::shared_ptr<bool> shown, Player player);
    static QCoro::Task<bool> runVerifyPin(PlayerManagementState *self, std::shared_ptr<bool> shown, QString playerId,
                                          QString playerName);

    Services m_services;
    PlayerListModel *m_model;
    PlayerSearchModel *m_search;
    PlayerListSearch *m_searchState;
    PinDialogState *m_pinDialog;
    AddPlayerState *m_addPlayer;
    EventPickerState *m_eventPicker;
    PlayerExchangeState *m_exchange;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    bool m_requirePin = true;
    int m_busyCount = 0;
    // The delete confirmation's question: answered once.
    std::shared_ptr<ConfirmQuestion> m_pendingDelete;
    QString m_deleteConfirmText;
    std::shared_ptr<ConfirmQuestion> m_updateRequired;
    std::shared_ptr<UpgradeQuestion> m_upgrade;
    std::optional<Player> m_upgradePlayer;
    std::shared_ptr<ConfirmQuestion> m_selectionMerge;
    std::optional<Player> m_selectionMergePlayer;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};
