// The do-nothing defaults of the match flow's collaborators.

#include "match/focus_source.h"
#include "match/match_display.h"
#include "match/player_backup.h"
#include "match/target_link.h"

TargetLink &TargetLink::none()
{
    // A function-local static is built on the first call and shared by every later one, so callers
    // hold a reference they never own or delete.
    static TargetLink link;
    return link;
}

MatchDisplay &MatchDisplay::none()
{
    static MatchDisplay display;
    return display;
}

FocusSource &FocusSource::none()
{
    static FocusSource focus;
    return focus;
}

PlayerBackup &PlayerBackup::none()
{
    static PlayerBackup backup;
    return backup;
}
