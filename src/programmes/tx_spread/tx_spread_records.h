#pragma once

#include "data/enums.h"
#include "data/programme_progress.h"
#include "data/programme_stages.h"
#include "rules/sport_enums.h"
#include "data/programme_tables.h"
#include "data/record_columns.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>

// The TX Spread ladder and its spread limits.
enum class TXSpreadStage { beginner, amateur, pro, champion };
template<>
struct StageLadder<TXSpreadStage>
{
    static constexpr const char *kName = "TXSpreadStage";
};

namespace TXSpreadStageExtension {
QString displayName(TXSpreadStage stage);
int requiredWins(TXSpreadStage stage);
std::optional<TXSpreadStage> nextStage(TXSpreadStage stage);
// The largest group, in millimetres, the stage allows: the air-rifle column for airRifle10m,
// the other column for every other event.
double getSpreadThreshold(TXSpreadStage stage, EventType event);
} // namespace TXSpreadStageExtension

extern template struct StageProgress<TXSpreadStage>;

struct TXSpreadProgressChanges : StageProgressChanges<TXSpreadStage>
{
    std::optional<QDateTime> lastPlayed;
};

// One player's standing on the TX Spread ladder in one event. A row of tx_spread_progress.
struct TXSpreadProgress : StageProgress<TXSpreadStage>
{
    using Columns = RecordColumns<StageProgress<TXSpreadStage>, TXSpreadProgressChanges>;

    // The progress columns (see StageProgress::progressColumns); copies take lastPlayed as well.
    static const Columns &columns();
    static const ProgrammeTable &table();

    // playerId + "_" + the event's value name + "_spread": "p7_airRifle10m_spread".
    static QString progressId(const QString &playerId, EventType eventType);

    static TXSpreadProgress newPlayer(EventType eventType, const QString &playerId);
    // The row, and the record read from one (see StageProgress::recordFromRow).
    QVariantMap toMap() const;
    static TXSpreadProgress fromMap(const QVariantMap &row);
    // A copy with the given values replaced (maps replaced whole); id, player, event and
    // createdAt are always kept.
    TXSpreadProgress copyWith(const TXSpreadProgressChanges &changes) const;

    // "TXSpreadProgress(id: ..., playerId: ..., eventType: EventType.airRifle10m, currentStage:
    // TXSpreadStage.pro, currentStreak: 2, totalSessions: 8, winPercentage: 62.5%)"
    QString toString() const;

    // Equal when id, playerId, eventType, currentStage and currentStreak are equal.
    bool operator==(const TXSpreadProgress &other) const;
};

size_t qHash(const TXSpreadProgress &progress, size_t seed = 0);

// The values TXSpreadSession::copyWith may replace; one left empty keeps the current value, so a
// failure field once set is never cleared.
struct TXSpreadSessionChanges
{
    std::optional<bool> isSuccess;
    std::optional<int> totalShots;
    std::optional<int> seriesPassed;
    std::optional<int> seriesFailed;
    std::optional<QList<double>> seriesSpreads;
    std::optional<QList<bool>> seriesResults;
    std::optional<QList<double>> shotScores;
    std::optional<QDateTime> endTime;
    std::optional<std::chrono::milliseconds> duration;
    std::optional<int> failedSeriesIndex;
    std::optional<int> failedAtShot;
    std::optional<QString> failureReason;
};

// One TX Spread attempt. A row of tx_spread_sessions.
struct TXSpreadSession
{
    static constexpr ProgrammeRows kRows = ProgrammeRows::attempts;
    using Columns = RecordColumns<TXSpreadSession, TXSpreadSessionChanges>;

    QString id; // the scoring session's identifier followed by "_tx_spread"
    QString playerId;
    QString sessionId;
    EventType eventType = EventType::airPistol10m;
    TXSpreadStage stage = TXSpreadStage::beginner;
    bool isSuccess = false;
    int totalShots = 0;
    int seriesPassed = 0;
    int seriesFailed = 0;
    QList<double> seriesSpreads; // mm, one per series closed clean
    QList<bool> seriesResults;
    QList<double> shotScores;
    double spreadThreshold = 0.0; // mm, fixed at creation
    QDateTime startTime;
    std::optional<QDateTime> endTime;
    std::chrono::milliseconds duration{0};
    std::optional<int> failedSeriesIndex; // from 0
    std::optional<int> failedAtShot;      // from 1
    std::optional<QString> failureReason;

    static QString attemptId(const QString &sessionId) { return sessionId + QStringLiteral("_tx_spread"); }

    // A new attempt started now at the stage's spread limit for the event.
    static TXSpreadSession create(EventType eventType, const QString &playerId, const QString &sessionId,
                                  TXSpreadStage stage);
    TXSpreadSession copyWith(const TXSpreadSessionChanges &changes) const;

    // The row's columns: numbers with one decimal and flags "true"/"false", comma-joined; times
    // ISO-8601 (endTime null until the end); duration whole seconds; metadata always "{}".
    // Reading throws RecordFormatError when an identifier is not text, startTime is missing or not
    // a date, or a value is of the wrong kind. Counters, duration and the limit missing read as 0;
    // lists as TXTrainerSession reads them; unknown event: airPistol10m; unknown stage: beginner.
    static const Columns &columns();
    static const ProgrammeTable &table();
    QVariantMap toMap() const;
    static TXSpreadSession fromMap(const QVariantMap &row);

    // "TXSpreadSession(id: s1_tx_spread, stage: TXSpreadStage.pro, isSuccess: false,
    // totalShots: 12, seriesPassed: 1, seriesFailed: 0)"
    QString toString() const;

    bool operator==(const TXSpreadSession &) const = default;
};

// Adds TX Spread's progress and attempt tables (made by schema version 32) to the programme tables.
void addTXSpreadTables(ProgrammeTableList &tables);
