/*
 * Switches the training aids of a session, steps the hold time of a progressive or pyramid drill,
 * and builds the target settings for a cycle. A drill begins with
 * StaminaProgressionState::initial, each advance returns the state of the next cycle, and
 * buildCommand turns a state into the list that targetSettingsJson writes as text. Transitions
 * return new values and leave the receiver as it was, so a caller has to keep the result.
 */
#include "data/training_state.h"

#include <nlohmann/json.hpp>

namespace {

// Within one drill only the hold time changes between cycles; the other entries come from the
// configuration or are fixed.
TargetSettingsMap staminaMap(int holdTime, const StaminaProgressionConfig &c)
{
    return {
        {QStringLiteral("STAMINA_HOLD_TIME"), holdTime},
        {QStringLiteral("TABATA_WARN_ON"), c.alertTime},
        {QStringLiteral("TABATA_WARN_OFF"), 0},
        {QStringLiteral("TABATA_ON"), c.fireTime},
        {QStringLiteral("TABATA_REST"), c.restTime},
        {QStringLiteral("STAMINA_ENABLE"), 1},
    };
}

} // namespace

QString valueName(StaminaMode value)
{
    switch (value) {
    case StaminaMode::off:
        return QStringLiteral("off");
    case StaminaMode::progressive:
        return QStringLiteral("progressive");
    case StaminaMode::pyramid:
        return QStringLiteral("pyramid");
    case StaminaMode::focused:
        return QStringLiteral("focused");
    }
    return QStringLiteral("off");
}

QString textForm(StaminaMode value)
{
    return QStringLiteral("StaminaMode.") + valueName(value);
}

QString targetSettingsJson(const TargetSettingsMap &map)
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // Assigning by key means a repeated key keeps its first position and takes the last value.
    for (const auto &[key, value] : map)
        j[key.toStdString()] = value;
    return QString::fromStdString(j.dump());
}

SessionTrainingState SessionTrainingState::withFollowThrough(bool on) const
{
    // Switching an aid on clears the other two, while switching it off touches only its own flag.
    // The same rule holds in withRhythm and withStamina.
    if (on)
        return {true, false, StaminaMode::off};
    return {false, rhythmActive, staminaMode};
}

SessionTrainingState SessionTrainingState::withRhythm(bool on) const
{
    if (on)
        return {false, true, StaminaMode::off};
    return {followThroughActive, false, staminaMode};
}

SessionTrainingState SessionTrainingState::withStamina(StaminaMode mode) const
{
    if (mode == StaminaMode::off)
        return {followThroughActive, rhythmActive, StaminaMode::off};
    return {false, false, mode};
}

TargetSettingsMap StaminaProgressionConfig::buildInitialCommand() const
{
    return staminaMap(minHoldTime, *this);
}

StaminaProgressionState StaminaProgressionState::initial(const StaminaProgressionConfig &config)
{
    // Starts at minHoldTime, so buildCommand on this state gives the same map as
    // buildInitialCommand.
    return {config, config.minHoldTime, true, 0};
}

// With limits 5 and 12 and step 3, a progressive drill runs 5, 8, 11 and then 5 again, since 14
// exceeds 12. A pyramid runs 5, 8, 11, 12, 9, 6, 5, 8: it is held at each limit and turns there.
StaminaProgressionState StaminaProgressionState::advance() const
{
    // Sums are taken in 64 bits: typed limits may reach the top of int, where current + step wraps.
    const qint64 minimum = config.minHoldTime;
    const qint64 maximum = config.maxHoldTime;
    const qint64 step = config.stepIncrement;
    qint64 next = currentHoldTime;
    bool ascending = isAscending;
    if (!config.isPyramid) {
        next = next + step;
        if (next > maximum)
            next = minimum;
    } else if (isAscending) {
        next = next + step;
        if (next >= maximum) {
            next = maximum;
            ascending = false;
        }
    } else {
        next = next - step;
        if (next <= minimum) {
            next = minimum;
            ascending = true;
        }
    }
    return {config, static_cast<int>(next), ascending, cycleCount + 1};
}

TargetSettingsMap StaminaProgressionState::buildCommand() const
{
    return staminaMap(currentHoldTime, config);
}
