#pragma once

#include "data/announcement_preferences.h"
#include "data/enums.h"
#include "data/hardware_preferences.h"
#include "data/player_event.h"
#include "data/record_format_error.h"
#include "data/training_preferences.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

struct Player;

// The values Player::copyWith may replace; a value left empty keeps the current one.
struct PlayerChanges
{
    std::optional<EventType> activeEventType;
    std::optional<int> age;
    std::optional<AnnouncementPreferences> announcementPreferences;
    std::optional<QString> club;
    std::optional<QString> country;
    std::optional<QDate> dob;
    std::optional<QString> email;
    std::optional<QList<PlayerEvent>> events;
    std::optional<HardwarePreferences> hardwarePreferences;
    std::optional<QString> id;
    std::optional<QString> mobile;
    std::optional<QString> pin;
    std::optional<int> profileVersion;
    std::optional<QString> state;
    std::optional<TrainingPreferences> trainingPreferences;
};

// One shooter. A value: changes are made with copyWith.
//
// `pin` holds the stored form of the PIN: a salted hash text made by the player store, or a
// legacy four-digit text from an older file. No text or debug form of a player ever shows it.
struct Player
{
    Player(QString name, int age, bool isAirPistol, bool isMale, QString pin);

    QString id; // the current milliseconds since the epoch when not given
    QString name;
    int age = 25;
    bool isAirPistol = true;
    bool isMale = true;
    std::optional<QString> photoPath;
    QDateTime lastActive;
    QDateTime createdAt;
    int totalSessions = 0;
    double bestScore = 0.0;
    double averageScore = 0.0;
    int totalTrainingTime = 0; // minutes
    QString pin;
    TrainingPreferences trainingPreferences;
    AnnouncementPreferences announcementPreferences;
    HardwarePreferences hardwarePreferences;
    std::optional<EventType> eventType;
    std::optional<QDate> dob;
    std::optional<QString> mobile;
    std::optional<QString> email;
    std::optional<QString> club;
    std::optional<QString> state;
    std::optional<QString> country;
    int profileVersion = 0;
    QList<PlayerEvent> events;               // attached by the player store
    std::optional<EventType> activeEventType; // the event of the current use; not stored
    bool undoSystemEnabled = false;
    std::optional<QDateTime> undoSystemEnabledDate;
    std::optional<QString> undoSystemReason;

    // The keys of toMap in their order; the export file writes the player part in this order.
    static const QStringList &mapKeys();
    // The players row ("updatedAt" is the current time).
    QVariantMap toMap() const;
    // Reads a players row or an export map. Throws RecordFormatError for a map it cannot read,
    // after writing its debug lines (never with the PIN).
    static Player fromMap(const QVariantMap &map);

    Player copyWith(const PlayerChanges &changes) const;

    EventType currentEventType() const;
    // The event of a player record without one: 10 m air pistol with the air-pistol flag, else
    // 10 m air rifle.
    static EventType legacyEvent(bool isAirPistol);
    TargetType currentTargetType() const;
    int currentAge(const QDate &today = QDate::currentDate()) const;
    // Whole years from `dob` to `day`.
    static int ageOn(const QDate &dob, const QDate &day);
    // "Men  10m Air Pistol", "Women Junior 10m Air Rifle"
    QString categoryDisplay(const QDate &today = QDate::currentDate()) const;
    // "AP 10mM", "AR 10mWJ"
    QString eventDisplay(const QDate &today = QDate::currentDate()) const;
    // "U15", "U18", "Junior" or "Senior"
    QString issfCategory(const QDate &today = QDate::currentDate()) const;
    // "2h 15m"
    QString formattedTrainingTime() const;

    // An error message, or nullopt when the text is valid.
    static std::optional<QString> validateEmail(const std::optional<QString> &text);
    static std::optional<QString> validateMobile(const std::optional<QString> &text);

    // "Player(name: ..., category: ..., event: ...)"
    QString toString() const;

    // Equal when id, name, age, isAirPistol and isMale are equal.
    bool operator==(const Player &other) const;
};

size_t qHash(const Player &player, size_t seed = 0);
