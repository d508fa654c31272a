/*
 * Builds, converts and compares the values that describe one moment of a rhythm countdown.
 * atRestStart makes the first one, and copyWith derives another from an existing value without
 * changing it. Durations are held in milliseconds and become whole seconds only in toJson, through
 * wholeSeconds. Equality and qHash read the same six fields, so the two must change together.
 */
#include "announce/tabata_state.h"

#include <QHash>

QString textForm(TabataPhase phase)
{
    switch (phase) {
    case TabataPhase::stopped:
        return QStringLiteral("TabataPhase.stopped");
    case TabataPhase::firing:
        return QStringLiteral("TabataPhase.firing");
    case TabataPhase::rest:
        return QStringLiteral("TabataPhase.rest");
    case TabataPhase::alert:
        return QStringLiteral("TabataPhase.alert");
    }
    // Reached only by a value that matches no enumerator, such as an integer cast to the enum.
    return QStringLiteral("TabataPhase.stopped");
}

TabataState TabataState::atRestStart(std::chrono::milliseconds alertDuration, std::chrono::milliseconds firingDuration,
                                     std::chrono::milliseconds restDuration)
{
    TabataState state;
    state.isEnabled = true;
    state.alertDuration = alertDuration;
    state.firingDuration = firingDuration;
    state.restDuration = restDuration;
    state.currentPhase = TabataPhase::rest;
    // The countdown starts full: a 25 s rest gives 25000 ms in both restDuration and
    // remainingTime.
    state.remainingTime = restDuration;
    return state;
}

TabataState TabataState::copyWith(TabataPhase phase, std::chrono::milliseconds remaining) const
{
    TabataState next = *this;
    next.currentPhase = phase;
    next.remainingTime = remaining;
    // The copy above brought the shots along, so they are cleared here.
    next.totalShots = 0;
    next.lastShotTime.reset();
    return next;
}

qint64 TabataState::wholeSeconds(std::chrono::milliseconds duration)
{
    // The cast drops the fraction: 2999 ms gives 2, and -1500 ms gives -1.
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

nlohmann::ordered_json TabataState::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["isEnabled"] = isEnabled;
    json["currentPhase"] = textForm(currentPhase).toStdString();
    json["remainingTime"] = wholeSeconds(remainingTime);
    json["restDuration"] = wholeSeconds(restDuration);
    json["alertDuration"] = wholeSeconds(alertDuration);
    json["firingDuration"] = wholeSeconds(firingDuration);
    json["totalShots"] = totalShots;
    json["lastShotTime"] = nullptr;
    return json;
}

bool TabataState::operator==(const TabataState &other) const
{
    return isEnabled == other.isEnabled && currentPhase == other.currentPhase && remainingTime == other.remainingTime
           && restDuration == other.restDuration && alertDuration == other.alertDuration
           && firingDuration == other.firingDuration;
}

size_t qHash(const TabataState &state, size_t seed) noexcept
{
    // Leaves out the shot fields as operator== does; hashing them could give equal states
    // different hashes and break QHash lookups.
    return ::qHash(state.isEnabled, seed) ^ ::qHash(static_cast<int>(state.currentPhase), seed)
           ^ ::qHash(static_cast<qint64>(state.remainingTime.count()), seed)
           ^ ::qHash(static_cast<qint64>(state.restDuration.count()), seed)
           ^ ::qHash(static_cast<qint64>(state.alertDuration.count()), seed)
           ^ ::qHash(static_cast<qint64>(state.firingDuration.count()), seed);
}
