/*
 * Holds the stage table and the series arithmetic of the 25 m events. Names, labels, times,
 * colours and icons come from one row per stage, while the match rules turn an event, a format and
 * a series number into a stage, a range or a total. seriesRangeForStage and stageFor25mSeries
 * state the same split from opposite sides, so a change to one has to be made in the other and in
 * the totals. Nothing is remembered between calls; the caller passes in the current stage.
 */
#include "rules/stage_25m.h"

#include <algorithm>
#include <iterator>

namespace {

// A row is found by its position alone, so a stage added to or moved in StageType25m needs the
// same change in kStages.
struct StageRow
{
    const char *name;
    const char *displayName;
    const char *shortLabel;
    int seconds;
    unsigned colour;
    StageIcon25m icon;
};

// In the order of StageType25m.
constexpr StageRow kStages[] = {
    {"sighting", "Sighting", "SIG", 300, 0x3B82F6, StageIcon25m::precision},
    {"precision150s", "150 Seconds", "150s", 150, 0x3B82F6, StageIcon25m::precision},
    {"timed20s", "20 Seconds", "20s", 20, 0xF59E0B, StageIcon25m::timer},
    {"rapid10s", "10 Seconds", "10s", 10, 0xEF4444, StageIcon25m::lightning},
    {"precision240s", "Precision (4 min)", "240s", 240, 0x8B5CF6, StageIcon25m::precision},
    {"rapid3s", "Rapid (3s)", "3s", 3, 0xEC4899, StageIcon25m::lightning},
    {"rapidFire8s", "8 Seconds", "8s", 8, 0x10B981, StageIcon25m::timer},
    {"rapidFire6s", "6 Seconds", "6s", 6, 0xF59E0B, StageIcon25m::timer},
    {"rapidFire4s", "4 Seconds", "4s", 4, 0xEF4444, StageIcon25m::lightning},
};

const StageRow &stageRow(StageType25m stage)
{
    // The unsigned cast turns a negative value into a huge one, so the single bound check below
    // catches both ends and falls back to the sighting row.
    const auto i = static_cast<std::size_t>(stage);
    return kStages[i < std::size(kStages) ? i : 0];
}

// Both lists are indexed by the enum's value and must keep its order; the first entry also stands
// in for a value out of range.
constexpr const char *kPhaseNames[] = {"idle",           "load",          "ready",         "red",    "green",
                                       "seriesComplete", "stageComplete", "matchComplete", "stopped"};
constexpr const char *kFormatNames[] = {"practice", "match30", "match60"};

template<std::size_t N>
QString nameAt(const char *const (&names)[N], int i)
{
    return QString::fromLatin1(i >= 0 && std::size_t(i) < N ? names[i] : names[0]);
}

// The rapid-fire event shoots each stage in a pair of series: 8 s, 6 s, 4 s in every course of 30.
StageType25m rapidFireStageOf(int n)
{
    // The place in the course of six, halved, gives the pair: series 9 goes 8, 2, 1 and so is shot
    // at 6 s. Adding 6 before the second remainder is needed for n below 1, where C++ gives a
    // negative one; n = 0 becomes 5 and lands in the 4 s pair.
    switch (((n - 1) % 6 + 6) % 6 / 2) {
    case 0:
        return StageType25m::rapidFire8s;
    case 1:
        return StageType25m::rapidFire6s;
    default:
        return StageType25m::rapidFire4s;
    }
}

bool isMatchFormat(std::optional<MatchMode25mStandard> format)
{
    // An empty optional equals neither value, so a missing format and practice both give false.
    return format == MatchMode25mStandard::match30 || format == MatchMode25mStandard::match60;
}

} // namespace

QString valueName(StageType25m value) { return QString::fromLatin1(stageRow(value).name); }
QString valueName(CompetitionPhase25m value) { return nameAt(kPhaseNames, int(value)); }
QString valueName(MatchMode25mStandard value) { return nameAt(kFormatNames, int(value)); }
QString textForm(StageType25m value) { return QStringLiteral("StageType25m.") + valueName(value); }
QString textForm(CompetitionPhase25m value) { return QStringLiteral("CompetitionPhase25m.") + valueName(value); }
QString textForm(MatchMode25mStandard value) { return QStringLiteral("MatchMode25mStandard.") + valueName(value); }

QString formatLabel(MatchMode25mStandard format)
{
    switch (format) {
    case MatchMode25mStandard::match30:
        return QStringLiteral("30-Shot Match");
    case MatchMode25mStandard::match60:
        return QStringLiteral("60-Shot Match");
    case MatchMode25mStandard::practice:
        break;
    }
    return QStringLiteral("Practice");
}

namespace StageType25mExtension {
QString displayName(StageType25m stage) { return QString::fromUtf8(stageRow(stage).displayName); }
QString shortLabel(StageType25m stage) { return QString::fromLatin1(stageRow(stage).shortLabel); }
int greenTimeSeconds(StageType25m stage) { return stageRow(stage).seconds; }
unsigned colour(StageType25m stage) { return stageRow(stage).colour; }
StageIcon25m icon(StageType25m stage) { return stageRow(stage).icon; }
} // namespace StageType25mExtension

MatchMode25mStandard format25mForMode(MatchMode mode)
{
    switch (mode) {
    case MatchMode::match60:
        return MatchMode25mStandard::match60;
    case MatchMode::match40:
        return MatchMode25mStandard::match30;
    // Finals end up here too, so with this format stageFor25mSeries leaves their stage alone and
    // totalSeriesFor25mMatch has to look at the mode itself.
    default:
        return MatchMode25mStandard::practice;
    }
}

StageType25m initialStage25m(EventType event, MatchMode mode)
{
    const bool final = mode == MatchMode::finals;
    if (isSportsPistolFormat(event))
        return final ? StageType25m::rapid3s : StageType25m::precision240s;
    if (event == EventType::rapidFire25m)
        return final ? StageType25m::rapidFire4s : StageType25m::rapidFire8s;
    return final ? StageType25m::rapid10s : StageType25m::precision150s;
}

SeriesRange25m seriesRangeForStage(EventType event, std::optional<MatchMode25mStandard> format, StageType25m stage,
                                   int series)
{
    if (!isMatchFormat(format))
        return {1, 999};
    const bool full = format == MatchMode25mStandard::match60;
    if (isSportsPistolFormat(event)) {
        const int half = full ? 6 : 3;
        return stage == StageType25m::rapid3s ? SeriesRange25m{half + 1, 2 * half} : SeriesRange25m{1, half};
    }
    if (event == EventType::rapidFire25m) {
        // Integer division drops to the odd number that starts the pair: series 4 gives 3 / 2 * 2
        // + 1 = 3, so 3 to 4. A series below 1 counts as 1, and the stage argument plays no part.
        const int first = (std::max(series, 1) - 1) / 2 * 2 + 1;
        return {first, first + 1};
    }
    // Three blocks of equal length: 1-4, 5-8 and 9-12 with 60 shots, 1-2, 3-4 and 5-6 with 30. A
    // stage other than the two named below gets the first block.
    const int block = full ? 4 : 2;
    switch (stage) {
    case StageType25m::timed20s:
        return {block + 1, 2 * block};
    case StageType25m::rapid10s:
        return {2 * block + 1, 3 * block};
    default:
        return {1, block};
    }
}

StageType25m stageFor25mSeries(EventType event, std::optional<MatchMode25mStandard> format, int n, StageType25m current)
{
    if (!isMatchFormat(format))
        return current;
    const bool full = format == MatchMode25mStandard::match60;
    // The rapid stage starts at series 7 of the 60-shot format and at 4 of the 30-shot one;
    // numbers past the end stay in it.
    if (isSportsPistolFormat(event))
        return n > (full ? 6 : 3) ? StageType25m::rapid3s : StageType25m::precision240s;
    if (event == EventType::rapidFire25m)
        return rapidFireStageOf(n);
    if (full)
        return n <= 4 ? StageType25m::precision150s : n <= 8 ? StageType25m::timed20s : StageType25m::rapid10s;
    return n < 3 ? StageType25m::precision150s : n <= 4 ? StageType25m::timed20s : StageType25m::rapid10s;
}

int totalSeriesFor25mMatch(EventType event, std::optional<MatchMode25mStandard> format, MatchMode mode)
{
    // Tested before the format, because format25mForMode gives a final the practice format, which
    // would yield the open-ended count.
    if (mode == MatchMode::finals)
        return event == EventType::rapidFire25m ? kRapidFireFinalSeries25m : kFinalSeries25m;
    if (format == MatchMode25mStandard::match60)
        return 12;
    if (format == MatchMode25mStandard::match30)
        return 6;
    return kOpenEnded25mSeries;
}

bool startDialogOffersChoice25m(std::optional<MatchMode25mStandard> format, MatchMode mode)
{
    return format.value_or(MatchMode25mStandard::practice) == MatchMode25mStandard::practice
           && mode != MatchMode::finals;
}

QList<StageType25m> stagesOffered25m(EventType event)
{
    if (event == EventType::rapidFire25m)
        return {StageType25m::rapidFire8s, StageType25m::rapidFire6s, StageType25m::rapidFire4s};
    if (isSportsPistolFormat(event))
        return {StageType25m::precision240s, StageType25m::rapid3s};
    return {StageType25m::precision150s, StageType25m::timed20s, StageType25m::rapid10s};
}
