#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The texts the announcer composes itself. Pure functions, shared by AnnouncementService and tests.

// The clock hour (1..12) of a shot at x, y millimetres (+x right, +y down): 12 straight up, 3 to
// the right. Each hour covers 15 degrees either side of its direction; a direction exactly on a
// border between two hours goes to the later hour clockwise, and the centre gives 3. Borders that
// a position can lie on exactly (the diagonals) are decided exactly, not through an angle that
// floating point may put a hair on the wrong side.
int clockHour(double x, double y);

// "10.4 at 2 o'clock", or "Miss" for a decimal score of 0 or less.
QString shotAnnouncementText(double decimalScore, double x, double y);

// A points total as spoken: taken to the nearest tenth; the whole part alone when the tenths digit
// is 0, else "<whole> point <tenths>" (95.0 -> "95", 95.29999 -> "95 point 3", 95.99999 -> "96").
QString spokenPoints(double total);

QString attentionText();
QString stopText();
QString seriesTotalText(double total);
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
