/*
 * Turns decoded JSON into competition records and stops at the first broken rule with a
 * CompetitionFormatError. The readers descend from a competition through events and qualification
 * fields to competitors and shots, with objectList() applying one reader to each element, so a
 * single bad record fails everything above it. The helpers below them return pointers and
 * references into the JSON, which must outlive their use. Only a shot's score and coordinates are
 * read leniently, through looseNumber().
 */
#include "simulations/shared/competition_data.h"

#include <QLocale>

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

using nlohmann::json;

namespace {

// Being noreturn, it lets callers use the checked value straight after the test without an else
// branch.
[[noreturn]] void fail(const char *key, const char *what)
{
    throw CompetitionFormatError(std::string("\"") + key + "\" " + what);
}

void requireObject(const json &object)
{
    // On a JSON value that is not an object find() just returns end(), so without this test a list
    // would be reported as a record with a missing key.
    if (!object.is_object())
        throw CompetitionFormatError("a record is not an object");
}

// The value under `key`, or nullptr when absent or null.
const json *present(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

const json &required(const json &object, const char *key)
{
    const json *value = present(object, key);
    if (!value)
        fail(key, "is missing");
    return *value;
}

// The parser stores non-negative integers as unsigned and negative ones as signed, and each kind
// is checked against the range of int before the cast. 3000000000 fails, since the largest int is
// 2147483647.
int integerValue(const json &value, const char *key)
{
    if (!value.is_number_integer())
        fail(key, "is not an integer");
    if (value.is_number_unsigned()) {
        // Compared while still unsigned: a value above the signed 64-bit range would turn negative
        // if read as int64_t and could pass as a small number.
        if (value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
            fail(key, "is out of range");
        return int(value.get<std::uint64_t>());
    }
    const std::int64_t v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        fail(key, "is out of range");
    return int(v);
}

int requiredInteger(const json &object, const char *key) { return integerValue(required(object, key), key); }

std::optional<int> optionalInteger(const json &object, const char *key)
{
    const json *value = present(object, key);
    return value ? std::optional(integerValue(*value, key)) : std::nullopt;
}

double requiredNumber(const json &object, const char *key)
{
    const json &value = required(object, key);
    if (!value.is_number())
        fail(key, "is not a number");
    return value.get<double>();
}

QString textValue(const json &value, const char *key)
{
    if (!value.is_string())
        fail(key, "is not a text");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

QString requiredText(const json &object, const char *key) { return textValue(required(object, key), key); }

// The text, or empty text when absent or null.
QString optionalText(const json &object, const char *key)
{
    const json *value = present(object, key);
    return value ? textValue(*value, key) : QString();
}

// Keys a record must hold as texts but whose values are not kept.
void checkTexts(const json &object, std::initializer_list<const char *> keys)
{
    // Called for the exception alone; the text is dropped.
    for (const char *key : keys)
        requiredText(object, key);
}

const json &requiredArray(const json &object, const char *key)
{
    const json &value = required(object, key);
    if (!value.is_array())
        fail(key, "is not a list");
    return value;
}

// A list of numbers, each kept as recorded.
QList<double> numberList(const json &object, const char *key)
{
    QList<double> out;
    for (const json &element : requiredArray(object, key)) {
        if (!element.is_number())
            fail(key, "holds a value that is not a number");
        out << element.get<double>();
    }
    return out;
}

// Record cannot be deduced from the arguments, so callers name it. A throwing reader abandons the
// whole list, never returning a partial one.
template <typename Record, typename Reader>
QList<Record> objectList(const json &array, Reader read)
{
    QList<Record> out;
    out.reserve(qsizetype(array.size()));
    for (const json &element : array)
        out << read(element);
    return out;
}

QList<CompetitionShot> optionalShots(const json &object)
{
    const json *shots = present(object, "shots");
    // No shots is a valid record: the competitor is kept with an empty list, and the playable walk
    // of the data service passes over it.
    if (!shots)
        return {};
    if (!shots->is_array())
        fail("shots", "is not a list");
    return objectList<CompetitionShot>(*shots, CompetitionJson::competitionShot);
}

// The fields a qualification competitor and a tier athlete share.
struct AthleteFields
{
    QString name;
    QString nation;
    QString total;
    double totalNumeric = 0.0;
    int innerTens = 0;
    QList<double> series;
};

AthleteFields athleteFields(const json &object)
{
    // The values are positional and must follow the field order of AthleteFields. Braces evaluate
    // from left to right, so with several bad keys the first one here is reported.
    return {requiredText(object, "name"), requiredText(object, "nation"), requiredText(object, "total"),
            requiredNumber(object, "total_numeric"), optionalInteger(object, "inner_tens").value_or(0),
            numberList(object, "series")};
}

} // namespace

namespace CompetitionJson {

double looseNumber(const json *value)
{
    if (!value)
        return 0.0;
    double result = 0.0;
    if (value->is_number()) {
        result = value->get<double>();
    } else if (value->is_string()) {
        bool ok = false;
        // The C locale keeps the result independent of the user's settings: " 10.4 " is trimmed
        // and gives 10.4 even where a comma is the decimal sign.
        result = QLocale::c().toDouble(QString::fromStdString(value->get_ref<const std::string &>()).trimmed(), &ok);
        if (!ok)
            return 0.0;
    }
    // Texts such as "inf" and "nan" parse successfully, and one of them would spoil each total it
    // is added to.
    return std::isfinite(result) ? result : 0.0;
}

CompetitionShot competitionShot(const json &object)
{
    requireObject(object);
    // The number must be there but is not kept; a shot's place in the list is its order.
    requiredInteger(object, "shot_number");
    CompetitionShot shot;
    const auto loose = [&object](const char *key) {
        // Uses find() and not present(), because looseNumber() already turns both an absent key
        // and a null into 0.
        const auto it = object.find(key);
        return looseNumber(it == object.end() ? nullptr : &*it);
    };
    shot.score = loose("score");
    shot.x = loose("x");
    shot.y = loose("y");
    if (const json *inner = present(object, "inner_ten")) {
        if (!inner->is_boolean())
            fail("inner_ten", "is not a flag");
        shot.innerTen = inner->get<bool>();
    }
    // Checks the type only; the value is dropped.
    optionalText(object, "timestamp");
    return shot;
}

CompetitorResult competitorResult(const json &object)
{
    requireObject(object);
    CompetitorResult c;
    c.rank = requiredInteger(object, "rank");
    AthleteFields a = athleteFields(object);
    c.name = std::move(a.name);
    c.nation = std::move(a.nation);
    c.total = std::move(a.total);
    c.totalNumeric = a.totalNumeric;
    c.innerTens = a.innerTens;
    c.series = std::move(a.series);
    optionalText(object, "athlete_running_id");
    // A record without num_shots counts as 60 shots, whatever the length of its shot list.
    c.numShots = optionalInteger(object, "num_shots").value_or(60);
    c.shots = optionalShots(object);
    return c;
}

QualificationData qualificationData(const json &object)
{
    requireObject(object);
    requiredInteger(object, "total_competitors");
    return {objectList<CompetitorResult>(requiredArray(object, "competitors"), competitorResult)};
}

CompetitionEvent competitionEvent(const json &object)
{
    requireObject(object);
    checkTexts(object, {"distance", "discipline", "gender"});
    // An absent or null qualification leaves the event without a field, but one that is present
    // must be valid or the whole competition fails.
    const json *qualification = present(object, "qualification");
    return {.code = requiredText(object, "code"),
            .name = requiredText(object, "name"),
            .qualification = qualification ? std::optional(qualificationData(*qualification)) : std::nullopt};
}

CompetitionInfo competitionInfo(const json &object)
{
    requireObject(object);
    checkTexts(object, {"end_date"});
    return {.name = requiredText(object, "name"),
            .city = requiredText(object, "city"),
            .country = requiredText(object, "country"),
            .startDate = requiredText(object, "start_date")};
}

CompetitionData competitionData(const json &object)
{
    requireObject(object);
    CompetitionData data;
    data.competition = competitionInfo(required(object, "competition"));
    data.events = objectList<CompetitionEvent>(requiredArray(object, "events"), competitionEvent);
    return data;
}

FinalsEntry finalsEntry(const json &object)
{
    requireObject(object);
    // These three calls only validate. The series is required even though its numbers are not
    // kept.
    optionalInteger(object, "num_shots");
    numberList(object, "series");
    optionalText(object, "country");
    return {.name = requiredText(object, "name"),
            .nation = requiredText(object, "nation"),
            .rank = requiredInteger(object, "rank"),
            .totalNumeric = requiredNumber(object, "total_numeric"),
            .shots = optionalShots(object),
            .competition = optionalText(object, "competition"),
            .city = optionalText(object, "city"),
            .date = optionalText(object, "date")};
}

DifficultyLevel difficultyLevel(const json &object)
{
    requireObject(object);
    // Without max_score the tier has no upper limit.
    return {.level = requiredText(object, "level"),
            .minScore = requiredInteger(object, "min_score"),
            .maxScore = optionalInteger(object, "max_score")};
}

DifficultyAthlete difficultyAthlete(const json &object)
{
    requireObject(object);
    AthleteFields a = athleteFields(object);
    // Positional again: name, nation and total are all texts, so swapping two of them would still
    // compile.
    return {std::move(a.name), std::move(a.nation), std::move(a.total), a.totalNumeric, a.innerTens, std::move(a.series)};
}

} // namespace CompetitionJson
