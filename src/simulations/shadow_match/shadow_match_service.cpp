/*
 * Keeps the running score of one duel session between the user and a recorded athlete.
 * startSession() resets the totals and stores the athlete; after that, user shots and reveals of
 * the athlete's shots each advance their own total, independently of one another. completeMatch()
 * turns the current state into a result without ending the session, and clearSession() drops it.
 * Listeners follow along through the session, totals and active signals.
 */
#include "simulations/shadow_match/shadow_match_service.h"

#include "core/app_logger.h"
#include "rules/decimal_total.h"

#include <cmath>

namespace {

const QString kTag = QStringLiteral("ShadowMatch");

} // namespace

ShadowMatchService::ShadowMatchService(QObject *parent) : QObject(parent) {}

bool ShadowMatchService::startSession(EventType eventType, const CompetitorResult &opponent)
{
    // Refusing here, before anything is assigned, leaves a session already running as it was.
    if (opponent.shots.isEmpty()) {
        AppLogger::log(QStringLiteral("Cannot start Rozozi Deziv: opponent has no shot data"),
                       {.tag = kTag, .level = LogLevel::error});
        return false;
    }
    m_opponent = opponent;
    m_opponentShotIndex = 0;
    m_userTotal = 0.0;
    m_opponentTotal = 0.0;
    m_userShotCount = 0;
    m_userScores.clear();
    m_event = eventType;
    emit sessionChanged();
    emit totalsChanged();
    // Restarting over a running session replaces its data but does not emit activeChanged, because
    // the flag stays true.
    if (!m_active) {
        m_active = true;
        emit activeChanged();
    }
    AppLogger::log(QStringLiteral("Rozozi Deziv started: vs %1 (%2) rank %3, total %4")
                       .arg(opponent.name, opponent.nation)
                       .arg(opponent.rank)
                       .arg(opponent.totalNumeric),
                   {.tag = kTag});
    return true;
}

void ShadowMatchService::clearSession()
{
    // Remembered before the reset so that clearing an idle service does not announce a change of
    // the active flag.
    const bool wasActive = m_active;
    m_active = false;
    m_event.reset();
    m_opponent.reset();
    m_opponentShotIndex = 0;
    m_userTotal = 0.0;
    m_opponentTotal = 0.0;
    m_userShotCount = 0;
    m_userScores.clear();
    emit sessionChanged();
    emit totalsChanged();
    if (wasActive)
        emit activeChanged();
}

// Integer scoring drops the decimals of a recorded score: 10.9 counts as 10, where decimal scoring
// keeps 10.9.
double ShadowMatchService::credited(double score) const { return isIntegerScoring() ? std::floor(score) : score; }

std::optional<ShadowMatchShotResult> ShadowMatchService::processUserShot(const Shot &shot)
{
    if (!m_opponent || !m_event)
        return std::nullopt;
    const double value = isIntegerScoring() ? double(shot.score) : shot.decimalScore;
    m_userTotal = DecimalTotal::add(m_userTotal, value);
    ++m_userShotCount;
    m_userScores << value;
    emit totalsChanged();
    // The index counts the revealed shots, so the last one revealed sits at index - 1; before the
    // first reveal there is none and 0 is reported.
    const double opponentScore = m_opponentShotIndex > 0 ? credited(m_opponent->shots.at(m_opponentShotIndex - 1).score) : 0.0;
    // The gap compares with what has been revealed at this moment, so revealing the athlete's next
    // shot before or after this call changes it.
    return ShadowMatchShotResult{value, opponentScore, m_userTotal - m_opponentTotal, m_userShotCount};
}

std::optional<CompetitionShot> ShadowMatchService::getNextOpponentShot()
{
    if (!m_opponent || m_opponentShotIndex >= m_opponent->shots.size())
        return std::nullopt;
    // The shot is copied before the signal goes out, so it survives a slot that resets the
    // session. Only the total takes the credited value; the returned shot keeps its recorded
    // score. Scores 10.4 and 9.8 bring the total to 10, then 19, under integer scoring, and to
    // 10.4, then 20.2, otherwise.
    const CompetitionShot shot = m_opponent->shots.at(m_opponentShotIndex++);
    m_opponentTotal = DecimalTotal::add(m_opponentTotal, credited(shot.score));
    emit totalsChanged();
    return shot;
}

std::optional<ShadowMatchResult> ShadowMatchService::completeMatch() const
{
    if (!m_opponent || !m_event)
        return std::nullopt;
    ShadowMatchResult r;
    // Cuts the user's scores into groups of ten, the last taking what is left: 25 shots give sums
    // over 10, 10 and 5.
    for (qsizetype i = 0; i < m_userScores.size(); i += 10) {
        double sum = 0.0;
        for (qsizetype j = i; j < std::min(i + 10, m_userScores.size()); ++j)
            sum = DecimalTotal::add(sum, m_userScores.at(j));
        r.userSeriesScores << sum;
    }
    r.isTie = ShadowMatchResult::isTieOf(m_userTotal, m_opponentTotal);
    r.userWon = !r.isTie && m_userTotal > m_opponentTotal;
    r.userTotal = m_userTotal;
    r.opponentTotal = m_opponentTotal;
    r.opponent = *m_opponent;
    // Names, event name, inner tens and shot lists are not known here and keep their defaults for
    // the caller to fill.
    r.opponentSeriesScores = m_opponent->series;
    r.isIntegerScoring = isIntegerScoring();
    r.eventType = *m_event;
    AppLogger::log(QStringLiteral("Rozozi Deziv complete: User %1 vs %2 %3 (%4)")
                       .arg(m_userTotal)
                       .arg(m_opponent->name)
                       .arg(m_opponentTotal)
                       .arg(r.userWon ? QStringLiteral("WIN") : QStringLiteral("LOSS")),
                   {.tag = kTag});
    return r;
}

Shot ShadowMatchService::convertCompetitionShot(const CompetitionShot &recorded, int index, const QDateTime &timestamp)
{
    Shot shot;
    shot.x = recorded.x * 1000.0;
    // The recorded y axis runs opposite to the one Shot uses here, so its sign flips: a recorded
    // (2, 3) becomes (2000, -3000).
    shot.y = -(recorded.y * 1000.0);
    shot.radius = std::sqrt(shot.x * shot.x + shot.y * shot.y);
    shot.angle = 0.0;
    // The whole score is cut, not rounded, so 9.9 stays a 9, with the full value kept in
    // decimalScore.
    shot.score = int(std::trunc(recorded.score));
    shot.decimalScore = recorded.score;
    shot.isInnerTen = recorded.innerTen.value_or(false);
    shot.timestamp = timestamp;
    shot.type = ShotType::match;
    shot.shotIndex = index;
    return shot;
}
