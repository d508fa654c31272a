#include "link/firmware_protocol_25m.h"

#include "link/link_text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <span>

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

constexpr std::array<double, 11> kPrecisionDiameters = {500, 450, 400, 350, 300, 250, 200, 150, 100, 50, 25};
constexpr std::array<double, 7> kRapidFireDiameters = {500, 420, 340, 260, 180, 100, 50};

// Tenths are cut down, never rounded; the guard keeps a value that is a whole tenth in exact
// arithmetic (10.3) from being cut to the tenth below by its binary form (10.299999...).
constexpr double kTenthGuard = 1e-9;

double ringScore(double x, double y, std::span<const double> diameters, int lowestRing)
{
    const double d = 2.0 * std::sqrt(x * x + y * y);
    if (!(d <= diameters[0])) // beyond the scoring area, or not a number
        return 0.0;
    for (std::size_t k = 0; k + 1 < diameters.size(); ++k) {
        const double outer = diameters[k];
        const double inner = diameters[k + 1];
        if (d > inner) {
            double score = lowestRing + int(k) + (1.0 - (d - inner) / (outer - inner)) * 0.9;
            if (score >= 10.9)
                score = 10.9;
            return std::floor(score * 10.0 + kTenthGuard) / 10.0;
        }
    }
    return 10.9;
}

} // namespace

QString eventToken(std::optional<EventType> event)
{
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
        break;
    }
    return QStringLiteral("PRACTICE");
}

QString stageToken(StageType25m stage)
{
    const auto i = static_cast<std::size_t>(stage);
    return QString::fromLatin1(i < kStageTokens.size() ? kStageTokens[i] : kStageTokens[0]);
}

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
    return compact(Json{{"EVENT", eventToken(event).toStdString()}, {"MODE", modeToken(format).toStdString()}});
}

QString generateStartSeriesCommand(int greenTimeSeconds, const QString &mode, int seriesNumber)
{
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
    return message.is_object() && message.contains("STATE");
}

bool isShotMessage(const nlohmann::ordered_json &message)
{
    return message.is_object() && message.contains("S") && message.contains("X") && message.contains("Y");
}

bool is25mProtocol(const nlohmann::ordered_json &message)
{
    if (!message.is_object())
        return false;
    if (message.contains("STATE") || message.contains("STAGE") || message.contains("COURSE"))
        return true;
    if (message.contains("S") && message.contains("T"))
        return true;
    const auto name = message.find("name");
    if (name == message.end() || !message.contains("time"))
        return false;
    // The name as text: a number in its decimal form (3 -> "3", 3.0 -> "3.0"), null as "".
    const QString text = name->is_null() ? QString() : LinkText::valueText(*name);
    if (text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    return c >= '1' && c <= '5';
}

double calculateScore(double x, double y)
{
    return ringScore(x, y, kPrecisionDiameters, 1);
}

double calculateRapidFireScore(double x, double y)
{
    return ringScore(x, y, kRapidFireDiameters, 5);
}

} // namespace FirmwareProtocol25m
