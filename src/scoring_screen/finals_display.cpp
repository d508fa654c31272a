/*
 * Keeps the latest set of values a final shows and turns each new set into at most two change
 * signals, one for the status line and range commands, one for the panel, banner and skip. The
 * skip request goes back to the owning finals object, which decides what happens.
 */
#include "scoring_screen/finals_display.h"

#include "scoring_screen/finals_and_three_positions.h"

#include <utility>

FinalsDisplay::FinalsDisplay(FinalsAndThreePositions &finals, QObject *parent) : QObject(parent), m_finals(finals) {}

QColor FinalsDisplay::commandBannerColor() const
{
    // Deep and opaque, under the banner's white text: a see-through green over the light face
    // read 2.2:1.
    return QColor(m_values.isLoadCommand ? 0x92400E : 0x2E7D32);
}

void FinalsDisplay::skipFinalsSighting()
{
    m_finals.skipFinalsSighting();
}

void FinalsDisplay::show(const Values &values)
{
    const Values old = std::exchange(m_values, values);
    // The new set is already stored when a signal goes out, so a binding that reads back sees the
    // new values.
    const Values &v = m_values;
    if (v.finalsInfo != old.finalsInfo || v.isLoadCommand != old.isLoadCommand || v.isFireCommand != old.isFireCommand)
        emit finalsStatusChanged();
    if (v.finalsPanelVisible != old.finalsPanelVisible || v.finalsPanelShowsChip != old.finalsPanelShowsChip
        || v.finalsLine != old.finalsLine || v.commandBannerText != old.commandBannerText
        || v.finalsSkipVisible != old.finalsSkipVisible || v.finalsSkipText != old.finalsSkipText)
        emit finalsPanelChanged();
}
