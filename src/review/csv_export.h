#pragma once

#include "data/series.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What the header block of a session's CSV file tells besides the series and the start time.
struct CsvMatchInfo
{
    QString matchType;      // the mode label, "60 Shot Match"
    QString playerName;     // "Unknown" without a player
    QString playerCategory; // "Unknown" without a player
    qint64 matchDurationSeconds = 0;
    int requiredShots = 0;
    bool prepTimeIncluded = false;
    bool sightingTimeIncluded = false;
    qint64 prepTimeSeconds = 0;
    qint64 sightingTimeSeconds = 0;
};

// A session as a CSV file for spreadsheets: a header block describing the match, a blank line, the
// column line and one row per match shot (sighting shots are left out) with its position, clock
// hour, time and time from the start. Lines end with a line feed, the last one too; the file is
// UTF-8 after a byte-order mark. A text field is quoted (RFC 4180) only when it holds a comma, a
// quote or a line break, and one that a spreadsheet would take for a formula (it begins with
// = + - or @) is written after a "'"; numbers are written as they are.
namespace CsvExport {

QString generateCsvContent(const QList<Series> &series, const QDateTime &startTime, const CsvMatchInfo &info);

// "<player|Player>-[<event>-]<match type>-<dmy>.csv", blanks replaced by "_" (5 March 2025 gives
// "532025"); made safe as a file name by the save step.
QString fileName(const QDateTime &startTime, const QString &matchType, const QString &eventLabel,
                 const QString &playerName);

// The byte-order mark and the text in UTF-8.
QByteArray fileBytes(const QString &text);

// "2025-03-05 09:07:03", local time.
QString formatTimestamp(const QDateTime &time);
// Whole minutes, ":", the seconds left with two digits: 95 gives "1:35", 3725 "62:05".
QString formatDuration(qint64 seconds);
// The shortest text that reads back as the same number; a whole value keeps ".0"; below one
// millionth and from 1e21 on in exponent form ("1.5e-7", "1e+21").
QString formatDecimal(double value);
// A text value as a field: quoted only where needed, a formula start defused.
QString textField(const QString &value);

} // namespace CsvExport
