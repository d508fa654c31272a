/*
 * Converts a player's registered event to and from its database row and defines when two
 * registrations are the same. Reading is lenient about a missing or unknown event name but throws
 * for a date that does not parse. The whole-ring figures take no part in either direction, so they
 * hold their defaults after a read until someone fills them in.
 */
#include "data/player_event.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/map_values.h"
#include "rules/decimal_total.h"

#include <QHash>

using namespace mapvalues;

namespace {

// Keeps absent and malformed apart: no text gives nullopt, while text that is not a date throws
// with the key and the text in the message.
std::optional<QDateTime> optionalDate(const QVariantMap &m, const QString &key)
{
    const auto text = optionalText(m, key);
    if (!text)
        return std::nullopt;
    const auto parsed = parseIsoLocal(*text);
    if (!parsed)
        throw RecordFormatError(QStringLiteral("\"%1\" is not a date: %2").arg(key, *text).toStdString());
    return parsed;
}

} // namespace

QVariantMap PlayerEvent::toMap() const
{
    QVariantMap m;
    // Leaving the key out for a new event lets the database assign the row identifier.
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("playerId"), playerId);
    m.insert(QStringLiteral("eventType"), valueName(eventType));
    m.insert(QStringLiteral("isPrimary"), isPrimary ? 1 : 0);
    m.insert(QStringLiteral("bestScore"), bestScore);
    m.insert(QStringLiteral("avgScore"), avgScore);
    m.insert(QStringLiteral("totalSessions"), totalSessions);
    m.insert(QStringLiteral("addedAt"), isoLocalText(addedAt));
    // The key is written even without a date, with a null value, so an update can clear an earlier
    // one.
    m.insert(QStringLiteral("lastUsedAt"), lastUsedAt ? QVariant(isoLocalText(*lastUsedAt)) : QVariant());
    return m;
}

PlayerEvent PlayerEvent::fromMap(const QVariantMap &map)
{
    PlayerEvent e;
    if (!isAbsent(map, QStringLiteral("id")))
        e.id = integerOr(map, QStringLiteral("id"), 0);
    e.playerId = requiredText(map, QStringLiteral("playerId"));
    const auto eventName = optionalText(map, QStringLiteral("eventType"));
    e.eventType = eventName ? eventTypeFromName(*eventName).value_or(EventType::airPistol10m) : EventType::airPistol10m;
    e.isPrimary = isOne(map.value(QStringLiteral("isPrimary")));
    // Both figures are kept to one decimal: the best a session total, the mean rounded to it.
    e.bestScore = DecimalTotal::tenthExact(realOr(map, QStringLiteral("bestScore"), 0.0));
    e.avgScore = DecimalTotal::tenthExact(realOr(map, QStringLiteral("avgScore"), 0.0));
    e.totalSessions = intTruncatedOr(map, QStringLiteral("totalSessions"), 0);
    // A row without this date gets the time of reading, so two reads of it can differ.
    e.addedAt = optionalDate(map, QStringLiteral("addedAt")).value_or(Clock::instance().now());
    e.lastUsedAt = optionalDate(map, QStringLiteral("lastUsedAt"));
    return e;
}

QString PlayerEvent::toString() const
{
    return QStringLiteral("PlayerEvent(playerId: %1, event: %2, sessions: %3)")
        .arg(playerId, displayName(eventType))
        .arg(totalSessions);
}

bool PlayerEvent::operator==(const PlayerEvent &other) const
{
    return playerId == other.playerId && eventType == other.eventType;
}

// Uses the same two fields as operator==, so equal events hash equally; the row id and statistics
// must stay out of both or neither.
size_t qHash(const PlayerEvent &e, size_t seed)
{
    return qHashMulti(seed, e.playerId, int(e.eventType));
}
