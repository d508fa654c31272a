#pragma once

#include "data/enums.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// Rhythm drill times, whole seconds.
struct RhythmSettings
{
    int restTime = 25;
    int alertTime = 1;
    int fireTime = 12;

    // Throws RecordFormatError on a value that is not a number; the enclosing block falls back.
    static RhythmSettings fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    // "Rest: 25s, Alert: 1s, Fire: 12s"
    QString toString() const;

    bool operator==(const RhythmSettings &other) const = default;
};

// Stamina drill times, whole seconds.
struct StaminaSettings
{
    int holdTime = 12;
    int minHoldTime = 5;
    int fireTime = 5;
    int restTime = 25;
    int alertTime = 1;
    int maxHoldTime = 20;
    int stepIncrement = 1;

    // Throws RecordFormatError on a value that is not a number. A missing "minHoldTime" takes the
    // stored "holdTime".
    static StaminaSettings fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    // "Hold: 12s, MinHold: 5s, Alert: 1s, Fire: 5s, Rest: 25s"
    QString toString() const;

    bool operator==(const StaminaSettings &other) const = default;
};

// The player's own training aid values. Stored in the player row as JSON text.
struct TrainingPreferences
{
    int followThroughDuration = 3; // seconds
    RhythmSettings rhythmSettings;
    StaminaSettings staminaSettings;
    QStringList savedPresets;
    bool focusAlertEnabled = false;
    double focusAlertThreshold = 40.0;
    FocusAlertMode focusAlertMode = FocusAlertMode::voice;
    int focusAlertCooldownMs = 5000;

    static const TrainingPreferences &defaultPreferences();

    // Never fail: any defect gives the default block with a debug line.
    static TrainingPreferences fromJson(const QString &text);
    static TrainingPreferences fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    QString toJson() const;

    TrainingPreferences copyWith(int newFollowThroughDuration) const;

    // The player has training times of their own (presets and focus-alert values do not count).
    bool hasConfiguration() const;
    // "Configured: Follow 3s, Rhythm 25s/12s, Stamina 12s"
    QString trainingDisplaySummary() const;
    // "TrainingPreferences(<summary>)"
    QString toString() const;

    // savedPresets takes no part.
    bool operator==(const TrainingPreferences &other) const;
};

size_t qHash(const RhythmSettings &value, size_t seed = 0);
size_t qHash(const StaminaSettings &value, size_t seed = 0);
size_t qHash(const TrainingPreferences &value, size_t seed = 0);
