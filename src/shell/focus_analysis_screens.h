#pragma once

#include "review/focus_analysis_opener.h"

class FocusStore;

// The session review's way into the focus analysis: its state over the focus store, and its view.
class FocusAnalysisScreens final : public FocusAnalysisOpener
{
public:
    explicit FocusAnalysisScreens(FocusStore &store) : m_store(store) {}

    QObject *createFocusAnalysis(const SessionReviewInput &review, bool hasFocusData) const override;
    QUrl view() const override;

private:
    FocusStore &m_store;
};
