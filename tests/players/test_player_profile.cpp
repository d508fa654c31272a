// The profile, its edits and the merge wizard over a directory in memory and a virtual clock;
// the profile's texts as tables.

#include "fake_player_directory.h"
#include "test_environment.h"
#include "wait.h"

#include "core/clock.h"
#include "players/photo_picker_state.h"
#include "players/pin_attempt_limiter.h"
#include "players/pin_dialog_state.h"
#include "players/player_profile_state.h"
#include "players/profile_merge_state.h"
#include "players/profile_texts.h"
#include "players/profile_upgrade_state.h"
#include "players/dob_picker_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Leaves the whole-ring scores at their defaults, so a test that reads them sets bestWholeScore
// and avgWholeScore itself. Without figures it gives an event that is registered but has no
// session yet.
PlayerEvent eventOf(const QString &playerId, EventType type, double best = 0.0, double average = 0.0, int sessions = 0)
{
    PlayerEvent event;
    event.playerId = playerId;
    event.eventType = type;
    event.bestScore = best;
    event.avgScore = average;
    event.totalSessions = sessions;
    return event;
}

// The summary takes the score before the start time, the reverse of the parameters here. A session
// that is not complete gets the status text "in_progress".
SessionSummary session(const QString &id, MatchMode mode, const QDateTime &start, double score, bool complete = true)
{
    return {id, mode, score, start, complete ? QStringLiteral("complete") : QStringLiteral("in_progress")};
}

TEST(ProfileTextsTest, TextsOfTheProfile)
{
    // The day comes first and neither day nor month is padded, so 3 July 2001 reads 3/7/2001.
    EXPECT_EQ(ProfileTexts::dateOfBirth(QDate(2001, 7, 3)), QStringLiteral("3/7/2001"));
    EXPECT_EQ(ProfileTexts::dateOfBirth(QDate(1999, 12, 31)), QStringLiteral("31/12/1999"));
    EXPECT_EQ(ProfileTexts::dateOfBirth(std::nullopt), QStringLiteral("Not set"));
    // The 987 milliseconds are cut off, not rounded up, so the text stays at 09:05:02.
    EXPECT_EQ(ProfileTexts::sessionTime(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 2, 987))), QStringLiteral("2026-03-01 09:05:02"));
    struct Score
    {
        double value;
        const char *shortest;
        const char *oneOrDash;
    };
    // Both formatters get the same value. score() keeps the decimals a number needs but at least
    // one, so 95.36 stays and 587 becomes 587.0. oneDecimalOrDash() rounds to one decimal, so
    // 95.36 becomes 95.4, and it puts a dash for zero and below.
    for (const Score &c : {Score{587.0, "587.0", "587.0"}, Score{0.0, "0.0", "-"}, Score{95.36, "95.36", "95.4"},
                           Score{10.9, "10.9", "10.9"}, Score{-1.0, "-1.0", "-"}}) {
        EXPECT_EQ(ProfileTexts::score(c.value), QString::fromLatin1(c.shortest)) << c.value;
        EXPECT_EQ(ProfileTexts::oneDecimalOrDash(c.value), QString::fromLatin1(c.oneOrDash)) << c.value;
    }
    // An event's figures in the scoring its match screens show: decimals, or whole rings for the
    // 10 m air pistol, the 50 m free pistol and the 50 m three positions.
    struct Figures
    {
        EventType event;
        int sessions;
        const char *text;
    };
    // The events with sessions share the same two sets of figures, so the text shows which set was
    // picked: 587.0 and 571.3 are the decimal totals, 562 and 551.7 the whole-ring ones. The 25 m
    // sports pistol stays with decimals, so being a pistol event is not what decides it.
    for (const Figures &c : {Figures{EventType::airPistol10m, 0, "0 sessions | PB: - | Avg: -"},
                             Figures{EventType::airRifle10m, 3, "3 sessions | PB: 587.0 | Avg: 571.3"},
                             Figures{EventType::airPistol10m, 3, "3 sessions | PB: 562 | Avg: 551.7"},
                             Figures{EventType::freePistol50m, 3, "3 sessions | PB: 562 | Avg: 551.7"},
                             Figures{EventType::rifle3P50m, 3, "3 sessions | PB: 562 | Avg: 551.7"},
                             Figures{EventType::sportsPistol25m, 3, "3 sessions | PB: 587.0 | Avg: 571.3"}}) {
        // A row with 0 sessions gets zero in all four figures, which the text must show as dashes.
        // The mean 571.25 rounds up to 571.3.
        PlayerEvent event = eventOf(QStringLiteral("p"), c.event, c.sessions ? 587.0 : 0.0, c.sessions ? 571.25 : 0.0, c.sessions);
        event.bestWholeScore = c.sessions ? 562.0 : 0.0;
        event.avgWholeScore = c.sessions ? 551.6666666666666 : 0.0;
        EXPECT_EQ(ProfileTexts::eventFigures(event), QString::fromLatin1(c.text)) << displayName(c.event).toStdString();
    }
    // A player's best and mean: the stored decimal totals, the events' whole-ring totals for a
    // pistol shooter, the stored ones where no event counts a session.
    Player shooter(QStringLiteral("Zoe"), 30, false, false, QStringLiteral("4827"));
    shooter.eventType = EventType::airRifle10m;
    shooter.bestScore = 326.8;
    shooter.averageScore = 326.75;
    PlayerEvent pistol = eventOf(QStringLiteral("p"), EventType::airPistol10m, 600.1, 580.3, 2);
    pistol.bestWholeScore = 562.0;
    pistol.avgWholeScore = 550.5;
    PlayerEvent rifle = eventOf(QStringLiteral("p"), EventType::airRifle10m, 620.5, 620.5, 1);
    rifle.bestWholeScore = 590.0;
    rifle.avgWholeScore = 590.0;
    shooter.events = {rifle, pistol};
    EXPECT_EQ(ProfileTexts::bestScore(shooter, &ProfileTexts::score), QStringLiteral("326.8"));
    // The stored mean 326.75 rounds to the same text as the best score 326.8; the two expectations
    // still read different fields.
    EXPECT_EQ(ProfileTexts::averageScore(shooter), QStringLiteral("326.8"));
    // Making the pistol the active event switches both texts to whole rings, although eventType
    // still names the rifle.
    shooter.activeEventType = EventType::airPistol10m;
    // The best is the highest over the registered events, not that of the active one: the rifle's
    // 590 beats the pistol's 562.
    EXPECT_EQ(ProfileTexts::bestScore(shooter, &ProfileTexts::score), QStringLiteral("590"));
    // The mean is weighted by sessions: (2 × 550.5 + 1 × 590) / 3 = 563.67, shown as 563.7. A
    // plain mean of the two events would give 570.3.
    EXPECT_EQ(ProfileTexts::averageScore(shooter), QStringLiteral("563.7"));
    // One registered event with 0 sessions leaves nothing to weight, so the stored decimal total
    // comes back even with the pistol still active.
    shooter.events = {eventOf(QStringLiteral("p"), EventType::airPistol10m)};
    EXPECT_EQ(ProfileTexts::bestScore(shooter, &ProfileTexts::score), QStringLiteral("326.8"));
    struct Place
    {
        std::optional<QString> state, country;
        const char *text;
    };
    // A state that is present but empty counts the same as a missing one: neither may leave a
    // stray comma or an empty line in place of "Not set".
    for (const Place &c : {Place{std::nullopt, QStringLiteral("Germany"), "Germany"}, Place{QStringLiteral("Hamburg"), QStringLiteral("Germany"), "Hamburg, Germany"},
                           Place{QString(), std::nullopt, "Not set"}, Place{std::nullopt, std::nullopt, "Not set"}})
        EXPECT_EQ(ProfileTexts::location(c.state, c.country), QString::fromLatin1(c.text));
    EXPECT_EQ(ProfileTexts::modeHeader(MatchMode::txAcademy), QStringLiteral("TXACADEMY"));
}

// Sets up two contrasting players and the services the states work on. The states get plain
// pointers to the directory, clock, limiter and picker, which the fixture owns; a state made in a
// test body is gone before them. Tests steer results through the directory's fields, such as
// writeError, and read back what was stored there.
class ProfileTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        Player anna(QStringLiteral("Anna Berg"), 17, true, false, QStringLiteral("4827"));
        anna.id = QStringLiteral("a");
        anna.eventType = EventType::airPistol10m;
        anna.mobile = QStringLiteral("+49 170 1234567");
        // Anna's figures sit on the player itself and she has no registered events, so her profile
        // has to build its event row from the current event. She has a mobile number but no e-mail
        // address, which several tests below start from.
        anna.bestScore = 587.0;
        anna.averageScore = 571.25;
        anna.totalSessions = 3;
        // Counted in minutes: 135 is shown as 2h 15m.
        anna.totalTrainingTime = 135;
        Player ben(QStringLiteral("Ben Cole"), 30, false, true, QStringLiteral("1593"));
        ben.id = QStringLiteral("b");
        ben.eventType = EventType::airRifle10m;
        ben.email = QStringLiteral("ben@club.de");
        ben.totalSessions = 2;
        // Two of the nine events are registered, so seven remain to be offered.
        ben.events = {eventOf(QStringLiteral("b"), EventType::airRifle10m), eventOf(QStringLiteral("b"), EventType::rifleProne50m)};
        directory.players = {anna, ben};
        // PIN checks in these tests go by this map, keyed by player id, and a changed PIN is read
        // back from it. Keep it in step with the PINs given to the players above.
        directory.pins = {{QStringLiteral("a"), QStringLiteral("4827")}, {QStringLiteral("b"), QStringLiteral("1593")}};
        const QDateTime day(QDate(2026, 3, 1), QTime(9, 0));
        // The list is deliberately out of order, with modes mixed and dates jumping from 1 to 2 to
        // 3 March and back to 28 February, so the expected rows can come only from grouping and
        // sorting. The entry p1 is the one still in progress.
        directory.sessions[QStringLiteral("a")] = {
            session(QStringLiteral("m1"), MatchMode::match60, day, 571.0),
            session(QStringLiteral("p1"), MatchMode::practice, day.addDays(1), 95.0, false),
            session(QStringLiteral("m2"), MatchMode::match60, day.addDays(2), 587.0),
            session(QStringLiteral("p2"), MatchMode::practice, day.addDays(-1), 90.5),
        };
    }

    // Returns once the first load has ended, so a test can read sessions and details at once. The
    // flag verified says whether the PIN counts as already given for this visit; with false, the
    // first edit asks for it.
    std::unique_ptr<PlayerProfileState> open(const QString &id, bool verified)
    {
        auto state = std::make_unique<PlayerProfileState>(
            PlayerProfileState::Services{.directory = &directory, .clock = &clock, .limiter = &limiter, .imagePicker = &picker}, id, verified);
        EXPECT_TRUE(waitUntil([&] { return !state->loading(); }));
        return state;
    }

    // Answers the open PIN dialog.
    void answerPin(PlayerProfileState &profile, const std::optional<QString> &pin)
    {
        // A failed ASSERT in a helper leaves just the helper, so the calling test would carry on
        // with its own expectations.
        ASSERT_TRUE(waitUntil([&] { return profile.pinDialog()->isOpen(); }));
        // Taken before the answer, so that the wait below can tell a new check from the earlier
        // ones.
        const int checks = directory.pinChecks;
        if (pin)
            profile.pinDialog()->verify(*pin);
        else
            profile.pinDialog()->cancel();
        // A closed dialog alone does not prove that the PIN was checked, so for an answered PIN
        // the count must also have risen and the profile must be idle. Cancelling runs no check,
        // hence the exception when there is no PIN.
        ASSERT_TRUE(waitUntil([&] { return !profile.pinDialog()->isOpen() && (!pin || directory.pinChecks > checks) && !profile.busy(); }));
        // Lets events still queued arrive, so that a caller expecting no notice would see a late
        // one.
        QCoreApplication::processEvents();
    }

    // Must stay declared before the limiter, which is built from it: members are initialised in
    // the order of their declaration.
    VirtualClock clock{QDateTime(QDate(2026, 6, 15), QTime(9, 0))};
    FakePlayerDirectory directory;
    PinAttemptLimiter limiter{clock};
    FakeImagePicker picker;
};

TEST_F(ProfileTest, ShowsThePlayerAndItsSessionsGroupedByModeNewestFirst)
{
    auto profile = open(QStringLiteral("a"), true);
    EXPECT_EQ(profile->details()->name(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(profile->details()->categoryLine(), QStringLiteral("Women Junior 10m Air Pistol - AP 10mWJ"));
    EXPECT_EQ(profile->details()->bestScore(), QStringLiteral("587.0"));
    EXPECT_EQ(profile->details()->averageScore(), QStringLiteral("571.3"));
    EXPECT_EQ(profile->details()->trainingTime(), QStringLiteral("2h 15m"));
    EXPECT_EQ(profile->details()->dateOfBirth(), QStringLiteral("Not set"));
    EXPECT_EQ(profile->details()->age(), QStringLiteral("17 (U18)"));
    EXPECT_EQ(profile->details()->email(), QStringLiteral("Not set"));
    EXPECT_TRUE(profile->details()->showAddContact()) << "a mobile number without an e-mail address";
    // With no registered events the model still shows one row, made from the player's current
    // event.
    ASSERT_EQ(profile->events()->rowCount(), 1);
    EXPECT_EQ(profile->events()->index(0).data(ProfileEventsModel::NameRole).toString(), QStringLiteral("Current event (legacy)"));

    ProfileSessionsModel *sessions = profile->sessions();
    QStringList rows;
    for (int i = 0; i < sessions->rowCount(); ++i)
        rows << sessions->index(i).data(ProfileSessionsModel::GroupRole).toString() + QLatin1Char(' ') +
                    sessions->index(i).data(ProfileSessionsModel::TitleRole).toString() + QLatin1Char(' ') +
                    sessions->index(i).data(ProfileSessionsModel::SubtitleRole).toString();
    // The group order does not follow the dates: PRACTICE comes first although the newest session
    // of all is a MATCH60 of 3 March. Within each group the newest is on top.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("PRACTICE Score: 95.0 2026-03-02 09:00:00"), QStringLiteral("PRACTICE Score: 90.5 2026-02-28 09:00:00"),
                                 QStringLiteral("MATCH60 Score: 587.0 2026-03-03 09:00:00"), QStringLiteral("MATCH60 Score: 571.0 2026-03-01 09:00:00")}));
    EXPECT_FALSE(sessions->index(0).data(ProfileSessionsModel::CompleteRole).toBool());

    // A failed read ends the loading with its notice.
    directory.sessionsError = QStringLiteral("disk I/O error");
    // Created after the first load, so it counts just what the reload emits.
    QSignalSpy notices(profile.get(), &PlayerProfileState::notice);
    profile->loadSessions();
    ASSERT_TRUE(waitUntil([&] { return notices.count() == 1; }));
    EXPECT_FALSE(profile->loading());
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("Error loading sessions: disk I/O error"));
    EXPECT_EQ(sessions->rowCount(), 4) << "the previous sessions stay";
}

TEST_F(ProfileTest, AProfileOpenedWithoutThePinAsksForItBeforeTheFirstEditOnly)
{
    auto profile = open(QStringLiteral("a"), false);
    QSignalSpy notices(profile.get(), &PlayerProfileState::notice);

    // Cancel shows nothing and opens nothing.
    profile->editContactInfo();
    // No PIN given means the dialog is cancelled.
    answerPin(*profile, std::nullopt);
    EXPECT_EQ(notices.count(), 0);
    EXPECT_EQ(profile->dialog(), PlayerProfileState::Dialog::None);

    profile->showAddEventDialog();
    EXPECT_EQ(profile->pinDialog()->title(), QStringLiteral("Verify Current PIN"));
    EXPECT_EQ(profile->pinDialog()->fieldLabel(), QStringLiteral("Current PIN"));
    // Well formed but not Anna's PIN, so it reaches the directory and is refused there instead of
    // failing a format check.
    answerPin(*profile, QStringLiteral("0000"));
    ASSERT_TRUE(waitUntil([&] { return notices.count() == 1; }));
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("Incorrect PIN"));
    EXPECT_EQ(profile->dialog(), PlayerProfileState::Dialog::None);
    EXPECT_EQ(limiter.failures(QStringLiteral("a")), 1) << "the wrong PIN counts towards the wait";

    profile->requestPhotoChange();
    // The right PIN carries on with the edit that asked for it: the photo question opens without a
    // second request.
    answerPin(*profile, QStringLiteral("4827"));
    ASSERT_TRUE(waitUntil([&] { return profile->dialog() == PlayerProfileState::Dialog::PhotoConfirm; }));
    profile->closeDialog();
    // Comparing the count shows that the next edit opens without asking the directory again.
    const int checks = directory.pinChecks;
    profile->editContactInfo();
    EXPECT_EQ(profile->dialog(), PlayerProfileState::Dialog::Contact) << "verified once for this visit";
    EXPECT_EQ(directory.pinChecks, checks);
}

TEST_F(ProfileTest, AFailedContactWriteKeepsTheDialogAndTheStoredValues)
{
    auto profile = open(QStringLiteral("a"), true);
    QSignalSpy notices(profile.get(), &PlayerProfileState::notice);
    profile->editContactInfo();
    ASSERT_EQ(profile->dialog(), PlayerProfileState::Dialog::Contact);

    // The notice drops the "DatabaseException: " prefix and puts its own "Error: " in front of the
    // rest.
    directory.writeError = QStringLiteral("DatabaseException: No player found with ID: a");
    profile->saveContactInfo(QString(), QStringLiteral(" anna@club.de "), QStringLiteral("SV Nord"), QString(), QString());
    ASSERT_TRUE(waitUntil([&] { return notices.count() == 1; }));
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("Error: No player found with ID: a"));
    EXPECT_EQ(profile->dialog(), PlayerProfileState::Dialog::Contact);
    // The details show what is stored, not the entry that failed to be written.
    EXPECT_EQ(profile->details()->email(), QStringLiteral("Not set"));

    directory.writeError.reset();
    // The same entries go in again now that writes work. The blanks around the e-mail address are
    // removed before it is stored.
    profile->saveContactInfo(QString(), QStringLiteral(" anna@club.de "), QStringLiteral("SV Nord"), QString(), QString());
    ASSERT_TRUE(waitUntil([&] { return profile->dialog() == PlayerProfileState::Dialog::None; }));
    EXPECT_EQ(profile->details()->email(), QStringLiteral("anna@club.de"));
    EXPECT_EQ(profile->details()->mobile(), QStringLiteral("+49 170 1234567")) << "an empty field keeps the stored value";
    // Now that both the mobile number and the e-mail address are there, the prompt to add contact
    // details goes away.
    EXPECT_FALSE(profile->details()->showAddContact());
    EXPECT_EQ(directory.players[0].club, QStringLiteral("SV Nord"));
}

TEST_F(ProfileTest, PinChangeChecksTheNewPinBeforeStoringIt)
{
    auto profile = open(QStringLiteral("a"), true);
    QSignalSpy notices(profile.get(), &PlayerProfileState::notice);
    // Changing the PIN asks for the current one even though this profile was opened as verified,
    // unlike the other edits.
    profile->showChangePinDialog();
    answerPin(*profile, QStringLiteral("4827"));
    ASSERT_TRUE(waitUntil([&] { return profile->dialog() == PlayerProfileState::Dialog::ChangePin; }));
    // One case for each way to be refused. " 123" and "12 3" are four characters long, but a blank
    // is no digit. The mismatch case uses two well-formed PINs, so that nothing but the comparison
    // can refuse it.
    const std::tuple<const char *, const char *, const char *> refused[] = {
        {"", "", "PIN cannot be empty"},          {"123", "123", "PIN must be exactly 4 digits"},
        {"12a4", "12a4", "PIN must be exactly 4 digits"}, {" 123", " 123", "PIN must be exactly 4 digits"},
        {"12 3", "12 3", "PIN must be exactly 4 digits"}, {"1234", "1235", "PINs do not match"}};
    for (const auto &[pin, confirm, text] : refused) {
        profile->updatePin(QString::fromLatin1(pin), QString::fromLatin1(confirm));
        ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
        // Taking the notice out empties the spy; otherwise the next round's wait would end at once
        // on the old notice.
        EXPECT_EQ(notices.takeFirst().at(0).toString(), QString::fromLatin1(text)) << pin;
        EXPECT_EQ(profile->dialog(), PlayerProfileState::Dialog::ChangePin);
    }
    directory.writeError = QStringLiteral("DatabaseException: Failed to update PIN");
    profile->updatePin(QStringLiteral("2468"), QStringLiteral("2468"));
    ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
    EXPECT_EQ(notices.takeFirst().at(0).toString(), QStringLiteral("Error updating PIN: Failed to update PIN"));
    EXPECT_EQ(profile->dialog(), PlayerProfileState::Dialog::ChangePin);
    directory.writeError.reset();
    // Blanks at the ends are removed before the two entries are compared, so "2468 " matches
    // "2468" and the PIN is stored without the blank.
    profile->updatePin(QStringLiteral("2468 "), QStringLiteral("2468"));
    ASSERT_TRUE(waitUntil([&] { return profile->dialog() == PlayerProfileState::Dialog::None; }));
    EXPECT_EQ(notices.takeFirst().at(0).toString(), QStringLiteral("PIN updated successfully"));
    EXPECT_EQ(directory.pins.value(QStringLiteral("a")), QStringLiteral("2468"));
}

TEST_F(ProfileTest, EventsOfferOnlyTheMissingOnesAndAFailedAddIsShown)
{
    auto profile = open(QStringLiteral("b"), true);
    QSignalSpy notices(profile.get(), &PlayerProfileState::notice);
    profile->showAddEventDialog();
    ASSERT_EQ(profile->dialog(), PlayerProfileState::Dialog::AddEvent);
    // Nine events less the two Ben already has.
    EXPECT_EQ(profile->offeredEvents().size(), 7);
    EXPECT_EQ(profile->offeredEvents().first(), QStringLiteral("10m Air Pistol"));
    directory.writeError = QStringLiteral("disk full");
    // The number is a position in offeredEvents(), not an event type. The dialog stays open after
    // the failure, so the same position can be used again below.
    profile->addEvent(0);
    ASSERT_TRUE(waitUntil([&] { return notices.count() == 1; }));
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("Error: disk full"));
    EXPECT_EQ(profile->dialog(), PlayerProfileState::Dialog::AddEvent);
    directory.writeError.reset();
    profile->addEvent(0);
    ASSERT_TRUE(waitUntil([&] { return profile->dialog() == PlayerProfileState::Dialog::None; }));
    // The two registered events plus the added one, which comes last and has no sessions yet.
    ASSERT_EQ(profile->events()->rowCount(), 3);
    EXPECT_EQ(profile->events()->index(2).data(ProfileEventsModel::FiguresRole).toString(), QStringLiteral("0 sessions | PB: - | Avg: -"));

    // With all nine registered there is nothing to offer.
    for (const EventType event : allEventTypes())
        directory.players[1].events.append(eventOf(QStringLiteral("b"), event));
    // A second state is opened so that it reads the changed player; the first one loaded Ben
    // before the change. That some events are now registered twice makes no difference to the
    // offer.
    auto full = open(QStringLiteral("b"), true);
    QSignalSpy fullNotices(full.get(), &PlayerProfileState::notice);
    full->showAddEventDialog();
    // The notice is sent during the call itself, so no wait is needed.
    ASSERT_EQ(fullNotices.count(), 1);
    EXPECT_EQ(fullNotices.at(0).at(0).toString(), QStringLiteral("All events already added"));
    EXPECT_EQ(full->dialog(), PlayerProfileState::Dialog::None);
}

TEST_F(ProfileTest, APhotoIsPendingUntilSavedAndSavedAlone)
{
    auto profile = open(QStringLiteral("a"), true);
    QSignalSpy notices(profile.get(), &PlayerProfileState::notice);
    profile->requestPhotoChange();
    profile->confirmPhotoChange();
    ASSERT_EQ(profile->dialog(), PlayerProfileState::Dialog::PhotoPicker);
    // Choosing a file closes the picker and marks a change as pending, but writes nothing yet. The
    // path does not exist, which is enough here since the state takes it as given.
    profile->updatePhoto(QStringLiteral("/nowhere/player_photo_1.jpg"));
    EXPECT_EQ(profile->dialog(), PlayerProfileState::Dialog::None);
    EXPECT_TRUE(profile->hasChanges());
    EXPECT_EQ(profile->photoSource(), QString()) << "a file that cannot be shown falls back to the stored photo";
    profile->cancelChanges();
    EXPECT_FALSE(profile->hasChanges());
    // Cancelling drops the pending photo before it ever reached the directory.
    EXPECT_TRUE(directory.photoWrites.isEmpty());

    profile->updatePhoto(QStringLiteral("/nowhere/player_photo_2.jpg"));
    directory.writeError = QStringLiteral("disk full");
    profile->saveChanges();
    ASSERT_TRUE(waitUntil([&] { return notices.last().at(0).toString().startsWith(QStringLiteral("Error saving changes: ")); }));
    EXPECT_TRUE(profile->hasChanges()) << "the save bar stays for another try";
    directory.writeError.reset();
    // No photo is chosen again: the pending path survived the failed save.
    profile->saveChanges();
    ASSERT_TRUE(waitUntil([&] { return !profile->hasChanges(); }));
    EXPECT_EQ(notices.last().at(0).toString(), QStringLiteral("Profile updated successfully"));
    // Exactly one write is recorded. Neither the cancelled first photo nor the failed attempt
    // shows up.
    EXPECT_EQ(directory.photoWrites, QStringList{QStringLiteral("/nowhere/player_photo_2.jpg")});
    EXPECT_EQ(profile->player().photoPath, QStringLiteral("/nowhere/player_photo_2.jpg"));
}

TEST(ProfileMergeTextsTest, PreviewListsWhatMovesIncludingTheChosenCurrentEvent)
{
    Player kept(QStringLiteral("Anna"), 30, true, false, QString());
    kept.events = {eventOf(QStringLiteral("k"), EventType::airPistol10m)};
    kept.email = QString(); // an empty text is a value: not adopted
    Player chosen(QStringLiteral("Anna B"), 30, false, false, QString());
    chosen.eventType = EventType::rifle3P50m; // no row for it
    chosen.events = {eventOf(QStringLiteral("m"), EventType::airPistol10m), eventOf(QStringLiteral("m"), EventType::airRifle10m)};
    chosen.events.clear();
    chosen.totalSessions = 4;
    chosen.mobile = QStringLiteral("+49 1");
    chosen.email = QStringLiteral("a@b.de");
    chosen.dob = QDate(2000, 1, 1);
    // With no registered events, the chosen player's current event counts as the one to move. The
    // e-mail address is missing from the lines because the kept player has one, if empty, while
    // the kept mobile number and date of birth are unset and so get adopted.
    EXPECT_EQ(ProfileMergeState::effectLines(kept, chosen),
              (QStringList{QStringLiteral("4 session(s) will be reassigned to Anna"), QStringLiteral("1 new event(s) will be added: 50m Rifle 3P"),
                           QStringLiteral("Mobile number will be adopted: +49 1"), QStringLiteral("Date of birth will be adopted"),
                           QStringLiteral("Anna B's profile will be permanently deleted")}));
    // Once events are registered, the 50 m three positions in eventType no longer counts. The air
    // pistol is shared by both players, which leaves the air rifle as new.
    chosen.events = {eventOf(QStringLiteral("m"), EventType::airPistol10m), eventOf(QStringLiteral("m"), EventType::airRifle10m)};
    EXPECT_EQ(ProfileMergeState::newEvents(kept, chosen), QList<EventType>{EventType::airRifle10m})
        << "the current event is the first registered one, kept's own is not new";
}

TEST_F(ProfileTest, MergeWizardChecksThePinAndReturnsToThePreviewOnFailure)
{
    ProfileMergeState merge({.directory = &directory, .clock = &clock, .limiter = &limiter}, directory.players[0]);
    ASSERT_TRUE(waitUntil([&] { return !merge.loading(); }));
    // Two players are stored, but the one being kept is not a candidate for merging into itself.
    ASSERT_EQ(merge.candidates()->rowCount(), 1);
    merge.selectCandidate(0);
    ASSERT_EQ(merge.step(), ProfileMergeState::Step::VerifyPin);
    // An empty entry is refused during the call, without a check that would have to be waited for.
    merge.verifyPin(QString());
    EXPECT_EQ(merge.pinError(), QStringLiteral("Please enter the PIN"));
    // The blank at the end makes this PIN wrong, whereas the dialog for changing a PIN removes it.
    merge.verifyPin(QStringLiteral("1593 "));
    ASSERT_TRUE(waitUntil([&] { return !merge.checking(); }));
    EXPECT_EQ(merge.pinError(), QStringLiteral("Incorrect PIN")) << "the text is taken as typed";
    merge.verifyPin(QStringLiteral("1593"));
    ASSERT_TRUE(waitUntil([&] { return merge.step() == ProfileMergeState::Step::Preview; }));

    QSignalSpy notices(&merge, &ProfileMergeState::notice);
    directory.writeError = QStringLiteral("database is locked");
    merge.confirmMerge();
    // The step is Preview before the call too, so this wait relies on confirmMerge() leaving
    // Preview before it returns and coming back to it on failure.
    ASSERT_TRUE(waitUntil([&] { return merge.step() == ProfileMergeState::Step::Preview; }));
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("Merge failed: database is locked"));
    EXPECT_EQ(directory.players.size(), 2);
    directory.writeError.reset();
    merge.confirmMerge();
    ASSERT_TRUE(waitUntil([&] { return merge.step() == ProfileMergeState::Step::Done; }));
    ASSERT_TRUE(merge.mergedPlayer().has_value());
    EXPECT_EQ(merge.doneText(), QStringLiteral("Ben Cole's data has been merged into Anna Berg's profile."));
    // The kept player's id comes first and the merged one second. A single pair shows that the
    // failed attempt was not recorded as a merge.
    EXPECT_EQ(directory.merges, (QList<QPair<QString, QString>>{{QStringLiteral("a"), QStringLiteral("b")}}));
}

} // namespace

namespace {

// Follows one form from a refused submit through a failed write to a stored profile. The field
// errors are found during submit() and stop it before anything is written; a write ends later,
// with either a notice or completed.
TEST_F(ProfileTest, TheCompletionFormChecksEveryFieldAtOnceAndKeepsEverythingOnAFailedWrite)
{
    Player anna = directory.players[0]; // a mobile number, nothing else of the six
    ProfileUpgradeState upgrade({.directory = &directory, .clock = &clock}, anna);
    EXPECT_TRUE(ProfileUpgradeState::isIncomplete(anna));
    // Nine events less the current one.
    EXPECT_EQ(upgrade.additionalEvents().size(), 8);
    EXPECT_FALSE(upgrade.additionalEvents().contains(QStringLiteral("10m Air Pistol"))) << "the current event is not offered";
    // The address has a name and an @ but no dot in its domain, so it is refused as invalid, not
    // as missing.
    upgrade.setProperty("email", QStringLiteral(" anna@club"));
    // Blanks alone count as an empty field.
    upgrade.setProperty("state", QStringLiteral("   "));
    upgrade.submit();
    // The errors come in the order mobile, e-mail, club, state, country. The first is empty
    // because the form starts with Anna's stored number. The date of birth reports its error
    // separately.
    EXPECT_EQ(upgrade.fieldErrors(), (QStringList{QString(), QStringLiteral("Enter a valid email address"), QStringLiteral("Club name is required"),
                                                  QStringLiteral("Required"), QStringLiteral("Required")}));
    EXPECT_EQ(upgrade.dobError(), QStringLiteral("Please select a date of birth"));
    EXPECT_FALSE(upgrade.submitting());

    // The month counts from 0, so this is 20 January 2009, as the stored date below confirms.
    // Picking a date clears its error at once, without another submit.
    upgrade.dob()->pick(2009, 0, 20);
    EXPECT_EQ(upgrade.dobError(), QString());
    // The keys must match the form's property names exactly: setProperty() accepts an unknown name
    // as a dynamic property, and the field itself would stay unchanged.
    for (const auto &[key, value] : {std::pair{"mobile", " +49 170 12 34 567 "}, {"email", "anna@club.de"}, {"club", " SV Nord "},
                                     {"state", "Hamburg"}, {"country", "Germany"}})
        upgrade.setProperty(key, QString::fromLatin1(value));
    // Positions refer to additionalEvents(), which leaves out the current event: 0 is the 10 m air
    // rifle and 2 the 25 m standard pistol.
    upgrade.setTicked(2, true);
    upgrade.setTicked(0, true);
    upgrade.setTicked(2, false);
    upgrade.setTicked(2, true);
    EXPECT_EQ(upgrade.tickedEvents(), (QList<EventType>{EventType::airRifle10m, EventType::standardPistol25m}))
        << "ticked, unticked and ticked again comes after the ones ticked in between";

    QSignalSpy notices(&upgrade, &ProfileUpgradeState::notice);
    directory.writeError = QStringLiteral("disk full");
    upgrade.submit();
    ASSERT_TRUE(waitUntil([&] { return notices.count() == 1; }));
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("Error saving profile: disk full"));
    EXPECT_FALSE(upgrade.submitting());
    EXPECT_FALSE(upgrade.completedPlayer().has_value()) << "a failed write never reads as stored";
    // The entry keeps its outer blanks as typed; they are removed from what gets stored, not from
    // the form.
    EXPECT_EQ(upgrade.property("club").toString(), QStringLiteral(" SV Nord ")) << "the entries stay";

    directory.writeError.reset();
    QSignalSpy completed(&upgrade, &ProfileUpgradeState::completed);
    upgrade.submit();
    ASSERT_TRUE(waitUntil([&] { return completed.count() == 1; }));
    const Player &stored = directory.players[0];
    EXPECT_EQ(stored.mobile, QStringLiteral("+49 170 12 34 567")) << "only the surrounding blanks go";
    EXPECT_EQ(stored.club, QStringLiteral("SV Nord"));
    EXPECT_EQ(stored.dob, QDate(2009, 1, 20));
    EXPECT_EQ(stored.profileVersion, 1);
    // Just the two ticked events become rows, in the order they were ticked; the current event,
    // the air pistol, gets none.
    ASSERT_EQ(stored.events.size(), 2);
    EXPECT_EQ(stored.events[0].eventType, EventType::airRifle10m);
    ASSERT_TRUE(upgrade.completedPlayer().has_value());
    // The player handed back after the write must no longer count as incomplete, the reverse of
    // the check at the start.
    EXPECT_FALSE(ProfileUpgradeState::isIncomplete(*upgrade.completedPlayer()));
}

} // namespace
