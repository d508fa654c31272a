#pragma once

#include <QString>
#include <QVariantMap>

// The announcer's voice choice. Values other than the known ones are kept as they are.
struct VoicePreferences
{
    QString gender = QStringLiteral("male");  // "male" or "female"
    QString accent = QStringLiteral("indian"); // "indian", "us" or "uk"

    static const VoicePreferences &defaultPreferences();

    // Never fails: a defect gives the default voice with a debug line.
    static VoicePreferences fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    // {"gender":"male","accent":"indian"}
    QString toJson() const;

    // Accent word and gender word: "Indian Male", "US Female", "AU Female".
    QString displayName() const;
    // "VoicePreferences(gender: male, accent: indian)"
    QString toString() const;

    bool operator==(const VoicePreferences &other) const = default;
};

// How the spoken announcer behaves for one player. Stored in the player row as JSON text.
struct AnnouncementPreferences
{
    bool isEnabled = true;
    bool announceScores = true;
    bool announceClockPosition = true;
    bool announceStages = true;
    double volume = 1.0; // 0.0 (silent) to 1.0
    double rate = 0.5;   // speech rate handed to the speech engine
    VoicePreferences voicePreferences;

    static const AnnouncementPreferences &defaultPreferences();

    // Never fail: an unreadable text or map gives the default block with a debug line.
    static AnnouncementPreferences fromJson(const QString &text);
    static AnnouncementPreferences fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    // Compact JSON in key order, volume and rate always with a fractional part.
    QString toJson() const;

    AnnouncementPreferences copyWith(const VoicePreferences &newVoice) const;

    // "Disabled", or "Scores + Stages (Indian Male)", "Scores (US Female)", "Silent (Indian Male)".
    QString displaySummary() const;
    // "AnnouncementPreferences(<summary>, Vol: 100%, Speed: 50%)"
    QString toString() const;

    bool operator==(const AnnouncementPreferences &other) const = default;
};

size_t qHash(const VoicePreferences &value, size_t seed = 0);
size_t qHash(const AnnouncementPreferences &value, size_t seed = 0);
