#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AccessCodeGuard;
class ConnectionMenus;
class LinkSupervision;
class SettingsService;
class TimerHandle;

// The target status box of the toolbar and what hangs off it: the box's colour, text, mode tag and
// pulse; the values the connection quick menu and the mode badge show; and the connection
// settings panel behind a long press of ten seconds and the access code. Applying hands the
// address and port to the connection menus, which refuse what is no IPv4 address or no port from
// 1 to 65535 before anything connects.
class ConnectionControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connection controls belong to the scoring screen's connection menus")
    Q_PROPERTY(BoxState boxState READ boxState NOTIFY boxChanged)
    Q_PROPERTY(QString boxText READ boxText NOTIFY boxChanged)
    Q_PROPERTY(QString boxDetail READ boxDetail NOTIFY boxChanged)
    Q_PROPERTY(bool showModeTag READ showModeTag NOTIFY boxChanged)
    Q_PROPERTY(QString liveModeKey READ liveModeKey NOTIFY boxChanged)
    Q_PROPERTY(QString liveModeLabel READ liveModeLabel NOTIFY boxChanged)
    Q_PROPERTY(bool pulsing READ pulsing NOTIFY activityChanged)
    Q_PROPERTY(bool receiving READ receiving NOTIFY activityChanged)
    Q_PROPERTY(QString quickTitle READ quickTitle NOTIFY boxChanged)
    Q_PROPERTY(QString maskedAddress READ maskedAddress NOTIFY boxChanged)
    Q_PROPERTY(QString modelTag READ modelTag NOTIFY boxChanged)
    Q_PROPERTY(QString modelKey READ modelKey NOTIFY boxChanged)
    Q_PROPERTY(QString selectedModeKey READ selectedModeKey NOTIFY boxChanged)
    Q_PROPERTY(bool accessDialogOpen READ accessDialogOpen NOTIFY accessChanged)
    Q_PROPERTY(bool accessCodeIsSet READ accessCodeIsSet NOTIFY accessChanged)
    Q_PROPERTY(QString accessMessage READ accessMessage NOTIFY accessChanged)
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY panelOpenChanged)
    Q_PROPERTY(QString addressText READ addressText NOTIFY fieldsChanged)
    Q_PROPERTY(QString portText READ portText NOTIFY fieldsChanged)

public:
    enum class BoxState { Connecting, Authenticating, Named, WrongTarget, NotConnected };
    Q_ENUM(BoxState)

    static constexpr qint64 kLongPressMs = 10'000;
    static constexpr int kDefaultPort = 10901;
    static inline const char *kDefaultAddress = "192.168.109.109";
    static constexpr int kNoticeMs = 4000;

    // `settings` may be null: no access code can then be stored and the panel stays shut.
    ConnectionControls(LinkSupervision &link, ConnectionMenus &menus, SettingsService *settings,
                       QObject *parent = nullptr);
    ~ConnectionControls() override;

    BoxState boxState() const;
    // "CONNECTING...", "AUTHENTICATING...", the target's name, "WRONG TARGET" (a target that cannot
    // run the session's event answers at the address, and the screen waits there for the right
    // one) or "NOT CONNECTED".
    QString boxText() const;
    // The line under the box while it shows "WRONG TARGET": "Range 3 is at Direct AP. Waiting for
    // the right target..." (the address by its lane name, else masked); empty otherwise.
    QString boxDetail() const;
    // The mode tag: connected, not connecting, with the target's device information.
    bool showModeTag() const;
    // The mode of the address the target reported ("direct", "range", "lan"); direct without one.
    QString liveModeKey() const;
    QString liveModeLabel() const;
    bool pulsing() const;
    bool receiving() const;
    // The quick menu's block: the target's name, else the lane name of the address (an address
    // that is no lane is shown whole); the address masked; the model's tag and colour key.
    QString quickTitle() const;
    QString maskedAddress() const;
    QString modelTag() const;
    QString modelKey() const;
    // The quick menu's selected chip: the mode of the reported address, "" without information.
    QString selectedModeKey() const;

    bool accessDialogOpen() const { return m_accessDialogOpen; }
    bool accessCodeIsSet() const;
    // "Incorrect password" and the like, shown in red for 4 seconds; empty when none.
    const QString &accessMessage() const { return m_accessMessage; }
    bool panelOpen() const { return m_panelOpen; }
    const QString &addressText() const { return m_addressText; }
    const QString &portText() const { return m_portText; }

    // The press on the box: the access dialog opens on release after ten seconds or more; true
    // then (the release is no tap).
    Q_INVOKABLE void pressStarted();
    Q_INVOKABLE bool pressEnded();
    Q_INVOKABLE void submitAccessCode(const QString &code);
    Q_INVOKABLE void cancelAccess();
    Q_INVOKABLE void togglePanel();
    // "Apply": an empty address applies nothing; a port that is no whole number is 10901. A
    // refused address or port keeps the panel open with the menus' settings error.
    Q_INVOKABLE void apply(const QString &address, const QString &portText);
    // "Reset to Default": the direct access point, applied at once; the panel stays open.
    Q_INVOKABLE void resetToDefault();

signals:
    void boxChanged();
    void activityChanged();
    void accessChanged();
    void panelOpenChanged();
    void fieldsChanged();

private:
    void syncFields();
    void setAccessMessage(const QString &text);

    LinkSupervision &m_link;
    ConnectionMenus &m_menus;
    std::unique_ptr<AccessCodeGuard> m_guard;
    qint64 m_pressStartedMs = 0;
    bool m_accessDialogOpen = false;
    QString m_accessMessage;
    std::unique_ptr<TimerHandle> m_accessMessageTimer;
    bool m_panelOpen = false;
    QString m_addressText;
    QString m_portText;
};
