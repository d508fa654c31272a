/*
 * Converts single row values to typed values and back for the programmes' record columns. The
 * readers first sort out missing values, then leave the kind check and conversion to the mapvalues
 * helpers; a value they reject themselves ends in failRowValue, which names the column in a
 * RecordFormatError. The stricter readers build on the looser ones, and both list readers share
 * readList, whose comma is also the separator the list writers join with. Nothing is kept between
 * calls.
 */
#include "data/programme_row_values.h"

#include "core/text_format.h"
#include "data/map_values.h"

#include <QStringList>

#include <limits>

using namespace mapvalues;

namespace programmerows {

namespace {

[[noreturn]] void failRowValue(const QString &key, const QString &what)
{
    throw RecordFormatError(QStringLiteral("\"%1\" %2").arg(key, what).toStdString());
}

// Missing text comes back as an empty string, so readList has one case for "nothing stored".
QString presentText(const QVariantMap &row, const QString &key)
{
    const auto text = optionalText(row, key);
    return text.value_or(QString());
}

template<typename T, typename Read>
QList<T> readList(const QVariantMap &row, const QString &key, Read read)
{
    const QString text = presentText(row, key);
    QList<T> values;
    // Splitting an empty string still gives one empty piece, which would turn an empty list into
    // one holding a single 0.0 or false.
    if (text.isEmpty())
        return values;
    const QStringList pieces = text.split(u',');
    values.reserve(pieces.size());
    // A piece that cannot be read still takes its place, so entries keep their positions:
    // "9.0,,10.4" gives 9.0, 0.0, 10.4.
    for (const QString &piece : pieces)
        values << read(piece.trimmed());
    return values;
}

} // namespace

EventType eventOr(const QVariantMap &row, const QString &key)
{
    const QVariant value = row.value(key);
    if (!isText(value))
        return EventType::airPistol10m;
    return eventTypeFromName(value.toString()).value_or(EventType::airPistol10m);
}

qint64 requiredInteger(const QVariantMap &row, const QString &key)
{
    if (isAbsent(row, key))
        failRowValue(key, QStringLiteral("is missing"));
    // The 0 is a formality, since a missing value has thrown above; a value of another kind throws
    // inside integerOr.
    return integerOr(row, key, 0);
}

int requiredInt(const QVariantMap &row, const QString &key)
{
    const qint64 value = requiredInteger(row, key);
    // Checked while still 64 bits wide: 2147483648 throws here, where the cast below would change
    // its value.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        failRowValue(key, QStringLiteral("is out of range"));
    return int(value);
}

double requiredReal(const QVariantMap &row, const QString &key)
{
    if (isAbsent(row, key))
        failRowValue(key, QStringLiteral("is missing"));
    return realOr(row, key, 0.0);
}

QDateTime requiredDate(const QVariantMap &row, const QString &key)
{
    if (isAbsent(row, key))
        failRowValue(key, QStringLiteral("is missing"));
    const auto date = optionalDate(row, key);
    // Dereferencing relies on the absence check above, as optionalDate gives none only without a
    // text and throws for an unparsable one.
    return *date;
}

std::optional<QDateTime> optionalDate(const QVariantMap &row, const QString &key)
{
    const auto text = optionalText(row, key);
    if (!text)
        return std::nullopt;
    auto parsed = parseIsoLocal(*text);
    if (!parsed)
        failRowValue(key, QStringLiteral("is not a date: ") + *text);
    return parsed;
}

std::optional<qint64> optionalInteger(const QVariantMap &row, const QString &key)
{
    if (isAbsent(row, key))
        return std::nullopt;
    return integerOr(row, key, 0);
}

QVariant dateValue(const std::optional<QDateTime> &value)
{
    return value ? QVariant(isoLocalText(*value)) : QVariant();
}

qint64 wholeSeconds(std::chrono::milliseconds duration)
{
    // The cast truncates toward zero, so 1999 ms is stored as 1 and read back as 1000 ms.
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

QString oneDecimalList(const QList<double> &values)
{
    QStringList texts;
    texts.reserve(values.size());
    // Further decimals are lost for good, so 10.45 does not survive a round trip; shortestList
    // keeps them.
    for (double value : values)
        texts << fixedText(value, 1);
    return texts.join(u',');
}

QString shortestList(const QList<double> &values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (double value : values)
        texts << realText(value);
    return texts.join(u',');
}

QString flagList(const QList<bool> &values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (bool value : values)
        texts << (value ? QStringLiteral("true") : QStringLiteral("false"));
    return texts.join(u',');
}

QList<double> readNumberList(const QVariantMap &row, const QString &key)
{
    return readList<double>(row, key, [](const QString &piece) {
        bool ok = false;
        const double value = piece.toDouble(&ok);
        return ok ? value : 0.0;
    });
}

QList<bool> readFlagList(const QVariantMap &row, const QString &key)
{
    return readList<bool>(row, key, [](const QString &piece) { return piece.toLower() == QLatin1String("true"); });
}

} // namespace programmerows
