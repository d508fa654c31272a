/*
 * Checks how a player is read from and written to a row map, and what is derived from it. row()
 * supplies a map that reads without error and the reading tests change single entries, so a result
 * can be traced to its entry. Bad input is met in two ways: unreadable preferences, events, birth
 * dates and creation dates fall back and leave a log line, while a missing PIN or a basic value of
 * the wrong kind throws RecordFormatError. The later tests cover ages and labels, copying, contact
 * checks, PlayerEvent, and the field list against the table schema.
 */
#include "data/database_schema.h"
#include "data/map_values.h"
#include "data/player.h"
#include "data/player_fields.h"

#include "debug_capture.h"

#include <gtest/gtest.h>

namespace {

// Starts from a complete valid row, then lets extra replace, add or remove entries. The defaults
// matter to the tests: isAirPistol is 1, so an unreadable event leads to air pistol, and the PIN
// 4821 is the text searched for in logs.
QVariantMap row(std::initializer_list<std::pair<const char *, QVariant>> extra = {})
{
    QVariantMap m{{QStringLiteral("id"), QStringLiteral("p1")},
                  {QStringLiteral("name"), QStringLiteral("Asha")},
                  {QStringLiteral("age"), 30},
                  {QStringLiteral("isAirPistol"), 1},
                  {QStringLiteral("pin"), QStringLiteral("4821")}};
    for (const auto &[key, value] : extra) {
        // An invalid variant removes the key, while a null QString variant is valid and gets
        // inserted. This lets a test tell a missing column from one that holds null.
        if (value.isValid())
            m.insert(QLatin1String(key), value);
        else
            m.remove(QLatin1String(key));
    }
    return m;
}

// A default-constructed QVariant is invalid, which row() takes as the order to remove the key.
const QVariant kRemove;

} // namespace

TEST(PlayerFromMap, GenderPrecedence)
{
    // isMale wins over gender in both directions. Without it, the text "male" in either case and
    // the number 1 count as male, other values such as "M" do not, and with neither column the
    // player reads as male.
    const struct {
        // The list does not own its elements. They last as long as cases because they are written
        // directly in its initialiser; a list assigned later would refer to elements that are
        // gone.
        std::initializer_list<std::pair<const char *, QVariant>> extra;
        bool male;
    } cases[] = {
        {{{"gender", QStringLiteral("Male")}}, true},
        {{{"gender", QStringLiteral("male")}}, true},
        {{{"gender", 1}}, true},
        {{{"gender", QStringLiteral("M")}}, false},
        {{{"gender", QStringLiteral("female")}}, false},
        {{{"isMale", 0}, {"gender", QStringLiteral("male")}}, false},
        {{{"isMale", 1}, {"gender", QStringLiteral("female")}}, true},
        {{}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Player::fromMap(row(c.extra)).isMale, c.male) << mapvalues::mapText(row(c.extra)).toStdString();
}

TEST(PlayerFromMap, EventFallbacksAgeAndTimes)
{
    // The row still has isAirPistol 1, so air rifle can only come from the event text.
    EXPECT_EQ(Player::fromMap(row({{"eventType", QStringLiteral("airRifle10m")}})).eventType, EventType::airRifle10m);
    // A text that names no event is no error here: isAirPistol decides, and 1 gives air pistol.
    EXPECT_EQ(Player::fromMap(row({{"eventType", QStringLiteral("air_rifle")}})).eventType, EventType::airPistol10m);
    EXPECT_EQ(Player::fromMap(row({{"eventType", QStringLiteral("EventType.airRifle10m")}, {"isAirPistol", 0}})).eventType,
              EventType::airRifle10m);
    // With no event column, eventType is filled from the flag and not left empty.
    EXPECT_EQ(Player::fromMap(row({{"isAirPistol", 0}})).eventType, EventType::airRifle10m);
    EXPECT_FALSE(Player::fromMap(row({{"isAirPistol", 0}})).isAirPistol);

    // A missing age becomes 25, and a fraction is cut off, not rounded: 31.9 gives 31.
    EXPECT_EQ(Player::fromMap(row({{"age", kRemove}})).age, 25);
    EXPECT_EQ(Player::fromMap(row({{"age", 31.9}})).age, 31);

    // lastActive is not in the row at all, and then updatedAt takes its place.
    const Player updated = Player::fromMap(row({{"updatedAt", QStringLiteral("2026-01-02T03:04:05.000")}}));
    EXPECT_EQ(updated.lastActive, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    // Lower bound for the times that fall back to the moment of reading.
    const QDateTime before = QDateTime::currentDateTime();
    // Here the lastActive key is present but null. The result is the current time and not
    // updatedAt, so null and missing are handled differently.
    const Player nullActive = Player::fromMap(
        row({{"lastActive", QVariant(QMetaType(QMetaType::QString))}, {"updatedAt", QStringLiteral("2026-01-02T03:04:05.000")}}));
    EXPECT_GE(nullActive.lastActive, before);

    DebugCapture capture;
    // Neither text is an ISO date. The birth date is left empty, but createdAt must hold a time
    // and gets the current one; the row as a whole is still read.
    const Player badDates = Player::fromMap(row({{"dob", QStringLiteral("15/03/2006")}, {"createdAt", QStringLiteral("soon")}}));
    EXPECT_FALSE(badDates.dob.has_value());
    EXPECT_GE(badDates.createdAt, before);
    EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing dob: ")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing date: soon")));
    // The stored text carries a midnight time, of which only the date is kept.
    EXPECT_EQ(Player::fromMap(row({{"dob", QStringLiteral("2006-03-15T00:00:00.000")}})).dob, QDate(2006, 3, 15));
    EXPECT_FALSE(Player::fromMap(row({{"dob", QString()}})).dob.has_value());
}

TEST(PlayerFromMap, UnreadablePreferenceColumnsAndEventFallBack)
{
    DebugCapture capture;
    // Each preference column is wrong in its own way: a number, a map where JSON text is expected,
    // and JSON that breaks off. The whole block then takes its defaults, so the isEnabled entry
    // inside the map has no effect, and the other columns are read as usual.
    const Player p = Player::fromMap(row({{"trainingPreferences", 5},
                                          {"announcementPreferences", QVariantMap{{QStringLiteral("isEnabled"), false}}},
                                          {"hardwarePreferences", QStringLiteral("{")},
                                          {"eventType", 3},
                                          {"isAirPistol", 0}}));
    EXPECT_EQ(p.trainingPreferences.toJson(), TrainingPreferences::defaultPreferences().toJson());
    EXPECT_EQ(p.announcementPreferences.toJson(), AnnouncementPreferences::defaultPreferences().toJson());
    EXPECT_EQ(p.hardwarePreferences.toJson(), HardwarePreferences::defaultPreferences().toJson());
    // The number 3 is no event name, so the flag decides, and isAirPistol 0 gives air rifle.
    EXPECT_EQ(p.eventType, EventType::airRifle10m);
    EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing training preferences: ")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing announcement preferences: ")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing HardwarePreferences JSON: ")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing eventType: ")));
    EXPECT_TRUE(capture.contains(QStringLiteral(", falling back to legacy"))) << capture.joined().toStdString();
}

TEST(PlayerFromMap, PinIsMandatoryAndNeverWritten)
{
    // Empty text, a missing key and a number are refused alike. The number 1234 is not turned into
    // text, although its digits would make a PIN.
    for (const QVariant &pin : {QVariant(QString()), kRemove, QVariant(1234)}) {
        // A new capture for each value, so log lines of an earlier round cannot satisfy the
        // checks.
        DebugCapture capture;
        QVariantMap m = row({{"pin", pin}, {"mobile", QStringLiteral("+91 98765 43210")}});
        try {
            Player::fromMap(m);
            // Reached only if fromMap returned; a plain EXPECT_THROW could not compare the
            // message.
            ADD_FAILURE() << "read without a PIN";
        } catch (const RecordFormatError &e) {
            EXPECT_STREQ(e.what(), "PIN is mandatory for all players");
        }
        EXPECT_TRUE(capture.contains(QStringLiteral("Error in Player.fromMap: PIN is mandatory for all players")));
        EXPECT_TRUE(capture.contains(QStringLiteral("Problematic data: {")));
        // The logged row must lack even the key "pin". The capital "PIN" of the error message does
        // not count, since the search respects case.
        EXPECT_FALSE(capture.contains(QStringLiteral("pin"))) << capture.joined().toStdString();
    }

    // A failure for another reason must not show the PIN either.
    DebugCapture capture;
    // The row has a valid PIN and fails on totalSessions instead, so the row may be logged but not
    // the digits 4821.
    EXPECT_THROW(Player::fromMap(row({{"totalSessions", QStringLiteral("many")}})), RecordFormatError);
    EXPECT_FALSE(capture.contains(QStringLiteral("4821")));
    EXPECT_FALSE(Player::fromMap(row()).toString().contains(QStringLiteral("4821")));

    // A stored hash text reads like a legacy four-digit PIN.
    const QString hash = QStringLiteral("pbkdf2$sha256$100000$c2FsdA==$aGFzaA==");
    // The text comes back unchanged: reading does not demand four digits.
    EXPECT_EQ(Player::fromMap(row({{"pin", hash}})).pin, hash);
}

TEST(PlayerFromMap, RejectsValuesOfTheWrongKind)
{
    // These columns have no fallback. A number in text form such as "30" is not converted for age,
    // while a true fractional number is accepted there; undo_system_enabled_date does not take a
    // fraction.
    const std::pair<const char *, QVariant> defects[] = {
        {"id", kRemove},           {"name", 3},
        {"age", QStringLiteral("30")}, {"bestScore", QStringLiteral("1")},
        {"club", 5},               {"undo_system_enabled_date", 1.5},
    };
    for (const auto &[key, value] : defects) {
        DebugCapture capture;
        EXPECT_THROW(Player::fromMap(row({{key, value}})), RecordFormatError) << key;
    }
}

TEST(PlayerMap, RoundTripKeepsIdentityAndBlocks)
{
    // The values set below differ from what row() or a fallback would give, so a column lost on
    // the way shows up.
    Player p(QStringLiteral("Ravi"), 19, false, true, QStringLiteral("1111"));
    p.eventType = EventType::rifleProne50m;
    p.dob = QDate(2006, 3, 15);
    p.email = QStringLiteral("ravi@example.org");
    p.bestScore = 600.0;
    p.totalSessions = 4;
    p.announcementPreferences.volume = 0.4;
    p.hardwarePreferences.ledBrightness = 50;
    p.trainingPreferences = p.trainingPreferences.copyWith(6);
    p.undoSystemEnabled = true;
    // This date is stored as whole milliseconds since the epoch, unlike dob, which is stored as
    // ISO text.
    p.undoSystemEnabledDate = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    // Set on purpose although the row map has no place for it; the last check expects the list to
    // come back empty.
    p.events = {PlayerEvent{std::nullopt, p.id, EventType::airRifle10m}};
    // The 7 milliseconds must survive the way through text.
    p.lastActive = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 7));
    p.photoPath = QStringLiteral("photos/ravi.jpg");
    p.undoSystemReason = QStringLiteral("coach");

    const QVariantMap m = p.toMap();
    // Equal size and the presence of each listed key together mean that the map has exactly the
    // keys of mapKeys(), none extra.
    EXPECT_EQ(QStringList(m.keys()).size(), Player::mapKeys().size());
    for (const QString &key : Player::mapKeys())
        EXPECT_TRUE(m.contains(key)) << key.toStdString();
    EXPECT_EQ(m.value(QStringLiteral("isAirPistol")), 0);
    EXPECT_EQ(m.value(QStringLiteral("gender")), QStringLiteral("male"));
    EXPECT_EQ(m.value(QStringLiteral("eventType")), QStringLiteral("rifleProne50m"));
    EXPECT_EQ(m.value(QStringLiteral("dob")), QStringLiteral("2006-03-15T00:00:00.000"));
    EXPECT_EQ(m.value(QStringLiteral("undo_system_enabled_date")), qint64(1'700'000'000'000));

    const Player back = Player::fromMap(m);
    // This holds although p has one event and back has none, so equality does not compare every
    // field. The checks that follow therefore look at the fields one by one.
    EXPECT_EQ(back, p);
    EXPECT_EQ(back.announcementPreferences, p.announcementPreferences);
    EXPECT_EQ(back.hardwarePreferences, p.hardwarePreferences);
    EXPECT_EQ(back.trainingPreferences, p.trainingPreferences);
    EXPECT_EQ(back.eventType, p.eventType);
    EXPECT_EQ(back.dob, p.dob);
    EXPECT_EQ(back.email, p.email);
    EXPECT_EQ(back.undoSystemEnabledDate, p.undoSystemEnabledDate);
    EXPECT_EQ(back.createdAt, p.createdAt);
    EXPECT_EQ(back.lastActive, p.lastActive);
    EXPECT_EQ(back.photoPath, p.photoPath);
    EXPECT_EQ(back.undoSystemEnabled, true);
    EXPECT_EQ(back.undoSystemReason, p.undoSystemReason);
    EXPECT_EQ(back.totalSessions, 4);
    EXPECT_EQ(back.bestScore, 600.0);
    EXPECT_TRUE(back.events.isEmpty());
}

TEST(PlayerDerived, CurrentEventAgeAndLabels)
{
    // The steps below build up the order in which the current event is found: activeEventType
    // first, then the first entry of events, then eventType, and last the isAirPistol flag. Each
    // step sets a stronger source and leaves the weaker ones in place.
    Player p(QStringLiteral("A"), 40, true, true, QStringLiteral("1234"));
    EXPECT_EQ(p.currentEventType(), EventType::airPistol10m);
    p.isAirPistol = false;
    EXPECT_EQ(p.currentEventType(), EventType::airRifle10m);
    p.eventType = EventType::airPistol10m;
    EXPECT_EQ(p.currentEventType(), EventType::airPistol10m);
    // The list holds two events and its first entry wins, also over the eventType set before.
    p.events = {PlayerEvent{std::nullopt, p.id, EventType::rifleProne50m}, PlayerEvent{std::nullopt, p.id, EventType::airRifle10m}};
    EXPECT_EQ(p.currentEventType(), EventType::rifleProne50m);
    EXPECT_EQ(p.currentTargetType(), TargetType::smallbore);
    p.activeEventType = EventType::rapidFire25m;
    EXPECT_EQ(p.currentTargetType(), TargetType::custom);

    // The stored age of 99 is ignored once a birth date is set. Born on 15 March 2006, the player
    // is 19 the day before the birthday in 2026 and 20 on the day.
    Player w(QStringLiteral("B"), 99, false, false, QStringLiteral("1234"));
    w.dob = QDate(2006, 3, 15);
    EXPECT_EQ(w.currentAge(QDate(2026, 3, 14)), 19);
    EXPECT_EQ(w.currentAge(QDate(2026, 3, 15)), 20);
    EXPECT_EQ(w.categoryDisplay(QDate(2026, 3, 15)), QStringLiteral("Women Junior 10m Air Rifle"));
    EXPECT_EQ(w.eventDisplay(QDate(2026, 3, 15)), QStringLiteral("AR 10mWJ"));
    EXPECT_EQ(w.issfCategory(QDate(2026, 3, 15)), QStringLiteral("Junior"));
    // 20 is the last junior age. At 21 the word Junior drops out of the label, leaving two spaces
    // in its place, and the short form loses its J.
    EXPECT_EQ(w.currentAge(QDate(2027, 3, 15)), 21);
    EXPECT_EQ(w.categoryDisplay(QDate(2027, 3, 15)), QStringLiteral("Women  10m Air Rifle"));
    EXPECT_EQ(w.eventDisplay(QDate(2027, 3, 15)), QStringLiteral("AR 10mW"));
    EXPECT_EQ(w.issfCategory(QDate(2027, 3, 15)), QStringLiteral("Senior"));

    // Born on 29 February: the birthday counts from 1 March in other years.
    Player leap(QStringLiteral("C"), 0, true, true, QStringLiteral("1234"));
    leap.dob = QDate(2008, 2, 29);
    EXPECT_EQ(leap.currentAge(QDate(2026, 2, 28)), 17);
    EXPECT_EQ(leap.currentAge(QDate(2026, 3, 1)), 18);
    // In a leap year the birthday is 29 February itself: 2028 - 2008 = 20.
    EXPECT_EQ(leap.currentAge(QDate(2028, 2, 29)), 20);
    EXPECT_EQ(leap.issfCategory(QDate(2026, 2, 28)), QStringLiteral("U18"));
    EXPECT_EQ(leap.issfCategory(QDate(2026, 3, 1)), QStringLiteral("Junior"));

    // Without a birth date the labels use the stored age, so these results do not depend on the
    // day the test runs.
    Player man(QStringLiteral("D"), 30, true, true, QStringLiteral("1234"));
    EXPECT_EQ(man.categoryDisplay(), QStringLiteral("Men  10m Air Pistol"));
    EXPECT_EQ(man.eventDisplay(), QStringLiteral("AP 10mM"));
    EXPECT_EQ(man.toString(), QStringLiteral("Player(name: D, category: Men  10m Air Pistol, event: AP 10mM)"));
    // The ages on both sides of each limit: U15 up to 14, U18 from 15 to 17, Junior from 18 to 20,
    // Senior from 21.
    const std::pair<int, const char *> categories[] = {{14, "U15"}, {15, "U18"}, {17, "U18"}, {18, "Junior"}, {20, "Junior"}, {21, "Senior"}};
    for (const auto &[age, category] : categories) {
        man.age = age;
        EXPECT_EQ(man.issfCategory(), QLatin1String(category)) << age;
    }

    // The total is in minutes: 135 is 2 * 60 + 15. Hours and minutes are written without leading
    // zeros.
    const std::pair<int, const char *> times[] = {{0, "0h 0m"}, {59, "0h 59m"}, {135, "2h 15m"}};
    for (const auto &[minutes, text] : times) {
        man.totalTrainingTime = minutes;
        EXPECT_EQ(man.formattedTrainingTime(), QLatin1String(text));
    }
}

TEST(PlayerValue, CopyWithKeepsEverythingNotGiven)
{
    Player p(QStringLiteral("A"), 30, true, true, QStringLiteral("1234"));
    p.totalSessions = 7;
    p.bestScore = 571.0;
    p.club = QStringLiteral("Club");
    // A time well in the past, so a copy that stamped itself with the current time would be
    // noticed.
    p.createdAt = QDateTime(QDate(2020, 1, 1), QTime(8, 0));
    p.events = {PlayerEvent{std::nullopt, p.id, EventType::airPistol10m}};
    // Only the PIN is replaced. The events list is kept as well, which sets a copy apart from the
    // way through a row map.
    const Player c = p.copyWith({.pin = QStringLiteral("9999")});
    EXPECT_EQ(c.pin, QStringLiteral("9999"));
    EXPECT_EQ(c.createdAt, p.createdAt);
    EXPECT_EQ(c.lastActive, p.lastActive);
    EXPECT_EQ(c.totalSessions, 7);
    EXPECT_EQ(c.bestScore, 571.0);
    EXPECT_EQ(c.club, p.club);
    EXPECT_EQ(c.events.size(), 1);
    // The overrides are named in the order of their declaration, as designated initialisers
    // require.
    const Player d = p.copyWith({.activeEventType = EventType::airRifle10m, .age = 31, .club = QStringLiteral("New")});
    EXPECT_EQ(d.activeEventType, EventType::airRifle10m);
    EXPECT_EQ(d.age, 31);
    EXPECT_EQ(d.club, QStringLiteral("New"));
    EXPECT_NE(d, p);
}

TEST(PlayerValidation, EmailAndMobile)
{
    // The result is the error text, and an empty optional means the input is accepted. Missing and
    // empty input share one message.
    EXPECT_EQ(Player::validateEmail(std::nullopt), QStringLiteral("Email is required"));
    EXPECT_EQ(Player::validateEmail(QString()), QStringLiteral("Email is required"));
    EXPECT_EQ(Player::validateEmail(QStringLiteral("a.b-c@club.in")), std::nullopt);
    // A last part of one letter is too short, and the next check shows that a letter outside ASCII
    // is refused.
    EXPECT_EQ(Player::validateEmail(QStringLiteral("a@club.c")), QStringLiteral("Enter a valid email address"));
    EXPECT_EQ(Player::validateEmail(QStringLiteral("ä@club.com")), QStringLiteral("Enter a valid email address"));

    EXPECT_EQ(Player::validateMobile(QString()), QStringLiteral("Mobile number is required"));
    // A leading plus and spaces between the digits are allowed.
    EXPECT_EQ(Player::validateMobile(QStringLiteral("+91 98765 43210")), std::nullopt);
    EXPECT_EQ(Player::validateMobile(QStringLiteral("12345")), QStringLiteral("Enter a valid mobile number"));
    // Blanks are not empty input, so they pass the first check and fail as a malformed number. The
    // sixteen digits below fail for their length.
    EXPECT_EQ(Player::validateMobile(QStringLiteral("   ")), QStringLiteral("Enter a valid mobile number"));
    EXPECT_EQ(Player::validateMobile(QStringLiteral("1234567890123456")), QStringLiteral("Enter a valid mobile number"));
}

TEST(PlayerEventRecord, MapsEqualityAndText)
{
    // Filled by position; the id comes first and is empty, as for an event not yet stored.
    PlayerEvent e{std::nullopt, QStringLiteral("p1"), EventType::airRifle10m, true, 600.5, 580.0, 3,
                  QDateTime(QDate(2026, 1, 1), QTime(9, 0))};
    const QVariantMap m = e.toMap();
    // An empty id leaves the key out of the map altogether; once set, it is written as a 64-bit
    // number.
    EXPECT_FALSE(m.contains(QStringLiteral("id")));
    EXPECT_EQ(m.value(QStringLiteral("isPrimary")), 1);
    EXPECT_EQ(m.value(QStringLiteral("eventType")), QStringLiteral("airRifle10m"));
    EXPECT_EQ(m.value(QStringLiteral("addedAt")), QStringLiteral("2026-01-01T09:00:00.000"));
    EXPECT_TRUE(m.value(QStringLiteral("lastUsedAt")).isNull());
    e.id = 12;
    EXPECT_EQ(e.toMap().value(QStringLiteral("id")), qint64(12));

    const PlayerEvent back = PlayerEvent::fromMap(e.toMap());
    EXPECT_EQ(back.id, 12);
    EXPECT_TRUE(back.isPrimary);
    EXPECT_EQ(back.bestScore, 600.5);
    EXPECT_EQ(back.addedAt, e.addedAt);
    EXPECT_EQ(back, e);
    // Equal events must have equal hashes, or a QSet or QHash would keep them as two entries.
    EXPECT_EQ(qHash(back), qHash(e));
    EXPECT_EQ(e.toString(), QStringLiteral("PlayerEvent(playerId: p1, event: 10m Air Rifle, sessions: 3)"));

    e.lastUsedAt = QDateTime(QDate(2026, 2, 1), QTime(18, 30, 0, 250));
    EXPECT_EQ(PlayerEvent::fromMap(e.toMap()).lastUsedAt, e.lastUsedAt);

    QVariantMap prefixed = e.toMap();
    prefixed.insert(QStringLiteral("eventType"), QStringLiteral("EventType.airRifle10m"));
    // Only the bare event name is understood. The prefixed text names no event and gives air
    // pistol, and there is no flag here that could decide otherwise.
    EXPECT_EQ(PlayerEvent::fromMap(prefixed).eventType, EventType::airPistol10m);
    // Unlike the dates of a player, an unreadable addedAt is refused. The prefixed event left in
    // the map is not the cause, as the check before has shown.
    prefixed.insert(QStringLiteral("addedAt"), QStringLiteral("someday"));
    EXPECT_THROW(PlayerEvent::fromMap(prefixed), RecordFormatError);
    // A readable event alone is not enough for a record.
    EXPECT_THROW(PlayerEvent::fromMap({{QStringLiteral("eventType"), QStringLiteral("airRifle10m")}}), RecordFormatError);
}

TEST(PlayerFields, EachFieldIsAColumnOfThePlayersRowInTheFilesOrder)
{
    // The list order is compared too, so a new field has to be put at the same place in both.
    EXPECT_EQ(Player::mapKeys(), PlayerFields::keys());
    // Looks each key up in the players table, so a field without a column in the schema fails here
    // by name.
    for (const QString &key : PlayerFields::keys())
        EXPECT_NO_THROW(DatabaseSchema::column(QStringLiteral("players"), key)) << key.toStdString();
    EXPECT_EQ(PlayerFields::keysWith(PlayerFieldUse::takenOnMerge),
              (QStringList{"dob", "mobile", "email", "club", "state", "country"}));
    EXPECT_EQ(PlayerFields::keysWith(PlayerFieldUse::tableDefaultOnInsert),
              (QStringList{"undo_system_enabled", "undo_system_enabled_date", "undo_system_reason"}));
}

TEST(PlayerFields, ProfileChangesAsTheRowKeepsThem)
{
    // Only the fields given appear in the result, already in their stored form: the date becomes
    // the same midnight text that toMap writes. The map sorts by key, so the order of the fields
    // does not matter to the comparison.
    const QVariantMap values = PlayerFields::changedValues(
        {.club = QStringLiteral("SV Nord"), .dob = QDate(2008, 2, 29), .profileVersion = 1}, PlayerFieldUse::profile);
    EXPECT_EQ(values, (QVariantMap{{"club", QStringLiteral("SV Nord")},
                                   {"dob", QStringLiteral("2008-02-29T00:00:00.000")},
                                   {"profileVersion", 1}}));
    // No changes give an empty map and no error.
    EXPECT_TRUE(PlayerFields::changedValues({}, PlayerFieldUse::profile).isEmpty());
    // A change the profile does not hold is refused, not dropped.
    EXPECT_THROW(PlayerFields::changedValues({.pin = QStringLiteral("1234")}, PlayerFieldUse::profile), std::invalid_argument);
}

// A map with several faults reports the one of the earliest reading step: the PIN before the name.
TEST(PlayerFields, ReadingStepsDecideWhichFaultIsReported)
{
    try {
        // The PIN and the name would each throw on their own, while the preferences would only
        // fall back. The expected message shows that the PIN is checked before the name is read.
        Player::fromMap(row({{"pin", kRemove}, {"name", 3}, {"trainingPreferences", 5}}));
        ADD_FAILURE() << "read without a PIN";
    } catch (const RecordFormatError &e) {
        EXPECT_STREQ(e.what(), "PIN is mandatory for all players");
    }
}
