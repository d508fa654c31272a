/*
 * Reads a player's training settings from JSON text or a variant map, writes them back, and
 * compares, hashes and prints them. Reading runs from fromJson through decodeJsonObject into
 * TrainingPreferences::fromMap, which passes each nested block to the fromMap of its own struct.
 * An exception thrown while the fields are read ends in the one catch there, and the default block
 * is returned whole. Writing has two separate paths: toMap builds variants and toJson builds
 * ordered JSON, so a new field has to be added to both, to the reader, and to equality and hash if
 * it counts there.
 */
#include "data/training_preferences.h"

#include "data/json_variant.h"
#include "data/log_category.h"
#include "data/map_values.h"

#include <QHash>

#include <nlohmann/json.hpp>

using namespace mapvalues;
using nlohmann::ordered_json;

namespace {

// ordered_json keeps members in the order they are first assigned, so these lines fix the order of
// the text. The keys must stay the ones RhythmSettings::fromMap reads, since a misspelt key would
// read back as its fallback.
ordered_json rhythmJson(const RhythmSettings &r)
{
    ordered_json j = ordered_json::object();
    j["restTime"] = r.restTime;
    j["alertTime"] = r.alertTime;
    j["fireTime"] = r.fireTime;
    return j;
}

// minHoldTime is written every time, so text made here does not depend on the holdTime fallback
// that StaminaSettings::fromMap applies to a block without it.
ordered_json staminaJson(const StaminaSettings &s)
{
    ordered_json j = ordered_json::object();
    j["holdTime"] = s.holdTime;
    j["minHoldTime"] = s.minHoldTime;
    j["fireTime"] = s.fireTime;
    j["restTime"] = s.restTime;
    j["alertTime"] = s.alertTime;
    j["maxHoldTime"] = s.maxHoldTime;
    j["stepIncrement"] = s.stepIncrement;
    return j;
}

// The type is checked before toMap because QVariant gives an empty map for a value it cannot
// convert; a wrong type would then read as a block of defaults instead of a defect. Callers test
// isAbsent first, as a missing key yields an invalid variant and would throw here.
QVariantMap nestedObject(const QVariantMap &m, const QString &key)
{
    const QVariant v = m.value(key);
    if (v.typeId() != QMetaType::QVariantMap)
        throw RecordFormatError(QStringLiteral("\"%1\" is not an object").arg(key).toStdString());
    return v.toMap();
}

int seconds(const QVariantMap &m, const char *key, int fallback)
{
    return intTruncatedOr(m, QLatin1String(key), fallback);
}

} // namespace

RhythmSettings RhythmSettings::fromMap(const QVariantMap &map)
{
    RhythmSettings r;
    // The fallbacks 25, 1 and 12 repeat the member initialisers of the struct. They must change
    // together: otherwise an empty block would differ from RhythmSettings{} and hasConfiguration
    // would report times the player did not set.
    r.restTime = seconds(map, "restTime", 25);
    r.alertTime = seconds(map, "alertTime", 1);
    r.fireTime = seconds(map, "fireTime", 12);
    return r;
}

QVariantMap RhythmSettings::toMap() const
{
    return {{QStringLiteral("restTime"), restTime}, {QStringLiteral("alertTime"), alertTime}, {QStringLiteral("fireTime"), fireTime}};
}

QString RhythmSettings::toString() const
{
    // Each arg call fills the lowest-numbered marker still left, so the calls have to follow the
    // order of the markers.
    return QStringLiteral("Rest: %1s, Alert: %2s, Fire: %3s").arg(restTime).arg(alertTime).arg(fireTime);
}

StaminaSettings StaminaSettings::fromMap(const QVariantMap &map)
{
    StaminaSettings s;
    // holdTime has to be read first, because the fallback for minHoldTime below may be taken from
    // it.
    s.holdTime = seconds(map, "holdTime", 12);
    // The value alone cannot tell a stored 12 from the fallback 12, so presence is asked
    // separately. {"holdTime": 8} gives a minHoldTime of 8, an empty block gives 5, and
    // {"holdTime": 8, "minHoldTime": 3} gives 3.
    const bool holdGiven = !isAbsent(map, QStringLiteral("holdTime"));
    s.minHoldTime = seconds(map, "minHoldTime", holdGiven ? s.holdTime : 5);
    s.fireTime = seconds(map, "fireTime", 5);
    s.restTime = seconds(map, "restTime", 25);
    s.alertTime = seconds(map, "alertTime", 1);
    s.maxHoldTime = seconds(map, "maxHoldTime", 20);
    s.stepIncrement = seconds(map, "stepIncrement", 1);
    return s;
}

QVariantMap StaminaSettings::toMap() const
{
    return {
        {QStringLiteral("holdTime"), holdTime},       {QStringLiteral("minHoldTime"), minHoldTime},
        {QStringLiteral("fireTime"), fireTime},       {QStringLiteral("restTime"), restTime},
        {QStringLiteral("alertTime"), alertTime},     {QStringLiteral("maxHoldTime"), maxHoldTime},
        {QStringLiteral("stepIncrement"), stepIncrement},
    };
}

QString StaminaSettings::toString() const
{
    return QStringLiteral("Hold: %1s, MinHold: %2s, Alert: %3s, Fire: %4s, Rest: %5s")
        .arg(holdTime)
        .arg(minHoldTime)
        .arg(alertTime)
        .arg(fireTime)
        .arg(restTime);
}

const TrainingPreferences &TrainingPreferences::defaultPreferences()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The failure paths below return it by value, which gives their callers a copy of their
    // own.
    static const TrainingPreferences instance;
    return instance;
}

TrainingPreferences TrainingPreferences::fromJson(const QString &text)
{
    QString error;
    // Only text that does not decode is handled here, with `error` holding the reason for the log.
    // Defects inside a decoded object are left to fromMap, which has its own fallback and log
    // line.
    const auto map = decodeJsonObject(text, &error);
    if (!map) {
        qCInfo(lcData).noquote() << QStringLiteral("Error parsing TrainingPreferences JSON: ") + error;
        return defaultPreferences();
    }
    return fromMap(*map);
}

// Reading is all or nothing. Fields go into a local value, so a throw halfway discards what was
// already read: a followThroughDuration of 7 beside a preset that is not text comes back as 3 with
// no presets.
TrainingPreferences TrainingPreferences::fromMap(const QVariantMap &map)
{
    try {
        TrainingPreferences t;
        // An unknown mode name becomes voice on its own and does not cost the player the other
        // settings, unlike a nested block of the wrong type, which throws.
        if (const auto mode = optionalText(map, QStringLiteral("focusAlertMode")))
            t.focusAlertMode = focusAlertModeFromName(*mode).value_or(FocusAlertMode::voice);
        t.followThroughDuration = seconds(map, "followThroughDuration", 3);
        // An absent block leaves the member at its initial values. One that is present but not an
        // object throws in nestedObject and so resets the whole result.
        if (!isAbsent(map, QStringLiteral("rhythmSettings")))
            t.rhythmSettings = RhythmSettings::fromMap(nestedObject(map, QStringLiteral("rhythmSettings")));
        if (!isAbsent(map, QStringLiteral("staminaSettings")))
            t.staminaSettings = StaminaSettings::fromMap(nestedObject(map, QStringLiteral("staminaSettings")));
        if (!isAbsent(map, QStringLiteral("savedPresets"))) {
            const QVariant v = map.value(QStringLiteral("savedPresets"));
            // toMap hands the list over as a QStringList; decoded JSON gives a QVariantList.
            if (v.typeId() == QMetaType::QStringList) {
                t.savedPresets = v.toStringList();
            } else {
                // Tested before toList, which gives an empty list for a value it cannot convert;
                // the presets would then disappear without a log line.
                if (v.typeId() != QMetaType::QVariantList)
                    throw RecordFormatError("\"savedPresets\" is not a list");
                for (const QVariant &item : v.toList()) {
                    if (!isText(item))
                        throw RecordFormatError("\"savedPresets\" holds an entry that is not a text");
                    t.savedPresets << item.toString();
                }
            }
        }
        const QVariant enabled = map.value(QStringLiteral("focusAlertEnabled"));
        // A missing key or a value that is not a bool reads as false here and does not throw, so
        // it leaves the other fields intact.
        t.focusAlertEnabled = isBool(enabled) && enabled.toBool();
        t.focusAlertThreshold = realOr(map, QStringLiteral("focusAlertThreshold"), 40.0);
        t.focusAlertCooldownMs = intTruncatedOr(map, QStringLiteral("focusAlertCooldownMs"), 5000);
        return t;
    } catch (const std::exception &e) {
        // The text of the exception is decoded as UTF-8 because nestedObject built it with
        // toStdString, which encodes as UTF-8.
        qCInfo(lcData).noquote() << QStringLiteral("Error parsing TrainingPreferences: ") + QString::fromUtf8(e.what());
        return defaultPreferences();
    }
}

QVariantMap TrainingPreferences::toMap() const
{
    return {
        {QStringLiteral("followThroughDuration"), followThroughDuration},
        {QStringLiteral("rhythmSettings"), rhythmSettings.toMap()},
        {QStringLiteral("staminaSettings"), staminaSettings.toMap()},
        {QStringLiteral("savedPresets"), savedPresets},
        {QStringLiteral("focusAlertEnabled"), focusAlertEnabled},
        {QStringLiteral("focusAlertThreshold"), focusAlertThreshold},
        {QStringLiteral("focusAlertMode"), valueName(focusAlertMode)},
        {QStringLiteral("focusAlertCooldownMs"), focusAlertCooldownMs},
    };
}

QString TrainingPreferences::toJson() const
{
    ordered_json j = ordered_json::object();
    j["followThroughDuration"] = followThroughDuration;
    j["rhythmSettings"] = rhythmJson(rhythmSettings);
    j["staminaSettings"] = staminaJson(staminaSettings);
    // Created explicitly as an array so that an empty preset list is written as [] and not as
    // null, which is what a default-constructed value would give.
    ordered_json presets = ordered_json::array();
    for (const QString &preset : savedPresets)
        presets.push_back(preset.toStdString());
    j["savedPresets"] = presets;
    j["focusAlertEnabled"] = focusAlertEnabled;
    j["focusAlertThreshold"] = focusAlertThreshold;
    j["focusAlertMode"] = valueName(focusAlertMode).toStdString();
    j["focusAlertCooldownMs"] = focusAlertCooldownMs;
    return QString::fromStdString(j.dump());
}

TrainingPreferences TrainingPreferences::copyWith(int newFollowThroughDuration) const
{
    TrainingPreferences copy = *this;
    copy.followThroughDuration = newFollowThroughDuration;
    return copy;
}

// Compares with the defaults instead of keeping a flag, so a player who enters exactly the default
// times counts as not configured. The literal 3 must follow the initialiser of
// followThroughDuration.
bool TrainingPreferences::hasConfiguration() const
{
    return followThroughDuration != 3 || rhythmSettings != RhythmSettings{} || staminaSettings != StaminaSettings{};
}

QString TrainingPreferences::trainingDisplaySummary() const
{
    return QStringLiteral("Configured: Follow %1s, Rhythm %2s/%3s, Stamina %4s")
        .arg(followThroughDuration)
        .arg(rhythmSettings.restTime)
        .arg(rhythmSettings.fireTime)
        .arg(staminaSettings.holdTime);
}

QString TrainingPreferences::toString() const
{
    return QStringLiteral("TrainingPreferences(") + trainingDisplaySummary() + u')';
}

// Two values that differ only in their presets compare equal, so this operator cannot be used to
// detect a preset change. The threshold is compared exactly, without a tolerance.
bool TrainingPreferences::operator==(const TrainingPreferences &other) const
{
    return followThroughDuration == other.followThroughDuration && rhythmSettings == other.rhythmSettings
        && staminaSettings == other.staminaSettings && focusAlertEnabled == other.focusAlertEnabled
        && focusAlertThreshold == other.focusAlertThreshold && focusAlertMode == other.focusAlertMode
        && focusAlertCooldownMs == other.focusAlertCooldownMs;
}

// XOR ignores position, so swapping restTime and fireTime gives the same hash; operator== then
// tells the two apart.
size_t qHash(const RhythmSettings &r, size_t seed)
{
    return qHash(r.restTime, seed) ^ qHash(r.alertTime, seed) ^ qHash(r.fireTime, seed);
}

size_t qHash(const StaminaSettings &s, size_t seed)
{
    return qHash(s.holdTime, seed) ^ qHash(s.minHoldTime, seed) ^ qHash(s.fireTime, seed) ^ qHash(s.restTime, seed)
        ^ qHash(s.alertTime, seed) ^ qHash(s.maxHoldTime, seed) ^ qHash(s.stepIncrement, seed);
}

size_t qHash(const TrainingPreferences &t, size_t seed)
{
    // 0.0 and -0.0 are equal to operator==, so they have to hash alike; either one is replaced by
    // 0.0 here. savedPresets is left out of the hash for the same reason: equality ignores it.
    const double threshold = t.focusAlertThreshold == 0.0 ? 0.0 : t.focusAlertThreshold;
    return qHash(t.followThroughDuration, seed) ^ qHash(t.rhythmSettings, seed) ^ qHash(t.staminaSettings, seed)
        ^ qHash(t.focusAlertEnabled, seed) ^ qHash(threshold, seed) ^ qHash(int(t.focusAlertMode), seed)
        ^ qHash(t.focusAlertCooldownMs, seed);
}
