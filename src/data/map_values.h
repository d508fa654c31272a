#pragma once

#include "data/record_format_error.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Helpers shared by the record readers of rows (QVariantMap as read from SQLite: qint64, double,
// QString, null) and of decoded export maps. A null QVariant counts as absent.
namespace mapvalues {

bool isAbsent(const QVariantMap &m, const QString &key);
bool isNumber(const QVariant &v);
bool isInteger(const QVariant &v); // an integer type, not a real with a whole value
bool isText(const QVariant &v);
bool isBool(const QVariant &v);

// True exactly when the value is the number 1.
bool isOne(const QVariant &v);

// Required text; throws RecordFormatError when missing or not text.
QString requiredText(const QVariantMap &m, const QString &key);
// Text or none; throws when present and not text.
std::optional<QString> optionalText(const QVariantMap &m, const QString &key);
// Integer, `fallback` when absent; throws when present and not an integer.
qint64 integerOr(const QVariantMap &m, const QString &key, qint64 fallback);
// A number truncated toward zero, `fallback` when absent; throws when present and not a number.
qint64 truncatedOr(const QVariantMap &m, const QString &key, qint64 fallback);
// The same within the range of an int; throws for a number outside it rather than wrap.
int intTruncatedOr(const QVariantMap &m, const QString &key, int fallback);
// A number as a real, `fallback` when absent; throws when present and not a number.
double realOr(const QVariantMap &m, const QString &key, double fallback);
// Loose real: absent 0.0, a number itself, a text the number it parses to or 0.0, else 0.0.
double looseReal(const QVariant &v);

// Text form of a value or map for diagnostic lines: {key: value, key: value}.
QString valueText(const QVariant &v);
QString mapText(const QVariantMap &m);

} // namespace mapvalues
