/*
 * Expands the mode table into one array of traits and answers from it the questions that depend on
 * mode and event: a match's names, the series its grid shows and whether decimals appear. The
 * array is built on first use and then only read, and modeTraits is the way into it for the other
 * functions. Those apply their event exceptions first and fall back to the mode's row or the
 * caller's figure.
 */
#include "rules/mode_traits.h"

#include "rules/stage_25m.h"

#include <algorithm>
#include <array>

namespace {

// The figures that follow the names and flags: required shots, series (10 m / 50 m and 25 m),
// review pages and the history's mode.
struct Counts
{
    // Filled by position from the braced group in a table row: in {60, 6, 12, 3, ...} the 12 is
    // the 25 m series. Swapped numbers still compile.
    int requiredShots;
    int series;
    int series25m;
    int reviewPages;
    MatchMode historyMode;
};

ModeTraits row(MatchMode mode, const char *label, const char *welcome, const char *maxShots, bool grows, bool final,
               bool issf, const char *nameWithoutPlayer, bool shots, bool switches, Counts counts,
               bool freePractice = false, bool calibrates = false)
{
    // Also positional, in the order of ModeTraits' members. The two trailing defaulted flags of a
    // table row move ahead of the player-less name here, so a new member needs its place in both
    // lists.
    return {mode,
            QString::fromUtf8(label),
            QString::fromUtf8(welcome),
            QString::fromUtf8(maxShots),
            grows,
            final,
            issf,
            freePractice,
            calibrates,
            QString::fromUtf8(nameWithoutPlayer),
            shots,
            switches,
            counts.requiredShots,
            counts.series,
            counts.series25m,
            counts.reviewPages,
            counts.historyMode};
}

const std::array<ModeTraits, kMatchModeCount> &table()
{
    // One row per mode of the mode table (rules/mode_table.h), in MatchMode order.
#define TARVEX_MODE_TRAITS_ROW(value, ...) row(MatchMode::value, __VA_ARGS__),
    // Too many rows fail to compile, but too few leave empty traits at the end, so kMatchModeCount
    // has to equal the number of rows.
    static const std::array<ModeTraits, kMatchModeCount> rows{TARVEX_MATCH_MODES(TARVEX_MODE_TRAITS_ROW)};
#undef TARVEX_MODE_TRAITS_ROW
    return rows;
}

} // namespace

const ModeTraits &modeTraits(MatchMode mode)
{
    return table()[std::size_t(mode)];
}

QString matchLabel(MatchMode mode, std::optional<EventType> event)
{
    if (mode == MatchMode::match40 && event) {
        if (*event == EventType::rifle3P50m)
            return QStringLiteral("Half Match");
        if (*event == EventType::freePistol50m || is25mEvent(*event))
            return QStringLiteral("30 Shot Match");
    }
    return modeTraits(mode).label;
}

QString welcomeLabel(MatchMode mode, std::optional<EventType> event)
{
    const ModeTraits &traits = modeTraits(mode);
    const QString name = matchLabel(mode, event);
    if (name == traits.label)
        return traits.welcomeLabel;
    // The welcome says "<label> match" itself: "Half match", not "Half Match match".
    const QString suffix = QStringLiteral(" Match");
    // "Half Match" becomes "Half" and "30 Shot Match" becomes "30 Shot".
    return name.endsWith(suffix) ? name.chopped(suffix.size()) : name;
}

int gridSeriesCount(MatchMode mode, std::optional<EventType> event, int seriesShot, int maxPracticeSeries,
                    int matchSeriesCount)
{
    // maxPracticeSeries must be at least 6, since std::clamp is undefined when its bounds cross.
    if (mode == MatchMode::practice)
        return std::clamp(seriesShot, 6, maxPracticeSeries);
    if (mode == MatchMode::finals && event && is25mEvent(*event))
        return totalSeriesFor25mMatch(*event, format25mForMode(mode), mode);
    if (event && is25mEvent(*event))
        return modeTraits(mode).seriesCount25m;
    return matchSeriesCount;
}

bool decimalScoresShown(MatchMode mode, std::optional<EventType> sessionEvent, std::optional<EventType> presetEvent,
                        std::optional<EventType> playerEvent, bool playerShootsAirPistol)
{
    const bool final = modeTraits(mode).isFinal;
    if (playerEvent == EventType::freePistol50m)
        return false;
    if (sessionEvent == EventType::rifle3P50m && !final)
        return false;
    // A preset event settles the matter alone: with any event but the air pistol, the player's own
    // event and record are not consulted.
    const bool airPistolShooter = presetEvent ? *presetEvent == EventType::airPistol10m
                                              : playerEvent == EventType::airPistol10m || playerShootsAirPistol;
    if (airPistolShooter)
        return final;
    return true;
}
