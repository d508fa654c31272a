#pragma once

#include <QList>
#include <QString>

#include <utility>

// Which stamina drill is meant. Never stored.
enum class StaminaMode { off, progressive, pyramid, focused };

QString valueName(StaminaMode value);
// "StaminaMode.progressive"
QString textForm(StaminaMode value);

// A target settings map: upper-case keys and integers, sent as one JSON object in this order.
using TargetSettingsMap = QList<std::pair<QString, int>>;
// The map as compact JSON text: {"STAMINA_HOLD_TIME":10,...}
QString targetSettingsJson(const TargetSettingsMap &map);

// Which training aid is on at the scoring screen; at most one when changed only through the copies.
struct SessionTrainingState
{
    bool followThroughActive = false;
    bool rhythmActive = false;
    StaminaMode staminaMode = StaminaMode::off;

    SessionTrainingState withFollowThrough(bool on) const;
    SessionTrainingState withRhythm(bool on) const;
    SessionTrainingState withStamina(StaminaMode mode) const;

    bool operator==(const SessionTrainingState &other) const = default;
};

// The set-up of a progressive or pyramid stamina drill, whole seconds. Enforces nothing itself.
struct StaminaProgressionConfig
{
    int minHoldTime = 0;
    int maxHoldTime = 0;
    int stepIncrement = 0;
    bool isPyramid = false;
    int alertTime = 0;
    int restTime = 0;
    int fireTime = 0;

    // The settings map of the first cycle (hold = minHoldTime).
    TargetSettingsMap buildInitialCommand() const;

    bool operator==(const StaminaProgressionConfig &other) const = default;
};

// A running progressive or pyramid drill.
struct StaminaProgressionState
{
    StaminaProgressionConfig config;
    int currentHoldTime = 0;
    bool isAscending = true;
    int cycleCount = 0;

    static StaminaProgressionState initial(const StaminaProgressionConfig &config);
    // The state of the next cycle; the receiver is unchanged.
    StaminaProgressionState advance() const;
    // The settings map of the current cycle.
    TargetSettingsMap buildCommand() const;

    bool operator==(const StaminaProgressionState &other) const = default;
};
