#pragma once

#include "data/enums.h"
#include "data/session.h"
#include "data/sqlite_db.h"

#include <QList>
#include <QString>

#include <optional>

// Worker-side writing of a session's series and shots rows. A save either writes them whole (every
// row of the session's series deleted and written again) or, given what the last committed save of
// the same session wrote, only what changed since: the new shots appended, a series whose shots
// changed otherwise written again, a series row whose totals changed updated. Both ways leave the
// same rows behind.
namespace SessionRows {

// One series as a save wrote it: its stored id, its row's values and the shot lists of the record
// (invalid shots included: they are skipped when written). The lists share their data with the
// record, so comparing an unchanged list costs nothing.
struct WrittenSeries
{
    QString id;
    int seriesIndex = 0;
    int totalScore = 0;
    double decimalTotalScore = 0.0;
    bool complete = false;
    QList<Shot> shots;
    QList<Shot> sightingShots;
    int storedShots = 0;    // rows in shots
    int storedSightings = 0; // rows in sighting_shots
};

// What the stored rows of one session held after a committed save.
struct WrittenSession
{
    QList<WrittenSeries> series;
};

// Whether a shot is written at all: a shot whose place is not a number or whose score is below
// zero is skipped by the writers below, with a log line.
bool isStorableShot(const Shot &shot);

// Writes every series and shot of `session` again (`event` decides with the mode how many shots
// complete a series). Raises DatabaseException.
WrittenSession writeWhole(SqliteDb &db, const Session &session, std::optional<EventType> event);

// Writes what differs between `before` (what the last committed save of the session wrote) and
// `session`. Returns nothing, having written nothing, when the change is not one it can write in
// place (series taken away or put in another order) or when the stored rows no longer hold what
// `before` says (something else changed them): the caller then writes the session whole. Raises
// DatabaseException.
std::optional<WrittenSession> writeChanges(SqliteDb &db, const Session &session, std::optional<EventType> event,
                                           const WrittenSession &before);

} // namespace SessionRows
