/*
 * Implements the player value: building it, converting it to and from maps, copying it with
 * changes, and deriving ages, categories and display texts. Map conversion and most of copying are
 * delegated to PlayerFields. The derived texts rest on two choices made here, the current event
 * and the current age, so a change to either shows in all of them. Ages are worked out for a given
 * day and not kept.
 */
#include "data/player.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/log_category.h"
#include "data/map_values.h"
#include "data/player_fields.h"

#include <QHash>
#include <QRegularExpression>

#include <utility>

using namespace mapvalues;

EventType Player::legacyEvent(bool isAirPistol)
{
    return isAirPistol ? EventType::airPistol10m : EventType::airRifle10m;
}

// createdAt copies lastActive, which works because lastActive is declared first and so is
// initialised first. Both times of a new player are therefore identical.
Player::Player(QString name, int age, bool isAirPistol, bool isMale, QString pin)
    : id(QString::number(Clock::instance().nowMs()))
    , name(std::move(name))
    , age(age)
    , isAirPistol(isAirPistol)
    , isMale(isMale)
    , lastActive(Clock::instance().now())
    , createdAt(lastActive)
    , pin(std::move(pin))
{
}

const QStringList &Player::mapKeys()
{
    return PlayerFields::keys();
}

QVariantMap Player::toMap() const
{
    return PlayerFields::write(*this);
}

Player Player::fromMap(const QVariantMap &m)
{
    try {
        return PlayerFields::read(m);
    } catch (const std::exception &e) {
        // The PIN is removed from a copy, so the map can be logged without it and the caller's map
        // stays as it was.
        QVariantMap withoutPin = m;
        withoutPin.remove(QStringLiteral("pin"));
        qCInfo(lcData).noquote() << QStringLiteral("Error in Player.fromMap: ") + QString::fromUtf8(e.what());
        qCInfo(lcData).noquote() << QStringLiteral("Stack trace: Player::fromMap");
        qCInfo(lcData).noquote() << QStringLiteral("Problematic data: ") + mapText(withoutPin);
        throw;
    }
}

Player Player::copyWith(const PlayerChanges &c) const
{
    Player p = PlayerFields::changed(*this, c);
    if (c.activeEventType)
        p.activeEventType = c.activeEventType;
    // A given list replaces the whole old one; an empty list that is given clears the events,
    // while no list keeps them.
    p.events = c.events.value_or(events);
    return p;
}

// The first source that has a value wins: the event in current use, the first attached event, the
// record's own event, then the air-pistol flag. The order of the events list therefore matters.
EventType Player::currentEventType() const
{
    if (activeEventType)
        return *activeEventType;
    if (!events.isEmpty())
        return events.first().eventType;
    if (eventType)
        return *eventType;
    return legacyEvent(isAirPistol);
}

TargetType Player::currentTargetType() const
{
    return targetFamily(currentEventType());
}

int Player::ageOn(const QDate &dob, const QDate &day)
{
    int years = day.year() - dob.year();
    // Takes a year off while the birthday is still ahead: born 15 June 2005, the result is 19 on
    // 14 June 2025 and 20 a day later. Someone born on 29 February turns a year older on 1 March
    // in common years.
    if (day.month() < dob.month() || (day.month() == dob.month() && day.day() < dob.day()))
        --years;
    return years;
}

// The date of birth takes precedence; the stored age is used only without one and does not grow
// with time.
int Player::currentAge(const QDate &today) const
{
    return dob ? ageOn(*dob, today) : age;
}

QString Player::categoryDisplay(const QDate &today) const
{
    // The limit of 20 must agree with eventDisplay and issfCategory. Unlike the latter, this also
    // labels players under 18 as Junior.
    const QString junior = currentAge(today) <= 20 ? QStringLiteral("Junior") : QString();
    return (isMale ? QStringLiteral("Men") : QStringLiteral("Women")) + u' ' + junior + u' ' + displayName(currentEventType());
}

QString Player::eventDisplay(const QDate &today) const
{
    return shortName(currentEventType()) + (isMale ? u'M' : u'W') + (currentAge(today) <= 20 ? QStringLiteral("J") : QString());
}

// The order of the tests matters: after 14, 17 and over 20 are dealt with, only 18 to 20 remain
// for Junior.
QString Player::issfCategory(const QDate &today) const
{
    const int a = currentAge(today);
    if (a <= 14)
        return QStringLiteral("U15");
    if (a <= 17)
        return QStringLiteral("U18");
    if (a > 20)
        return QStringLiteral("Senior");
    return QStringLiteral("Junior");
}

QString Player::formattedTrainingTime() const
{
    return QStringLiteral("%1h %2m").arg(totalTrainingTime / 60).arg(totalTrainingTime % 60);
}

std::optional<QString> Player::validateEmail(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QStringLiteral("Email is required");
    // The part before "@" is what mail takes unquoted: runs of letters, digits and
    // !#$%&'*+/=?^_`{|}~- joined by single points ("zoe+test", "o'brien", "a.b").
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~\-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~\-]+)*@[\w\.\-]+\.\w{2,}$)"));
    if (!pattern.match(*text).hasMatch())
        return QStringLiteral("Enter a valid email address");
    return std::nullopt;
}

std::optional<QString> Player::validateMobile(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QStringLiteral("Mobile number is required");
    QString compact = *text;
    // Spaces go first so that they do not use up the 7 to 15 characters allowed after the optional
    // plus sign: "+12 345-678" counts as 9, hyphen included.
    compact.remove(u' ');
    static const QRegularExpression pattern(QStringLiteral(R"(^[\+]?[\d\s\-]{7,15}$)"));
    if (!pattern.match(compact).hasMatch())
        return QStringLiteral("Enter a valid mobile number");
    return std::nullopt;
}

QString Player::toString() const
{
    return QStringLiteral("Player(name: %1, category: %2, event: %3)").arg(name, categoryDisplay(), eventDisplay());
}

bool Player::operator==(const Player &other) const
{
    return id == other.id && name == other.name && age == other.age && isAirPistol == other.isAirPistol
        && isMale == other.isMale;
}

// Hashes the same five fields that operator== compares; change both together, or equal players
// could land in different hash buckets.
size_t qHash(const Player &p, size_t seed)
{
    return qHashMulti(seed, p.id, p.name, p.age, p.isAirPistol, p.isMale);
}
