#pragma once

#include "discovery/saved_device.h"
#include "link/device_info.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ConnectionMenus;
class LinkSupervision;
class NetworkScanService;
class SavedDeviceCardModel;
class SavedDeviceRepository;
class SavedTargetOptions;

// The connection dropdown below the app bar's mode badge: whether a target is connected and how
// it is reached, the connected target or the direct access point, the WiFi station set-up that
// sends a router's name and password to the connected target, the saved targets that are live now
// (Favorites, Recent, Discovered) with their option sheet (default and delete: the `options`
// object), and the scan.
//
// What the screen hands it (connected flag, address, port, device information) is taken when the
// dropdown opens and kept for that opening. It holds no connection of its own: connect,
// disconnect, scan and send go through the connection menus, each after the dropdown closed, and
// the saved targets change only through the repository. Work that ends after the dropdown closed
// leaves it alone.
class ConnectionDropdownState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connection dropdown belongs to the scoring screen's connection menus")
    Q_MOC_INCLUDE("connection/saved_device_card_model.h")
    Q_MOC_INCLUDE("connection/saved_target_options.h")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY isOpenChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY isOpenChanged)
    Q_PROPERTY(QString statusDetail READ statusDetail NOTIFY isOpenChanged)
    Q_PROPERTY(QString modeKey READ modeKey NOTIFY isOpenChanged)
    Q_PROPERTY(QString modeLabel READ modeLabel NOTIFY isOpenChanged)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY isOpenChanged)
    Q_PROPERTY(QString currentSubtitle READ currentSubtitle NOTIFY isOpenChanged)
    Q_PROPERTY(bool wifiEnabled READ wifiEnabled NOTIFY isOpenChanged)
    Q_PROPERTY(QString wifiSubtitle READ wifiSubtitle NOTIFY isOpenChanged)
    Q_PROPERTY(bool wifiPanelOpen READ wifiPanelOpen NOTIFY wifiPanelOpenChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(SavedDeviceCardModel *cards READ cards CONSTANT)
    // The option sheet of a saved target (a card's long press).
    Q_PROPERTY(SavedTargetOptions *options READ options CONSTANT)

public:
    static constexpr const char *kDirectAccessPoint = "192.168.109.109";
    static constexpr int kDirectAccessPointPort = 10901;
    // The first targets of all the saved ones (neither favourites nor recent) that may be listed
    // as Discovered, live or not.
    static constexpr int kDiscoveredCandidates = 5;

    // `repository` and `scanner` may be null: no saved targets are listed, or none is live.
    ConnectionDropdownState(LinkSupervision &link, ConnectionMenus &menus, SavedDeviceRepository *repository,
                            NetworkScanService *scanner, QObject *parent = nullptr);
    ~ConnectionDropdownState() override;

    // The texts the dropdown shows, each worked out from what it was opened with.
    // "Connected" or "Not Connected".
    static QString statusText(bool connected);
    // "Lane 1 - RANGE" (the name, else "Unknown"), only while connected with device information.
    static QString statusDetail(bool connected, const std::optional<DeviceInfo> &info);
    // The mode of the address the target reported; direct without device information.
    static NetworkMode mode(const std::optional<DeviceInfo> &info);
    // The connected target's name, else the lane name of the address (an address that is no lane
    // whole).
    static QString currentTitle(const std::optional<DeviceInfo> &info, const QString &address);
    // "RANGE - Lane010": the mode and the lane name of the address.
    static QString currentSubtitle(const std::optional<DeviceInfo> &info, const QString &address);
    static QString wifiSubtitle(bool enabled);
    // The WiFi station command: {"STA_SSID":..,"STA_PWD":..,"STA_REBOOT":1}, compact, escaped.
    static QString wifiStationCommand(const QString &ssid, const QString &password);
    // "WiFi config sent! Device will reboot and connect to "Range""
    static QString wifiSentNotice(const QString &ssid);

    bool isOpen() const { return m_open; }
    bool connected() const { return m_connected; }
    QString statusText() const { return statusText(m_connected); }
    QString statusDetail() const { return statusDetail(m_connected, m_info); }
    QString modeKey() const;
    QString modeLabel() const;
    QString currentTitle() const { return currentTitle(m_info, m_address); }
    QString currentSubtitle() const { return currentSubtitle(m_info, m_address); }
    // Connected when opened: the send-command action is there.
    bool wifiEnabled() const { return m_connected; }
    QString wifiSubtitle() const { return wifiSubtitle(wifiEnabled()); }
    bool wifiPanelOpen() const { return m_wifiPanelOpen; }
    bool sending() const { return m_sending; }
    bool loading() const { return m_loading; }
    SavedDeviceCardModel *cards() const { return m_cards; }
    const QSet<QString> &liveAddresses() const { return m_live; }
    SavedTargetOptions *options() const { return m_options; }

    // Opens the dropdown over the screen's connection as it is now; starts loading the saved
    // targets and follows the scanner's finds.
    Q_INVOKABLE void open();
    // A press outside or Escape: closes and does nothing else.
    Q_INVOKABLE void close();

    // A card: closes and connects there (not the connected target's card).
    Q_INVOKABLE void connectTo(int row);
    // A card's star: flips the favourite and loads the lists again (then `favoriteMoved`).
    Q_INVOKABLE void toggleFavorite(int row);
    // "Direct Connect (AP)", only while not connected.
    Q_INVOKABLE void connectDirectAccessPoint();
    Q_INVOKABLE void disconnectTarget();
    Q_INVOKABLE void scan();

    // A card's long press: the option sheet of the target as the card shows it.
    Q_INVOKABLE void openOptions(int row);

    Q_INVOKABLE void toggleWifiPanel();
    // "Send & Reboot": the password is sent whole to the target and never kept or logged.
    Q_INVOKABLE void sendWifiConfig(const QString &ssid, const QString &password);

signals:
    void isOpenChanged();
    void wifiPanelOpenChanged();
    void sendingChanged();
    void loadingChanged();
    // The WiFi fields start empty: at each opening and after a send.
    void clearWifiFields();
    // A load of the saved targets ended (also one that failed or found the dropdown closed).
    void loaded();
    // The lists loaded again after a star: the target whose favourite flipped is at `row`, or no
    // longer listed (-1). Its card moves to or from Favorites, made anew.
    void favoriteMoved(int row);
    // The lists loaded again after a saved target's option ("Set as Default", "Remove as
    // Default", "Delete Device"): the keyboard goes back to the card at `row`, the target's own, or
    // after a delete the card now in its place (else the last); -1 when no card is listed.
    void optionDone(int row);

private:
    // The sheet's choices are written here, where the opening and the lists are known.
    friend class SavedTargetOptions;

    QCoro::Task<> loadSavedDevices();
    QCoro::Task<> toggleFavoriteOf(QString id);
    QCoro::Task<> toggleDefaultOf(SavedDevice device);
    QCoro::Task<> deleteDevice(SavedDevice device);
    void readLiveAddresses();
    bool isLive(const QString &address) const;
    void setLoading(bool loading);
    void setSending(bool sending);
    // Closes; true when it was open.
    bool closeForAction();

    LinkSupervision &m_link;
    ConnectionMenus &m_menus;
    SavedDeviceRepository *m_repository;
    NetworkScanService *m_scanner;
    SavedDeviceCardModel *m_cards;
    SavedTargetOptions *m_options;

    bool m_open = false;
    quint64 m_opening = 0; // counts openings, so late work knows its dropdown has closed
    bool m_connected = false;
    QString m_address;
    int m_port = 0;
    std::optional<DeviceInfo> m_info;
    QSet<QString> m_live;
    bool m_loading = false;
    bool m_wifiPanelOpen = false;
    bool m_sending = false;
};
