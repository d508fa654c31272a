#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// Target settings that follow a player from target to target. Stored in the player row as JSON text.
struct HardwarePreferences
{
    int ledBrightness = 75; // percent, LED_BRIGHT
    int paperTime = 250;    // V1 paper advance in ms, PAPER_TIME
    int stepTime = 15;      // V2 drive, STEP_TIME
    int stepCount = 1;      // V2 drive, STEP_COUNT
    int paperEco = 0;       // PAPER_ECO, sent only when above 0
    bool useV2Paper = true;

    static const HardwarePreferences &defaultPreferences();

    // Never fail: an unreadable text or map gives the default block with a debug line.
    static HardwarePreferences fromJson(const QString &text);
    static HardwarePreferences fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    QString toJson() const;

    // Each given value replaces its field; paperEco is always kept.
    HardwarePreferences copyWith(std::optional<int> ledBrightness = std::nullopt,
                                 std::optional<int> paperTime = std::nullopt,
                                 std::optional<int> stepTime = std::nullopt,
                                 std::optional<int> stepCount = std::nullopt,
                                 std::optional<bool> useV2Paper = std::nullopt) const;

    // "HardwarePreferences(LED:75%, Paper V2: step=15 count=1 eco=0)" or
    // "HardwarePreferences(LED:75%, Paper V1: 250ms eco=0)"
    QString toString() const;

    bool operator==(const HardwarePreferences &other) const = default;
};

size_t qHash(const HardwarePreferences &value, size_t seed = 0);
