#pragma once

#include "data/enums.h"
#include "data/programme_progress.h"
#include "data/tx_trainer_stages.h"
#include "data/programme_tables.h"
#include "data/record_columns.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>

extern template struct StageProgress<TXTrainerStage>;

// The values TXTrainerSession::copyWith may replace; one left empty keeps the current value.
struct TXTrainerSessionChanges
{
    std::optional<bool> isSuccess;
    std::optional<int> totalShots;
    std::optional<int> successfulShots;
    std::optional<int> failedShots;
    std::optional<QList<double>> shotScores;
    std::optional<QList<bool>> shotResults;
    std::optional<QDateTime> endTime;
    std::optional<std::chrono::milliseconds> duration;
    std::optional<QString> failureReason;
};

// One TX Trainer attempt: the 60-shot match shot at one stage, with every judged shot's score and
// pass flag. A value: changes are made with copyWith. A row of tx_trainer_sessions.
struct TXTrainerSession
{
    static constexpr ProgrammeRows kRows = ProgrammeRows::attempts;
    using Columns = RecordColumns<TXTrainerSession, TXTrainerSessionChanges>;

    QString id; // the scoring session's identifier followed by "_tx_trainer"
    QString playerId;
    QString sessionId;
    EventType eventType = EventType::airPistol10m;
    TXTrainerStage stage = TXTrainerStage::beginner;
    bool isSuccess = false;
    int totalShots = 0;
    int successfulShots = 0;
    int failedShots = 0;
    QList<double> shotScores;
    QList<bool> shotResults;
    QDateTime startTime;
    QDateTime endTime; // equal to startTime until the attempt has ended
    std::chrono::milliseconds duration{0};
    bool isPracticeMode = false;
    std::optional<QString> failureReason;
    std::optional<QVariantMap> metadata;

    static QString attemptId(const QString &sessionId) { return sessionId + QStringLiteral("_tx_trainer"); }

    // A new attempt started now: no shots, start and end the same time, no failure, no metadata.
    static TXTrainerSession create(EventType eventType, const QString &playerId, const QString &sessionId,
                                   TXTrainerStage stage);
    // The row's columns (17), each with its form and whether copyWith replaces it. Scores with
    // one decimal and flags "true"/"false", each comma-joined (empty text for no shots); times
    // ISO-8601; duration whole seconds; flags 1/0; metadata compact JSON, "{}" when there is none
    // or it cannot be written as JSON. Reading throws RecordFormatError when an identifier is not
    // text, isSuccess, a counter or duration is missing or not an integer, startTime is missing or
    // not a date, or endTime is present and not a date. Unknown event: airPistol10m; unknown
    // stage: beginner; no endTime: the start time; list pieces that are no number: 0.0; metadata
    // that is no JSON object: none; isPracticeMode anything but the integer 1: false.
    static const Columns &columns();
    static const ProgrammeTable &table();

    // A copy with the given values replaced; a failure reason once set can be replaced but not
    // cleared. Identity, event, stage, start, practice flag and metadata are always kept.
    TXTrainerSession copyWith(const TXTrainerSessionChanges &changes) const;

    // The per-shot threshold of the attempt's stage in its event.
    double scoreThreshold() const;

    // The row, and the record read from one (see columns()).
    QVariantMap toMap() const;
    static TXTrainerSession fromMap(const QVariantMap &row);

    // "TXTrainerSession(id: s1_tx_trainer, stage: TXTrainerStage.pro, isSuccess: false,
    // totalShots: 12, successfulShots: 12)"
    QString toString() const;

    bool operator==(const TXTrainerSession &) const = default;
};

using TXTrainerProgressChanges = StageProgressChanges<TXTrainerStage>;

// One player's standing on the TX Trainer ladder in one event. A row of tx_trainer_progress.
struct TXTrainerProgress : StageProgress<TXTrainerStage>
{
    using Columns = RecordColumns<StageProgress<TXTrainerStage>, TXTrainerProgressChanges>;

    // The progress columns (see StageProgress::progressColumns), with currentStage declared
    // without a default and a bestStreak column after totalLosses that is neither written nor read.
    static const Columns &columns();
    static const ProgrammeTable &table();

    // playerId + "_" + the event's text form: "p7_EventType.airPistol10m".
    static QString progressId(const QString &playerId, EventType eventType);

    static TXTrainerProgress newPlayer(EventType eventType, const QString &playerId);
    // The row, and the record read from one (see StageProgress::recordFromRow).
    QVariantMap toMap() const;
    static TXTrainerProgress fromMap(const QVariantMap &row);
    // A copy with the given values replaced (maps replaced whole); id, player, event, lastPlayed
    // and createdAt are always kept.
    TXTrainerProgress copyWith(const TXTrainerProgressChanges &changes) const;

    // "TXTrainerProgress(id: ..., playerId: ..., eventType: EventType.airRifle10m, currentStage:
    // TXTrainerStage.pro, currentStreak: 2, totalSessions: 8, winPercentage: 62.5%)"
    QString toString() const;

    // Equal when id, playerId, eventType, currentStage and currentStreak are equal; totals,
    // dates and maps take no part.
    bool operator==(const TXTrainerProgress &other) const;
};

size_t qHash(const TXTrainerProgress &progress, size_t seed = 0);

// Adds the TX Trainer's progress and attempt tables (made by schema version 11) and the
// certificates' table (version 14) to the programme tables.
void addTXTrainerTables(ProgrammeTableList &tables);
