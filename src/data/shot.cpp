/*
 * Turns a target's shot object into a scored Shot and writes a Shot out as JSON. Each fromJson
 * overload wraps its object in a small accessor, so that one set of templates reads both nlohmann
 * and Qt JSON. The reading checks the coordinates and the index, applies the miss rule, scores by
 * distance from the centre and turns the y axis from upward to downward. Input that cannot be read
 * raises ShotFormatError before a record is built.
 */
#include "data/shot.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/log_category.h"

#include <nlohmann/json.hpp>

#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Integers and fractions both come out as double. A boolean or a numeric text such as "1" gives
// nothing; booleans are asked for separately through isTrue.
template <typename Json>
std::optional<double> asNumber(const Json &v)
{
    if (!v.is_number())
        return std::nullopt;
    return v.template get<double>();
}

// Overload resolution prefers this plain function to the template for a QJsonValue, which lacks
// the members the template calls.
std::optional<double> asNumber(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

// A number as the message wrote it ("1", "1.5"), for the debug lines; made only when one is written.
template <typename Json>
QString numberText(const Json &v)
{
    return QString::fromStdString(v.dump());
}

QString numberText(const QJsonValue &v)
{
    const double d = v.toDouble();
    // A whole value from a JSON document prints as an integer, as the message wrote it.
    const bool whole = std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15;
    // The bound of 9.0e15 lies below 2^53, where a double still holds every integer exactly, so
    // the cast loses nothing. Other values get 17 digits, enough to identify the double.
    return whole ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
}

// Reads the target's object through a small set of accessors shared by both JSON libraries.
template <typename Json>
struct JsonAccess
{
    // Only a reference is held, so the accessor must not outlive the JSON object; it is made for a
    // single call.
    const Json &m;
    bool has(const char *key) const { return m.contains(key); }
    // Throws the library's own exception for a missing key, so the readers ask has() first.
    const Json &at(const char *key) const { return m.at(key); }
    static bool isNull(const Json &v) { return v.is_null(); }
    static bool isTrue(const Json &v) { return v.is_boolean() && v.template get<bool>(); }
    static std::optional<qint64> asInteger(const Json &v)
    {
        // Goes by the stored number type: 3 passes, while 3.0 was parsed as a fraction and gives
        // nothing.
        if (!v.is_number_integer())
            return std::nullopt;
        return v.template get<qint64>();
    }
    static std::optional<QString> asText(const Json &v)
    {
        if (!v.is_string())
            return std::nullopt;
        return QString::fromStdString(v.template get<std::string>());
    }
};

struct QtAccess
{
    const QJsonObject &m;
    bool has(const char *key) const { return m.contains(QLatin1String(key)); }
    // Returns a temporary, unlike the nlohmann accessor. The readers bind it to a const reference,
    // which keeps it alive for their scope.
    QJsonValue at(const char *key) const { return m.value(QLatin1String(key)); }
    static bool isNull(const QJsonValue &v) { return v.isNull(); }
    static bool isTrue(const QJsonValue &v) { return v.isBool() && v.toBool(); }
    static std::optional<qint64> asInteger(const QJsonValue &v)
    {
        if (!v.isDouble())
            return std::nullopt;
        const double d = v.toDouble();
        // Qt hands every number out as a double, so wholeness is judged by value: 3 and 3.0 both
        // give 3, and 3.5 gives nothing. The size limit keeps the cast exact.
        if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 9.0e15)
            return std::nullopt;
        return qint64(d);
    }
    static std::optional<QString> asText(const QJsonValue &v)
    {
        if (!v.isString())
            return std::nullopt;
        return v.toString();
    }
};

template <typename Access>
double requiredCoordinate(const Access &a, const char *key)
{
    if (!a.has(key))
        throw ShotFormatError(std::string("Shot.fromJson: missing \"") + key + "\"");
    const auto n = asNumber(a.at(key));
    if (!n)
        throw ShotFormatError(std::string("Shot.fromJson: \"") + key + "\" is not a number");
    // An infinite or NaN coordinate would carry on into the radius, the score and the angle.
    if (!std::isfinite(*n))
        throw ShotFormatError(std::string("Shot.fromJson: \"") + key + "\" is not finite");
    return *n;
}

template <typename Access>
ShotFlag readFlag(const Access &a, const char *key)
{
    ShotFlag flag;
    if (!a.has(key))
        return flag;
    const auto &value = a.at(key);
    // Set even when the value is null or a text, so a key that is there with an unusable value
    // differs from an absent key.
    flag.present = true;
    flag.number = asNumber(value);
    flag.isTrue = Access::isTrue(value);
    return flag;
}

template <typename Access>
MissKey readMissKey(const Access &a)
{
    return missKeyOf(readFlag(a, "miss"), readFlag(a, "Miss"));
}

template <typename Access>
bool readMiss(const Access &a)
{
    const MissKey key = readMissKey(a);
    if (key == MissKey::none)
        return false;
    const char *name = key == MissKey::miss ? "miss" : "Miss";
    // Fetched again only for the log line; the decision was already made from the flags.
    const auto &value = a.at(name);
    const QString shown = Access::isTrue(value) ? QStringLiteral("true") : numberText(value);
    qCInfo(lcData).noquote() << QStringLiteral("CRITICAL FIX: Shot.fromJson - Miss shot detected (%1=%2), forcing score to 0")
                                    .arg(QLatin1String(name), shown);
    return true;
}

template <typename Access>
Shot readShot(const Access &a, LegacyTargetType kind)
{
    const double x = requiredCoordinate(a, "x");
    const double yTarget = requiredCoordinate(a, "y");

    int shotIndex = 0;
    // An absent or null index leaves 0. One beyond the int range, such as 2147483648, is an error
    // rather than a truncated number.
    if (a.has("index") && !Access::isNull(a.at("index"))) {
        const auto index = Access::asInteger(a.at("index"));
        if (!index || *index < std::numeric_limits<int>::min() || *index > std::numeric_limits<int>::max())
            throw ShotFormatError("Shot.fromJson: \"index\" is not an integer");
        shotIndex = int(*index);
    }

    const bool miss = readMiss(a);
    const double r = std::sqrt(x * x + yTarget * yTarget);

    ShotScore scored;
    // A miss skips scoring however close to the centre it lies, but keeps its coordinates, radius
    // and angle in the record.
    if (miss) {
        qCInfo(lcData).noquote() << QStringLiteral("CRITICAL FIX: Shot.fromJson - Miss shot forced to score 0 (coordinates: x=%1, y=%2, distance=%3)")
                                        .arg(realText(x), realText(yTarget), realText(r));
    } else {
        scored = scoreByRadius(r, kind);
    }

    bool sighter = false;
    if (a.has("type")) {
        const auto type = Access::asText(a.at("type"));
        // Only this exact text makes a sighting shot; an absent type, another text or a value that
        // is not text counts as a match shot.
        sighter = type && *type == u"sighter";
    }

    Shot shot;
    shot.x = x;
    // The sign turns here and only here. The angle below takes yTarget, because shotAngle expects
    // y upward: x=3, y=4 is stored as y=-4 with radius 5 and an angle of about 53.13.
    shot.y = -yTarget;
    shot.score = scored.score;
    shot.decimalScore = scored.decimalScore;
    shot.isInnerTen = scored.isInnerTen;
    // The time comes from the application's clock, not from the message.
    shot.timestamp = Clock::instance().now();
    shot.type = sighter ? ShotType::sighting : ShotType::match;
    shot.shotIndex = shotIndex;
    shot.radius = r;
    shot.angle = shotAngle(x, yTarget, r);
    shot.miss = miss;
    return shot;
}

} // namespace

ShotScore scoreByRadius(double radius, LegacyTargetType kind)
{
    return scoreOnFace(scoringGeometry(faceForLegacyKind(kind)), radius);
}

double shotAngle(double x, double yUp, double radius)
{
    // The exact centre has no direction, and 0/0 below would give NaN.
    if (yUp == 0.0 && radius == 0.0)
        return 0.0;
    // Rounding can push the ratio slightly past 1, where asin gives NaN; the clamp prevents that.
    const double a = std::asin(std::clamp(yUp / radius, -1.0, 1.0)) * (180.0 / std::numbers::pi);
    // asin covers only the right half, so the left half is mirrored: with radius 5, (-3, 4) gives
    // 180 - 53.13 = 126.87 and (-3, -4) gives 233.13.
    return x >= 0 ? a : 180.0 - a;
}

MissKey shotMissKey(const nlohmann::ordered_json &object)
{
    // Something that is not an object is simply no miss here, where fromJson throws. This check
    // also writes no log line, since it bypasses readMiss.
    if (!object.is_object())
        return MissKey::none;
    return readMissKey(JsonAccess<nlohmann::ordered_json>{object});
}

Shot Shot::fromJson(const nlohmann::json &object, LegacyTargetType kind)
{
    if (!object.is_object())
        throw ShotFormatError("Shot.fromJson: the shot is not an object");
    return readShot(JsonAccess<nlohmann::json>{object}, kind);
}

Shot Shot::fromJson(const nlohmann::ordered_json &object, LegacyTargetType kind)
{
    if (!object.is_object())
        throw ShotFormatError("Shot.fromJson: the shot is not an object");
    return readShot(JsonAccess<nlohmann::ordered_json>{object}, kind);
}

Shot Shot::fromJson(const QJsonObject &object, LegacyTargetType kind)
{
    // A QJsonObject is an object by its type, so the check of the other overloads is not needed.
    return readShot(QtAccess{object}, kind);
}

// The ordered type keeps the keys in the order they are assigned. y goes out as stored, downward,
// so this form must not be fed to fromJson, which would turn the sign again.
nlohmann::ordered_json Shot::toJson() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["x"] = x;
    j["y"] = y;
    j["score"] = score;
    j["decimalScore"] = decimalScore;
    j["isInnerTen"] = isInnerTen ? 1 : 0;
    j["timestamp"] = timestamp.toMSecsSinceEpoch();
    j["type"] = textForm(type).toStdString();
    j["index"] = shotIndex;
    j["radius"] = radius;
    j["angle"] = angle;
    j["miss"] = miss;
    j["was_undone"] = 0;
    j["undo_timestamp"] = nullptr;
    // Both branches are wrapped because the conditional operator needs one common type for the
    // value and for null.
    j["undo_reason"] = undoReason ? nlohmann::ordered_json(undoReason->toStdString()) : nlohmann::ordered_json(nullptr);
    j["original_score"] = originalScore ? nlohmann::ordered_json(*originalScore) : nlohmann::ordered_json(nullptr);
    return j;
}

QString Shot::toJsonText() const
{
    return QString::fromStdString(toJson().dump());
}
