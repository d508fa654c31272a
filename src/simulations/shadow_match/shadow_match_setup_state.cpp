/*
 * Backs the duel's setup screen with tier rows, the chosen tier's opponents and the texts of the
 * selected one. Data arrive through loaded(), which recounts the tiers and then loads opponents;
 * picking a tier reloads that list, while picking or shuffling an opponent only moves m_selected.
 * That index points into m_opponents and is read without a range check, so loadOpponents() must
 * always replace the two together. startMatch() puts the selected record into a match config and
 * passes it to launch().
 */
#include "simulations/shadow_match/shadow_match_setup_state.h"

#include "simulations/shared/competition_data_service.h"
#include "core/random_source.h"
#include "simulations/shared/simulation_match.h"
#include "simulations/shared/score_text.h"
#include "simulations/shared/simulation_palette.h"

namespace {

struct Tier
{
    const char *name;
    QColor color;
    const char *icon;
    const char *description;
};

// A tier index is a position in this array, so the order here is the order of the picker. The
// names are also lookup keys: they are compared as exact text with the level names of the
// difficulty file.
const Tier kTiers[] = {
    {"Beginner", SimulationPalette::kWon, "person", "Club-level shooters"},
    {"Amateur", SimulationPalette::kOrange, "fitnessCenter", "National-level shooters"},
    {"Pro", SimulationPalette::kBlue, "trackChanges", "International competitors"},
    {"Elite", SimulationPalette::kPurple, "militaryTech", "World-class athletes"},
    {"Champion", SimulationPalette::kLevel, "emojiEvents", "Olympic medalists & World Champions"},
};

} // namespace

ShadowMatchSetupState::ShadowMatchSetupState(CompetitionDataService &data, RandomSource &random, Player player, QObject *parent)
    : SimulationSetupState(data, std::move(player), parent),
      m_random(random),
      m_tiers(new SimulationRowsModel({"name", "iconName", "tint", "description", "count", "label"}, this)),
      m_opponentRows(new SimulationRowsModel({"nation", "name", "total", "label"}, this))
{
    // Gives the picker its rows before the data arrive; until the service has loaded, the counts
    // are 0, and loaded() sets them again.
    refreshTiers();
}

QString ShadowMatchSetupState::eventCodeFor(const Player &player) { return simulationEventCode(player); }

const QStringList &ShadowMatchSetupState::tierNames()
{
    // Built once, in array order, so an index into this list is also an index into kTiers.
    static const QStringList kNames = [] {
        QStringList names;
        for (const Tier &t : kTiers)
            names << QString::fromLatin1(t.name);
        return names;
    }();
    return kNames;
}

QColor ShadowMatchSetupState::tierColor() const
{
    // tierIndex() is -1 when m_tier matches no name, which would read before the array.
    const int i = tierIndex();
    return i >= 0 ? kTiers[i].color : SimulationPalette::kBlue;
}

void ShadowMatchSetupState::refreshTiers()
{
    QList<QVariantMap> rows;
    for (const Tier &t : kTiers) {
        const QString name = QString::fromLatin1(t.name);
        const int count = m_data.getPlayableAthleteCount(m_eventCode, name);
        // The keys repeat the role names given to the model in the constructor; a new role has to
        // be added in both places.
        rows << QVariantMap{{"name", name},
                            {"iconName", QString::fromLatin1(t.icon)},
                            {"tint", t.color},
                            {"description", QStringLiteral("%1 (%2 athletes)").arg(QString::fromLatin1(t.description)).arg(count)},
                            {"count", count},
                            {"label", QStringLiteral("%1 (%2)").arg(name).arg(count)}};
    }
    m_tiers->setRows(rows);
}

void ShadowMatchSetupState::loaded()
{
    refreshTiers();
    loadOpponents();
}

void ShadowMatchSetupState::loadFailed(const QString &error)
{
    setError(QStringLiteral("Failed to load competition data: ") + error);
}

void ShadowMatchSetupState::setError(const QString &error)
{
    // An unchanged text emits nothing, so callers that change showsError by other means must emit
    // errorChanged themselves.
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void ShadowMatchSetupState::loadOpponents()
{
    m_opponents = m_data.getOpponentsForDifficulty(m_tier, m_eventCode);
    QList<QVariantMap> rows;
    for (const CompetitorResult &c : m_opponents)
        rows << QVariantMap{{"nation", c.nation}, {"name", c.name}, {"total", c.total},
                            {"label", c.nation + QStringLiteral("  ") + c.name + QLatin1Char(' ') + c.total}};
    // The rows are replaced before the selection is announced, so a view that reacts to
    // opponentChanged finds the new list.
    m_opponentRows->setRows(rows);
    if (m_opponents.isEmpty()) {
        // The selection is dropped before setError() emits, because showsError needs both an error
        // and no selection.
        m_selected.reset();
        setError(QStringLiteral("No opponents with shot data found for %1 level").arg(m_tier));
    } else {
        // The list has at least one entry here, so the bound is never 0.
        m_selected = m_random.bounded(int(m_opponents.size()));
        setError(QString());
    }
    emit opponentChanged();
    // showsError notifies through errorChanged but also depends on m_selected, so the signal is
    // sent even if setError() found the same text.
    emit errorChanged();
}

// An index outside the tiers is ignored. Choosing the current tier again is not filtered out: it
// reloads the list and draws a new random opponent.
void ShadowMatchSetupState::selectTier(int index)
{
    if (index < 0 || index >= tierNames().size())
        return;
    m_tier = tierNames().at(index);
    emit tierChanged();
    loadOpponents();
}

void ShadowMatchSetupState::selectOpponent(int index)
{
    if (index < 0 || index >= m_opponents.size())
        return;
    m_selected = index;
    emit opponentChanged();
}

void ShadowMatchSetupState::shuffleOpponent()
{
    if (m_opponents.isEmpty())
        return;
    // The draw covers the whole list, so it can land on the opponent already selected.
    m_selected = m_random.bounded(int(m_opponents.size()));
    emit opponentChanged();
}

std::optional<CompetitorResult> ShadowMatchSetupState::selectedOpponent() const
{
    return m_selected ? std::optional(m_opponents.at(*m_selected)) : std::nullopt;
}

QString ShadowMatchSetupState::opponentName() const { return m_selected ? m_opponents.at(*m_selected).name : QString(); }

QString ShadowMatchSetupState::opponentLine() const
{
    if (!m_selected)
        return {};
    // A nation of KOR and a rank of 3 give the nation, a bullet and "Rank #3".
    const CompetitorResult &c = m_opponents.at(*m_selected);
    return c.nation + QStringLiteral("  \u2022  Rank #") + QString::number(c.rank);
}

QString ShadowMatchSetupState::opponentTotal() const { return m_selected ? m_opponents.at(*m_selected).total : QString(); }

QStringList ShadowMatchSetupState::opponentSeries() const
{
    QStringList out;
    if (m_selected) {
        // The same test as ShadowMatchService::isIntegerScoring(), so the series follow the
        // scoring rule of the duel.
        const bool integerScoring = simulationEvent(m_eventCode) == EventType::airPistol10m;
        for (double s : m_opponents.at(*m_selected).series)
            out << simulationScoreText(s, integerScoring);
    }
    return out;
}

QString ShadowMatchSetupState::opponentShots() const
{
    return m_selected ? QString::number(m_opponents.at(*m_selected).numShots) + QStringLiteral(" shots with per-shot coordinates")
                      : QString();
}

void ShadowMatchSetupState::startMatch()
{
    // A copy of the record, so the config does not depend on m_opponents, which the next tier
    // change replaces.
    const std::optional<CompetitorResult> opponent = selectedOpponent();
    if (!opponent)
        return;
    MatchConfig config = simulationMatchConfig(MatchMode::shadowMatch, m_player, m_eventCode);
    config.shadowMatchOpponent = *opponent;
    launch(config);
}
