#pragma once

#include "connection/connection_part.h"
#include "scoring_screen/home_screen_state.h"

// The connection wing of a scoring screen made in a test (withStandIns registers it); null on a
// screen without it.
inline ConnectionWing *connectionWing(const HomeScreenState &screen)
{
    return screen.partState<ConnectionWing>();
}
