#pragma once

#include "link/firmware_manifest.h"
#include "link/ota_status.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class ConnectionHandler;
class TimerHandle;

// Installs a new firmware image on the connected target: reads "manifest.json" and the image it
// names from the firmware folder (the application ships none: an operator puts the maker's release
// in applicationFirmwareFolder(), so its content is outside input), sends the image in acknowledged Base64 chunks of 4096 bytes
// (stop and wait, 5 s per reply, 120 s for the whole transfer) through the link's raw send, and
// publishes every step as an OtaStatus.
//
// Before OTA_START it checks what it is about to send: the file name must be a bare name of a
// regular file inside the firmware folder, the image's length must equal the manifest's size, its checksum must match
// where the manifest's checksum is a digest this service knows (MD5, SHA-1, SHA-256 in hex), and
// the target's model must be one the manifest names. Each wait accepts only its own reply: the
// start wait OTA_READY, chunk n's wait OTA_ACK n, the end wait OTA_COMPLETE; any other reply is
// logged and leaves the wait and its 5-second limit running.
class OtaService : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE(<nlohmann/json.hpp>)
    Q_PROPERTY(OtaStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool hasManifest READ hasManifest NOTIFY manifestChanged)

public:
    using Message = nlohmann::ordered_json;

    static constexpr qsizetype kChunkSize = 4096;
    static constexpr int kStepTimeoutMs = 5000;
    static constexpr int kTotalTimeoutMs = 120000;
    static inline const QString kManifestName = QStringLiteral("manifest.json");
    // A longer "manifest.json" is not read: a manifest is a few hundred bytes.
    static constexpr qint64 kMaxManifestBytes = 64 * 1024;

    // `firmwareFolder` holds the manifest and the images (a folder or a resource path).
    explicit OtaService(QString firmwareFolder, QObject *parent = nullptr);
    ~OtaService() override;

    // "firmware" in the application-support folder: where an operator puts a firmware release.
    static QString applicationFirmwareFolder();

    // The shared instance: the one the composition root installed.
    static OtaService &instance();
    static void setInstance(OtaService *service);

    const OtaStatus &status() const { return m_status; }
    const std::optional<FirmwareManifest> &manifest() const { return m_manifest; }
    bool hasManifest() const { return m_manifest.has_value(); }
    QString firmwareFolder() const { return m_folder; }

    // Reads the manifest; none (and no manifest) on any failure. The system sheet reads it at
    // each opening: what a read found is said once, and said again only when the folder gives
    // another answer (other bytes, another error).
    QCoro::Task<std::optional<FirmwareManifest>> loadManifest();
    // True when the target confirmed the whole image.
    QCoro::Task<bool> startUpdate(ConnectionHandler &link);
    // Takes the link's firmware replies from now on (startUpdate attaches its link itself).
    void attachLink(ConnectionHandler *link);
    void handleOtaResponse(const Message &map);
    Q_INVOKABLE void reset();

    // A name made only of letters, digits, ".", "_" and "-", and not "." or "..".
    static bool isBareFileName(const QString &name);
    // Whether `checksum` names a digest this service can compute; if so, whether `data` has it.
    static std::optional<bool> checksumMatches(const QByteArray &data, const QString &checksum);

signals:
    void statusChanged(const OtaStatus &status);
    void manifestChanged();

private:
    enum class Reply { ready, ack, complete };
    struct PendingWait;

    // Writes `line` unless the last read of the manifest ended in the same line from the same bytes.
    void noteManifestReading(const QString &line, const QByteArray &text);
    void publish(const OtaStatus &status);
    void setError(const QString &text);
    // Reads the image the manifest names into m_firmwareData; the error text when it must not be
    // sent: no regular file of that bare name in the folder, or a size or checksum other than the
    // manifest's. A file of the wrong size is not read at all.
    std::optional<QString> loadFirmwareFile(const FirmwareManifest &manifest);
    std::shared_ptr<PendingWait> openWait(Reply reply, const QString &name);
    static QCoro::Task<bool> waitFor(std::shared_ptr<PendingWait> wait);
    void finishWait(bool result);
    void startChunkTimeout(const QString &name);
    void startTotalTimeout();
    void cancelTimeouts();
    void cleanup();
    QCoro::Task<bool> runTransfer(ConnectionHandler &link, const FirmwareManifest &manifest);

    QString m_folder;
    OtaStatus m_status;
    std::optional<FirmwareManifest> m_manifest;
    QByteArray m_lastManifestReading; // the digest of the last read's line and bytes
    QByteArray m_firmwareData;
    int m_currentChunk = 0;
    int m_totalChunks = 0;
    std::shared_ptr<PendingWait> m_wait;
    std::unique_ptr<TimerHandle> m_chunkTimer;
    std::unique_ptr<TimerHandle> m_totalTimer;
    QPointer<ConnectionHandler> m_link;
    QMetaObject::Connection m_linkConnection;
};
