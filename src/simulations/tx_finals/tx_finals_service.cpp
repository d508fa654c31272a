/*
 * Replays a recorded final beside the shooter's live score and decides who goes out in each round.
 * startSession gives the shooter and the finalists their totals and orders the finalists into an
 * elimination schedule. For each round the caller brings the finalists' shots and the shooter's
 * total up to date first, then calls checkElimination, which compares the totals as they stand.
 * Totals, used counts and eliminations are tied together by string keys: kUserKey for the shooter,
 * opponentKey for a finalist. The order and length of m_eliminated give the rounds and the
 * placements, so entries must only be appended to it during a session.
 */
#include "simulations/tx_finals/tx_finals_service.h"

#include "core/app_logger.h"
#include "core/text_format.h"
#include "simulations/shared/simulation_match.h"
#include "rules/decimal_total.h"

#include <algorithm>

namespace {

const QString kTag = QStringLiteral("TXFinals");
constexpr int kFinalists = 7;
constexpr int kRounds = 6;

void log(const QString &message, LogLevel level = LogLevel::info)
{
    AppLogger::log(message, {.tag = kTag, .level = level});
}

template <typename V>
const V *findIn(const QList<std::pair<QString, V>> &rows, const QString &key)
{
    for (const auto &[k, v] : rows) {
        if (k == key)
            return &v;
    }
    return nullptr;
}

} // namespace

QString TXFinalsResult::medalText() const
{
    switch (placement) {
    case 1:
        return QStringLiteral("GOLD");
    case 2:
        return QStringLiteral("SILVER");
    case 3:
        return QStringLiteral("BRONZE");
    default:
        return QString::number(placement) + QStringLiteral("th Place");
    }
}

QString TXFinalsResult::eventName() const { return displayName(eventType); }

TXFinalsService::TXFinalsService(QObject *parent) : QObject(parent) {}

// Name and nation are joined by a bar that displayName and getLeaderboard split again, so a change
// of format has to be made in all three.
QString TXFinalsService::opponentKey(const FinalsEntry &entry) { return entry.name + QLatin1Char('|') + entry.nation; }

double TXFinalsService::totalOf(const QString &key) const
{
    const double *total = findIn(m_totals, key);
    return total ? *total : 0.0;
}

int TXFinalsService::shotsUsedOf(const QString &key) const
{
    const int *used = findIn(m_shotsUsed, key);
    return used ? *used : 0;
}

// Adds a zero total for an unknown key. The reference points into m_totals, so it must not be kept
// across a call that may append another key.
double &TXFinalsService::totalRef(const QString &key)
{
    for (auto &[k, v] : m_totals) {
        if (k == key)
            return v;
    }
    m_totals.append({key, 0.0});
    return m_totals.last().second;
}

bool TXFinalsService::startSession(const QList<FinalsEntry> &finalists, const QString &userName, const QString &userCountry)
{
    // The check comes before any member is touched, so a refused start leaves a running session as
    // it was.
    if (finalists.size() < kFinalists) {
        log(QStringLiteral("VO Doridu needs at least 7 opponents, got %1").arg(finalists.size()), LogLevel::error);
        return false;
    }
    m_finalists = finalists.mid(0, kFinalists);
    m_shotsUsed.clear();
    m_totals.clear();
    m_eliminated.clear();
    m_schedule.clear();
    m_userShots.clear();
    m_userName = userName;
    m_userCountry = userCountry;
    // The shooter's total goes in first. The stable sort in sortedTotals keeps insertion order on
    // a tie, which is what places the shooter ahead of a finalist with an equal total.
    totalRef(kUserKey) = 0.0;
    for (const FinalsEntry &f : m_finalists) {
        const QString key = opponentKey(f);
        totalRef(key) = 0.0;
        if (!findIn(m_shotsUsed, key))
            m_shotsUsed.append({key, 0});
    }
    QList<FinalsEntry> byRank = m_finalists;
    // The highest rank number goes out first: ranks 1 to 7 give the schedule 7, 6, 5, 4, 3, 2, 1.
    // Six rounds use the first six entries, so the last one is never scheduled to go out.
    std::stable_sort(byRank.begin(), byRank.end(), [](const FinalsEntry &a, const FinalsEntry &b) { return a.rank > b.rank; });
    QStringList described;
    for (const FinalsEntry &f : byRank) {
        m_schedule << opponentKey(f);
        described << QStringLiteral("%1 (rank %2)").arg(f.name).arg(f.rank);
    }
    if (!m_active) {
        m_active = true;
        emit activeChanged();
    }
    emit standingsChanged();
    log(QStringLiteral("VO Doridu started with %1 opponents. Elimination schedule: %2")
            .arg(m_finalists.size())
            .arg(described.join(QStringLiteral(" \u2192 "))));
    return true;
}

// Kept for the shooter's row in the leaderboard only; the total that decides eliminations comes
// from setUserTotalScore.
void TXFinalsService::addUserShot(double value) { m_userShots << value; }

void TXFinalsService::consumeShots(std::optional<int> count)
{
    for (const FinalsEntry &f : m_finalists) {
        const QString key = opponentKey(f);
        // A finalist who is out keeps the total and used count they had when eliminated.
        if (m_eliminated.contains(key))
            continue;
        for (auto &[k, used] : m_shotsUsed) {
            if (k != key)
                continue;
            // Without a count the target is the end of the recording, but never below the used
            // count, which may already have passed it. With 24 recorded shots, 22 used and a count
            // of 5, `until` is 27: the loop adds the shots at index 22 and 23, and 27 is stored. A
            // later call without a count then adds nothing.
            const int until = count ? used + *count : std::max(used, int(f.shots.size()));
            for (int i = used; i < std::min(until, int(f.shots.size())); ++i)
                totalRef(key) = DecimalTotal::add(totalRef(key), f.shots.at(i).score);
            used = until;
        }
    }
    emit standingsChanged();
}

void TXFinalsService::advanceOpponentShots(int count) { consumeShots(count); }

void TXFinalsService::setUserTotalScore(double total)
{
    totalRef(kUserKey) = total;
    emit standingsChanged();
}

QString TXFinalsService::displayName(const QString &key) const
{
    return key == kUserKey ? m_userName : key.section(QLatin1Char('|'), 0, 0);
}

// Run each round once and in order, because the placement follows from how many are already out,
// not from `round`.
std::optional<TXFinalsEliminationResult> TXFinalsService::checkElimination(int round)
{
    if (round < 1 || round > kRounds || m_schedule.size() < round)
        return std::nullopt;
    const QString scheduled = m_schedule.at(round - 1);
    if (m_eliminated.contains(scheduled))
        return std::nullopt;
    // Only a strictly lower total puts the shooter out; on equal tenths the scheduled finalist
    // goes. Once the shooter is out this is false, so later rounds follow the schedule, and the
    // finalist spared in the shooter's round stays in to the end.
    const bool userOut = !m_eliminated.contains(kUserKey) && tenths(totalOf(kUserKey)) < tenths(totalOf(scheduled));
    const QString out = userOut ? kUserKey : scheduled;
    m_eliminated << out;
    // The size already includes the one just added: the first out gets 9 - 1 = 8, the sixth gets 9
    // - 6 = 3.
    const int placement = 9 - int(m_eliminated.size());
    log(QStringLiteral("Elimination round %1 (Timeline Override): %2 eliminated (%3 pts, %4th place). %5")
            .arg(round)
            .arg(displayName(out), fixedText(totalOf(out), 1))
            .arg(placement)
            .arg(userOut ? QStringLiteral("User eliminated!") : QStringLiteral("Historical timeline preserved.")));
    emit standingsChanged();
    return TXFinalsEliminationResult{displayName(out), placement, userOut};
}

// The shooter's total must be final before this call, since the remaining rounds compare it with
// totals that now include the finalists' whole recordings.
void TXFinalsService::completeFullCompetition()
{
    consumeShots(std::nullopt);
    // Each completed round added one entry, so the size tells where to resume: with two out,
    // rounds 3 to 6 are run.
    for (int round = int(m_eliminated.size()) + 1; round <= kRounds; ++round)
        checkElimination(round);
    QStringList standings;
    for (const TXFinalsStanding &s : getLeaderboard())
        standings << s.name + QStringLiteral(": ") + fixedText(s.total, 1);
    log(QStringLiteral("Full competition completed: %1 eliminated, standings: %2")
            .arg(m_eliminated.size())
            .arg(standings.join(QStringLiteral(", "))));
    emit standingsChanged();
}

QList<std::pair<QString, double>> TXFinalsService::sortedTotals(bool onlyRemaining) const
{
    QList<std::pair<QString, double>> rows;
    for (const auto &row : m_totals) {
        if (!onlyRemaining || !m_eliminated.contains(row.first))
            rows << row;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return tenths(a.second) > tenths(b.second); });
    return rows;
}

QList<TXFinalsStanding> TXFinalsService::getLeaderboard() const
{
    QList<TXFinalsStanding> out;
    int rank = 0;
    // Ranks are positions by total among all eight, including those eliminated; equal totals still
    // get consecutive ranks.
    for (const auto &[key, total] : sortedTotals(false)) {
        TXFinalsStanding s;
        s.name = displayName(key);
        s.total = total;
        s.rank = ++rank;
        s.isUser = key == kUserKey;
        const qsizetype out_at = m_eliminated.indexOf(key);
        s.isEliminated = out_at >= 0;
        // The position in m_eliminated is the round: index 0 went out in round 1.
        if (out_at >= 0)
            s.eliminatedRound = int(out_at) + 1;
        if (s.isUser) {
            s.nation = m_userCountry;
            s.shots = m_userShots;
        } else {
            s.nation = key.section(QLatin1Char('|'), -1);
            const auto match = std::find_if(m_finalists.begin(), m_finalists.end(),
                                            [&key](const FinalsEntry &f) { return opponentKey(f) == key; });
            const FinalsEntry &f = match != m_finalists.end() ? *match : m_finalists.first();
            for (const CompetitionShot &shot : f.shots)
                s.shots << shot.score;
        }
        out << s;
    }
    return out;
}

int TXFinalsService::userPlacement() const
{
    const qsizetype out_at = m_eliminated.indexOf(kUserKey);
    // Index 0 is the first out and so 8th, index 5 is 3rd, matching the placement checkElimination
    // reported.
    if (out_at >= 0)
        return 8 - int(out_at);
    const auto rows = sortedTotals(true);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).first == kUserKey)
            return int(i) + 1;
    }
    // Reached when the shooter has no total, as after clearSession.
    return 0;
}

bool TXFinalsService::userWon() const
{
    if (m_eliminated.contains(kUserKey))
        return false;
    const double user = totalOf(kUserKey);
    for (const auto &[key, total] : m_totals) {
        // Finalists already out are ignored, and a tie for the highest total counts as a win, in
        // line with userPlacement.
        if (key != kUserKey && !m_eliminated.contains(key) && tenths(total) > tenths(user))
            return false;
    }
    return true;
}

void TXFinalsService::clearSession()
{
    m_finalists.clear();
    m_shotsUsed.clear();
    m_totals.clear();
    m_eliminated.clear();
    m_schedule.clear();
    m_userShots.clear();
    // activeChanged is sent only on a real change, while standingsChanged below is sent every
    // time. The shooter's name and country stay until the next startSession replaces them.
    if (m_active) {
        m_active = false;
        emit activeChanged();
    }
    emit standingsChanged();
}
