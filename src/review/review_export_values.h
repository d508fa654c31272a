#pragma once

#include "review/review_exports.h"

class SessionReviewState;

// What the export actions of a review read of it: the review's input as report values (the mode
// label, the totals, the decimal flag, the series), its focus flag and actual duration, the
// player's compact event label ("" without a player) and the number of review pages.
ReviewExports::Values reviewExportValues(const SessionReviewState &review, const QString &webAddress);
