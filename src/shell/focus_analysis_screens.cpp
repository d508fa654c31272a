/*
 * Builds a new focus analysis state on each call from the review's session, series, player and
 * focus-data flag, and names the QML page for it.
 */
#include "shell/focus_analysis_screens.h"

#include "analysis/focus_analysis_state.h"

QObject *FocusAnalysisScreens::createFocusAnalysis(const SessionReviewInput &review, bool hasFocusData) const
{
    return new FocusAnalysisState(m_store, {review.sessionId, review.series, review.player, hasFocusData});
}

QUrl FocusAnalysisScreens::view() const { return QUrl(QStringLiteral("qrc:/Tarvex/Analysis/qml/FocusAnalysisScreen.qml")); }
