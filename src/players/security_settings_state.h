#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ShellSettings;

// The security settings screen: the one switch "Require PIN for Match Entry" over the setting
// "require_player_pin" (on when never set). The switch moves at once; when the write fails it moves
// back and the failure is shown.
class SecuritySettingsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PlayerStates")

    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool requirePin READ requirePin NOTIFY requirePinChanged)

public:
    // Starts reading the setting.
    explicit SecuritySettingsState(ShellSettings *settings, QObject *parent = nullptr);
    ~SecuritySettingsState() override;

    bool isLoading() const { return m_isLoading; }
    bool requirePin() const { return m_requirePin; }

    Q_INVOKABLE void toggleRequirePin(bool value);

signals:
    void isLoadingChanged();
    void requirePinChanged();
    void notice(const QString &text, bool isError);

private:
    void setRequirePin(bool value);

    ShellSettings *m_settings;
    bool m_isLoading = true;
    bool m_requirePin = true;
    // Writes in flight: the last one decides what a failure moves the switch back to.
    int m_writeSerial = 0;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};
