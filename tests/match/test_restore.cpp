// Resuming a stored session: the series it continues in by each series' own capacity, totals,
// phase and pause, and a final's saved state - through the real database.

#include "match_test_support.h"

#include "data/database_helper.h"
#include "target/group_analysis.h"

#include <QDir>

namespace {

// A stored session in short form: storedSession turns the mode and the shot counts into a Session,
// and the case's name goes to SCOPED_TRACE so that a failure tells which case it was.
struct ResumeCase
{
    const char *name;
    MatchMode mode;
    EventType event;
    QList<int> shotsPerSeries; // match shots stored in each series
    // Index from 0 of the series the resumed match stands in. It is compared in the capacity test
    // alone; the other tests have to fill it, but its value changes nothing there.
    int expectedSeries;
};

// Builds a session in its match phase, unpaused unless the caller changes that, with one series
// for each entry of shotsPerSeries; an entry of 0 gives an empty series and an empty list gives
// none. The case's event is not copied into the session: a test passes it through the match
// config, or sets it on the session or the player.
Session storedSession(const ResumeCase &c)
{
    Session session;
    session.playerId = QStringLiteral("practice");
    session.matchType = c.mode;
    session.currentPhase = MatchPhase::match;
    session.startTime = Clock::instance().now();
    session.remainingTime = 1200;
    for (int i = 0; i < c.shotsPerSeries.size(); ++i) {
        Series series(i, session.id + QStringLiteral("_s%1").arg(i), session.id);
        for (int k = 0; k < c.shotsPerSeries[i]; ++k) {
            Shot shot = hit(9.0 + k / 10.0);
            // The index starts again at 0 in each series, so a series holding 3 shots ends at
            // index 2 and the next shot filed there must get 3.
            shot.shotIndex = k;
            series.shots.append(shot);
            // Each shot is added to its series and to the session alike, so the two levels agree
            // and a test can compare the resumed book with the session's totals.
            series.totalScore += shot.score;
            series.decimalTotalScore += shot.decimalScore;
            session.totalScore += shot.score;
            session.totalDecimalScore += shot.decimalScore;
        }
        session.series.append(series);
    }
    return session;
}

} // namespace

class ResumeTest : public MatchFlowTest
{
protected:
    // The base set-up runs first, then the database, then the store made from the database's
    // sessions; each step needs the one before it.
    void SetUp() override
    {
        MatchFlowTest::SetUp();
        database = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        dbStore = std::make_unique<DatabaseMatchStore>(database->sessions());
    }
    // Undoes the set-up in reverse: the flow works on the store and the store on the database, so
    // neither may lose what it stands on while it still exists.
    void TearDown() override
    {
        resumed.reset();
        dbStore.reset();
        database.reset();
        MatchFlowTest::TearDown();
    }

    // Stores the session, reads it back as the session list would, and resumes it.
    MatchFlow &resume(const Session &session, MatchConfig config)
    {
        runTask(database->sessions().saveSession(session));
        std::optional<Session> stored = runTask(database->sessions().getSessionById(session.id));
        EXPECT_TRUE(stored);
        // The new flow replaces the one of an earlier call, which is destroyed here. A reference
        // returned before is then dead, so a test that resumes in a loop uses each flow within its
        // own pass only.
        resumed = std::make_unique<MatchFlow>(std::move(config), *dbStore);
        runTask(resumed->initializeFromSession(*stored));
        return *resumed;
    }

    // Declared in the order they depend on each other, so that even plain member destruction,
    // which runs backwards, would end the flow first and the database last.
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<DatabaseMatchStore> dbStore;
    std::unique_ptr<MatchFlow> resumed;
};

TEST_F(ResumeTest, ASessionContinuesInTheSeriesItsOwnCapacityGives)
{
    // A series that is full hands over to the next one, and one with room is continued. With 10 to
    // a series, {10, 0, ...} gives 1 and {7, 0, ...} gives 0; {10, 10} stays at 1 because no
    // series follows. A final's capacity changes on the way: 5 in each of the first two series,
    // then 2, so {5, 5, 2, 0} gives 3. The 25 m events here count 5 to a series.
    const QList<ResumeCase> cases = {
        {"full series of 10", MatchMode::match60, EventType::airRifle10m, {10, 0, 0, 0, 0, 0}, 1},
        {"series of 10 holding 7", MatchMode::match60, EventType::airRifle10m, {7, 0, 0, 0, 0, 0}, 0},
        {"the last series stays", MatchMode::practice, EventType::airRifle10m, {10, 10}, 1},
        {"final after its second series of 5", MatchMode::finals, EventType::airRifle10m, {5, 5, 0, 0}, 2},
        {"final after a series of 2", MatchMode::finals, EventType::airRifle10m, {5, 5, 2, 0}, 3},
        {"final series of 5 holding 4", MatchMode::finals, EventType::airRifle10m, {5, 4, 0}, 1},
        {"finals competition uses the final's series", MatchMode::txFinalsComp, EventType::airPistol10m, {5, 5, 0}, 2},
        {"25 m series of 5", MatchMode::match60, EventType::sportsPistol25m, {5, 5, 0, 0, 0, 0}, 2},
        {"25 m series holding 4", MatchMode::match60, EventType::standardPistol25m, {5, 4, 0}, 1},
        {"rapid fire", MatchMode::match60, EventType::rapidFire25m, {5, 0, 0}, 1},
    };
    for (const ResumeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Session session = storedSession(c);
        MatchFlow &f = resume(session, configFor(c.mode, c.event));
        EXPECT_EQ(f.book()->currentSeriesIndex(), c.expectedSeries);
        // The pending series equals the current one, so no move is waiting and the next shot falls
        // into the series just checked.
        EXPECT_EQ(f.book()->pendingSeriesIndex(), c.expectedSeries);
        EXPECT_EQ(f.book()->totalScore(), int(session.totalScore));
        EXPECT_NEAR(f.book()->totalDecimalScore(), session.totalDecimalScore, 1e-9);
        EXPECT_EQ(f.sessionId(), session.id);
        EXPECT_TRUE(f.isResumedSession());
        // Resuming by itself leaves something to save, before any new shot is fired.
        EXPECT_TRUE(f.saver().hasUnsavedChanges());
        EXPECT_FALSE(f.book()->showSightingPage());
        // The stored session was not paused, so its clock runs again at once; the paused case
        // further down expects the opposite.
        EXPECT_TRUE(f.clock()->clockRunning());
    }
}

TEST_F(ResumeTest, TheNextShotAfterResumeLandsInTheResumedSeries)
{
    // The first series is full and the second holds 3 of 10, so the new shot becomes the fourth of
    // series 1, with index 3 after the stored 0 to 2.
    const ResumeCase c{"", MatchMode::match60, EventType::airRifle10m, {10, 3, 0, 0, 0, 0}, 1};
    MatchFlow &f = resume(storedSession(c), configFor(c.mode, c.event));
    runTask(f.road()->handleShot(hit(10.0)));
    EXPECT_EQ(f.book()->series()[1].shots.size(), 4);
    EXPECT_EQ(f.book()->series()[1].shots.last().shotIndex, 3);
}

// A 30-shot half match stored while its end was still missing (three full series, an empty
// fourth, no shot remaining): the next shot is refused and ends the match.
TEST_F(ResumeTest, AHalfMatchStoredOpenWithAllItsShotsEndsAtTheNextShot)
{
    Player shooter(QStringLiteral("P"), 30, false, true, QStringLiteral("1234"));
    shooter.eventType = EventType::rifle3P50m;
    runTask(database->players().insertPlayer(shooter));
    Session session = storedSession({"", MatchMode::match40, EventType::rifle3P50m, {10, 10, 10, 0}, 3});
    session.playerId = shooter.id;
    // The config comes from the session and its player, whose event is the 50 m three-position
    // one; that is what makes this match40 session a match of 30 shots instead of 40.
    MatchFlow &f = resume(session, session.getMatchConfig(shooter));
    QStringList lines;
    // Connected after the resume, so the list holds what the flow says from here on and nothing it
    // said while resuming.
    QObject::connect(&f, &MatchFlow::message, [&lines](const QString &line) { lines << line; });

    runTask(f.road()->handleShot(hit(10.0)));
    // The count stays at the 30 stored shots (3 x 10): the refused shot is not filed, yet it
    // brings the match to its complete phase.
    EXPECT_EQ(f.book()->matchShotsFired(), 30);
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::complete);
    EXPECT_TRUE(lines.contains(QStringLiteral("Shot ignored - maximum shot count reached (30)")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Error recording shot")));
    // The end of the match can leave a save running, and the tear-down closes the database under
    // it; the test therefore waits for the saver first.
    ASSERT_TRUE(waitUntil([&f] { return !f.saver().isSaving(); }));
}

// A session resumed in its sighting or its match: its preset carries the time it had left, yet the
// match phase that follows (the sighting run out, or a reset of the match) runs the whole match
// time of the session's own event, as a new match of it would.
TEST_F(ResumeTest, AResumedSessionsNextMatchPhaseRunsItsEventsWholeMatchTime)
{
    struct Case
    {
        MatchMode mode;
        EventType event;
        MatchPhase savedIn;
        // In seconds, as the match clock counts: 2700 is 45 minutes.
        int wholeMatch;
    };
    const Case cases[] = {
        {MatchMode::match40, EventType::rifle3P50m, MatchPhase::sighting, 2700},
        {MatchMode::match40, EventType::rifleProne50m, MatchPhase::sighting, 2100},
        {MatchMode::match60, EventType::standardPistol25m, MatchPhase::sighting, 10800},
        {MatchMode::match60, EventType::airRifle10m, MatchPhase::sighting, 4500},
        {MatchMode::match60, EventType::rifle3P50m, MatchPhase::match, 5400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << valueName(c.event).toStdString() << " " << textForm(c.mode).toStdString() << " in "
                                        << textForm(c.savedIn).toStdString());
        Player shooter(QStringLiteral("P"), 30, false, true, QStringLiteral("1234"));
        shooter.eventType = c.event;
        runTask(database->players().insertPlayer(shooter));
        Session session = storedSession({"", c.mode, c.event, {}, 1});
        // The cases share one database, so each session gets an id built from its event and mode
        // and is read back as its own row.
        session.id = QStringLiteral("resumed-") + valueName(c.event) + textForm(c.mode);
        session.playerId = shooter.id;
        session.eventType = c.event;
        session.currentPhase = c.savedIn;
        // Far below each whole match time in the table, so a match phase that wrongly took over
        // the time left would show at once.
        session.remainingTime = 120;
        // No shot is stored in these sessions, so the full number of the format is still to be
        // fired.
        session.shotsRemaining = matchFormat(c.mode, c.event).totalShots;
        MatchFlow &f = resume(session, session.getMatchConfig(shooter));
        EXPECT_EQ(f.clock()->remainingTime(), 120) << "the time it had left";
        if (c.savedIn == MatchPhase::sighting) {
            f.clock()->setupTimer();
            // The fixture's clock advances in milliseconds: 121 seconds against the 120 left,
            // enough to run the sighting out. The match phase that follows must still show its
            // whole time, 2700 in the first case.
            clock->advance(121'000);
            ASSERT_EQ(f.clock()->currentPhase(), MatchPhase::match);
        } else {
            f.resetMatch();
            // The reset may lead back to the sighting; skipping it brings the flow to the match
            // phase, whose time is checked below.
            if (f.clock()->currentPhase() == MatchPhase::sighting)
                f.skipPhase();
        }
        EXPECT_EQ(f.clock()->remainingTime(), c.wholeMatch);
        // The timer stops and a running save finishes before the flow is destroyed, so that
        // nothing of this case goes on into the next.
        f.clock()->stopTimer();
        ASSERT_TRUE(waitUntil([&f] { return !f.saver().isSaving(); }));
        resumed.reset();
    }
}

TEST_F(ResumeTest, APausedSessionResumesPausedWithTheClockStopped)
{
    // The time stays at the 1200 seconds storedSession wrote, since a paused clock takes nothing
    // from it.
    Session session = storedSession({"", MatchMode::match60, EventType::airRifle10m, {3}, 0});
    session.isPaused = true;
    MatchFlow &f = resume(session, configFor(MatchMode::match60));
    EXPECT_TRUE(f.clock()->isPaused());
    EXPECT_FALSE(f.clock()->clockRunning());
    EXPECT_EQ(f.clock()->remainingTime(), 1200);
}

TEST_F(ResumeTest, AFinalReturnsToItsSavedPhaseAndTime)
{
    Session session = storedSession({"", MatchMode::finals, EventType::airRifle10m, {5, 2}, 1});
    // Differs from the 55 in the finals state below, so the check on the clock shows which of the
    // two the resume took.
    session.remainingTime = 187;
    runTask(database->sessions().saveSession(session));
    // The session's remaining time is the one the resume takes (and its card shows), whatever an
    // earlier build wrote into the finals state.
    runTask(database->sessions().saveFinalsState(session.id, {{QStringLiteral("currentPhase"), QStringLiteral("FinalsPhase.firstStage")},
                                                   {QStringLiteral("timeLimit"), 55},
                                                   {QStringLiteral("isComplete"), false},
                                                   {QStringLiteral("playerId"), QStringLiteral("practice")}}));
    FakeFinal final;
    resumed = std::make_unique<MatchFlow>(configFor(MatchMode::finals), *dbStore);
    // The rules must be in place before the session is initialised, because the resume hands them
    // the saved finals state and the shot counts.
    resumed->setFinalsRules(&final);
    runTask(resumed->initializeFromSession(*runTask(database->sessions().getSessionById(session.id))));
    EXPECT_EQ(resumed->clock()->remainingTime(), 187);
    ASSERT_TRUE(final.restored);
    EXPECT_EQ(final.restored->value(QStringLiteral("currentPhase")).toString(), QStringLiteral("FinalsPhase.firstStage"));
    EXPECT_EQ(final.restoredShots, (QList<int>{5, 2})) << "the match shots each stored series holds";
    ASSERT_TRUE(resumed->sessionMetadata());
    EXPECT_EQ(resumed->sessionMetadata()->sessionId, session.id);
}

// A final saved in a break keeps one remaining time, the seconds its next START gives, in the
// session row (which the session list shows), its resume record and its finals state; the resume
// takes it from the session row.
TEST_F(ResumeTest, AFinalSavedInABreakKeepsOneRemainingTimeThatTheResumeTakes)
{
    // Declared before the flow that is given its address, so it is destroyed after it.
    FakeFinal final;
    // The 250 seconds are what must be kept; the 55 set on the clock later are only the countdown
    // showing at the moment of leaving.
    final.firingSeconds = 250;
    MatchFlow flow(configFor(MatchMode::finals), *dbStore);
    flow.setFinalsRules(&final);
    flow.initializeMatch();
    SessionMetadata metadata;
    metadata.id = flow.sessionId() + QStringLiteral("_meta");
    metadata.sessionId = flow.sessionId();
    // The resume record is set before leaving, so the save writes it too and its time can be read
    // back below.
    flow.setSessionMetadata(metadata);
    runTask(flow.road()->handleShot(hit(10.2)));
    flow.clock()->setRemainingTime(55); // the break's countdown on the screen
    runTask(flow.saveOnLeaving());

    const std::optional<Session> stored = runTask(database->sessions().getSessionById(flow.sessionId()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->remainingTime, 250);
    EXPECT_EQ(SessionMetadata::fromMap(runTask(database->sessions().getSessionMetadata(flow.sessionId()))).timeRemaining, 250);
    const std::optional<QVariantMap> saved = runTask(database->sessions().loadFinalsState(flow.sessionId()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(QStringLiteral("timeLimit")).toInt(), 250);

    // A second, fresh final: what it holds as restored can only have come from the database.
    FakeFinal again;
    resumed = std::make_unique<MatchFlow>(configFor(MatchMode::finals), *dbStore);
    resumed->setFinalsRules(&again);
    runTask(resumed->initializeFromSession(*stored));
    ASSERT_TRUE(again.restored);
    EXPECT_EQ(resumed->clock()->remainingTime(), 250);

    // Outside a final the clock's own seconds are kept.
    MatchFlow match(configFor(MatchMode::match60), *dbStore);
    match.initializeMatch();
    match.clock()->setRemainingTime(55);
    // This flow has no finals rules, so the time to keep is the clock's own 55, and the session
    // built from it carries the same number.
    EXPECT_EQ(match.remainingTimeToKeep(), 55);
    EXPECT_EQ(match.currentSession().remainingTime, 55);
}

TEST_F(ResumeTest, AFinalsZeroShotIsStoredAsAMissOutsideTheGroup)
{
    FakeFinal final;
    MatchFlow flow(configFor(MatchMode::finals), *dbStore);
    flow.setFinalsRules(&final);
    flow.initializeMatch();
    runTask(flow.road()->handleShot(hit(10.2, 1.0, 1.0)));
    runTask(flow.road()->handleShot(hit(9.8, 3.0, 1.0)));
    // With LOAD in force the zero shot still has to be filed, and in series 0, which its source
    // names, not in the series to come.
    final.load = true; // the next series' LOAD command is already in force
    runTask(flow.road()->handleShot(hit(0.0, 0.0, 0.0), {.finalsZeroShotSeries = 0}));
    // The save can outlast the shot's own task, so the test waits until none is running and
    // nothing is left to write before it reads the row.
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }));

    const std::optional<Session> stored = runTask(database->sessions().getSessionById(flow.sessionId()));
    ASSERT_TRUE(stored);
    const QList<Shot> &shots = stored->series[0].shots;
    ASSERT_EQ(shots.size(), 3);
    EXPECT_FALSE(shots[0].miss);
    EXPECT_FALSE(shots[1].miss);
    EXPECT_TRUE(shots[2].miss);
    EXPECT_EQ(shots[2].decimalScore, 0.0);
    // The hits lie at (1, 1) and (3, 1), so they are 2.0 apart with their centre at (2, 1).
    // Counting the miss at (0, 0) would stretch the group to about 3.16 and pull the centre to
    // about (1.33, 0.67).
    EXPECT_DOUBLE_EQ(GroupAnalysis::calculateGroupSize(shots, false), 2.0) << "the two hits only";
    EXPECT_EQ(GroupAnalysis::calculateMPI(shots), QPointF(2.0, 1.0));
}
