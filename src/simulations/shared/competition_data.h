#pragma once

#include "data/competition_records.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>

// The recorded competitions, finals and difficulty tiers the match simulations play against, and
// the strict readers of their three file layouts. Records are made only by the readers and shared
// read-only afterwards.
//
// Event codes: "APM", "APW" (10 m air pistol, men and women), "ARM", "ARW" (10 m air rifle),
// compared as exact text.

// The header of a competition.
struct CompetitionInfo
{
    QString name;
    QString city;
    QString country;
    QString startDate; // as written in the file
};

// The qualification field of an event, in file order.
struct QualificationData
{
    QList<CompetitorResult> competitors;
};

// One event of a competition.
struct CompetitionEvent
{
    QString code;
    QString name;
    std::optional<QualificationData> qualification;
};

// One competition file.
struct CompetitionData
{
    CompetitionInfo competition;
    QList<CompetitionEvent> events;
};

// One difficulty tier of an event code: totals t with minScore <= t (< maxScore when given).
struct DifficultyLevel
{
    QString level;
    int minScore = 0;
    std::optional<int> maxScore;

    bool contains(double total) const { return minScore <= total && (!maxScore || total < *maxScore); }
};

// One athlete of a difficulty tier.
struct DifficultyAthlete
{
    QString name;
    QString nation;
    QString total; // display form
    double totalNumeric = 0.0;
    int innerTens = 0;
    QList<double> series;
};

// A value in a competition asset that does not have the type its layout requires. The message
// names the key ("\"rank\" is not an integer").
class CompetitionFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The readers of one decoded JSON object each. "Integer" means a JSON number written without a
// fraction or exponent (5.0 fails); "number" any JSON number. A required key that is absent,
// null or of another type, and an optional key present with another type, throw
// CompetitionFormatError; keys they do not name are ignored. Keys read only to be checked are
// checked like the others and not kept.
namespace CompetitionJson {

CompetitionData competitionData(const nlohmann::json &object);
CompetitionInfo competitionInfo(const nlohmann::json &object);
CompetitionEvent competitionEvent(const nlohmann::json &object);
QualificationData qualificationData(const nlohmann::json &object);
CompetitorResult competitorResult(const nlohmann::json &object);
CompetitionShot competitionShot(const nlohmann::json &object);
FinalsEntry finalsEntry(const nlohmann::json &object);
DifficultyLevel difficultyLevel(const nlohmann::json &object);
DifficultyAthlete difficultyAthlete(const nlohmann::json &object);

// A shot's loose number: a JSON number gives its value; a text parsed as a decimal number gives
// that number unless it does not parse or is not finite; anything else (absent, null, a flag, an
// object, a list) gives 0. Never throws.
double looseNumber(const nlohmann::json *value);

} // namespace CompetitionJson
