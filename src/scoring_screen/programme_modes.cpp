/*
 * Holds what the session's programme publishes and signals the views after each change has been
 * stored.
 */
#include "scoring_screen/programme_modes.h"

void ProgrammeModes::setActive(std::optional<MatchMode> kind, const Programme &programme)
{
    m_mode = kind;
    m_state = programme.state();
    m_panel = programme.panel();
    m_overlays = programme.overlays();
    emit modeChanged();
}

QVariantList ProgrammeModes::overlayViews() const
{
    QVariantList views;
    for (const QUrl &overlay : m_overlays)
        views << overlay;
    return views;
}

void ProgrammeModes::setDisplay(const ProgrammeDisplay &display)
{
    // An equal display is dropped without a signal, so a programme may publish as often as it
    // likes.
    if (m_display == display)
        return;
    m_display = display;
    emit displayChanged();
}

void ProgrammeModes::setOpponentShotsBySeries(const std::optional<QList<QList<Shot>>> &shots)
{
    m_opponentShots = shots;
    emit opponentShotsChanged();
}

void ProgrammeModes::showResult(const QVariant &result)
{
    // The lambda holds its own copy of the result, and the call is dropped if this object is
    // destroyed first.
    QMetaObject::invokeMethod(this, [this, result] { emit resultReady(result); }, Qt::QueuedConnection);
}
