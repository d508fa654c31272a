/*
 * Lists the recorded competitions to choose from and turns the chosen one into a match
 * configuration. loadChoices fills the list, chose looks up the player's event in the picked
 * competition, and launchConfig passes on the file. The stored competitions and the rows shown
 * share one order, which is what lets an index lead back to a file.
 */
#include "simulations/championship_sim/championship_sim_setup_state.h"

#include "simulations/shared/competition_data_service.h"
#include "simulations/shared/simulation_match.h"
#include "simulations/shared/simulation_palette.h"

ChampionshipSimSetupState::ChampionshipSimSetupState(CompetitionDataService &data, Player player, QObject *parent)
    : ChoiceSetupState(data, std::move(player), parent)
{
}

QString ChampionshipSimSetupState::competitionIcon(const QString &name)
{
    // Tested before "Championship", so a name holding both words gets the trophy; the match is
    // case-sensitive. competitionColor tests in the same order, which keeps symbol and colour
    // paired.
    if (name.contains(QLatin1String("Olympic")))
        return QStringLiteral("emojiEvents");
    return name.contains(QLatin1String("Championship")) ? QStringLiteral("militaryTech") : QStringLiteral("sportsScore");
}

QColor ChampionshipSimSetupState::competitionColor(const QString &name)
{
    if (name.contains(QLatin1String("Olympic")))
        return QColor(0xF5, 0x9E, 0x0B);
    return name.contains(QLatin1String("Championship")) ? SimulationPalette::kPurple : SimulationPalette::kBlue;
}

QList<QVariantMap> ChampionshipSimSetupState::loadChoices()
{
    m_competitions = m_data.getCompetitions();
    QList<QVariantMap> rows;
    for (const auto &[file, info] : m_competitions) {
        // The year is the first four characters of the start date, so "2024-07-27" shows as 2024.
        rows << QVariantMap{{"iconName", competitionIcon(info.name)},
                            {"tint", competitionColor(info.name)},
                            {"title", info.name},
                            {"subtitle", QStringLiteral("%1, %2 (%3)").arg(info.city, info.country, info.startDate.left(4))},
                            {"label", info.name + QStringLiteral(" \u2014 ") + info.city}};
    }
    return rows;
}

void ChampionshipSimSetupState::chose(int index)
{
    // Set first because both lookups below use it. An event that is not found leaves the name
    // unset and the title blank, and a count of 0 keeps canStart false.
    m_file = m_competitions.at(index).first;
    m_competitorCount = int(m_data.getQualificationField(m_file, m_eventCode).size());
    const std::optional<CompetitionEvent> event = m_data.getEvent(m_file, m_eventCode);
    m_eventName = event ? std::optional(event->name) : std::nullopt;
}

QStringList ChampionshipSimSetupState::detailLines() const
{
    if (!hasSelection())
        return {};
    return {QStringLiteral("%1 competitors in qualification field").arg(m_competitorCount)};
}

MatchConfig ChampionshipSimSetupState::launchConfig() const
{
    MatchConfig config = simulationMatchConfig(MatchMode::championshipSim, m_player, m_eventCode);
    // The session refuses to start without this file, as it names the competition whose field is
    // loaded.
    config.competitionFile = m_file;
    return config;
}
