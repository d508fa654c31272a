/*
 * Turns times, scores and focus levels into display texts and colours through functions that keep
 * no state. Both lengths of time clamp a negative input to zero, and the date texts convert to
 * local time before formatting.
 */
#include "review/review_texts.h"

#include "core/text_format.h"
#include "data/session.h"

#include <QLocale>

namespace ReviewTexts {

QString remainingTime(int seconds)
{
    const int total = std::max(0, seconds);
    // Pads with zeros to two digits but does not cut longer numbers: 3909 gives 01:05:09 and
    // 360000 gives 100:00:00.
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return two(total / 3600) + QLatin1Char(':') + two(total / 60 % 60) + QLatin1Char(':') + two(total % 60);
}

QString cardDateTime(const QDateTime &time)
{
    // The C locale writes the English short month names whatever the user's locale is.
    return QLocale::c().toString(time.toLocalTime(), QStringLiteral("dd MMM yyyy, HH:mm"));
}

QString duration(qint64 seconds)
{
    // The explicit type is needed because the literal 0 is an int and std::max takes one type.
    const qint64 total = std::max<qint64>(0, seconds);
    return QStringLiteral("%1h %2m %3s").arg(total / 3600).arg(total / 60 % 60).arg(total % 60);
}

QString date(const QDateTime &time)
{
    return QLocale::c().toString(time.toLocalTime(), QStringLiteral("d/M/yyyy"));
}

QString timeOfDay(const QDateTime &time)
{
    return QLocale::c().toString(time.toLocalTime(), QStringLiteral("HH:mm"));
}

QString sessionScore(const Session &session)
{
    const bool decimal = session.targetType == TargetType::airRifle ||
                         (session.targetType == TargetType::airPistol && session.matchType == MatchMode::finals);
    return decimal ? fixedText(session.totalDecimalScore, 1) : fixedText(session.totalScore, 0);
}

bool useDecimalForSession(std::optional<EventType> event, MatchMode mode)
{
    if (!event)
        return true;
    // Free pistol stays in whole points even in a final; the two events listed after it turn
    // decimal only there.
    switch (*event) {
    case EventType::freePistol50m:
        return false;
    case EventType::rifle3P50m:
    case EventType::airPistol10m:
        return mode == MatchMode::finals;
    default:
        return true;
    }
}

QColor focusColor(std::optional<double> level)
{
    if (!level)
        return QColor(0x9E, 0x9E, 0x9E); // grey
    // Tested from the highest bound down, so each bound belongs to its own colour: 70 is green,
    // 69.9 amber.
    if (*level >= 70)
        return QColor(0x4C, 0xAF, 0x50); // green
    if (*level >= 50)
        return QColor(0xFF, 0xA0, 0x00); // amber 700
    if (*level >= 30)
        return QColor(0xFF, 0x98, 0x00); // orange
    return QColor(0xF4, 0x43, 0x36);     // red
}

} // namespace ReviewTexts
