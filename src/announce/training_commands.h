#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "data/training_state.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

// A settings map for the target: text keys to integers, sent as one JSON object with the keys in
// this order. The same type as the stamina progression's maps.
using SettingsMap = TargetSettingsMap;

namespace TrainingCommands {

inline const QString followThroughKey = QStringLiteral("FOLLOW_THROUGH");
inline const QString tabataEnableKey = QStringLiteral("TABATA_ENABLE");
inline const QString tabataWarnOnKey = QStringLiteral("TABATA_WARN_ON");
inline const QString tabataWarnOffKey = QStringLiteral("TABATA_WARN_OFF");
inline const QString tabataOnKey = QStringLiteral("TABATA_ON");
inline const QString tabataRestKey = QStringLiteral("TABATA_REST");
inline const QString staminaHoldTimeKey = QStringLiteral("STAMINA_HOLD_TIME");
inline const QString staminaEnableKey = QStringLiteral("STAMINA_ENABLE");

// {"FOLLOW_THROUGH": seconds}
SettingsMap followThrough(int seconds);
// {"TABATA_WARN_ON": a, "TABATA_WARN_OFF": a, "TABATA_ON": f, "TABATA_REST": r, "TABATA_ENABLE": 1}
SettingsMap rhythmStart(int alert, int rest, int fire);
// {"STAMINA_HOLD_TIME": h, "TABATA_WARN_ON": a, "TABATA_WARN_OFF": 0, "TABATA_ON": f, "TABATA_REST": r,
//  "STAMINA_ENABLE": 1}
SettingsMap staminaCycle(int hold, int alert, int fire, int rest);
// {key: 0}
SettingsMap singleZero(const QString &key);

// The stops: sequences of single-zero maps, each sent as its own object.
QList<SettingsMap> rhythmStop();
QList<SettingsMap> staminaStop();
// Sent 30 ms apart when a player's profile is loaded while the link is up.
QList<SettingsMap> stopAll();
// Sent one after another before follow-through is switched on.
QList<SettingsMap> stopBeforeFollowThrough();

// The value of `key` in the map, if present.
std::optional<int> valueOf(const SettingsMap &map, const QString &key);

// The JSON object of a map, keys in map order ("{"FOLLOW_THROUGH":3}").
nlohmann::ordered_json toJson(const SettingsMap &map);
QString toJsonText(const SettingsMap &map);

// The keys of an inbound target message that make it a training message.
const QStringList &trainingMessageKeys();
// True when a decoded target message carries any of those keys.
bool isTrainingMessage(const nlohmann::json &message);
// True when a training message ends a drill cycle ("TABATA_OFF" present; its value is not read).
bool isEndOfCycle(const nlohmann::json &message);

// The first broken rule of a progressive or pyramid set-up, or nullopt when all hold.
std::optional<QString> validateStaminaSettings(int minimumHold, int maximumHold, int step, int fire, int rest);

// For QML: a map as a JS object would lose its order, so the views get a list of {key, value}.
QVariantList toVariantList(const SettingsMap &map);

} // namespace TrainingCommands
