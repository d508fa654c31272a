#include "scoring_screen/window_shape.h"

#include "scoring_screen/screen_views.h"

WindowShape::WindowShape(ScreenViews &views, QObject *parent) : QObject(parent), m_views(views)
{
    // Any other move of the column (the handle, the Focus button, a shot in the match) makes the
    // fold the user's or the match's: the window's return does not undo it.
    connect(&views, &ScreenViews::shotColumnCollapsedChanged, this, [this] {
        if (!m_folding)
            m_foldedForPhone = false;
    });
}

void WindowShape::foldForPhone(bool fold)
{
    m_folding = true;
    m_views.setShotColumnCollapsed(fold);
    m_folding = false;
    m_foldedForPhone = fold;
}

void WindowShape::setWindowSize(double width, double height)
{
    // The views keep their floating panel and button inside the same window.
    m_views.setWindowSize(width, height);
    if (width == m_width && height == m_height && m_known)
        return;
    const bool wasPhone = m_known && isPhone();
    m_known = true;
    m_width = width;
    m_height = height;
    m_split = FrameLayout::targetSplit(width, height);
    emit changed();
    // A phone-sized window leaves the face too little room beside the shot column: the column
    // starts folded there (its handle shows it again), and unfolds when the room comes back.
    if (isPhone() && !wasPhone && !m_views.shotColumnCollapsed())
        foldForPhone(true);
    else if (!isPhone() && wasPhone && m_foldedForPhone)
        foldForPhone(false);
}
