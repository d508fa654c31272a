#include "connection/connection_part.h"

#include "connection/connection_menus.h"
#include "connection/phased_recovery.h"
#include "connection/scan_dialog_state.h"
#include "link/connection_handler.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/screen_context.h"

#include <QJSEngine>
#include <QtQml/QQmlExtensionPlugin>

#include <stdexcept>

// The wing's views, which every scoring screen loads through its part: imported beside the part,
// so every program that registers it has them.
Q_IMPORT_QML_PLUGIN(Tarvex_ConnectionPlugin)

ConnectionWing::ConnectionWing(LinkControl &link, const ConnectionServices &services, QObject *parent)
    : QObject(parent), m_link(link), m_services(services)
{
    LinkSupervision &supervision = link.supervision();
    // The link tells the scanner which target it is connected to (never probed) and which
    // addresses answered (probed first by later scans).
    if (m_services.networkScan)
        supervision.connectionHandler()->setNetworkScanRegistry(m_services.networkScan);
    m_scanDialogs = m_services.scanDialogs;
    if (!m_scanDialogs) {
        m_ownScanDialog = new ScanDialogState(supervision, m_services.networkScan, m_services.savedDevices, this);
        m_scanDialogs = m_ownScanDialog;
    }
    m_menus = new ConnectionMenus(supervision, m_services.settings, m_scanDialogs, m_services.savedDevices,
                                  m_services.networkScan, this);
    LinkRecovery *recovery = m_services.recovery;
    if (!recovery) {
        if (!m_services.transports)
            throw std::invalid_argument("The connection wing was made without the link's transports");
        m_ownRecovery = new PhasedRecovery(supervision, *m_services.transports, m_scanDialogs, this);
        recovery = m_ownRecovery;
    }
    link.installRecovery(recovery);
}

ConnectionWing::~ConnectionWing()
{
    // The supervision outlives the wing: it goes back to the recovery that does nothing.
    m_link.installRecovery(nullptr);
}

LinkSupervision *ConnectionWing::link() const
{
    return &m_link.supervision();
}

void ConnectionWing::setBadge(QQuickItem *badge)
{
    if (m_badge == badge)
        return;
    m_badge = badge;
    emit anchorsChanged();
}

void ConnectionWing::setStatusBox(QQuickItem *box)
{
    if (m_statusBox == box)
        return;
    m_statusBox = box;
    emit anchorsChanged();
}

void ConnectionWing::dispose()
{
    m_menus->setDisposing();
}

ConnectionPart::ConnectionPart(ConnectionServices services) : m_services(services) {}

ConnectionPart::~ConnectionPart() = default;

void ConnectionPart::attach(const ScreenContext &context)
{
    m_wing = std::make_unique<ConnectionWing>(context.linkControl, m_services);
    QJSEngine::setObjectOwnership(m_wing.get(), QJSEngine::CppOwnership);
}

void ConnectionPart::dispose()
{
    if (m_wing)
        m_wing->dispose();
}

QObject *ConnectionPart::state() const { return m_wing.get(); }
QUrl ConnectionPart::toolbarControl() const { return QUrl(QStringLiteral("qrc:/Tarvex/Connection/qml/ConnectionToolbarControl.qml")); }
QUrl ConnectionPart::appBarControl() const { return QUrl(QStringLiteral("qrc:/Tarvex/Connection/qml/ConnectionAppBarControl.qml")); }
QUrl ConnectionPart::overlay() const { return QUrl(QStringLiteral("qrc:/Tarvex/Connection/qml/ConnectionOverlay.qml")); }
