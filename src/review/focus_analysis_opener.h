#pragma once

#include "review/session_review_input.h"

#include <QObject>
#include <QUrl>

// Where the session review opens a session's focus analysis from: the analysis lives above the
// review, so the composition root hands the review this seam.
class FocusAnalysisOpener
{
public:
    virtual ~FocusAnalysisOpener() = default;
    // The state of the analysis view of a reviewed session, without a parent (the view that shows
    // it keeps it); `hasFocusData` false asks for the headband's presentation.
    virtual QObject *createFocusAnalysis(const SessionReviewInput &review, bool hasFocusData) const = 0;
    // The view that shows that state, given it as its `analysis` property.
    virtual QUrl view() const = 0;
};
