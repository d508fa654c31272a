#pragma once

#include "data/enums.h"
#include "data/player.h"
#include "review/focus_analysis_opener.h"
#include "review/review_exports.h"
#include "review/session_review_input.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SessionArchive;
class SessionResumeState;
class SessionReviewState;

// The factory of the session list's state, over the composition root's services. A state made
// for `owner` (the view that shows it) lives as long as the view.
class ReviewStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")

public:
    struct Services
    {
        SessionArchive *archive = nullptr;
        // The reviews' export actions: the save step, the capture, the share and the footer's web address.
        std::optional<ReviewExports::Setup> exports;
        // The way from a review into the session's focus analysis.
        const FocusAnalysisOpener *focusAnalysis = nullptr;
    };

    explicit ReviewStates(Services services, QObject *parent = nullptr);

    // The list of the player's (or, without one, the unassigned) sessions of one mode.
    SessionResumeState *createSessionResumeState(std::optional<Player> player, MatchMode mode, QObject *owner);
    // The review of a session given whole (the scoring screen's running match), with the exports.
    SessionReviewState *createSessionReviewState(SessionReviewInput input, QObject *owner) const;

private:
    Services m_services;
};
