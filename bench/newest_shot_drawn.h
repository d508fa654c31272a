#pragma once

#include "presented_frame.h"

#include "match/match_flow.h"
#include "target/target_page_item.h"

#include <QQuickWindow>

#include <optional>

// The match flow's newest shot, when it holds more than `before` shots.
inline std::optional<Shot> newestShotAfter(const MatchFlow &flow, int before)
{
    if (flow.book()->matchShotsFired() <= before)
        return std::nullopt;
    // The series list may already hold the next, empty series.
    const Session session = flow.currentSession();
    for (auto series = session.series.crbegin(); series != session.series.crend(); ++series)
        if (!series->shots.isEmpty())
            return series->shots.last();
    return std::nullopt;
}

// True when a target page on show in `window` draws `shot`: the painter the page item holds is
// the one its next paint draws, so a frame synchronised now shows the shot.
inline bool targetPageDraws(QQuickWindow &window, const Shot &shot)
{
    return anyVisualItem(window.contentItem(), [&](QQuickItem *item) {
        auto *page = qobject_cast<TargetPageItem *>(item);
        if (!page || !page->isVisible() || !page->painter())
            return false;
        for (const Shot &drawn : page->painter()->shots)
            if (drawn.x == shot.x && drawn.y == shot.y && drawn.timestamp == shot.timestamp)
                return true;
        return false;
    });
}

// Whether the flow has fired more match shots than `before` and a target page on show already
// draws the newest of them: a frame synchronised now shows that shot.
inline bool newestShotDrawn(QQuickWindow &window, const MatchFlow &flow, int before)
{
    const std::optional<Shot> newest = newestShotAfter(flow, before);
    return newest && targetPageDraws(window, *newest);
}
