/*
 * Keeps a copy of one event's qualification field and computes where a shooter's total would have
 * placed in it. startSession fills the state, calculateFinalRanking reads it without changing it,
 * and clearSession empties it, so ranking has to come before clearing. Totals are compared through
 * tenths, while the gap to the finals is a plain difference.
 */
#include "simulations/championship_sim/championship_sim_service.h"

#include "core/app_logger.h"
#include "core/text_format.h"
#include "simulations/shared/ranking.h"
#include "simulations/shared/simulation_match.h"

#include <algorithm>

namespace {

const QString kTag = QStringLiteral("ChampionshipSim");
// Serves both as the last rank that reaches the finals and, less one, as the index of the eighth
// stored entry.
constexpr int kFinalsPlaces = 8;

} // namespace

QString ChampSimResult::userTotalDisplay() const
{
    return totalWithInnerTens(userTotal, userInnerTens, isIntegerScoring);
}

ChampionshipSimService::ChampionshipSimService(QObject *parent) : QObject(parent) {}

bool ChampionshipSimService::startSession(const CompetitionData &data, const QString &code)
{
    const auto event = std::find_if(data.events.begin(), data.events.end(), [&code](const CompetitionEvent &e) { return e.code == code; });
    // The end test must stay first, because the second condition dereferences the iterator.
    if (event == data.events.end() || !event->qualification) {
        AppLogger::log(QStringLiteral("No qualification data for event ") + code, {.tag = kTag, .level = LogLevel::error});
        return false;
    }
    // The field and names are copied, so `data` need not outlive this call.
    m_field = event->qualification->competitors;
    m_competitionName = data.competition.name;
    m_competitionCity = data.competition.city;
    m_eventName = event->name;
    // Starting again while active swaps the field without a signal, since the active flag does not
    // change.
    if (!m_active) {
        m_active = true;
        emit activeChanged();
    }
    AppLogger::log(QStringLiteral("Vozuzaveduve Voz started: %1 \u2014 %2 (%3 competitors)")
                       .arg(m_competitionName, m_eventName)
                       .arg(m_field.size()),
                   {.tag = kTag});
    return true;
}

int ChampionshipSimService::calculateRank(double userTotal) const
{
    // Only strictly higher totals count, so a tie takes the better place: in a field of 580, 578,
    // 578 and 575, a 578 has one above it and places second.
    return 1 + int(std::count_if(m_field.begin(), m_field.end(),
                                 [&](const CompetitorResult &c) { return tenths(c.totalNumeric) > tenths(userTotal); }));
}

ChampSimResult ChampionshipSimService::calculateFinalRanking(double userTotal, int userInnerTens, bool isIntegerScoring,
                                                             const QString &userName, const QString &userCountry,
                                                             const QList<double> &userSeriesTotals) const
{
    ChampSimResult r;
    r.userTotal = userTotal;
    r.userInnerTens = userInnerTens;
    r.competitionName = m_competitionName;
    r.competitionCity = m_competitionCity;
    r.eventName = m_eventName;
    r.isIntegerScoring = isIntegerScoring;
    r.userName = userName;
    r.userCountry = userCountry;
    r.userSeriesTotals = userSeriesTotals;
    // With no field the result keeps its defaults: place 1 of 1, 100 percent beaten, finals made
    // and no gap. This also keeps the division below away from zero.
    if (m_field.isEmpty())
        return r;

    r.field = m_field;
    r.place = calculateRank(userTotal);
    r.totalCompetitors = int(m_field.size()) + 1;
    // Relies on the field being stored best first. If the eighth entry has 576, a 574 gives -2;
    // with fewer than eight entries there is no such index and the gap stays 0.
    r.finalsGap = m_field.size() >= kFinalsPlaces ? userTotal - m_field.at(kFinalsPlaces - 1).totalNumeric : 0.0;
    const auto beaten = std::count_if(m_field.begin(), m_field.end(),
                                      [&](const CompetitorResult &c) { return tenths(c.totalNumeric) < tenths(userTotal); });
    // Ties are not counted as beaten: in a field of 40 with 30 lower totals and 2 equal ones the
    // share is 75 percent.
    r.percentileBeaten = double(beaten) / double(m_field.size()) * 100.0;
    r.madeFinals = r.place <= kFinalsPlaces;
    AppLogger::log(QStringLiteral("Vozuzaveduve Voz result: Rank %1/%2, Score %3, Finals gap: %4")
                       .arg(r.place)
                       .arg(r.totalCompetitors)
                       .arg(userTotal)
                       .arg(fixedText(r.finalsGap, 1)),
                   {.tag = kTag});
    return r;
}

void ChampionshipSimService::clearSession()
{
    m_field.clear();
    m_competitionName.clear();
    m_competitionCity.clear();
    m_eventName.clear();
    // The signal comes after the fields are emptied, so listeners find no old field; clearing an
    // inactive service emits nothing.
    if (m_active) {
        m_active = false;
        emit activeChanged();
    }
}
