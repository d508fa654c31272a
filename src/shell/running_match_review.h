#pragma once

#include "review/session_review_input.h"

class HomeScreenState;

// The review of the match running on a scoring screen, as its review options open it: the
// session's values as they stand at that moment (the match goes on underneath), the mode's label,
// the configuration's player and times, and the event the session is shot in.
SessionReviewInput reviewOfRunningMatch(const HomeScreenState &screen);
