/*
 * Holds the values the three-positions elements show and passes their button presses on to the
 * finals object, which must outlive this one. A press changes nothing here by itself; new values
 * come in through show.
 */
#include "scoring_screen/positions_display.h"

#include "scoring_screen/finals_and_three_positions.h"

#include <utility>

PositionsDisplay::PositionsDisplay(FinalsAndThreePositions &finals, QObject *parent)
    : QObject(parent), m_finals(finals)
{
}

void PositionsDisplay::startSighting()
{
    m_finals.startSighting();
}

void PositionsDisplay::skipSightingConfirmed()
{
    m_finals.skipSightingConfirmed();
}

void PositionsDisplay::startMatch()
{
    m_finals.startMatch();
}

void PositionsDisplay::show(const Values &values)
{
    // The new values are stored before anything is emitted, so a slot that reads a property during
    // a signal gets the new value. The old set is kept only to find which groups changed.
    const Values old = std::exchange(m_values, values);
    const Values &v = m_values;
    if (v.promptVisible != old.promptVisible || v.promptPositionName != old.promptPositionName
        || v.previousPositionName != old.previousPositionName || v.promptShotsCompleted != old.promptShotsCompleted)
        emit promptChanged();
    if (v.startMatchVisible != old.startMatchVisible || v.startMatchColor != old.startMatchColor)
        emit startMatchChanged();
    if (v.progressVisible != old.progressVisible || v.progressSegments != old.progressSegments
        || v.progressText != old.progressText)
        emit progressChanged();
    if (v.chipVisible != old.chipVisible || v.chipLabel != old.chipLabel || v.chipColor != old.chipColor
        || v.chipShowsCount != old.chipShowsCount || v.chipCountText != old.chipCountText)
        emit chipChanged();
}
