/*
 * Picks an event's badge by testing for 25 m, then 50 m, and taking the rest as 10 m; the view's
 * calls each build the whole style and return one part.
 */
#include "players/event_badge.h"

EventBadgeStyle eventBadgeStyle(EventType event)
{
    if (is25mEvent(event))
        return {shortName(event), QColor(0x2E, 0x7D, 0x32), QColor(0xDC, 0xFB, 0xE5)};
    if (is50mEvent(event))
        return {shortName(event), QColor(0x6A, 0x1B, 0x9A), QColor(0xED, 0xE0, 0xFB)};
    return {shortName(event), QColor(0x15, 0x65, 0xC0), QColor(0xDC, 0xEE, 0xFB)};
}

EventBadgeStyle EventBadges::styleOf(int event)
{
    // Tested before the cast, so no number outside the range becomes an EventType.
    if (event < 0 || event >= kEventTypeCount)
        event = int(EventType::airPistol10m);
    return eventBadgeStyle(EventType(event));
}

QString EventBadges::text(int event) const
{
    return styleOf(event).text;
}

QColor EventBadges::textColor(int event) const
{
    return styleOf(event).textColor;
}

QColor EventBadges::background(int event) const
{
    return styleOf(event).background;
}
