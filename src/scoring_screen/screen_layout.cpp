/*
 * Keeps the screen's zoom, switches and last shot, and signals their changes. Changes to the bars
 * and the shot column go to ScreenViews, whose signals come back through the constructor's
 * connections and are passed on from there.
 */
#include "scoring_screen/screen_layout.h"

#include "scoring_screen/screen_views.h"

ScreenLayout::ScreenLayout(ScreenViews &views, QObject *parent)
    : QObject(parent), m_views(views), m_wasFullscreen(views.isFullscreen()), m_wasBarsHidden(views.barsHidden()),
      m_shape(new WindowShape(views, this))
{
    // One view change moves one or both flags; each announces only its own move.
    connect(&m_views, &ScreenViews::viewChanged, this, [this] {
        // The remembered flags start from the views' own state, so the first viewChanged announces
        // only a real move. Each is updated before its signal, so a nested change compares with
        // the current value.
        if (m_views.barsHidden() != m_wasBarsHidden) {
            m_wasBarsHidden = m_views.barsHidden();
            emit barsHiddenChanged();
        }
        if (m_views.isFullscreen() != m_wasFullscreen) {
            m_wasFullscreen = m_views.isFullscreen();
            emit isFullscreenChanged();
        }
    });
    connect(&m_views, &ScreenViews::shotColumnCollapsedChanged, this, &ScreenLayout::shotColumnCollapsedChanged);
}

bool ScreenLayout::isFullscreen() const
{
    return m_views.isFullscreen();
}

bool ScreenLayout::barsHidden() const
{
    return m_views.barsHidden();
}

bool ScreenLayout::shotColumnCollapsed() const
{
    return m_views.shotColumnCollapsed();
}

void ScreenLayout::setZoomFromSlider(double zoom)
{
    // Sent even when the zoom stays the same and setZoom() returns early.
    emit autoZoomCancelled();
    setZoom(zoom);
}

void ScreenLayout::setZoom(double zoom)
{
    // Limited before the comparison: at zoom 8, a request for 9 becomes 8 and signals nothing.
    const double clamped = FrameLayout::clampZoom(zoom);
    if (clamped == m_zoom)
        return;
    // The text is built from the zoom and the automatic switch, so it is taken before the change
    // and compared after it; a zoom step that leaves the text alike emits only zoomChanged().
    const QString oldText = zoomText();
    m_zoom = clamped;
    emit zoomChanged();
    if (zoomText() != oldText)
        emit zoomTextChanged();
}

void ScreenLayout::toggleAutoZoom()
{
    const QString oldText = zoomText();
    m_autoZoom = !m_autoZoom;
    emit autoZoomChanged();
    if (zoomText() != oldText)
        emit zoomTextChanged();
    // Comes last, so listeners find the switch already on; switching off requests nothing.
    if (m_autoZoom)
        emit autoZoomRequested();
}

void ScreenLayout::setShotColumnCollapsed(bool collapsed)
{
    m_views.setShotColumnCollapsed(collapsed);
}

void ScreenLayout::setBarsHidden(bool hidden)
{
    if (hidden)
        m_views.hideBars();
    else
        m_views.showBars();
}

void ScreenLayout::setShowTotals(bool show)
{
    if (show == m_showTotals)
        return;
    m_showTotals = show;
    emit showTotalsChanged();
}

void ScreenLayout::setShowAnalysis(bool show)
{
    if (show == m_showAnalysis)
        return;
    m_showAnalysis = show;
    emit showAnalysisChanged();
}

void ScreenLayout::setShowFocusWidget(bool show)
{
    if (show == m_showFocusWidget)
        return;
    m_showFocusWidget = show;
    emit showFocusWidgetChanged();
}

void ScreenLayout::updateShotDisplay(const Shot &shot)
{
    // Stored before the signals, so their listeners read the new shot from lastShot().
    m_lastShot = shot;
    emit lastShotChanged();
    emit shotDisplayed(shot);
}

void ScreenLayout::clearShotDisplay()
{
    if (!m_lastShot)
        return;
    m_lastShot.reset();
    emit lastShotChanged();
}
