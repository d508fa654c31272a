/*
 * Carries out what the user asks of the target link (connect, disconnect, scan, change settings,
 * send a command) and shows the notices and the prompt for a refused target. The ways to a new
 * target first forget the refused one and put the address on the link, then start the connection
 * as a spawned coroutine, so the call returns before the outcome is known. Coroutines that go on
 * after an await check first that the object still exists. m_promptTarget ties the open prompt to
 * its target, so that it closes when that target is gone. Notices pass through a queue and show
 * one at a time.
 */
#include "connection/connection_menus.h"

#include "connection/connection_controls.h"
#include "connection/connection_dropdown_state.h"
#include "scoring_screen/link_supervision.h"
#include "connection/log_category.h"
#include "connection/phased_recovery.h"
#include "connection/scan_dialogs.h"
#include "scoring_screen/link_seams.h"
#include "scoring_screen/refused_targets.h"
#include "connection/wrong_target_dialog.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "data/settings_service.h"
#include "link/connection_handler.h"
#include "link/link_text.h"

#include <QHostAddress>
#include <QPointer>

// The controls and the dropdown receive *this while it is still being built, so their constructors
// may keep the reference but must not call through it.
ConnectionMenus::ConnectionMenus(LinkSupervision &link, SettingsService *settings, ScanDialogs *dialogs,
                                 SavedDeviceRepository *savedDevices, NetworkScanService *scanner, QObject *parent)
    : QObject(parent),
      m_link(link),
      m_settings(settings),
      m_dialogs(dialogs ? dialogs : &ScanDialogs::none()),
      m_wrongTarget(new WrongTargetDialog(this)),
      m_controls(new ConnectionControls(link, *this, settings, this)),
      m_dropdown(new ConnectionDropdownState(link, *this, savedDevices, scanner, this))
{
    // The prompt check hangs on two signals because targetGone() depends on two things, the
    // connection and the waiting refused target, and either can change alone.
    ConnectionHandler *handler = m_link.connectionHandler();
    connect(handler, &ConnectionHandler::deviceInfoChanged, this, &ConnectionMenus::targetChanged);
    connect(m_link.refusedTargets(), &RefusedTargets::targetRefused, this, &ConnectionMenus::handleIncompatibleDevice);
    connect(m_link.refusedTargets(), &RefusedTargets::waitingChanged, this, &ConnectionMenus::closePromptOfGoneTarget);
    connect(&m_link, &LinkSupervision::isConnectedChanged, this, &ConnectionMenus::closePromptOfGoneTarget);
}

ConnectionMenus::~ConnectionMenus() = default;

// Reads the handler at the time of the call, unlike the dropdown, which keeps its snapshot. A
// missing name is left out with its separator, so the text then starts with the model.
QString ConnectionMenus::targetSummary() const
{
    const std::optional<DeviceInfo> info = m_link.connectionHandler()->deviceInfo();
    if (!info)
        return QString();
    QStringList parts;
    if (info->name)
        parts << LinkText::safeForLog(*info->name);
    parts << TargetModelExtension::displayName(info->targetModel()) << info->formattedVersion();
    return parts.join(QStringLiteral(" · "));
}

QString ConnectionMenus::networkModeLabel() const
{
    // Without device information the label is empty, whereas the dropdown's modeLabel() falls back
    // to direct.
    const std::optional<DeviceInfo> info = m_link.connectionHandler()->deviceInfo();
    if (!info)
        return QString();
    return NetworkModeExtension::displayName(NetworkModeExtension::detectFromConnectionIp(info->connectionIp));
}

void ConnectionMenus::connectTo(const QString &address, int port)
{
    m_link.refusedTargets()->forget();
    m_link.setLastConnected(address, port);
    GuardedZone::spawn(m_link.connectToAddress(address, port));
}

void ConnectionMenus::disconnectTarget()
{
    // Recovery is called off before the disconnect starts, so that it isn't still under way when
    // the link goes down at the user's request.
    m_link.recovery().cancelPhasedRecovery();
    m_link.recovery().stopBackgroundPoll();
    GuardedZone::spawn(m_link.disconnectFromTarget());
}

void ConnectionMenus::scan()
{
    GuardedZone::spawn(scanAndConnect());
}

QCoro::Task<> ConnectionMenus::scanAndConnect()
{
    QPointer<ConnectionMenus> self(this);
    const std::optional<ScanChoice> chosen = co_await m_dialogs->show();
    // The dialog can stay open for a long time, so everything is tested again once it answers. No
    // choice means it was cancelled, and the refused target and last address then stay as they
    // are.
    if (!self || m_disposing || m_link.isDisposing() || !chosen)
        co_return;
    m_link.refusedTargets()->forget();
    m_link.setLastConnected(chosen->address, chosen->port);
    co_await m_link.connectToAddress(chosen->address, chosen->port);
}

bool ConnectionMenus::sendCommand(const QString &text)
{
    // Trimming serves just this test for blank text; the command itself is sent unchanged. The
    // result is true only when the handler accepted it, and the log line is written only then.
    if (!m_link.isConnected() || text.trimmed().isEmpty())
        return false;
    if (!m_link.connectionHandler()->sendRawCommand(text))
        return false;
    // The echo never shows a password the command carries.
    m_link.log(QStringLiteral("Sent: ") + LinkText::safeForLog(text));
    return true;
}

void ConnectionMenus::connectDirectAccessPoint()
{
    if (m_link.isConnected())
        return;
    const QString address = QString::fromLatin1(PhasedRecovery::kAccessPoint);
    m_link.refusedTargets()->forget();
    // connectToTarget() takes no address, so the link's own address and port have to be set before
    // it is started. connectTo() passes them as arguments instead.
    m_link.setIpAddress(address);
    m_link.setPort(PhasedRecovery::kAccessPointPort);
    m_link.setLastConnected(address, PhasedRecovery::kAccessPointPort);
    GuardedZone::spawn(m_link.connectToTarget());
}

bool ConnectionMenus::updateConnectionSettings(const QString &address, int port)
{
    const QString trimmed = address.trimmed();
    QHostAddress parsed;
    // QHostAddress also accepts IPv6 and short forms: "::1" fails the protocol test, and "10.1"
    // parses as IPv4 but has one dot instead of three.
    if (!parsed.setAddress(trimmed) || parsed.protocol() != QAbstractSocket::IPv4Protocol ||
        trimmed.count(QLatin1Char('.')) != 3) {
        setSettingsError(QStringLiteral("Enter an IPv4 address such as 192.168.109.109"));
        return false;
    }
    // Both ends are allowed: 1 and 65535 pass, 0 and 65536 are refused. Up to here only the error
    // text has changed, so refused input leaves the link and the stored settings as they were.
    if (port < 1 || port > 65535) {
        setSettingsError(QStringLiteral("Enter a port from 1 to 65535"));
        return false;
    }
    setSettingsError(QString());
    m_link.refusedTargets()->forget();
    m_link.setIpAddress(trimmed);
    m_link.setPort(port);
    // Without a settings service the new values still apply to the link but aren't stored.
    if (m_settings)
        m_settings->saveConnectionSettings(trimmed, port);
    m_link.log(QStringLiteral("Connection settings updated to %1:%2").arg(trimmed).arg(port));
    GuardedZone::spawn(reconnectAfterSettings());
    // Means that the values were accepted, not that the target was reached; the reconnect is still
    // to come.
    return true;
}

QCoro::Task<> ConnectionMenus::reconnectAfterSettings()
{
    QPointer<ConnectionMenus> self(this);
    // The old connection has to end first, as it still leads to the former address. With auto
    // connect off, nothing connects afterwards and the link stays down.
    if (m_link.isConnected()) {
        co_await m_link.disconnectFromTarget();
        if (!self || m_disposing || m_link.isDisposing())
            co_return;
    }
    if (m_link.autoConnectEnabled())
        co_await m_link.startAutoConnect();
}

void ConnectionMenus::handleIncompatibleDevice(const DeviceInfo &info, EventType event)
{
    if (m_disposing || m_link.isDisposing())
        return;
    const QString model = TargetModelExtension::displayName(info.targetModel());
    qCInfo(lcConnection).noquote() << "[HomeScreen] Incompatible device callback triggered";
    qCInfo(lcConnection).noquote() << QStringLiteral("[HomeScreen] Device: %1, Event: %2").arg(model, valueName(event));
    qCInfo(lcConnection).noquote() << "[HomeScreen] Already disconnected - showing informational popup";
    GuardedZone::spawn(showIncompatibleNotice(info, event));
}

// Takes the device information by value, because the signal's reference may be gone long before
// the prompt is answered.
QCoro::Task<> ConnectionMenus::showIncompatibleNotice(DeviceInfo info, EventType event)
{
    QPointer<ConnectionMenus> self(this);
    // Worked out before info is moved into the dialog, and used afterwards to recognise the
    // target.
    const QString target = RefusedTargets::identity(info);
    m_promptTarget = target;
    // "Disconnect" has nothing left to do: the link let the target go when it refused it.
    const std::optional<WrongDeviceAction> action = co_await m_wrongTarget->show(std::move(info), event);
    if (!self)
        co_return;
    // Cleared only if it is still this target's: another refusal may have put its own identity
    // here during the await.
    if (m_promptTarget == target)
        m_promptTarget.clear();
    // The answer arrives a turn later: by then its target may have gone, and it says nothing.
    if (m_disposing || !action || targetGone(target))
        co_return;
    if (action->kind == WrongDeviceAction::Kind::changeEvent)
        showNotice(QString::fromLatin1(kChangeEventNotice), NoticeKind::WarningNotice);
}

// Any connection counts, as does a different refused target: if the prompt is about A and B is now
// waiting, A is gone.
bool ConnectionMenus::targetGone(const QString &target) const
{
    return m_link.isConnected() || m_link.refusedTargets()->waitingIdentity() != target;
}

void ConnectionMenus::closePromptOfGoneTarget()
{
    // Runs on every change of the link or the waiting target, so often there is no prompt to
    // close.
    if (!m_wrongTarget->isOpen() || m_promptTarget.isEmpty() || !targetGone(m_promptTarget))
        return;
    qCInfo(lcConnection).noquote() << "[HomeScreen] The incompatible target has gone: its prompt closes";
    m_wrongTarget->dismiss();
}

void ConnectionMenus::showNotice(const QString &text, NoticeKind kind)
{
    // An empty m_notice stands for "nothing showing", so an empty text must not enter the queue:
    // the next notice would take the display for idle and replace it early.
    if (text.isEmpty())
        return;
    m_queuedNotices.append({text, kind});
    // Starts the display only when idle. Of three notices sent together, the first shows at once,
    // the second after kNoticeMs and the third after twice that.
    if (m_notice.isEmpty())
        showNextNotice();
}

void ConnectionMenus::showNextNotice()
{
    // Reached when the last notice has had its time: clearing the text hides it and lets the next
    // showNotice() start at once.
    if (m_queuedNotices.isEmpty()) {
        m_notice.clear();
        emit noticeChanged();
        return;
    }
    std::tie(m_notice, m_noticeKind) = m_queuedNotices.takeFirst();
    // The handle is replaced from inside its own callback; the clock allows that.
    m_noticeTimer = Clock::instance().singleShot(kNoticeMs, [this] { showNextNotice(); });
    emit noticeChanged();
}

void ConnectionMenus::setSettingsError(const QString &text)
{
    // The same error twice in a row sends no second signal.
    if (m_settingsError == text)
        return;
    m_settingsError = text;
    emit settingsErrorChanged();
}
