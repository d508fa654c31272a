#pragma once

#include "data/session.h"
#include "data/sqlite_db.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <Qt>

// Worker-side reading of stored sessions with their series and shots. However many sessions
// match, a read runs the same three statements (sessions, their series, their shots; the shots of
// both kinds in one), each kept in the connection's statement cache, and groups the rows in memory.
namespace SessionHistory {

// Which sessions a read takes: a fixed condition on the sessions table and its bound values.
struct Selection
{
    const char *where; // for example "playerId = ?"; never built from outside data
    QVariantList args;
    // The shots' stored times (milliseconds since the epoch) as this kind of time. A reader of
    // thousands of shots for a file takes them as UTC: a local time is looked up in the time zone
    // at each shot under a lock the whole process shares (see LocalTimeTexts).
    Qt::TimeSpec shotTimes = Qt::LocalTime;
};

Selection byId(const QString &sessionId);
Selection byPlayer(const QString &playerId);
Selection byPlayerAndMode(const QString &playerId, const QString &storedMode);

// Tolerant reading (history, review, look-up by id): an unreadable shot is left out, a series
// that fails after its id and index were read is kept empty, a series list that yields nothing is
// replaced by as many empty series, and only a session row that cannot be read is skipped (with
// a log line). Shot times: integer ms, ISO-8601 text, integer text; otherwise the current time.
QList<Session> readTolerant(SqliteDb &db, const Selection &selection);

// Strict reading (sessions of one mode): any value of the wrong kind in a session, its series or
// its shots skips that whole session. Shot times: integer ms or integer text; otherwise the epoch.
QList<Session> readStrict(SqliteDb &db, const Selection &selection);

} // namespace SessionHistory
