#pragma once

#include "players/player_management_state.h"
#include "players/player_profile_state.h"
#include "players/profile_merge_state.h"
#include "players/profile_upgrade_state.h"
#include "players/security_settings_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clock;
class ImagePicker;
class AttemptRecords;
class PinAttemptLimiter;
class PlayerDataService;
class PlayerDirectory;
class ShellSettings;

// The factories of the player screens' states, over the composition root's services. It keeps
// what outlives one showing of the player list: the wrong-PIN counts. A state made for `owner`
// (the view that shows it) lives as long as the view.
class PlayerStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")

public:
    struct Services
    {
        PlayerDirectory *directory = nullptr;
        ShellSettings *settings = nullptr;
        Clock *clock = nullptr;
        // Nothing: the toolkit's file dialog over the owner's window.
        ImagePicker *imagePicker = nullptr;
        // Where wrong PINs are counted (none: in memory, for as long as these states live).
        AttemptRecords *attempts = nullptr;
        // The player list's export and import (none: not offered).
        PlayerDataService *playerData = nullptr;
    };

    explicit PlayerStates(Services services, QObject *parent = nullptr);
    ~PlayerStates() override;

    PinAttemptLimiter &pinAttempts() { return *m_limiter; }

    Q_INVOKABLE PlayerManagementState *createPlayerManagementState(QObject *owner);
    Q_INVOKABLE SecuritySettingsState *createSecuritySettingsState(QObject *owner);
    // The profile of a player. `pinVerified`: the player's PIN passed on the way (the player
    // list's edit action); otherwise the profile asks for it before the first edit. The match
    // selector's "View Profile" opens it with false.
    Q_INVOKABLE PlayerProfileState *createPlayerProfileState(QObject *owner, const QString &playerId, bool pinVerified);
    // The merge wizard over the profile's player.
    Q_INVOKABLE ProfileMergeState *createProfileMergeState(QObject *owner, PlayerProfileState *profile);
    // The completion form of the player the list's selection asks it for.
    Q_INVOKABLE ProfileUpgradeState *createProfileUpgradeState(QObject *owner, PlayerManagementState *list);
    // The merge wizard the list's event picker opens for the player being selected.
    Q_INVOKABLE ProfileMergeState *createSelectionMergeState(QObject *owner, PlayerManagementState *list);

private:
    ProfileMergeState *createMergeState(QObject *owner, const std::optional<Player> &kept);

    Services m_services;
    std::unique_ptr<PinAttemptLimiter> m_limiter;
};
