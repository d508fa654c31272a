// The player store and the PIN hashing on a real database file.

#include "data/database_migrations.h"
#include "data/pin_hasher.h"
#include "stores_test_support.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Checks how PINs are hashed and verified, and how the player store reads, writes, merges and
// deletes players together with their events, sessions and photos. The usual path is to seed rows
// through SQL or the store, run one store coroutine to its end with awaitTask, then read the raw
// rows back, so that what was written is judged apart from what the store returns. Failures are
// produced with triggers that abort a statement or by renaming a table. The PIN below stands for a
// value stored as four plain digits; several tests seed it and then expect a hash in its place.
constexpr auto kLegacyPin = "4826";

// Gives a player aged 30 whose PIN is still the plain four digits, so a store call that writes
// this record has to hash it. Without an event the record has none to register, which the insert
// test relies on to get a player with no event row.
Player makePlayer(const QString &id, std::optional<EventType> event = std::nullopt)
{
    Player player(QStringLiteral("Asha ") + id, 30, false, false, QString::fromLatin1(kLegacyPin));
    player.id = id;
    player.eventType = event;
    return player;
}

class PlayerStoreTest : public StoreTest
{
protected:
    // Reads the column directly, because verifyPlayerPin tells whether a PIN passes but not in
    // which form it is kept. value(0) on an empty result yields a default row, so a missing player
    // reads as an empty text, just like a player whose PIN is empty.
    QString storedPin(const QString &id)
    {
        return query(QStringLiteral("SELECT pin FROM players WHERE id = ?"), {id}).value(0).value(QStringLiteral("pin")).toString();
    }
    // Searches the collected lines for a PIN that must not leak into them. It is called at the end
    // of a test, after the calls that handled the PIN, since it sees just what has been collected
    // so far.
    void expectNoLineShows(const QString &text)
    {
        for (const QString &line : lines())
            EXPECT_FALSE(line.contains(text)) << line.toStdString();
    }
};

// The hash text carries its own scheme and iteration count in front, so a stored value can be
// checked later even if the default count changes. The PIN starts with a zero on purpose: read as
// a number it would become 425 and lose a digit.
TEST(PinHasherTest, HashTextDescribesItselfAndChecksOnlyTheRightPin)
{
    const QString first = PinHasher::hash(QStringLiteral("0425"));
    const QString second = PinHasher::hash(QStringLiteral("0425"));
    EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PinHasher::kIterations)));
    EXPECT_NE(first, second); // a salt of its own each time
    EXPECT_FALSE(first.contains(QStringLiteral("0425")));
    EXPECT_TRUE(PinHasher::verify(first, QStringLiteral("0425")).matches);
    EXPECT_FALSE(PinHasher::verify(first, QStringLiteral("0426")).matches);
    // The entry is compared as typed. Trimming the blank would make this five-character text pass
    // as the right PIN.
    EXPECT_FALSE(PinHasher::verify(first, QStringLiteral(" 0425")).matches);
    // A hash made with the current default count is up to date. If this were true, a successful
    // check would ask for a new hash each time.
    EXPECT_FALSE(PinHasher::verify(first, QStringLiteral("0425")).needsRehash);
}

// Sorts stored texts into three kinds: not set, four plain digits, or a well-formed hash. The
// damaged hashes are built from a good one by exchanging a single part, so each of them shows that
// this one part is checked.
TEST(PinHasherTest, StoredValuesThatAreNeitherAPinNorAHashMeanNoPin)
{
    const QString good = PinHasher::hash(QStringLiteral("1111"));
    const QStringList parts = good.split(QLatin1Char('$'));
    struct Case
    {
        QString stored;
        PinHasher::StoredKind kind;
    };
    // The count 2000000000 still fits a 32-bit int, whose limit is 2147483647, so it parses as a
    // number and has to be refused for its size. The next row puts a text of four characters in
    // the third part, and the last one names another scheme. "123" is one digit short of a plain
    // PIN.
    const Case cases[] = {
        {QString(), PinHasher::StoredKind::notSet},
        {QStringLiteral("!migrated"), PinHasher::StoredKind::notSet},
        {QStringLiteral("123"), PinHasher::StoredKind::notSet},
        {QStringLiteral("1234"), PinHasher::StoredKind::legacyDigits},
        {good, PinHasher::StoredKind::hash},
        {QStringList{parts[0], QStringLiteral("2000000000"), parts[2], parts[3]}.join(QLatin1Char('$')), PinHasher::StoredKind::notSet},
        {QStringList{parts[0], parts[1], QStringLiteral("AAAA"), parts[3]}.join(QLatin1Char('$')), PinHasher::StoredKind::notSet},
        {QStringList{QStringLiteral("md5"), parts[1], parts[2], parts[3]}.join(QLatin1Char('$')), PinHasher::StoredKind::notSet},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PinHasher::storedKind(c.stored), c.kind) << c.stored.toStdString();
        if (c.kind == PinHasher::StoredKind::notSet) {
            // The stored text is offered as the PIN itself. A plain comparison would match here,
            // and typing the migration marker, or nothing at all, would then open the account.
            EXPECT_FALSE(PinHasher::verify(c.stored, c.stored).matches) << c.stored.toStdString();
        }
    }
    const auto legacy = PinHasher::verify(QStringLiteral("1234"), QStringLiteral("1234"));
    EXPECT_TRUE(legacy.matches);
    // A match against plain digits asks for a rehash. That flag is the sign that the stored digits
    // are due to be replaced, as the next test sees happen in the store.
    EXPECT_TRUE(legacy.needsRehash);
}

// Follows one row from plain digits to a hash. Wrong entries come first to show that they leave
// the row alone, then the right PIN converts it, and the same PIN has to pass again against the
// new hash.
TEST_F(PlayerStoreTest, LegacyPinIsAcceptedOnceAndThenKeptOnlyAsAHash)
{
    ScopedVirtualClock vc;
    addPlayerRow(QStringLiteral("p1"), QStringLiteral("airPistol10m"), QString::fromLatin1(kLegacyPin));
    EXPECT_FALSE(awaitTask(db->players().verifyPlayerPin(QStringLiteral("p1"), QStringLiteral("4827"))));
    EXPECT_FALSE(awaitTask(db->players().verifyPlayerPin(QStringLiteral("p1"), QStringLiteral("4826 "))));
    // Neither the wrong PIN nor the right one with a trailing blank may touch the row. Converting
    // on a failed check would lock the player out with a hash of the wrong entry.
    EXPECT_EQ(storedPin(QStringLiteral("p1")), QString::fromLatin1(kLegacyPin));

    EXPECT_TRUE(awaitTask(db->players().verifyPlayerPin(QStringLiteral("p1"), QString::fromLatin1(kLegacyPin))));
    const QString stored = storedPin(QStringLiteral("p1"));
    EXPECT_TRUE(PinHasher::isHash(stored));
    // The second check runs against the hash, the first one ran against the digits. Both paths
    // have to accept the same PIN, or a player could enter exactly once.
    EXPECT_TRUE(awaitTask(db->players().verifyPlayerPin(QStringLiteral("p1"), QString::fromLatin1(kLegacyPin))));
    EXPECT_FALSE(awaitTask(db->players().verifyPlayerPin(QStringLiteral("p1"), QStringLiteral("4827"))));
    // An unknown id is answered with false and not with an exception, so the caller sees the same
    // result as for a wrong PIN.
    EXPECT_FALSE(awaitTask(db->players().verifyPlayerPin(QStringLiteral("nobody"), QString::fromLatin1(kLegacyPin))));
    // The player record still reads with the hash in place.
    EXPECT_TRUE(awaitTask(db->players().getPlayerById(QStringLiteral("p1"))));
    expectNoLineShows(QString::fromLatin1(kLegacyPin));
}

// A player without a PIN (an empty value, the migration's placeholder) stays reachable: the first
// four-digit PIN entered becomes his PIN, and from then on only that PIN passes.
TEST_F(PlayerStoreTest, APlayerWithoutAPinTakesTheFirstFourDigitPinEnteredAsHisPin)
{
    addPlayerRow(QStringLiteral("empty"), QStringLiteral("airPistol10m"), QString());
    addPlayerRow(QStringLiteral("marker"), QStringLiteral("airPistol10m"), DatabaseMigrations::kPinNotSetMarker);
    for (const QString &id : {QStringLiteral("empty"), QStringLiteral("marker")}) {
        SCOPED_TRACE(id.toStdString());
        // The refused entries include the empty text and the marker, so for both players one of
        // them equals the stored value. None of the five may become the PIN: the check for exactly
        // four digits comes before the first entry is taken over. "4827 " differs from the later
        // PIN by its blank alone.
        for (const QString &refused : {QString(), DatabaseMigrations::kPinNotSetMarker, QStringLiteral("12a4"),
                                       QStringLiteral("123"), QStringLiteral("4827 ")})
            EXPECT_FALSE(awaitTask(db->players().verifyPlayerPin(id, refused))) << refused.toStdString();
        // This call both sets the PIN and passes. The next two lines show that it was really
        // stored: another four-digit entry is now refused, where a moment earlier it would have
        // been taken as the new PIN.
        EXPECT_TRUE(awaitTask(db->players().verifyPlayerPin(id, QStringLiteral("4827"))));
        EXPECT_FALSE(awaitTask(db->players().verifyPlayerPin(id, QStringLiteral("1111")))) << "the PIN is set now";
        EXPECT_TRUE(awaitTask(db->players().verifyPlayerPin(id, QStringLiteral("4827"))));
        const std::optional<Player> player = awaitTask(db->players().getPlayerById(id));
        ASSERT_TRUE(player);
        EXPECT_TRUE(PinHasher::isHash(player->pin)) << "kept only as a hash";
    }
    EXPECT_TRUE(sawLine(QStringLiteral("No PIN set for player")));
    expectNoLineShows(QStringLiteral("4827"));
}

// The key derivation of a check runs beside the database worker: a stored hash of many iterations
// (one the file import now refuses, but a database may still hold) keeps no other call waiting.
TEST_F(PlayerStoreTest, APinCheckNeverHoldsTheDatabaseForOtherCalls)
{
    // The high iteration count makes the key derivation last long enough for another database call
    // to be answered meanwhile. The cost grows in step with the count, so a small value would let
    // the check finish first and the test would prove nothing.
    const QString slow = PinHasher::hash(QStringLiteral("4826"), 300000);
    addPlayerRow(QStringLiteral("slow"), QStringLiteral("airPistol10m"), slow);
    std::optional<bool> verified;
    std::exception_ptr error;
    // Starts the check without waiting for it. Its outcome is written through the two pointers, so
    // verified and error must outlive the task; they are declared before it and are therefore
    // destroyed after it.
    QCoro::Task<> checking = detail::settle(db->players().verifyPlayerPin(QStringLiteral("slow"), QStringLiteral("1111")),
                                            &verified, &error);
    // The check's own read comes first on the worker; this call queues behind it and is answered
    // while the check is still deriving its key.
    EXPECT_TRUE(awaitTask(db->players().getPlayerById(QStringLiteral("slow"))).has_value());
    // Still empty means that the read above was answered while the check was running. Had the
    // derivation occupied the database worker, the read would have come back after it and the
    // result would be here already.
    EXPECT_FALSE(verified.has_value()) << "the other call waited for the check";
    // The wait ends on a result or on an exception, so a failing check is reported by the next
    // line and does not run into the time limit. Dereferencing verified below depends on both
    // assertions.
    ASSERT_TRUE(waitUntil([&] { return verified.has_value() || error; }));
    ASSERT_FALSE(error);
    EXPECT_FALSE(*verified);
}

// A refused change must throw and leave the old PIN in force; an accepted one replaces it with a
// hash, after which the old PIN no longer passes.
TEST_F(PlayerStoreTest, PinChangeTakesOnlyFourDigits)
{
    ScopedVirtualClock vc;
    addPlayerRow(QStringLiteral("p1"), QStringLiteral("airPistol10m"), QString::fromLatin1(kLegacyPin));
    // The last text consists of four Arabic-Indic digits. Unicode counts them as digits, and
    // QChar::isDigit accepts them, so the rule has to be the characters 0 to 9 and not that
    // broader test. "123" and "12345" are the lengths on either side of four.
    for (const QString &bad : {QStringLiteral("12a4"), QStringLiteral("123"), QStringLiteral("12345"), QString(), QStringLiteral("١٢٣٤")}) {
        try {
            awaitTask(db->players().updatePlayerPin(QStringLiteral("p1"), bad));
            // ADD_FAILURE records the failure without throwing, so the catch below does not
            // swallow it and the loop goes on to the next text.
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const DatabaseException &e) {
            // The caller gets a general message, and the actual reason travels in the details as
            // the text of the inner exception. Both strings are compared whole, so rewording
            // either one breaks this test.
            EXPECT_EQ(e.message(), QStringLiteral("Failed to update PIN"));
            EXPECT_EQ(e.details().value_or(QString()), QStringLiteral("DatabaseException: PIN must be exactly 4 digits"));
        }
    }
    EXPECT_EQ(storedPin(QStringLiteral("p1")), QString::fromLatin1(kLegacyPin));

    awaitTask(db->players().updatePlayerPin(QStringLiteral("p1"), QStringLiteral("9053")));
    EXPECT_TRUE(PinHasher::isHash(storedPin(QStringLiteral("p1"))));
    EXPECT_TRUE(awaitTask(db->players().verifyPlayerPin(QStringLiteral("p1"), QStringLiteral("9053"))));
    EXPECT_FALSE(awaitTask(db->players().verifyPlayerPin(QStringLiteral("p1"), QString::fromLatin1(kLegacyPin))));
    expectNoLineShows(QStringLiteral("9053"));
}

// An insert hashes the PIN, starts the totals at zero whatever the record says, and adds an event
// row just for a player who has an event.
TEST_F(PlayerStoreTest, InsertedPlayerGetsHashedPinFreshTotalsAndItsEventRow)
{
    ScopedVirtualClock vc;
    Player withEvent = makePlayer(QStringLiteral("p1"), EventType::airRifle10m);
    // A count that no session backs. The zero expected below shows that the insert ignores this
    // field; with 0 here the test could not tell the difference.
    withEvent.totalSessions = 12;
    EXPECT_EQ(awaitTask(db->players().insertPlayer(withEvent)), QStringLiteral("p1"));
    awaitTask(db->players().insertPlayer(makePlayer(QStringLiteral("p2"))));

    EXPECT_TRUE(PinHasher::isHash(storedPin(QStringLiteral("p1"))));
    EXPECT_EQ(count(QStringLiteral("SELECT totalSessions FROM players WHERE id = 'p1'")), 0);
    const auto events = query(QStringLiteral("SELECT * FROM player_events WHERE playerId = 'p1'"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].value(QStringLiteral("eventType")).toString(), QStringLiteral("airRifle10m"));
    // The event row made from the player's current event is not marked as primary.
    EXPECT_EQ(events[0].value(QStringLiteral("isPrimary")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'p2'")), 0);
    EXPECT_TRUE(awaitTask(db->players().verifyPlayerPin(QStringLiteral("p1"), QString::fromLatin1(kLegacyPin))));

    // Inserting the same id again replaces the row and keeps the event rows.
    exec(QStringLiteral("UPDATE players SET totalSessions = 7 WHERE id = 'p1'"));
    // The record carries the same event again, so a second insert must neither add a duplicate
    // event row nor lose the existing one. The totals fall back from 7 to 0, since this is a fresh
    // insert and not an update that keeps statistics.
    awaitTask(db->players().insertPlayer(withEvent));
    EXPECT_EQ(count(QStringLiteral("SELECT totalSessions FROM players WHERE id = 'p1'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'p1'")), 1);
    expectNoLineShows(QString::fromLatin1(kLegacyPin));
}

// One bad value costs as little as possible: an unreadable event drops that event, an unreadable
// player drops that player, and the rest of the list is still returned. Reading the list also
// brings the stored ages up to date.
TEST_F(PlayerStoreTest, PlayerListSkipsUnreadableRowsAndRefreshesAges)
{
    // The clock stands one day before the date on which someone born on 29 February 2008 turns 18
    // in a year without a leap day. The profile write below takes the age from this clock and
    // stores 17.
    ScopedVirtualClock vc(QDateTime(QDate(2026, 2, 28), QTime(12, 0)));
    addPlayerRow(QStringLiteral("good"));
    // One event row whose date does not parse costs only that event, not the player's whole list.
    exec(QStringLiteral("INSERT INTO player_events (playerId, eventType, addedAt) VALUES "
                        "('good', 'airRifle10m', '2026-01-01T09:00:00.000'), ('good', 'airPistol10m', 'not a date')"));
    addPlayerRow(QStringLiteral("nopin"), QStringLiteral("airPistol10m"), QString());
    addPlayerRow(QStringLiteral("leap"));
    awaitTask(db->players().updatePlayerProfile(QStringLiteral("leap"), {.dob = QDate(2008, 2, 29), .email = QStringLiteral("a@b.cd")}));
    EXPECT_EQ(count(QStringLiteral("SELECT age FROM players WHERE id = 'leap'")), 17);

    // On 1 March 2026 the birthday counts as reached, so the age goes from 17 to 18. Nothing but
    // the list call below runs before the column is read again, so it is that call which writes
    // the new age back.
    vc->setNow(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    const auto players = awaitTask(db->players().getAllPlayers());
    // Three rows were added and two come back: the player with the empty PIN cannot be read as a
    // record and is left out with a line in the log.
    ASSERT_EQ(players.size(), 2);
    EXPECT_TRUE(sawLine(QStringLiteral("Error parsing player data: ")));
    const auto good = std::find_if(players.cbegin(), players.cend(), [](const Player &p) { return p.id == QStringLiteral("good"); });
    // Guards the dereferences below; using an end iterator would be undefined behaviour and not a
    // test failure.
    ASSERT_NE(good, players.cend());
    ASSERT_EQ(good->events.size(), 1);
    EXPECT_EQ(good->events[0].eventType, EventType::airRifle10m);
    EXPECT_EQ(awaitTask(db->players().getPlayerEvents(QStringLiteral("good"))).size(), 1);
    EXPECT_TRUE(sawLine(QStringLiteral("Error getting player events: ")));
    EXPECT_EQ(count(QStringLiteral("SELECT age FROM players WHERE id = 'leap'")), 18);
    expectNoLineShows(QStringLiteral("1357"));
}

// The name, the age range of 8 to 100 and the existence of the id are checked by the update. Both
// limits belong to the range: 7 and 101 are refused, 8 and 100 are stored.
TEST_F(PlayerStoreTest, UpdatePlayerChecksNameAgeAndId)
{
    awaitTask(db->players().insertPlayer(makePlayer(QStringLiteral("p1"))));
    struct Case
    {
        int age;
        QString name;
        QString id;
        // The exact message expected from the exception; an empty text means that the update has
        // to succeed.
        QString error;
    };
    const Case cases[] = {{7, QStringLiteral("A"), QStringLiteral("p1"), QStringLiteral("Age must be between 8 and 100")},
                          {101, QStringLiteral("A"), QStringLiteral("p1"), QStringLiteral("Age must be between 8 and 100")},
                          {30, QString(), QStringLiteral("p1"), QStringLiteral("Player name cannot be empty")},
                          {30, QStringLiteral("A"), QStringLiteral("nobody"), QStringLiteral("No player found with ID: nobody")},
                          {8, QStringLiteral("Young"), QStringLiteral("p1"), QString()},
                          {100, QStringLiteral("Old"), QStringLiteral("p1"), QString()}};
    for (const Case &c : cases) {
        Player player = makePlayer(c.id);
        player.age = c.age;
        player.name = c.name;
        try {
            awaitTask(db->players().updatePlayer(player));
            // Reached when nothing was thrown, so a case that names an error fails here. The other
            // way round, an exception in a case without an error fails in the catch, where its
            // message is compared with the empty text.
            EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT age FROM players WHERE id = 'p1'")), c.age);
        } catch (const DatabaseException &e) {
            EXPECT_EQ(e.message(), c.error);
        }
    }
    // The record's legacy PIN text is stored as a hash by the update too.
    EXPECT_TRUE(PinHasher::isHash(storedPin(QStringLiteral("p1"))));
}

// The three preference writes must not carry other columns along. Rewriting the whole row from a
// copy held by the caller would put back old totals, so the row is compared column by column
// before and after.
TEST_F(PlayerStoreTest, EachPreferenceWriteChangesOnlyItsOwnColumn)
{
    awaitTask(db->players().insertPlayer(makePlayer(QStringLiteral("p1"))));
    // Gives the row totals that differ from those of a freshly inserted player, so a write that
    // resets them shows up in the comparison.
    exec(QStringLiteral("UPDATE players SET totalSessions = 9, bestScore = 571 WHERE id = 'p1'"));
    const auto row = [&] { return query(QStringLiteral("SELECT * FROM players WHERE id = 'p1'")).value(0); };
    const SqlRow before = row();

    HardwarePreferences hardware;
    hardware.ledBrightness = 40;
    TrainingPreferences training;
    training.followThroughDuration = 5;
    AnnouncementPreferences announcements;
    announcements.announceScores = false;
    EXPECT_TRUE(awaitTask(db->players().updatePlayerHardwarePreferences(QStringLiteral("p1"), hardware)));
    EXPECT_TRUE(awaitTask(db->players().updatePlayerTrainingPreferences(QStringLiteral("p1"), training)));
    EXPECT_TRUE(awaitTask(db->players().updatePlayerAnnouncementPreferences(QStringLiteral("p1"), announcements)));

    const SqlRow after = row();
    const QStringList written{QStringLiteral("hardwarePreferences"), QStringLiteral("trainingPreferences"),
                              QStringLiteral("announcementPreferences")};
    // Walks the columns that the table really has and skips the three that were written. A column
    // added later is covered without a change here, and the failing column is named in the
    // message.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!written.contains(it.key())) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    const std::optional<Player> stored = awaitTask(db->players().getPlayerById(QStringLiteral("p1")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->hardwarePreferences, hardware);
    EXPECT_EQ(stored->trainingPreferences.followThroughDuration, 5);
    EXPECT_EQ(stored->announcementPreferences, announcements);

    // No row of that id: nothing is written and the caller hears so.
    EXPECT_FALSE(awaitTask(db->players().updatePlayerHardwarePreferences(QStringLiteral("nobody"), hardware)));
    EXPECT_FALSE(awaitTask(db->players().updatePlayerTrainingPreferences(QStringLiteral("nobody"), training)));
    EXPECT_FALSE(awaitTask(db->players().updatePlayerAnnouncementPreferences(QStringLiteral("nobody"), announcements)));
}

// Builds the same chain of rows for two players and deletes one of them. The ids are the player's
// name plus a suffix, such as gone-s for the session and gone-r for its series, so the rows of the
// two never collide.
TEST_F(PlayerStoreTest, DeletingAPlayerRemovesEverythingTiedToItOnly)
{
    for (const QString &player : {QStringLiteral("gone"), QStringLiteral("kept")}) {
        addPlayerRow(player);
        exec(QStringLiteral("INSERT INTO player_events (playerId, eventType, addedAt) VALUES (?, 'airPistol10m', 'x')"), {player});
        exec(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, createdAt, "
                            "updatedAt) VALUES (?, ?, 'MatchMode.match60', 'complete', 't', 'p', 'x', 'x', 'x')"),
             {player + QStringLiteral("-s"), player});
        exec(QStringLiteral("INSERT INTO series (id, sessionId, seriesIndex) VALUES (?, ?, 0)"),
             {player + QStringLiteral("-r"), player + QStringLiteral("-s")});
        // A shot knows its series but neither its session nor its player. It can be found for
        // deletion just through the chain from gone-r to gone-s to gone, so the deletion has to
        // reach three levels down.
        exec(QStringLiteral("INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
                            "VALUES (?, 1.0, 1.0, 9, 9.1, 0, 1, 0)"),
             {player + QStringLiteral("-r")});
        exec(QStringLiteral("INSERT INTO session_metadata (id, sessionId) VALUES (?, ?)"),
             {player + QStringLiteral("-m"), player + QStringLiteral("-s")});
        exec(QStringLiteral("INSERT INTO catch_me_progress (id, playerId, eventType, lastPlayed, createdAt, updatedAt) "
                            "VALUES (?, ?, 'airPistol10m', 'x', 'x', 'x')"),
             {player + QStringLiteral("-p"), player});
        exec(QStringLiteral("INSERT INTO tx_trainer_sessions (id, sessionId, playerId, eventType, stage, startTime) "
                            "VALUES (?, ?, ?, 'airPistol10m', 's', 't')"),
             {player + QStringLiteral("-a"), player + QStringLiteral("-s"), player});
    }
    awaitTask(db->players().deletePlayer(QStringLiteral("gone")));
    // Each table held two rows, one for each player. A count of 2 would mean that something was
    // left behind, and 0 that the deletion also took the rows of the player who stays.
    for (const char *table : {"players", "player_events", "sessions", "series", "shots", "session_metadata", "catch_me_progress",
                              "tx_trainer_sessions"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 1) << table;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM players WHERE id = 'kept'")), 1);
}

// Everything of the second profile moves to the first, which keeps its own contact data where it
// has any. The event statistics are then worked out again over the sessions of both.
TEST_F(PlayerStoreTest, MergeMovesHistoryEventsAndMissingContactData)
{
    addPlayerRow(QStringLiteral("keep"));
    addPlayerRow(QStringLiteral("merge"));
    // An empty text and NULL are set side by side because the merge treats them differently: NULL
    // is filled from the other profile, the empty text is not.
    exec(QStringLiteral("UPDATE players SET email = '', mobile = NULL WHERE id = 'keep'"));
    exec(QStringLiteral("UPDATE players SET email = 'm@x.org', mobile = '+44 1234 567' WHERE id = 'merge'"));
    // Both profiles have an airPistol10m row, so moving the rows as they are would give the kept
    // player that event twice. The three rows must end as two. The first element spells out
    // std::pair because the braced ones after it take their type from it.
    for (const auto &[player, event] : {std::pair{"keep", "airPistol10m"}, {"merge", "airPistol10m"}, {"merge", "airRifle10m"}})
        exec(QStringLiteral("INSERT INTO player_events (playerId, eventType, bestScore, addedAt) VALUES (?, ?, 1.0, '2026-01-01T09:00:00.000')"),
             {QString::fromLatin1(player), QString::fromLatin1(event)});
    const std::tuple<const char *, const char *, double> sessions[] = {
        {"k1", "keep", 571.0}, {"m1", "merge", 571.5}, {"m2", "merge", 580.0}};
    for (const auto &[id, player, score] : sessions)
        exec(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, eventType, status, totalDecimalScore, startTime, currentPhase, "
                            "lastUpdated, createdAt, updatedAt) VALUES (?, ?, 'MatchMode.match60', 'airPistol10m', 'complete', ?, "
                            "'t', 'p', 'x', 'x', 'x')"),
             {QString::fromLatin1(id), QString::fromLatin1(player), score});

    awaitTask(db->players().mergeProfiles(QStringLiteral("keep"), QStringLiteral("merge")));

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM players")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = 'keep'")), 3);
    const SqlRow keep = query(QStringLiteral("SELECT * FROM players")).first();
    EXPECT_EQ(keep.value(QStringLiteral("email")).toString(), QString()); // an empty text is a value and stays
    EXPECT_FALSE(keep.value(QStringLiteral("email")).isNull());
    EXPECT_EQ(keep.value(QStringLiteral("mobile")).toString(), QStringLiteral("+44 1234 567"));
    const auto events = awaitTask(db->players().getPlayerEvents(QStringLiteral("keep")));
    ASSERT_EQ(events.size(), 2);
    const SqlRow pistol = query(QStringLiteral("SELECT * FROM player_events WHERE playerId = 'keep' AND eventType = 'airPistol10m'")).first();
    // All three sessions count after the move: the best is 580.0 and the mean is (571.0 + 571.5 +
    // 580.0) / 3 = 574.17, stored as 574.2. The seeded bestScore of 1.0 must be gone.
    EXPECT_EQ(pistol.value(QStringLiteral("totalSessions")).toInt(), 3);
    EXPECT_DOUBLE_EQ(pistol.value(QStringLiteral("bestScore")).toDouble(), 580.0);
    EXPECT_DOUBLE_EQ(pistol.value(QStringLiteral("avgScore")).toDouble(), 574.2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'merge'")), 0);

    // A profile merged into itself is refused and keeps its row, events and sessions.
    EXPECT_THROW(awaitTask(db->players().mergeProfiles(QStringLiteral("keep"), QStringLiteral("keep"))), DatabaseException);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM players WHERE id = 'keep'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'keep'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = 'keep'")), 3);
}

// The statistics are recomputed from the completed sessions of one event and rounded to one
// decimal. Both rows start with the wrong figure 5, so a value that is merely left alone cannot
// pass.
TEST_F(PlayerStoreTest, EventStatisticsRoundTheMeanHalfUp)
{
    addPlayerRow(QStringLiteral("p1"));
    exec(QStringLiteral("INSERT INTO player_events (playerId, eventType, bestScore, avgScore, totalSessions, addedAt) "
                        "VALUES ('p1', 'airRifle10m', 5.0, 5.0, 5, 'x'), ('p1', 'airPistol10m', 5.0, 5.0, 5, 'x')"));
    // The third session has the highest score but is still in progress. Counting it would make the
    // best 600.0 and the number of sessions 3.
    for (const auto &[id, score, status] : {std::tuple{"a", 571.0, "complete"}, {"b", 571.5, "complete"}, {"c", 600.0, "in_progress"}})
        exec(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, eventType, status, totalDecimalScore, startTime, currentPhase, "
                            "lastUpdated, createdAt, updatedAt) VALUES (?, 'p1', 'MatchMode.match60', 'airRifle10m', ?, ?, 't', 'p', "
                            "'x', 'x', 'x')"),
             {QString::fromLatin1(id), QString::fromLatin1(status), score});
    awaitTask(db->players().updatePlayerEventStats(QStringLiteral("p1"), EventType::airRifle10m));
    awaitTask(db->players().updatePlayerEventStats(QStringLiteral("p1"), EventType::airPistol10m));
    const SqlRow rifle = query(QStringLiteral("SELECT * FROM player_events WHERE eventType = 'airRifle10m'")).first();
    EXPECT_EQ(rifle.value(QStringLiteral("totalSessions")).toInt(), 2);
    EXPECT_DOUBLE_EQ(rifle.value(QStringLiteral("bestScore")).toDouble(), 571.5);
    // 571.25 is exactly halfway and has an exact binary form, so the result depends on the
    // rounding rule alone: half up gives 571.3, half to even would give 571.2.
    EXPECT_DOUBLE_EQ(rifle.value(QStringLiteral("avgScore")).toDouble(), 571.3); // 571.25
    const SqlRow pistol = query(QStringLiteral("SELECT * FROM player_events WHERE eventType = 'airPistol10m'")).first();
    // An event without completed sessions is set to zeros. The old figures may not stay, and the
    // mean over no rows must not end up as a NULL or an error.
    EXPECT_EQ(pistol.value(QStringLiteral("totalSessions")).toInt(), 0);
    EXPECT_DOUBLE_EQ(pistol.value(QStringLiteral("bestScore")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(pistol.value(QStringLiteral("avgScore")).toDouble(), 0.0);
}

// A player's event figures are those of the sessions table whenever they are read (a row written
// before its matches completed, or counted wrong, reads right), and a completed match writes the
// figures of its own event's row.
TEST_F(PlayerStoreTest, EventFiguresComeFromTheCompletedSessionsOfEachEvent)
{
    Player player = makePlayer(QStringLiteral("p1"), EventType::airPistol10m);
    // The second event brings figures that no session supports. They must read as 0 later, which
    // shows that the stored numbers are not simply passed on.
    player.events = {PlayerEvent{.playerId = player.id, .eventType = EventType::airPistol10m, .isPrimary = true},
                     PlayerEvent{.playerId = player.id, .eventType = EventType::airRifle10m, .bestScore = 99.0,
                                 .totalSessions = 4}};
    awaitTask(db->players().insertPlayer(player));
    // Saves a match and, if asked, completes it in the same order as in real use: the session has
    // to exist before it can be completed.
    const auto match = [&](const QString &id, std::optional<EventType> event, double score, bool complete) {
        Session s;
        s.id = id;
        s.playerId = player.id;
        s.matchType = MatchMode::match60;
        s.eventType = event;
        s.startTime = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
        s.totalDecimalScore = score;
        awaitTask(db->sessions().saveSession(s));
        if (complete)
            awaitTask(db->sessions().completeSession(id, player.id, score));
    };
    match(QStringLiteral("a"), EventType::airPistol10m, 571.0, true);
    match(QStringLiteral("b"), std::nullopt, 624.0, true); // filed under the player's stored event
    match(QStringLiteral("c"), EventType::airPistol10m, 571.5, true);
    // The unfinished match has the highest score of all, 630.0. It would replace the expected best
    // of 624.0 if the status were ignored.
    match(QStringLiteral("d"), EventType::airPistol10m, 630.0, false);
    match(QStringLiteral("e"), EventType::rifle3P50m, 580.0, true); // an event the player has no row of

    struct Expected
    {
        EventType event;
        int sessions;
        double best, average;
    };
    // Three pistol matches count, a, b and c, with a mean of (571.0 + 624.0 + 571.5) / 3 = 588.83.
    // Match b belongs here although it was saved without an event, because the player's own event
    // is airPistol10m.
    const Expected expected[] = {{EventType::airPistol10m, 3, 624.0, 588.8}, {EventType::airRifle10m, 0, 0.0, 0.0}};
    const std::optional<Player> read = awaitTask(db->players().getPlayerById(player.id));
    ASSERT_TRUE(read);
    const QList<Player> all = awaitTask(db->players().getAllPlayers());
    ASSERT_EQ(all.size(), 1);
    // The same figures have to come from all three ways of reading events: the event list, a
    // single player and the player list. A reader that took the stored row as it is would show
    // 99.0 for the rifle event.
    for (const QList<PlayerEvent> &events : {awaitTask(db->players().getPlayerEvents(player.id)), read->events, all[0].events}) {
        // Still two rows: completing a rifle3P50m match does not register that event for the
        // player, though the session itself keeps it, as the end of the test checks.
        ASSERT_EQ(events.size(), 2);
        for (const Expected &e : expected) {
            const auto row = std::find_if(events.cbegin(), events.cend(), [&](const PlayerEvent &x) { return x.eventType == e.event; });
            ASSERT_NE(row, events.cend());
            EXPECT_EQ(row->totalSessions, e.sessions) << valueName(e.event).toStdString();
            EXPECT_DOUBLE_EQ(row->bestScore, e.best);
            EXPECT_DOUBLE_EQ(row->avgScore, e.average); // 588.83 to one decimal
        }
    }
    // The completed matches wrote their event's row too.
    const SqlRow pistol = query(QStringLiteral("SELECT * FROM player_events WHERE eventType = 'airPistol10m'")).first();
    EXPECT_EQ(pistol.value(QStringLiteral("totalSessions")).toInt(), 3);
    EXPECT_DOUBLE_EQ(pistol.value(QStringLiteral("bestScore")).toDouble(), 624.0);
    EXPECT_EQ(query(QStringLiteral("SELECT eventType FROM sessions WHERE id = 'e'")).first().value(QStringLiteral("eventType")),
              QStringLiteral("rifle3P50m"));
}

} // namespace

// The player row and its event row belong to one transaction. The trigger makes the event insert
// fail, and after it is dropped the same insert has to succeed with exactly one row in each table.
TEST_F(PlayerStoreTest, APlayerAndItsEventRowsAreWrittenTogetherOrNotAtAll)
{
    ScopedVirtualClock vc;
    // The event row fails: the player row must not stay behind for a retry to duplicate.
    exec(QStringLiteral("CREATE TRIGGER refuse_event BEFORE INSERT ON player_events "
                        "BEGIN SELECT RAISE(ABORT, 'event refused'); END"));
    EXPECT_ANY_THROW(awaitTask(db->players().insertPlayer(makePlayer(QStringLiteral("p1"), EventType::airRifle10m))));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM players")), 0);

    exec(QStringLiteral("DROP TRIGGER refuse_event"));
    awaitTask(db->players().insertPlayer(makePlayer(QStringLiteral("p1"), EventType::airRifle10m)));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM players")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'p1'")), 1);
}

// Sets the two readers apart. loadAllPlayers throws when the table cannot be read, so its caller
// can tell a broken database from one without players; getAllPlayers answers with an empty list in
// both cases.
TEST_F(PlayerStoreTest, APlayerTableThatCannotBeReadIsAnErrorNotAnEmptyList)
{
    addPlayerRow(QStringLiteral("p1"));
    ASSERT_EQ(awaitTask(db->players().loadAllPlayers()).size(), 1);
    // With the table renamed, the query itself fails. That is a different case from an unreadable
    // row, which the list readers skip.
    exec(QStringLiteral("ALTER TABLE players RENAME TO players_gone"));
    try {
        awaitTask(db->players().loadAllPlayers());
        ADD_FAILURE() << "an unreadable table read as a list";
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Failed to read players"));
        EXPECT_TRUE(e.details().value_or(QString()).contains(QStringLiteral("players"))) << e.toString().toStdString();
    }
    // The lenient reader keeps its promise of never failing.
    EXPECT_TRUE(awaitTask(db->players().getAllPlayers()).isEmpty());
}

// Covers a merged player whose current event stands just in the player row, the recomputed totals,
// and the rollback when the merge fails near its end.
TEST_F(PlayerStoreTest, MergeRegistersTheMergedCurrentEventRecomputesTotalsAndFailsWhole)
{
    ScopedVirtualClock vc;
    addPlayerRow(QStringLiteral("keep"));
    addPlayerRow(QStringLiteral("merge"), QStringLiteral("airRifle10m"), QStringLiteral("1357"), 0); // no event rows
    exec(QStringLiteral("UPDATE players SET totalSessions = 1, bestScore = 571.0, averageScore = 571.0, totalTrainingTime = 30 "
                        "WHERE id = 'keep'"));
    exec(QStringLiteral("UPDATE players SET totalSessions = 1, bestScore = 580.0, averageScore = 580.0, totalTrainingTime = 45 "
                        "WHERE id = 'merge'"));
    exec(QStringLiteral("INSERT INTO player_events (playerId, eventType, addedAt) VALUES ('keep', 'airPistol10m', '2026-01-01T09:00:00.000')"));
    // All three sessions are for airRifle10m, an event for which neither player has a row yet. The
    // one in progress scores highest, so it would show up as a best of 600.0 if it were counted.
    const std::tuple<const char *, const char *, const char *, double> sessions[] = {
        {"k1", "keep", "complete", 571.0}, {"m1", "merge", "complete", 580.0}, {"m2", "merge", "in_progress", 600.0}};
    for (const auto &[id, player, status, score] : sessions)
        exec(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, eventType, status, totalDecimalScore, startTime, currentPhase, "
                            "lastUpdated, createdAt, updatedAt) VALUES (?, ?, 'MatchMode.match60', 'airRifle10m', ?, ?, "
                            "'t', 'p', 'x', 'x', 'x')"),
             {QString::fromLatin1(id), QString::fromLatin1(player), QString::fromLatin1(status), score});

    // The last step fails: nothing of the merge stays.
    exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON players BEGIN SELECT RAISE(ABORT, 'delete refused'); END"));
    EXPECT_ANY_THROW(awaitTask(db->players().mergeProfiles(QStringLiteral("keep"), QStringLiteral("merge"))));
    // Both sessions of the merged player, the finished and the unfinished one, are back with their
    // owner.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = 'merge'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'keep'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT totalSessions FROM players WHERE id = 'keep'")), 1);
    exec(QStringLiteral("DROP TRIGGER refuse_delete"));

    awaitTask(db->players().mergeProfiles(QStringLiteral("keep"), QStringLiteral("merge")));
    const auto events = awaitTask(db->players().getPlayerEvents(QStringLiteral("keep")));
    ASSERT_EQ(events.size(), 2) << "the merged player's current event is registered";
    const SqlRow rifle = query(QStringLiteral("SELECT * FROM player_events WHERE playerId = 'keep' AND eventType = 'airRifle10m'")).first();
    // The event is taken over as an additional one and does not become the kept player's primary
    // event.
    EXPECT_EQ(rifle.value(QStringLiteral("isPrimary")).toInt(), 0);
    EXPECT_EQ(rifle.value(QStringLiteral("totalSessions")).toInt(), 2) << "statistics recomputed over both players' sessions";
    const SqlRow keep = query(QStringLiteral("SELECT * FROM players WHERE id = 'keep'")).first();
    EXPECT_EQ(keep.value(QStringLiteral("totalSessions")).toInt(), 2);
    EXPECT_DOUBLE_EQ(keep.value(QStringLiteral("bestScore")).toDouble(), 580.0);
    // The mean of the two completed matches, (571.0 + 580.0) / 2 = 575.5.
    EXPECT_DOUBLE_EQ(keep.value(QStringLiteral("averageScore")).toDouble(), 575.5);
    // The training times of both player rows are added: 30 + 45 = 75.
    EXPECT_EQ(keep.value(QStringLiteral("totalTrainingTime")).toInt(), 75);
}

// Pairs of calls do the same write and differ in how they fail: saveProfileFields and
// addPlayerEvent throw, while updatePlayerProfile and insertPlayerEvent return normally. A caller
// that has to tell the user about a failure needs one of the throwing calls.
TEST_F(PlayerStoreTest, CheckedProfileWritesReportWhatTheQuietOnesOnlyLog)
{
    ScopedVirtualClock vc;
    addPlayerRow(QStringLiteral("p1"));
    try {
        awaitTask(db->players().saveProfileFields(QStringLiteral("nobody"), {.mobile = QStringLiteral("+49 170 1")}));
        ADD_FAILURE() << "a write to no player reported as done";
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No player found with ID: nobody"));
    }
    // From here on each update of a player row fails, and the trigger below does the same for new
    // event rows. The quiet calls meet the same error as the checked ones, so the difference seen
    // is in the reporting alone.
    exec(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON players BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    exec(QStringLiteral("CREATE TRIGGER refuse_event BEFORE INSERT ON player_events BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_ANY_THROW(awaitTask(db->players().saveProfileFields(QStringLiteral("p1"), {.club = QStringLiteral("SV Nord")})));
    EXPECT_NO_THROW(awaitTask(db->players().updatePlayerProfile(QStringLiteral("p1"), {.club = QStringLiteral("SV Nord")})));
    PlayerEvent event;
    event.playerId = QStringLiteral("p1");
    event.eventType = EventType::airRifle10m;
    EXPECT_ANY_THROW(awaitTask(db->players().addPlayerEvent(event)));
    EXPECT_NO_THROW(awaitTask(db->players().insertPlayerEvent(event)));
    EXPECT_ANY_THROW(awaitTask(db->players().updatePlayerPhoto(QStringLiteral("p1"), QStringLiteral("/tmp/x.jpg"))));
    // The quiet calls may hide the error but must not have written anything: the club is still
    // NULL and there is no event row.
    EXPECT_TRUE(query(QStringLiteral("SELECT club FROM players")).first().value(QStringLiteral("club")).isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM player_events")), 0);
}

// Saving a photo must work for a record that the full update would refuse, here with an age of 6
// where the minimum is 8, and must leave the other columns as they are.
TEST_F(PlayerStoreTest, APhotoSaveWritesOnlyThePhotoAndLastActive)
{
    ScopedVirtualClock vc;
    addPlayerRow(QStringLiteral("p1"));
    // An age that a whole-row rewrite would refuse, and values a stale copy would overwrite.
    exec(QStringLiteral("UPDATE players SET age = 6, mobile = '+49 170 2', dob = '2020-01-01T00:00:00.000' WHERE id = 'p1'"));
    const SqlRow before = query(QStringLiteral("SELECT * FROM players")).first();
    awaitTask(db->players().updatePlayerPhoto(QStringLiteral("p1"), QStringLiteral("/docs/player_photo_1.jpg")));
    const SqlRow after = query(QStringLiteral("SELECT * FROM players")).first();
    // Compares the columns that the table has, leaving out the two that the save may change. A
    // store call that recalculated the age or wrote back an old mobile number would be caught
    // here.
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.key() == QLatin1String("photoPath") || it.key() == QLatin1String("lastActive"))
            continue;
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(after.value(QStringLiteral("photoPath")).toString(), QStringLiteral("/docs/player_photo_1.jpg"));
    EXPECT_NE(after.value(QStringLiteral("lastActive")), before.value(QStringLiteral("lastActive")));
    // A photo for an unknown player is an error, so the caller knows that the file it has just
    // copied belongs to nobody.
    EXPECT_THROW(awaitTask(db->players().updatePlayerPhoto(QStringLiteral("nobody"), QStringLiteral("/x.jpg"))), DatabaseException);
}

// A photo save tells which photo it replaced (read in the same write), and a copy goes only when
// no player's photo is that file.
TEST_F(PlayerStoreTest, APhotoSaveNamesThePhotoItReplacedAndOnlyAnUnnamedCopyIsRemoved)
{
    ScopedVirtualClock vc;
    addPlayerRow(QStringLiteral("p1"));
    addPlayerRow(QStringLiteral("p2"));
    const QString folder = appDataPath() + QStringLiteral("/player_photos");
    // QFile does not create missing folders, so the folder has to exist before the first file is
    // opened.
    QDir().mkpath(folder);
    // Puts a small file in place and returns its path. Its content is no real image, since what
    // counts here is whether the file exists. It is closed when the lambda returns, before a store
    // call may try to remove it.
    const auto photo = [&folder](const char *name) {
        const QString path = folder + u'/' + QLatin1String(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
        return path;
    };
    const QString first = photo("player_p1_photo_1.jpg"), second = photo("player_p1_photo_2.jpg");

    EXPECT_EQ(awaitTask(db->players().updatePlayerPhoto(QStringLiteral("p1"), first)), std::nullopt);
    // The path is the same as before, so nothing was replaced. Naming it here would invite the
    // caller to remove the file that is still the player's photo.
    EXPECT_EQ(awaitTask(db->players().updatePlayerPhoto(QStringLiteral("p1"), first)), std::nullopt) << "the same photo again";
    // Both players now point at one file. This is set through SQL, so the store has to find the
    // second user in the table and cannot know of it from an earlier call.
    exec(QStringLiteral("UPDATE players SET photoPath = ? WHERE id = 'p2'"), {first});
    // The replaced path is returned so that the caller can offer it for removal. Being replaced
    // for p1 does not yet make it free, because p2 still names it.
    EXPECT_EQ(awaitTask(db->players().updatePlayerPhoto(QStringLiteral("p1"), second)), std::optional<QString>(first));

    // p2's photo is still the first copy: it stays; once nobody names it, it goes.
    EXPECT_FALSE(awaitTask(db->players().removePhotoIfUnnamed(first)));
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_FALSE(awaitTask(db->players().removePhotoIfUnnamed(second))) << "p1's photo";
    EXPECT_TRUE(QFileInfo::exists(second));
    exec(QStringLiteral("UPDATE players SET photoPath = NULL WHERE id = 'p2'"));
    EXPECT_TRUE(awaitTask(db->players().removePhotoIfUnnamed(first)));
    EXPECT_FALSE(QFileInfo::exists(first));
    // True means that this call removed the file. A repeated call finds none and answers false
    // without throwing, so a cleanup may run twice.
    EXPECT_FALSE(awaitTask(db->players().removePhotoIfUnnamed(first))) << "already gone";
}

// A summary needs the session row and nothing else. A row with an unreadable start time is
// skipped, a missing score reads as 0.0, and a table that cannot be read is an error.
TEST_F(PlayerStoreTest, SessionSummariesComeFromTheSessionRowsAloneNewestFirst)
{
    addPlayerRow(QStringLiteral("p1"));
    // The older session is inserted first, so returning the rows in insertion order would fail the
    // test. The null QVariant is stored as NULL and stands for a session without a total score.
    const std::tuple<const char *, const char *, const char *, QVariant> sessions[] = {
        {"old", "MatchMode.practice", "2026-03-01T09:15:02.123", 587.0},
        {"new", "MatchMode.match60", "2026-03-02T10:00:00.000", QVariant()},
        {"bad", "MatchMode.match60", "not a time", 500.0},
    };
    // The score is bound before the start time because the column list has totalScore ahead of
    // startTime, although the tuple holds them the other way round.
    for (const auto &[id, mode, start, score] : sessions)
        exec(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, totalScore, startTime, currentPhase, lastUpdated, "
                            "createdAt, updatedAt) VALUES (?, 'p1', ?, 'complete', ?, ?, 'p', 'x', 'x', 'x')"),
             {QString::fromLatin1(id), QString::fromLatin1(mode), score, QString::fromLatin1(start)});
    // Series and shots are never read for a summary.
    exec(QStringLiteral("ALTER TABLE shots RENAME TO shots_gone"));
    exec(QStringLiteral("ALTER TABLE series RENAME TO series_gone"));
    const QList<SessionSummary> summaries = awaitTask(db->sessions().readPlayerSessionSummaries(QStringLiteral("p1")));
    ASSERT_EQ(summaries.size(), 2) << "the unreadable row is skipped";
    EXPECT_EQ(summaries[0].id, QStringLiteral("new"));
    EXPECT_EQ(summaries[0].matchType, MatchMode::match60);
    EXPECT_EQ(summaries[0].totalScore, 0.0);
    // The milliseconds of the stored text, .123, survive the parsing.
    EXPECT_EQ(summaries[1].startTime, QDateTime(QDate(2026, 3, 1), QTime(9, 15, 2, 123)));
    EXPECT_EQ(summaries[1].totalScore, 587.0);
    EXPECT_EQ(summaries[1].status, QStringLiteral("complete"));
    // A bad row is skipped, but a missing table has to throw. Otherwise the caller would take a
    // database failure for a player without sessions.
    exec(QStringLiteral("ALTER TABLE sessions RENAME TO sessions_gone"));
    EXPECT_ANY_THROW(awaitTask(db->sessions().readPlayerSessionSummaries(QStringLiteral("p1"))));
}
