#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

enum class TabataPhase { stopped, firing, rest, alert };

// "TabataPhase.rest".
QString textForm(TabataPhase phase);

// One step of the rhythm countdown. A value; constructed without arguments it is the stopped state
// (rest 10 s, alert 3 s, firing 5 s, remaining 10 s, disabled).
struct TabataState
{
    bool isEnabled = false;
    std::chrono::milliseconds restDuration = std::chrono::seconds(10);
    std::chrono::milliseconds alertDuration = std::chrono::seconds(3);
    std::chrono::milliseconds firingDuration = std::chrono::seconds(5);
    TabataPhase currentPhase = TabataPhase::stopped;
    std::chrono::milliseconds remainingTime = std::chrono::seconds(10);
    int totalShots = 0;
    std::optional<QDateTime> lastShotTime;

    // Switched on, at the start of a rest phase with the given durations, no shots.
    static TabataState atRestStart(std::chrono::milliseconds alertDuration, std::chrono::milliseconds firingDuration,
                                   std::chrono::milliseconds restDuration);

    // Same switch and durations, the given phase and remaining time, no shots.
    TabataState copyWith(TabataPhase phase, std::chrono::milliseconds remaining) const;

    // Whole seconds, truncated toward zero.
    static qint64 wholeSeconds(std::chrono::milliseconds duration);

    // {"isEnabled", "currentPhase", "remainingTime", "restDuration", "alertDuration",
    //  "firingDuration", "totalShots", "lastShotTime": null} in that order; durations in seconds.
    nlohmann::ordered_json toJson() const;

    // Equal when the switch, phase, remaining time and the three durations are equal; the shot
    // count and last shot time take no part.
    bool operator==(const TabataState &other) const;
};

size_t qHash(const TabataState &state, size_t seed = 0) noexcept;
