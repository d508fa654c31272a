#pragma once

#include "data/shot.h"

// What the scoring screen's layout (subsystem 7) does when the match flow files a shot. Does
// nothing by default.
class MatchDisplay
{
public:
    virtual ~MatchDisplay() = default;

    // The last-shot card, the bars and the target pages follow the filed shot.
    virtual void updateShotDisplay(const Shot &shot) { (void)shot; }
    // The match's shots were cleared (a reset): nothing goes on showing a last shot.
    virtual void clearShotDisplay() {}
    virtual void applyAutoZoom() {}
    // The target pages go back to the first series.
    virtual void showFirstTargetPage() {}
    // The target pages move to the current series (a final's series advance).
    virtual void moveTargetDisplayToCurrentSeries() {}

    static MatchDisplay &none();
};
