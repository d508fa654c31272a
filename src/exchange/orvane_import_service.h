#pragma once

#include "data/enums.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <stdexcept>

// An Orvane history that cannot be converted; the text says which value is wrong.
class OrvaneFormatError : public std::runtime_error
{
public:
    explicit OrvaneFormatError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// Converts an Orvane competition history (the athlete and the competitions with their events
// and shot positions, in metres with y up) into a player export document: one new player, one
// event entry per event type shot, and one completed session per event, every shot scored again
// on this application's own target faces. Nothing is stored here.
class OrvaneImportService
{
public:
    // What the conversion is given besides the history.
    struct Identity
    {
        QString playerId;
        // The new player's PIN: four digits, chosen by the caller and shown to the user once.
        QString pin;
        QDateTime now;
    };

    // True when the object has both "athlete" and "competitions".
    static bool isOrvaneFormat(const nlohmann::ordered_json &object);
    // Raises OrvaneFormatError for a missing required value or one of the wrong kind.
    static nlohmann::ordered_json convertToTxplayerFormat(const nlohmann::ordered_json &history, const Identity &identity);

    // The event of an Orvane event code (exact, case-sensitive); nothing for an unknown code.
    static std::optional<EventType> eventForCode(const QString &code);
    // Series sizes of `shotCount` shots for a subevent ("Final", "Qualification" or another),
    // with the length of the raw "series" list (0 when absent).
    static QList<int> seriesSizes(int shotCount, const QString &subevent, EventType event, int seriesEntries);
};
