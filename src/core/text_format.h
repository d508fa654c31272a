#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <limits>
#include <optional>

// Texts the stored files, logs and reports share, so that every writer formats the same way.

// Local ISO-8601 time without a zone suffix: "2026-03-01T09:15:02.123", with three more digits
// of microseconds only when the microsecond part is not zero ("...02.123456").
QString isoLocalText(std::chrono::system_clock::time_point time);
QString isoLocalText(const QDateTime &time);
// isoLocalText of many times in a row, e.g. every shot of a history, with few look-ups of the
// zone. Each conversion to local time takes the C library's and Qt's process-wide time-zone locks;
// a thread converting thousands of times holds them so often that another thread's clock reading
// (the scoring screen's, at every shot) waits behind it. This looks the zone up twice per hour of
// times (the hour's first and last second; the same offset at both means the hour has no change
// of offset) and shifts every time of that hour itself. A time given as local time (Qt::LocalTime)
// already carries its wall time and is formatted as isoLocalText does. One object per thread.
class LocalTimeTexts
{
public:
    QString text(const QDateTime &time);

private:
    qint64 m_hour = std::numeric_limits<qint64>::min();
    std::optional<long> m_offset; // seconds east of UTC through m_hour; none when it changes inside
};

// The current local time in that form, read from the system clock with microseconds.
QString isoLocalNow();

// Names the zone file the C library already uses ("/etc/localtime") in TZ when TZ is unset, so
// that each conversion to or from local time no longer checks that file again: with TZ unset,
// glibc looks the file up on every conversion Qt makes, which costs most of the time of reading a
// long shot history. A zone change of the host is then seen at the next start. Call it first
// thing in main, before any other thread runs.
void pinLocalTimeZoneSource();

// Reads a local ISO-8601 time as written above (3 or 6 fractional digits, or none; a 'T' or a
// blank between date and time; a trailing "Z" or offset is honoured). Nullopt for anything else.
std::optional<QDateTime> parseIsoLocal(const QString &text);

// A real number as a text that always shows a decimal part: 1.0, 585.0, 0.1, 95.3, 1e+21, NaN.
QString realText(double value);

// `value` with exactly `digits` decimals, ties rounded away from zero on the exact binary value:
// 2.5 -> "3", 0.125 -> "0.13", 10.25 -> "10.3", 1.005 -> "1.00" (1.005 is below the tie in binary).
// A value that rounds to zero has no sign: -0.03 -> "0", -0.004 with 2 decimals -> "0.00".
QString fixedText(double value, int digits);

// A points total as spoken: taken to the nearest tenth; the whole part alone when the tenths digit
// is 0, else "<whole> point <tenths>" (95.0 -> "95", 95.29999 -> "95 point 3", 95.99999 -> "96").
QString spokenPoints(double total);

// The longest start of `text` whose UTF-8 form has at most `maxBytes` bytes, ending between two
// characters as the reader sees them (never inside a surrogate pair or before an accent).
// File systems limit a name to 255 bytes, not characters: a name of 120 Chinese characters
// takes 360.
QString cutToUtf8Bytes(const QString &text, int maxBytes);

// Makes `text` safe as one component of a file name: / \ : * ? " < > | and control characters
// become "_", leading dots are removed, and the result is cut to at most `maxBytes` bytes of
// UTF-8 between two characters. Never empty: an empty result becomes "_".
QString sanitizeFileNameComponent(const QString &text, int maxBytes = 100);
