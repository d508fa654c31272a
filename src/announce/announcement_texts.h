#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The texts the announcer composes itself. Pure functions, shared by AnnouncementService and tests.
// A series total is spoken in its form of SeriesTotalText (data/series_total_text.h), and a
// points total through spokenPoints (core/text_format.h).

// The clock hour (1..12) of a shot at x, y millimetres (+x right, +y down): 12 straight up, 3 to
// the right. Each hour covers 15 degrees either side of its direction; a direction exactly on a
// border between two hours goes to the later hour clockwise, and the centre gives 3. Borders that
// a position can lie on exactly (the diagonals) are decided exactly, not through an angle that
// floating point may put a hair on the wrong side.
int clockHour(double x, double y);

// "10.4 at 2 o'clock", or "Miss" for a decimal score of 0 or less.
QString shotAnnouncementText(double decimalScore, double x, double y);

QString attentionText();
QString stopText();
QString stageCompleteText(const QString &stageName, double total);
QString matchCompleteText(double finalScore);

// "45 minutes", "1 minute", "0 minutes", "1 hour and 15 minutes", "2 hours and 1 minute": from the
// whole minutes and whole hours of the duration (seconds are dropped).
QString durationWords(std::chrono::milliseconds duration);

// "Welcome <name> to <label> match. You have [<sighting> sighting time, then] <match> to complete
// <n> shots." The sighting part appears only for a sighting duration of at least 1 second.
QString matchWelcomeText(std::chrono::milliseconds matchDuration, const QString &modeLabel, const QString &shooterName,
                         std::optional<std::chrono::milliseconds> sightingDuration, int totalShots);

// The line queued 3 seconds after the welcome.
QString goodLuckText();

// The audio panel's test announcement.
QString testAnnouncementText();
