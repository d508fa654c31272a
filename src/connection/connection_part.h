#pragma once

#include "scoring_screen/screen_part.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ConnectionMenus;
class LinkControl;
class LinkRecovery;
class LinkSupervision;
class LinkTransportFactory;
class NetworkScanService;
class PhasedRecovery;
class SavedDeviceRepository;
class ScanDialogState;
class ScanDialogs;
class SettingsService;

// What the connection wing is made with, by the composition root (tests through withStandIns).
struct ConnectionServices
{
    // Required: the link's transports, which recovery probes the direct access point through.
    LinkTransportFactory *transports = nullptr;
    // The stored address the connection settings change (none: nothing is stored).
    SettingsService *settings = nullptr;
    // The saved-target repository and the scanner behind the scan dialog and the connection menus
    // (none: they find and keep nothing).
    SavedDeviceRepository *savedDevices = nullptr;
    NetworkScanService *networkScan = nullptr;
    // Tests only: recovery and the scan dialogs in place of the wing's own (phased recovery with
    // the poll, and the wing's scan dialog over `networkScan`).
    LinkRecovery *recovery = nullptr;
    ScanDialogs *scanDialogs = nullptr;
};

// The connection wing of one scoring screen, as its views see it: the connection menus (status
// box, badge, dropdown, quick menu, settings, wrong-target prompts), the scan dialog, phased
// recovery, and the frame's link supervision they act on. The app bar's badge and the toolbar's
// status box are shown by two views and the popups that hang under them by a third: the controls
// hand their items in as anchors and ask for their popups through the two signals.
class ConnectionWing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connection wing is made by its part of the scoring screen")
    Q_MOC_INCLUDE("connection/connection_menus.h")
    Q_MOC_INCLUDE("connection/scan_dialog_state.h")
    Q_MOC_INCLUDE("scoring_screen/link_supervision.h")
    Q_PROPERTY(LinkSupervision *link READ link CONSTANT)
    Q_PROPERTY(ConnectionMenus *menus READ menus CONSTANT)
    // The wing's own scan dialog; null when the dialogs were handed in.
    Q_PROPERTY(ScanDialogState *scanDialog READ scanDialog CONSTANT)
    // The app bar's badge frame (the dropdown hangs under it) and the toolbar's status box (the
    // connection settings panel hangs under it); null while not shown.
    Q_PROPERTY(QQuickItem *badge READ badge WRITE setBadge NOTIFY anchorsChanged)
    Q_PROPERTY(QQuickItem *statusBox READ statusBox WRITE setStatusBox NOTIFY anchorsChanged)

public:
    ConnectionWing(LinkControl &link, const ConnectionServices &services, QObject *parent = nullptr);
    ~ConnectionWing() override;

    LinkSupervision *link() const;
    ConnectionMenus *menus() const { return m_menus; }
    ScanDialogState *scanDialog() const { return m_ownScanDialog; }
    // The wing's own recovery; null when one was handed in.
    PhasedRecovery *phasedRecovery() const { return m_ownRecovery; }
    // The scan dialogs the menus and recovery open (the wing's own unless handed in).
    ScanDialogs *scanDialogs() const { return m_scanDialogs; }
    const ConnectionServices &services() const { return m_services; }
    QQuickItem *badge() const { return m_badge; }
    void setBadge(QQuickItem *badge);
    QQuickItem *statusBox() const { return m_statusBox; }
    void setStatusBox(QQuickItem *box);

    // The screen's disposal: late answers of the menus change nothing.
    void dispose();

signals:
    void anchorsChanged();
    // The badge was tapped: the dropdown opens under `anchor`.
    void dropdownRequested(QQuickItem *anchor);
    // The status box was tapped: the quick menu opens at `anchor`.
    void quickMenuRequested(QQuickItem *anchor);

private:
    LinkControl &m_link;
    ConnectionServices m_services;
    ScanDialogState *m_ownScanDialog = nullptr;
    ScanDialogs *m_scanDialogs = nullptr;
    ConnectionMenus *m_menus = nullptr;
    PhasedRecovery *m_ownRecovery = nullptr;
    QPointer<QQuickItem> m_badge;
    QPointer<QQuickItem> m_statusBox;
};

// The connection wing as a part of every scoring screen, registered by the composition root: it
// builds the wing over the frame's link when the screen is made, installs its recovery into the
// link's supervision, and shows the badge in the app bar, the status box in the toolbar and the
// menus and dialogs over the screen.
class ConnectionPart final : public ScreenPart
{
public:
    explicit ConnectionPart(ConnectionServices services);
    ~ConnectionPart() override;

    void attach(const ScreenContext &context) override;
    void dispose() override;
    QObject *state() const override;
    QUrl toolbarControl() const override;
    ToolbarPlace toolbarPlace() const override { return ToolbarPlace::statusBox; }
    QUrl appBarControl() const override;
    QUrl overlay() const override;

private:
    ConnectionServices m_services;
    std::unique_ptr<ConnectionWing> m_wing;
};
