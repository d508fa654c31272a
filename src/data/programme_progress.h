#pragma once

#include "data/enums.h"
#include "data/programme_stages.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

// A value per stage of a ladder. A stage missing from the map counts as 0 or as no date.
template<ProgrammeStage Stage>
using StageCounts = QMap<Stage, int>;
template<ProgrammeStage Stage>
using StageDates = QMap<Stage, std::optional<QDateTime>>;

// The values a progress record's copyWith may replace; one left empty keeps the current value.
// Maps are replaced whole.
template<ProgrammeStage Stage>
struct StageProgressChanges
{
    std::optional<Stage> currentStage;
    std::optional<int> currentStreak;
    std::optional<int> totalSessions;
    std::optional<int> totalWins;
    std::optional<int> totalLosses;
    std::optional<QDateTime> updatedAt;
    std::optional<StageCounts<Stage>> stageWins;
    std::optional<StageDates<Stage>> stageUnlockedAt;
    std::optional<StageCounts<Stage>> bestStreakPerStage;
    std::optional<StageDates<Stage>> bestStreakAchievedAt;
};

// The standing of one player in one event on a programme's ladder, as the three programmes keep
// it (TXTrainerProgress, TXSpreadProgress, CatchMeProgress add their keys, equality and copies).
// A row of the programme's progress table:
//   id, playerId (text); eventType, currentStage (value names); currentStreak, totalSessions,
//   totalWins, totalLosses (integers); lastPlayed, createdAt, updatedAt (ISO-8601 local text);
//   stageWins, bestStreakPerStage (compact JSON {"beginner":n,"amateur":n,"pro":n,"champion":n});
//   stageUnlockDates, bestStreakDates (the same keys, each ISO-8601 text or null).
template<ProgrammeStage Stage>
struct StageProgress
{
    QString id;
    QString playerId;
    EventType eventType = EventType::airPistol10m;
    Stage currentStage = Stage::beginner;
    int currentStreak = 0;
    int totalSessions = 0;
    int totalWins = 0;
    int totalLosses = 0;
    QDateTime lastPlayed;
    QDateTime createdAt;
    QDateTime updatedAt;
    StageCounts<Stage> stageWins;
    StageDates<Stage> stageUnlockedAt;
    StageCounts<Stage> bestStreakPerStage;
    StageDates<Stage> bestStreakAchievedAt;

    int getWinsForStage(Stage stage) const { return stageWins.value(stage, 0); }
    int getBestStreakForStage(Stage stage) const { return bestStreakPerStage.value(stage, 0); }
    std::optional<QDateTime> getBestStreakDateForStage(Stage stage) const
    {
        return bestStreakAchievedAt.value(stage, std::nullopt);
    }
    bool isStageUnlocked(Stage stage) const { return stageUnlockedAt.value(stage, std::nullopt).has_value(); }
    // totalWins / totalSessions x 100; 0 without sessions.
    double winPercentage() const;

    // The row (15 keys). A stage missing from a map is written as 0 or null.
    QVariantMap toMap() const;

protected:
    // A player's first record: beginner, no counts, all three times `now`, beginner unlocked at
    // `now` and no other date.
    static StageProgress fresh(QString id, QString playerId, EventType eventType, const QDateTime &now);
    // Reads a row. Throws RecordFormatError when id or playerId is not text, a counter is missing
    // or not an integer, or one of the three times is missing or not a date. An unknown event
    // reads as airPistol10m, an unknown stage as beginner. The four per-stage columns never fail:
    // stage counts fall back to 0 for every stage, unlock dates to beginner unlocked at `now`
    // (the time of reading) and no other date, best-streak dates to no date at all. The current
    // stage and those below it are unlocked at `now` when the dates left them locked.
    static StageProgress readRow(const QVariantMap &row, const QDateTime &now);
    // The process clock's now.
    static QDateTime currentTime();
    // A derived record made by fresh or read by readRow, the time taken from the process clock.
    template<typename Record>
    static Record freshRecord(QString id, QString playerId, EventType eventType);
    template<typename Record>
    static Record recordFromRow(const QVariantMap &row);
    // "<recordName>(id: ..., playerId: ..., eventType: EventType.x, currentStage: <Stage>.x,
    // currentStreak: n, totalSessions: n, winPercentage: 62.5%)"
    QString describe(const char *recordName) const;
    // Whether id, playerId, eventType, currentStage and currentStreak are equal.
    bool sameStanding(const StageProgress &other) const
    {
        return id == other.id && playerId == other.playerId && eventType == other.eventType
               && currentStage == other.currentStage && currentStreak == other.currentStreak;
    }
    // Replaces the values `changes` gives; id, playerId, eventType, lastPlayed and createdAt stay.
    void apply(const StageProgressChanges<Stage> &changes);
};

// The per-stage JSON texts of the rows, shared with their tests.
namespace stagemaps {

template<ProgrammeStage Stage>
QString encodeCounts(const StageCounts<Stage> &counts);
template<ProgrammeStage Stage>
QString encodeDates(const StageDates<Stage> &dates);
// Missing or empty text gives 0 for every stage; in an object a missing or null key gives 0;
// anything else that is not an object of integers gives 0 for every stage (`malformed` set).
template<ProgrammeStage Stage>
StageCounts<Stage> parseCounts(const QVariant &text, bool *malformed = nullptr);
// Missing or empty text gives `beginnerDefault` for beginner and none for the others; in an
// object a missing or null beginner gives `beginnerDefault`, another missing or null stage none,
// a text its date; anything else (not JSON, not an object, a value that is not a date text) gives
// the same as missing text (`malformed` set).
template<ProgrammeStage Stage>
StageDates<Stage> parseDates(const QVariant &text, const std::optional<QDateTime> &beginnerDefault,
                             bool *malformed = nullptr);

} // namespace stagemaps

template<ProgrammeStage Stage>
template<typename Record>
Record StageProgress<Stage>::freshRecord(QString id, QString playerId, EventType eventType)
{
    Record record;
    static_cast<StageProgress &>(record) = fresh(std::move(id), std::move(playerId), eventType, currentTime());
    return record;
}

template<ProgrammeStage Stage>
template<typename Record>
Record StageProgress<Stage>::recordFromRow(const QVariantMap &row)
{
    Record record;
    static_cast<StageProgress &>(record) = readRow(row, currentTime());
    return record;
}

extern template struct StageProgress<TXTrainerStage>;
extern template struct StageProgress<TXSpreadStage>;
extern template struct StageProgress<CatchMeStage>;
