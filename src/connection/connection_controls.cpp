/*
 * Turns the state of the link to the target into what the toolbar's status box and its menus
 * display, and opens the connection settings panel on an access code. The box's values are
 * computed afresh from the link and its handler, whose signals are passed on as boxChanged or
 * activityChanged so that bound views read again. The way to the panel runs through pressStarted,
 * pressEnded and submitAccessCode; apply then hands address and port to the menus. The two text
 * fields are a copy that syncFields renews when the link changes.
 */
#include "connection/connection_controls.h"

#include "connection/connection_menus.h"
#include "connection/connection_presentation.h"
#include "scoring_screen/link_supervision.h"
#include "connection/log_category.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/refused_targets.h"
#include "core/clock.h"
#include "core/ip_mask.h"
#include "data/access_code_guard.h"
#include "discovery/lane_name.h"
#include "link/connection_handler.h"
#include "link/link_text.h"

ConnectionControls::ConnectionControls(LinkSupervision &link, ConnectionMenus &menus, SettingsService *settings,
                                       QObject *parent)
    : QObject(parent),
      m_link(link),
      m_menus(menus),
      m_guard(settings ? std::make_unique<AccessCodeGuard>(*settings, Clock::instance()) : nullptr)
{
    // The handler is fetched once for these connections, while the getters ask the link for it at
    // each call; signals of a different handler would not reach the box.
    ConnectionHandler *handler = m_link.connectionHandler();
    connect(handler, &ConnectionHandler::deviceInfoChanged, this, &ConnectionControls::boxChanged);
    connect(handler, &ConnectionHandler::targetNameChanged, this, &ConnectionControls::boxChanged);
    connect(handler, &ConnectionHandler::targetNameOnLinkChanged, this, &ConnectionControls::boxChanged);
    connect(&m_link, &LinkSupervision::isConnectedChanged, this, &ConnectionControls::boxChanged);
    connect(&m_link, &LinkSupervision::ipAddressChanged, this, &ConnectionControls::boxChanged);
    connect(m_link.refusedTargets(), &RefusedTargets::waitingChanged, this, &ConnectionControls::boxChanged);
    connect(&m_link, &LinkSupervision::isConnectingChanged, this, [this] {
        emit boxChanged();
        emit activityChanged();
    });
    connect(&m_link.messageLog(), &MessageLog::isDataActiveChanged, this, &ConnectionControls::activityChanged);
    // The fields follow the screen's address and port; an unapplied edit is lost then.
    connect(&m_link, &LinkSupervision::ipAddressChanged, this, &ConnectionControls::syncFields);
    connect(&m_link, &LinkSupervision::portChanged, this, &ConnectionControls::syncFields);
    syncFields();
}

ConnectionControls::~ConnectionControls() = default;

namespace {

QString nameOnLink(const LinkSupervision &link)
{
    return link.connectionHandler()->targetNameOnLink().value_or(QString());
}

} // namespace

ConnectionControls::BoxState ConnectionControls::boxState() const
{
    // The order of the tests decides: an attempt under way wins over everything else, and a
    // waiting refused target shows only without a connection.
    if (m_link.isConnecting())
        return BoxState::Connecting;
    if (!m_link.isConnected())
        return m_link.refusedTargets()->isWaiting() ? BoxState::WrongTarget : BoxState::NotConnected;
    // Only a name the current link reported: the one kept from the target before would stand for
    // the new target until it names itself.
    return nameOnLink(m_link).isEmpty() ? BoxState::Authenticating : BoxState::Named;
}

QString ConnectionControls::boxText() const
{
    switch (boxState()) {
    case BoxState::Connecting:
        return QStringLiteral("CONNECTING...");
    case BoxState::Authenticating:
        return QStringLiteral("AUTHENTICATING...");
    case BoxState::Named:
        return nameOnLink(m_link);
    case BoxState::WrongTarget:
        return QStringLiteral("WRONG TARGET");
    case BoxState::NotConnected:
        break;
    }
    return QStringLiteral("NOT CONNECTED");
}

QString ConnectionControls::boxDetail() const
{
    if (boxState() != BoxState::WrongTarget)
        return QString();
    const RefusedTargets &refusals = *m_link.refusedTargets();
    return QStringLiteral("%1 is at %2. Waiting for the right target...")
        .arg(LinkText::safeForLog(refusals.waitingTargetName()), LaneName::masked(refusals.waitingAddress()));
}

bool ConnectionControls::showModeTag() const
{
    return m_link.isConnected() && !m_link.isConnecting() && m_link.connectionHandler()->deviceInfo().has_value();
}

namespace {

NetworkMode liveMode(const LinkSupervision &link)
{
    // Without device information this falls back to direct, so liveModeKey has a mode to name even
    // then; selectedModeKey is where the absence shows.
    const std::optional<DeviceInfo> info = link.connectionHandler()->deviceInfo();
    return info ? NetworkModeExtension::detectFromConnectionIp(info->connectionIp) : NetworkMode::direct;
}

} // namespace

QString ConnectionControls::liveModeKey() const
{
    return ConnectionPresentation::modeKey(liveMode(m_link));
}

QString ConnectionControls::liveModeLabel() const
{
    return NetworkModeExtension::displayName(liveMode(m_link));
}

bool ConnectionControls::pulsing() const
{
    return m_link.isConnecting() || receiving();
}

bool ConnectionControls::receiving() const
{
    return m_link.messageLog().isDataActive();
}

QString ConnectionControls::quickTitle() const
{
    const std::optional<DeviceInfo> info = m_link.connectionHandler()->deviceInfo();
    if (info && info->name && !info->name->isEmpty())
        return *info->name;
    return LaneName::menu(m_link.ipAddress());
}

QString ConnectionControls::maskedAddress() const
{
    return IpMask::mask(m_link.ipAddress());
}

QString ConnectionControls::modelTag() const
{
    const std::optional<DeviceInfo> info = m_link.connectionHandler()->deviceInfo();
    if (!info || !info->modelNumber)
        return QString();
    return ConnectionPresentation::modelTag(info->targetModel());
}

QString ConnectionControls::modelKey() const
{
    const std::optional<DeviceInfo> info = m_link.connectionHandler()->deviceInfo();
    if (!info || !info->modelNumber)
        return QString();
    return ConnectionPresentation::modelKey(info->targetModel());
}

QString ConnectionControls::selectedModeKey() const
{
    // liveModeKey alone would answer direct when nothing has been reported, and the menu would
    // mark a chip no target has confirmed.
    return m_link.connectionHandler()->deviceInfo() ? liveModeKey() : QString();
}

bool ConnectionControls::accessCodeIsSet() const
{
    return m_guard && m_guard->isSet();
}

void ConnectionControls::pressStarted()
{
    m_pressStartedMs = Clock::instance().nowMs();
    qCDebug(lcConnection) << "Target name bar long press started at:" << m_pressStartedMs;
}

bool ConnectionControls::pressEnded()
{
    // Zero stands for no press under way: a release without a start, or a second release, is
    // ignored.
    if (m_pressStartedMs == 0)
        return false;
    const qint64 duration = Clock::instance().nowMs() - m_pressStartedMs;
    m_pressStartedMs = 0;
    qCDebug(lcConnection).noquote() << QStringLiteral("Target name bar long press ended. Duration: %1 ms").arg(duration);
    // A hold of exactly 10,000 ms is enough; 9,999 ms is not, and the release then counts as an
    // ordinary tap.
    if (duration < kLongPressMs) {
        qCDebug(lcConnection).noquote()
            << QStringLiteral("Long press too short (%1ms). Need %2ms for admin access").arg(duration).arg(kLongPressMs);
        return false;
    }
    qCDebug(lcConnection) << "10-second threshold reached, opening admin settings";
    m_accessDialogOpen = true;
    emit accessChanged();
    return true;
}

void ConnectionControls::submitAccessCode(const QString &code)
{
    // A code is taken only while the dialog is open, and the dialog closes before the check: after
    // a wrong code the user must hold the box for the long press again.
    if (!m_accessDialogOpen)
        return;
    m_accessDialogOpen = false;
    emit accessChanged();
    if (!m_guard) {
        setAccessMessage(QStringLiteral("Connection settings are not available"));
        return;
    }
    switch (m_guard->check(code)) {
    case AccessCodeGuard::Result::granted:
    case AccessCodeGuard::Result::created:
        // A first code just created opens the panel like a matching one. The message is cleared
        // first, so an earlier refusal does not linger beside the panel.
        setAccessMessage(QString());
        togglePanel();
        return;
    case AccessCodeGuard::Result::wrong:
        setAccessMessage(QStringLiteral("Incorrect password"));
        return;
    case AccessCodeGuard::Result::waiting:
        // Rounds up to whole seconds: 1,500 ms gives 2499 / 1000 = 2, and 1 ms gives 1, so a wait
        // still running is never shown as 0 s.
        setAccessMessage(QStringLiteral("Too many attempts. Try again in %1 s")
                             .arg((m_guard->waitMs() + 999) / 1000));
        return;
    case AccessCodeGuard::Result::malformed:
        setAccessMessage(QStringLiteral("An access code is two capital letters and three digits, such as AB123"));
        return;
    case AccessCodeGuard::Result::damaged:
        setAccessMessage(AccessCodeGuard::damagedText());
        return;
    }
}

void ConnectionControls::cancelAccess()
{
    if (!m_accessDialogOpen)
        return;
    m_accessDialogOpen = false;
    emit accessChanged();
}

void ConnectionControls::togglePanel()
{
    qCDebug(lcConnection) << "Toggle settings panel called. Current state:" << m_panelOpen;
    m_panelOpen = !m_panelOpen;
    qCDebug(lcConnection) << (m_panelOpen ? "Opening settings panel" : "Closing settings panel");
    emit panelOpenChanged();
}

void ConnectionControls::apply(const QString &address, const QString &portText)
{
    if (address.isEmpty()) {
        if (m_panelOpen)
            togglePanel();
        return;
    }
    bool ok = false;
    const int port = portText.trimmed().toInt(&ok);
    // Text that is no whole number becomes 10901, but a number out of range such as 70000 is
    // passed on as it stands and left for the menus to refuse.
    if (!m_menus.updateConnectionSettings(address, ok ? port : kDefaultPort)) {
        // The fields keep what was typed, so the mistake can be mended.
        m_addressText = address;
        m_portText = portText;
        emit fieldsChanged();
        return;
    }
    // togglePanel flips the state, so it is called only with the panel open; otherwise applying
    // would open it.
    if (m_panelOpen)
        togglePanel();
}

void ConnectionControls::resetToDefault()
{
    // The fields are set and announced directly, since syncFields runs only on a change of the
    // link: with the default address already in use, typed text would otherwise stay.
    m_addressText = QString::fromLatin1(kDefaultAddress);
    m_portText = QString::number(kDefaultPort);
    emit fieldsChanged();
    m_menus.updateConnectionSettings(m_addressText, kDefaultPort);
}

void ConnectionControls::syncFields()
{
    const QString address = m_link.ipAddress();
    const QString port = QString::number(m_link.port());
    // Address and port have separate signals, so one change of both can call this twice; the call
    // that finds nothing new stays silent.
    if (address == m_addressText && port == m_portText)
        return;
    m_addressText = address;
    m_portText = port;
    emit fieldsChanged();
}

void ConnectionControls::setAccessMessage(const QString &text)
{
    // The previous count is dropped before anything else, because left running it could clear the
    // newer message early. With one message at 0 ms and another at 3,000 ms, the second is due to
    // end at 7,000 ms.
    m_accessMessageTimer.reset();
    if (!text.isEmpty())
        m_accessMessageTimer = Clock::instance().singleShot(kNoticeMs, [this] { setAccessMessage(QString()); });
    // Compared only after the timer is renewed: the same refusal repeated gets a fresh four
    // seconds, without a signal for text that has not changed.
    if (m_accessMessage == text)
        return;
    m_accessMessage = text;
    emit accessChanged();
}
