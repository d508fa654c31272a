#pragma once

#include "connection/scan_dialogs.h"
#include "scoring_screen/link_seams.h"
#include "discovery/discovered_device.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class LinkSupervision;
class NetworkScanService;
class OneShowing;
class ScanDeviceListModel;
class SavedDeviceRepository;
class TimerHandle;

// The network scan dialog: one scan of the scanner, its finds as they come (reachable ones
// first), the default marks of the saved targets with a star to flip them, a warning for a find on
// a network this computer cannot reach, and "Stop", "Rescan", "Retry" and "Close". It never
// connects: it ends with the chosen find or with none, and its caller connects.
//
// The automatic variant, opened by recovery, also says why it opened, takes the only reachable
// find by itself after a short wait unless the shooter touched the list, and closes by itself when
// the screen is connected again, whichever connect brought the link back. Without a scanner the dialog lists only what setFinds() gives it.
class ScanDialogState : public QObject, public ScanDialogs
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scan dialog belongs to the scoring screen's connection menus")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(bool isAuto READ isAuto NOTIFY isOpenChanged)
    Q_PROPERTY(QString message READ message NOTIFY isOpenChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY statusChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY bodyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY bodyChanged)
    Q_MOC_INCLUDE("connection/scan_device_list_model.h")
    // The rows of the finds, updated in place as the scan goes on.
    Q_PROPERTY(ScanDeviceListModel *deviceRows READ deviceRows CONSTANT)
    Q_PROPERTY(bool showReconnectedBanner READ showReconnectedBanner NOTIFY reconnectedChanged)
    Q_PROPERTY(bool showContextBanner READ showContextBanner NOTIFY reconnectedChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(NoticeKind noticeKind READ noticeKind NOTIFY noticeChanged)
    Q_PROPERTY(bool warningOpen READ warningOpen NOTIFY warningChanged)
    Q_PROPERTY(QString warningText READ warningText NOTIFY warningChanged)
    Q_PROPERTY(QString warningStepsTitle READ warningStepsTitle NOTIFY warningChanged)
    Q_PROPERTY(QStringList warningSteps READ warningSteps NOTIFY warningChanged)

public:
    enum class Status { Idle, Scanning, Completed, Error };
    Q_ENUM(Status)
    // What the dialog's body shows; the first that applies wins, in this order.
    enum class Body { ShowScanning, ShowError, ShowEmpty, ShowResults };
    Q_ENUM(Body)
    enum class NoticeKind { InfoNotice, AddedNotice, RemovedNotice, FailureNotice };
    Q_ENUM(NoticeKind)

    static constexpr int kNoticeMs = 4000;
    static constexpr int kAutoSelectWhileScanningMs = 1500;
    static constexpr int kAutoSelectMs = 800;
    static constexpr int kReconnectedCloseMs = 1500;
    static constexpr int kRecentOpeningMs = 3000;

    // `scanner` and `repository` may be null: nothing is scanned, or no default marks are shown.
    ScanDialogState(LinkSupervision &link, NetworkScanService *scanner, SavedDeviceRepository *repository = nullptr,
                    QObject *parent = nullptr);
    ~ScanDialogState() override;

    QCoro::Task<std::optional<ScanChoice>> show() override;
    QCoro::Task<std::optional<ScanChoice>> showAutoScan(QString message) override;

    bool isOpen() const { return m_open; }
    bool isAuto() const { return m_auto; }
    const QString &message() const { return m_message; }
    bool isScanning() const { return m_status == Status::Scanning; }
    Status status() const { return m_status; }
    Body body() const;
    // "Ready to scan", "Scanning for devices...", "Scan failed", "No devices found",
    // "Found 3 devices" or "2 reachable, 1 on other network".
    QString statusLine() const;
    QString errorText() const;
    // Per row, reachable finds first: name, address (masked), port, reachable, mode ("direct",
    // "range", "lan" or ""), modeLabel, modelTag and isDefault.
    ScanDeviceListModel *deviceRows() const { return m_rows; }
    // The same rows as maps, by role name.
    QVariantList devices() const;
    bool showReconnectedBanner() const { return m_showReconnectedBanner; }
    bool showContextBanner() const { return m_auto && !m_message.isEmpty() && !m_showReconnectedBanner; }
    const QString &notice() const { return m_notice; }
    NoticeKind noticeKind() const { return m_noticeKind; }
    bool warningOpen() const { return m_warningRow >= 0; }
    QString warningText() const;
    QString warningStepsTitle() const;
    QStringList warningSteps() const;

    // A reachable row ends the dialog with its find; an unreachable one opens the warning.
    Q_INVOKABLE void choose(int row);
    // The warning's "Try Anyway": the dialog ends with the unreachable find.
    Q_INVOKABLE void tryAnyway();
    Q_INVOKABLE void dismissWarning();
    Q_INVOKABLE void toggleDefault(int row);
    // A pointer went down on the list: the automatic choice is off for this opening.
    Q_INVOKABLE void markInteracted();
    // "Rescan" and "Retry".
    Q_INVOKABLE void rescan();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void close();
    void closeAutoScan() override;

    // The finds as the scan left them (a test's finds, when there is no scanner).
    void setFinds(QList<ScanChoice> finds, QStringList names);
    void setDevices(QList<DiscoveredDevice> devices);

signals:
    void isOpenChanged();
    void statusChanged();
    void bodyChanged();
    void reconnectedChanged();
    void noticeChanged();
    void warningChanged();
    void closed();

private:
    QCoro::Task<std::optional<ScanChoice>> open(bool automatic, QString message);
    QCoro::Task<> loadSavedDevices();
    QCoro::Task<> toggleDefaultOf(DiscoveredDevice device);
    void startScan();
    void followScanner();
    void followDevices();
    void onDevicesChanged();
    // The rows follow the finds and the default marks.
    void refreshRows();
    // The automatic variant's watch: the screen became connected (or is already when it opens).
    void onLinkConnected();
    void runAutoSelect();
    int reachableCount() const;
    const DiscoveredDevice *reachableSingle() const;
    void finish(std::optional<ScanChoice> choice);
    void showNotice(const QString &text, NoticeKind kind);

    LinkSupervision &m_link;
    NetworkScanService *m_scanner;
    SavedDeviceRepository *m_repository;
    bool m_open = false;
    bool m_auto = false;
    QString m_message;
    Status m_status = Status::Idle;
    QString m_errorMessage;
    QList<DiscoveredDevice> m_devices; // sorted: reachable first, otherwise in the scanner's order
    ScanDeviceListModel *m_rows;       // m_devices as shown, row for row
    bool m_scanStarted = false;
    QHash<QString, QString> m_savedIdsByIp;
    QSet<QString> m_defaultIps;
    QDateTime m_openedAt;
    bool m_userInteracted = false;
    bool m_autoSelected = false;
    bool m_autoReconnected = false;
    bool m_showReconnectedBanner = false;
    std::unique_ptr<TimerHandle> m_autoSelectTimer;
    std::unique_ptr<TimerHandle> m_reconnectedTimer;
    std::unique_ptr<TimerHandle> m_noticeTimer;
    QString m_notice;
    NoticeKind m_noticeKind = NoticeKind::InfoNotice;
    int m_warningRow = -1;
    quint64 m_opening = 0; // counts openings, so late work knows its dialog has closed
    OneShowing *m_showing = nullptr; // the opening on show; it ends with the choice
};
