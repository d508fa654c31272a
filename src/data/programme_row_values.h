#pragma once

#include "data/enums.h"
#include "data/programme_stages.h"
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
// The stage of a value name; anything else gives beginner.
template<ProgrammeStage Stage>
Stage stageOr(const QVariantMap &row, const QString &key);

// A required integer: missing or of another kind throws.
qint64 requiredInteger(const QVariantMap &row, const QString &key);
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

// Sets `field` to the change when one is given (the records' copyWith).
template<typename Field, typename Change>
void takeIfGiven(Field &field, const std::optional<Change> &change)
{
    if (change)
        field = *change;
}

} // namespace programmerows
