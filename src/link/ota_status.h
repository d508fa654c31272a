#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

// Where a firmware update stands.
class OtaPhaseHolder
{
    Q_GADGET

public:
    enum class OtaPhase { idle, preparing, starting, transferring, finalizing, complete, error };
    Q_ENUM(OtaPhase)
};
using OtaPhase = OtaPhaseHolder::OtaPhase;

// "OtaPhase.transferring"
QString textForm(OtaPhase phase);

// The progress record of one firmware update; the service publishes a new one after every step.
// A plain value, built only through the constructors below.
struct OtaStatus
{
    Q_GADGET
    Q_PROPERTY(OtaPhaseHolder::OtaPhase phase MEMBER phase)
    Q_PROPERTY(bool isInProgress READ isInProgress)
    Q_PROPERTY(QString phaseText READ phaseText)
    Q_PROPERTY(double progress READ progress)
    Q_PROPERTY(QString progressText READ progressText)
    Q_PROPERTY(QString chunkProgressText READ chunkProgressText)
    Q_PROPERTY(int totalChunks MEMBER totalChunks)
    Q_PROPERTY(QString errorMessage READ errorText)
    Q_PROPERTY(QString targetVersion READ targetVersionText)
    Q_PROPERTY(bool hasStartTime READ hasStartTime)

public:
    OtaPhase phase = OtaPhase::idle;
    qint64 totalBytes = 0;
    qint64 transferredBytes = 0;
    int currentChunk = 0;
    int totalChunks = 0;
    std::optional<QString> errorMessage;
    std::optional<QDateTime> startTime;
    std::optional<QString> targetVersion;

    // The idle status is a default-constructed one.
    static OtaStatus preparing(const QString &targetVersion);
    static OtaStatus starting(std::optional<QDateTime> startTime, const QString &targetVersion, qint64 totalBytes,
                              int totalChunks);
    static OtaStatus error(const QString &errorMessage, std::optional<QDateTime> startTime);
    static OtaStatus complete(std::optional<QDateTime> startTime, const QString &targetVersion);
    OtaStatus copyWith(std::optional<OtaPhase> phase = std::nullopt, std::optional<qint64> transferredBytes = std::nullopt,
                       std::optional<int> currentChunk = std::nullopt) const;

    double progress() const;
    QString progressText() const;
    QString chunkProgressText() const;
    // Milliseconds since the start (of the process clock); none without a start time.
    std::optional<qint64> elapsedMs() const;
    // Call from QML to refresh the elapsed time: "mm:ss", minutes not wrapped; "--:--" without a start.
    Q_INVOKABLE QString elapsedText() const;
    bool isInProgress() const;
    QString phaseText() const;
    QString toString() const;

    QString errorText() const { return errorMessage.value_or(QString()); }
    QString targetVersionText() const { return targetVersion.value_or(QString()); }
    bool hasStartTime() const { return startTime.has_value(); }

    bool operator==(const OtaStatus &other) const = default;
};
