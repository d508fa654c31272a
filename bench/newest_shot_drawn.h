#pragma once

#include "match/match_flow.h"
#include "presented_frame.h"
#include "target/target_page_item.h"

#include <QQuickWindow>

// Whether the flow has fired more match shots than `before` and a shown target page's painter
// already holds the newest of them: a frame synchronised now draws that shot.
inline bool newestShotDrawn(QQuickWindow &window, MatchFlow &flow, int before)
{
    if (flow.matchShotsFired() <= before)
        return false;
    const Session session = flow.currentSession();
    if (session.series.isEmpty() || session.series.last().shots.isEmpty())
        return false;
    const Shot &newest = session.series.last().shots.last();
    return anyVisualItem(window.contentItem(), [&](QQuickItem *item) {
        auto *page = qobject_cast<TargetPageItem *>(item);
        if (!page || !page->isVisible() || !page->display())
            return false;
        // The painter the page draws with: what its next frame shows.
        const auto painter = page->display()->painterForPage(page->page(), page->breathingValue());
        for (const Shot &shot : painter ? painter->shots : QList<Shot>())
            if (shot.x == newest.x && shot.y == newest.y && shot.timestamp == newest.timestamp)
                return true;
        return false;
    });
}
