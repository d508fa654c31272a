/*
 * Answers the rules of the programmes' stage ladders from constant tables: names, wins needed,
 * score and spread limits, champion criteria and virtual shot targets. A stage's numeric value is
 * the index into each per-stage table, and an event's value the column of the per-event ones, so
 * the enums and the tables must keep the same order. The templates hold what the ladders share,
 * and the extension namespaces wrap them and add each ladder's own figures. Apart from the random
 * draw of a virtual shot count, results depend on the arguments alone.
 */
#include "data/programme_stages.h"

#include "core/text_format.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

// These names are also the stored form of a stage: a row whose name is no longer listed here reads
// back as beginner through stageOr.
constexpr std::array<const char *, kProgrammeStageCount> kValueNames = {"beginner", "amateur", "pro", "champion"};
constexpr std::array<const char *, kProgrammeStageCount> kDisplayNames = {"Beginner", "Amateur", "Pro", "Champion"};
constexpr std::array<int, kProgrammeStageCount> kRequiredWins = {1, 3, 5, 10};

// The last branch takes whatever type is left, so a further ladder needs a branch of its own or
// its textForm would start with "CatchMeStage".
template<ProgrammeStage Stage>
constexpr const char *enumName()
{
    if constexpr (std::is_same_v<Stage, TXTrainerStage>)
        return "TXTrainerStage";
    else if constexpr (std::is_same_v<Stage, TXSpreadStage>)
        return "TXSpreadStage";
    else
        return "CatchMeStage";
}

constexpr int position(auto stage)
{
    return static_cast<int>(stage);
}

// Must stay within 0 to 8, the nine columns of the tables indexed by event.
constexpr int eventPosition(EventType event)
{
    return static_cast<int>(event);
}

// Per-shot thresholds by stage (rows) and event (columns, in EventType order).
constexpr double kScoreThresholds[kProgrammeStageCount][9] = {
    {7, 8, 6, 6, 6, 5, 7, 7, 5},
    {8, 9, 7, 7, 7, 6, 8, 8, 6},
    {9, 10, 8, 8, 8, 7, 9, 9, 7},
    {9, 10, 8, 8, 8, 7, 9, 9, 7},
};

// Champion criteria by event, in EventType order: minimum total and decimal scoring. The
// per-shot minimum is the champion threshold above.
struct ChampionRow
{
    // Total over 60 shots: 585 asks for an average of 9.75.
    double minTotal;
    // Also decides whether formatShot shows a shot with one decimal or as a whole number.
    bool decimalScoring;
};
constexpr ChampionRow kChampionRows[9] = {{585, false}, {632, true},  {480, false}, {480, false}, {480, false},
                                          {420, false}, {540, true},  {540, true},  {420, false}};

// Upper rows of the ladder are tighter: the limit falls with each stage, for air rifle from 15 to
// 2.2.
constexpr double kSpreadAirRifle[kProgrammeStageCount] = {15, 10, 3.5, 2.2};
constexpr double kSpreadOther[kProgrammeStageCount] = {60, 45, 30, 20};

// Each minimum must stay below the maximum of the same stage, because getProRataTargetScore
// divides by their difference (5 for the first two stages, 4 for the last two).
constexpr int kMinVirtualShots[kProgrammeStageCount] = {7, 7, 3, 3};
constexpr int kMaxVirtualShots[kProgrammeStageCount] = {12, 12, 7, 7};
constexpr double kBaseTargetAirPistol[kProgrammeStageCount] = {470, 500, 560, 580};
constexpr double kBaseTargetAirRifle[kProgrammeStageCount] = {505, 535, 608, 627};
constexpr double kBaseTargetOther = 470;
constexpr double kDeltaAirPistol[kProgrammeStageCount] = {1.0, 1.0, 0.7, 0.3};
constexpr double kDeltaAirRifle[kProgrammeStageCount] = {0.5, 0.5, 0.3, 0.2};
constexpr double kDeltaOther = 1.0;

} // namespace

template<ProgrammeStage Stage>
QString valueName(Stage stage)
{
    return QString::fromLatin1(kValueNames[position(stage)]);
}

template<ProgrammeStage Stage>
QString textForm(Stage stage)
{
    return QString::fromLatin1(enumName<Stage>()) + u'.' + valueName(stage);
}

template<ProgrammeStage Stage>
std::optional<Stage> stageFromName(QStringView name)
{
    for (Stage stage : allStages<Stage>()) {
        // The comparison is exact and case-sensitive: "pro" is found, while the display name "Pro"
        // gives none.
        if (name == QLatin1String(kValueNames[position(stage)]))
            return stage;
    }
    return std::nullopt;
}

template<ProgrammeStage Stage>
QString stageDisplayName(Stage stage)
{
    return QString::fromLatin1(kDisplayNames[position(stage)]);
}

template<ProgrammeStage Stage>
int stageRequiredWins(Stage stage)
{
    return kRequiredWins[position(stage)];
}

template<ProgrammeStage Stage>
std::optional<Stage> stageAfter(Stage stage)
{
    if (stage == Stage::champion)
        return std::nullopt;
    // Adding one stays inside the enum only because champion, the last stage, has returned above;
    // pro (2) becomes champion (3).
    return static_cast<Stage>(position(stage) + 1);
}

// The templates are defined in this source file, so other sources can link only against the
// instantiations made here. A new ladder needs its own line below, and a new shared template a
// line in the macro.
#define TARVEX_INSTANTIATE_STAGE(Stage)                                                                                \
    template QString valueName<Stage>(Stage);                                                                          \
    template QString textForm<Stage>(Stage);                                                                           \
    template std::optional<Stage> stageFromName<Stage>(QStringView);                                                   \
    template QString stageDisplayName<Stage>(Stage);                                                                   \
    template int stageRequiredWins<Stage>(Stage);                                                                      \
    template std::optional<Stage> stageAfter<Stage>(Stage);
TARVEX_INSTANTIATE_STAGE(TXTrainerStage)
TARVEX_INSTANTIATE_STAGE(TXSpreadStage)
TARVEX_INSTANTIATE_STAGE(CatchMeStage)
#undef TARVEX_INSTANTIATE_STAGE

QString ChampionCriteria::formatShot(double value) const
{
    if (decimalScoring)
        return fixedText(value, 1);
    // Cut off, not rounded, so 9.9 shows as 9 and a shot never appears to have reached the next
    // ring.
    return QString::number(qint64(std::trunc(value)));
}

QString ChampionCriteria::toString() const
{
    // The required average is derived from the total over 60 shots, so 632 prints as 10.53.
    return QStringLiteral("ChampionCriteria(minPerShot: %1, minTotal: %2, requiredAvg: %3, scoring: %4)")
        .arg(realText(minPerShot), realText(minTotal), fixedText(minTotal / 60.0, 2),
             decimalScoring ? QStringLiteral("decimal") : QStringLiteral("integer"));
}

namespace TXTrainerStageExtension {

QString displayName(TXTrainerStage stage)
{
    return stageDisplayName(stage);
}

int requiredWins(TXTrainerStage stage)
{
    return stageRequiredWins(stage);
}

std::optional<TXTrainerStage> nextStage(TXTrainerStage stage)
{
    return stageAfter(stage);
}

// Pro and champion have equal thresholds for each event; what sets champion apart is
// getChampionCriteria, which gives none for the other stages.
double getScoreThreshold(TXTrainerStage stage, EventType event)
{
    return kScoreThresholds[position(stage)][eventPosition(event)];
}

std::optional<ChampionCriteria> getChampionCriteria(TXTrainerStage stage, EventType event)
{
    if (stage != TXTrainerStage::champion)
        return std::nullopt;
    const ChampionRow &row = kChampionRows[eventPosition(event)];
    // The per-shot minimum is looked up rather than stored again, so a change to the champion row
    // of kScoreThresholds changes the criteria too.
    return ChampionCriteria{getScoreThreshold(TXTrainerStage::champion, event), row.minTotal, 60, row.decimalScoring};
}

} // namespace TXTrainerStageExtension

namespace TXSpreadStageExtension {

QString displayName(TXSpreadStage stage)
{
    return stageDisplayName(stage);
}

int requiredWins(TXSpreadStage stage)
{
    return stageRequiredWins(stage);
}

std::optional<TXSpreadStage> nextStage(TXSpreadStage stage)
{
    return stageAfter(stage);
}

double getSpreadThreshold(TXSpreadStage stage, EventType event)
{
    // Air rifle alone has its own limits; the remaining events share one set.
    return event == EventType::airRifle10m ? kSpreadAirRifle[position(stage)] : kSpreadOther[position(stage)];
}

} // namespace TXSpreadStageExtension

namespace CatchMeStageExtension {

QString displayName(CatchMeStage stage)
{
    return stageDisplayName(stage);
}

int minVirtualShots(CatchMeStage stage)
{
    return kMinVirtualShots[position(stage)];
}

int maxVirtualShots(CatchMeStage stage)
{
    return kMaxVirtualShots[position(stage)];
}

int requiredWins(CatchMeStage stage)
{
    return stageRequiredWins(stage);
}

std::optional<CatchMeStage> nextStage(CatchMeStage stage)
{
    return stageAfter(stage);
}

double getBaseTargetScore(CatchMeStage stage, EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return kBaseTargetAirPistol[position(stage)];
    case EventType::airRifle10m:
        return kBaseTargetAirRifle[position(stage)];
    default:
        // For the remaining events the stage makes no difference: the base is 470 at each one.
        return kBaseTargetOther;
    }
}

double getDelta(CatchMeStage stage, EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return kDeltaAirPistol[position(stage)];
    case EventType::airRifle10m:
        return kDeltaAirRifle[position(stage)];
    default:
        return kDeltaOther;
    }
}

double get10Radius(CatchMeStage, EventType event)
{
    return event == EventType::airRifle10m ? 2.5 : 8.0;
}

int getVirtualShotCount(CatchMeStage stage)
{
    // The upper bound of bounded() is exclusive, hence the + 1: beginner draws 7 to 12, champion 3
    // to 7. Each call draws anew, so a caller that needs the same count again has to keep it.
    return int(QRandomGenerator::global()->bounded(minVirtualShots(stage), maxVirtualShots(stage) + 1));
}

// Shifts the base target by the number of virtual shots, from 5 above it at the stage's minimum
// count down to 5 below at its maximum. For a pro in air pistol (base 560, 3 to 7 shots) that is
// 565 for 3 shots and 555 for 7. A count outside the stage's range is not clamped and carries on
// along the same line.
double getProRataTargetScore(CatchMeStage stage, EventType event, int count)
{
    const int lo = minVirtualShots(stage);
    const int hi = maxVirtualShots(stage);
    // The step as count * 10 / span, so that a half step (562.5) is exact before it is rounded.
    const double step = double(count - lo) * 10.0 / double(hi - lo);
    // std::round takes halves away from zero: a pro's 4 shots in air pistol give a step of 2.5,
    // and 562.5 becomes 563.
    return std::round(getBaseTargetScore(stage, event) + 5.0 - step);
}

// Spreads the target over 60 shots and takes off the stage's delta. A pro in air pistol without a
// given target gets 560 / 60 - 0.7, about 8.63; with a pro-rata target of 563 it is about 8.68.
double getVirtualShotAvg(CatchMeStage stage, EventType event, std::optional<double> targetScore)
{
    return targetScore.value_or(getBaseTargetScore(stage, event)) / 60.0 - getDelta(stage, event);
}

} // namespace CatchMeStageExtension
