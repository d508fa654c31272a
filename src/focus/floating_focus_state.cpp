/*
 * Holds where the overlay sits and eases the two shown values toward the latest readings.
 * setTargets stores a reading without moving anything; tick then moves the shown values one step
 * per call. Both end in updateEasing, which tells listeners when stepping starts or stops being
 * worthwhile, and nextStep is the single rule behind both.
 */
#include "focus/floating_focus_state.h"

#include <algorithm>
#include <cmath>

int focusBand(double focus)
{
    return focus >= 70.0 ? 3 : focus >= 50.0 ? 2 : focus >= 30.0 ? 1 : 0;
}

FloatingFocusState::FloatingFocusState(QObject *parent) : QObject(parent) {}

void FloatingFocusState::setMinimized(bool on)
{
    if (m_minimized == on)
        return;
    m_minimized = on;
    emit minimizedChanged();
}

void FloatingFocusState::setResizing(bool on)
{
    if (m_resizing == on)
        return;
    m_resizing = on;
    emit resizingChanged();
}

void FloatingFocusState::place(double x, double y, double width, double height)
{
    m_position = QPointF(x, y);
    m_size = QSizeF(width, height);
    emit positionChanged();
    emit sizeChanged();
}

QPointF FloatingFocusState::shownPosition(double windowWidth, double windowHeight) const
{
    // The floor of 0 keeps std::clamp valid, as its upper bound must not be below its lower one. A
    // 320 wide overlay in a 300 wide window gets maxX 0 and is drawn at x 0.
    const double maxX = std::max(0.0, windowWidth - m_size.width());
    const double maxY = std::max(0.0, windowHeight - m_size.height());
    return {std::clamp(m_position.x(), 0.0, maxX), std::clamp(m_position.y(), 0.0, maxY)};
}

void FloatingFocusState::dragBy(double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return;
    m_position += QPointF(dx, dy);
    emit positionChanged();
}

void FloatingFocusState::resizeBy(double dx, double dy)
{
    const QSizeF next(std::clamp(m_size.width() + dx, kMinWidth, kMaxWidth),
                      std::clamp(m_size.height() + dy, kMinHeight, kMaxHeight));
    if (next == m_size)
        return;
    m_size = next;
    emit sizeChanged();
}

void FloatingFocusState::setTargets(double focus, double distraction)
{
    m_targetFocus = focus;
    m_targetDistraction = distraction;
    updateEasing();
}

bool FloatingFocusState::nextStep(double &focus, double &distraction) const
{
    focus = m_displayFocus + (m_targetFocus - m_displayFocus) * kEasing;
    distraction = m_displayDistraction + (m_targetDistraction - m_displayDistraction) * kEasing;
    // At a tenth of the gap per step, motion rests once both gaps are about 1 or less. From 0
    // toward 80 the shown value goes to 8, then 15.2, and stops about 1 short of 80.
    return std::abs(focus - m_displayFocus) > 0.1 || std::abs(distraction - m_displayDistraction) > 0.1;
}

void FloatingFocusState::updateEasing()
{
    double focus = 0;
    double distraction = 0;
    const bool easing = nextStep(focus, distraction);
    if (easing == m_easing)
        return;
    m_easing = easing;
    emit easingChanged();
}

bool FloatingFocusState::tick()
{
    double nextFocus = 0;
    double nextDistraction = 0;
    if (!nextStep(nextFocus, nextDistraction)) {
        updateEasing();
        return false;
    }
    m_displayFocus = nextFocus;
    m_displayDistraction = nextDistraction;
    emit displayChanged();
    updateEasing();
    return true;
}
