/*
 * Keeps the athletes of one tier from startSession() until clearSession() and ranks a shooter
 * among them on request. Ranking works on a fresh list of entries, so the stored field stays as it
 * was and can be ranked again.
 */
#include "simulations/rank_me/rank_me_service.h"

#include "core/app_logger.h"

namespace {

const QString kTag = QStringLiteral("RankMe");

} // namespace

QString RankMeResult::userTotalDisplay() const
{
    return RankMeService::totalWithInnerTens(userTotal, userInnerTens, isAirPistol);
}

RankMeService::RankMeService(QObject *parent) : QObject(parent) {}

bool RankMeService::startSession(const QList<DifficultyAthlete> &athletes, const QString &tier, const QString &eventCode,
                                 const QString &eventName)
{
    // This check comes before the first assignment, so a refused start leaves an earlier session
    // intact.
    if (athletes.isEmpty()) {
        AppLogger::log(QStringLiteral("Cannot start Zuda Ra: no athletes in tier"), {.tag = kTag, .level = LogLevel::error});
        return false;
    }
    m_difficultyLevel = tier;
    m_eventName = eventName;
    m_athletes = athletes;
    // A start during a running session replaces the field without a signal, because the active
    // flag does not change. The new values are in place before listeners are told.
    if (!m_active) {
        m_active = true;
        emit activeChanged();
    }
    AppLogger::log(QStringLiteral("Zuda Ra started: %1 tier, %2 (%3 athletes)").arg(tier, eventCode).arg(athletes.size()),
                   {.tag = kTag});
    return true;
}

RankMeResult RankMeService::calculateRanking(EventType event, int innerTens, const QString &name, const QString &country,
                                             const QList<double> &seriesTotals, double total) const
{
    const bool airPistol = event == EventType::airPistol10m;
    QList<RankMeEntry> entries;
    entries.reserve(m_athletes.size() + 1);
    for (const DifficultyAthlete &a : m_athletes)
        entries.append({a.name, a.nation, a.totalNumeric, a.innerTens, a.total, a.series, false, 0});
    // The shooter joins as an ordinary entry, marked by the true flag. The trailing 0 is a
    // placeholder rank that rankEntries() fills in.
    entries.append({name, country, total, innerTens, totalWithInnerTens(total, innerTens, airPistol), seriesTotals, true, 0});

    rankEntries(entries);

    RankMeResult r;
    // The shooter's position is looked up after ranking, since the sort may have moved the entry.
    r.userRank = entries.at(userIndex(entries)).rank;
    // The count includes the shooter: 40 athletes give a field of 41.
    r.totalAthletes = int(entries.size());
    r.userTotal = total;
    r.userInnerTens = innerTens;
    r.userName = name;
    r.eventName = m_eventName;
    r.difficultyLevel = m_difficultyLevel;
    r.isAirPistol = airPistol;
    r.entries = entries;
    AppLogger::log(QStringLiteral("Zuda Ra result: Rank %1/%2 in %3, Score %4").arg(r.userRank).arg(r.totalAthletes).arg(m_difficultyLevel).arg(total),
                   {.tag = kTag});
    return r;
}

void RankMeService::clearSession()
{
    // The data is emptied before activeChanged, so a listener reacting to the signal no longer
    // sees the old field.
    m_difficultyLevel.clear();
    m_eventName.clear();
    m_athletes.clear();
    if (m_active) {
        m_active = false;
        emit activeChanged();
    }
}
