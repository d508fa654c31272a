#pragma once

#include <QString>

// The start-up step log "startup_log.txt" beside the executable (in the application-support folder
// where the executable's folder cannot be written, as for an installed application): a
// synchronous, timestamp-free trace of how far a start got. Rewritten at every start; never fails
// its caller.

// Creates or truncates the log and writes the header. `folder` defaults to the executable's folder,
// then the application-support folder. On any failure logging stays off for the process.
void initStartupLog(const QString &folder = QString());
// Appends `entry` and a line feed; on disk when this returns. Does nothing while logging is off.
void logStep(const QString &entry);
// The path of the open log, or empty while logging is off.
QString startupLogPath();
// Turns logging off again (tests).
void closeStartupLog();

inline constexpr const char *kStartupLogHeader = "=== Tarvex Windows startup ===";
