/*
 * Converts between nlohmann JSON values and QVariant trees, recursing through arrays and objects
 * in both directions. decodeJsonObject is the entry for text: it parses, insists on an object and
 * then uses variantFromJson, turning each of these failures into nullopt with a reason. In the
 * other direction jsonFromVariant and jsonFromMap call each other for nested maps. QVariantMap
 * sorts by key, so the key order of a decoded object is not kept.
 */
#include "data/json_variant.h"

#include "data/bounded_json.h"
#include "data/map_values.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// Stored blocks nest two or three levels; a text nested deeper than this is not one of ours and
// is refused rather than walked recursively.
constexpr int kMaxDepth = 64;

QVariant toVariant(const ordered_json &value, int depth)
{
    // The outermost value has depth 0, so depth 64 still passes and 65 throws.
    if (depth > kMaxDepth)
        throw RecordFormatError("JSON nested too deeply");
    switch (value.type()) {
    case ordered_json::value_t::null:
    case ordered_json::value_t::discarded:
        return QVariant();
    case ordered_json::value_t::boolean:
        return value.get<bool>();
    case ordered_json::value_t::number_integer:
        return qint64(value.get<std::int64_t>());
    // The parser gives non-negative integers this type, so an ordinary 300 arrives here. Values up
    // to 9223372036854775807 stay integers; larger ones become doubles and may lose their low
    // digits.
    case ordered_json::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        if (u <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return qint64(u);
        return double(u);
    }
    case ordered_json::value_t::number_float:
        return value.get<double>();
    case ordered_json::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    case ordered_json::value_t::array: {
        QVariantList list;
        for (const auto &item : value)
            list << toVariant(item, depth + 1);
        return list;
    }
    case ordered_json::value_t::object: {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), toVariant(it.value(), depth + 1));
        return map;
    }
    case ordered_json::value_t::binary:
        break;
    }
    return QVariant();
}

} // namespace

QVariant variantFromJson(const ordered_json &value)
{
    return toVariant(value, 0);
}

// Each test picks the JSON type from the stored type, so a double 300.0 stays a real and an
// integer 300 an integer. Types without a branch of their own are written as their string form.
ordered_json jsonFromVariant(const QVariant &v)
{
    using namespace mapvalues;
    if (!v.isValid() || v.isNull())
        return nullptr;
    if (isBool(v))
        return v.toBool();
    if (isInteger(v))
        return v.toLongLong();
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QVariantMap)
        return jsonFromMap(v.toMap());
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) {
        ordered_json a = ordered_json::array();
        for (const QVariant &item : v.toList())
            a.push_back(jsonFromVariant(item));
        return a;
    }
    return v.toString().toStdString();
}

// With `first` holding "b" and a map of a and b, the result lists b, then a. Keys in `first` that
// the map lacks are skipped, while one held with a null value is written as null.
ordered_json jsonFromMap(const QVariantMap &m, std::initializer_list<const char *> first)
{
    ordered_json j = ordered_json::object();
    for (const char *key : first) {
        const QString k = QLatin1String(key);
        if (m.contains(k))
            j[key] = jsonFromVariant(m.value(k));
    }
    for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
        const std::string key = it.key().toStdString();
        // Skips the keys already placed by the first loop, so they are not converted twice.
        if (!j.contains(key))
            j[key] = jsonFromVariant(it.value());
    }
    return j;
}

// `error` may be null and is left untouched on success.
std::optional<QVariantMap> decodeJsonObject(const QString &text, QString *error)
{
    const ordered_json j = BoundedJson::parseOrDiscarded<ordered_json>(text.toStdString());
    if (j.is_discarded()) {
        if (error)
            *error = QStringLiteral("invalid JSON text");
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error)
            *error = QStringLiteral("the JSON value is not an object");
        return std::nullopt;
    }
    // Nesting beyond the depth limit shows up only during conversion, so it is caught here and
    // reported like the other failures.
    try {
        return variantFromJson(j).toMap();
    } catch (const RecordFormatError &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}
