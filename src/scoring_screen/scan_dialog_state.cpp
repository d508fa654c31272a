/*
 * Turns one opening of the scan dialog into a result its caller can await. Both show methods go
 * through open(), which resets the state, spawns the scan and suspends until closed(). A chosen
 * row, a close, the link's return or a second opening ends in finish(), which stores the choice
 * before it signals, and open() then returns that choice.
 */
#include "scoring_screen/scan_dialog_state.h"

#include "core/guarded_zone.h"
#include "core/ip_mask.h"
#include "discovery/network_scan_service.h"
#include "scoring_screen/link_supervision.h"

#include <QCoroSignal>
#include <QPointer>
#include <QVariantMap>

ScanDialogState::ScanDialogState(LinkSupervision &link, NetworkScanService *scanner, QObject *parent)
    : QObject(parent), m_link(link), m_scanner(scanner)
{
    // The automatic dialog steps aside when the link comes back by other means.
    connect(&m_link, &LinkSupervision::isConnectedChanged, this, [this] {
        if (m_open && m_auto && m_link.isConnected())
            finish(std::nullopt);
    });
}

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
    // A dialog still open is ended without a choice, so its waiting caller is released before the
    // state is reused.
    if (m_open)
        finish(std::nullopt);
    QPointer<ScanDialogState> self(this);
    m_auto = automatic;
    m_message = std::move(message);
    m_choice.reset();
    setFinds({}, {});
    m_open = true;
    emit isOpenChanged();
    // The wait for closed() is set up before the scan starts, because a scan that ends at once can
    // already close an automatic dialog; the check of m_open below then skips the await.
    auto closing = qCoro(this, &ScanDialogState::closed);
    if (m_scanner)
        GuardedZone::spawn(scan());
    if (m_open)
        co_await std::move(closing);
    if (!self)
        co_return std::nullopt;
    std::optional<ScanChoice> choice = m_choice;
    co_return choice;
}

QCoro::Task<> ScanDialogState::scan()
{
    QPointer<ScanDialogState> self(this);
    setScanning(true);
    const QList<DiscoveredDevice> found = co_await m_scanner->startScan();
    if (!self)
        co_return;
    setScanning(false);
    // Finds that arrive after the dialog was closed are dropped.
    if (!m_open)
        co_return;
    QList<ScanChoice> finds;
    QStringList names;
    for (const DiscoveredDevice &device : found) {
        finds.append({device.ip, device.port});
        names << device.displayName();
    }
    setFinds(finds, names);
    // A single target found: the automatic dialog takes it.
    if (m_auto && m_finds.size() == 1)
        choose(0);
}

void ScanDialogState::setFinds(QList<ScanChoice> finds, QStringList names)
{
    m_finds = std::move(finds);
    m_names = std::move(names);
    emit devicesChanged();
}

QVariantList ScanDialogState::devices() const
{
    QVariantList rows;
    // value() gives an empty name where setFinds() was passed fewer names than finds, so the row
    // still appears.
    for (qsizetype i = 0; i < m_finds.size(); ++i)
        rows.append(QVariantMap{{QStringLiteral("name"), m_names.value(i)},
                                {QStringLiteral("address"), IpMask::mask(m_finds[i].address)},
                                {QStringLiteral("port"), m_finds[i].port}});
    return rows;
}

void ScanDialogState::choose(int row)
{
    // Rows count as in devices(); a row outside the list, or a click after closing, does nothing.
    if (m_open && row >= 0 && row < m_finds.size())
        finish(m_finds.at(row));
}

void ScanDialogState::close()
{
    if (m_open)
        finish(std::nullopt);
}

void ScanDialogState::finish(std::optional<ScanChoice> choice)
{
    // The choice and the open flag are set before the signals, since open() reads the choice once
    // closed() resumes it.
    m_choice = std::move(choice);
    m_open = false;
    emit isOpenChanged();
    emit closed();
}

void ScanDialogState::setScanning(bool scanning)
{
    if (m_scanning == scanning)
        return;
    m_scanning = scanning;
    emit isScanningChanged();
}
