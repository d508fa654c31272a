// The player list's state over a directory in memory and a virtual clock: loading and its error
// view, search, the PIN step with its limits, selection, deletion and the add-player dialog.

#include "../shell/fake_shell_settings.h"
#include "debug_console_sink.h"
#include "fake_player_directory.h"
#include "test_environment.h"
#include "wait.h"

#include "core/clock.h"
#include "data/settings_keys.h"
#include "players/add_player_state.h"
#include "players/dob_picker_state.h"
#include "players/pin_attempt_limiter.h"
#include "players/pin_dialog_state.h"
#include "players/player_list_model.h"
#include "players/player_management_state.h"
#include "players/profile_upgrade_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Builds a player whose profile counts as complete. The current event is the 10 m air pistol
// whatever is registered, so a test can tell a registered event from this default. The age of 30
// agrees with the birth date on the fixture's day, 15 June 2026. Registered events carry no
// sessions, scores or last use unless a test adds them.
Player makePlayer(const QString &id, const QString &name, QList<EventType> events = {})
{
    Player player(name, 30, true, true, QStringLiteral("4827"));
    player.id = id;
    player.eventType = EventType::airPistol10m;
    // A complete profile: the selection needs no completion form.
    player.dob = QDate(1996, 5, 4);
    player.mobile = QStringLiteral("+49 170 1234567");
    player.email = QStringLiteral("x@club.de");
    player.club = QStringLiteral("SV Nord");
    player.state = QStringLiteral("Hamburg");
    player.country = QStringLiteral("Germany");
    for (EventType type : events) {
        PlayerEvent event;
        event.playerId = id;
        event.eventType = type;
        player.events.append(event);
    }
    return player;
}

// Runs the list's state over fakes the test can change at will. A test first sets up the directory
// and settings, then calls make(), which builds the state and waits for the first load. Notices
// and log lines are collected for the later checks.
class PlayerListStateTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The sink refers to this fixture, so it has to be taken away again before the fixture is
        // gone.
        setDebugConsoleSink([this](const QString &line) { lines << line; });
        // Anna has one registered event, Ben two and Cara none, which are the three ways a
        // selection can go on: straight with that event, through the event picker, or with the
        // current event.
        for (const Player &p : {makePlayer(QStringLiteral("a"), QStringLiteral("Anna Berg"), {EventType::airRifle10m}),
                                makePlayer(QStringLiteral("b"), QStringLiteral("Ben Cole"),
                                           {EventType::sportsPistol25m, EventType::airPistol10m}),
                                makePlayer(QStringLiteral("c"), QStringLiteral("Cara Dahl"))}) {
            directory.players.append(p);
            directory.pins.insert(p.id, QStringLiteral("4827"));
        }
    }
    void TearDown() override
    {
        // The state goes first, while the sink and the fakes it points to still stand. The base
        // class ends the temporary home last.
        state.reset();
        setDebugConsoleSink({});
        TempHomeTest::TearDown();
    }

    // Not part of SetUp, because the first load starts with the construction: an error, a setting
    // or a changed player must be in place before this call. The spy is attached before the event
    // loop runs, so notices delivered during the load are caught too.
    PlayerManagementState &make()
    {
        state = std::make_unique<PlayerManagementState>(PlayerManagementState::Services{
            .directory = &directory, .settings = &settings, .clock = &clock, .limiter = &limiter, .imagePicker = &picker});
        notices = std::make_unique<QSignalSpy>(state.get(), &PlayerManagementState::notice);
        EXPECT_TRUE(waitUntil([&] { return state->body() != PlayerManagementState::Body::Loading; }));
        return *state;
    }

    // Waits until the PIN dialog is open, then answers.
    void answerPin(const QString &text)
    {
        // A fatal failure here leaves just this helper, and the calling test goes on. Callers
        // therefore wait for the effect of the answer themselves.
        ASSERT_TRUE(waitUntil([&] { return state->pinDialog()->isOpen(); }));
        state->pinDialog()->verify(text);
    }
    // The empty text for "no notice yet" lets this be used inside a wait before the first notice
    // has come.
    QString lastNotice() const { return notices->isEmpty() ? QString() : notices->last().at(0).toString(); }
    bool sawLine(const QString &part) const
    {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(part); });
    }

    // Order matters among these members: the limiter is built on the clock, and the state points
    // to everything above it. Members are destroyed in reverse, so the users go before what they
    // use.
    VirtualClock clock{QDateTime(QDate(2026, 6, 15), QTime(9, 0))};
    FakePlayerDirectory directory;
    FakeShellSettings settings;
    PinAttemptLimiter limiter{clock};
    FakeImagePicker picker;
    std::unique_ptr<PlayerManagementState> state;
    std::unique_ptr<QSignalSpy> notices;
    QStringList lines;
};

} // namespace

TEST_F(PlayerListStateTest, AFailedLoadShowsTheErrorViewAndTryAgainLoads)
{
    // Set before make(), so the very first load fails.
    directory.listError = QStringLiteral("DatabaseException: Failed to read players");
    auto &list = make();
    EXPECT_EQ(list.body(), PlayerManagementState::Body::Error) << "never the empty list";
    // The view drops the technical "DatabaseException: " prefix, while the log line checked below
    // keeps it.
    EXPECT_EQ(list.errorMessage(), QStringLiteral("Failed to load players: Failed to read players"));
    EXPECT_TRUE(sawLine(QStringLiteral("Error loading players: DatabaseException: Failed to read players"))) << "the log keeps the detail";

    // Loading again must replace the error view and clear its message.
    directory.listError.reset();
    list.loadPlayers();
    ASSERT_TRUE(waitUntil([&] { return list.body() == PlayerManagementState::Body::List; }));
    EXPECT_EQ(list.errorMessage(), QString());
    EXPECT_EQ(list.players()->count(), 3);

    // An empty directory that was read without error has a view of its own. There is nothing to
    // clear because no search is set.
    directory.players.clear();
    list.loadPlayers();
    ASSERT_TRUE(waitUntil([&] { return list.body() == PlayerManagementState::Body::Empty; }));
    EXPECT_EQ(list.search()->emptyTitle(), QStringLiteral("No players yet"));
    EXPECT_EQ(list.search()->emptyLine(), QStringLiteral("Add your first player with the + button"));
    EXPECT_FALSE(list.search()->canClear());
}

TEST_F(PlayerListStateTest, SearchFindsTheTextAnywhereInTheNameInAnyCase)
{
    auto &list = make();
    auto *shown = list.players();
    // A player without any score shows 0.0 and not an empty text.
    EXPECT_EQ(shown->data(shown->index(0, 0), PlayerListModel::BestScoreRole).toString(), QStringLiteral("Best Score: 0.0"));
    list.search()->setActive(true);
    list.search()->setQuery(QStringLiteral("COLE"));
    ASSERT_EQ(shown->count(), 1);
    EXPECT_EQ(shown->playerIdAt(0), QStringLiteral("b"));
    // The match runs across the blank between the names, in the middle of "Anna Berg", so the name
    // is searched as one text and not word by word.
    list.search()->setQuery(QStringLiteral("NA b"));
    EXPECT_EQ(shown->count(), 1) << "Anna Berg";
    list.search()->setQuery(QStringLiteral("  cole\t"));
    ASSERT_EQ(shown->count(), 1) << "the blanks around a query are no part of it";
    EXPECT_EQ(shown->playerIdAt(0), QStringLiteral("b"));
    list.search()->setQuery(QStringLiteral("zz"));
    // The body is empty although three players are loaded. The texts depend on the search, so a
    // query without a match does not invite the user to add a first player.
    EXPECT_EQ(list.body(), PlayerManagementState::Body::Empty);
    EXPECT_EQ(list.search()->emptyTitle(), QStringLiteral("No players match your search"));
    EXPECT_EQ(list.search()->emptyLine(), QStringLiteral("Try a different search term"));
    EXPECT_TRUE(list.search()->canClear());

    list.loadPlayers(); // the query survives a reload
    ASSERT_TRUE(waitUntil([&] { return list.body() == PlayerManagementState::Body::Empty; }));
    EXPECT_EQ(list.search()->query(), QStringLiteral("zz"));
    // Clearing also leaves the search mode, and the full list is back at once, without a new load.
    list.search()->clear();
    EXPECT_FALSE(list.search()->active());
    EXPECT_EQ(shown->count(), 3);
    EXPECT_EQ(list.body(), PlayerManagementState::Body::List);
}

TEST_F(PlayerListStateTest, ThePinDialogTakesOnlyANonEmptyAnswerAndGivesUpAfterTwoMinutes)
{
    auto &list = make();
    PinDialogState *pin = list.pinDialog();
    list.selectPlayer(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return pin->isOpen(); }));
    EXPECT_EQ(pin->title(), QStringLiteral("Enter PIN for Anna Berg"));
    // The two ways to answer differ on an empty field: enter() stays silent, verify() tells the
    // user to enter a PIN. Both leave the dialog open.
    pin->enter(QString());
    EXPECT_TRUE(pin->isOpen()) << "Enter with an empty field does nothing";
    pin->verify(QString());
    EXPECT_TRUE(pin->isOpen());
    EXPECT_EQ(lastNotice(), QStringLiteral("Please enter a PIN"));

    // One millisecond short of the limit the dialog still stands, so the next step pins the
    // time-out to its exact value.
    clock.advance(PinDialogState::kAnswerTimeoutMs - 1);
    EXPECT_TRUE(pin->isOpen());
    clock.advance(1);
    EXPECT_FALSE(pin->isOpen()) << "the dialog closes at the time-out";
    EXPECT_TRUE(sawLine(QStringLiteral("PIN dialog timed out")));
    pin->verify(QStringLiteral("4827")); // too late: not taken
    // Lets anything queued run first. Without this the zero below could just mean that a check had
    // not started yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(directory.pinChecks, 0);
    // The last-active write follows a passed PIN, so its absence shows that the time-out ended the
    // selection.
    EXPECT_TRUE(directory.lastActiveWrites.isEmpty()) << "the selection ended";

    // Cancel ends the step silently.
    const qsizetype noticesBefore = notices->size();
    list.selectPlayer(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return pin->isOpen(); }));
    pin->cancel();
    EXPECT_FALSE(pin->isOpen());
    QCoreApplication::processEvents();
    EXPECT_EQ(notices->size(), noticesBefore);
    EXPECT_EQ(directory.pinChecks, 0);
}

TEST_F(PlayerListStateTest, FiveWrongPinsMakeThePlayerWaitAndTheWaitIsShown)
{
    auto &list = make();
    PinDialogState *pin = list.pinDialog();
    for (int i = 0; i < 4; ++i) {
        list.selectPlayer(QStringLiteral("a"));
        answerPin(QStringLiteral("0000"));
        // The text is the same after each wrong PIN, so the count is compared too. By the text
        // alone the second round would be satisfied by the first round's notice.
        ASSERT_TRUE(waitUntil([&] { return lastNotice() == QStringLiteral("Incorrect PIN. Please try again.") && notices->size() == i + 1; }));
    }
    list.selectPlayer(QStringLiteral("a"));
    answerPin(QStringLiteral("0000"));
    ASSERT_TRUE(waitUntil([&] { return notices->size() == 5; }));
    // The fifth failure adds the wait to the usual text: the limiter returns 30,000 ms, shown as
    // 30 s.
    EXPECT_EQ(lastNotice(), QStringLiteral("Incorrect PIN. Too many wrong PINs. Try again in 30 s."));

    // During the wait the dialog shows it and takes no answer, not even the right PIN.
    list.selectPlayer(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return pin->isOpen(); }));
    EXPECT_TRUE(pin->waiting());
    EXPECT_EQ(pin->waitText(), QStringLiteral("Too many wrong PINs. Try again in 30 s."));
    // Both ways of answering are tried with the right PIN, and the dialog must stay open for each.
    pin->verify(QStringLiteral("4827"));
    pin->enter(QStringLiteral("4827"));
    EXPECT_TRUE(pin->isOpen());
    clock.advance(10'000);
    // The open dialog counts down with the clock: 30 s less the 10 s just passed.
    EXPECT_EQ(pin->waitText(), QStringLiteral("Too many wrong PINs. Try again in 20 s."));
    clock.advance(20'000);
    EXPECT_FALSE(pin->waiting());
    // The count is taken after the wait, so the difference of one below belongs to the single
    // accepted answer and not to the two tried while waiting.
    const int checksBefore = directory.pinChecks;
    pin->verify(QStringLiteral("4827"));
    ASSERT_TRUE(waitUntil([&] { return directory.lastActiveWrites.contains(QStringLiteral("a")); }));
    EXPECT_EQ(directory.pinChecks, checksBefore + 1);
    EXPECT_EQ(limiter.failures(QStringLiteral("a")), 0) << "the right PIN clears the count";

    // Another player was never held back.
    EXPECT_EQ(limiter.remainingWaitMs(QStringLiteral("b")), 0);
    // Neither the right PIN nor the wrong one may appear in the log, whatever path wrote the line.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("4827")) || line.contains(QStringLiteral("0000"))) << line.toStdString();
}

TEST_F(PlayerListStateTest, APinCheckThatTakesLongerThanFiveSecondsIsAnError)
{
    auto &list = make();
    // The fake keeps the check unanswered until release(), so the state's own time-out is what
    // ends it.
    directory.hangPinChecks = true;
    list.deletePlayer(QStringLiteral("a"));
    answerPin(QStringLiteral("4827"));
    // The check must have begun before the clock moves, or the time-out would not yet be running
    // when the time passes.
    ASSERT_TRUE(waitUntil([&] { return directory.pinChecks == 1; }));
    EXPECT_TRUE(list.busy()) << "the progress dialog shows while the check runs";
    clock.advance(PlayerManagementState::kPinCheckTimeoutMs);
    ASSERT_TRUE(waitUntil([&] { return !notices->isEmpty(); }));
    EXPECT_EQ(lastNotice(), QStringLiteral("PIN verification error: The database did not answer in time. Try again in a moment; "
                                           "if it keeps happening, restart Tarvex."));
    EXPECT_FALSE(list.busy());
    EXPECT_FALSE(list.deleteConfirmOpen()) << "no confirmation without a passed PIN";
    // The held answer arrives now, for a right PIN. It must not open the confirmation for a step
    // the user has already been told has failed.
    directory.release();
    QCoreApplication::processEvents();
    EXPECT_FALSE(list.deleteConfirmOpen()) << "the late answer is dropped";
}

TEST_F(PlayerListStateTest, SelectionWithoutThePinSettingGoesStraightOnWithThePlayersEvent)
{
    // Set before make(), which reads the settings.
    settings.values.insert(QString::fromLatin1(SettingsKeys::requirePlayerPin.name), false);
    auto &list = make();
    // The setting is waited for apart from the list, since a finished list does not mean it has
    // been applied. Until then a selection would still ask for the PIN.
    ASSERT_TRUE(waitUntil([&] { return !list.requirePin(); }));
    QSignalSpy selected(&list, &PlayerManagementState::playerSelected);

    list.selectPlayer(QStringLiteral("a"));
    // The last-active write comes before the pause and the signal after it, so this wait also
    // ensures that the selection has reached the pause before the clock is moved.
    ASSERT_TRUE(waitUntil([&] { return directory.lastActiveWrites.size() == 1; }));
    EXPECT_FALSE(list.pinDialog()->isOpen());
    QCoreApplication::processEvents();
    EXPECT_EQ(selected.count(), 0) << "the 100 ms pause comes first";
    clock.advance(PlayerManagementState::kPauseMs);
    ASSERT_TRUE(waitUntil([&] { return selected.count() == 1; }));
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("a"));
    // Anna's current event is the air pistol, so the air rifle can only have come from her
    // registered event.
    EXPECT_EQ(selected.at(0).at(2).toInt(), int(EventType::airRifle10m)) << "the one registered event";
    EXPECT_EQ(selected.at(0).at(3).toString(), QStringLiteral("10m Air Rifle"));
    ASSERT_EQ(directory.eventUses.size(), 1);
    EXPECT_EQ(directory.eventUses[0].second, EventType::airRifle10m);

    // No registered events: no last-use write.
    list.selectPlayer(QStringLiteral("c"));
    ASSERT_TRUE(waitUntil([&] { return directory.lastActiveWrites.size() == 2; }));
    clock.advance(PlayerManagementState::kPauseMs);
    ASSERT_TRUE(waitUntil([&] { return selected.count() == 2; }));
    // Still the one write from Anna's selection: Cara has no registered event whose last use could
    // be stored.
    EXPECT_EQ(directory.eventUses.size(), 1);
}

TEST_F(PlayerListStateTest, AnIncompleteProfileIsCompletedOnceBehindThePinBeforeTheMatchSetup)
{
    settings.values.insert(QString::fromLatin1(SettingsKeys::requirePlayerPin.name), false);
    // One missing field is enough to make the profile incomplete.
    directory.players[0].email.reset();
    auto &list = make();
    ASSERT_TRUE(waitUntil([&] { return !list.requirePin(); }));
    QSignalSpy selected(&list, &PlayerManagementState::playerSelected);
    QSignalSpy upgrades(&list, &PlayerManagementState::upgradeRequested);

    // Left without storing: the selection ends on the list.
    list.selectPlayer(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return directory.lastActiveWrites.size() == 1; }));
    clock.advance(PlayerManagementState::kPauseMs);
    // The PIN is asked after the pause here, and the form is reached in steps: PIN, the notice
    // that an update is required, then the request to open it.
    answerPin(QStringLiteral("4827")); // asked although the setting is off
    ASSERT_TRUE(waitUntil([&] { return list.updateRequiredOpen(); }));
    list.continueUpdate();
    ASSERT_TRUE(waitUntil([&] { return upgrades.count() == 1; }));
    ASSERT_TRUE(list.upgradePlayer().has_value());
    // A null pointer means the form was closed without a stored profile, and the selection ends
    // there.
    list.upgradeClosed(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(selected.count(), 0);

    // Stored: the selection goes on with the player read again.
    list.selectPlayer(QStringLiteral("a"));
    // The second write marks the second attempt, since the first one wrote before its form was
    // left.
    ASSERT_TRUE(waitUntil([&] { return directory.lastActiveWrites.size() == 2; }));
    clock.advance(PlayerManagementState::kPauseMs);
    answerPin(QStringLiteral("4827"));
    ASSERT_TRUE(waitUntil([&] { return list.updateRequiredOpen(); }));
    list.continueUpdate();
    ASSERT_TRUE(waitUntil([&] { return upgrades.count() == 2; }));
    // The form is built here as a view would do it, from the player the list holds ready. It
    // writes through the same directory, so the list can read the result.
    ProfileUpgradeState upgrade({.directory = &directory, .clock = &clock}, *list.upgradePlayer());
    upgrade.setProperty("email", QStringLiteral("anna@club.de"));
    upgrade.setTicked(0, true); // the first offered event
    upgrade.submit();
    ASSERT_TRUE(waitUntil([&] { return upgrade.completedPlayer().has_value(); }));
    // The closed form is handed over after its write is complete, which tells the list to go on
    // this time.
    list.upgradeClosed(&upgrade);
    // Two events now: the event picker asks, and is dismissed.
    ASSERT_TRUE(waitUntil([&] { return list.eventPicker()->isOpen(); }));
    list.eventPicker()->dismiss();
    // Exactly one signal: the abandoned first attempt has not caught up later.
    ASSERT_TRUE(waitUntil([&] { return selected.count() == 1; }));
    EXPECT_EQ(directory.players[0].email, QStringLiteral("anna@club.de"));
    EXPECT_EQ(directory.players[0].profileVersion, 1);
    EXPECT_EQ(directory.players[0].events.size(), 2) << "the ticked event is registered";
}

TEST_F(PlayerListStateTest, DeletionNeedsThePinAndAConfirmation)
{
    auto &list = make();
    list.deletePlayer(QStringLiteral("b"));
    // The wrong PIN ends the deletion before the confirmation, so the next try starts from the
    // beginning.
    answerPin(QStringLiteral("1111"));
    ASSERT_TRUE(waitUntil([&] { return lastNotice() == QStringLiteral("Incorrect PIN. Please try again."); }));
    EXPECT_FALSE(list.deleteConfirmOpen());

    list.deletePlayer(QStringLiteral("b"));
    answerPin(QStringLiteral("4827"));
    ASSERT_TRUE(waitUntil([&] { return list.deleteConfirmOpen(); }));
    EXPECT_EQ(list.deleteConfirmText(), QStringLiteral("Are you sure you want to delete Ben Cole?\n"
                                                       "This will delete all their match history and cannot be undone."));
    // Declining has to leave the directory alone. Pending work runs before the players are
    // counted, so a deletion started by mistake would have its chance to show.
    list.answerDelete(false);
    EXPECT_FALSE(list.deleteConfirmOpen());
    QCoreApplication::processEvents();
    EXPECT_EQ(directory.players.size(), 3);

    list.deletePlayer(QStringLiteral("b"));
    answerPin(QStringLiteral("4827"));
    ASSERT_TRUE(waitUntil([&] { return list.deleteConfirmOpen(); }));
    list.answerDelete(true);
    ASSERT_TRUE(waitUntil([&] { return lastNotice() == QStringLiteral("Player deleted successfully"); }));
    // The row goes with the reload after the deletion, which is why it is waited for apart from
    // the notice.
    ASSERT_TRUE(waitUntil([&] { return list.players()->count() == 2; }));
}

TEST_F(PlayerListStateTest, AddingAPlayerWritesOnceAndAFailureKeepsTheDialogOpen)
{
    auto &list = make();
    AddPlayerState *form = list.addPlayer();
    list.openAddPlayer();
    ASSERT_TRUE(form->isOpen());
    // The form keeps the blanks as typed, also after a failed write. They are removed in the
    // stored name, checked further down.
    form->setProperty("name", QStringLiteral("  Dana Eck "));
    form->setPin(QStringLiteral("48275"));
    EXPECT_EQ(form->pin(), QStringLiteral("4827")) << "never a fifth character";

    // Invalid fields and no date: only the field messages.
    form->submit();
    EXPECT_EQ(form->errors()->mobile(), QStringLiteral("Mobile number is required"));
    // Errors in the text fields are shown beside the fields and hold back the later checks, so
    // nothing is said yet about the missing date.
    EXPECT_TRUE(notices->isEmpty());
    form->setProperty("mobile", QStringLiteral("98765 43210"));
    form->setProperty("email", QStringLiteral("dana@club.org"));
    form->setProperty("club", QStringLiteral("Club"));
    form->setProperty("state", QStringLiteral("State"));
    form->setProperty("country", QStringLiteral("Country"));
    form->submit();
    EXPECT_EQ(form->errors()->mobile(), QString());
    EXPECT_EQ(lastNotice(), QStringLiteral("Please select a date of birth"));

    form->dob()->openCalendar();
    // Months count from 0, so this is 14 June 2010. The birthday was yesterday on the fixture's
    // clock, which gives the age of 16 checked below.
    ASSERT_TRUE(form->dob()->pick(2010, 5, 14));
    form->setSelectedEvent(int(EventType::airRifle10m));
    form->furtherEvents()->setTicked(int(EventType::airPistol10m), true);
    form->furtherEvents()->setTicked(int(EventType::rifleProne50m), true);

    // A failed write keeps everything and tells why.
    directory.insertError = QStringLiteral("DatabaseException: disk I/O error");
    form->submit();
    // The form stays busy until the write has answered. The notice then leaves out the exception's
    // name and keeps the cause.
    ASSERT_TRUE(waitUntil([&] { return !form->busy(); }));
    EXPECT_EQ(lastNotice(), QStringLiteral("The player could not be added. disk I/O error"));
    EXPECT_TRUE(form->isOpen());
    EXPECT_EQ(form->property("name").toString(), QStringLiteral("  Dana Eck "));

    // A second press while the write runs does nothing.
    directory.insertError.reset();
    // Holding the insert keeps the first write running, so the two presses after it really meet a
    // busy form.
    directory.holdInserts = true;
    form->submit();
    EXPECT_TRUE(form->busy());
    form->submit();
    form->submit();
    directory.release();
    ASSERT_TRUE(waitUntil([&] { return !form->isOpen(); }));
    // The counter includes the failed attempt: one failure and one success. The presses during the
    // write would have made it four.
    EXPECT_EQ(directory.inserts, 2) << "one failed write, one good one";
    EXPECT_EQ(lastNotice(), QStringLiteral("Player added successfully"));
    ASSERT_TRUE(waitUntil([&] { return list.players()->count() == 4; }));
    EXPECT_EQ(list.players()->playerIdAt(0), directory.players.first().id) << "the new player heads the list";

    const Player &added = directory.players.first();
    EXPECT_EQ(added.name, QStringLiteral("Dana Eck"));
    EXPECT_EQ(added.age, 16);
    EXPECT_EQ(added.dob, QDate(2010, 6, 14));
    EXPECT_EQ(added.eventType, EventType::airRifle10m);
    // The flag follows the chosen main event and not the form's default, which is the air pistol.
    EXPECT_FALSE(added.isAirPistol);
    EXPECT_EQ(added.profileVersion, 1);
    // The main event is registered first, followed by the two ticked ones. Of the first two, only
    // the main event carries a last use, since the tick is not a use.
    ASSERT_EQ(added.events.size(), 3);
    EXPECT_EQ(added.events[0].eventType, EventType::airRifle10m);
    EXPECT_TRUE(added.events[0].lastUsedAt.has_value());
    EXPECT_EQ(added.events[1].eventType, EventType::airPistol10m);
    EXPECT_FALSE(added.events[1].lastUsedAt.has_value());
    EXPECT_EQ(added.events[2].eventType, EventType::rifleProne50m);
    // The log tells that a PIN was set and how long it is, and the loop below makes sure that the
    // digits themselves are not in it.
    EXPECT_TRUE(sawLine(QStringLiteral("- PIN: Set (4 characters)")));
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("4827"))) << line.toStdString();

    // The next opening starts afresh.
    list.openAddPlayer();
    // The same form object is opened again, so whatever reset leaves behind would show up here as
    // the previous player's data.
    EXPECT_EQ(form->property("name").toString(), QString());
    EXPECT_FALSE(form->dob()->hasDate());
    EXPECT_EQ(form->selectedEvent(), int(EventType::airPistol10m));
    EXPECT_TRUE(form->isMale());
    EXPECT_TRUE(form->furtherEvents()->tickedEvents().isEmpty());
    EXPECT_FALSE(form->furtherEvents()->property("open").toBool());
}

TEST_F(PlayerListStateTest, APlayerWithSeveralEventsPicksTheEventOnTheSheet)
{
    settings.values.insert(QString::fromLatin1(SettingsKeys::requirePlayerPin.name), false);
    // The second player is Ben, and his first event gets one session. The change is made before
    // make() so that the first load already carries the figures.
    directory.players[1].events[0].totalSessions = 1;
    directory.players[1].events[0].bestScore = 587.0;
    directory.players[1].events[0].avgScore = 571.26;
    auto &list = make();
    ASSERT_TRUE(waitUntil([&] { return !list.requirePin(); }));
    QSignalSpy selected(&list, &PlayerManagementState::playerSelected);
    EventPickerState &picker = *list.eventPicker();

    // A tile: that event, written as the event's last use.
    list.selectPlayer(QStringLiteral("b"));
    clock.advance(PlayerManagementState::kPauseMs);
    ASSERT_TRUE(waitUntil([&] { return picker.isOpen(); }));
    EXPECT_EQ(picker.title(), QStringLiteral("Select Event for Ben Cole"));
    EventTileModel &tiles = *picker.tiles();
    ASSERT_EQ(tiles.rowCount(), 2);
    const auto tile = [&](int row, int role) { return tiles.data(tiles.index(row), role).toString(); };
    EXPECT_EQ(tile(0, EventTileModel::NameRole), QStringLiteral("25m Sports Pistol"));
    // Figures have one decimal, so 571.26 reads 571.3. An event without sessions shows dashes in
    // place of scores, as the second tile does.
    EXPECT_EQ(tile(0, EventTileModel::FiguresRole), QStringLiteral("1 sessions | PB: 587.0 | Avg: 571.3"));
    EXPECT_EQ(tile(1, EventTileModel::NameRole), QStringLiteral("10m Air Pistol"));
    EXPECT_EQ(tile(1, EventTileModel::FiguresRole), QStringLiteral("0 sessions | PB: - | Avg: -"));
    // The number is the row of the tile, so 1 is the air pistol, Ben's second event.
    picker.choose(1);
    ASSERT_TRUE(waitUntil([&] { return selected.count() == 1; }));
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(selected.at(0).at(2).toInt(), int(EventType::airPistol10m));
    ASSERT_EQ(directory.eventUses.size(), 1);
    EXPECT_EQ(directory.eventUses[0].second, EventType::airPistol10m);

    // Dismissed: the player's current event (the first registered one).
    list.selectPlayer(QStringLiteral("b"));
    clock.advance(PlayerManagementState::kPauseMs);
    ASSERT_TRUE(waitUntil([&] { return picker.isOpen(); }));
    picker.dismiss();
    ASSERT_TRUE(waitUntil([&] { return selected.count() == 2; }));
    // Neither the air pistol chosen a moment ago nor the one makePlayer() set as current:
    // dismissing falls back on the first registered event.
    EXPECT_EQ(selected.at(1).at(2).toInt(), int(EventType::sportsPistol25m));

    // "Merge Another Profile": the merge first, then the current event whatever the merge did.
    QSignalSpy merges(&list, &PlayerManagementState::selectionMergeRequested);
    list.selectPlayer(QStringLiteral("b"));
    clock.advance(PlayerManagementState::kPauseMs);
    ASSERT_TRUE(waitUntil([&] { return picker.isOpen(); }));
    picker.requestMerge();
    ASSERT_TRUE(waitUntil([&] { return merges.count() == 1; }));
    ASSERT_TRUE(list.selectionMergePlayer().has_value());
    EXPECT_EQ(list.selectionMergePlayer()->id, QStringLiteral("b"));
    // Gives a selection that did not wait for the merge the chance to show itself before the count
    // is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(selected.count(), 2) << "the selection waits for the merge";
    list.selectionMergeClosed();
    ASSERT_TRUE(waitUntil([&] { return selected.count() == 3; }));
    EXPECT_EQ(selected.at(2).at(2).toInt(), int(EventType::sportsPistol25m));
    // The player is held just for the merge and let go once the selection has gone on.
    EXPECT_FALSE(list.selectionMergePlayer().has_value());
}

// A refused "Add Player" names the first field in error, in the form's order; a text under a
// field goes as soon as that field passes its check, while the others stay until theirs pass
// (and no new one comes while typing).
TEST_F(PlayerListStateTest, ARefusedAddNamesTheFirstFieldInErrorAndATextGoesOnceItsFieldPasses)
{
    auto &list = make();
    AddPlayerState *form = list.addPlayer();
    list.openAddPlayer();
    QSignalSpy refused(form, &AddPlayerState::fieldsRefused);
    // An empty form has errors in several fields, and the signal names the first, so a view can
    // move the focus there.
    form->submit();
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), QStringLiteral("name"));

    form->setProperty("name", QStringLiteral("Dana Eck"));
    EXPECT_EQ(form->errors()->name(), QString()) << "gone as the name is typed";
    EXPECT_EQ(form->errors()->mobile(), QStringLiteral("Mobile number is required"));
    // A mobile number still short of the check keeps the text the press gave.
    form->setProperty("mobile", QStringLiteral("98"));
    // "98" does not pass, but the message stays the one from the press and does not turn into
    // "Enter a valid mobile number" while typing.
    EXPECT_EQ(form->errors()->mobile(), QStringLiteral("Mobile number is required"));
    form->setProperty("mobile", QStringLiteral("98765 43210"));
    EXPECT_EQ(form->errors()->mobile(), QString());
    form->setProperty("club", QStringLiteral("   "));
    EXPECT_EQ(form->errors()->club(), QStringLiteral("Club name is required")) << "blanks do not pass";
    form->submit();
    ASSERT_EQ(refused.count(), 2);
    // Name and mobile pass by now. Email and club are both still wrong, and email comes first in
    // the form's order.
    EXPECT_EQ(refused.at(1).at(0).toString(), QStringLiteral("email"));

    // A field that was fine at the press gets no text while it is emptied again.
    form->setProperty("name", QString());
    // Typing can take a text away but not bring one. The empty name is reported at the next press,
    // further down.
    EXPECT_EQ(form->errors()->name(), QString());
    // Pairs the property's name with the getter of its error text, so one loop can fill a field
    // and read the matching message.
    const struct
    {
        const char *property;
        QString (AddPlayerErrors::*text)() const;
    } filled[] = {{"email", &AddPlayerErrors::email}, {"club", &AddPlayerErrors::club}, {"state", &AddPlayerErrors::state},
                  {"country", &AddPlayerErrors::country}};
    for (const auto &field : filled) {
        // The text must be there before the field is filled, or its absence afterwards would prove
        // nothing.
        EXPECT_FALSE((form->errors()->*field.text)().isEmpty()) << field.property;
        // The email needs a valid address where the others take any text. Comparing with a
        // std::string compares the characters, not the two pointers.
        form->setProperty(field.property, field.property == std::string("email") ? QStringLiteral("dana@club.org") : QStringLiteral("x"));
        EXPECT_EQ((form->errors()->*field.text)(), QString()) << field.property;
    }
    form->submit();
    ASSERT_EQ(refused.count(), 3);
    // The name emptied above is now the one field in error, and this press is the first to report
    // it again.
    EXPECT_EQ(refused.at(2).at(0).toString(), QStringLiteral("name"));

    // With the text fields fine, the date of birth and then the PIN: each named with its notice.
    form->setProperty("name", QStringLiteral("Dana Eck"));
    form->submit();
    ASSERT_EQ(refused.count(), 4);
    EXPECT_EQ(refused.at(3).at(0).toString(), QStringLiteral("dob"));
    EXPECT_EQ(lastNotice(), QStringLiteral("Please select a date of birth"));
    form->dob()->openCalendar();
    ASSERT_TRUE(form->dob()->pick(2010, 5, 14));
    // Two characters are stored as typed, since setPin() limits the length at the top only. The
    // lower limit is checked at the press.
    form->setPin(QStringLiteral("48"));
    form->submit();
    ASSERT_EQ(refused.count(), 5);
    EXPECT_EQ(refused.at(4).at(0).toString(), QStringLiteral("pin"));
    EXPECT_EQ(lastNotice(), QStringLiteral("PIN must be at least 4 characters"));
}
