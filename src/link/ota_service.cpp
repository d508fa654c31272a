/*
 * Sends a firmware image to a connected target, one acknowledged step at a time, in a coroutine
 * that sleeps between steps. After loadManifest has succeeded, startUpdate copies the manifest,
 * attaches the link and awaits runTransfer. Each step sends a command, opens a PendingWait and
 * suspends until handleOtaResponse or a timer calls finishWait. The coroutine and the reply
 * handler meet in m_wait, the open wait, and m_currentChunk, the acknowledgement it needs.
 */
#include "link/ota_service.h"

#include "core/clock.h"
#include "core/queued_call.h"
#include "core/shared_instance.h"
#include "data/bounded_json.h"
#include "link/connection_handler.h"
#include "link/link_text.h"
#include "link/log_category.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <coroutine>

namespace {

SharedInstance<OtaService> g_installedOta("OtaService");

void debugLine(const QString &line)
{
    qCInfo(lcLink).noquote() << LinkText::safeForLog(QStringLiteral("[OtaService] ") + line);
}

QString compactMessage(const OtaService::Message &map)
{
    return QString::fromStdString(map.dump());
}

// The text form of a reply's value: a text as it is, null as "Unknown error", anything else as JSON.
QString valueText(const OtaService::Message &value)
{
    if (value.is_null())
        return QStringLiteral("Unknown error");
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return compactMessage(value);
}

} // namespace

// One wait for one reply. The waiting transfer resumes in a queued call, never inside the reply
// handler or the timer that ended the wait.
struct OtaService::PendingWait
{
    Reply reply;
    QString name;
    bool done = false;
    bool result = false;
    // Empty until the transfer suspends; finishWait then knows whether there is a coroutine to
    // resume.
    std::coroutine_handle<> waiter;

    // The awaiter refers to the wait, so a copy made on the way into co_await still reaches it.
    struct Awaiter
    {
        PendingWait *wait;
        // A wait that ended before it was awaited must not suspend, as nothing would resume it
        // again.
        bool await_ready() const noexcept { return wait->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { wait->waiter = handle; }
        bool await_resume() const noexcept { return wait->result; }
    };
};

OtaService::OtaService(QString firmwareFolder, QObject *parent) : QObject(parent), m_folder(std::move(firmwareFolder))
{
}

OtaService::~OtaService()
{
    g_installedOta.release(this);
}

OtaService &OtaService::instance()
{
    return g_installedOta.get();
}

void OtaService::setInstance(OtaService *service)
{
    g_installedOta.install(service);
}

QString OtaService::applicationFirmwareFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("firmware"));
}

// The anchored pattern must fit the whole name: "fw-1.2.bin" passes, "../fw.bin" fails at the
// slash, and an empty name fails for want of one character. "." and ".." fit the pattern too, so
// they are ruled out separately.
bool OtaService::isBareFileName(const QString &name)
{
    static const QRegularExpression bare(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]+")));
    return name != QLatin1String(".") && name != QLatin1String("..") && bare.match(name).hasMatch();
}

std::optional<bool> OtaService::checksumMatches(const QByteArray &data, const QString &checksum)
{
    QString digest = checksum.trimmed().toLower();
    std::optional<QCryptographicHash::Algorithm> algorithm;
    static const QList<std::pair<QString, QCryptographicHash::Algorithm>> prefixes = {
        {QStringLiteral("md5:"), QCryptographicHash::Md5},
        {QStringLiteral("sha1:"), QCryptographicHash::Sha1},
        {QStringLiteral("sha256:"), QCryptographicHash::Sha256},
    };
    for (const auto &[prefix, named] : prefixes)
        if (digest.startsWith(prefix)) {
            digest = digest.mid(prefix.size());
            algorithm = named;
        }
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]+")));
    if (!hex.match(digest).hasMatch())
        return std::nullopt;
    if (!algorithm) {
        // Two hex digits make one byte, so 32 digits are a 16-byte MD5, 40 a 20-byte SHA-1 and 64
        // a 32-byte SHA-256. A prefixed digest skips this length test: "md5:ab" compares unequal
        // and gives false, not nullopt.
        switch (digest.size()) {
        case 32: algorithm = QCryptographicHash::Md5; break;
        case 40: algorithm = QCryptographicHash::Sha1; break;
        case 64: algorithm = QCryptographicHash::Sha256; break;
        default: return std::nullopt;
        }
    }
    return QString::fromLatin1(QCryptographicHash::hash(data, *algorithm).toHex()) == digest;
}

// Failures are thrown to the one catch below, which logs them and falls through to the reset at
// the end. manifestChanged goes out on success and failure alike, even when the manifest is the
// same as before.
QCoro::Task<std::optional<FirmwareManifest>> OtaService::loadManifest()
{
    QByteArray text;
    try {
        const QFileInfo info(QDir(m_folder).filePath(kManifestName));
        if (!info.exists())
            throw std::runtime_error(QStringLiteral("no %1 in %2").arg(kManifestName, m_folder).toStdString());
        // A regular file only: a pipe or a device there would hold the event loop.
        if (!info.isFile())
            throw std::runtime_error(QStringLiteral("%1 is not a regular file").arg(kManifestName).toStdString());
        if (info.size() > kMaxManifestBytes)
            throw std::runtime_error(QStringLiteral("%1 is larger than %2 bytes").arg(kManifestName).arg(kMaxManifestBytes).toStdString());
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(kManifestName, file.errorString()).toStdString());
        // Asks for one byte over the limit, since the file may have grown after the size test:
        // 65536 bytes are accepted, while 65537 show that there is more.
        text = file.read(kMaxManifestBytes + 1);
        if (text.size() > kMaxManifestBytes)
            throw std::runtime_error(QStringLiteral("%1 is larger than %2 bytes").arg(kManifestName).arg(kMaxManifestBytes).toStdString());
        const Message json = BoundedJson::parse<Message>(std::string_view(text.constData(), size_t(text.size())));
        if (!json.is_object())
            throw std::runtime_error("the manifest is not a JSON object");
        FirmwareManifest manifest = FirmwareManifest::fromJson(json);
        m_manifest = manifest;
        emit manifestChanged();
        noteManifestReading(QStringLiteral("Loaded manifest: ") + manifest.formattedVersion(), text);
        co_return manifest;
    } catch (const std::exception &error) {
        noteManifestReading(QStringLiteral("Error loading manifest: ") + QString::fromUtf8(error.what()), text);
    }
    m_manifest.reset();
    emit manifestChanged();
    co_return std::nullopt;
}

void OtaService::noteManifestReading(const QString &line, const QByteArray &text)
{
    QCryptographicHash reading(QCryptographicHash::Sha256);
    reading.addData(line.toUtf8());
    // Marks where the line ends. Without it the line "ab" with bytes "c" would hash like "a" with
    // "bc".
    reading.addData(QByteArrayView("\0", 1));
    reading.addData(text);
    QByteArray digest = reading.result();
    if (digest == m_lastManifestReading)
        return;
    m_lastManifestReading = std::move(digest);
    debugLine(line);
}

void OtaService::attachLink(ConnectionHandler *link)
{
    if (m_link == link)
        return;
    // Otherwise replies from the former link would still arrive and could end a wait meant for the
    // new one. A null link leaves the service detached.
    disconnect(m_linkConnection);
    m_link = link;
    if (link)
        m_linkConnection = connect(link, &ConnectionHandler::otaResponse, this, &OtaService::handleOtaResponse);
}

void OtaService::publish(const OtaStatus &status)
{
    m_status = status;
    emit statusChanged(m_status);
}

// Stops both timers and keeps the start time of the status it replaces. It does not end an open
// wait, so the total timer and the OTA_ERROR branch call finishWait(false) after it.
void OtaService::setError(const QString &text)
{
    debugLine(QStringLiteral("Error: ") + text);
    cancelTimeouts();
    publish(OtaStatus::error(text, m_status.startTime));
}

// The cheap tests on name, place, kind and size come before the read, and the checksum after it.
// m_firmwareData is set last, so a refused image is not stored.
std::optional<QString> OtaService::loadFirmwareFile(const FirmwareManifest &manifest)
{
    const QString fileName = manifest.filename;
    const auto failed = [](const QString &error) -> std::optional<QString> {
        debugLine(QStringLiteral("Error loading firmware file: ") + error);
        return QStringLiteral("Failed to load firmware file");
    };
    // The image goes to a network peer: only a regular file of the firmware folder itself may be read.
    if (!isBareFileName(fileName))
        return failed(QStringLiteral("refused file name \"%1\": not a bare file name").arg(fileName));
    const QDir folder(m_folder);
    const QFileInfo info(folder.filePath(fileName));
    // Canonical paths have links resolved. The folder itself may be reached through a link, but a
    // link inside it that points elsewhere has another parent and is refused. A missing file has
    // an empty canonical path.
    const QString canonicalFolder = QFileInfo(m_folder).canonicalFilePath();
    const QString canonicalFile = info.canonicalFilePath();
    if (canonicalFile.isEmpty() || QFileInfo(canonicalFile).dir().canonicalPath() != canonicalFolder)
        return failed(QStringLiteral("%1 is not a file in the firmware folder").arg(fileName));
    const QFileInfo target(canonicalFile);
    if (!target.isFile())
        return failed(QStringLiteral("%1 is not a regular file").arg(fileName));
    if (target.size() != manifest.size)
        return QStringLiteral("Firmware size mismatch. Expected %1, got %2").arg(manifest.size).arg(target.size());
    QFile file(canonicalFile);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    // The extra byte exposes a file that grew after the size test: it yields size + 1 bytes and
    // fails the comparison below.
    const QByteArray image = file.read(manifest.size + 1);
    if (image.isEmpty() && file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    if (image.size() != manifest.size)
        return QStringLiteral("Firmware size mismatch. Expected %1, got %2").arg(manifest.size).arg(image.size());
    const std::optional<bool> checksum = checksumMatches(image, manifest.checksum);
    if (!checksum)
        debugLine(QStringLiteral("Checksum \"%1\" is no known digest; passed on unchecked").arg(manifest.checksum));
    else if (!*checksum)
        return QStringLiteral("Firmware checksum mismatch");
    m_firmwareData = image;
    return std::nullopt;
}

// Await the result before opening another wait, as m_wait holds one at a time. The caller needs
// its own share, because finishWait empties m_wait before the transfer resumes.
std::shared_ptr<OtaService::PendingWait> OtaService::openWait(Reply reply, const QString &name)
{
    m_wait = std::make_shared<PendingWait>();
    m_wait->reply = reply;
    m_wait->name = name;
    startChunkTimeout(name);
    return m_wait;
}

// Takes the pointer by value so that this coroutine's frame keeps the wait alive while suspended;
// the awaiter holds just a raw pointer.
QCoro::Task<bool> OtaService::waitFor(std::shared_ptr<PendingWait> wait)
{
    co_return co_await PendingWait::Awaiter{wait.get()};
}

// Empties m_wait first, so the first outcome counts and a later reply or timeout finds nothing to
// end. Queuing the resume lets the caller finish its own lines, such as the log entry after
// accept(), before the transfer goes on.
void OtaService::finishWait(bool result)
{
    const std::shared_ptr<PendingWait> wait = std::exchange(m_wait, nullptr);
    if (!wait || wait->done)
        return;
    wait->done = true;
    wait->result = result;
    if (const std::coroutine_handle<> waiter = std::exchange(wait->waiter, nullptr))
        queueMicrotask(this, [wait, waiter] { waiter.resume(); });
}

void OtaService::startChunkTimeout(const QString &name)
{
    m_chunkTimer = Clock::instance().singleShot(kStepTimeoutMs, [this, name] {
        debugLine(QStringLiteral("Timeout waiting for ") + name);
        finishWait(false);
    });
}

// The steps do not restart this timer, so it bounds their sum: thirty chunks at 4.5 s each keep
// the step limit, yet their 135 s exceed the 120 s allowed.
void OtaService::startTotalTimeout()
{
    m_totalTimer = Clock::instance().singleShot(kTotalTimeoutMs, [this] {
        debugLine(QStringLiteral("Total OTA timeout exceeded"));
        setError(QStringLiteral("Update timed out"));
        finishWait(false);
    });
}

void OtaService::cancelTimeouts()
{
    m_chunkTimer.reset();
    m_totalTimer.reset();
}

void OtaService::cleanup()
{
    m_firmwareData.clear();
    m_currentChunk = 0;
    m_totalChunks = 0;
    m_wait.reset();
}

void OtaService::reset()
{
    cancelTimeouts();
    cleanup();
    publish(OtaStatus());
    debugLine(QStringLiteral("Reset to idle state"));
}

// When an update is already running, returns false without touching the status, so the running one
// keeps its progress. The link is used again after each wait and must outlive the task.
QCoro::Task<bool> OtaService::startUpdate(ConnectionHandler &link)
{
    if (m_status.isInProgress()) {
        debugLine(QStringLiteral("Update already in progress"));
        co_return false;
    }
    if (!m_manifest || !m_manifest->isValid()) {
        setError(QStringLiteral("No valid firmware manifest loaded"));
        co_return false;
    }
    attachLink(&link);
    // A copy in this coroutine's frame, because loadManifest can replace or clear m_manifest while
    // the transfer sleeps and runTransfer holds a reference.
    const FirmwareManifest manifest = *m_manifest;
    bool result = false;
    try {
        result = co_await runTransfer(link, manifest);
    } catch (const std::exception &error) {
        setError(QStringLiteral("OTA update failed: ") + QString::fromUtf8(error.what()));
        result = false;
    }
    cleanup();
    co_return result;
}

QCoro::Task<bool> OtaService::runTransfer(ConnectionHandler &link, const FirmwareManifest &manifest)
{
    // Published before the first suspension, so from here isInProgress() turns a second
    // startUpdate away. It also sets the start time that later statuses carry on.
    publish(OtaStatus::preparing(manifest.versionString));

    const std::optional<DeviceInfo> device = link.deviceInfo();
    const std::optional<qint64> model = device ? device->modelNumber : std::nullopt;
    if (!manifest.isCompatibleWithModel(model)) {
        setError(QStringLiteral("Firmware is not compatible with this target model"));
        co_return false;
    }

    if (const std::optional<QString> refusal = loadFirmwareFile(manifest)) {
        setError(*refusal);
        co_return false;
    }
    const qint64 length = m_firmwareData.size();

    // Rounds up: 10000 bytes give (10000 + 4095) / 4096 = 3 chunks, while 8192 bytes give exactly
    // 2, with no empty last one.
    m_totalChunks = int((length + kChunkSize - 1) / kChunkSize);
    m_currentChunk = 0;
    publish(OtaStatus::starting(m_status.startTime, manifest.versionString, length, m_totalChunks));
    startTotalTimeout();

    Message start = Message::object();
    start["OTA_START"] = 1;
    start["SIZE"] = length;
    start["CHECKSUM"] = manifest.checksum.toStdString();
    start["VERSION"] = manifest.versionString.toStdString();
    link.sendRawCommand(compactMessage(start));
    debugLine(QStringLiteral("Sent OTA_START: ") + compactMessage(start));
    if (!co_await waitFor(openWait(Reply::ready, QStringLiteral("OTA_READY")))) {
        setError(QStringLiteral("Target did not respond to OTA_START"));
        co_return false;
    }

    publish(m_status.copyWith(OtaPhase::transferring));
    for (int n = 1; n <= m_totalChunks; ++n) {
        // Set before the chunk is sent, since handleOtaResponse compares an OTA_ACK with this
        // member.
        m_currentChunk = n;
        const qint64 offset = qint64(n - 1) * kChunkSize;
        // Cuts the last chunk at the image's end: with 10000 bytes, chunk 3 runs from 8192 to
        // 10000 and holds 1808 bytes.
        const qint64 end = std::min<qint64>(qint64(n) * kChunkSize, length);
        const QByteArray chunk = m_firmwareData.mid(offset, end - offset);
        // Counts the chunk as transferred ahead of its acknowledgement, so the status shows 4096
        // bytes while chunk 1 is still awaited.
        publish(m_status.copyWith(std::nullopt, end, n));
        Message message = Message::object();
        message["OTA_CHUNK"] = n;
        message["DATA"] = chunk.toBase64().toStdString();
        link.sendRawCommand(compactMessage(message));
        if (!co_await waitFor(openWait(Reply::ack, QStringLiteral("OTA_ACK %1").arg(n)))) {
            setError(QStringLiteral("Chunk %1 not acknowledged").arg(n));
            co_return false;
        }
        debugLine(QStringLiteral("Chunk %1/%2 acknowledged").arg(n).arg(m_totalChunks));
    }

    publish(m_status.copyWith(OtaPhase::finalizing, length));
    link.sendRawCommand(QStringLiteral("{\"OTA_END\":1}"));
    debugLine(QStringLiteral("Sent OTA_END"));
    if (co_await waitFor(openWait(Reply::complete, QStringLiteral("OTA_COMPLETE")))) {
        // The total timer is still running here and would otherwise turn a finished update into a
        // timeout error.
        cancelTimeouts();
        publish(OtaStatus::complete(m_status.startTime, manifest.versionString));
        debugLine(QStringLiteral("OTA update completed successfully!"));
        co_return true;
    }
    setError(QStringLiteral("OTA_COMPLETE not received"));
    co_return false;
}

// The first key found in the order below decides, so one message counts as one reply. After a wait
// ends, m_wait stays empty until the next one opens, and a repeated reply in between is logged and
// dropped.
void OtaService::handleOtaResponse(const Message &map)
{
    if (!map.is_object())
        return;
    debugLine(QStringLiteral("Received OTA response: ") + compactMessage(map));
    // Only the reply the pending wait is for ends it (and its 5-second limit); any other reply is
    // noted and changes nothing.
    const auto expecting = [this](Reply reply) { return m_wait && m_wait->reply == reply; };
    const auto accept = [this] {
        m_chunkTimer.reset();
        finishWait(true);
    };
    if (const auto it = map.find("OTA_READY"); it != map.end()) {
        if (expecting(Reply::ready)) {
            accept();
            debugLine(QStringLiteral("OTA_READY received"));
        } else {
            debugLine(QStringLiteral("OTA_READY ignored: not waiting for it"));
        }
    } else if (const auto ack = map.find("OTA_ACK"); ack != map.end()) {
        // Comparing as double lets 3 and 3.0 both acknowledge chunk 3; the text "3" is no number
        // and counts as a mismatch.
        if (expecting(Reply::ack) && ack->is_number() && ack->get<double>() == double(m_currentChunk))
            accept();
        else
            debugLine(QStringLiteral("OTA_ACK mismatch: expected %1, got %2").arg(m_currentChunk).arg(valueText(*ack)));
    } else if (map.contains("OTA_COMPLETE")) {
        if (expecting(Reply::complete)) {
            accept();
            debugLine(QStringLiteral("OTA_COMPLETE received"));
        } else {
            debugLine(QStringLiteral("OTA_COMPLETE ignored: not waiting for it"));
        }
    } else if (const auto error = map.find("OTA_ERROR"); error != map.end()) {
        const QString text = valueText(*error);
        debugLine(QStringLiteral("OTA_ERROR received: ") + text);
        setError(QStringLiteral("Device error: ") + text);
        finishWait(false);
    }
}
