#pragma once

#include "data/enums.h"
#include "data/programme_row_values.h"
#include "data/programme_stages.h"
#include "data/programme_tables.h"
#include "data/record_columns.h"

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

// The standing of one player in one event on a programme's ladder, as every staged programme keeps
// it (a programme's progress record adds its keys, equality and copies). Its members are defined in
// programme_progress_impl.h: the programme's records file instantiates them for its ladder
// (TARVEX_STAGE_PROGRESS) and its header declares that instantiation extern.
// A row of the programme's progress table (progressColumns):
//   id, playerId (text); eventType, currentStage (value names); currentStreak, totalSessions,
//   totalWins, totalLosses (integers); lastPlayed, createdAt, updatedAt (ISO-8601 local text);
//   stageWins, bestStreakPerStage (compact JSON {"beginner":n,"amateur":n,"pro":n,"champion":n});
//   stageUnlockDates, bestStreakDates (the same keys, each ISO-8601 text or null).
template<ProgrammeStage Stage>
struct StageProgress
{
    static constexpr ProgrammeRows kRows = ProgrammeRows::progress;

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

protected:
    // The columns every programme's progress table has, in order; a copy takes the values
    // `Changes` (StageProgressChanges or a struct derived from it) gives for currentStage, the
    // four counters, updatedAt and the four maps, and keeps id, playerId, eventType, lastPlayed
    // and createdAt. The row has 15 keys; a stage missing from a map is written as 0 or null.
    //
    // Reading throws RecordFormatError when id or playerId is not text, a counter is missing or
    // not an integer, or one of the three times is missing or not a date. An unknown event reads
    // as airPistol10m, an unknown stage as beginner. The four per-stage columns never fail: stage
    // counts fall back to 0 for every stage, unlock dates to beginner unlocked at the time of
    // reading and no other date, best-streak dates to no date at all.
    template<typename Changes>
    static RecordColumns<StageProgress, Changes> progressColumns();

    // A player's first record: beginner, no counts, all three times `now`, beginner unlocked at
    // `now` and no other date.
    static StageProgress fresh(QString id, QString playerId, EventType eventType, const QDateTime &now);
    // The process clock's now.
    static QDateTime currentTime();
    // A derived record made by fresh, the time taken from the process clock.
    template<typename Record>
    static Record freshRecord(QString id, QString playerId, EventType eventType);
    // A derived record read from `row` by `columns`, the time of reading the process clock's now;
    // then the current stage and those below it are unlocked at that time when the dates left
    // them locked, and the columns read with their defaults are reported in one warning line.
    template<typename Record, typename Changes>
    static Record recordFromRow(const RecordColumns<StageProgress, Changes> &columns, const QVariantMap &row);
    // "<recordName>(id: ..., playerId: ..., eventType: EventType.x, currentStage: <Stage>.x,
    // currentStreak: n, totalSessions: n, winPercentage: 62.5%)"
    QString describe(const char *recordName) const;
    // Whether id, playerId, eventType, currentStage and currentStreak are equal.
    bool sameStanding(const StageProgress &other) const
    {
        return id == other.id && playerId == other.playerId && eventType == other.eventType
               && currentStage == other.currentStage && currentStreak == other.currentStreak;
    }

private:
    void finishReading(const RowReading &reading);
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

// The row forms of the per-stage columns: a column that cannot be read takes its fallback and is
// noted as unreadable.
inline constexpr RowForm counts{[](const auto &value) { return QVariant(encodeCounts(value)); },
                                [](auto &member, const auto &field) {
                                    using Stage = typename std::remove_cvref_t<decltype(member)>::key_type;
                                    bool malformed = false;
                                    member = parseCounts<Stage>(field.value(), &malformed);
                                    if (malformed)
                                        field.reading.unreadable << field.key;
                                }};
// Beginner missing reads as unlocked at the time of reading.
inline constexpr RowForm unlockDates{[](const auto &value) { return QVariant(encodeDates(value)); },
                                     [](auto &member, const auto &field) {
                                         using Stage = typename std::remove_cvref_t<decltype(member)>::key_type;
                                         bool malformed = false;
                                         member = parseDates<Stage>(field.value(), field.reading.now, &malformed);
                                         if (malformed)
                                             field.reading.unreadable << field.key;
                                     }};
inline constexpr RowForm dates{[](const auto &value) { return QVariant(encodeDates(value)); },
                               [](auto &member, const auto &field) {
                                   using Stage = typename std::remove_cvref_t<decltype(member)>::key_type;
                                   bool malformed = false;
                                   member = parseDates<Stage>(field.value(), std::nullopt, &malformed);
                                   if (malformed)
                                       field.reading.unreadable << field.key;
                               }};

} // namespace stagemaps

template<ProgrammeStage Stage>
template<typename Changes>
RecordColumns<StageProgress<Stage>, Changes> StageProgress<Stage>::progressColumns()
{
    using P = StageProgress;
    return {
        {"id", "TEXT PRIMARY KEY", &P::id, rowforms::text},
        {"playerId", "TEXT NOT NULL", &P::playerId, rowforms::text},
        {"eventType", "TEXT NOT NULL", &P::eventType, rowforms::event},
        {"currentStage", "TEXT NOT NULL DEFAULT 'beginner'", &P::currentStage, rowforms::stage, &Changes::currentStage},
        {"currentStreak", "INTEGER NOT NULL DEFAULT 0", &P::currentStreak, rowforms::count, &Changes::currentStreak},
        {"totalSessions", "INTEGER NOT NULL DEFAULT 0", &P::totalSessions, rowforms::count, &Changes::totalSessions},
        {"totalWins", "INTEGER NOT NULL DEFAULT 0", &P::totalWins, rowforms::count, &Changes::totalWins},
        {"totalLosses", "INTEGER NOT NULL DEFAULT 0", &P::totalLosses, rowforms::count, &Changes::totalLosses},
        {"stageWins", "TEXT NOT NULL DEFAULT '{}'", &P::stageWins, stagemaps::counts, &Changes::stageWins},
        {"stageUnlockDates", "TEXT NOT NULL DEFAULT '{}'", &P::stageUnlockedAt, stagemaps::unlockDates,
         &Changes::stageUnlockedAt},
        {"lastPlayed", "TEXT NOT NULL", &P::lastPlayed, rowforms::date},
        {"createdAt", "TEXT NOT NULL", &P::createdAt, rowforms::date},
        {"updatedAt", "TEXT NOT NULL", &P::updatedAt, rowforms::date, &Changes::updatedAt},
        {"bestStreakPerStage", "TEXT NOT NULL DEFAULT '{}'", &P::bestStreakPerStage, stagemaps::counts,
         &Changes::bestStreakPerStage},
        {"bestStreakDates", "TEXT NOT NULL DEFAULT '{}'", &P::bestStreakAchievedAt, stagemaps::dates,
         &Changes::bestStreakAchievedAt},
    };
}

template<ProgrammeStage Stage>
template<typename Record>
Record StageProgress<Stage>::freshRecord(QString id, QString playerId, EventType eventType)
{
    Record record;
    static_cast<StageProgress &>(record) = fresh(std::move(id), std::move(playerId), eventType, currentTime());
    return record;
}

template<ProgrammeStage Stage>
template<typename Record, typename Changes>
Record StageProgress<Stage>::recordFromRow(const RecordColumns<StageProgress, Changes> &columns, const QVariantMap &row)
{
    Record record;
    RowReading reading{currentTime(), {}};
    columns.read(record, row, reading);
    static_cast<StageProgress &>(record).finishReading(reading);
    return record;
}
