#include "announce/announcement_texts.h"

#include "core/text_format.h"

#include <cmath>

int clockHour(double x, double y)
{
    // Clock frame: east is +x, north is -y (y points down on the target).
    const double east = x;
    const double north = -y;

    // Axes and diagonals are decided without trigonometry. A diagonal lies exactly on the border
    // between two hours (45 degrees is 1.5 hours), which goes to the later hour.
    // The centre, and a position that is not a number (never a valid hit), read as the centre.
    if ((east == 0.0 && north == 0.0) || std::isnan(east) || std::isnan(north))
        return 3;
    if (east == 0.0)
        return north > 0.0 ? 12 : 6;
    if (north == 0.0)
        return east > 0.0 ? 3 : 9;
    if (std::fabs(east) == std::fabs(north)) {
        if (east > 0.0)
            return north > 0.0 ? 2 : 5;
        return north < 0.0 ? 8 : 11;
    }

    // Every other border (15, 75, 105 ... degrees) has an irrational slope, so no position lies
    // on one; the angle is taken in extended precision to keep near-border positions on their side.
    long double degrees = std::atan2(static_cast<long double>(east), static_cast<long double>(north))
                          * 180.0L / 3.141592653589793238462643383279502884L;
    if (degrees < 0.0L)
        degrees += 360.0L;
    const long double hours = degrees / 30.0L;
    // Halves away from zero; the value is never negative here.
    const int rounded = static_cast<int>(std::floor(hours + 0.5L));
    const int hour = rounded % 12;
    return hour == 0 ? 12 : hour;
}

QString shotAnnouncementText(double decimalScore, double x, double y)
{
    if (!(decimalScore > 0.0))
        return QStringLiteral("Miss");
    return fixedText(decimalScore, 1) + QStringLiteral(" at ") + QString::number(clockHour(x, y))
           + QStringLiteral(" o'clock");
}

QString attentionText()
{
    return QStringLiteral("Attention");
}

QString stopText()
{
    return QStringLiteral("Stop");
}

QString stageCompleteText(const QString &stageName, double total)
{
    return stageName + QStringLiteral(" stage complete. Total ") + spokenPoints(total);
}

QString matchCompleteText(double finalScore)
{
    return QStringLiteral("Match complete. Final score ") + spokenPoints(finalScore);
}

namespace {

QString minutesWords(qint64 minutes)
{
    return QString::number(minutes) + (minutes == 1 ? QStringLiteral(" minute") : QStringLiteral(" minutes"));
}

} // namespace

QString durationWords(std::chrono::milliseconds duration)
{
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    const qint64 hours = std::chrono::duration_cast<std::chrono::hours>(duration).count();
    if (hours < 1)
        return minutesWords(minutes);
    return QString::number(hours) + (hours >= 2 ? QStringLiteral(" hours") : QStringLiteral(" hour"))
           + QStringLiteral(" and ") + minutesWords(minutes - 60 * hours);
}

QString matchWelcomeText(std::chrono::milliseconds matchDuration, const QString &modeLabel, const QString &shooterName,
                         std::optional<std::chrono::milliseconds> sightingDuration, int totalShots)
{
    QString text = QStringLiteral("Welcome ") + shooterName + QStringLiteral(" to ") + modeLabel + QStringLiteral(" match.");
    if (sightingDuration && *sightingDuration >= std::chrono::seconds(1))
        text += QStringLiteral(" You have ") + durationWords(*sightingDuration) + QStringLiteral(" sighting time, then");
    else
        text += QStringLiteral(" You have");
    text += QLatin1Char(' ') + durationWords(matchDuration) + QStringLiteral(" to complete ")
            + QString::number(totalShots) + QStringLiteral(" shots.");
    return text;
}

QString goodLuckText()
{
    return QStringLiteral("All the best for your match.");
}

QString testAnnouncementText()
{
    return QStringLiteral("9.8 at 3 o'clock. Excellent shot!");
}
