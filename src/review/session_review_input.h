#pragma once

#include "data/enums.h"
#include "data/player.h"
#include "data/series.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct Session;

// The seventeen values a session review is opened with, fixed for the life of the review.
struct SessionReviewInput
{
    QString sessionId;
    QList<Series> series;
    TargetType targetType = TargetType::airPistol;
    bool useDecimal = false;
    double totalScore = 0.0;
    double decimalScore = 0.0;
    QDateTime startTime;
    std::optional<Player> player;
    QString matchTypeName;
    int elapsedTime = 0; // seconds
    bool includedPrepTime = false;
    bool includedSightingTime = false;
    MatchMode matchMode = MatchMode::practice;
    int requiredShots = 0;
    int prepTime = 900;     // seconds
    int sightingTime = 900; // seconds
    std::optional<EventType> eventType;

    // The review of a stored session opened from the session list: the session's own values, the
    // bare value name of its mode as label ("match60"), the list's decimal rule and the player's
    // current event.
    static SessionReviewInput fromStoredSession(const Session &session, const std::optional<Player> &player);
};
