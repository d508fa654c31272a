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
    const MatchMode mode = m_config.mode;
    if (isFinalsMode(mode))
        return; // the final's controller moves the series (and tells the programme)
    m_programme->seriesCompleted(m_currentSeriesIndex);

    const ModeTraits &traits = modeTraits(mode);
    if (traits.isIssfMatch && m_format.is25mSession) {
        // The 25 m flow ends the match after its last series.
        if (m_currentSeriesIndex < m_format.totalSeriesFor25mMatch() - 1) {
            if (m_currentSeriesIndex + 1 >= m_series.size())
                appendSeries();
            setPendingSeriesIndex(m_currentSeriesIndex + 1);
        }
        return;
    }
    if (traits.isIssfMatch) {
        const int lastIndex = traits.seriesCount - 1;
        if (m_currentSeriesIndex < lastIndex)
            setPendingSeriesIndex(m_currentSeriesIndex + 1);
        else
            handleMatchComplete();
        return;
    }
    if (!traits.growsSeries)
        return;

    const int fired = matchShotsFired();
    if (fired >= m_config.totalShots) {
        AppLogger::log(QStringLiteral("%1: Reached max shots (%2)").arg(traits.maxShotsLabel).arg(m_config.totalShots),
                       {.tag = kTag});
        handleMatchComplete();
        return;
    }
    if (m_currentSeriesIndex >= m_series.size() - 1) {
        appendSeries();
        setShotsRemaining(m_config.totalShots - fired);
    }
    setPendingSeriesIndex(m_currentSeriesIndex + 1);
}

void MatchFlow::startSeriesAtNextShot(int index)
{
    if (index <= m_pendingSeriesIndex || index <= m_currentSeriesIndex)
        return;
    while (m_series.size() <= index)
        appendSeries();
    setPendingSeriesIndex(index);
}

QCoro::Task<> MatchFlow::handleMatchComplete()
{
    if (m_disposed)
        co_return;
    if (modeTraits(m_config.mode).freePractice && matchShotsFired() < m_config.totalShots)
        co_return;

    setCurrentPhase(MatchPhase::complete);
    m_clock.stopTimer();
    m_saver.markChanged();
    saveSessionState();
    qCDebug(lcMatch).noquote() << QStringLiteral("[HomeScreen] _handleMatchComplete() called — currentPhase=%1, mode=%2")
                                      .arg(textForm(currentPhase()), textForm(m_config.mode));
    AppLogger::log(QStringLiteral("Match complete"), {.tag = kTag});
    emit message(QStringLiteral("Match complete - no more shots will be counted"));
    emit matchCompleted();

    co_await m_end.complete(m_sessionId, m_totalDecimalScore);
}
