#include "players/profile_texts.h"

#include "core/text_format.h"
#include "data/player.h"
#include "data/player_event.h"

#include <QStringList>

namespace ProfileTexts {

QString notSet()
{
    return QStringLiteral("Not set");
}

QString dateOfBirth(const std::optional<QDate> &dob)
{
    if (!dob || !dob->isValid())
        return notSet();
    return QStringLiteral("%1/%2/%3").arg(dob->day()).arg(dob->month()).arg(dob->year());
}

QString sessionTime(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString score(double value)
{
    return realText(value);
}

QString oneDecimalOrDash(double value)
{
    return value > 0.0 ? fixedText(value, 1) : QStringLiteral("-");
}

QString eventFigures(const PlayerEvent &event)
{
    return QStringLiteral("%1 sessions | PB: %2 | Avg: %3")
        .arg(event.totalSessions)
        .arg(oneDecimalOrDash(event.bestScore), oneDecimalOrDash(event.avgScore));
}

QString location(const std::optional<QString> &state, const std::optional<QString> &country)
{
    QStringList parts;
    for (const std::optional<QString> &part : {state, country}) {
        if (part && !part->isEmpty())
            parts << *part;
    }
    return parts.isEmpty() ? notSet() : parts.join(QStringLiteral(", "));
}

QString orNotSet(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? *text : notSet();
}

QString age(const Player &player, const QDate &today)
{
    return QStringLiteral("%1 (%2)").arg(player.currentAge(today)).arg(player.issfCategory(today));
}

QString modeHeader(MatchMode mode)
{
    return valueName(mode).toUpper();
}

} // namespace ProfileTexts
