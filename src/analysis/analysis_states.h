#pragma once

#include "analysis/analysis_dashboard_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The factory of the analysis dashboard's state over the composition root's services. The match
// selector opens the dashboard with every match type; the scoring screen's review options open it
// with the filter of the running session's mode. The state starts its first load when made and
// lives as long as `owner` (the view that shows it).
class AnalysisStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")

public:
    explicit AnalysisStates(AnalysisDashboardState::Services services, QObject *parent = nullptr);

    // `photoSource`: the image source of the player's photo for the app bar (empty: none).
    AnalysisDashboardState *createDashboardState(const Player &player, analysis::MatchTypeFilter initialMatchType,
                                                 const QString &photoSource, QObject *owner) const;
    // From the match selector: every match type.
    AnalysisDashboardState *createForMatchSelector(const Player &player, const QString &photoSource, QObject *owner) const;
    // From the scoring screen's review options: the filter of the session's mode.
    AnalysisDashboardState *createForScoringScreen(const Player &player, MatchMode runningMode, const QString &photoSource,
                                                   QObject *owner) const;

private:
    AnalysisDashboardState::Services m_services;
};
