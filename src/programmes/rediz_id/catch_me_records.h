#pragma once

#include "data/enums.h"
#include "data/programme_progress.h"
#include "data/programme_stages.h"
#include "rules/sport_enums.h"
#include "data/programme_tables.h"
#include "data/record_columns.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>


// The Rediz Id ladder and its tables of virtual shots and targets.
enum class CatchMeStage { beginner, amateur, pro, champion };
template<>
struct StageLadder<CatchMeStage>
{
    static constexpr const char *kName = "CatchMeStage";
};

namespace CatchMeStageExtension {
QString displayName(CatchMeStage stage);
int minVirtualShots(CatchMeStage stage);
int maxVirtualShots(CatchMeStage stage);
int requiredWins(CatchMeStage stage);
std::optional<CatchMeStage> nextStage(CatchMeStage stage);
// The target of a full 60-shot match at the stage.
double getBaseTargetScore(CatchMeStage stage, EventType event);
// How far, in points per shot, the virtual shots' mean lies below the target's pace.
double getDelta(CatchMeStage stage, EventType event);
// The width of one scoring ring in millimetres: 2.5 for airRifle10m, 8.0 otherwise.
double get10Radius(CatchMeStage stage, EventType event);
// A count drawn uniformly from minVirtualShots to maxVirtualShots, both included.
int getVirtualShotCount(CatchMeStage stage);
// The attempt's target for `count` virtual shots: base + 5 at the fewest, base - 5 at the most,
// in between linearly, rounded to a whole number with halves away from zero.
double getProRataTargetScore(CatchMeStage stage, EventType event, int count);
// The mean of the virtual scores: targetScore / 60 - getDelta(event); targetScore defaults to
// the base target.
double getVirtualShotAvg(CatchMeStage stage, EventType event, std::optional<double> targetScore = std::nullopt);
} // namespace CatchMeStageExtension

extern template struct StageProgress<CatchMeStage>;

// One player's standing on the Rediz Id ladder in one event. A row of catch_me_progress.
struct CatchMeProgress : StageProgress<CatchMeStage>
{
    using Columns = RecordColumns<StageProgress<CatchMeStage>, StageProgressChanges<CatchMeStage>>;

    // The progress columns (see StageProgress::progressColumns).
    static const Columns &columns();
    static const ProgrammeTable &table();

    // playerId + "_" + the event's value name + "_catchme": "p7_airPistol10m_catchme".
    static QString progressId(const QString &playerId, EventType eventType);

    static CatchMeProgress newPlayer(EventType eventType, const QString &playerId);
    // The row, and the record read from one (see StageProgress::recordFromRow).
    QVariantMap toMap() const;
    static CatchMeProgress fromMap(const QVariantMap &row);
    // A copy with the streak, lastPlayed, session count and updatedAt always given, and the other
    // values of `changes` replaced where given (its streak, session count and updatedAt are
    // overruled by the arguments). id, player, event and createdAt are always kept.
    CatchMeProgress copyWith(int currentStreak, const QDateTime &lastPlayed, int totalSessions,
                             const QDateTime &updatedAt, const StageProgressChanges<CatchMeStage> &changes = {}) const;

    // "CatchMeProgress(id: p7_airPistol10m_catchme, stage: CatchMeStage.pro, streak: 2, wins: 5/8)"
    QString toString() const;

    // Equal when id, currentStage and currentStreak are equal.
    bool operator==(const CatchMeProgress &other) const;
};

size_t qHash(const CatchMeProgress &progress, size_t seed = 0);

// The values CatchMeSession::copyWith may replace; one left empty keeps the current value.
struct CatchMeSessionChanges
{
    std::optional<bool> isSuccess;
    std::optional<int> totalShots;
    std::optional<int> shooterShots;
    std::optional<QList<double>> shotScores;
    std::optional<bool> isGameOver;
    std::optional<bool> isTargetReached;
    std::optional<QDateTime> endTime;
    std::optional<std::chrono::milliseconds> duration;
    std::optional<QString> failureReason;
};

// One Rediz Id attempt: virtual shots fired first, then the shooter's own, towards one target
// total over 60 shots. A row of catch_me_sessions.
struct CatchMeSession
{
    static constexpr ProgrammeRows kRows = ProgrammeRows::attempts;
    using Columns = RecordColumns<CatchMeSession, CatchMeSessionChanges>;
    static constexpr int kMatchShots = 60;

    QString id; // the scoring session's identifier followed by "_catch_me"
    QString playerId;
    QString sessionId;
    EventType eventType = EventType::airPistol10m;
    CatchMeStage stage = CatchMeStage::beginner;
    bool isSuccess = false;
    int totalShots = 0;   // virtual and the shooter's
    int shooterShots = 0; // the shooter's own
    int virtualShotCount = 0;
    double targetScore = 0.0;
    QList<double> shotScores;        // the shooter's
    QList<double> virtualShotScores; // in firing order
    QList<QPointF> virtualShotCoordinates; // mm from the centre
    bool isGameOver = false;
    bool isTargetReached = false;
    QDateTime startTime;
    std::optional<QDateTime> endTime;
    std::chrono::milliseconds duration{0};
    std::optional<QString> failureReason;

    static QString attemptId(const QString &sessionId) { return sessionId + QStringLiteral("_catch_me"); }

    // A new attempt started now with its virtual shots; no shot processed yet.
    static CatchMeSession create(EventType eventType, const QString &playerId, const QString &sessionId,
                                 CatchMeStage stage, double targetScore, const QList<double> &virtualScores,
                                 const QList<QPointF> &virtualCoordinates);
    CatchMeSession copyWith(const CatchMeSessionChanges &changes) const;

    // Derived on every call.
    int virtualShotsPlayed() const; // totalShots held between 0 and virtualShotCount
    double virtualTotal() const;    // the virtual scores played so far
    double virtualTotalAll() const;
    double shooterTotal() const;
    double combinedTotal() const;
    double requiredAverage() const; // per remaining shot; 0 when none remains or the target is met
    double shooterAverage() const;
    double progressPercentage() const; // 0.0 to 1.0
    // One decimal for airRifle10m, otherwise truncated to a whole number: 563.9 -> "563".
    QString formatScore(double value) const;

    // The row's columns: scores in their shortest form with at least one decimal, comma-joined;
    // virtualShotCoordinates JSON [{"x":..,"y":..}]; currentTotal the combined total now;
    // times ISO-8601 (endTime null until the end); duration whole seconds; metadata always "{}".
    // Reading throws RecordFormatError when an identifier is not text, startTime is missing or not
    // a date, or a value is of the wrong kind. Counters, duration and reals missing read as 0;
    // unknown event: airPistol10m; unknown stage: beginner; coordinates that are not a JSON list
    // of {"x","y"} numbers read as none (with a warning line). currentTotal is derived, not read.
    static const Columns &columns();
    static const ProgrammeTable &table();
    QVariantMap toMap() const;
    static CatchMeSession fromMap(const QVariantMap &row);

    // "CatchMeSession(stage: Pro, total: 310/560, shots: 32/60, success: false)"
    QString toString() const;

    bool operator==(const CatchMeSession &) const = default;
};

// What processing one Rediz Id shot reports.
struct CatchMeShotResult
{
    double score = 0.0;
    double total = 0.0;
    double target = 0.0;
    double needAvg = 0.0;
    int remaining = 0;
    bool gameOver = false;
    bool reached = false;
    bool sessionEnded = false;
    // The shot could not be counted (no attempt, a failed write): not a sporting outcome, so
    // neither gameOver nor sessionEnded is set by it.
    bool failed = false;

    // The result after a processing error: every number 0 and only `failed` set.
    static CatchMeShotResult error();

    // "CatchMeShotResult(score: 9.0, total: 310.0/560.0, remaining: 28, needAvg: 7.81,
    // gameOver: false, reached: false)"
    QString toString() const;

    bool operator==(const CatchMeShotResult &) const = default;
};

// Adds Rediz Id's progress and attempt tables (made by schema version 28) to the programme tables.
void addCatchMeTables(ProgrammeTableList &tables);
