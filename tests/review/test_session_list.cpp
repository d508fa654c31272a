// The session list over a real database file: the two tabs and their cards, the session log
// lines, resume and review hand-offs, the single delete with its confirmation (and its failure,
// which is caught and shown), the clean-up of empty sessions, and an unreadable session that
// never empties the list.

#include "review_fixtures.h"
#include "stores_test_support.h"

#include "core/app_logger.h"
#include "review/review_texts.h"
#include "review/session_archive.h"
#include "review/session_resume_state.h"
#include "review/session_review_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace review_fixtures;

namespace {

// The database archive, with deletes of chosen sessions failing.
class FailingArchive final : public SessionArchive
{
public:
    // The real archive is built on the same database, so a session a test saves directly is seen
    // by the list, and a delete through the list shows up in the tables.
    explicit FailingArchive(DatabaseHelper &db) : m_real(db.sessions()) {}

    QCoro::Task<QList<Session>> sessionsWithRecovery(QString playerId, MatchMode mode) override
    {
        return m_real.sessionsWithRecovery(std::move(playerId), mode);
    }
    QCoro::Task<QList<Session>> recoverOrphanedSessions() override { return m_real.recoverOrphanedSessions(); }
    QCoro::Task<> deleteSession(QString sessionId) override
    {
        // The check comes before the real archive is asked, so a failing delete leaves its rows
        // untouched. As this method is not a coroutine itself, the exception leaves at the call
        // and not when the task is awaited.
        if (failing.contains(sessionId))
            throw std::runtime_error("disk I/O error");
        return m_real.deleteSession(std::move(sessionId));
    }

    // Open to the tests, which add ids halfway through to make a later delete of that session
    // fail.
    QStringList failing;

private:
    DatabaseSessionArchive m_real;
};

// Gives each test a database with two players and an archive whose deletes can be made to fail.
// Tests store sessions with save(), build the list with open() once the rows are in place, and
// then compare the list with the tables and the logs.
class SessionListTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base has to run first: the archive and the player rows below need its database.
        StoreTest::SetUp();
        archive = std::make_unique<FailingArchive>(*db);
        anna = player(QStringLiteral("p1"), QStringLiteral("Anna Berg"), EventType::airPistol10m);
        // Anna is the player whose lists are opened in most tests. The second player exists so
        // that a session belonging to someone else can be stored.
        awaitTask(db->players().insertPlayer(*anna));
        addPlayerRow(QStringLiteral("p2"));
    }

    void save(const Session &session) { awaitTask(db->sessions().saveSession(session)); }

    // The state starts loading as soon as it is built, so this waits for that load to end before a
    // test reads the cards. The state gets a plain pointer to the fixture's archive, which must
    // outlive it.
    std::unique_ptr<SessionResumeState> open(MatchMode mode, std::optional<Player> who)
    {
        auto state = std::make_unique<SessionResumeState>(SessionResumeState::Services{.archive = archive.get()},
                                                          std::move(who), mode);
        EXPECT_TRUE(waitUntil([&] { return !state->loading(); }));
        return state;
    }

    // Reads one role from every row, top to bottom, so a single comparison checks both which
    // sessions are listed and their order.
    static QStringList column(SessionCardModel *model, int role)
    {
        QStringList values;
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->data(model->index(row), role).toString();
        return values;
    }

    // Log lines are written in the background; without the wait the file could be read before the
    // latest lines are in it.
    QString sessionLog()
    {
        AppLogger::waitForPendingWrites();
        return readTextFile(AppLogger::sessionLogPath());
    }

    std::unique_ptr<FailingArchive> archive;
    std::optional<Player> anna;
};

} // namespace

TEST_F(SessionListTest, TabsSplitFinishedFromUnfinishedNewestFirstWithTheirCardTexts)
{
    // The last number moves the start time: 0 here, 90 for "new" and 30 for "open". The older
    // session is saved first, so the expected order of new before old cannot come from the order
    // of saving.
    save(session(QStringLiteral("old"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, filledSeries(6, 10),
                 true, 0));
    save(session(QStringLiteral("new"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, filledSeries(6, 10),
                 true, 90));
    save(session(QStringLiteral("open"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, filledSeries(2, 10),
                 false, 30));
    // These two must stay out of the list: one belongs to another player, the other is Anna's but
    // in another mode.
    save(session(QStringLiteral("other"), QStringLiteral("p2"), MatchMode::match60, TargetType::airPistol, {}, false));
    save(session(QStringLiteral("final"), QStringLiteral("p1"), MatchMode::finals, TargetType::airPistol, {}, false));

    auto list = open(MatchMode::match60, anna);
    EXPECT_EQ(list->title(), QStringLiteral("60 Shot Match Sessions"));
    EXPECT_EQ(column(list->completed(), SessionCardModel::SessionIdRole), (QStringList{"new", "old"}));
    EXPECT_EQ(column(list->inProgress(), SessionCardModel::SessionIdRole), (QStringList{"open"}));

    SessionCardModel *cards = list->inProgress();
    // The title is player, match, score with its state mark, and start, joined by bullets. An
    // unfinished session carries the play mark, and a finished one, checked below, the tick.
    EXPECT_EQ(cards->data(cards->index(0), SessionCardModel::TitleRole).toString(),
              QStringLiteral("Anna Berg • 60 Shot Match • 197 pts ▶ • 05 Mar 2025, 09:37"));
    // Two series of ten make 20 shots fired out of 60, and the progress is the same fraction.
    EXPECT_EQ(cards->data(cards->index(0), SessionCardModel::ShotsTextRole).toString(), QStringLiteral("20/60"));
    EXPECT_DOUBLE_EQ(cards->data(cards->index(0), SessionCardModel::ProgressRole).toDouble(), 20.0 / 60.0);
    // The time left is shown as hours, minutes and seconds: 01:05:09 stands for 3909 seconds.
    EXPECT_EQ(cards->data(cards->index(0), SessionCardModel::RemainingTextRole).toString(), QStringLiteral("01:05:09"));
    EXPECT_EQ(cards->data(cards->index(0), SessionCardModel::ScoreTextRole).toString(), QStringLiteral("Score: 197"));
    SessionCardModel *done = list->completed();
    EXPECT_TRUE(done->data(done->index(0), SessionCardModel::TitleRole).toString().contains(QStringLiteral(" pts ✓ • ")));
    // A finished session has no clock left to show, so its text is empty rather than zero.
    EXPECT_TRUE(done->data(done->index(0), SessionCardModel::RemainingTextRole).toString().isEmpty());

    const QString log = sessionLog();
    // One log entry spans two lines, the message and then its data, so the line break is part of
    // the match.
    EXPECT_TRUE(log.contains(QStringLiteral(" 📊 [SESSION] [] Loading all sessions for resume\nData: {playerId: p1, "
                                            "matchType: MatchMode.match60}")))
        << log.toStdString();
    // The count covers both tabs of this player and mode: old, new and open. The sessions of the
    // other player and the other mode are not in it.
    EXPECT_TRUE(log.contains(QStringLiteral("[SESSION] [] Loaded 3 sessions for resume\nData: {count: 3, matchType: "
                                            "MatchMode.match60}")));
}

TEST_F(SessionListTest, PracticeProgressCountsAgainstNineHundredNinetyNineAndEmptyTabsSayWhy)
{
    // A single series of seven shots, and practice has no match total to count them against.
    save(session(QStringLiteral("p"), QStringLiteral("p1"), MatchMode::practice, TargetType::airRifle, filledSeries(1, 7), false));
    auto list = open(MatchMode::practice, anna);
    SessionCardModel *cards = list->inProgress();
    ASSERT_EQ(cards->count(), 1);
    EXPECT_EQ(cards->data(cards->index(0), SessionCardModel::ShotsTextRole).toString(), QStringLiteral("7/999"));
    EXPECT_DOUBLE_EQ(cards->data(cards->index(0), SessionCardModel::ProgressRole).toDouble(), 7.0 / 999.0);
    // An air rifle session shows its decimal total.
    EXPECT_EQ(cards->data(cards->index(0), SessionCardModel::ScoreTextRole).toString(), QStringLiteral("Score: 70.7"));
    EXPECT_EQ(list->completed()->count(), 0);

    // Nothing stored and nothing to recover: both tabs empty, with the recovery in the log.
    auto nothing = open(MatchMode::match40, anna);
    // Neither count can be negative, so a sum of zero means that both tabs are empty.
    EXPECT_EQ(nothing->inProgress()->count() + nothing->completed()->count(), 0);
    const QString log = sessionLog();
    // An empty result from the first read is what starts the recovery, and the second line reports
    // its outcome even when it finds nothing.
    EXPECT_TRUE(log.contains(QStringLiteral("[SESSION] [] No sessions found for resume, triggering recovery")));
    EXPECT_TRUE(log.contains(QStringLiteral("[SESSION] [] Recovery found 0 relevant sessions")));
}

TEST_F(SessionListTest, ResumeAndViewHandOverTheSession)
{
    // Ten shots are fired here, which leaves 14 of the final's 24.
    save(session(QStringLiteral("open"), QStringLiteral("p1"), MatchMode::finals, TargetType::airPistol, filledSeries(2, 5), false));
    save(session(QStringLiteral("done"), QStringLiteral("p1"), MatchMode::finals, TargetType::airPistol, filledSeries(4, 5), true));
    auto list = open(MatchMode::finals, anna);

    QSignalSpy resumed(list.get(), &SessionResumeState::resumeRequested);
    list->resumeSession(QStringLiteral("open"));
    // An id the list does not hold is ignored: the spy still has one signal, the one for the
    // listed session.
    list->resumeSession(QStringLiteral("not-listed"));
    ASSERT_EQ(resumed.size(), 1);
    EXPECT_EQ(resumed[0][0].toString(), QStringLiteral("open"));
    const std::optional<MatchConfig> config = list->resumeConfig(QStringLiteral("open"));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->mode, MatchMode::finals);
    EXPECT_EQ(config->totalShots, 24) << "the final's total, not the 14 shots it has left";

    // A 10 m air pistol player's final opens in decimal, under the bare mode name.
    QObject owner;
    SessionReviewState *review = list->openReview(QStringLiteral("done"), &owner);
    ASSERT_NE(review, nullptr);
    // The caller's object becomes the parent, so the review is deleted along with it and the test
    // does not free the plain pointer it gets.
    EXPECT_EQ(review->parent(), &owner);
    EXPECT_TRUE(review->input().useDecimal);
    EXPECT_EQ(review->input().matchTypeName, QStringLiteral("finals"));
    EXPECT_EQ(review->input().requiredShots, 24);
    EXPECT_EQ(review->input().eventType, EventType::airPistol10m);
    EXPECT_EQ(review->totalPages(), 8);

    // Without a player and a row that names no event: "Player" titles, and a decimal review
    // without an event.
    save(session(QStringLiteral("guest"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, filledSeries(6, 10), true));
    // The row is stripped directly in the database after a normal save, and before the list is
    // opened, because the list reads the rows when it loads. With no player given, the list finds
    // this session by its empty player id.
    exec(QStringLiteral("UPDATE sessions SET playerId = '', eventType = NULL WHERE id = 'guest'"));
    auto guest = open(MatchMode::match60, std::nullopt);
    ASSERT_EQ(guest->completed()->count(), 1);
    EXPECT_TRUE(guest->completed()->data(guest->completed()->index(0), SessionCardModel::TitleRole).toString().startsWith(
        QStringLiteral("Player • ")));
    SessionReviewState *guestReview = guest->openReview(QStringLiteral("guest"), &owner);
    // With no event to decide by, the review falls back to decimal scores, although the target is
    // an air pistol one.
    EXPECT_TRUE(guestReview->input().useDecimal);
    EXPECT_FALSE(guestReview->input().eventType);
    EXPECT_FALSE(guestReview->input().player);
}

// A stored session counts its shots against its own match's total, never its mode's: a 30-shot
// match (the 50 m half matches are match40 sessions) reads "30/30" once done, on its card, in its
// review's "Shots" and as the total its resume opens with, beside the 40- and 60-shot matches.
TEST_F(SessionListTest, CardsReviewsAndResumeCountAgainstTheMatchesOwnTotal)
{
    // One row is one stored session: the shots fired are series times perSeries, and remaining is
    // what the match still had to go. Their sum is the total expected everywhere.
    struct Case {
        const char *id;
        MatchMode mode;
        int series, perSeries;
        bool complete;
        int remaining;
        const char *shown;
    };
    // The rows come in pairs that differ only in what is left. "half-open" and "forty-open" share
    // the mode and the 12 shots, but 18 left makes 30 and 28 left makes 40, so the mode alone
    // cannot give the right total.
    const Case cases[] = {
        {"half-done", MatchMode::match40, 3, 10, true, 0, "30/30"},
        {"half-open", MatchMode::match40, 2, 6, false, 18, "12/30"},
        {"forty-done", MatchMode::match40, 4, 10, true, 0, "40/40"},
        {"forty-open", MatchMode::match40, 2, 6, false, 28, "12/40"},
        {"sixty-done", MatchMode::match60, 6, 10, true, 0, "60/60"},
        {"sixty-open", MatchMode::match60, 2, 6, false, 48, "12/60"},
        // Time ran out: a finished match short of its shots keeps its total.
        {"sixty-timed", MatchMode::match60, 3, 10, true, 30, "30/60"},
    };
    for (const Case &c : cases) {
        Session s = session(QString::fromLatin1(c.id), QStringLiteral("p1"), c.mode, TargetType::airRifle,
                            filledSeries(c.series, c.perSeries), c.complete);
        // The remaining count is set by hand since it is what tells a 30-shot match from a 40-shot
        // one in the same mode.
        s.shotsRemaining = c.remaining;
        save(s);
    }

    // Finds a summary tile by its label. When there is none it returns a text naming the label, so
    // the failed comparison says which tile was missing instead of showing an empty string.
    const auto tile = [](const QVariantList &tiles, const QString &label) {
        for (const QVariant &t : tiles) {
            if (t.toMap().value(QStringLiteral("label")) == label)
                return t.toMap().value(QStringLiteral("value")).toString();
        }
        return QStringLiteral("<no tile %1>").arg(label);
    };
    // Parent of all the reviews opened in the loop; they are deleted together at the end of the
    // test.
    QObject owner;
    // A list holds one mode, so there is one list per mode and the rows of the other mode are
    // skipped.
    for (const MatchMode mode : {MatchMode::match40, MatchMode::match60}) {
        auto list = open(mode, anna);
        for (const Case &c : cases) {
            if (c.mode != mode)
                continue;
            const QString id = QString::fromLatin1(c.id);
            // Adds the id to any failure message below, as the same checks run for seven sessions.
            SCOPED_TRACE(c.id);
            SessionCardModel *cards = c.complete ? list->completed() : list->inProgress();
            // The row is looked up by id because the place of a card among its neighbours is not
            // the point here. A missing id gives -1, which the assertion catches before the row is
            // used.
            const int row = int(column(cards, SessionCardModel::SessionIdRole).indexOf(id));
            ASSERT_GE(row, 0);
            EXPECT_EQ(cards->data(cards->index(row), SessionCardModel::ShotsTextRole).toString(), QString::fromLatin1(c.shown));
            const int fired = c.series * c.perSeries;
            // Progress uses the same total as the text: 12 of 30 is 0.4, while 12 of 40 is 0.3.
            // The match that ran out of time stays at 0.5 although it is finished.
            EXPECT_DOUBLE_EQ(cards->data(cards->index(row), SessionCardModel::ProgressRole).toDouble(),
                             double(fired) / double(fired + c.remaining));

            // The review is checked twice, in the number it was given and in the tile it shows, so
            // a total worked out afresh from the mode would be caught.
            SessionReviewState *review = list->openReview(id, &owner);
            ASSERT_NE(review, nullptr);
            EXPECT_EQ(review->input().requiredShots, fired + c.remaining);
            EXPECT_EQ(tile(review->scoreSummary(), QStringLiteral("Shots")), QString::fromLatin1(c.shown));
            // Resuming concerns unfinished sessions, so the total in the match setup is compared
            // for those alone.
            if (!c.complete) {
                const std::optional<MatchConfig> config = list->resumeConfig(id);
                ASSERT_TRUE(config);
                EXPECT_EQ(config->totalShots, fired + c.remaining);
            }
        }
    }
}

// A card names the match its session is, by the event it was shot in (stored with it, so a player
// of several events gets each session's own), and names that event when it is not the player's
// current one; such a session is reviewed and resumed as its own event. The list is named as the
// match selector's card of the player's event. A practice card shows the time its clock counts up,
// a match the time left.
TEST_F(SessionListTest, CardsNameTheirOwnMatchAndShowTheTimeTheirClockShows)
{
    Player rifle = player(QStringLiteral("p3"), QStringLiteral("Rita Koch"), EventType::rifle3P50m);
    // The player takes part in two events, so the same match40 mode can mean two different
    // matches, depending on the event a session was shot in.
    rifle.events = {PlayerEvent{.playerId = rifle.id, .eventType = EventType::rifle3P50m},
                    PlayerEvent{.playerId = rifle.id, .eventType = EventType::airPistol10m}};
    rifle.eventType = EventType::airPistol10m; // the stored event is another than the one shot
    awaitTask(db->players().insertPlayer(rifle));
    // The active event is switched after the insert, on the object handed to the list. The list's
    // title below follows this event and not the air pistol one in eventType.
    rifle.activeEventType = EventType::rifle3P50m;
    Session half = session(QStringLiteral("half"), rifle.id, MatchMode::match40, TargetType::smallbore, filledSeries(1, 8),
                           false, 10);
    // The session carries its own event, which decides how its card is named. Eight shots fired
    // and 22 left make the 30 of a half match.
    half.eventType = EventType::rifle3P50m;
    half.shotsRemaining = 22;
    save(half);
    // Same player and same mode as the half match, but shot in the other event, so its card has to
    // read as a 40-shot match with that event added.
    Session pistol = session(QStringLiteral("pistol"), rifle.id, MatchMode::match40, TargetType::airPistol,
                             filledSeries(4, 10), true, 20);
    pistol.eventType = EventType::airPistol10m;
    save(pistol);
    Session practice = session(QStringLiteral("practice"), rifle.id, MatchMode::practice, TargetType::smallbore,
                               filledSeries(1, 12), false, 30);
    practice.eventType = EventType::rifle3P50m;
    // With no time left and 938 seconds elapsed, the two fields give different texts, so the card
    // shows which one it used: 938 s is 15 minutes and 38 seconds.
    practice.remainingTime = 0;
    practice.elapsedTime = 938;
    save(practice);

    auto list = open(MatchMode::match40, rifle);
    // The mode is match40, yet the title says "Half Match", because the name depends on the
    // player's current event as well as the mode.
    EXPECT_EQ(list->title(), QStringLiteral("Half Match Sessions"));
    SessionCardModel *unfinished = list->inProgress();
    ASSERT_EQ(unfinished->count(), 1);
    // Cuts the title at its bullets and takes the second part, the match name, so player, score
    // and date do not matter here.
    EXPECT_EQ(unfinished->data(unfinished->index(0), SessionCardModel::TitleRole).toString().section(QStringLiteral(" • "), 1, 1),
              QStringLiteral("Half Match"));
    EXPECT_EQ(unfinished->data(unfinished->index(0), SessionCardModel::ShotsTextRole).toString(), QStringLiteral("8/30"));
    // A match card shows the remaining time, unlike the practice card further down, which shows
    // the elapsed time.
    EXPECT_EQ(unfinished->data(unfinished->index(0), SessionCardModel::RemainingTextRole).toString(), QStringLiteral("01:05:09"));
    SessionCardModel *done = list->completed();
    ASSERT_EQ(done->count(), 1);
    EXPECT_EQ(done->data(done->index(0), SessionCardModel::TitleRole).toString().section(QStringLiteral(" • "), 1, 1),
              QStringLiteral("40 Shot Match (AP 10m)"));
    QObject owner;
    SessionReviewState *review = list->openReview(QStringLiteral("half"), &owner);
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->input().requiredShots, 30);
    EXPECT_EQ(review->input().eventType, EventType::rifle3P50m);
    EXPECT_EQ(list->resumeConfig(QStringLiteral("half"))->eventType, EventType::rifle3P50m);
    SessionReviewState *pistolReview = list->openReview(QStringLiteral("pistol"), &owner);
    ASSERT_NE(pistolReview, nullptr);
    // The event comes from the session even though the list was opened for a player whose current
    // event is the 50 m rifle one.
    EXPECT_EQ(pistolReview->input().eventType, EventType::airPistol10m);
    EXPECT_EQ(pistolReview->input().targetType, TargetType::airPistol);
    ASSERT_TRUE(pistolReview->input().player);
    // The player inside the review must also show the session's event. Only the first six
    // characters are compared, which is the length of "AP 10m", so whatever follows the event name
    // is left open.
    EXPECT_EQ(pistolReview->input().player->eventDisplay(QDate(2026, 1, 1)).left(6), QStringLiteral("AP 10m"))
        << "the header and the exports name the session's event";

    auto practices = open(MatchMode::practice, rifle);
    SessionCardModel *cards = practices->inProgress();
    ASSERT_EQ(cards->count(), 1);
    EXPECT_EQ(cards->data(cards->index(0), SessionCardModel::RemainingTextRole).toString(), QStringLiteral("00:15:38"));
    EXPECT_EQ(practices->title(), QStringLiteral("Practice Sessions"));
}

TEST_F(SessionListTest, SingleDeleteAsksFirstAndAFailedDeleteIsShownNotThrown)
{
    // Two finished sessions: "a" is deleted for real, and "b" stays for the delete that fails.
    for (const char *id : {"a", "b"})
        save(session(QString::fromLatin1(id), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, filledSeries(1, 10),
                     true));
    auto list = open(MatchMode::match60, anna);
    QSignalSpy notices(list.get(), &SessionResumeState::notice);

    // Asking for a delete just opens the question; the work waits for answerConfirm(), which takes
    // true to go ahead and false to drop it.
    list->deleteSession(QStringLiteral("a"));
    ASSERT_TRUE(list->confirmOpen());
    EXPECT_EQ(list->confirmTitle(), QStringLiteral("Delete Session"));
    EXPECT_EQ(list->confirmText(),
              QStringLiteral("Are you sure you want to delete this session? This action cannot be undone."));
    EXPECT_EQ(list->confirmAction(), QStringLiteral("DELETE"));
    list->answerConfirm(false);
    EXPECT_FALSE(list->confirmOpen());
    // Lets queued work run before counting, so a delete started in spite of the "no" would have
    // its chance to show.
    QCoreApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 2);

    list->deleteSession(QStringLiteral("a"));
    list->answerConfirm(true);
    // Waits for the card to go and for loading to end, since the checks that follow should see a
    // settled list.
    ASSERT_TRUE(waitUntil([&] { return list->completed()->count() == 1 && !list->loading(); }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id = 'a'")), 0);
    // The session's series rows have to go with it, or they would stay behind without an owner.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = 'a'")), 0);

    // The list uses this same archive object, so an id added now takes effect without opening the
    // list again.
    archive->failing << QStringLiteral("b");
    list->deleteSession(QStringLiteral("b"));
    list->answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }));
    // A notice carries its text first and its tone second. The text of the exception is passed on
    // to the user after a fixed opening.
    EXPECT_EQ(notices[0][0].toString(), QStringLiteral("Error deleting session: disk I/O error"));
    EXPECT_EQ(notices[0][1].value<SessionResumeState::NoticeTone>(), SessionResumeState::NoticeTone::Error);
    // The row is still in the database, so its card must still be shown after the failure.
    EXPECT_EQ(list->completed()->count(), 1);
    // The failure also goes to the application log, a different file from the session log, and
    // there the line includes the session id that the notice leaves out.
    AppLogger::waitForPendingWrites();
    EXPECT_TRUE(readTextFile(AppLogger::appLogPath()).contains(QStringLiteral("Error deleting session b: disk I/O error")));
}

TEST_F(SessionListTest, CleanDeletesOnlySessionsWithoutShotsAndCountsOnlySuccessfulDeletes)
{
    save(session(QStringLiteral("full"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, filledSeries(1, 10), true));
    auto list = open(MatchMode::match60, anna);
    QSignalSpy notices(list.get(), &SessionResumeState::notice);

    // Only sessions with shots: the warning, no question.
    list->cleanEmptySessions();
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }));
    EXPECT_EQ(notices[0][0].toString(), QStringLiteral("No empty sessions found"));
    EXPECT_EQ(notices[0][1].value<SessionResumeState::NoticeTone>(), SessionResumeState::NoticeTone::Warning);
    // With nothing to delete the clean ends at the warning: no question is left open and the list
    // is not stuck loading.
    EXPECT_FALSE(list->confirmOpen());
    EXPECT_FALSE(list->loading());

    // Two empty ones and one with sighting shots alone (sighting time not included), which is not
    // empty; one delete fails.
    save(session(QStringLiteral("empty"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, {series(0, {})}, false));
    // Saved like the other empty session; its delete is made to fail below, so the number found
    // and the number deleted differ.
    save(session(QStringLiteral("blank"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, {series(0, {})}, false));
    // The scored shots stay empty and five sighting shots are added, so a check of the scored
    // shots alone would wrongly count this session as empty.
    QList<Series> sighted = {series(0, {})};
    for (int i = 0; i < 5; ++i)
        sighted[0].sightingShots.append(shot(1, 1, 9.0, i));
    save(session(QStringLiteral("sighted"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, sighted, false));
    archive->failing << QStringLiteral("blank");
    // The new rows were saved behind the open list's back, so it has to load again before their
    // cards appear.
    list->loadAllSessions();
    ASSERT_TRUE(waitUntil([&] { return list->inProgress()->count() == 3 && !list->loading(); }));

    list->cleanEmptySessions();
    // The search for empty sessions ends later than the call, so the question has to be waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return list->confirmOpen(); }));
    EXPECT_EQ(list->confirmTitle(), QStringLiteral("Clean Empty Sessions"));
    // "Two" is "empty" and "blank". "sighted" is left out for its sighting shots and "full" for
    // its scored ones.
    EXPECT_EQ(list->confirmText(), QStringLiteral("Found 2 sessions with no shots. Delete them all?"));
    EXPECT_EQ(list->confirmAction(), QStringLiteral("DELETE ALL"));
    // The list the question is about stays shown until the answer.
    EXPECT_FALSE(list->loading());
    EXPECT_EQ(list->inProgress()->count(), 3);
    list->answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 2 && !list->loading(); }));
    // The number is of deletes that worked: two were tried, "blank" failed, and one failure does
    // not stop the clean or turn its notice into an error.
    EXPECT_EQ(notices[1][0].toString(), QStringLiteral("Deleted 1 empty sessions"));
    EXPECT_EQ(notices[1][1].value<SessionResumeState::NoticeTone>(), SessionResumeState::NoticeTone::Success);
    // The flag must drop after a partly failed clean too, or the list would go on looking busy.
    EXPECT_FALSE(list->cleaning());
    // Four sessions were stored and "empty" is gone, which leaves "full", "blank" and "sighted".
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id = 'sighted'")), 1);
    // The unfinished tab follows the database: "blank" and "sighted" remain there, while "full" is
    // on the other tab.
    ASSERT_TRUE(waitUntil([&] { return list->inProgress()->count() == 2; }));
    // In the log, total is the number of empty sessions found and deleted the number that went, so
    // the failed one can be read from the difference.
    EXPECT_TRUE(sessionLog().contains(QStringLiteral("[SESSION] [] Cleaned empty sessions\nData: {deleted: 1, total: 2}")));

    // A question answered no stops the clean and leaves the list as it was.
    list->cleanEmptySessions();
    // "blank" survived the failed delete and still has no shots, so a second clean finds it and
    // asks again.
    ASSERT_TRUE(waitUntil([&] { return list->confirmOpen(); }));
    list->answerConfirm(false);
    ASSERT_TRUE(waitUntil([&] { return !list->confirmOpen() && !list->loading(); }));
    EXPECT_EQ(list->inProgress()->count(), 2);
    // The count in the database is the same three as before the question, so answering no deleted
    // nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions")), 3);
}

TEST_F(SessionListTest, AnUnreadableSessionLeavesTheOthersListed)
{
    save(session(QStringLiteral("good"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, filledSeries(1, 10), true));
    save(session(QStringLiteral("bad"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, filledSeries(1, 10), true));
    // The start time is overwritten by SQL with text that is not a date, after a normal save, so
    // that reading this one row back goes wrong.
    exec(QStringLiteral("UPDATE sessions SET startTime = 'not a time' WHERE id = 'bad'"));

    auto list = open(MatchMode::match60, anna);
    // The damaged session is left out and the readable one keeps its card. A load that gave up at
    // the first bad row could have emptied the tab.
    EXPECT_EQ(column(list->completed(), SessionCardModel::SessionIdRole), (QStringList{"good"}));
}

TEST_F(SessionListTest, AListClosedWhileLoadingIsLeftAlone)
{
    save(session(QStringLiteral("a"), QStringLiteral("p1"), MatchMode::match60, TargetType::airPistol, filledSeries(1, 10), true));
    // Built directly and not with open(), which would wait for the load to end; here the list has
    // to go away while the load is still running.
    auto list = std::make_unique<SessionResumeState>(SessionResumeState::Services{.archive = archive.get()}, anna,
                                                     MatchMode::match60);
    // Confirms that the load is under way, as otherwise the reset below would not test anything.
    // The archive belongs to the fixture and outlives the list.
    EXPECT_TRUE(list->loading());
    list.reset();
    // The load finishes after the list is gone: nothing of it is touched, and a fresh list loads.
    auto again = open(MatchMode::match60, anna);
    // Waiting for the second list runs the event loop, which also gives the abandoned load its
    // chance to finish and touch the deleted list. The full count shows that the archive still
    // works for a new list afterwards.
    EXPECT_EQ(again->completed()->count(), 1);
}
