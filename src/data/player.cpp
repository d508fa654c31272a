#include "data/player.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/log_category.h"
#include "data/map_values.h"

#include <QHash>
#include <QRegularExpression>

#include <utility>

using namespace mapvalues;

namespace {

// Date rule of lastActive and createdAt: absent, null or empty gives now; unreadable gives now
// with a debug line.
QDateTime dateOrNow(const QVariant &v)
{
    if (!v.isValid() || v.isNull() || (isText(v) && v.toString().isEmpty()))
        return Clock::instance().now();
    if (isText(v)) {
        if (const auto parsed = parseIsoLocal(v.toString()))
            return *parsed;
    }
    qCInfo(lcData).noquote() << QStringLiteral("Error parsing date: ") + valueText(v);
    return Clock::instance().now();
}

template <typename Block>
Block preferenceBlock(const QVariantMap &m, const char *key, const char *label)
{
    const QVariant v = m.value(QLatin1String(key));
    if (!v.isValid() || v.isNull())
        return Block::defaultPreferences();
    if (!isText(v)) {
        qCInfo(lcData).noquote() << QStringLiteral("Error parsing %1 preferences: the value is not a JSON text").arg(QLatin1String(label));
        return Block::defaultPreferences();
    }
    return Block::fromJson(v.toString());
}

EventType legacyEvent(bool isAirPistol)
{
    return isAirPistol ? EventType::airPistol10m : EventType::airRifle10m;
}

QVariant optionalTextValue(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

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
    static const QStringList keys = {
        QStringLiteral("id"),
        QStringLiteral("name"),
        QStringLiteral("age"),
        QStringLiteral("isAirPistol"),
        QStringLiteral("eventType"),
        QStringLiteral("gender"),
        QStringLiteral("photoPath"),
        QStringLiteral("lastActive"),
        QStringLiteral("createdAt"),
        QStringLiteral("updatedAt"),
        QStringLiteral("totalSessions"),
        QStringLiteral("bestScore"),
        QStringLiteral("averageScore"),
        QStringLiteral("totalTrainingTime"),
        QStringLiteral("pin"),
        QStringLiteral("trainingPreferences"),
        QStringLiteral("announcementPreferences"),
        QStringLiteral("hardwarePreferences"),
        QStringLiteral("dob"),
        QStringLiteral("mobile"),
        QStringLiteral("email"),
        QStringLiteral("club"),
        QStringLiteral("state"),
        QStringLiteral("country"),
        QStringLiteral("profileVersion"),
        QStringLiteral("undo_system_enabled"),
        QStringLiteral("undo_system_enabled_date"),
        QStringLiteral("undo_system_reason"),
    };
    return keys;
}

QVariantMap Player::toMap() const
{
    QVariantMap m;
    m.insert(QStringLiteral("id"), id);
    m.insert(QStringLiteral("name"), name);
    m.insert(QStringLiteral("age"), age);
    m.insert(QStringLiteral("isAirPistol"), isAirPistol ? 1 : 0);
    m.insert(QStringLiteral("eventType"), eventType ? QVariant(valueName(*eventType)) : QVariant());
    m.insert(QStringLiteral("gender"), isMale ? QStringLiteral("male") : QStringLiteral("female"));
    m.insert(QStringLiteral("photoPath"), optionalTextValue(photoPath));
    m.insert(QStringLiteral("lastActive"), isoLocalText(lastActive));
    m.insert(QStringLiteral("createdAt"), isoLocalText(createdAt));
    m.insert(QStringLiteral("updatedAt"), isoLocalText(Clock::instance().now()));
    m.insert(QStringLiteral("totalSessions"), totalSessions);
    m.insert(QStringLiteral("bestScore"), bestScore);
    m.insert(QStringLiteral("averageScore"), averageScore);
    m.insert(QStringLiteral("totalTrainingTime"), totalTrainingTime);
    m.insert(QStringLiteral("pin"), pin);
    m.insert(QStringLiteral("trainingPreferences"), trainingPreferences.toJson());
    m.insert(QStringLiteral("announcementPreferences"), announcementPreferences.toJson());
    m.insert(QStringLiteral("hardwarePreferences"), hardwarePreferences.toJson());
    m.insert(QStringLiteral("dob"), dob ? QVariant(isoLocalText(QDateTime(*dob, QTime(0, 0)))) : QVariant());
    m.insert(QStringLiteral("mobile"), optionalTextValue(mobile));
    m.insert(QStringLiteral("email"), optionalTextValue(email));
    m.insert(QStringLiteral("club"), optionalTextValue(club));
    m.insert(QStringLiteral("state"), optionalTextValue(state));
    m.insert(QStringLiteral("country"), optionalTextValue(country));
    m.insert(QStringLiteral("profileVersion"), profileVersion);
    m.insert(QStringLiteral("undo_system_enabled"), undoSystemEnabled ? 1 : 0);
    m.insert(QStringLiteral("undo_system_enabled_date"),
             undoSystemEnabledDate ? QVariant(undoSystemEnabledDate->toMSecsSinceEpoch()) : QVariant());
    m.insert(QStringLiteral("undo_system_reason"), optionalTextValue(undoSystemReason));
    return m;
}

Player Player::fromMap(const QVariantMap &m)
{
    try {
        // 1. Gender: "isMale" wins over "gender"; with neither, male.
        bool male = true;
        if (m.contains(QStringLiteral("isMale"))) {
            male = isOne(m.value(QStringLiteral("isMale")));
        } else if (m.contains(QStringLiteral("gender"))) {
            const QVariant g = m.value(QStringLiteral("gender"));
            male = (isText(g) && (g.toString() == u"male" || g.toString() == u"Male")) || isOne(g);
        }

        // 2. Preference blocks never make the read fail.
        const auto training = preferenceBlock<TrainingPreferences>(m, "trainingPreferences", "training");
        const auto announcement = preferenceBlock<AnnouncementPreferences>(m, "announcementPreferences", "announcement");
        const auto hardware = preferenceBlock<HardwarePreferences>(m, "hardwarePreferences", "hardware");

        // 3. PIN.
        const QVariant pinValue = m.value(QStringLiteral("pin"));
        if (!isText(pinValue) || pinValue.toString().isEmpty())
            throw RecordFormatError("PIN is mandatory for all players");

        // 4. Event, falling back on the air-pistol flag.
        const bool airPistol = isOne(m.value(QStringLiteral("isAirPistol")));
        EventType event = legacyEvent(airPistol);
        if (!isAbsent(m, QStringLiteral("eventType"))) {
            const QVariant v = m.value(QStringLiteral("eventType"));
            if (isText(v))
                event = eventTypeFromName(v.toString()).value_or(legacyEvent(airPistol));
            else
                qCInfo(lcData).noquote() << QStringLiteral("Error parsing eventType: the value is not a text, falling back to legacy");
        }

        // 5. Date of birth.
        std::optional<QDate> dob;
        const QVariant dobValue = m.value(QStringLiteral("dob"));
        if (dobValue.isValid() && !dobValue.isNull() && !(isText(dobValue) && dobValue.toString().isEmpty())) {
            const auto parsed = isText(dobValue) ? parseIsoLocal(dobValue.toString()) : std::nullopt;
            if (parsed)
                dob = parsed->date();
            else
                qCInfo(lcData).noquote() << QStringLiteral("Error parsing dob: not an ISO-8601 date: ") + valueText(dobValue);
        }

        // 6. Identity.
        Player p(requiredText(m, QStringLiteral("name")), intTruncatedOr(m, QStringLiteral("age"), 25), airPistol, male,
                 pinValue.toString());
        p.id = requiredText(m, QStringLiteral("id"));
        p.eventType = event;
        p.dob = dob;
        p.trainingPreferences = training;
        p.announcementPreferences = announcement;
        p.hardwarePreferences = hardware;

        // 7. Times.
        p.lastActive = dateOrNow(m.contains(QStringLiteral("lastActive")) ? m.value(QStringLiteral("lastActive"))
                                                                            : m.value(QStringLiteral("updatedAt")));
        p.createdAt = dateOrNow(m.value(QStringLiteral("createdAt")));

        // 8. Totals and texts.
        p.totalSessions = intTruncatedOr(m, QStringLiteral("totalSessions"), 0);
        p.totalTrainingTime = intTruncatedOr(m, QStringLiteral("totalTrainingTime"), 0);
        p.profileVersion = intTruncatedOr(m, QStringLiteral("profileVersion"), 0);
        p.bestScore = realOr(m, QStringLiteral("bestScore"), 0.0);
        p.averageScore = realOr(m, QStringLiteral("averageScore"), 0.0);
        p.photoPath = optionalText(m, QStringLiteral("photoPath"));
        p.mobile = optionalText(m, QStringLiteral("mobile"));
        p.email = optionalText(m, QStringLiteral("email"));
        p.club = optionalText(m, QStringLiteral("club"));
        p.state = optionalText(m, QStringLiteral("state"));
        p.country = optionalText(m, QStringLiteral("country"));

        // 9. Undo fields, carried unchanged.
        p.undoSystemEnabled = isOne(m.value(QStringLiteral("undo_system_enabled")));
        if (!isAbsent(m, QStringLiteral("undo_system_enabled_date")))
            p.undoSystemEnabledDate = QDateTime::fromMSecsSinceEpoch(integerOr(m, QStringLiteral("undo_system_enabled_date"), 0));
        p.undoSystemReason = optionalText(m, QStringLiteral("undo_system_reason"));
        return p;
    } catch (const std::exception &e) {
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
    Player p = *this;
    if (c.activeEventType)
        p.activeEventType = c.activeEventType;
    p.age = c.age.value_or(age);
    p.announcementPreferences = c.announcementPreferences.value_or(announcementPreferences);
    if (c.club)
        p.club = c.club;
    if (c.country)
        p.country = c.country;
    if (c.dob)
        p.dob = c.dob;
    if (c.email)
        p.email = c.email;
    p.events = c.events.value_or(events);
    p.hardwarePreferences = c.hardwarePreferences.value_or(hardwarePreferences);
    p.id = c.id.value_or(id);
    if (c.mobile)
        p.mobile = c.mobile;
    p.pin = c.pin.value_or(pin);
    p.profileVersion = c.profileVersion.value_or(profileVersion);
    if (c.state)
        p.state = c.state;
    p.trainingPreferences = c.trainingPreferences.value_or(trainingPreferences);
    return p;
}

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
    if (day.month() < dob.month() || (day.month() == dob.month() && day.day() < dob.day()))
        --years;
    return years;
}

int Player::currentAge(const QDate &today) const
{
    return dob ? ageOn(*dob, today) : age;
}

QString Player::categoryDisplay(const QDate &today) const
{
    const QString junior = currentAge(today) <= 20 ? QStringLiteral("Junior") : QString();
    return (isMale ? QStringLiteral("Men") : QStringLiteral("Women")) + u' ' + junior + u' ' + displayName(currentEventType());
}

QString Player::eventDisplay(const QDate &today) const
{
    return shortName(currentEventType()) + (isMale ? u'M' : u'W') + (currentAge(today) <= 20 ? QStringLiteral("J") : QString());
}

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
    static const QRegularExpression pattern(QStringLiteral(R"(^[\w\.\-]+@[\w\.\-]+\.\w{2,}$)"));
    if (!pattern.match(*text).hasMatch())
        return QStringLiteral("Enter a valid email address");
    return std::nullopt;
}

std::optional<QString> Player::validateMobile(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QStringLiteral("Mobile number is required");
    QString compact = *text;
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

size_t qHash(const Player &p, size_t seed)
{
    return qHashMulti(seed, p.id, p.name, p.age, p.isAirPistol, p.isMale);
}
