#pragma once

#include "players/player_management_state.h"
#include "players/security_settings_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clock;
class ImagePicker;
class PinAttemptLimiter;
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
    };

    explicit PlayerStates(Services services, QObject *parent = nullptr);
    ~PlayerStates() override;

    PinAttemptLimiter &pinAttempts() { return *m_limiter; }

    Q_INVOKABLE PlayerManagementState *createPlayerManagementState(QObject *owner);
    Q_INVOKABLE SecuritySettingsState *createSecuritySettingsState(QObject *owner);

private:
    Services m_services;
    std::unique_ptr<PinAttemptLimiter> m_limiter;
};
