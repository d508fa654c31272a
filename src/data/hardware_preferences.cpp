/*
 * Converts the target settings between a struct, a QVariantMap and JSON text. Reading runs from
 * fromJson through decodeJsonObject into fromMap, which checks each value; a failure at either
 * stage is logged and answered with the shared default block. toMap and toJson write the same six
 * keys that fromMap reads, so a key renamed in one place must be renamed in all three.
 */
#include "data/hardware_preferences.h"

#include "data/json_variant.h"
#include "data/log_category.h"
#include "data/map_values.h"

#include <QHash>

#include <nlohmann/json.hpp>

using namespace mapvalues;

const HardwarePreferences &HardwarePreferences::defaultPreferences()
{
    // Built on the first call and shared from then on; the language makes that first construction
    // thread-safe. The readers return copies of it.
    static const HardwarePreferences instance;
    return instance;
}

HardwarePreferences HardwarePreferences::fromJson(const QString &text)
{
    QString error;
    const auto map = decodeJsonObject(text, &error);
    if (!map) {
        qCInfo(lcData).noquote() << QStringLiteral("Error parsing HardwarePreferences JSON: ") + error;
        return defaultPreferences();
    }
    return fromMap(*map);
}

// Missing or null keys take their own fallback, but one value of the wrong type discards the whole
// map: ledBrightness 40 beside a stepTime of "x" gives brightness 75, not 40. Fractions are cut,
// so a paperTime of 250.9 becomes 250.
HardwarePreferences HardwarePreferences::fromMap(const QVariantMap &map)
{
    try {
        HardwarePreferences h;
        // These fallbacks repeat the field initialisers in the header; change both together, or an
        // empty map will no longer equal the default block.
        h.ledBrightness = intTruncatedOr(map, QStringLiteral("ledBrightness"), 75);
        h.paperTime = intTruncatedOr(map, QStringLiteral("paperTime"), 250);
        h.stepTime = intTruncatedOr(map, QStringLiteral("stepTime"), 15);
        h.stepCount = intTruncatedOr(map, QStringLiteral("stepCount"), 1);
        h.paperEco = intTruncatedOr(map, QStringLiteral("paperEco"), 0);
        const QString flagKey = QStringLiteral("useV2Paper");
        // When the key is absent the field keeps its initial true. A number is refused, even 0 or
        // 1.
        if (!isAbsent(map, flagKey)) {
            const QVariant v = map.value(flagKey);
            if (!isBool(v))
                throw RecordFormatError("\"useV2Paper\" is not a boolean");
            h.useV2Paper = v.toBool();
        }
        return h;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error parsing HardwarePreferences: ") + QString::fromUtf8(e.what());
        return defaultPreferences();
    }
}

QVariantMap HardwarePreferences::toMap() const
{
    return {
        {QStringLiteral("ledBrightness"), ledBrightness},
        {QStringLiteral("paperTime"), paperTime},
        {QStringLiteral("stepTime"), stepTime},
        {QStringLiteral("stepCount"), stepCount},
        {QStringLiteral("paperEco"), paperEco},
        {QStringLiteral("useV2Paper"), useV2Paper},
    };
}

QString HardwarePreferences::toJson() const
{
    // The ordered type writes the keys in the order they are assigned here, so equal settings give
    // identical text.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["ledBrightness"] = ledBrightness;
    j["paperTime"] = paperTime;
    j["stepTime"] = stepTime;
    j["stepCount"] = stepCount;
    j["paperEco"] = paperEco;
    j["useV2Paper"] = useV2Paper;
    return QString::fromStdString(j.dump());
}

HardwarePreferences HardwarePreferences::copyWith(std::optional<int> newLedBrightness, std::optional<int> newPaperTime,
                                                  std::optional<int> newStepTime, std::optional<int> newStepCount,
                                                  std::optional<bool> newUseV2Paper) const
{
    // Starting from a full copy is what carries paperEco over, as no parameter exists for it.
    HardwarePreferences copy = *this;
    copy.ledBrightness = newLedBrightness.value_or(ledBrightness);
    copy.paperTime = newPaperTime.value_or(paperTime);
    copy.stepTime = newStepTime.value_or(stepTime);
    copy.stepCount = newStepCount.value_or(stepCount);
    copy.useV2Paper = newUseV2Paper.value_or(useV2Paper);
    return copy;
}

QString HardwarePreferences::toString() const
{
    // Only the settings of the selected paper drive are printed: step time and count for V2, paper
    // time for V1.
    if (useV2Paper) {
        return QStringLiteral("HardwarePreferences(LED:%1%, Paper V2: step=%2 count=%3 eco=%4)")
            .arg(ledBrightness)
            .arg(stepTime)
            .arg(stepCount)
            .arg(paperEco);
    }
    return QStringLiteral("HardwarePreferences(LED:%1%, Paper V1: %2ms eco=%3)").arg(ledBrightness).arg(paperTime).arg(paperEco);
}

// Covers the same fields that operator== compares, so equal blocks hash alike. A field excluded
// from the comparison must stay out of here too.
size_t qHash(const HardwarePreferences &h, size_t seed)
{
    return qHash(h.ledBrightness, seed) ^ qHash(h.paperTime, seed) ^ qHash(h.stepTime, seed)
        ^ qHash(h.stepCount, seed) ^ qHash(h.paperEco, seed) ^ qHash(h.useV2Paper, seed);
}
