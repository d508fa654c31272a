/*
 * Runs a ranking session beside a match: start loads it in a coroutine, complete ranks the
 * shooter's totals and shows the result, and dispose clears the session. The shared Life flags tie
 * these steps together, since disposal can come while the load is still suspended.
 */
#include "simulations/shared/ranking_programme.h"

#include "core/app_logger.h"
#include "match/match_flow.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"

namespace {

const QString kTag = QStringLiteral("HomeScreen");

} // namespace

RankingProgramme::RankingProgramme(const ProgrammeContext &context, std::unique_ptr<RankingSession> session)
    : m_match(context.match), m_screen(context.screen), m_session(std::move(session))
{
}

RankingProgramme::~RankingProgramme() { dispose(); }

void RankingProgramme::start()
{
    AppLogger::log(m_session->detectedLine(), {.tag = kTag});
    run(m_life, m_session, m_match.config());
}

// Takes shared pointers and its own config, not `this`, so the coroutine can resume after the
// programme is destroyed.
QCoro::Task<> RankingProgramme::run(std::shared_ptr<Life> life, std::shared_ptr<RankingSession> session, MatchConfig config)
{
    auto starting = session->start(std::move(config));
    const bool started = co_await std::move(starting);
    // `started` stays false after a failed start, so complete and dispose then leave the session
    // alone.
    if (!started)
        co_return;
    // dispose skipped the clearing because `started` was still false, so it falls to this branch.
    if (life->disposed) {
        session->clear(); // the screen went while the field loaded
        co_return;
    }
    life->started = true;
}

QCoro::Task<> RankingProgramme::complete(ProgrammeCompletion how)
{
    (void)how;
    if (!m_life->started || m_life->disposed || m_life->completed)
        co_return;
    const MatchConfig &config = m_match.config();
    if (!config.player)
        co_return; // a match without a player ends as an ordinary one
    // Set before ranking, so a repeated call returns at the guard above.
    m_life->completed = true;
    // A missing event type counts as air pistol and so uses integer scoring.
    const bool integerScoring = config.eventType.value_or(EventType::airPistol10m) == EventType::airPistol10m;
    const QVariant result = m_session->rank(config, shooterTotals(m_match.book()->series(), integerScoring));
    if (result.isValid())
        m_screen.showResult(result);
}

MatchCompleteView RankingProgramme::matchCompleteView() const { return simulationMatchCompleteView(); }

void RankingProgramme::dispose()
{
    if (m_life->disposed)
        return;
    m_life->disposed = true;
    if (m_life->started)
        m_session->clear();
}

QString rankedShooterName(const MatchConfig &config)
{
    return config.player && !config.player->name.isEmpty() ? config.player->name : QStringLiteral("YOU");
}

QString rankedShooterCountry(const MatchConfig &config)
{
    return config.player ? config.player->country.value_or(QString()) : QString();
}
