/*
 * Converts per-stage counts and dates to JSON text and back, and defines how a progress record
 * starts out, describes itself and is completed after a read. While a row is read, the column
 * forms call parseCounts and parseDates, which never throw for a damaged text but give defaults
 * and set a flag; the forms turn that flag into a list of column names. finishReading has to come
 * after the columns, because it needs the current stage and the unlock dates, and it logs the
 * collected names.
 */
#pragma once

// The members of StageProgress and the per-stage JSON texts, for the records file of each
// programme's ladder, which instantiates them once with TARVEX_STAGE_PROGRESS(<its Stage>).

#include "data/programme_progress.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/bounded_json.h"
#include "data/log_category.h"
#include "data/map_values.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace stagemaps {

namespace {

// The decoded object of a per-stage column, or nullopt for missing or empty text; throws
// RecordFormatError for anything that is not the text of a JSON object.
inline std::optional<nlohmann::ordered_json> stageObject(const QVariant &value)
{
    // No value is not damage: the parsers then give their defaults without setting `malformed`.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (!mapvalues::isText(value))
        throw RecordFormatError("not a text");
    const QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    nlohmann::ordered_json object = BoundedJson::parseOrDiscarded<nlohmann::ordered_json>(text.toStdString());
    // Valid JSON of another kind, such as [1,2], is refused too. On an array, find() would return
    // end() for every stage, and the damaged column would pass for an object with missing keys.
    if (object.is_discarded() || !object.is_object())
        throw RecordFormatError("not a JSON object");
    return object;
}

inline std::string key(auto stage)
{
    // Writing and reading share this key, so after a change of a stage's value name, rows stored
    // under the old name read as if the stage were missing.
    return valueName(stage).toStdString();
}

} // namespace

template<ProgrammeStage Stage>
QString encodeCounts(const StageCounts<Stage> &counts)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // The ladder drives the loop, not the map: a map holding only beginner = 3 still writes all
    // the keys, as {"beginner":3,"amateur":0,"pro":0,"champion":0}.
    for (Stage stage : allStages<Stage>())
        object[key(stage)] = counts.value(stage, 0);
    return QString::fromStdString(object.dump());
}

template<ProgrammeStage Stage>
QString encodeDates(const StageDates<Stage> &dates)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (Stage stage : allStages<Stage>()) {
        const auto date = dates.value(stage, std::nullopt);
        // Both branches are made JSON values explicitly, as the conditional needs one common type.
        object[key(stage)] = date ? nlohmann::ordered_json(isoLocalText(*date).toStdString()) : nlohmann::ordered_json(nullptr);
    }
    return QString::fromStdString(object.dump());
}

template<ProgrammeStage Stage>
StageCounts<Stage> parseCounts(const QVariant &text, bool *malformed)
{
    StageCounts<Stage> counts;
    for (Stage stage : allStages<Stage>())
        counts.insert(stage, 0);
    try {
        const auto object = stageObject(text);
        if (!object)
            return counts;
        // Values go into a copy, so an error at a later stage also discards the earlier ones:
        // {"beginner":3,"amateur":"x"} gives 0 for beginner as well, not 3.
        StageCounts<Stage> read = counts;
        for (Stage stage : allStages<Stage>()) {
            const auto it = object->find(key(stage));
            if (it == object->end() || it->is_null())
                continue;
            // The parser stores 2.0 as a floating-point number, so it is refused although its
            // value is whole.
            if (!it->is_number_integer() && !it->is_number_unsigned())
                throw RecordFormatError("a count is not an integer");
            const auto value = it->template get<std::int64_t>();
            // Checked in 64 bits before narrowing: 3000000000 would not fit an int, and it makes
            // the whole column fall back to zeros.
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
                throw RecordFormatError("a count is out of range");
            read.insert(stage, int(value));
        }
        return read;
    } catch (const std::exception &) {
        if (malformed)
            *malformed = true;
        return counts;
    }
}

template<ProgrammeStage Stage>
StageDates<Stage> parseDates(const QVariant &text, const std::optional<QDateTime> &beginnerDefault, bool *malformed)
{
    StageDates<Stage> fallback;
    // For the unlock dates `beginnerDefault` is the time of reading; for the best-streak dates it
    // is empty, so there no stage has a date.
    for (Stage stage : allStages<Stage>())
        fallback.insert(stage, stage == Stage::beginner ? beginnerDefault : std::nullopt);
    try {
        const auto object = stageObject(text);
        if (!object)
            return fallback;
        StageDates<Stage> read = fallback;
        for (Stage stage : allStages<Stage>()) {
            const auto it = object->find(key(stage));
            // A null keeps what the fallback holds, so a null beginner still becomes
            // `beginnerDefault`.
            if (it == object->end() || it->is_null())
                continue;
            if (!it->is_string())
                throw RecordFormatError("a date is not a text");
            const auto date = parseIsoLocal(QString::fromStdString(it->template get<std::string>()));
            if (!date)
                throw RecordFormatError("a date does not parse");
            read.insert(stage, date);
        }
        return read;
    } catch (const std::exception &) {
        if (malformed)
            *malformed = true;
        // One bad date gives up every date of the column. For unlock dates, finishReading then
        // opens the stages up to the current one with the time of reading, not with their former
        // dates.
        return fallback;
    }
}

} // namespace stagemaps

template<ProgrammeStage Stage>
double StageProgress<Stage>::winPercentage() const
{
    // Converted before dividing, since 5 / 8 in integers would be 0; as doubles, 5 wins in 8
    // sessions give 62.5.
    return totalSessions == 0 ? 0.0 : double(totalWins) / double(totalSessions) * 100.0;
}

template<ProgrammeStage Stage>
QString StageProgress<Stage>::describe(const char *recordName) const
{
    return QLatin1String(recordName) + QStringLiteral("(id: ") + id + QStringLiteral(", playerId: ") + playerId
           + QStringLiteral(", eventType: ") + textForm(eventType) + QStringLiteral(", currentStage: ")
           + textForm(currentStage) + QStringLiteral(", currentStreak: ") + QString::number(currentStreak)
           + QStringLiteral(", totalSessions: ") + QString::number(totalSessions) + QStringLiteral(", winPercentage: ")
           + fixedText(winPercentage(), 1) + QStringLiteral("%)");
}

template<ProgrammeStage Stage>
StageProgress<Stage> StageProgress<Stage>::fresh(QString id, QString playerId, EventType eventType, const QDateTime &now)
{
    StageProgress p;
    p.id = std::move(id);
    p.playerId = std::move(playerId);
    p.eventType = eventType;
    // One `now` serves all three times and beginner's unlock date, so they are exactly equal in a
    // new record.
    p.lastPlayed = p.createdAt = p.updatedAt = now;
    for (Stage stage : allStages<Stage>()) {
        p.stageWins.insert(stage, 0);
        p.bestStreakPerStage.insert(stage, 0);
        p.stageUnlockedAt.insert(stage, stage == Stage::beginner ? std::optional(now) : std::nullopt);
        p.bestStreakAchievedAt.insert(stage, std::nullopt);
    }
    return p;
}

template<ProgrammeStage Stage>
QDateTime StageProgress<Stage>::currentTime()
{
    // freshRecord and recordFromRow each ask for the time once and pass it on, so a record never
    // mixes two moments.
    return Clock::instance().now();
}

template<ProgrammeStage Stage>
void StageProgress<Stage>::finishReading(const RowReading &reading)
{
    // The stage a player has reached, and every stage below it, stays open whatever became of
    // the unlock dates: a damaged map must not lock the player out of the current stage.
    for (Stage stage : allStages<Stage>()) {
        // Relies on the enumerators rising in ladder order. With pro as the current stage and only
        // beginner dated, amateur and pro get the time of reading, beginner keeps its date and
        // champion stays locked.
        if (int(stage) <= int(currentStage) && !isStageUnlocked(stage))
            stageUnlockedAt[stage] = reading.now;
    }
    if (!reading.unreadable.isEmpty()) {
        // Both texts go into one arg call, which fills the places in a single pass, so a "%2"
        // inside the id is left alone.
        qCWarning(lcData).noquote() << QStringLiteral("Progress row %1: unreadable %2, read with the defaults")
                                           .arg(id, reading.unreadable.join(QStringLiteral(", ")));
    }
}

// The one instantiation of a ladder's progress record and its per-stage texts.
#define TARVEX_STAGE_PROGRESS(Stage)                                                                                   \
    template struct StageProgress<Stage>;                                                                              \
    template QString stagemaps::encodeCounts<Stage>(const StageCounts<Stage> &);                                       \
    template QString stagemaps::encodeDates<Stage>(const StageDates<Stage> &);                                         \
    template StageCounts<Stage> stagemaps::parseCounts<Stage>(const QVariant &, bool *);                               \
    template StageDates<Stage> stagemaps::parseDates<Stage>(const QVariant &, const std::optional<QDateTime> &, bool *);
