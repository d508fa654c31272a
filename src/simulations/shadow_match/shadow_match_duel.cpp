/*
 * Runs a match against an athlete's recorded shots. start() opens the service session,
 * sightingEnded() shows the first recorded shot, and each filed match shot goes to the service and
 * adds one owed reveal that a delayed timer pays off. complete() brings the reveals level, asks
 * the service for the result and adds names and shot lists to it. The started and disposed flags
 * guard these steps, so calls before start() or after dispose() change nothing.
 */
#include "simulations/shadow_match/shadow_match_duel.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "simulations/shadow_match/shadow_match_gap.h"
#include "simulations/shadow_match/shadow_match_service.h"

#include "simulations/shared/log_category.h"

namespace {

const QString kTag = QStringLiteral("HomeScreen");

} // namespace

ShadowMatchDuel::ShadowMatchDuel(ShadowMatchService &service, Clock &clock, MatchConfig config, QObject *parent)
    : QObject(parent), m_service(service), m_clock(clock), m_config(std::move(config)),
      m_gap(std::make_unique<ShadowMatchGapState>(service))
{
}

ShadowMatchDuel::~ShadowMatchDuel() { dispose(); }

bool ShadowMatchDuel::start()
{
    if (!m_config.shadowMatchOpponent) {
        AppLogger::log(QStringLiteral("Cannot initialize Rozozi Deziv: no opponent"), {.tag = kTag, .level = LogLevel::error});
        return false;
    }
    // One empty list per series page exists from the start, so reveal() can index by series
    // number. The counters restart with it.
    m_opponentShots = QList<QList<Shot>>(kSeriesPages);
    m_revealed = 0;
    m_owed = 0;
    const CompetitorResult &opponent = *m_config.shadowMatchOpponent;
    if (!m_service.startSession(m_config.eventType.value_or(EventType::airPistol10m), opponent))
        return false;
    m_started = true;
    emit startedChanged();
    AppLogger::log(QStringLiteral("Rozozi Deziv initialized: vs %1 (%2)").arg(opponent.name, opponent.nation), {.tag = kTag});
    emit opponentShotsChanged();
    return true;
}

void ShadowMatchDuel::sightingEnded()
{
    // A reveal already made turns a repeated call into a no-op, so the first shot is not paid out
    // twice.
    if (!m_started || m_disposed || m_revealed > 0)
        return;
    reveal();
    emit firstShotRevealed();
}

void ShadowMatchDuel::matchShotFiled(const Shot &shot)
{
    if (!m_started || m_disposed || shot.type != ShotType::match)
        return;
    // The returned comparison is used just for the log; a reveal is owed even when there is none.
    const auto result = m_service.processUserShot(shot);
    if (result)
        qCInfo(lcSimulations).noquote() << QStringLiteral("[ShadowMatch] Shot %1: User %2 | Opp %3 | Gap: %4")
                                  .arg(result->shotNumber)
                                  .arg(result->userScore)
                                  .arg(result->opponentScore)
                                  .arg(fixedText(result->gap, 1));
    // Debts are counted because there is a single timer slot: two quick shots leave 2 owed, and
    // one run of revealOwed() makes both.
    ++m_owed;
    m_revealTimer = m_clock.singleShot(kRevealDelayMs, [this] { revealOwed(); });
}

void ShadowMatchDuel::revealOwed()
{
    m_revealTimer.reset();
    while (m_owed > 0) {
        --m_owed;
        reveal();
    }
}

void ShadowMatchDuel::reveal()
{
    const CompetitorResult &opponent = *m_config.shadowMatchOpponent;
    if (m_revealed >= opponent.shots.size())
        return;
    const std::optional<CompetitionShot> next = m_service.getNextOpponentShot();
    if (!next)
        return;
    // m_revealed is still the zero-based index of this shot here: index 9 belongs to page 0 and
    // index 10 to page 1. Shots beyond the last page are counted but not stored.
    const int series = m_revealed / 10;
    if (series < m_opponentShots.size())
        m_opponentShots[series] << ShadowMatchService::convertCompetitionShot(*next, m_revealed, m_clock.now());
    ++m_revealed;
    qCInfo(lcSimulations).noquote() << QStringLiteral("[ShadowMatch] Opponent shot %1 revealed (series %2, score %3)")
                              .arg(m_revealed)
                              .arg(series + 1)
                              .arg(next->score);
    emit opponentShotsChanged();
}

std::optional<ShadowMatchResult> ShadowMatchDuel::complete(const QList<Series> &series)
{
    if (!m_started || m_disposed)
        return std::nullopt;
    m_revealTimer.reset();
    // The debt is dropped because the loop below works from shot counts. With 10 shots fired, 3
    // owed and 8 revealed it makes 2 more, whereas paying the debt would go on to the athlete's
    // eleventh shot.
    m_owed = 0;
    while (m_revealed < m_service.userShotCount() && m_revealed < m_service.opponentShotsRecorded())
        reveal();
    std::optional<ShadowMatchResult> result = m_service.completeMatch();
    if (!result)
        return std::nullopt;
    QList<QList<Shot>> userShots;
    int innerTens = 0;
    for (const Series &s : series) {
        QList<Shot> matchShots;
        for (const Shot &shot : s.shots) {
            if (shot.type != ShotType::match)
                continue;
            matchShots << shot;
            innerTens += shot.isInnerTen ? 1 : 0;
        }
        // A series holding nothing but sighters is left out, so the first list holds the first
        // match shots and lines up with the athlete's first page.
        if (!matchShots.isEmpty())
            userShots << matchShots;
    }
    const EventType event = m_config.eventType.value_or(EventType::airPistol10m);
    result->userName = m_config.player && !m_config.player->name.isEmpty() ? m_config.player->name : QStringLiteral("YOU");
    result->userCountry = m_config.player ? m_config.player->country.value_or(QString()) : QString();
    result->userInnerTens = innerTens;
    result->eventName = event == EventType::airRifle10m ? QStringLiteral("10m Air Rifle") : QStringLiteral("10m Air Pistol");
    result->eventType = event;
    result->userSeriesShots = userShots;
    result->opponentSeriesShots = m_opponentShots;
    return result;
}

void ShadowMatchDuel::dispose()
{
    if (m_disposed)
        return;
    // Set first, so the destructor's own call does nothing after an explicit dispose().
    m_disposed = true;
    m_revealTimer.reset();
    // A duel that never started returns before clearSession(), leaving a session it does not own
    // alone.
    if (!m_started)
        return;
    m_service.clearSession();
    m_started = false;
    emit startedChanged();
}
