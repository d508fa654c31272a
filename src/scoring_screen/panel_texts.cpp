#include "scoring_screen/panel_texts.h"

#include <cmath>

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The whole part of a score, the fraction dropped.
QString wholePart(double value)
{
    return QString::number(qint64(std::trunc(value)));
}

bool isAirRifle(std::optional<EventType> event)
{
    return event == EventType::airRifle10m;
}

} // namespace

namespace PanelTexts {

QString headerTotal(bool decimal, double decimalTotal, int integerTotal)
{
    return decimal ? oneDecimal(decimalTotal) : QString::number(integerTotal);
}

QString shotsProgress(int totalShots, int shotsRemaining)
{
    return QStringLiteral("Shots: %1/%2").arg(totalShots - shotsRemaining).arg(totalShots);
}

QString followThroughLabel(bool on, int seconds)
{
    return on ? QStringLiteral("FT %1s").arg(seconds) : QStringLiteral("FT ");
}

QString spreadLine(double spreadMm, std::optional<double> thresholdMm)
{
    return QStringLiteral("%1 / %2mm").arg(oneDecimal(spreadMm), QString::number(thresholdMm.value_or(0.0), 'f', 0));
}

QString catchMeTargetCaption(double targetScore, bool decimal)
{
    return QStringLiteral("Target: ") + (decimal ? oneDecimal(targetScore) : wholePart(targetScore));
}

QString txTrainerThreshold(double threshold, std::optional<EventType> event)
{
    return QStringLiteral("≥") + (isAirRifle(event) ? oneDecimal(threshold) : wholePart(threshold));
}

QString txTrainerCaption(const QString &threshold, std::optional<int> championMinimumTotal)
{
    QString caption = QStringLiteral("Min ") + threshold;
    if (championMinimumTotal)
        caption += QStringLiteral(" + %1").arg(*championMinimumTotal);
    return caption;
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString countdown25m(int seconds)
{
    const qint64 s = std::max(seconds, 0);
    const qint64 minutes = s / 60;
    const qint64 rest = s % 60;
    if (minutes <= 0)
        return twoDigits(rest) + QLatin1Char('s');
    return twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
}

QString seriesChip25m(bool sighting, int series, StageType25m stage)
{
    if (sighting)
        return QStringLiteral("SIGHT");
    return QStringLiteral("S%1 • %2").arg(series).arg(StageType25mExtension::shortLabel(stage));
}

QString shotsChip25m(int shots)
{
    return QStringLiteral("%1/5").arg(shots);
}

QString finalsLine(FinalsPhase phase, int seriesIndex, const QString &seriesInfo)
{
    switch (phase) {
    case FinalsPhase::sighting:
        return QStringLiteral("Sighting");
    case FinalsPhase::firstStage:
        return QStringLiteral("Series %1").arg(seriesIndex + 1);
    case FinalsPhase::secondStage:
        return seriesInfo;
    case FinalsPhase::completed:
        return QStringLiteral("Completed");
    }
    return QString();
}

QString playbackShot(int shot, int virtualShotCount)
{
    return QStringLiteral("Shot %1 of %2").arg(shot).arg(virtualShotCount);
}

QString challengeScore(double virtualTotal, double targetScore, std::optional<EventType> event)
{
    if (isAirRifle(event))
        return QStringLiteral("%1 / %2").arg(oneDecimal(virtualTotal), oneDecimal(targetScore));
    return QStringLiteral("%1 / %2").arg(wholePart(virtualTotal), wholePart(targetScore));
}

QString shotsToCatchUp(int virtualShotCount)
{
    return QStringLiteral("%1 shots to catch up").arg(kCatchMeMatchShots - virtualShotCount);
}

} // namespace PanelTexts
