/*
 * Turns the match clock's phase and the series book's state into two visibility flags for the
 * score column. Both flags are kept as members, so a change signal goes out only when a flag
 * really flips, however often the sources report. The sighting-page switch is not kept here: reads
 * and writes go straight to the book, whose own signal is passed on.
 */
#include "scoring_screen/phase_controls.h"

#include "match/match_flow.h"

PhaseControls::PhaseControls(MatchFlow &match, QObject *parent) : QObject(parent), m_match(match)
{
    connect(m_match.clock(), &MatchClock::currentPhaseChanged, this, &PhaseControls::refresh);
    connect(m_match.book(), &SeriesBook::seriesChanged, this, &PhaseControls::refresh);
    connect(m_match.book(), &SeriesBook::currentSeriesIndexChanged, this, &PhaseControls::refresh);
    connect(m_match.book(), &SeriesBook::showSightingPageChanged, this, &PhaseControls::showSightingShotsChanged);
    // The connections report later changes only, so the flags are set from the present state once
    // here.
    refresh();
}

bool PhaseControls::showSightingShots() const
{
    return m_match.book()->showSightingPage();
}

void PhaseControls::setShowSightingShots(bool show)
{
    m_match.book()->setShowSightingPage(show);
}

void PhaseControls::refresh()
{
    const bool timerBar = m_match.clock()->currentPhase() != MatchPhase::complete;
    const QList<Series> &series = m_match.book()->series();
    const int index = m_match.book()->currentSeriesIndex();
    // The index is tested against both ends before it is used, so -1 or an index past the list
    // hides the toggle instead of reading outside it.
    const bool toggle = m_match.clock()->currentPhase() == MatchPhase::match && index >= 0 && index < series.size()
                        && !series[index].sightingShots.isEmpty();
    if (timerBar != m_timerBarVisible) {
        m_timerBarVisible = timerBar;
        emit timerBarVisibleChanged();
    }
    if (toggle != m_sightingToggleVisible) {
        m_sightingToggleVisible = toggle;
        emit sightingToggleVisibleChanged();
    }
}
