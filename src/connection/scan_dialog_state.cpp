/*
 * Runs one opening of the scan dialog at a time, from open() to the single finish() that hands its
 * choice, or none, to the waiting caller. The scanner's signals feed the status and the finds,
 * which are sorted, turned into rows and, in an automatic scan, may start a countdown that picks a
 * lone reachable target. A returning link can close an automatic scan as well. Timers and
 * coroutines outlive an opening, so they compare its number, or test the open flag, before they
 * touch the state.
 */
#include "connection/scan_dialog_state.h"

#include "connection/connection_presentation.h"
#include "scoring_screen/link_supervision.h"
#include "connection/log_category.h"
#include "connection/scan_device_list_model.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/ip_mask.h"
#include "core/one_showing.h"
#include "discovery/network_scan_service.h"
#include "discovery/saved_device_repository.h"
#include "link/connection_handler.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>

ScanDialogState::ScanDialogState(LinkSupervision &link, NetworkScanService *scanner, SavedDeviceRepository *repository,
                                 QObject *parent)
    : QObject(parent), m_link(link), m_scanner(scanner), m_repository(repository), m_rows(new ScanDeviceListModel(this))
{
    // The connections last as long as this object, so each slot tests for itself whether the
    // dialog is open.
    connect(&m_link, &LinkSupervision::isConnectedChanged, this, &ScanDialogState::onLinkConnected);
    if (m_scanner) {
        connect(m_scanner, &NetworkScanService::statusChanged, this, &ScanDialogState::followScanner);
        connect(m_scanner, &NetworkScanService::errorMessageChanged, this, &ScanDialogState::followScanner);
        connect(m_scanner, &NetworkScanService::devicesChanged, this, &ScanDialogState::followDevices);
    }
}

ScanDialogState::~ScanDialogState() = default;

QCoro::Task<std::optional<ScanChoice>> ScanDialogState::show()
{
    return open(false, QString());
}

QCoro::Task<std::optional<ScanChoice>> ScanDialogState::showAutoScan(QString message)
{
    return open(true, std::move(message));
}

QCoro::Task<std::optional<ScanChoice>> ScanDialogState::open(bool automatic, QString message)
{
    // An opening still on screen ends without a choice first, so its caller does not wait forever.
    if (m_open)
        finish(std::nullopt);
    // A new number for each opening lets a late timer or repository reply notice that it belongs
    // to an earlier one.
    ++m_opening;
    m_auto = automatic;
    m_message = std::move(message);
    m_openedAt = Clock::instance().now();
    m_scanStarted = false;
    m_userInteracted = false;
    m_autoSelected = false;
    m_autoReconnected = false;
    m_showReconnectedBanner = false;
    m_warningRow = -1;
    m_savedIdsByIp.clear();
    m_defaultIps.clear();
    m_status = Status::Idle;
    m_errorMessage.clear();
    m_devices.clear();
    // Must be set before the scan starts and the link is checked below, since those slots return
    // at once while the dialog is closed.
    m_open = true;
    // This opening's end and choice, apart from any opening before or after it.
    m_showing = new OneShowing(this);
    // Taken before anything below can end the opening, because finish() clears m_showing.
    auto closing = m_showing->ended();
    emit isOpenChanged();
    emit reconnectedChanged();
    emit warningChanged();
    emit statusChanged();
    emit bodyChanged();
    refreshRows();
    // Runs beside the scan; finds that arrive before the reply are listed without their default
    // marks, and the reply refreshes the rows.
    GuardedZone::spawn(loadSavedDevices());
    startScan();
    // The link may already be back when the automatic scan opens.
    onLinkConnected();
    // Suspends until finish() ends this showing; the dialog's signals and timers do the work
    // meanwhile.
    const std::any choice = co_await std::move(closing);
    co_return OneShowing::resultAs<std::optional<ScanChoice>>(choice);
}

void ScanDialogState::startScan()
{
    // One scan per opening; rescan() clears the flag to allow another.
    if (!m_scanner || m_scanStarted)
        return;
    m_scanStarted = true;
    // The dialog follows the scanner's observables, not the list this returns.
    QCoro::Task<QList<DiscoveredDevice>> scan = m_scanner->startScan();
    // The task is passed as a parameter, so the coroutine itself owns it. A capture would live in
    // the temporary lambda, which is gone before the coroutine resumes.
    GuardedZone::spawn([](QCoro::Task<QList<DiscoveredDevice>> running) -> QCoro::Task<> {
        co_await std::move(running);
    }(std::move(scan)));
    // Takes over what the scanner shows right now. The status comes before the finds because
    // onDevicesChanged() chooses its delay by the status.
    followScanner();
    followDevices();
}

void ScanDialogState::followScanner()
{
    if (!m_open || !m_scanner)
        return;
    Status status = Status::Idle;
    switch (m_scanner->status()) {
    case NetworkScanService::ScanStatus::idle:
        status = Status::Idle;
        break;
    case NetworkScanService::ScanStatus::scanning:
        status = Status::Scanning;
        break;
    case NetworkScanService::ScanStatus::completed:
        status = Status::Completed;
        break;
    case NetworkScanService::ScanStatus::error:
        status = Status::Error;
        break;
    }
    // Stored before the signals go out, so a handler reading errorText() sees the message that
    // belongs to the new status.
    m_errorMessage = m_scanner->errorMessage();
    if (status != m_status) {
        m_status = status;
        emit statusChanged();
    }
    // Sent even when the status stays the same, since this slot also answers a change of the error
    // message alone.
    emit bodyChanged();
}

void ScanDialogState::followDevices()
{
    if (m_open && m_scanner)
        setDevices(m_scanner->discoveredDevices());
}

void ScanDialogState::setDevices(QList<DiscoveredDevice> devices)
{
    // Reachable finds come first and the scanner's order is kept within both groups: unreachable
    // A, reachable B, reachable C become B, C, A.
    std::stable_sort(devices.begin(), devices.end(), [](const DiscoveredDevice &a, const DiscoveredDevice &b) {
        return a.isReachable && !b.isReachable;
    });
    m_devices = std::move(devices);
    // Keeps the warning's index inside the list, which the warning texts and tryAnyway() rely on.
    // A warning on row 2 is dropped when just two finds remain.
    if (m_warningRow >= m_devices.size()) {
        m_warningRow = -1;
        emit warningChanged();
    }
    refreshRows();
    emit bodyChanged();
    onDevicesChanged();
}

// Feeds given addresses through the same path as the scanner's finds, so sorting, rows and
// auto-selection apply alike. The name list may be shorter; the remaining finds keep the name
// basicEntry() gave them.
void ScanDialogState::setFinds(QList<ScanChoice> finds, QStringList names)
{
    QList<DiscoveredDevice> devices;
    const QDateTime now = Clock::instance().now();
    for (qsizetype i = 0; i < finds.size(); ++i) {
        DiscoveredDevice device = DiscoveredDevice::basicEntry(finds[i].address, now);
        device.port = finds[i].port;
        if (i < names.size())
            device.name = names[i];
        devices.append(device);
    }
    setDevices(std::move(devices));
}

ScanDialogState::Body ScanDialogState::body() const
{
    // Finds that arrive during a scan are shown at once, as the scanning body needs an empty list.
    // An error hides finds already made.
    if (m_status == Status::Scanning && m_devices.isEmpty())
        return Body::ShowScanning;
    if (m_status == Status::Error)
        return Body::ShowError;
    if (m_status == Status::Completed && m_devices.isEmpty())
        return Body::ShowEmpty;
    return Body::ShowResults;
}

QString ScanDialogState::statusLine() const
{
    switch (m_status) {
    case Status::Idle:
        return QStringLiteral("Ready to scan");
    case Status::Scanning:
        return QStringLiteral("Scanning for devices...");
    case Status::Error:
        return QStringLiteral("Scan failed");
    case Status::Completed:
        break;
    }
    const int found = int(m_devices.size());
    if (found == 0)
        return QStringLiteral("No devices found");
    const int reachable = reachableCount();
    // With all reachable, one find reads "Found 1 device". Three finds with two reachable read "2
    // reachable, 1 on other network".
    if (reachable == found)
        return QStringLiteral("Found %1 device%2").arg(found).arg(found == 1 ? "" : "s");
    const int others = found - reachable;
    return QStringLiteral("%1 reachable, %2 on other network%3").arg(reachable).arg(others).arg(others == 1 ? "" : "s");
}

QString ScanDialogState::errorText() const
{
    return m_errorMessage.isEmpty() ? QStringLiteral("Unknown error occurred") : m_errorMessage;
}

QVariantList ScanDialogState::devices() const
{
    QVariantList rows;
    for (int row = 0; row < m_rows->count(); ++row)
        rows.append(m_rows->rowMap(row));
    return rows;
}

void ScanDialogState::refreshRows()
{
    QList<ScanDeviceListModel::Row> rows;
    rows.reserve(m_devices.size());
    for (const DiscoveredDevice &device : std::as_const(m_devices)) {
        // The rows follow the order of m_devices, so a row number from the view can index that
        // list directly. The key includes the port, so two ports at one address are two rows,
        // while the default mark goes by address and shows on both.
        rows.append({.key = device.ip + QLatin1Char(':') + QString::number(device.port),
                     .name = device.displayName(),
                     .address = IpMask::mask(device.ip),
                     .port = device.port,
                     .reachable = device.isReachable,
                     .isDefault = m_defaultIps.contains(device.ip),
                     .mode = ConnectionPresentation::modeKey(device.networkMode),
                     .modeLabel = device.networkMode ? NetworkModeExtension::displayName(*device.networkMode) : QString(),
                     .modelTag = ConnectionPresentation::modelTag(device.model)});
    }
    m_rows->update(rows);
}

int ScanDialogState::reachableCount() const
{
    return int(std::count_if(m_devices.cbegin(), m_devices.cend(), [](const DiscoveredDevice &d) { return d.isReachable; }));
}

// The pointer leads into m_devices and is valid until that list changes. Since the count is
// exactly one, the search cannot run off the end.
const DiscoveredDevice *ScanDialogState::reachableSingle() const
{
    if (reachableCount() != 1)
        return nullptr;
    return &*std::find_if(m_devices.cbegin(), m_devices.cend(), [](const DiscoveredDevice &d) { return d.isReachable; });
}

void ScanDialogState::onDevicesChanged()
{
    if (!m_auto || !m_open || m_autoSelected || m_userInteracted || m_autoReconnected)
        return;
    // With no reachable find, or a second one, there is no clear choice, so a running countdown is
    // dropped.
    if (reachableCount() != 1) {
        m_autoSelectTimer.reset();
        return;
    }
    // A running countdown is left alone, so finds that keep arriving do not push it back. Its
    // delay stays the one chosen at its start, even if the scan completes meanwhile.
    if (m_autoSelectTimer)
        return;
    const int delay = m_status == Status::Scanning ? kAutoSelectWhileScanningMs : kAutoSelectMs;
    m_autoSelectTimer = Clock::instance().singleShot(delay, [this] { runAutoSelect(); });
}

void ScanDialogState::runAutoSelect()
{
    // The handle is kept until finish() so that the callback does not delete its own timer.
    if (!m_open || m_autoSelected || m_userInteracted || m_autoReconnected)
        return;
    // Looked up when the countdown ends, not when it began, so the choice is the target that is
    // reachable now.
    if (const DiscoveredDevice *only = reachableSingle()) {
        m_autoSelected = true;
        qCInfo(lcConnection).noquote() << "Auto-selecting the only reachable target";
        finish(ScanChoice{only->ip, only->port});
    }
}

void ScanDialogState::onLinkConnected()
{
    // The screen's connected state, the same one the status box and the badge show: the link is
    // up, whichever connect brought it back. (A target's VERSION report is no sign of the link:
    // many targets never send one, and once seen it is never cleared.)
    if (!m_auto || !m_open || m_autoReconnected || !m_link.isConnected())
        return;
    // Besides limiting this to once per opening, the flag stops auto-selection, which would
    // otherwise pick a target although the link is back.
    m_autoReconnected = true;
    m_showReconnectedBanner = true;
    emit reconnectedChanged();
    // finish() leaves this timer running, so the number keeps it from closing a later opening.
    const quint64 opening = m_opening;
    m_reconnectedTimer = Clock::instance().singleShot(kReconnectedCloseMs, [this, opening] {
        if (!m_open || opening != m_opening)
            return;
        // Shortly after the opening the dialog closes even if the shooter has touched it; after
        // that, a touched dialog stays open.
        const bool recent = m_openedAt.msecsTo(Clock::instance().now()) < kRecentOpeningMs;
        if (recent || !m_userInteracted)
            finish(std::nullopt);
    });
}

void ScanDialogState::choose(int row)
{
    if (!m_open || row < 0 || row >= m_devices.size())
        return;
    const DiscoveredDevice &device = m_devices.at(row);
    // An unreachable target does not end the dialog. Its row is remembered for the warning, which
    // tryAnyway() accepts and dismissWarning() drops.
    if (!device.isReachable) {
        m_warningRow = row;
        emit warningChanged();
        return;
    }
    finish(ScanChoice{device.ip, device.port});
}

void ScanDialogState::tryAnyway()
{
    if (!m_open || m_warningRow < 0)
        return;
    // A copy, so that a handler of the signal below may change the list without affecting the
    // choice. Clearing the row here also keeps finish() from announcing the warning a second time.
    const DiscoveredDevice device = m_devices.at(m_warningRow);
    m_warningRow = -1;
    emit warningChanged();
    finish(ScanChoice{device.ip, device.port});
}

void ScanDialogState::dismissWarning()
{
    if (m_warningRow < 0)
        return;
    m_warningRow = -1;
    emit warningChanged();
}

QString ScanDialogState::warningText() const
{
    if (m_warningRow < 0)
        return QString();
    const DiscoveredDevice &device = m_devices.at(m_warningRow);
    // Passing the three texts in one call fills the markers in one pass, so a name that contains
    // something like %2 is not expanded.
    return QStringLiteral("%1 is on the %2 network (%3) which is not reachable from your current network.")
        .arg(device.displayName(), ConnectionPresentation::modeName(device.networkMode), device.ip);
}

QString ScanDialogState::warningStepsTitle() const
{
    if (m_warningRow < 0)
        return QString();
    return QStringLiteral("To connect via %1:").arg(ConnectionPresentation::modeName(m_devices.at(m_warningRow).networkMode));
}

QStringList ScanDialogState::warningSteps() const
{
    if (m_warningRow < 0)
        return {};
    const QString bullet = QStringLiteral("  •  ");
    // Every other mode, an unrecorded one included, gets the WiFi step.
    if (m_devices.at(m_warningRow).networkMode == NetworkMode::lan)
        return {bullet + QStringLiteral("Connect your device to the same Ethernet/LAN network"),
                bullet + QStringLiteral("Or use a router that bridges WiFi and LAN subnets")};
    return {bullet + QStringLiteral("Connect your device to the same WiFi network")};
}

void ScanDialogState::toggleDefault(int row)
{
    if (!m_open || row < 0 || row >= m_devices.size() || !m_devices.at(row).isReachable)
        return;
    // Stops the countdown first, so the dialog does not pick a target while the shooter is setting
    // defaults.
    markInteracted();
    // The coroutine takes the find by value, because a running scan may replace the list while it
    // waits.
    GuardedZone::spawn(toggleDefaultOf(m_devices.at(row)));
}

QCoro::Task<> ScanDialogState::toggleDefaultOf(DiscoveredDevice device)
{
    if (!m_repository)
        co_return;
    // The dialog may be destroyed during a wait. stillShown() tests this pointer first, so no
    // member is read after that.
    QPointer<ScanDialogState> self(this);
    const quint64 opening = m_opening;
    auto stillShown = [&] { return self && m_open && opening == m_opening; };
    const bool wasDefault = m_defaultIps.contains(device.ip);
    QString id = m_savedIdsByIp.value(device.ip);
    // A find without a known id is saved first, since the default mark is set by the saved
    // target's id.
    if (id.isEmpty()) {
        SavedDeviceRepository::Discovery find{.address = device.ip,
                                              .model = device.model,
                                              .name = device.displayName(),
                                              .networkMode = device.networkMode,
                                              .port = device.port,
                                              .firmwareNumber = device.firmwareNumber,
                                              .fallbackName = device.displayName()};
        auto saving = m_repository->saveFromDiscovery(std::move(find));
        const std::optional<SavedDevice> saved = co_await std::move(saving);
        if (!saved) {
            if (stillShown())
                showNotice(QStringLiteral("Failed to save device"), NoticeKind::FailureNotice);
            co_return;
        }
        id = saved->id;
    }
    auto toggling = m_repository->toggleDefaultDevice(id);
    const std::optional<bool> isDefault = co_await std::move(toggling);
    // A dialog closed or opened anew during the write gets neither the notice nor the changed
    // mark.
    if (!stillShown())
        co_return;
    // A failed write is told as one, not as the change the shooter asked for.
    if (!isDefault.has_value()) {
        showNotice(QStringLiteral("Failed to update defaults for ") + device.displayName(), NoticeKind::FailureNotice);
        co_return;
    }
    if (wasDefault) {
        m_defaultIps.remove(device.ip);
        showNotice(device.displayName() + QStringLiteral(" removed from defaults"), NoticeKind::RemovedNotice);
    } else {
        m_defaultIps.insert(device.ip);
        showNotice(device.displayName() + QStringLiteral(" added to defaults"), NoticeKind::AddedNotice);
    }
    // Shows the mark at once; the reload that follows replaces it with what is stored and also
    // brings in the id of a target saved just now.
    refreshRows();
    co_await loadSavedDevices();
}

QCoro::Task<> ScanDialogState::loadSavedDevices()
{
    if (!m_repository)
        co_return;
    QPointer<ScanDialogState> self(this);
    const quint64 opening = m_opening;
    auto reading = m_repository->getAllDevices();
    const QList<SavedDevice> all = co_await std::move(reading);
    // Tested between the two reads, because the next one reaches the repository through a member.
    if (!self)
        co_return;
    auto readingDefaults = m_repository->getDefaultDevices();
    const QList<SavedDevice> defaults = co_await std::move(readingDefaults);
    // Both replies must belong to the opening that asked for them, or an old load would overwrite
    // the newer opening's marks.
    if (!self || !m_open || opening != m_opening)
        co_return;
    m_savedIdsByIp.clear();
    // If two saved targets share an address, the later one in the list provides the id.
    for (const SavedDevice &saved : all)
        m_savedIdsByIp.insert(saved.ipAddress, saved.id);
    m_defaultIps.clear();
    for (const SavedDevice &saved : defaults)
        m_defaultIps.insert(saved.ipAddress);
    refreshRows();
}

void ScanDialogState::markInteracted()
{
    if (!m_open || m_userInteracted)
        return;
    // Holds until the next opening, even across a rescan, so auto-selection does not start again
    // after a touch.
    m_userInteracted = true;
    m_autoSelectTimer.reset();
}

void ScanDialogState::rescan()
{
    if (!m_open)
        return;
    // The finds and the shooter's interaction are not reset here; the list changes as the scanner
    // reports.
    m_scanStarted = false;
    startScan();
}

void ScanDialogState::stop()
{
    if (m_scanner && m_scanner->isScanning())
        m_scanner->stopScan();
}

void ScanDialogState::close()
{
    if (m_open)
        finish(std::nullopt);
}

// Leaves a manual scan, and an automatic one the shooter has touched, on screen; close() ends
// either.
void ScanDialogState::closeAutoScan()
{
    if (m_open && m_auto && !m_userInteracted)
        finish(std::nullopt);
}

void ScanDialogState::finish(std::optional<ScanChoice> choice)
{
    // Cleared first, so the scanner signals that stopping may cause, and a close() from a handler,
    // find the dialog closed and do nothing.
    m_open = false;
    m_autoSelectTimer.reset();
    if (m_warningRow >= 0) {
        m_warningRow = -1;
        emit warningChanged();
    }
    // Closing ends a running scan, whoever started it.
    stop();
    emit isOpenChanged();
    emit closed();
    // The caller gets its result last, after the closing signals. The member is emptied before
    // end(), so a new showing opened by the resumed caller is not overwritten.
    if (OneShowing *showing = std::exchange(m_showing, nullptr))
        showing->end(std::move(choice));
}

void ScanDialogState::showNotice(const QString &text, NoticeKind kind)
{
    // Replaces the timer of an earlier notice, so that one cannot clear this text too soon.
    // Closing the dialog does not stop the timer, and the notice still clears itself.
    m_noticeTimer = Clock::instance().singleShot(kNoticeMs, [this] {
        m_notice.clear();
        emit noticeChanged();
    });
    m_notice = text;
    m_noticeKind = kind;
    emit noticeChanged();
}
