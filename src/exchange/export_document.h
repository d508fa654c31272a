#pragma once

#include "data/player.h"
#include "data/player_event.h"
#include "data/session.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class LocalTimeTexts;

// The ".txplayer" player file: one compact UTF-8 JSON object (no byte-order mark) holding the
// player's row, the player's events and every session with its series and shots, keys in a fixed
// order. Times are local ISO-8601 texts without zone; reals always carry a decimal part ("571.0")
// and integers never do. The photo travels beside the file as "player_<id>_photo.jpg".
namespace ExportDocument {

inline constexpr const char *kVersion = "2.0";
inline constexpr const char *kExtension = ".txplayer";

// What one document is made of, read from the stores beforehand.
struct Records
{
    Player player;
    QList<PlayerEvent> events;   // in the stores' order
    QList<Session> sessions;     // newest start first
    // The value of "photoPath": the side file's name when the photo travels, else the stored path.
    std::optional<QString> photoPath;
};

// The shot object: x, y, score, decimalScore, timestamp, isInnerTen, type, index.
nlohmann::ordered_json shotObject(const Shot &shot, LocalTimeTexts &times);
nlohmann::ordered_json seriesObject(const Series &series, MatchMode mode, LocalTimeTexts &times);
nlohmann::ordered_json sessionObject(const Session &session, LocalTimeTexts &times);
nlohmann::ordered_json playerEventObject(const PlayerEvent &event, LocalTimeTexts &times);
// The player's row as Player::toMap gives it, with "photoPath" replaced by `photoPath`.
nlohmann::ordered_json playerObject(const Player &player, const std::optional<QString> &photoPath);

// The whole document, "exportDate" being `exportedAt`.
nlohmann::ordered_json document(const Records &records, const QDateTime &exportedAt);
// The file's bytes: the whole document for `records`, which it takes, as compact UTF-8. On a
// background thread it gives way as it builds, writes and frees.
QByteArray encode(Records records, const QDateTime &exportedAt);

// True when a series is complete: at least 5 match shots in a final, 10 in any other mode.
bool isSeriesComplete(const Series &series, MatchMode mode);

// "player_<id>_photo.jpg", the id made safe for a file name.
QString photoSideFileName(const QString &playerId);
// "<name>_<event display>_<id>.txplayer": every run of characters other than ASCII letters, digits,
// "_" and white space in the name becomes one "_"; the id is made safe for a file name.
QString fileName(const Player &player, const QDate &today);
// "<name>_<id>.txplayer", the automatic backup's file: the name and id as in fileName.
QString backupFileName(const Player &player);

} // namespace ExportDocument
