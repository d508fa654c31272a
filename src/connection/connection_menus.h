#pragma once

#include "data/enums.h"
#include "link/device_info.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ConnectionControls;
class ConnectionDropdownState;
class LinkSupervision;
class NetworkScanService;
class SavedDeviceRepository;
class ScanDialogs;
class SettingsService;
class TimerHandle;
class WrongTargetDialog;

// What the connection menus do with the shooter's choices: the dropdown (connect to an address,
// disconnect, scan, send a command), the quick menu (the direct access point, disconnect, saved
// targets, scan), the connection settings, and the one "Incompatible Target" prompt of each target
// the screen refused on its identification. Each connect the operator asks for forgets the
// refusals. The menus' views hold no state; they call these actions and show the
// properties.
class ConnectionMenus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connection menus belong to the scoring screen's state")
    Q_MOC_INCLUDE("connection/wrong_target_dialog.h")
    Q_MOC_INCLUDE("connection/connection_controls.h")
    Q_MOC_INCLUDE("connection/connection_dropdown_state.h")
    Q_PROPERTY(ConnectionControls *controls READ controls CONSTANT)
    Q_PROPERTY(ConnectionDropdownState *dropdown READ dropdown CONSTANT)
    Q_PROPERTY(WrongTargetDialog *wrongTarget READ wrongTarget CONSTANT)
    Q_PROPERTY(QString targetSummary READ targetSummary NOTIFY targetChanged)
    Q_PROPERTY(QString networkModeLabel READ networkModeLabel NOTIFY targetChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(NoticeKind noticeKind READ noticeKind NOTIFY noticeChanged)
    Q_PROPERTY(QString settingsError READ settingsError NOTIFY settingsErrorChanged)

public:
    // The notices at the foot of the screen: green for a success, orange for a removal or a
    // warning, red for a failure.
    enum class NoticeKind { SuccessNotice, WarningNotice, FailureNotice };
    Q_ENUM(NoticeKind)

    static constexpr int kNoticeMs = 4000;
    static constexpr const char *kChangeEventNotice =
        "Please start a new session with a compatible event for this target.";

    // `settings` may be null (the settings are then not stored); `dialogs` may be null (the scan
    // closes at once without a choice); `savedDevices` and `scanner` may be null (the dropdown
    // lists no saved targets, or none as live).
    ConnectionMenus(LinkSupervision &link, SettingsService *settings, ScanDialogs *dialogs,
                    SavedDeviceRepository *savedDevices = nullptr, NetworkScanService *scanner = nullptr,
                    QObject *parent = nullptr);
    ~ConnectionMenus() override;

    ConnectionControls *controls() const { return m_controls; }
    ConnectionDropdownState *dropdown() const { return m_dropdown; }
    WrongTargetDialog *wrongTarget() const { return m_wrongTarget; }
    // "Lane 1 · 10m Air · v1.0.9" of the identified target; empty without one.
    QString targetSummary() const;
    // "DIRECT", "RANGE" or "LAN" from the address the target reported; empty without one.
    QString networkModeLabel() const;
    // The notice on show (4 seconds each, later ones queued behind it); empty when none.
    const QString &notice() const { return m_notice; }
    NoticeKind noticeKind() const { return m_noticeKind; }
    // Why the last connection settings were refused; empty when they were taken.
    const QString &settingsError() const { return m_settingsError; }

    // The dropdown's connect: the address becomes the last target; a link that is up is ended
    // first, then the screen connects there.
    Q_INVOKABLE void connectTo(const QString &address, int port);
    // Both menus' disconnect: recovery and the poll stop, the link ends.
    Q_INVOKABLE void disconnectTarget();
    // Both menus' scan: the chosen target becomes the last target and the screen connects there.
    Q_INVOKABLE void scan();
    // The dropdown's send: the text goes to the target unchanged, the log's "Sent: " line shows
    // it with any password masked. False when nothing was written (no link, a failed write).
    Q_INVOKABLE bool sendCommand(const QString &text);
    // The quick menu's direct access point, only while disconnected.
    Q_INVOKABLE void connectDirectAccessPoint();
    // The status box's settings: a valid IPv4 address and a port 1-65535 are stored and the
    // screen connects by itself again; anything else is refused with `settingsError`.
    Q_INVOKABLE bool updateConnectionSettings(const QString &address, int port);

    QCoro::Task<> scanAndConnect();
    // A target the screen refused for the first time (the link has let it go): the prompt says
    // so, and an event chosen there shows the notice to start a new session. The prompt closes
    // without a word when its target goes or another target is taken, and an answer given as its
    // target went does nothing.
    void handleIncompatibleDevice(const DeviceInfo &info, EventType event);

    // Shows the notice now, or after the ones before it.
    void showNotice(const QString &text, NoticeKind kind);

    void setDisposing() { m_disposing = true; }

signals:
    void targetChanged();
    void noticeChanged();
    void settingsErrorChanged();

private:
    QCoro::Task<> reconnectAfterSettings();
    QCoro::Task<> showIncompatibleNotice(DeviceInfo info, EventType event);
    // The refused target `target` is no longer the one the screen waits at (it went, another was
    // met or taken, or the operator connected elsewhere).
    bool targetGone(const QString &target) const;
    void closePromptOfGoneTarget();
    void showNextNotice();
    void setSettingsError(const QString &text);

    LinkSupervision &m_link;
    SettingsService *m_settings;
    ScanDialogs *m_dialogs;
    WrongTargetDialog *m_wrongTarget;
    ConnectionControls *m_controls;
    ConnectionDropdownState *m_dropdown;
    QString m_notice;
    NoticeKind m_noticeKind = NoticeKind::WarningNotice;
    QList<std::pair<QString, NoticeKind>> m_queuedNotices;
    std::unique_ptr<TimerHandle> m_noticeTimer;
    QString m_settingsError;
    // The refused target the open "Incompatible Target" prompt asks about (RefusedTargets::identity).
    QString m_promptTarget;
    bool m_disposing = false;
};
