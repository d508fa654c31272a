/*
 * Builds the value that describes a firmware update at one moment and derives its display texts.
 * The factories start from a fresh record, so byte and chunk counts they are not given are zero;
 * copyWith carries everything over and changes the phase or the counters. Percentages and elapsed
 * time are computed at each call, the latter against the process clock.
 */
#include "link/ota_status.h"

#include "core/clock.h"

#include <QMetaEnum>

#include <algorithm>

QString textForm(OtaPhase phase)
{
    return QStringLiteral("OtaPhase.") + QLatin1String(QMetaEnum::fromType<OtaPhase>().valueToKey(int(phase)));
}

OtaStatus OtaStatus::preparing(const QString &targetVersion)
{
    OtaStatus status;
    status.phase = OtaPhase::preparing;
    status.startTime = Clock::instance().now();
    status.targetVersion = targetVersion;
    return status;
}

OtaStatus OtaStatus::starting(std::optional<QDateTime> startTime, const QString &targetVersion, qint64 totalBytes,
                              int totalChunks)
{
    OtaStatus status;
    status.phase = OtaPhase::starting;
    // The start time handed in keeps the elapsed time running from the preparing phase; the clock
    // is read only when there is none.
    status.startTime = startTime ? *startTime : Clock::instance().now();
    status.targetVersion = targetVersion;
    status.totalBytes = totalBytes;
    status.totalChunks = totalChunks;
    return status;
}

OtaStatus OtaStatus::error(const QString &errorMessage, std::optional<QDateTime> startTime)
{
    OtaStatus status;
    status.phase = OtaPhase::error;
    status.errorMessage = errorMessage;
    status.startTime = std::move(startTime);
    return status;
}

OtaStatus OtaStatus::complete(std::optional<QDateTime> startTime, const QString &targetVersion)
{
    OtaStatus status;
    status.phase = OtaPhase::complete;
    status.startTime = std::move(startTime);
    status.targetVersion = targetVersion;
    return status;
}

// An empty argument keeps the old value, so a count can be set to 0 on purpose. Totals, version
// and start time cannot be changed here.
OtaStatus OtaStatus::copyWith(std::optional<OtaPhase> newPhase, std::optional<qint64> newTransferred,
                              std::optional<int> newChunk) const
{
    OtaStatus copy = *this;
    if (newPhase)
        copy.phase = *newPhase;
    if (newTransferred)
        copy.transferredBytes = *newTransferred;
    if (newChunk)
        copy.currentChunk = *newChunk;
    return copy;
}

double OtaStatus::progress() const
{
    // Avoids a division by zero before the image's size is known.
    if (totalBytes < 1)
        return 0.0;
    return std::clamp(double(transferredBytes) / double(totalBytes), 0.0, 1.0);
}

QString OtaStatus::progressText() const
{
    // 4096 of 10000 bytes are 40.96 percent and read "41.0%".
    return QStringLiteral("%1%").arg(progress() * 100.0, 0, 'f', 1);
}

QString OtaStatus::chunkProgressText() const
{
    if (totalChunks < 1)
        return {};
    return QStringLiteral("%1 of %2").arg(currentChunk).arg(totalChunks);
}

std::optional<qint64> OtaStatus::elapsedMs() const
{
    if (!startTime)
        return std::nullopt;
    return startTime->msecsTo(Clock::instance().now());
}

QString OtaStatus::elapsedText() const
{
    const std::optional<qint64> ms = elapsedMs();
    if (!ms)
        return QStringLiteral("--:--");
    // A clock that reads earlier than the start gives a negative span, shown as "00:00". 3725999
    // ms become 3725 s, shown as "62:05".
    const qint64 seconds = std::max<qint64>(0, *ms / 1000);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// OtaService::startUpdate relies on this to refuse a second update. A phase added to the enum
// counts as not running until it is listed here.
bool OtaStatus::isInProgress() const
{
    switch (phase) {
    case OtaPhase::preparing:
    case OtaPhase::starting:
    case OtaPhase::transferring:
    case OtaPhase::finalizing:
        return true;
    default:
        return false;
    }
}

QString OtaStatus::phaseText() const
{
    switch (phase) {
    case OtaPhase::idle: return QStringLiteral("Ready");
    case OtaPhase::preparing: return QStringLiteral("Preparing...");
    case OtaPhase::starting: return QStringLiteral("Starting update...");
    case OtaPhase::transferring: return QStringLiteral("Transferring firmware...");
    case OtaPhase::finalizing: return QStringLiteral("Finalizing...");
    case OtaPhase::complete: return QStringLiteral("Complete");
    case OtaPhase::error: return QStringLiteral("Error");
    }
    return {};
}

QString OtaStatus::toString() const
{
    // The three-text form of arg fills all places in one pass, so a "%" in an inserted text is not
    // taken for a placeholder.
    return QStringLiteral("OtaStatus(phase: %1, progress: %2, chunk: %3)")
        .arg(phaseText(), progressText(), chunkProgressText());
}
