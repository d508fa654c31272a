/*
 * Builds the display texts for a player's dates, scores, place and age. The figures follow the
 * scoring of the event: inWholeRings decides between whole-ring and decimal numbers, and the
 * player's best and average use whole rings only if the events also count sessions. The functions
 * keep no state, and several fall back to a fixed word or a dash when there is no value.
 */
#include "players/profile_texts.h"

#include "core/text_format.h"
#include "data/player.h"
#include "data/player_event.h"
#include "rules/decimal_total.h"
#include "rules/mode_traits.h"

#include <QStringList>

#include <algorithm>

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

bool inWholeRings(EventType event)
{
    // A qualification match of the event stands for all its matches: the finals, which some
    // events show in decimals, are the few.
    return !decimalScoresShown(MatchMode::match60, event, event, event, event == EventType::airPistol10m);
}

namespace {

// 551.6 gives "552" and 0.0 gives "-"; a value such as 0.3 is above zero and so gives "0".
QString wholeOrDash(double value)
{
    return value > 0.0 ? QString::number(qRound64(value)) : QStringLiteral("-");
}

} // namespace

QString eventFigures(const PlayerEvent &event)
{
    const bool whole = inWholeRings(event.eventType);
    // The average keeps one decimal even in whole rings: a best of 540 and a mean of 531.27 over 5
    // sessions read "5 sessions | PB: 540 | Avg: 531.3".
    return QStringLiteral("%1 sessions | PB: %2 | Avg: %3")
        .arg(event.totalSessions)
        .arg(whole ? wholeOrDash(event.bestWholeScore) : oneDecimalOrDash(event.bestScore),
             oneDecimalOrDash(whole ? event.avgWholeScore : event.avgScore));
}

namespace {

// The sessions the player's events count: their whole-ring figures stand for the player's only
// when there are any (a player without event rows has its stored figures alone).
qint64 sessionsOfEvents(const Player &player)
{
    qint64 sessions = 0;
    for (const PlayerEvent &event : player.events)
        sessions += event.totalSessions;
    return sessions;
}

// The positive session count also protects averageScore, which divides by it.
bool figuresInWholeRings(const Player &player)
{
    return inWholeRings(player.currentEventType()) && sessionsOfEvents(player) > 0;
}

} // namespace

// Looks over all of the player's events, not just the current one: bests of 522 and 540 give
// "540". decimalText is a plain function pointer, so a lambda passed here cannot capture anything.
QString bestScore(const Player &player, QString (*decimalText)(double))
{
    if (!figuresInWholeRings(player))
        return decimalText(player.bestScore);
    double best = 0.0;
    for (const PlayerEvent &event : player.events)
        best = std::max(best, event.bestWholeScore);
    return QString::number(qRound64(best));
}

QString averageScore(const Player &player)
{
    if (!figuresInWholeRings(player))
        return fixedText(player.averageScore, 1);
    // Weights each event's mean by its sessions: 550 over 2 and 520 over 1 sum to 1620, and 1620 /
    // 3 is 540, where a plain mean of the two would be 535.
    double sum = 0.0;
    for (const PlayerEvent &event : player.events)
        sum += event.avgWholeScore * event.totalSessions;
    const qint64 sessions = sessionsOfEvents(player);
    return fixedText(DecimalTotal::meanExact(sum / double(sessions), sessions), 1);
}

QString location(const std::optional<QString> &state, const std::optional<QString> &country)
{
    QStringList parts;
    // An absent or empty part is dropped before joining, so a lone country appears without a stray
    // separator.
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

// ProfileSessionsModel hands this out as its group text, so sessions of one mode carry the same
// header.
QString modeHeader(MatchMode mode)
{
    return valueName(mode).toUpper();
}

} // namespace ProfileTexts
