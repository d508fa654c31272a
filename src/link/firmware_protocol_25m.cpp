/*
 * Builds the JSON commands for the target's 25 m sequencing, recognises its 25 m messages and
 * decodes them into Message25m values. Decoding from text parses first and then goes on to the
 * JSON overload, which looks for a state message and then for a hit. The key readers throw on a
 * value of the wrong kind, and decodeMessage turns that into a malformed message instead of
 * letting it escape. What a hit's "T" means depends on the event, which the decoder is not told,
 * so Hit25m::timing settles it later. Nothing but constant tables is kept between calls.
 */
#include "link/firmware_protocol_25m.h"

#include "link/link_text.h"
#include "rules/target_scorer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace FirmwareProtocol25m {

namespace {

using Json = nlohmann::ordered_json;

// Stage tokens in the order of StageType25m.
constexpr std::array<const char *, 9> kStageTokens = {"SIGHTING", "150SEC", "20SEC", "10SEC", "300SEC",
                                                      "3SEC",     "8SEC",   "6SEC",  "4SEC"};

QString compact(const Json &command)
{
    return LinkText::compactJson(command);
}

CompetitionPhase25m phaseFromState(const QString &state)
{
    static const std::array<std::pair<const char *, CompetitionPhase25m>, 8> kStates = {{
        {"LOAD", CompetitionPhase25m::load},
        {"READY", CompetitionPhase25m::ready},
        {"RED", CompetitionPhase25m::red},
        {"GREEN", CompetitionPhase25m::green},
        {"COMPLETE", CompetitionPhase25m::seriesComplete},
        {"STAGE_COMPLETE", CompetitionPhase25m::stageComplete},
        {"MATCH_COMPLETE", CompetitionPhase25m::matchComplete},
        {"STOPPED", CompetitionPhase25m::stopped},
    }};
    const QString upper = state.toUpper();
    for (const auto &[token, phase] : kStates) {
        if (upper == QLatin1String(token))
            return phase;
    }
    // An unknown state text is not an error, so it reads as idle; a message whose "STATE" is null
    // has no phase at all.
    return CompetitionPhase25m::idle;
}

// The member `key` when present and not null.
const Json *present(const Json &message, const char *key)
{
    const Json *value = LinkText::member(message, key);
    return value && !value->is_null() ? value : nullptr;
}

double numberOf(const Json &value, const char *key)
{
    if (!value.is_number())
        throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
    return value.get<double>();
}

// The whole part of a count the target sends (a countdown, a series or shot number).
int wholeNumberOf(const Json &value, const char *key)
{
    const double number = numberOf(value, key);
    // Written as a negated "less than" so that NaN, for which every such comparison is false, is
    // refused too. The bound is below the largest int (2147483647), which keeps the cast defined.
    if (!(std::fabs(number) < 1e9))
        throw std::out_of_range(std::string("\"") + key + "\" is out of range");
    return int(std::trunc(number));
}

std::optional<int> optionalWholeNumber(const Json &message, const char *key)
{
    // Absent and wrong are kept apart: a missing or null key gives no value, while one of the
    // wrong kind throws out of wholeNumberOf.
    if (const Json *value = present(message, key))
        return wholeNumberOf(*value, key);
    return std::nullopt;
}

QString textOf(const Json &value, const char *key)
{
    if (!value.is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

std::optional<double> optionalNumber(const Json &message, const char *key)
{
    if (const Json *value = present(message, key))
        return numberOf(*value, key);
    return std::nullopt;
}

// A position key: "X" (else "x"), 0 when both are absent or null.
double coordinateOf(const Json &message, const char *upper, const char *lower)
{
    // An upper-case key of the wrong kind throws before the lower-case one is tried. Within
    // decodeMessage the lower-case key matters only when the upper-case one is null, because
    // isShotMessage requires the latter to exist.
    if (const auto value = optionalNumber(message, upper))
        return *value;
    return optionalNumber(message, lower).value_or(0.0);
}

State25m decodeState(const Json &message)
{
    State25m state;
    if (const Json *value = present(message, "STATE"))
        state.phase = phaseFromState(textOf(*value, "STATE"));
    state.countdown = optionalWholeNumber(message, "C");
    state.series = optionalWholeNumber(message, "SERIES");
    state.shots = optionalWholeNumber(message, "SHOTS");
    // Uses member rather than present, so that a null reaches this block and becomes false instead
    // of leaving the field empty.
    if (const Json *value = LinkText::member(message, "SIGHTING")) {
        if (!value->is_null() && !value->is_boolean())
            throw std::invalid_argument("\"SIGHTING\" is not true or false");
        // The kind is tested first because get<bool> throws on null.
        state.sighting = value->is_boolean() && value->get<bool>();
    }
    if (const Json *value = present(message, "STAGE"))
        state.stage = stageFromToken(textOf(*value, "STAGE"));
    return state;
}

Hit25m decodeHit(const Json &message)
{
    Hit25m hit;
    hit.x = coordinateOf(message, "X", "x");
    hit.y = coordinateOf(message, "Y", "y");
    hit.t = optionalNumber(message, "T");
    hit.time = optionalNumber(message, "time");
    // Only the presence of the keys counts: with a null "T" this is still the turning-target form,
    // but t is empty and no target number follows.
    hit.turningTargetForm = message.contains("shot") && message.contains("T");
    return hit;
}

} // namespace

QString eventToken(std::optional<EventType> event)
{
    // No event is treated as the standard pistol, and the default label gives events of other
    // distances the same token.
    switch (event.value_or(EventType::standardPistol25m)) {
    case EventType::sportsPistol25m:
        return QStringLiteral("SPORTS_25M");
    case EventType::centreFire25m:
        return QStringLiteral("CENTREFIRE_25M");
    case EventType::rapidFire25m:
        return QStringLiteral("RAPIDFIRE_25M");
    default:
        return QStringLiteral("STANDARD_25M");
    }
}

QString modeToken(MatchMode25mStandard format)
{
    switch (format) {
    case MatchMode25mStandard::match30:
        return QStringLiteral("MATCH30");
    case MatchMode25mStandard::match60:
        return QStringLiteral("MATCH60");
    case MatchMode25mStandard::practice:
        // Leaves the switch for the shared return, which also serves a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("PRACTICE");
}

QString stageToken(StageType25m stage)
{
    const auto i = static_cast<std::size_t>(stage);
    // A value beyond the table falls back to its first token, "SIGHTING", instead of reading past
    // the end.
    return QString::fromLatin1(i < kStageTokens.size() ? kStageTokens[i] : kStageTokens[0]);
}

// The inverse of stageToken: the position in the table is the enumerator's value, so the table and
// StageType25m must change together.
std::optional<StageType25m> stageFromToken(const QString &token)
{
    const QString upper = token.toUpper();
    for (std::size_t i = 0; i < kStageTokens.size(); ++i) {
        if (upper == QLatin1String(kStageTokens[i]))
            return static_cast<StageType25m>(i);
    }
    return std::nullopt;
}

QString generateEventCommand(MatchMode25mStandard format, std::optional<EventType> event)
{
    // A braced list of pairs whose first items are texts becomes a JSON object, and ordered_json
    // keeps the pairs in the order written, which is the order of the keys sent.
    return compact(Json{{"EVENT", eventToken(event).toStdString()}, {"MODE", modeToken(format).toStdString()}});
}

QString generateStartSeriesCommand(int greenTimeSeconds, const QString &mode, int seriesNumber)
{
    // The arguments go in as given; range and spelling are the caller's to ensure.
    return compact(Json{{"START_SERIES", true},
                        {"SERIES_NUM", seriesNumber},
                        {"RED_TIME", kRedTimeSeconds25m},
                        {"GREEN_TIME", greenTimeSeconds},
                        {"MODE", mode.toStdString()}});
}

QString generateStartSightingCommand(int timeSeconds)
{
    return compact(Json{{"START_SIGHTING", true}, {"TIME", timeSeconds}, {"RED_TIME", kRedTimeSeconds25m}});
}

QString generateLoadCommand()
{
    // Both pairs of braces are needed: with one, the library would build the array ["LOAD",60]
    // instead of an object with one key.
    return compact(Json{{"LOAD", kLoadSeconds}});
}

QString generateStopCommand()
{
    return compact(Json{{"STOP", true}});
}

QString generateCourseChangeCommand(const QString &course)
{
    return compact(Json{{"COURSE_CHANGE", course.toStdString()}});
}

QString generateStageChangeCommand(StageType25m stage)
{
    return compact(Json{{"STAGE_CHANGE", stageToken(stage).toStdString()}});
}

bool isStateMessage(const nlohmann::ordered_json &message)
{
    // Tests that the key exists, not its value, so even a null "STATE" makes a state message.
    return message.is_object() && message.contains("STATE");
}

bool isShotMessage(const nlohmann::ordered_json &message)
{
    // The kinds of the values are not tested here; a position sent as text is still a hit and
    // becomes malformed in decodeHit.
    return message.is_object() && message.contains("S") && message.contains("X") && message.contains("Y");
}

bool is25mProtocol(const nlohmann::ordered_json &message)
{
    if (!message.is_object())
        return false;
    if (message.contains("STATE") || message.contains("STAGE") || message.contains("COURSE"))
        return true;
    // Wider than isShotMessage: without a position such a message is recognised here, but
    // decodeMessage finds nothing to apply and leaves its kind as other.
    if (message.contains("S") && message.contains("T"))
        return true;
    const auto name = message.find("name");
    if (name == message.end() || !message.contains("time"))
        return false;
    // The name as text: a number in its decimal form (3 -> "3", 3.0 -> "3.0"), null as "".
    const QString text = name->is_null() ? QString() : LinkText::valueText(*name);
    // Exactly one character is wanted, so "12" fails, and an empty name stops here before at(0) is
    // reached.
    if (text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    return c >= '1' && c <= '5';
}

// With "T" 3 and "time" 4.2, a turning-target hit in the rapid-fire event is target 3 at 4.2 s; in
// another event the same hit has shot time 3 and no target.
Hit25m::Timing Hit25m::timing(bool rapidFireEvent) const
{
    Timing timing;
    if (rapidFireEvent && turningTargetForm) {
        // A target number is a small whole number; one far outside any int is no target.
        if (t && std::fabs(*t) < 1e9)
            timing.targetNumber = int(std::trunc(*t));
        // Does not fall back to "T", which is a target number in this form: without "time" the
        // shot time stays empty.
        timing.shotTime = time;
    } else {
        timing.shotTime = t ? t : time;
    }
    return timing;
}

Message25m decodeMessage(const nlohmann::ordered_json &message, const QString &text)
{
    Message25m decoded;
    decoded.text = text;
    try {
        if (!message.is_object())
            throw std::invalid_argument("the message is not a JSON object");
        // The state test comes first, so a message with "STATE" as well as "S", "X" and "Y" is a
        // state and its hit keys are not read.
        if (isStateMessage(message)) {
            // The decoder returns a complete value or throws before the assignment, so a malformed
            // message never carries a half-filled state; decodeHit works the same way.
            decoded.state = decodeState(message);
            decoded.kind = Message25m::Kind::state;
        } else if (isShotMessage(message)) {
            decoded.hit = decodeHit(message);
            decoded.kind = Message25m::Kind::hit;
        }
    } catch (const std::exception &e) {
        decoded.kind = Message25m::Kind::malformed;
        decoded.error = QString::fromUtf8(e.what());
    }
    return decoded;
}

Message25m decodeMessage(const QString &text)
{
    Json message;
    // Parsing has its own try block because the overload called below guards only the decoding of
    // JSON already parsed.
    try {
        message = LinkText::parseJson(text);
    } catch (const std::exception &e) {
        Message25m decoded;
        decoded.kind = Message25m::Kind::malformed;
        decoded.error = QString::fromUtf8(e.what());
        decoded.text = text;
        return decoded;
    }
    return decodeMessage(message, text);
}

double calculateScore(double x, double y)
{
    // The face decides the result: a point 60 mm out lies outside the 9 ring here (radius 50) but
    // inside that of the rapid-fire face (radius 90), so callers must choose the function that
    // suits the face shot at.
    return score25mHit(scoringGeometry(ScoringFace::standardPistol), x, y).decimalScore;
}

double calculateRapidFireScore(double x, double y)
{
    return score25mHit(scoringGeometry(ScoringFace::rapidFirePistol25m), x, y).decimalScore;
}

} // namespace FirmwareProtocol25m
