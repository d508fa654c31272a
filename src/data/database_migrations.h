#pragma once

#include <QString>
#include <QStringList>

class SqliteDb;

// The migration ladder that brings a file of schema version 1 to 35 up to version 36, and the data
// fills that go with it.
namespace DatabaseMigrations {

// Stored in `players`.`pin` of rows that had no PIN when the PIN column became mandatory. No PIN
// check can accept it: it is not four digits and holds a control character no PIN entry can type.
// The player store treats it like an empty PIN ("No PIN set for player").
inline const QString kPinNotSetMarker = QStringLiteral("\u0001pin-not-set");
inline bool isPinNotSetMarker(const QString &pin)
{
    return pin == kPinNotSetMarker;
}

// The upgrade hook: runs the ladder from `oldVersion`, writes its console lines and never throws.
// Every statement that succeeded stays; the caller stamps the new version.
void upgradeHook(SqliteDb &db, int oldVersion, int newVersion);

// The ladder: runs step N for every N from 2 to 36 above `oldVersion`. Throws the error of a
// step that ends the ladder.
void performDatabaseUpgrade(SqliteDb &db, int oldVersion);

// One primary `player_events` row per player, then the per-event statistics from the completed
// sessions (the version-29 data fill).
void backfillPlayerEvents(SqliteDb &db);

// The data fills that belong to columns and tables the layout repair just added ("table.column"
// and table names), so that a file whose ladder stopped early ends as a fully upgraded one would.
void fillAfterLayoutRepair(SqliteDb &db, const QStringList &addedColumns, const QStringList &createdTables);

// Gives every `players` row whose `announcementPreferences` is NULL, empty or the text "null" the
// default announcement block. Returns true. Throws the database error.
bool fillMissingAnnouncementPreferences(SqliteDb &db);

// JSON texts of the default preference blocks.
QString defaultAnnouncementPreferencesJson();
QString defaultTrainingPreferencesJson();
// The early announcement block written by the version-10 step.
QString earlyAnnouncementPreferencesJson();

} // namespace DatabaseMigrations
