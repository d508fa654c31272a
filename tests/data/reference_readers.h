/*
 * Builds sessions and players from SQLite rows through nested queries, checking the stored type of
 * a value before converting it. read() selects the sessions and hands their ids to strictSeries()
 * or tolerantSeries(), which call shots() once for match shots and once for sighting shots. An
 * unreadable value travels as an exception, and the level that catches it decides how much is
 * lost: in tolerant reading a shot or the details of a series, in strict reading the whole
 * session. players() is a separate path with the same skip-on-exception pattern for players and
 * their events.
 */
#pragma once

// The way the history readers used to work, one query for every session's series, two for every
// series' shots and one for every player's events, kept as the reference the batched readers are
// compared with: the tests read databases of odd rows both ways, and the stores' benchmark times
// both.

#include "core/clock.h"
#include "core/text_format.h"
#include "data/map_values.h"
#include "data/record_format_error.h"
#include "data/player.h"
#include "data/session.h"
#include "data/sqlite_db.h"

#include <QUuid>

#include <cmath>
#include <optional>

namespace ReferenceReaders {

inline double real(const QVariant &v)
{
    // Checks the stored type, not whether a conversion would work: an integer 10 or a text "10.5"
    // throws here.
    if (v.typeId() != QMetaType::Double)
        throw RecordFormatError("not a real number");
    return v.toDouble();
}

inline qint64 integer(const QVariant &v)
{
    if (!mapvalues::isInteger(v))
        throw RecordFormatError("not an integer");
    return v.toLongLong();
}

inline qint64 cut(const QVariant &v)
{
    if (!mapvalues::isNumber(v))
        throw RecordFormatError("not a number");
    // Truncates toward zero, so 9.7 gives 9 and -9.7 gives -9; integers skip the detour through
    // double, which would lose precision above 2^53.
    return mapvalues::isInteger(v) ? v.toLongLong() : static_cast<qint64>(std::trunc(v.toDouble()));
}

// Integers are epoch milliseconds in both modes. For text, tolerant reading tries ISO first and
// then a number, while strict reading accepts only the number, so "2026-01-01T10:00:00" becomes
// the epoch there. What cannot be read falls back to the epoch when strict and to the current
// clock time when tolerant, which makes tolerant results depend on when they are read.
inline QDateTime shotTime(const QVariant &v, bool strict)
{
    if (mapvalues::isInteger(v))
        return QDateTime::fromMSecsSinceEpoch(v.toLongLong());
    bool ok = false;
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString();
        if (!strict)
            if (const auto parsed = parseIsoLocal(text))
                return *parsed;
        const qint64 ms = text.trimmed().toLongLong(&ok);
        if (ok)
            return QDateTime::fromMSecsSinceEpoch(ms);
        return strict ? QDateTime::fromMSecsSinceEpoch(0) : Clock::instance().now();
    }
    // A null passes in strict mode and becomes the epoch below; a real throws here, yet in
    // tolerant mode it yields the current time.
    if (strict && !v.isNull())
        throw RecordFormatError("timestamp is neither an integer nor a text");
    return strict ? QDateTime::fromMSecsSinceEpoch(0) : Clock::instance().now();
}

inline Shot shot(const SqlRow &row, ShotType type, bool strict)
{
    Shot s;
    s.x = real(row.value(QStringLiteral("x")));
    s.y = real(row.value(QStringLiteral("y")));
    s.decimalScore = real(row.value(QStringLiteral("decimalScore")));
    // A stored score of 9.7 throws when strict and counts as 9 when tolerant.
    s.score = static_cast<int>(strict ? integer(row.value(QStringLiteral("score"))) : cut(row.value(QStringLiteral("score"))));
    s.shotIndex = static_cast<int>(strict ? integer(row.value(QStringLiteral("shotIndex")))
                                          : cut(row.value(QStringLiteral("shotIndex"))));
    s.timestamp = shotTime(row.value(QStringLiteral("timestamp")), strict);
    s.isInnerTen = mapvalues::isOne(row.value(QStringLiteral("isInnerTen")));
    // Null leaves the shot's default focus level in place, whereas a non-null value that is not a
    // real makes the whole shot unreadable.
    if (!row.value(QStringLiteral("focus_level")).isNull())
        s.focusLevel = real(row.value(QStringLiteral("focus_level")));
    s.eyeBlinkDetected = mapvalues::isOne(row.value(QStringLiteral("eye_blink_detected")));
    s.type = type;
    return s;
}

// The shots of one series, one query per table; unreadable shots left out unless `strict`.
inline QList<Shot> shots(SqliteDb &db, const char *table, ShotType type, const QString &seriesId, bool strict)
{
    QList<Shot> result;
    QList<SqlRow> rows;
    try {
        // SQL cannot bind a table name as a parameter, so it is put into the text; callers must
        // pass a fixed name, not outside input.
        rows = db.query(QStringLiteral("SELECT * FROM %1 WHERE seriesId = ? ORDER BY shotIndex ASC").arg(QLatin1String(table)),
                        {seriesId});
    } catch (const std::exception &) {
        // In tolerant mode a failed query, such as one on a missing table, reads as a series
        // without shots.
        if (strict)
            throw;
    }
    for (const SqlRow &row : rows) {
        try {
            result << shot(row, type, strict);
        } catch (const std::exception &) {
            if (strict)
                throw;
        }
    }
    return result;
}

// Null means no time was recorded, but a value that does not parse throws, which costs the calling
// series its shots and totals.
inline std::optional<QDateTime> optionalTime(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    const auto parsed = parseIsoLocal(v.toString());
    if (!parsed)
        throw RecordFormatError("not an ISO-8601 time");
    return parsed;
}

inline QList<Series> tolerantSeries(SqliteDb &db, const QString &sessionId)
{
    QList<Series> result;
    QList<SqlRow> rows;
    try {
        rows = db.query(QStringLiteral("SELECT * FROM series WHERE sessionId = ? ORDER BY seriesIndex ASC"), {sessionId});
    } catch (const std::exception &) {
        return result;
    }
    for (const SqlRow &row : rows) {
        const QVariant idValue = row.value(QStringLiteral("id"));
        const QString id = idValue.toString();
        // Declared outside the try so the handler can tell how far the row got: once the index is
        // read, a later failure still yields a bare series with its index and id, without shots or
        // totals. A failure before that drops the row.
        std::optional<int> index;
        try {
            if (idValue.typeId() != QMetaType::QString)
                throw RecordFormatError("series id is not a text");
            index = static_cast<int>(cut(row.value(QStringLiteral("seriesIndex"))));
            const QList<Shot> match = shots(db, "shots", ShotType::match, id, false);
            const QList<Shot> sighting = shots(db, "sighting_shots", ShotType::sighting, id, false);
            const int total = static_cast<int>(cut(row.value(QStringLiteral("totalScore"))));
            const QVariant decimal = row.value(QStringLiteral("decimalTotalScore"));
            if (!mapvalues::isNumber(decimal))
                throw RecordFormatError("decimalTotalScore is not a number");
            const auto start = optionalTime(row.value(QStringLiteral("startTime")));
            const auto end = optionalTime(row.value(QStringLiteral("endTime")));
            result.append(Series(*index, id, sessionId, match, sighting, total, decimal.toDouble(), start, end));
        } catch (const std::exception &) {
            if (index)
                result.append(Series(*index, id, sessionId));
        }
    }
    // Placeholders appear only if no row at all gave a series: three rows with unreadable indexes
    // become series 0, 1 and 2, while one usable row among three leaves just that one. The ids are
    // random, so two reads of the same rows differ in them.
    if (result.isEmpty() && !rows.isEmpty())
        for (qsizetype i = 0; i < rows.size(); ++i)
            result.append(Series(static_cast<int>(i), QUuid::createUuid().toString(QUuid::WithoutBraces), sessionId));
    return result;
}

// Catches nothing, so a single bad shot or total reaches read(), which then leaves out the whole
// session. Start and end times are not read here, unlike in tolerantSeries().
inline QList<Series> strictSeries(SqliteDb &db, const QString &sessionId)
{
    QList<Series> result;
    for (const SqlRow &row :
         db.query(QStringLiteral("SELECT * FROM series WHERE sessionId = ? ORDER BY seriesIndex ASC"), {sessionId})) {
        const QString id = row.value(QStringLiteral("id")).toString();
        const QList<Shot> match = shots(db, "shots", ShotType::match, id, true);
        const QList<Shot> sighting = shots(db, "sighting_shots", ShotType::sighting, id, true);
        result.append(Series(static_cast<int>(integer(row.value(QStringLiteral("seriesIndex")))), id, sessionId, match, sighting,
                             static_cast<int>(integer(row.value(QStringLiteral("totalScore")))),
                             real(row.value(QStringLiteral("decimalTotalScore")))));
    }
    return result;
}

// A player's sessions, newest first, read session by session. `mode` empty: every session read
// tolerantly; otherwise the sessions of that stored mode read strictly.
inline QList<Session> read(SqliteDb &db, const QString &playerId, const QString &mode = QString())
{
    const bool strict = !mode.isEmpty();
    // Runs outside the try below, so a failure of this query reaches the caller instead of giving
    // an empty history.
    const QList<SqlRow> rows =
        strict ? db.query(QStringLiteral("SELECT * FROM sessions WHERE playerId = ? AND matchType = ? ORDER BY startTime DESC"),
                          {playerId, mode})
               : db.query(QStringLiteral("SELECT * FROM sessions WHERE playerId = ? ORDER BY startTime DESC"), {playerId});
    QList<Session> sessions;
    for (const SqlRow &row : rows) {
        const QString id = row.value(QStringLiteral("id")).toString();
        try {
            sessions.append(Session::fromMap(row, strict ? strictSeries(db, id) : tolerantSeries(db, id)));
        } catch (const std::exception &) {
        }
    }
    return sessions;
}

// Every player, most recently active first, each with its events read by a query of its own.
// Unreadable players and events are left out.
inline QList<Player> players(SqliteDb &db)
{
    QList<Player> result;
    for (const SqlRow &row : db.query(QStringLiteral("SELECT * FROM players ORDER BY lastActive DESC"))) {
        try {
            Player player = Player::fromMap(row);
            QList<PlayerEvent> events;
            // The IS NULL term is 0 for used events and 1 for unused ones, so used events come
            // first, latest use leading, and ties fall back to the newest addedAt. If this query
            // itself fails, the outer handler drops the player; a bad event row costs only that
            // event.
            for (const SqlRow &event : db.query(QStringLiteral("SELECT * FROM player_events WHERE playerId = ? ORDER BY "
                                                               "(lastUsedAt IS NULL) ASC, lastUsedAt DESC, addedAt DESC"),
                                                {player.id})) {
                try {
                    events.append(PlayerEvent::fromMap(event));
                } catch (const std::exception &) {
                }
            }
            // Without a readable event the player keeps whatever events fromMap() gave it.
            if (!events.isEmpty())
                player = player.copyWith({.events = events});
            result.append(player);
        } catch (const std::exception &) {
        }
    }
    return result;
}

} // namespace ReferenceReaders
