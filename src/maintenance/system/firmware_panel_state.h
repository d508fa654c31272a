#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ConnectionHandler;
class OtaService;
class TimerHandle;

// The firmware update panel of the system sheet: the target's firmware against the manifest of
// the release in the firmware folder, the update offered when it applies, and the transfer's
// progress, completion or error, all read from the firmware service's status. The service checks
// the image's size and checksum against the manifest before anything is sent. "Firmware is up to
// date" is said only when the two versions were compared.
class FirmwarePanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's operator tools")
    // "idle", "progress", "complete" or "error".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY changed)
    Q_PROPERTY(QString currentVersionText READ currentVersionText NOTIFY changed)
    Q_PROPERTY(bool legacyTarget READ legacyTarget NOTIFY changed)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY changed)
    Q_PROPERTY(QString updateText READ updateText NOTIFY changed)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY changed)
    Q_PROPERTY(bool updateEnabled READ updateEnabled NOTIFY changed)
    Q_PROPERTY(bool incompatible READ incompatible NOTIFY changed)
    // The grey line under the idle view's notices: no manifest, an invalid one, an unknown
    // version, or "Firmware is up to date"; empty when none applies.
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(bool upToDate READ upToDate NOTIFY changed)
    Q_PROPERTY(QString phaseLabel READ phaseLabel NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString chunkText READ chunkText NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString completeText READ completeText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    // Starts reading the manifest.
    FirmwarePanelState(bool isConnected, OtaService &ota, ConnectionHandler *link, QObject *parent = nullptr);
    ~FirmwarePanelState() override;

    QString view() const;
    bool isConnected() const { return m_isConnected; }
    // The scoring screen's connected flag as it moves while the panel is open.
    void setConnected(bool connected);
    QString currentVersionText() const;
    bool legacyTarget() const;
    bool updateAvailable() const;
    QString updateText() const;
    QString releaseNotes() const;
    bool updateEnabled() const;
    bool incompatible() const;
    QString statusLine() const;
    bool upToDate() const;
    QString phaseLabel() const;
    double progress() const;
    QString progressText() const;
    QString chunkText() const;
    QString elapsedText() const;
    QString completeText() const;
    QString errorText() const;

    // "Start Update" of the confirmation: runs the transfer.
    Q_INVOKABLE void startUpdate();
    // "Dismiss" of an end view.
    Q_INVOKABLE void dismiss();

signals:
    void changed();
    void notice(const QString &text, const QString &tone);

private:
    bool hasModel() const;
    bool compatible() const;

    bool m_isConnected;
    OtaService &m_ota;
    QPointer<ConnectionHandler> m_link;
    std::unique_ptr<TimerHandle> m_ticker; // redraws the elapsed time during a transfer
};
