#pragma once

#include "data/shot.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

// The spoken voice as the match flow and the finals controllers use it: whether it speaks, the
// stage-announcement switch, and the texts they say. The composition hands in an announcer over
// the application's announcement service; a match made without one speaks nothing. Every text
// returns the task that speaks it, started at once: callers that do not wait for it hand it to
// the guarded zone.
class Announcer
{
public:
    virtual ~Announcer() = default;

    virtual bool isEnabled() const = 0;
    // Switches speech on or off (the end of sighting speaks its range commands even when off).
    virtual void setEnabled(bool enabled) = 0;
    // The player's switch for stage and time announcements.
    virtual bool announceStages() const = 0;

    // Speaks at once.
    virtual QCoro::Task<> announce(QString text) = 0;
    // Speaks at once when stage announcements are on.
    virtual QCoro::Task<> announceStage(QString text) = 0;
    // The shot's score (and clock position), queued, by the player's switches.
    virtual QCoro::Task<> announceShot(Shot shot, LegacyTargetType targetType) = 0;
    // The welcome of a match, then its good-luck line.
    virtual QCoro::Task<> announceMatchWelcome(std::chrono::milliseconds matchDuration, QString modeLabel,
                                               QString shooterName,
                                               std::optional<std::chrono::milliseconds> sightingDuration,
                                               int totalShots) = 0;
};
