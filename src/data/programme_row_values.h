#pragma once

#include "core/text_format.h"
#include "data/enums.h"
#include "data/map_values.h"
#include "data/programme_stages.h"
#include "data/record_columns.h"
#include "data/record_format_error.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>

// The value forms the programmes' rows share: event and stage names, local times, whole-second
// durations and the comma-joined number and flag lists. Readers throw RecordFormatError where a
// row cannot be read; the fallbacks they name are taken silently.
namespace programmerows {

// The event of a value name; a missing value, one of another kind or a name of no event gives
// airPistol10m.
EventType eventOr(const QVariantMap &row, const QString &key);
// The stage of a value name; anything else gives beginner. Here rather than in the source, so
// that every programme's ladder has it without a line of its own.
template<ProgrammeStage Stage>
Stage stageOr(const QVariantMap &row, const QString &key)
{
    const QVariant value = row.value(key);
    if (!mapvalues::isText(value))
        return Stage::beginner;
    return stageFromName<Stage>(value.toString()).value_or(Stage::beginner);
}

// A required integer: missing or of another kind throws.
qint64 requiredInteger(const QVariantMap &row, const QString &key);
// The same within the range of an int: a number outside it throws rather than wrap.
int requiredInt(const QVariantMap &row, const QString &key);
// A required number as a real: missing or of another kind throws.
double requiredReal(const QVariantMap &row, const QString &key);
// A required local time as ISO-8601 text: missing, not text or not parsable throws.
QDateTime requiredDate(const QVariantMap &row, const QString &key);
// A local time or none: missing or null gives none; present but not a parsable text throws.
std::optional<QDateTime> optionalDate(const QVariantMap &row, const QString &key);
// An integer or none; present but not an integer throws.
std::optional<qint64> optionalInteger(const QVariantMap &row, const QString &key);

// `value` as row text: ISO-8601 local time, or null.
QVariant dateValue(const std::optional<QDateTime> &value);
// Whole seconds, the fraction cut off.
qint64 wholeSeconds(std::chrono::milliseconds duration);

// Each number with exactly one decimal ("9.0", "10.4"), joined by "," without blanks; empty
// text for an empty list.
QString oneDecimalList(const QList<double> &values);
// Each number in its shortest exact form with at least one decimal ("9.0", "10.45").
QString shortestList(const QList<double> &values);
// "true" or "false" per entry, joined by ",".
QString flagList(const QList<bool> &values);
// Empty or missing gives an empty list; otherwise the text is split at ",", each piece trimmed
// and read as a number, 0.0 for a piece that is not one. Not text throws.
QList<double> readNumberList(const QVariantMap &row, const QString &key);
// As readNumberList; a piece is true when, trimmed and lower-cased, it is "true".
QList<bool> readFlagList(const QVariantMap &row, const QString &key);

} // namespace programmerows

// The forms the programmes' columns are written and read in (see RecordColumn), by what a row may
// hold: "required" throws RecordFormatError for a missing value, "or zero" reads a missing one as
// 0, false or empty; a value of the wrong kind throws unless the form says otherwise.
namespace rowforms {

namespace detail {
inline QVariant optionalValue(const auto &value)
{
    return value ? QVariant(*value) : QVariant();
}
} // namespace detail

// Required text.
inline constexpr RowForm text{[](const QString &value) { return QVariant(value); },
                              [](QString &member, const auto &field) {
                                  member = mapvalues::requiredText(field.row, field.key);
                              }};
// Text or null.
inline constexpr RowForm optionalText{[](const std::optional<QString> &value) { return detail::optionalValue(value); },
                                      [](std::optional<QString> &member, const auto &field) {
                                          member = mapvalues::optionalText(field.row, field.key);
                                      }};
// Text or null; a value that is not text reads as none.
inline constexpr RowForm textIfText{[](const std::optional<QString> &value) { return detail::optionalValue(value); },
                                    [](std::optional<QString> &member, const auto &field) {
                                        const QVariant value = field.value();
                                        member = mapvalues::isText(value) ? std::optional(value.toString())
                                                                          : std::nullopt;
                                    }};
// An event by value name; anything else reads as airPistol10m.
inline constexpr RowForm event{[](EventType value) { return QVariant(valueName(value)); },
                               [](EventType &member, const auto &field) {
                                   member = programmerows::eventOr(field.row, field.key);
                               }};
// A stage of the member's ladder by value name; anything else reads as beginner.
inline constexpr RowForm stage{[](auto value) { return QVariant(valueName(value)); },
                               [](auto &member, const auto &field) {
                                   using Stage = std::remove_cvref_t<decltype(member)>;
                                   member = programmerows::stageOr<Stage>(field.row, field.key);
                               }};
// A flag as 1 or 0, required; true exactly when it is 1.
inline constexpr RowForm flag{[](bool value) { return QVariant(value ? 1 : 0); },
                              [](bool &member, const auto &field) {
                                  member = programmerows::requiredInteger(field.row, field.key) == 1;
                              }};
// A flag as 1 or 0, missing false.
inline constexpr RowForm flagOrFalse{[](bool value) { return QVariant(value ? 1 : 0); },
                                     [](bool &member, const auto &field) {
                                         member = mapvalues::integerOr(field.row, field.key, 0) == 1;
                                     }};
// A flag as 1 or 0; anything but the integer 1 reads as false, never throwing.
inline constexpr RowForm flagIfInteger{[](bool value) { return QVariant(value ? 1 : 0); },
                                       [](bool &member, const auto &field) {
                                           const QVariant value = field.value();
                                           member = mapvalues::isInteger(value) && value.toLongLong() == 1;
                                       }};
// A required integer, into the member's type.
inline constexpr RowForm integer{[](auto value) { return QVariant::fromValue(value); },
                                 [](auto &member, const auto &field) {
                                     using Integer = std::remove_cvref_t<decltype(member)>;
                                     member = Integer(programmerows::requiredInteger(field.row, field.key));
                                 }};
// A required integer that fits an int.
inline constexpr RowForm count{[](int value) { return QVariant(value); },
                               [](int &member, const auto &field) {
                                   member = programmerows::requiredInt(field.row, field.key);
                               }};
// An integer, missing 0.
inline constexpr RowForm integerOrZero{[](int value) { return QVariant(value); },
                                       [](int &member, const auto &field) {
                                           member = int(mapvalues::integerOr(field.row, field.key, 0));
                                       }};
// An integer or null.
inline constexpr RowForm optionalInteger{[](const std::optional<int> &value) { return detail::optionalValue(value); },
                                         [](std::optional<int> &member, const auto &field) {
                                             const auto value = programmerows::optionalInteger(field.row, field.key);
                                             member = value ? std::optional<int>(int(*value)) : std::nullopt;
                                         }};
// A required number as a real.
inline constexpr RowForm real{[](double value) { return QVariant(value); },
                              [](double &member, const auto &field) {
                                  member = programmerows::requiredReal(field.row, field.key);
                              }};
// A number as a real, missing 0.0.
inline constexpr RowForm realOrZero{[](double value) { return QVariant(value); },
                                    [](double &member, const auto &field) {
                                        member = mapvalues::realOr(field.row, field.key, 0.0);
                                    }};
// A required local time as ISO-8601 text.
inline constexpr RowForm date{[](const QDateTime &value) { return QVariant(isoLocalText(value)); },
                              [](QDateTime &member, const auto &field) {
                                  member = programmerows::requiredDate(field.row, field.key);
                              }};
// A local time as ISO-8601 text, or null.
inline constexpr RowForm optionalDate{[](const std::optional<QDateTime> &value) { return programmerows::dateValue(value); },
                                      [](std::optional<QDateTime> &member, const auto &field) {
                                          member = programmerows::optionalDate(field.row, field.key);
                                      }};
// A duration in whole seconds (the fraction cut off), required.
inline constexpr RowForm seconds{[](std::chrono::milliseconds value) { return QVariant(programmerows::wholeSeconds(value)); },
                                 [](std::chrono::milliseconds &member, const auto &field) {
                                     member = std::chrono::seconds(programmerows::requiredInteger(field.row, field.key));
                                 }};
// The same, missing 0.
inline constexpr RowForm secondsOrZero{[](std::chrono::milliseconds value) { return QVariant(programmerows::wholeSeconds(value)); },
                                       [](std::chrono::milliseconds &member, const auto &field) {
                                           member = std::chrono::seconds(mapvalues::integerOr(field.row, field.key, 0));
                                       }};
// Numbers with one decimal each, comma-joined (see programmerows::readNumberList).
inline constexpr RowForm oneDecimalList{[](const QList<double> &value) { return QVariant(programmerows::oneDecimalList(value)); },
                                        [](QList<double> &member, const auto &field) {
                                            member = programmerows::readNumberList(field.row, field.key);
                                        }};
// Numbers in their shortest exact form, comma-joined.
inline constexpr RowForm shortestList{[](const QList<double> &value) { return QVariant(programmerows::shortestList(value)); },
                                      [](QList<double> &member, const auto &field) {
                                          member = programmerows::readNumberList(field.row, field.key);
                                      }};
// "true" or "false" per entry, comma-joined.
inline constexpr RowForm flagList{[](const QList<bool> &value) { return QVariant(programmerows::flagList(value)); },
                                  [](QList<bool> &member, const auto &field) {
                                      member = programmerows::readFlagList(field.row, field.key);
                                  }};

} // namespace rowforms

// The columns every attempt table starts with, none of which a copy changes: the attempt's id,
// the scoring session, the player, the event and the stage.
template<typename Record, typename Changes>
QList<RecordColumn<Record, Changes>> attemptKeyColumns()
{
    return {
        {"id", "TEXT PRIMARY KEY", &Record::id, rowforms::text},
        {"sessionId", "TEXT NOT NULL", &Record::sessionId, rowforms::text},
        {"playerId", "TEXT NOT NULL", &Record::playerId, rowforms::text},
        {"eventType", "TEXT NOT NULL", &Record::eventType, rowforms::event},
        {"stage", "TEXT NOT NULL", &Record::stage, rowforms::stage},
    };
}
