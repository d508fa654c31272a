/*
 * Offers the tiers of the player's event as a list of choices and turns the chosen one into a
 * match configuration. loadChoices() stores the levels and builds one row for each, chose()
 * remembers the tier and its athlete count, and detailLines() and launchConfig() read that
 * selection. Row indices are used directly as indices into the stored levels, so both lists must
 * keep the same order and length.
 */
#include "simulations/rank_me/rank_me_setup_state.h"

#include "simulations/shared/competition_data_service.h"
#include "simulations/shared/simulation_match.h"
#include "simulations/shared/simulation_palette.h"

namespace {

struct TierMarker
{
    const char *name;
    const char *icon;
    QColor color;
};

// The names are compared exactly, including case, with the level names from the data service; any
// other name gets the neutral marker below.
const TierMarker kMarkers[] = {
    {"Beginner", "school", SimulationPalette::kWon},
    {"Amateur", "sportsSoccer", SimulationPalette::kBlue},
    {"Pro", "workspacePremium", SimulationPalette::kPurple},
    {"Elite", "star", SimulationPalette::kOrange},
    {"Champion", "emojiEvents", QColor(0xF5, 0x9E, 0x0B)},
};
const TierMarker kOtherTier{"", "sportsScore", QColor(0x9E, 0x9E, 0x9E)};

// The returned reference points into the constant tables above, so it stays valid after the call.
const TierMarker &markerOf(const QString &tier)
{
    for (const TierMarker &m : kMarkers) {
        if (tier == QLatin1String(m.name))
            return m;
    }
    return kOtherTier;
}

} // namespace

RankMeSetupState::RankMeSetupState(CompetitionDataService &data, Player player, QObject *parent)
    : ChoiceSetupState(data, std::move(player), parent)
{
}

QString RankMeSetupState::rangeText(const DifficultyLevel &level)
{
    // A missing maximum means an open-ended tier: a minimum of 600 alone reads "600+".
    return level.maxScore ? QStringLiteral("%1 \u2013 %2").arg(level.minScore).arg(*level.maxScore)
                          : QStringLiteral("%1+").arg(level.minScore);
}

QList<QVariantMap> RankMeSetupState::loadChoices()
{
    m_levels = m_data.getDifficultyLevels(m_eventCode);
    QList<QVariantMap> rows;
    for (const DifficultyLevel &level : m_levels) {
        // The count is fetched for each row, so a tier without athletes is still listed with 0;
        // canStart() then keeps it from being started.
        const int count = m_data.getAthleteCount(m_eventCode, level.level);
        const TierMarker &marker = markerOf(level.level);
        rows << QVariantMap{{"iconName", QString::fromLatin1(marker.icon)},
                            {"tint", marker.color},
                            {"title", level.level},
                            {"subtitle", QStringLiteral("Score: %1  |  %2 athletes").arg(rangeText(level)).arg(count)},
                            {"label", QStringLiteral("%1 (%2 athletes)").arg(level.level).arg(count)}};
    }
    return rows;
}

void RankMeSetupState::chose(int index)
{
    m_tier = m_levels.at(index).level;
    m_count = m_data.getAthleteCount(m_eventCode, m_tier);
}

QStringList RankMeSetupState::detailLines() const
{
    // Without a selection there is no valid index for m_levels.at() below.
    if (!hasSelection())
        return {};
    const DifficultyLevel &level = m_levels.at(selectedIndex());
    return {displayName(simulationEvent(m_eventCode)),
            QStringLiteral("%1 athletes in %2 tier (score range: %3)").arg(m_count).arg(m_tier, rangeText(level)),
            QStringLiteral("60 shots  |  6 series of 10  |  75 minutes")};
}

MatchConfig RankMeSetupState::launchConfig() const
{
    MatchConfig config = simulationMatchConfig(MatchMode::rankMe, m_player, m_eventCode);
    // The tier name travels in the configuration; the ranking session refuses to start without it
    // and uses it to fetch the field.
    config.difficultyLevel = m_tier;
    return config;
}
