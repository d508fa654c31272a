/*
 * Works as the state behind a dropdown: it takes a snapshot of the link at opening, lists the
 * saved targets that can be reached now, and passes the user's choice on. open() fills the
 * snapshot and starts loadSavedDevices(), a coroutine that reads the repository, keeps the live
 * devices and hands them to the card model. Actions on the link check the snapshot, close the
 * dropdown and then call ConnectionMenus; a star, a default or a delete writes to the repository
 * and loads the lists again. Since the object may close, reopen or be destroyed during an await,
 * coroutines test a QPointer, m_open and sometimes m_opening before they go on.
 */
#include "connection/connection_dropdown_state.h"

#include "connection/connection_menus.h"
#include "connection/connection_presentation.h"
#include "scoring_screen/link_supervision.h"
#include "connection/log_category.h"
#include "connection/saved_device_card_model.h"
#include "connection/saved_target_options.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "discovery/discovered_device.h"
#include "discovery/lane_name.h"
#include "discovery/network_scan_service.h"
#include "discovery/saved_device_repository.h"
#include "link/connection_handler.h"

#include <algorithm>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Notice = ConnectionMenus::NoticeKind;

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

ConnectionDropdownState::ConnectionDropdownState(LinkSupervision &link, ConnectionMenus &menus,
                                                 SavedDeviceRepository *repository, NetworkScanService *scanner,
                                                 QObject *parent)
    : QObject(parent),
      m_link(link),
      m_menus(menus),
      m_repository(repository),
      m_scanner(scanner),
      m_cards(new SavedDeviceCardModel(this)),
      m_options(new SavedTargetOptions(*this))
{
    if (m_scanner) {
        // Only the live dots follow the scanner; the lists change at the next load.
        connect(m_scanner, &NetworkScanService::devicesChanged, this, [this] {
            // Finds that arrive while closed are dropped here, because open() reads the scanner's
            // whole list again.
            if (!m_open)
                return;
            readLiveAddresses();
            m_cards->setLiveAddresses(m_live);
        });
    }
}

ConnectionDropdownState::~ConnectionDropdownState() = default;

QString ConnectionDropdownState::statusText(bool connected)
{
    return connected ? QStringLiteral("Connected") : QStringLiteral("Not Connected");
}

QString ConnectionDropdownState::statusDetail(bool connected, const std::optional<DeviceInfo> &info)
{
    // Without device information there is no detail even on a live link, and a name that is
    // missing or empty reads as "Unknown".
    if (!connected || !info)
        return QString();
    const QString name = info->name && !info->name->isEmpty() ? *info->name : QStringLiteral("Unknown");
    return name + QStringLiteral(" - ") + NetworkModeExtension::displayName(mode(info));
}

NetworkMode ConnectionDropdownState::mode(const std::optional<DeviceInfo> &info)
{
    return info ? NetworkModeExtension::detectFromConnectionIp(info->connectionIp) : NetworkMode::direct;
}

QString ConnectionDropdownState::currentTitle(const std::optional<DeviceInfo> &info, const QString &address)
{
    if (info && info->name && !info->name->isEmpty())
        return *info->name;
    return LaneName::menu(address);
}

QString ConnectionDropdownState::currentSubtitle(const std::optional<DeviceInfo> &info, const QString &address)
{
    return NetworkModeExtension::displayName(mode(info)) + QStringLiteral(" - ") + LaneName::menu(address);
}

QString ConnectionDropdownState::wifiSubtitle(bool enabled)
{
    return enabled ? QStringLiteral("Set router SSID & password") : QStringLiteral("Connect to device first");
}

QString ConnectionDropdownState::wifiStationCommand(const QString &ssid, const QString &password)
{
    // The ordered variant keeps the keys as inserted; the plain json type would sort them and put
    // STA_PWD first. Building the text through the library also escapes it, so a quote in the
    // network name arrives as \" and does not end the string early.
    nlohmann::ordered_json command = nlohmann::ordered_json::object();
    command["STA_SSID"] = ssid.toStdString();
    command["STA_PWD"] = password.toStdString();
    command["STA_REBOOT"] = 1;
    // Strict: a text that is no UTF-8 fails the send instead of reaching the target altered.
    return QString::fromStdString(command.dump());
}

QString ConnectionDropdownState::wifiSentNotice(const QString &ssid)
{
    return QStringLiteral("WiFi config sent! Device will reboot and connect to \"") + ssid + QLatin1Char('"');
}

QString ConnectionDropdownState::modeKey() const
{
    return ConnectionPresentation::modeKey(mode(m_info));
}

QString ConnectionDropdownState::modeLabel() const
{
    return NetworkModeExtension::displayName(mode(m_info));
}

void ConnectionDropdownState::open()
{
    // Opening while already open runs a full close first, so the option sheet hides, listeners see
    // the closed state, and the earlier load is outdated by the change of m_opening.
    if (m_open)
        close();
    // Raised here and in close(): a first opening has 1, closing makes it 2, reopening makes it 3.
    // A load started under 1 therefore can't take the second opening for its own.
    ++m_opening;
    m_connected = m_link.isConnected();
    m_address = m_link.ipAddress();
    m_port = m_link.port();
    m_info = m_link.connectionHandler()->deviceInfo();
    m_wifiPanelOpen = false;
    m_sending = false;
    // The cards of the last opening go at once, so that they aren't shown as current while the new
    // load runs.
    m_cards->setCards({}, Clock::instance().now());
    // Must be set before the load starts, because the load drops its result when m_open is false.
    // The snapshot above is complete by now as well, which matters because most properties share
    // isOpenChanged as their only signal.
    m_open = true;
    setLoading(true);
    emit isOpenChanged();
    emit wifiPanelOpenChanged();
    emit sendingChanged();
    m_options->hide();
    emit clearWifiFields();
    GuardedZone::spawn(loadSavedDevices());
    readLiveAddresses();
}

void ConnectionDropdownState::close()
{
    if (!m_open)
        return;
    m_open = false;
    // Outdates a load still waiting on the repository, even when the dropdown is opened again
    // before that load ends.
    ++m_opening;
    m_options->hide();
    emit isOpenChanged();
}

// The return value lets a caller such as scan() use the close itself as its guard: a second press
// finds the dropdown closed and does nothing.
bool ConnectionDropdownState::closeForAction()
{
    const bool wasOpen = m_open;
    close();
    return wasOpen;
}

void ConnectionDropdownState::readLiveAddresses()
{
    // Emptied before the scanner test, so without a scanner the set is empty and isLive() accepts
    // just the connected address.
    m_live.clear();
    if (!m_scanner)
        return;
    for (const DiscoveredDevice &device : m_scanner->discoveredDevices())
        m_live.insert(device.ip);
}

// The connected target counts as live even when the scanner has not found it, so its own card
// isn't dropped from the lists.
bool ConnectionDropdownState::isLive(const QString &address) const
{
    return m_live.contains(address) || (m_connected && address == m_address);
}

QCoro::Task<> ConnectionDropdownState::loadSavedDevices()
{
    QPointer<ConnectionDropdownState> self(this);
    const quint64 opening = m_opening;
    // self is tested first because the other two are members and may be read only while the object
    // exists. It compares the opening as well as m_open, since the dropdown may have closed and
    // opened again in between.
    auto stillShown = [&] { return self && m_open && opening == m_opening; };
    if (!m_repository) {
        setLoading(false);
        emit loaded();
        co_return;
    }
    QList<SavedDeviceCardModel::Card> cards;
    try {
        // Duplicates are cleaned up before the three reads, so that these see the result. After
        // each await comes a test of self, as the object can be destroyed while the coroutine is
        // suspended.
        auto cleaning = m_repository->cleanupDuplicates();
        co_await std::move(cleaning);
        if (!self)
            co_return;
        auto readingFavorites = m_repository->getFavoriteDevices();
        const QList<SavedDevice> favorites = co_await std::move(readingFavorites);
        if (!self)
            co_return;
        auto readingRecent = m_repository->getRecentDevices();
        const QList<SavedDevice> recent = co_await std::move(readingRecent);
        if (!self)
            co_return;
        auto readingAll = m_repository->getAllDevices();
        const QList<SavedDevice> all = co_await std::move(readingAll);
        if (!self)
            co_return;
        // A late load still reports that it ended, but leaves the cards and the loading flag
        // alone: they may already belong to a newer opening with its own load.
        if (!stillShown()) {
            emit loaded();
            co_return;
        }

        // Holds every favourite, live or not. One that is offline is thus kept out of Recent and
        // Discovered too, and takes none of the candidate places below.
        QSet<QString> favoriteIds;
        for (const SavedDevice &device : favorites)
            favoriteIds.insert(device.id);
        QSet<QString> recentIds;
        for (const SavedDevice &device : recent)
            recentIds.insert(device.id);
        auto add = [&](const SavedDevice &device, SavedDeviceCardModel::Section section) {
            // Devices that aren't live get no card in any section, which is why online can be set
            // to true without another test.
            if (!isLive(device.ipAddress))
                return;
            const bool connected = m_connected && device.ipAddress == m_address;
            cards.append({.device = device, .section = section, .connected = connected, .online = true});
        };
        for (const SavedDevice &device : favorites)
            add(device, SavedDeviceCardModel::Section::favorites);
        // A device that is both favourite and recent is listed once, under Favorites.
        for (const SavedDevice &device : recent) {
            if (!favoriteIds.contains(device.id))
                add(device, SavedDeviceCardModel::Section::recent);
        }
        // The first five candidates, live or not: a live target further down is not listed.
        int candidates = 0;
        for (const SavedDevice &device : all) {
            if (candidates == kDiscoveredCandidates)
                break;
            // Skipped before counting. With A a favourite and B to G neither favourite nor recent,
            // A is passed over, B to F use up the five places, and the loop stops at G even if G
            // is the one that is live.
            if (favoriteIds.contains(device.id) || recentIds.contains(device.id))
                continue;
            ++candidates;
            add(device, SavedDeviceCardModel::Section::discovered);
        }
    } catch (const std::exception &e) {
        // The cards stay as they were: empty after an opening, or the earlier list when a star or
        // an option asked for the reload. The exception ends here, so callers awaiting this load
        // carry on as after a good one.
        qCWarning(lcConnection).noquote() << QStringLiteral("Error loading saved devices: ") + errorText(e);
        if (stillShown())
            setLoading(false);
        if (self)
            emit loaded();
        co_return;
    }
    // No await lies between the stillShown() test and this line, so the result still belongs to
    // the opening it was loaded for.
    m_cards->setCards(std::move(cards), Clock::instance().now());
    setLoading(false);
    emit loaded();
}

void ConnectionDropdownState::connectTo(int row)
{
    const SavedDeviceCardModel::Card *card = m_open ? m_cards->card(row) : nullptr;
    if (!card || card->connected)
        return;
    // Copied before closing, since card points into the model's list and closing emits signals
    // whose handlers may change it.
    const QString address = card->device.ipAddress;
    const int port = card->device.port;
    closeForAction();
    m_menus.connectTo(address, port);
}

void ConnectionDropdownState::toggleFavorite(int row)
{
    const SavedDeviceCardModel::Card *card = m_open ? m_cards->card(row) : nullptr;
    if (!card || !m_repository)
        return;
    GuardedZone::spawn(toggleFavoriteOf(card->device.id));
}

// The id is taken by value because the coroutine outlives the call, and the reload below replaces
// the card it came from.
QCoro::Task<> ConnectionDropdownState::toggleFavoriteOf(QString id)
{
    QPointer<ConnectionDropdownState> self(this);
    try {
        auto toggling = m_repository->toggleFavorite(id);
        co_await std::move(toggling);
    } catch (const std::exception &e) {
        qCWarning(lcConnection).noquote() << QStringLiteral("Error toggling favorite: ") + errorText(e);
        co_return;
    }
    // The favourite is already written at this point; closing in the meantime only skips the
    // reload.
    if (!self || !m_open)
        co_return;
    auto loading = loadSavedDevices();
    co_await std::move(loading);
    if (!self || !m_open)
        co_return;
    // Looked up after the reload, because the card has usually changed section and row. A target
    // that stopped being live has no card any more and gives -1.
    const QList<SavedDeviceCardModel::Card> &cards = m_cards->cards();
    const auto moved = std::find_if(cards.cbegin(), cards.cend(), [&id](const SavedDeviceCardModel::Card &card) { return card.device.id == id; });
    emit favoriteMoved(moved == cards.cend() ? -1 : int(moved - cards.cbegin()));
}

void ConnectionDropdownState::connectDirectAccessPoint()
{
    // Goes by the connected flag taken at opening, as disconnectTarget() does with the opposite
    // test, so one opening accepts just one of the two actions.
    if (!m_open || m_connected)
        return;
    closeForAction();
    m_menus.connectTo(QString::fromLatin1(kDirectAccessPoint), kDirectAccessPointPort);
}

void ConnectionDropdownState::disconnectTarget()
{
    if (!m_open || !m_connected)
        return;
    closeForAction();
    m_menus.disconnectTarget();
}

void ConnectionDropdownState::scan()
{
    if (!closeForAction())
        return;
    m_menus.scan();
}

void ConnectionDropdownState::openOptions(int row)
{
    const SavedDeviceCardModel::Card *card = m_open ? m_cards->card(row) : nullptr;
    if (!card)
        return;
    // The target and its default flag as the card shows them.
    m_options->show(card->device);
}

// Called with a copy of the device as the sheet showed it, so device.isDefault is the flag from
// before the write: true means the default was taken away and gives a warning, false means it was
// set and gives a success. The repository's answer is used just to tell whether the write worked.
QCoro::Task<> ConnectionDropdownState::toggleDefaultOf(SavedDevice device)
{
    QPointer<ConnectionDropdownState> self(this);
    const quint64 opening = m_opening;
    auto toggling = m_repository->toggleDefaultDevice(device.id);
    const std::optional<bool> isDefault = co_await std::move(toggling);
    if (!self || !m_open || opening != m_opening)
        co_return;
    const QString name = SavedDeviceCard::title(device);
    // A failed write is told as one, not as the change the shooter asked for.
    if (!isDefault.has_value())
        m_menus.showNotice(QStringLiteral("Failed to update defaults for ") + name, Notice::FailureNotice);
    else
        m_menus.showNotice(SavedTargetOptions::defaultNotice(name, device.isDefault),
                           device.isDefault ? Notice::WarningNotice : Notice::SuccessNotice);
    co_await loadSavedDevices();
    if (!self || !m_open)
        co_return;
    const QList<SavedDeviceCardModel::Card> &cards = m_cards->cards();
    const auto card = std::find_if(cards.cbegin(), cards.cend(), [&device](const SavedDeviceCardModel::Card &c) { return c.device.id == device.id; });
    emit optionDone(card == cards.cend() ? -1 : int(card - cards.cbegin()));
}

QCoro::Task<> ConnectionDropdownState::deleteDevice(SavedDevice device)
{
    QPointer<ConnectionDropdownState> self(this);
    const QList<SavedDeviceCardModel::Card> &before = m_cards->cards();
    const auto place = std::find_if(before.cbegin(), before.cend(), [&device](const SavedDeviceCardModel::Card &c) { return c.device.id == device.id; });
    // The row is noted before the delete, while the card can still be found.
    const int row = place == before.cend() ? 0 : int(place - before.cbegin());
    auto deleting = m_repository->deleteDevice(device.id);
    const bool deleted = co_await std::move(deleting);
    if (!self || !m_open)
        co_return;
    if (!deleted)
        m_menus.showNotice(QStringLiteral("Failed to delete ") + SavedDeviceCard::title(device), Notice::FailureNotice);
    // Loaded again after a failed delete too, so the list shows what the repository really holds.
    co_await loadSavedDevices();
    if (!self || !m_open)
        co_return;
    // Deleting row 2 of three cards leaves two, and min(2, 1) picks row 1, now the last. With no
    // card left, the size less one gives -1.
    emit optionDone(std::min(row, int(m_cards->cards().size()) - 1));
}

void ConnectionDropdownState::toggleWifiPanel()
{
    if (!m_open || !wifiEnabled())
        return;
    m_wifiPanelOpen = !m_wifiPanelOpen;
    emit wifiPanelOpenChanged();
}

void ConnectionDropdownState::sendWifiConfig(const QString &ssid, const QString &password)
{
    if (!m_open || m_sending)
        return;
    // Only the network name is trimmed; the password goes out as typed, since spaces may belong to
    // it.
    const QString network = ssid.trimmed();
    if (network.isEmpty()) {
        m_menus.showNotice(QStringLiteral("Please enter SSID"), Notice::WarningNotice);
        return;
    }
    if (!wifiEnabled())
        return;
    // Turns away a second call made while this one runs, for instance from a handler of the
    // signals emitted below. It is reset after the try block on success and failure alike.
    setSending(true);
    try {
        const QString command = wifiStationCommand(network, password);
        // Reported, not assumed: a link that went down meanwhile wrote nothing.
        if (!m_menus.sendCommand(command))
            throw std::runtime_error("Not connected to the target");
        m_menus.showNotice(wifiSentNotice(network), Notice::SuccessNotice);
        emit clearWifiFields();
        close();
    } catch (const std::exception &e) {
        m_menus.showNotice(QStringLiteral("Error sending WiFi config: ") + errorText(e), Notice::FailureNotice);
    }
    setSending(false);
}

// Only open() raises the flag, so a reload after a star or an option swaps the cards without going
// back to the loading state.
void ConnectionDropdownState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void ConnectionDropdownState::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit sendingChanged();
}

