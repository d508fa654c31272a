/*
 * Builds the key and integer maps that start and stop the drills, checks stamina settings, and
 * recognises the target's training messages. A start function returns one map with the whole drill
 * in it, while a stop function returns a list of one-key maps that each set their key to 0.
 * Nothing is sent and no drill state is kept here; callers pass the results on.
 */
#include "announce/training_commands.h"

namespace TrainingCommands {

SettingsMap followThrough(int seconds)
{
    return {{followThroughKey, seconds}};
}

SettingsMap rhythmStart(int alert, int rest, int fire)
{
    // The one alert time fills both warning keys: rhythmStart(1, 25, 12) gives warn on 1, warn off
    // 1, on 12, rest 25. The arguments are all ints and staminaCycle orders its own differently,
    // so a swapped call still compiles.
    return {{tabataWarnOnKey, alert}, {tabataWarnOffKey, alert}, {tabataOnKey, fire}, {tabataRestKey, rest}, {tabataEnableKey, 1}};
}

SettingsMap staminaCycle(int hold, int alert, int fire, int rest)
{
    return {{staminaHoldTimeKey, hold}, {tabataWarnOnKey, alert}, {tabataWarnOffKey, 0},
            {tabataOnKey, fire},       {tabataRestKey, rest},     {staminaEnableKey, 1}};
}

SettingsMap singleZero(const QString &key)
{
    return {{key, 0}};
}

namespace {

QList<SettingsMap> zeros(const QStringList &keys)
{
    QList<SettingsMap> maps;
    for (const QString &key : keys)
        maps.append(singleZero(key));
    return maps;
}

} // namespace

QList<SettingsMap> rhythmStop()
{
    return zeros({tabataEnableKey, tabataWarnOnKey, tabataWarnOffKey, tabataOnKey, tabataRestKey});
}

QList<SettingsMap> staminaStop()
{
    return zeros({staminaEnableKey, staminaHoldTimeKey, tabataWarnOnKey, tabataWarnOffKey, tabataOnKey, tabataRestKey});
}

QList<SettingsMap> stopAll()
{
    // Covers every key of rhythmStop and staminaStop plus follow-through, so a key added to either
    // belongs here too.
    return zeros({tabataEnableKey, staminaEnableKey, tabataWarnOnKey, tabataWarnOffKey, tabataOnKey, tabataRestKey,
                  staminaHoldTimeKey, followThroughKey});
}

QList<SettingsMap> stopBeforeFollowThrough()
{
    return zeros({tabataEnableKey, staminaEnableKey, tabataOnKey, tabataRestKey, staminaHoldTimeKey});
}

std::optional<int> valueOf(const SettingsMap &map, const QString &key)
{
    // The first match wins if a key occurs twice, whereas toJson would keep the last value.
    for (const auto &[name, value] : map) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

nlohmann::ordered_json toJson(const SettingsMap &map)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto &[name, value] : map)
        json[name.toStdString()] = value;
    return json;
}

QString toJsonText(const SettingsMap &map)
{
    return QString::fromStdString(toJson(map).dump());
}

const QStringList &trainingMessageKeys()
{
    static const QStringList keys{QStringLiteral("TABATA_OFF"),    QStringLiteral("TABATA_ON"),
                                  QStringLiteral("STAMINA_HOLDING"), QStringLiteral("STAMINA_BLINK"),
                                  QStringLiteral("TABATA_WARN"),   QStringLiteral("TABATA_STARTING")};
    return keys;
}

bool isTrainingMessage(const nlohmann::json &message)
{
    if (!message.is_object())
        return false;
    for (const QString &key : trainingMessageKeys()) {
        // Presence alone counts, so a key whose value is 0 or null still matches.
        if (message.contains(key.toStdString()))
            return true;
    }
    return false;
}

bool isEndOfCycle(const nlohmann::json &message)
{
    return message.is_object() && message.contains("TABATA_OFF");
}

std::optional<QString> validateStaminaSettings(int minimumHold, int maximumHold, int step, int fire, int rest)
{
    // The checks run in order and the first failure is the one reported.
    if (minimumHold < 1)
        return QStringLiteral("Min hold must be greater than 0");
    if (maximumHold < 1)
        return QStringLiteral("Max hold must be greater than 0");
    if (step < 1)
        return QStringLiteral("Step must be greater than 0");
    if (fire < 1)
        return QStringLiteral("Fire time must be greater than 0");
    if (rest < 1)
        return QStringLiteral("Rest time must be greater than 0");
    // Equal bounds are refused as well, so the range below is at least 1.
    if (!(minimumHold < maximumHold))
        return QStringLiteral("Min hold (%1) must be less than Max hold (%2)").arg(minimumHold).arg(maximumHold);
    // Widened so that extreme typed values cannot overflow the range.
    const qint64 range = static_cast<qint64>(maximumHold) - static_cast<qint64>(minimumHold);
    // With holds 10 and 30 the range is 20: a step of 20 passes and 21 is refused.
    if (static_cast<qint64>(step) > range)
        return QStringLiteral("Step (%1) must be <= range (%2)").arg(step).arg(range);
    return std::nullopt;
}

QVariantList toVariantList(const SettingsMap &map)
{
    QVariantList list;
    for (const auto &[name, value] : map)
        list.append(QVariantMap{{QStringLiteral("key"), name}, {QStringLiteral("value"), value}});
    return list;
}

} // namespace TrainingCommands
