/*
 * Converts a Player to a key/value map and back by walking one list of field descriptions, each
 * holding closures bound to a member. RowForm pairs supply the conversion in each direction, and
 * playerField ties a pair to a member of Player and, where a copy may change it, to a member of
 * PlayerChanges. Writing, copying and collecting changes walk the list as declared. Reading walks
 * a second list of pointers sorted by step, because one reader needs a member filled before it and
 * the first fault met is the one reported. Both lists are built on first use and stay unchanged.
 */
#include "data/player_fields.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/log_category.h"
#include "data/map_values.h"
#include "rules/decimal_total.h"

#include <algorithm>
#include <stdexcept>

using namespace mapvalues;

namespace {

// --- How a member is written and read --------------------------------------------------------

// lastActive and createdAt: absent, null or empty gives now; unreadable gives now with a debug line.
QDateTime timeOrNow(const QVariant &v)
{
    if (!v.isValid() || v.isNull() || (isText(v) && v.toString().isEmpty()))
        return Clock::instance().now();
    // Only text is parsed. A number, even one that would make a plausible epoch value, goes to the
    // log line and gives now, unlike the fields read through kEpochMs.
    if (isText(v)) {
        if (const auto parsed = parseIsoLocal(v.toString()))
            return *parsed;
    }
    qCInfo(lcData).noquote() << QStringLiteral("Error parsing date: ") + valueText(v);
    return Clock::instance().now();
}

// An absent text becomes an invalid QVariant, which keeps it apart from an empty text; the key
// itself still appears in the map that write() builds.
QVariant orNull(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// Each form pairs a writer, from member to map value, with a reader that fills the member in
// place. The closures capture nothing, or just a fallback or a label, so playerField can copy them
// into its own closures.
const auto kText = RowForm{[](const QString &v) { return QVariant(v); },
                           [](QString &m, const RowField<Player> &f) { m = requiredText(f.row, f.key); }};
const auto kOptionalText = RowForm{[](const std::optional<QString> &v) { return orNull(v); },
                                   [](std::optional<QString> &m, const RowField<Player> &f) { m = optionalText(f.row, f.key); }};
const auto kFlag = RowForm{[](bool v) { return QVariant(v ? 1 : 0); },
                           [](bool &m, const RowField<Player> &f) { m = isOne(f.value()); }};
// A total of decimal scores, exact to its tenth both ways (a file written before may hold drift).
const auto kDecimalTotal = RowForm{[](double v) { return QVariant(DecimalTotal::tenthExact(v)); },
                                   [](double &m, const RowField<Player> &f) { m = DecimalTotal::tenthExact(realOr(f.row, f.key, 0.0)); }};
// The mean of the player's session totals, read without the drift of the totals it was made of.
const auto kMeanOfTotals =
    RowForm{[](double v) { return QVariant(v); }, [](double &m, const RowField<Player> &f) {
                // The session count comes from the same map and not from the player read so far,
                // so the result does not depend on whether totalSessions is listed before
                // averageScore.
                m = DecimalTotal::meanExact(realOr(f.row, f.key, 0.0), intTruncatedOr(f.row, QStringLiteral("totalSessions"), 0));
            }};
// lastActive reuses the write half of this pair with a reader of its own, so a change to the text
// form here reaches both times.
const auto kTime = RowForm{[](const QDateTime &v) { return QVariant(isoLocalText(v)); },
                           [](QDateTime &m, const RowField<Player> &f) { m = timeOrNow(f.value()); }};

// The reader captures its own copy of the fallback, so each call gives an independent form: age
// falls back to 25, the counts to 0.
auto wholeNumber(int fallback)
{
    return RowForm{[](int v) { return QVariant(v); },
                   [fallback](int &m, const RowField<Player> &f) { m = intTruncatedOr(f.row, f.key, fallback); }};
}

// A preference block never makes the read fail: absent, null or not a JSON text gives the defaults.
template<typename Block>
auto preferenceBlock(const char *label)
{
    // The label is kept as a bare pointer and used whenever a later read logs, so it must live as
    // long as the field list. The string literals passed below do.
    return RowForm{[](const Block &v) { return QVariant(v.toJson()); },
                   [label](Block &m, const RowField<Player> &f) {
                       const QVariant v = f.value();
                       if (!v.isValid() || v.isNull()) {
                           m = Block::defaultPreferences();
                       } else if (!isText(v)) {
                           qCInfo(lcData).noquote()
                               << QStringLiteral("Error parsing %1 preferences: the value is not a JSON text").arg(QLatin1String(label));
                           m = Block::defaultPreferences();
                       } else {
                           // Any text, an empty one included, is left to the block's own fromJson;
                           // what becomes of malformed JSON is decided there.
                           m = Block::fromJson(v.toString());
                       }
                   }};
}

// "isMale" wins over "gender"; with neither, male.
const auto kGender = RowForm{
    [](bool male) { return QVariant(male ? QStringLiteral("male") : QStringLiteral("female")); },
    [](bool &male, const RowField<Player> &f) {
        // Set first, because the member arrives with the value the player was constructed with,
        // and a map with neither key must still end as male.
        male = true;
        if (f.row.contains(QStringLiteral("isMale"))) {
            // Presence alone selects this branch: a map with isMale 0 and gender "male" reads as
            // female, since the gender is then not looked at.
            male = isOne(f.row.value(QStringLiteral("isMale")));
        } else if (f.row.contains(f.key)) {
            const QVariant g = f.value();
            male = (isText(g) && (g.toString() == u"male" || g.toString() == u"Male")) || isOne(g);
        }
    }};

// Nothing is hashed in either direction. The map carries whatever the player holds, and the code
// that stores a players row replaces this entry with a hash where needed.
const auto kPin = RowForm{[](const QString &v) { return QVariant(v); },
                          [](QString &m, const RowField<Player> &f) {
                              const QVariant v = f.value();
                              // A number is refused as well as null and an empty text; 1234 stored
                              // as an integer is not turned into the text "1234".
                              if (!isText(v) || v.toString().isEmpty())
                                  throw RecordFormatError("PIN is mandatory for all players");
                              m = v.toString();
                          }};

// The event, falling back on the air-pistol flag (read before it).
const auto kEvent = RowForm{
    [](const std::optional<EventType> &v) { return v ? QVariant(valueName(*v)) : QVariant(); },
    [](std::optional<EventType> &m, const RowField<Player> &f) {
        // soFar is the player being filled. Its isAirPistol holds the map's value just because
        // that entry has the same step and stands before eventType in the list; swapping the two
        // would make the fallback use the constructed value.
        const EventType legacy = Player::legacyEvent(f.soFar.isAirPistol);
        // Assigned before any check, so the member holds an event after each successful read. A
        // player written without an event therefore comes back with the legacy one, not with none.
        m = legacy;
        if (isAbsent(f.row, f.key))
            return;
        const QVariant v = f.value();
        // A text that names no known event falls back silently, while a value of another type
        // leaves the fallback in place and logs.
        if (isText(v))
            m = eventTypeFromName(v.toString()).value_or(legacy);
        else
            qCInfo(lcData).noquote() << QStringLiteral("Error parsing eventType: the value is not a text, falling back to legacy");
    }};

// The date is written as the text of its midnight and the read drops the time again: 17 May 2001
// goes out as that day at 00:00 and comes back as the date alone.
const auto kDob = RowForm{
    [](const std::optional<QDate> &v) { return v ? QVariant(isoLocalText(QDateTime(*v, QTime(0, 0)))) : QVariant(); },
    [](std::optional<QDate> &m, const RowField<Player> &f) {
        m.reset();
        const QVariant v = f.value();
        if (!v.isValid() || v.isNull() || (isText(v) && v.toString().isEmpty()))
            return;
        // A value that is not text joins the unparsable texts here: the date stays empty, a line
        // is logged and the read of the other fields goes on.
        const auto parsed = isText(v) ? parseIsoLocal(v.toString()) : std::nullopt;
        if (parsed)
            m = parsed->date();
        else
            qCInfo(lcData).noquote() << QStringLiteral("Error parsing dob: not an ISO-8601 date: ") + valueText(v);
    }};

const auto kEpochMs = RowForm{
    [](const std::optional<QDateTime> &v) { return v ? QVariant(v->toMSecsSinceEpoch()) : QVariant(); },
    [](std::optional<QDateTime> &m, const RowField<Player> &f) {
        m.reset();
        // The absence test has to come first, because the fallback 0 would turn a missing time
        // into the start of 1970.
        if (!isAbsent(f.row, f.key))
            m = QDateTime::fromMSecsSinceEpoch(integerOr(f.row, f.key, 0));
    }};

// --- One field ---------------------------------------------------------------------------------

enum class ReadingStep { gender = 1, preferences, pin, event, dob, identity, times, totals, undo };

// Entries combine these with |, so each use must stay a bit of its own: kProfile | kMerged is 1 |
// 2 = 3, and has() tests one bit of that.
constexpr unsigned kProfile = unsigned(PlayerFieldUse::profile);
constexpr unsigned kMerged = unsigned(PlayerFieldUse::takenOnMerge);
constexpr unsigned kTableDefault = unsigned(PlayerFieldUse::tableDefaultOnInsert);

template<typename T, typename Write, typename Read>
PlayerField playerField(const char *key, ReadingStep step, T Player::*member, RowForm<Write, Read> form,
                        ChangeMember<T, PlayerChanges> changed = nullptr, unsigned uses = 0)
{
    PlayerField field;
    field.key = QString::fromLatin1(key);
    field.readingStep = int(step);
    field.uses = uses;
    field.write = [member, form](const Player &player) { return QVariant(form.write(player.*member)); };
    field.read = [member, form, name = field.key](Player &player, const QVariantMap &map) {
        // The player is handed over twice, as the member to fill and as the record so far, which
        // is what lets kEvent look at a member read earlier.
        RowReading reading;
        form.read(player.*member, RowField<Player>{map, name, reading, player});
    };
    // Without a change pointer both closures stay empty, and changed() and changedValues() pass
    // over the field, as they do for name.
    if (changed) {
        field.change = [member, changed](Player &player, const PlayerChanges &changes) {
            if (const auto &value = changes.*changed)
                player.*member = *value;
        };
        field.given = [changed](const PlayerChanges &changes) { return (changes.*changed).has_value(); };
    }
    return field;
}

// A field the record writes from the moment of writing and never reads back.
PlayerField writtenNow(const char *key)
{
    PlayerField field;
    field.key = QString::fromLatin1(key);
    // With no read closure the field stays out of the reading order, so a stored value is ignored
    // and two writes of one unchanged player can differ in this key.
    field.write = [](const Player &) { return QVariant(isoLocalText(Clock::instance().now())); };
    return field;
}

QList<PlayerField> describePlayerFields()
{
    using P = Player;
    using C = PlayerChanges;
    using S = ReadingStep;
    // The position of an entry sets its place in keys() and its turn within its step. The step
    // sets which fault wins: a map without a PIN fails there before id or name is read. lastActive
    // falls back on updatedAt when its key is missing, but a key present with null gives now.
    return {
        playerField("id", S::identity, &P::id, kText, &C::id),
        playerField("name", S::identity, &P::name, kText),
        playerField("age", S::identity, &P::age, wholeNumber(25), &C::age),
        playerField("isAirPistol", S::event, &P::isAirPistol, kFlag),
        playerField("eventType", S::event, &P::eventType, kEvent),
        playerField("gender", S::gender, &P::isMale, kGender),
        playerField("photoPath", S::totals, &P::photoPath, kOptionalText),
        playerField("lastActive", S::times, &P::lastActive,
                    RowForm{kTime.write,
                            [](QDateTime &m, const RowField<Player> &f) {
                                // A file without it gives the time it was last updated.
                                m = timeOrNow(f.row.contains(f.key) ? f.value() : f.row.value(QStringLiteral("updatedAt")));
                            }}),
        playerField("createdAt", S::times, &P::createdAt, kTime),
        writtenNow("updatedAt"),
        playerField("totalSessions", S::totals, &P::totalSessions, wholeNumber(0)),
        playerField("bestScore", S::totals, &P::bestScore, kDecimalTotal),
        playerField("averageScore", S::totals, &P::averageScore, kMeanOfTotals),
        playerField("totalTrainingTime", S::totals, &P::totalTrainingTime, wholeNumber(0)),
        playerField("pin", S::pin, &P::pin, kPin, &C::pin),
        playerField("trainingPreferences", S::preferences, &P::trainingPreferences,
                    preferenceBlock<TrainingPreferences>("training"), &C::trainingPreferences),
        playerField("announcementPreferences", S::preferences, &P::announcementPreferences,
                    preferenceBlock<AnnouncementPreferences>("announcement"), &C::announcementPreferences),
        playerField("hardwarePreferences", S::preferences, &P::hardwarePreferences,
                    preferenceBlock<HardwarePreferences>("hardware"), &C::hardwarePreferences),
        playerField("dob", S::dob, &P::dob, kDob, &C::dob, kProfile | kMerged),
        playerField("mobile", S::totals, &P::mobile, kOptionalText, &C::mobile, kProfile | kMerged),
        playerField("email", S::totals, &P::email, kOptionalText, &C::email, kProfile | kMerged),
        playerField("club", S::totals, &P::club, kOptionalText, &C::club, kProfile | kMerged),
        playerField("state", S::totals, &P::state, kOptionalText, &C::state, kProfile | kMerged),
        playerField("country", S::totals, &P::country, kOptionalText, &C::country, kProfile | kMerged),
        playerField("profileVersion", S::totals, &P::profileVersion, wholeNumber(0), &C::profileVersion, kProfile),
        playerField("undo_system_enabled", S::undo, &P::undoSystemEnabled, kFlag, nullptr, kTableDefault),
        playerField("undo_system_enabled_date", S::undo, &P::undoSystemEnabledDate, kEpochMs, nullptr, kTableDefault),
        playerField("undo_system_reason", S::undo, &P::undoSystemReason, kOptionalText, nullptr, kTableDefault),
    };
}

// The fields in the order they are read: by step, the file's order within one.
const QList<const PlayerField *> &readingOrder()
{
    static const QList<const PlayerField *> order = [] {
        QList<const PlayerField *> fields;
        for (const PlayerField &field : PlayerFields::all()) {
            // Calling an empty std::function throws, so a field without a reader must not get into
            // this list.
            if (field.read)
                fields.append(&field);
        }
        // The sort must be stable: entries of one step keep their declared order, which kEvent
        // relies on.
        std::stable_sort(fields.begin(), fields.end(),
                         [](const PlayerField *a, const PlayerField *b) { return a->readingStep < b->readingStep; });
        return fields;
    }();
    return order;
}

} // namespace

namespace PlayerFields {

const QList<PlayerField> &all()
{
    // readingOrder() keeps addresses of these elements, so the list must not be changed once it is
    // built.
    static const QList<PlayerField> fields = describePlayerFields();
    return fields;
}

const QStringList &keys()
{
    static const QStringList names = [] {
        QStringList list;
        for (const PlayerField &field : all())
            list.append(field.key);
        return list;
    }();
    return names;
}

QStringList keysWith(PlayerFieldUse use)
{
    QStringList list;
    for (const PlayerField &field : all()) {
        if (field.has(use))
            list.append(field.key);
    }
    return list;
}

// QVariantMap sorts by key, so the file's order is lost in the result; a caller that needs it goes
// through keys().
QVariantMap write(const Player &player)
{
    QVariantMap map;
    for (const PlayerField &field : all())
        map.insert(field.key, field.write(player));
    return map;
}

Player read(const QVariantMap &map)
{
    // A starting value for the readers to overwrite. Members outside the list, such as the events,
    // keep what the constructor gives them, and the store attaches those afterwards.
    Player player(QString(), 25, true, true, QString());
    for (const PlayerField *field : readingOrder())
        field->read(player, map);
    return player;
}

Player changed(Player player, const PlayerChanges &changes)
{
    for (const PlayerField &field : all()) {
        if (field.change)
            field.change(player, changes);
    }
    return player;
}

QVariantMap changedValues(const PlayerChanges &changes, PlayerFieldUse use)
{
    // The changes are laid over a throwaway player so that each field's own writer can produce its
    // value. Just the given fields are copied out below, so the throwaway's defaults do not reach
    // the result.
    const Player withChanges = changed(Player(QString(), 25, true, true, QString()), changes);
    QVariantMap values;
    for (const PlayerField &field : all()) {
        if (!field.given || !field.given(changes))
            continue;
        // One field of the wrong use refuses the whole set: a PIN given along with a new club
        // under the profile use throws, and no partial map is returned.
        if (!field.has(use))
            throw std::invalid_argument("the change of \"" + field.key.toStdString() + "\" is not one the store takes here");
        values.insert(field.key, field.write(withChanges));
    }
    return values;
}

} // namespace PlayerFields
