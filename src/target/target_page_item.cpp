/*
 * Keeps the picture of one display page current. A setter given a new value stores it, signals the
 * change and calls refresh(), which fetches the page's painter and, when asked, its overlay from
 * the display; the display's pagesChanged leads there too.
 */
#include "target/target_page_item.h"

TargetPageItem::TargetPageItem(QQuickItem *parent)
    : TargetFaceItem(parent)
{
}

void TargetPageItem::setDisplay(TargetDisplayState *display)
{
    if (display == m_display)
        return;
    // Otherwise the former display would go on refreshing this item.
    if (m_display)
        disconnect(m_display, nullptr, this, nullptr);
    m_display = display;
    if (m_display)
        connect(m_display, &TargetDisplayState::pagesChanged, this, [this] { refresh(true); });
    emit displayChanged();
    refresh(true);
}

void TargetPageItem::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
    refresh(true);
}

void TargetPageItem::setBreathingValue(double value)
{
    if (value == m_breathing)
        return;
    m_breathing = value;
    emit breathingValueChanged();
    // The overlay does not depend on the breathing value, so an animation frame leaves it alone.
    refresh(false);
}

void TargetPageItem::refresh(bool overlay)
{
    if (!m_display)
        return;
    setPainter(m_display->painterForPage(m_page, m_breathing));
    if (overlay)
        setGroupAnalysis(m_display->overlayForPage(m_page));
}
