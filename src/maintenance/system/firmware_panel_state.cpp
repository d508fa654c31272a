/*
 * Turns the update service's status, its manifest and the target's device info into the texts and
 * flags the panel shows. Almost nothing is cached: each getter reads the service or the link
 * afresh, and a single `changed` signal makes the view ask again. The connected flag is the
 * exception, kept here and moved by `setConnected()`. `startUpdate()` runs the transfer as a
 * coroutine that may outlive the panel.
 */
#include "maintenance/system/firmware_panel_state.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "link/connection_handler.h"
#include "link/ota_service.h"

FirmwarePanelState::FirmwarePanelState(bool isConnected, OtaService &ota, ConnectionHandler *link, QObject *parent)
    : QObject(parent), m_isConnected(isConnected), m_ota(ota), m_link(link)
{
    connect(&ota, &OtaService::statusChanged, this, &FirmwarePanelState::changed);
    connect(&ota, &OtaService::manifestChanged, this, &FirmwarePanelState::changed);
    if (link)
        connect(link, &ConnectionHandler::deviceInfoChanged, this, &FirmwarePanelState::changed);
    // Elapsed time moves on without any status change, so a tick each second asks the view to read
    // it again, but only during a transfer.
    m_ticker = Clock::instance().periodic(1000, [this] {
        if (m_ota.status().isInProgress())
            emit changed();
    });
    // The service is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, while captures would die with the temporary lambda at the end of this statement.
    GuardedZone::spawn([](OtaService *service) -> QCoro::Task<> { co_await service->loadManifest(); }(&ota));
}

// Defined here because the header only forward-declares `TimerHandle`, and `unique_ptr` needs the
// complete type to delete it.
FirmwarePanelState::~FirmwarePanelState() = default;

QString FirmwarePanelState::view() const
{
    const OtaStatus &status = m_ota.status();
    if (status.isInProgress())
        return QStringLiteral("progress");
    if (status.phase == OtaPhase::complete)
        return QStringLiteral("complete");
    if (status.phase == OtaPhase::error)
        return QStringLiteral("error");
    return QStringLiteral("idle");
}

QString FirmwarePanelState::currentVersionText() const
{
    const std::optional<DeviceInfo> info = m_link ? m_link->deviceInfo() : std::nullopt;
    return QStringLiteral("Current Version: ") + (info ? info->formattedVersion() : QStringLiteral("Unknown"));
}

bool FirmwarePanelState::hasModel() const
{
    const std::optional<DeviceInfo> info = m_link ? m_link->deviceInfo() : std::nullopt;
    return info && info->modelNumber.has_value();
}

// False as well when the manifest or the device info is absent, so callers need no check of their
// own.
bool FirmwarePanelState::compatible() const
{
    const std::optional<DeviceInfo> info = m_link ? m_link->deviceInfo() : std::nullopt;
    return m_ota.manifest() && info && m_ota.manifest()->isCompatibleWithModel(info->modelNumber);
}

// True for a connected target without a model number, which includes one whose device info has not
// arrived.
bool FirmwarePanelState::legacyTarget() const
{
    return m_isConnected && !hasModel();
}

bool FirmwarePanelState::updateAvailable() const
{
    const std::optional<DeviceInfo> info = m_link ? m_link->deviceInfo() : std::nullopt;
    const std::optional<FirmwareManifest> &manifest = m_ota.manifest();
    // The comparison is strict: a target at version 12 is offered 13, but not 12 or 11. Without a
    // model number nothing is offered.
    return hasModel() && manifest && manifest->isValid() && info && info->firmwareNumber
           && *info->firmwareNumber < manifest->version;
}

QString FirmwarePanelState::updateText() const
{
    return m_ota.manifest() ? QStringLiteral("Update available: ") + m_ota.manifest()->formattedVersion() : QString();
}

QString FirmwarePanelState::releaseNotes() const
{
    return m_ota.manifest() ? m_ota.manifest()->releaseNotes : QString();
}

bool FirmwarePanelState::updateEnabled() const
{
    return updateAvailable() && m_isConnected && compatible();
}

// Counterpart of `updateEnabled()`: while connected, an available update sets exactly one of the
// two; while disconnected, both are false.
bool FirmwarePanelState::incompatible() const
{
    return updateAvailable() && m_isConnected && !compatible();
}

bool FirmwarePanelState::upToDate() const
{
    // Compares with the last text of `statusLine()`, so the two literals must be changed together.
    return statusLine() == QLatin1String("Firmware is up to date");
}

QString FirmwarePanelState::statusLine() const
{
    const std::optional<FirmwareManifest> &manifest = m_ota.manifest();
    if (!manifest)
        return QStringLiteral("No firmware manifest available");
    // Empty here because an offered update, a target without a model or a lost connection is no
    // verdict on the version.
    if (updateAvailable() || !hasModel() || !m_isConnected)
        return {};
    const std::optional<DeviceInfo> info = m_link ? m_link->deviceInfo() : std::nullopt;
    // Only a comparison of the two versions may say the firmware is current.
    if (!manifest->isValid())
        return QStringLiteral("The firmware manifest is not valid: no update can be checked");
    if (!info || !info->firmwareNumber)
        return QStringLiteral("The target did not report its firmware version");
    // Reached only with a valid manifest and a known firmware number that is not below the
    // manifest's version.
    return QStringLiteral("Firmware is up to date");
}

QString FirmwarePanelState::phaseLabel() const
{
    switch (m_ota.status().phase) {
    case OtaPhase::preparing:
        return QStringLiteral("Preparing...");
    case OtaPhase::starting:
        return QStringLiteral("Starting update...");
    case OtaPhase::transferring:
        return QStringLiteral("Transferring firmware...");
    case OtaPhase::finalizing:
        return QStringLiteral("Finalizing...");
    case OtaPhase::complete:
        return QStringLiteral("Complete");
    case OtaPhase::error:
        return QStringLiteral("Error");
    default:
        return QStringLiteral("Ready");
    }
}

double FirmwarePanelState::progress() const { return m_ota.status().progress(); }
QString FirmwarePanelState::progressText() const { return m_ota.status().progressText(); }

QString FirmwarePanelState::chunkText() const
{
    const OtaStatus &status = m_ota.status();
    return status.totalChunks > 0 ? QStringLiteral("Chunk ") + status.chunkProgressText() : QString();
}

QString FirmwarePanelState::elapsedText() const
{
    const OtaStatus &status = m_ota.status();
    return status.startTime ? QStringLiteral("Elapsed: ") + status.elapsedText() : QString();
}

QString FirmwarePanelState::completeText() const
{
    const std::optional<QString> &version = m_ota.status().targetVersion;
    return QStringLiteral("Firmware updated to ") + (version && !version->isEmpty() ? *version : QStringLiteral("latest"));
}

QString FirmwarePanelState::errorText() const
{
    const std::optional<QString> &error = m_ota.status().errorMessage;
    return error && !error->isEmpty() ? *error : QStringLiteral("Unknown error occurred");
}

void FirmwarePanelState::startUpdate()
{
    if (!m_link || !m_isConnected)
        return;
    // The panel and the link can both be destroyed while the transfer waits, so the coroutine gets
    // guarded pointers and never touches `this`.
    QPointer<FirmwarePanelState> self(this);
    QPointer<ConnectionHandler> link = m_link;
    OtaService *ota = &m_ota;
    GuardedZone::spawn([](QPointer<FirmwarePanelState> self, OtaService *ota, QPointer<ConnectionHandler> link) -> QCoro::Task<> {
        if (!link)
            co_return;
        const bool done = co_await ota->startUpdate(*link);
        // The notice covers a run that ended without success and without the error phase, since
        // that phase already has its own view. `self` is tested first because the panel may be
        // gone by now.
        if (self && !done && ota->status().phase != OtaPhase::error)
            emit self->notice(QStringLiteral("Firmware update was cancelled or failed"), QStringLiteral("warning"));
    }(self, ota, link));
}

void FirmwarePanelState::dismiss()
{
    // The end views are derived from the service's status, so leaving one means resetting the
    // service, not a flag here.
    m_ota.reset();
}

void FirmwarePanelState::setConnected(bool connected)
{
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    emit changed();
}
