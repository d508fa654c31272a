/*
 * Reads typed values out of QVariant maps and renders values as text for diagnostics. The readers
 * with a fallback, and optionalText, go through presentValue, which separates an absent key from a
 * value of the wrong type: the first yields the fallback or none, the second throws through fail.
 * requiredText does without it, since absence is an error there too. looseReal works on a bare
 * value and answers 0.0 where the others would throw.
 */
#include "data/map_values.h"

#include "core/text_format.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace mapvalues {

namespace {

// Names the key, the expected kind and the actual type, but not the value itself.
[[noreturn]] void fail(const QString &key, const char *expected, const QVariant &v)
{
    throw RecordFormatError(QStringLiteral("\"%1\" is not %2 (%3)")
                                .arg(key, QLatin1String(expected), QLatin1String(v.typeName() ? v.typeName() : "null"))
                                .toStdString());
}

// The value under `key`, none when absent; throws when it is present and `accepts` refuses it.
std::optional<QVariant> presentValue(const QVariantMap &m, const QString &key, bool (*accepts)(const QVariant &),
                                     const char *expected)
{
    if (isAbsent(m, key))
        return std::nullopt;
    const QVariant v = m.value(key);
    if (!accepts(v))
        fail(key, expected, v);
    return v;
}

} // namespace

// A missing key, an invalid variant and a null one all count as absent, so a null database column
// takes the fallback.
bool isAbsent(const QVariantMap &m, const QString &key)
{
    const auto it = m.constFind(key);
    return it == m.constEnd() || !it->isValid() || it->isNull();
}

bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Booleans are not numbers here, so true is refused by the numeric readers and isOne is false for
// it.
bool isNumber(const QVariant &v)
{
    return isInteger(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

bool isBool(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool;
}

bool isOne(const QVariant &v)
{
    return isNumber(v) && v.toDouble() == 1.0;
}

QString requiredText(const QVariantMap &m, const QString &key)
{
    // A missing key gives an invalid variant, which is not text and so fails the same check.
    const QVariant v = m.value(key);
    if (!isText(v))
        fail(key, "a text", v);
    return v.toString();
}

std::optional<QString> optionalText(const QVariantMap &m, const QString &key)
{
    const auto v = presentValue(m, key, isText, "a text");
    return v ? std::optional(v->toString()) : std::nullopt;
}

// A real is refused even when whole: 5.0 throws, whereas truncatedOr would give 5.
qint64 integerOr(const QVariantMap &m, const QString &key, qint64 fallback)
{
    const auto v = presentValue(m, key, isInteger, "an integer");
    return v ? v->toLongLong() : fallback;
}

qint64 truncatedOr(const QVariantMap &m, const QString &key, qint64 fallback)
{
    const auto v = presentValue(m, key, isNumber, "a number");
    if (!v)
        return fallback;
    // Integers return before the detour through double, which holds whole numbers exactly only up
    // to 2^53.
    if (isInteger(*v))
        return v->toLongLong();
    const double d = v->toDouble();
    // The bound lies just inside the qint64 range of about 9.22e18, because converting a double
    // outside that range is undefined. Within it, -3.7 becomes -3.
    if (!std::isfinite(d) || std::abs(d) > 9.0e18)
        fail(key, "a finite number", *v);
    return qint64(std::trunc(d));
}

int intTruncatedOr(const QVariantMap &m, const QString &key, int fallback)
{
    // The fallback is itself an int, so a number out of range can only come from the map;
    // 3000000000 throws here.
    const qint64 number = truncatedOr(m, key, fallback);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        fail(key, "a whole number in range", m.value(key));
    return int(number);
}

double realOr(const QVariantMap &m, const QString &key, double fallback)
{
    const auto v = presentValue(m, key, isNumber, "a number");
    return v ? v->toDouble() : fallback;
}

double looseReal(const QVariant &v)
{
    if (isNumber(v))
        return v.toDouble();
    // Surrounding spaces are ignored: " 9.5 " gives 9.5, while "abc" gives 0.0.
    if (isText(v)) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

// Calls itself for list items and mapText for maps, so nested values are written out in full.
// Texts get no quotes, so the text "1" and the number 1 look alike.
QString valueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return realText(v.toDouble());
    if (v.typeId() == QMetaType::QVariantMap)
        return mapText(v.toMap());
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant &item : v.toList())
            parts << valueText(item);
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    if (isBool(v))
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

// Entries come out sorted by key, because QVariantMap iterates in that order; an empty map gives
// {}.
QString mapText(const QVariantMap &m)
{
    QStringList parts;
    for (auto it = m.constBegin(); it != m.constEnd(); ++it)
        parts << it.key() + QStringLiteral(": ") + valueText(it.value());
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

} // namespace mapvalues
