#pragma once

#include "scoring_screen/saved_targets.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class LinkSupervision;
class NetworkScanService;

// The scan dialogs as the scoring screen shows them until target discovery's own dialogs take
// their place: the targets the scanner finds, one row each; a row chooses its target, "Close" or
// Escape closes without one. The automatic one chooses a single find by itself and closes without
// a choice when the link comes back. Without a scanner the dialog lists nothing.
class ScanDialogState : public QObject, public ScanDialogs
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scan dialog belongs to the scoring screen's connection menus")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(bool isAuto READ isAuto NOTIFY isOpenChanged)
    Q_PROPERTY(QString message READ message NOTIFY isOpenChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged)

public:
    ScanDialogState(LinkSupervision &link, NetworkScanService *scanner, QObject *parent = nullptr);

    QCoro::Task<std::optional<ScanChoice>> show() override;
    QCoro::Task<std::optional<ScanChoice>> showAutoScan(QString message) override;

    bool isOpen() const { return m_open; }
    bool isAuto() const { return m_auto; }
    const QString &message() const { return m_message; }
    bool isScanning() const { return m_scanning; }
    // Per row: name, address (masked for the view) and port.
    QVariantList devices() const;
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void close();

    // The finds as the scan left them (a test's scanner, or the real one).
    void setFinds(QList<ScanChoice> finds, QStringList names);

signals:
    void isOpenChanged();
    void isScanningChanged();
    void devicesChanged();
    void closed();

private:
    QCoro::Task<std::optional<ScanChoice>> open(bool automatic, QString message);
    QCoro::Task<> scan();
    void finish(std::optional<ScanChoice> choice);
    void setScanning(bool scanning);

    LinkSupervision &m_link;
    NetworkScanService *m_scanner;
    bool m_open = false;
    bool m_auto = false;
    QString m_message;
    bool m_scanning = false;
    QList<ScanChoice> m_finds;
    QStringList m_names;
    std::optional<ScanChoice> m_choice;
};
