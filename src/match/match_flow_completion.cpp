// Series and match completion: what a full series leads to in each mode and the flow's side of the
// end of a match (the phase, the clock, the save); the rest of the end is MatchEnd's.

#include "match/match_flow.h"

#include "match/announcer.h"
#include "core/app_logger.h"
#include "match/log_category.h"
#include "match/match_store.h"
#include "rules/mode_traits.h"
#include "core/guarded_zone.h"

#include <QPointer>

namespace {

const QString kTag = QStringLiteral("HomeScreen");

} // namespace

void MatchFlow::handleSeriesComplete()
{
    // A final's controller moves the series (and tells the programme); a 25 m final's series
    // follow each other as in any 25 m course.
    if (isFinalsMode(m_config.mode) && !m_book->format().is25mSession)
        return;
    m_programme->seriesCompleted(m_book->currentSeriesIndex());
    if (m_book->completeSeries(m_config.totalShots) == SeriesBook::AfterFullSeries::matchComplete)
        handleMatchComplete();
}

QCoro::Task<> MatchFlow::handleMatchComplete()
{
    if (m_disposed)
        co_return;
    if (modeTraits(m_config.mode).freePractice && m_book->matchShotsFired() < m_config.totalShots)
        co_return;

    m_clock->setCurrentPhase(MatchPhase::complete);
    m_clock->stopTimer();
    m_saver.markChanged();
    saveSessionState();
    qCDebug(lcMatch).noquote() << QStringLiteral("[HomeScreen] _handleMatchComplete() called — currentPhase=%1, mode=%2")
                                      .arg(textForm(m_clock->currentPhase()), textForm(m_config.mode));
    AppLogger::log(QStringLiteral("Match complete"), {.tag = kTag});
    emit message(QStringLiteral("Match complete - no more shots will be counted"));
    emit matchCompleted();

    co_await m_end->complete(m_sessionId, m_book->totalDecimalScore());
}
