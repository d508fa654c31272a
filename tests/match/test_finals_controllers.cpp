// The 10 m finals controller, the three-positions final and qualification controllers and their
// records, on the virtual clock with the recording speech engine.

#include "match/finals_3p_controller.h"
#include "match/finals_controller.h"
#include "match/rifle_3p_controller.h"

#include "finals_test_support.h"

#include <QSignalSpy>

namespace {

// The tests here drive three match controllers through a virtual clock and compare their state,
// queued signals and spoken lines with exact expectations. A step usually runs in a fixed order:
// call the controller or fire shots, advance the clock with seconds() or flush queued signals with
// deliver(), then read the recorded lists. The fixtures hold the controller under test together
// with lists that lambdas fill from its signals, so a test that replaces the controller has to
// connect again. takeSpoken() hands over the lines since its last call, and a call whose result is
// dropped clears what setup said. The records come first, then the 10 m final, the three-positions
// final and the qualification, with stored matches being resumed in two of them.
QList<int> zeroShotField(const QList<QVariantMap> &events, const char *key)
{
    QList<int> values;
    // The result has one entry per event in the order of arrival, so comparing it with a list
    // checks the number of zeros as well as their values. An absent key reads as 0.
    for (const QVariantMap &event : events)
        values << event.value(QString::fromLatin1(key)).toInt();
    return values;
}

} // namespace

// --- Records ------------------------------------------------------------------------------------

TEST(FinalsRecords, PositionsNameTheirSeriesAndTexts)
{
    // One row per position: its three texts and the pair of series indices that belong to it, 0 to
    // 5 over the three positions.
    struct Row
    {
        RiflePosition position;
        const char *name, *shortName, *color;
        QList<int> series;
    };
    const Row rows[] = {{RiflePosition::kneeling, "Kneeling", "K", "#2563EB", {0, 1}},
                        {RiflePosition::prone, "Prone", "P", "#15803D", {2, 3}},
                        {RiflePosition::standing, "Standing", "S", "#B91C1C", {4, 5}}};
    for (const Row &row : rows) {
        EXPECT_EQ(displayName(row.position), QLatin1String(row.name));
        EXPECT_EQ(shortName(row.position), QLatin1String(row.shortName));
        EXPECT_EQ(colorName(row.position), QLatin1String(row.color));
        EXPECT_EQ(Rifle3PConfig::getSeriesIndicesForPosition(row.position), row.series);
    }
    // Indices outside 0 to 5 still get a label: above the range the letter stays at standing,
    // below it at kneeling. The number follows odd and even, so 6 gives 1 and 7 gives 2. For -1 it
    // has to be 2, which a plain C++ remainder plus one would miss, since -1 % 2 is -1.
    EXPECT_EQ(Rifle3PConfig::getSeriesLabel(6), QStringLiteral("S1"));
    EXPECT_EQ(Rifle3PConfig::getSeriesLabel(7), QStringLiteral("S2"));
    EXPECT_EQ(Rifle3PConfig::getSeriesLabel(-1), QStringLiteral("K2"));
    EXPECT_EQ(textForm(FinalsPhase::firstStage), QStringLiteral("FinalsPhase.firstStage"));
    // Reading needs the full stored form with its "FinalsPhase." prefix; the bare name is refused
    // with nullopt instead of being matched loosely.
    EXPECT_EQ(finalsPhaseFromText(QStringLiteral("FinalsPhase.secondStage")), FinalsPhase::secondStage);
    EXPECT_EQ(finalsPhaseFromText(QStringLiteral("secondStage")), std::nullopt);
}

// Equality and qHash leave out the score and sighting-count maps, so two states that differ just
// there compare equal. Code that must notice a new score cannot rely on comparing states.
TEST(FinalsRecords, Rifle3PStateComparesWithoutItsMapsAndCopiesWhatIsNotChanged)
{
    const Rifle3PState initial = Rifle3PState::initial();
    EXPECT_EQ(initial.shotsPerPosition, 20);
    EXPECT_TRUE(initial.isInitialSighting);
    // The fallback of -1.0 tells a stored 0.0 from a missing entry: the initial map really holds
    // standing.
    EXPECT_EQ(initial.positionScores.value(RiflePosition::standing, -1.0), 0.0);

    QMap<RiflePosition, double> scores = initial.positionScores;
    scores[RiflePosition::kneeling] = 98.4;
    QMap<RiflePosition, int> counts = initial.positionSightingCounts;
    counts[RiflePosition::prone] = 3;
    // copyWith takes designated initialisers; the fields not named keep the values of the state it
    // is called on.
    const Rifle3PState scored = initial.copyWith({.positionScores = scores, .positionSightingCounts = counts});
    EXPECT_EQ(scored, initial);
    // Equal values must hash equally for Qt's hashed containers, so the hash has to leave out the
    // same maps as the comparison.
    EXPECT_EQ(qHash(scored), qHash(initial));
    EXPECT_EQ(scored.positionScores.value(RiflePosition::kneeling), 98.4);

    // The match is 10 shots per position: 10 in kneeling and 4 in prone make the 14 in total. The
    // 10 itself is not named in copyWith, so it must come through from initial(10).
    const Rifle3PState moved = Rifle3PState::initial(10).copyWith(
        {.currentPosition = RiflePosition::prone, .currentPhase = Position3PPhase::match, .shotsInPosition = 4,
         .totalMatchShots = 14, .isInitialSighting = false});
    EXPECT_NE(moved, Rifle3PState::initial(10));
    EXPECT_EQ(moved.shotsPerPosition, 10);
    // In "shots: 4/14" the second number is the total of match shots so far, not a target; the
    // target stands apart as "10pp".
    EXPECT_EQ(moved.toString(), QStringLiteral("Rifle3PState(position: Prone, phase: Match, shots: 4/14, target: 10pp, "
                                               "sighting: 0, initialSighting: false)"));
}

// --- The 10 m final -----------------------------------------------------------------------------

class FinalsControllerTest : public FinalsClockTest
{
protected:
    // The base fixture runs first because the controller is built with the speech engine it
    // provides. The lambdas are tied to this one controller; a test that makes another gets no
    // zeros or advances until it connects them itself.
    void SetUp() override
    {
        FinalsClockTest::SetUp();
        controller = std::make_unique<FinalsController>(spoken.get(), &sighting);
        QObject::connect(controller.get(), &FinalsController::zeroShot,
                         [this](const QVariantMap &event) { zeros << event; });
        QObject::connect(controller.get(), &FinalsController::seriesAdvanced, [this](int index) { advances << index; });
        // Sighting starts out active so that a test can see the controller switch it off on
        // entering the first stage.
        sighting.setSightingActive(true);
    }
    void TearDown() override
    {
        // The controller was given plain pointers, so it goes before the base fixture is torn
        // down.
        controller.reset();
        FinalsClockTest::TearDown();
    }

    // The first stage's series 1 after its LOAD and the 10 s to START.
    void toFirstSeriesStart()
    {
        controller->updatePhase(FinalsPhase::sighting);
        controller->skipCurrentPhase();
        seconds(10);
        // A failed ASSERT in a helper returns from the helper alone; a caller that must stop too
        // wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(controller->isFireCommand());
        takeSpoken();
    }
    // Series 3 (the first elimination series) after its START.
    void toEliminationStart()
    {
        // Entering the second stage directly skips the first stage's shots. The stage break runs
        // first, then LOAD, and 10 s later START; series index 2 is the third series, counted from
        // zero.
        controller->updatePhase(FinalsPhase::secondStage);
        seconds(FinalsController::kStageBreakSeconds + 10);
        ASSERT_TRUE(controller->isFireCommand());
        ASSERT_EQ(controller->seriesIndex(), 2);
        takeSpoken();
        // Advances sent on the way here are dropped, so a test sees those of the elimination
        // itself.
        advances.clear();
    }
    // Fires the shots at one instant of virtual time and flushes the queued signals once at the
    // end, so zeros and advances are ready to read on return.
    void shots(int count)
    {
        for (int i = 0; i < count; ++i)
            controller->shotCompleted();
        deliver();
    }

    // Declared before the controller, which keeps a pointer to it: members are destroyed in
    // reverse order, so the manager outlives the controller even without TearDown's reset.
    SightingManager sighting;
    std::unique_ptr<FinalsController> controller;
    QList<QVariantMap> zeros;
    QList<int> advances;
};

// Follows one whole sighting: 300 s, a warning at 30 s left, then the first LOAD and START.
// Running out and skipping differ in isTimeUp() until START, which the end of the test shows with
// a second controller.
TEST_F(FinalsControllerTest, SightingTimeRunsOutIntoTheFirstStageWithLateShotsUntilItsStart)
{
    // phaseEntered is queued, so the spy stays at 0 until deliver() runs, although updatePhase has
    // already returned.
    QSignalSpy phases(controller.get(), &FinalsController::phaseEntered);
    controller->updatePhase(FinalsPhase::sighting);
    EXPECT_EQ(phases.count(), 0) << "events come after the step that sent them";
    deliver();
    ASSERT_EQ(phases.count(), 1);
    EXPECT_EQ(takeSpoken(), QStringList{"5 minute sighting time... START"});
    EXPECT_EQ(controller->timeRemaining(), 300);

    // 300 - 270 leaves the 30 s of the warning; the next 30 s bring the countdown to zero and move
    // the phase on.
    seconds(270);
    EXPECT_EQ(takeSpoken(), QStringList{"30 seconds remaining in sighting time"});
    seconds(30);
    EXPECT_EQ(takeSpoken(), (QStringList{"Stop", "First stage competition",
                                         "For the first competition series, Series 1, LOAD"}));
    EXPECT_EQ(controller->currentPhase(), FinalsPhase::firstStage);
    EXPECT_FALSE(sighting.isSightingActive());
    EXPECT_TRUE(controller->isTimeUp()) << "a shot before START is late";
    EXPECT_FALSE(controller->isLoadCommand()) << "the first LOAD leaves target shots open";
    // The final already stands in series index 0, so entering the first stage sends no advance;
    // the first one comes with index 1.
    EXPECT_TRUE(advances.isEmpty());

    seconds(10);
    EXPECT_EQ(takeSpoken(), QStringList{"Start"});
    EXPECT_FALSE(controller->isTimeUp());
    EXPECT_EQ(controller->activeTimerType(), QStringLiteral("series"));
    // The 10 s end exactly at START, so the series still shows its full 250 s.
    EXPECT_EQ(controller->timeRemaining(), 250);

    // A skipped sighting leaves the first shots on time.
    FinalsController skipped(nullptr, nullptr);
    // Both pointers are null here: the phases must move on without a speech engine or a sighting
    // manager.
    skipped.updatePhase(FinalsPhase::sighting);
    skipped.skipCurrentPhase();
    EXPECT_EQ(skipped.currentPhase(), FinalsPhase::firstStage);
    EXPECT_FALSE(skipped.isTimeUp());
}

// The two ways to end a series lead to different states: after the fifth shot a 60 s break
// precedes LOAD, while at the end of the time the zeros are sent and LOAD follows with no break
// between.
TEST_F(FinalsControllerTest, FirstSeriesEndsByItsFifthShotWithABreakOrByTimeWithZerosAndStraightToLoad)
{
    // By the fifth shot: the 60 s break comes first. START is cleared by the first shot while the
    // 250 s run on.
    toFirstSeriesStart();
    shots(1);
    EXPECT_FALSE(controller->isFireCommand());
    EXPECT_EQ(controller->activeTimerType(), QStringLiteral("series"));
    // With the one before, this makes five shots, the size of a first-stage series, and ends it
    // long before its 250 s.
    shots(4);
    EXPECT_EQ(takeSpoken(), (QStringList{"End of Series 1", "60-second break before Series 2"}));
    EXPECT_TRUE(controller->isBreak());
    EXPECT_EQ(controller->getSeriesInfo(), QStringLiteral("Break before Series 2"));
    seconds(60);
    EXPECT_EQ(takeSpoken(), QStringList{"For Series 2, LOAD"});
    // One advance for the whole series, sent with the index of the series that comes next.
    EXPECT_EQ(advances, QList<int>{1});
    EXPECT_TRUE(zeros.isEmpty());

    // By time after 2 shots: three zeros at shot indices 2, 3, 4 of series 0, then LOAD at once.
    controller = std::make_unique<FinalsController>(spoken.get(), &sighting);
    // The new controller has none of the fixture's connections, so zeros is connected again. The
    // list is still empty from the first part, as the check above shows.
    QObject::connect(controller.get(), &FinalsController::zeroShot, [this](const QVariantMap &e) { zeros << e; });
    toFirstSeriesStart();
    shots(2);
    // The time runs from START, not from the last shot, so 250 s end the series whatever was fired
    // in between; 5 - 2 leaves three zeros.
    seconds(250);
    EXPECT_EQ(takeSpoken(), (QStringList{"Stop", "3 shots not fired, zero", "For Series 2, LOAD"}));
    EXPECT_EQ(zeroShotField(zeros, "seriesIndex"), (QList<int>{0, 0, 0}));
    EXPECT_EQ(zeroShotField(zeros, "shotIndex"), (QList<int>{2, 3, 4}));
    EXPECT_EQ(zeros.first().value(QStringLiteral("decimalScore")).toDouble(), 0.0);
    EXPECT_TRUE(controller->isLoadCommand());
    EXPECT_FALSE(controller->isBreak());
    EXPECT_EQ(controller->seriesIndex(), 1);
}

// An elimination series has two shots with their own 50 s each. If the first times out, both
// become zeros and the series ends; if the second does, one zero is added.
TEST_F(FinalsControllerTest, EliminationSeriesEndByTheirSecondShotOrTheirTime)
{
    struct Case
    {
        const char *name;
        // Counted from zero over the whole final: the elimination runs from 2 to 8, so 8 is the
        // ninth series.
        int seriesIndex;
        int shotsFired; // then the 50 s run out, unless both were fired
        QStringList spoken;
        QList<int> zeroShotIndices;
        FinalsPhase phaseAfter;
        int breakSeconds; // 0: no break follows
    };
    // Zero indices run on through the stage at two per series. For series index 8, six elimination
    // series came before it, 6 * 2 = 12, so its first shot is 12 and its second 13; in series
    // index 2 they are 0 and 1.
    const Case cases[] = {
        {"first shot times out", 2, 0, {"Stop", "2 shots not fired, zero", "Break between elimination series"},
         {0, 1}, FinalsPhase::secondStage, 30},
        {"second shot times out", 2, 1, {"Stop", "1 shot not fired, zero", "Break between elimination series"},
         {1}, FinalsPhase::secondStage, 30},
        {"ninth series fired", 8, 2, {"STOP", "Finals completed"}, {}, FinalsPhase::completed, 0},
        // The zero's shot index counts from the start of the second stage.
        {"ninth series times out", 8, 1, {"Stop", "1 shot not fired, zero", "Break between elimination series"},
         {13}, FinalsPhase::secondStage, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        controller = std::make_unique<FinalsController>(spoken.get(), &sighting);
        zeros.clear();
        QObject::connect(controller.get(), &FinalsController::zeroShot, [this](const QVariantMap &e) { zeros << e; });
        toEliminationStart();
        // Series before the one under test are fired in full.
        for (int series = 2; series < c.seriesIndex; ++series) {
            // After the first shot the wait is kEliminationBreakSeconds, after the second
            // kShotBreakSeconds. Each has 10 s added for the time from LOAD to START, since the
            // next shot should fall in firing time.
            shots(1);
            seconds(FinalsController::kEliminationBreakSeconds + 10);
            shots(1);
            seconds(FinalsController::kShotBreakSeconds + 10);
        }
        ASSERT_EQ(controller->seriesIndex(), c.seriesIndex);
        // Drops what the earlier series said, so that the expected lines below hold just the end
        // of the series under test.
        takeSpoken();
        if (c.shotsFired == 1) {
            shots(1);
            // The break between the two shots names the series still being shot: index 2 reads
            // "Break before Series 3", and after its START "Series 3 Shot 2".
            EXPECT_EQ(controller->getSeriesInfo(), QStringLiteral("Break before Series %1").arg(c.seriesIndex + 1));
            seconds(FinalsController::kEliminationBreakSeconds + 10);
            ASSERT_EQ(takeSpoken(), (QStringList{"STOP", "LOAD", "Start"}));
            EXPECT_EQ(controller->getSeriesInfo(),
                      QStringLiteral("Elimination - Series %1 Shot 2").arg(c.seriesIndex + 1));
        }
        if (c.shotsFired == 2) {
            shots(1);
            seconds(FinalsController::kEliminationBreakSeconds + 10);
            takeSpoken();
            shots(1);
        } else {
            // Lets the time of the current shot run out: the first shot's when none was fired, the
            // second's when the branch above has already reached its START.
            seconds(50);
        }
        EXPECT_EQ(takeSpoken(), c.spoken);
        EXPECT_EQ(zeroShotField(zeros, "shotIndex"), c.zeroShotIndices);
        // The series index in a zero is counted over the whole final, while its shot index is
        // counted within the stage.
        for (const QVariantMap &zero : zeros)
            EXPECT_EQ(zero.value(QStringLiteral("seriesIndex")).toInt(), c.seriesIndex);
        EXPECT_EQ(controller->currentPhase(), c.phaseAfter);
        if (c.breakSeconds > 0) {
            EXPECT_TRUE(controller->isBreak());
            EXPECT_EQ(controller->timeRemaining(), c.breakSeconds);
        } else {
            // Once the final is completed the index stands one past the last series, 9 after 0 to
            // 8, so it must not be used to look up a series.
            EXPECT_EQ(controller->seriesIndex(), 9);
            EXPECT_EQ(controller->activeTimerType(), QStringLiteral("none"));
        }
    }
}

// Disposal has to stop three kinds of pending work: the running timers, the delayed START and
// signals already queued but not delivered. Calls made afterwards leave phase and shot count as
// they were.
TEST_F(FinalsControllerTest, NothingStartsOrCountsOrArrivesAfterDisposal)
{
    toFirstSeriesStart();
    QSignalSpy phases(controller.get(), &FinalsController::phaseEntered);
    // Entering the phase again puts both a delayed START and an undelivered phaseEntered in
    // flight, the two things that disposal must drop.
    controller->updatePhase(FinalsPhase::firstStage); // its LOAD's START waits 10 s
    ASSERT_TRUE(controller->isStartPending());
    takeSpoken();
    controller->dispose();
    // Longer than the 10 s to START plus the 250 s of a series, so a surviving timer would have
    // spoken or changed the state by now.
    seconds(300);
    EXPECT_TRUE(takeSpoken().isEmpty());
    EXPECT_EQ(phases.count(), 0) << "the phase queued before disposal is not delivered";
    EXPECT_FALSE(controller->isFireCommand());
    EXPECT_FALSE(controller->isStartPending());
    EXPECT_EQ(controller->activeTimerType(), QStringLiteral("none"));
    controller->skipCurrentPhase();
    controller->shotCompleted();
    EXPECT_EQ(controller->currentPhase(), FinalsPhase::firstStage);
    EXPECT_EQ(controller->shotsInCurrentSeries(), 0);
}

// The stored shots can override the stored phase: full series carry the final forward, and an
// unknown phase name falls back to the sighting.
TEST_F(FinalsControllerTest, ARestoredStateReentersItsPhaseOrTheSightingWhenItNamesNone)
{
    // The two first-stage series are full at five shots each, so the final goes on in series index
    // 2 with none fired.
    controller->restoreState({{QStringLiteral("currentPhase"), QStringLiteral("FinalsPhase.secondStage")}}, std::nullopt, {5, 5});
    EXPECT_EQ(controller->currentPhase(), FinalsPhase::secondStage);
    EXPECT_EQ(controller->seriesIndex(), 2);
    // Nine full series, 5 + 5 + 7 * 2 = 24 shots, leave nothing to shoot; the phase becomes
    // completed although the stored text says second stage.
    controller->restoreState({{QStringLiteral("currentPhase"), QStringLiteral("FinalsPhase.secondStage")}}, std::nullopt,
                             {5, 5, 2, 2, 2, 2, 2, 2, 2});
    EXPECT_EQ(controller->currentPhase(), FinalsPhase::completed) << "every series is full";
    controller->restoreState({{QStringLiteral("currentPhase"), QStringLiteral("FinalsPhase.overtime")}}, std::nullopt, {});
    EXPECT_EQ(controller->currentPhase(), FinalsPhase::sighting);
    const std::optional<QVariantMap> saved = controller->stateToSave(123);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(QStringLiteral("currentPhase")).toString(), QStringLiteral("FinalsPhase.sighting"));
    // stateToSave writes the seconds it is given; it does not take them from the controller's own
    // countdown, which would show 300 here.
    EXPECT_EQ(saved->value(QStringLiteral("timeLimit")).toInt(), 123);
    EXPECT_FALSE(saved->value(QStringLiteral("isComplete")).toBool());
}

// A resumed final goes on in the series and at the shot where its stored match shots left it,
// with the seconds that were left to fire shown at once and taken by its START; its series then
// fill to their own sizes and no further.
TEST_F(FinalsControllerTest, AResumedFinalGoesOnAtTheSeriesAndShotItsStoredShotsGive)
{
    struct Case
    {
        const char *name;
        const char *phase;
        std::optional<int> saved; // the session's kept seconds
        QList<int> stored;       // match shots stored per series
        FinalsPhase resumedIn;
        int series;              // the series the final goes on in
        int shots;               // shots already in it
        QString load;            // the LOAD spoken for it
        int firing;              // the seconds shown from the start and taken by START
        int shotsToEndSeries;    // then the shots that end that series
    };
    // The series comes from the last one that holds shots, or the one after it if that is full:
    // {5, 2} gives index 1 with 2 shots, {5} gives index 1 with none. An earlier gap is not gone
    // back to, so {3, 2} stays in index 1. Seconds are capped at the limit of what is shot next,
    // so 250 becomes 50 in the elimination, and with none saved the full limit applies.
    const Case cases[] = {
        {"in series 1", "FinalsPhase.firstStage", 187, {3}, FinalsPhase::firstStage, 0, 3, "For Series 1, LOAD", 187, 2},
        {"on series 1's last shot", "FinalsPhase.firstStage", 40, {4}, FinalsPhase::firstStage, 0, 4, "For Series 1, LOAD", 40, 1},
        {"in the break after series 1", "FinalsPhase.firstStage", 250, {5}, FinalsPhase::firstStage, 1, 0, "For Series 2, LOAD", 250, 5},
        {"in series 2", "FinalsPhase.firstStage", 90, {5, 2}, FinalsPhase::firstStage, 1, 2, "For Series 2, LOAD", 90, 3},
        {"before any shot of the stage", "FinalsPhase.firstStage", 200, {}, FinalsPhase::firstStage, 0, 0,
         "For the first competition series, Series 1, LOAD", 200, 5},
        {"after the first stage's last shot", "FinalsPhase.firstStage", 250, {5, 5}, FinalsPhase::secondStage, 2, 0,
         "Series 3, LOAD", 50, 2},
        {"in the stage break", "FinalsPhase.secondStage", 50, {5, 5}, FinalsPhase::secondStage, 2, 0, "Series 3, LOAD", 50, 2},
        {"between an elimination series' shots", "FinalsPhase.secondStage", 50, {5, 5, 2, 1}, FinalsPhase::secondStage, 3, 1,
         "LOAD", 50, 1},
        {"with seconds beyond the shot's limit", "FinalsPhase.secondStage", 250, {5, 5, 2, 2, 2}, FinalsPhase::secondStage, 5,
         0, "Series 6, LOAD", 50, 2},
        {"with no seconds saved", "FinalsPhase.firstStage", std::nullopt, {2}, FinalsPhase::firstStage, 0, 2, "For Series 1, LOAD",
         250, 3},
        {"in series 2 after series 1 was skipped", "FinalsPhase.firstStage", 120, {3, 2}, FinalsPhase::firstStage, 1, 2,
         "For Series 2, LOAD", 120, 3},
        {"with a series overfilled by an earlier build", "FinalsPhase.firstStage", 250, {5, 10}, FinalsPhase::secondStage, 2, 0,
         "Series 3, LOAD", 50, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        controller = std::make_unique<FinalsController>(spoken.get(), &sighting);
        QList<int> advanced;
        QObject::connect(controller.get(), &FinalsController::seriesAdvanced, [&](int index) { advanced << index; });
        zeros.clear();
        QObject::connect(controller.get(), &FinalsController::zeroShot, [this](const QVariantMap &event) { zeros << event; });
        takeSpoken();
        // The state holds no "timeLimit" here, so the seconds come from the second argument.
        const QVariantMap saved{{QStringLiteral("currentPhase"), QString::fromLatin1(c.phase)}};
        // The return value is the time the clock should show right away, before LOAD has led to
        // START.
        EXPECT_EQ(controller->restoreState(saved, c.saved, c.stored), std::optional(c.firing)) << "the clock's time from the start";
        deliver();
        EXPECT_EQ(controller->currentPhase(), c.resumedIn);
        EXPECT_EQ(controller->seriesIndex(), c.series);
        EXPECT_EQ(controller->shotsInCurrentSeries(), c.shots);
        EXPECT_TRUE(takeSpoken().contains(c.load));
        EXPECT_EQ(controller->timeRemaining(), c.firing);
        // A final resumed with nothing fired is left out here; it stands in the first series from
        // the beginning.
        if (c.series > 0 || c.shots > 0) {
            EXPECT_EQ(advanced, QList<int>{c.series}) << "the screen is sent to that series";
        }
        // Saving again while START is pending must give the same seconds, or a final interrupted
        // twice would lose or gain time.
        EXPECT_EQ(controller->remainingTimeToKeep(controller->timeRemaining()), c.firing) << "saved again before its START";

        // Only the delay from LOAD to START is waited for, even in the cases saved during a break:
        // a resume goes straight to LOAD.
        seconds(FinalsController::kStartDelayMs / 1000);
        ASSERT_TRUE(controller->isFireCommand());
        EXPECT_EQ(controller->timeRemaining(), c.firing) << "its START takes the kept seconds";
        seconds(1);
        EXPECT_EQ(controller->timeRemaining(), c.firing - 1);
        // The series' remaining shots, each once the final takes shots again.
        for (int i = 0; i < c.shotsToEndSeries; ++i) {
            // Steps one second at a time until firing is open, so the next shot falls near the
            // start of its time and no zero is added. The limit of 120 steps keeps a controller
            // stuck in a break from hanging the test.
            for (int wait = 0; wait < 120 && (controller->isBreak() || controller->isLoadCommand() || controller->isStartPending());
                 ++wait)
                seconds(1);
            // Checked before each shot: the index must hold still and the count rise by one until
            // the shot that ends the series.
            EXPECT_EQ(controller->seriesIndex(), c.series) << "shot " << i;
            EXPECT_EQ(controller->shotsInCurrentSeries(), c.shots + i) << "shot " << i;
            shots(1);
        }
        EXPECT_EQ(controller->shotsInCurrentSeries(), 0) << "the series ended on its own size";
        // The end of a series shows as a break, or as a change of phase when it was the last one
        // of its stage.
        EXPECT_TRUE(controller->isBreak() || controller->currentPhase() != c.resumedIn);
        EXPECT_TRUE(zeros.isEmpty()) << "every shot came in time";
    }
}

// A session stored by an earlier version kept the break's countdown in its row and the next
// START's seconds in the final's state: the resume takes the state's.
TEST_F(FinalsControllerTest, AFinalStoredByAnEarlierVersionResumesWithItsStatesSeconds)
{
    // The state's "timeLimit" of 250 wins over the 55 passed as the kept seconds, which would
    // otherwise be under the limit and be taken as they are.
    const QVariantMap saved{{QStringLiteral("currentPhase"), QStringLiteral("FinalsPhase.firstStage")},
                            {QStringLiteral("timeLimit"), 250}};
    EXPECT_EQ(controller->restoreState(saved, 55, {5}), std::optional(250));
}

// A final saved during a break or a LOAD keeps the time its next START gives, not the break's:
// resumed from there, the shooter has the series' or the shot's whole time.
TEST_F(FinalsControllerTest, ABreakIsSavedAsTheTimeTheNextStartGives)
{
    // Walks through sighting, firing, series break, LOAD and stage break. In the first two
    // remainingTimeToKeep returns the countdown it is given; in the others it returns the full
    // time of the next series or shot.
    controller->updatePhase(FinalsPhase::sighting);
    seconds(100);
    EXPECT_EQ(controller->remainingTimeToKeep(200), 200) << "in the sighting: its countdown";
    ASSERT_NO_FATAL_FAILURE(toFirstSeriesStart());
    // 30 s into the 250 s series leave 220, the value passed in below.
    seconds(30);
    EXPECT_EQ(controller->remainingTimeToKeep(220), 220) << "firing: its countdown";
    shots(5);
    ASSERT_TRUE(controller->isBreak());
    seconds(20);
    // 20 s of the 60 s break are gone; the 40 left must not be what a resume would fire with.
    ASSERT_EQ(controller->timeRemaining(), 40);
    EXPECT_EQ(controller->remainingTimeToKeep(40), 250) << "in the series break";
    seconds(40);
    ASSERT_TRUE(controller->isLoadCommand());
    EXPECT_EQ(controller->remainingTimeToKeep(0), 250) << "at LOAD";
    seconds(10);
    // The second series ends the first stage, so the next START belongs to an elimination shot and
    // gives 50 s, not 250.
    shots(5);
    ASSERT_EQ(controller->currentPhase(), FinalsPhase::secondStage);
    EXPECT_EQ(controller->remainingTimeToKeep(60), 50) << "in the stage break";
    // The conversion is done by remainingTimeToKeep alone; stateToSave passes its argument
    // through, so a caller has to convert first.
    EXPECT_EQ(controller->stateToSave(50)->value(QStringLiteral("timeLimit")).toInt(), 50) << "the state keeps the seconds given";
}

// --- The three-positions final ------------------------------------------------------------------

class Finals3PControllerTest : public FinalsClockTest
{
protected:
    void SetUp() override
    {
        FinalsClockTest::SetUp();
        make();
    }
    void TearDown() override
    {
        controller.reset();
        FinalsClockTest::TearDown();
    }
    // Builds a fresh controller with its connections and empties the lists, so a loop over cases
    // can call it without carrying over signals from the case before.
    void make()
    {
        controller = std::make_unique<Finals3PController>(spoken.get());
        zeros.clear();
        advances.clear();
        prompts.clear();
        QObject::connect(controller.get(), &Finals3PController::zeroShot, [this](const QVariantMap &e) { zeros << e; });
        QObject::connect(controller.get(), &Finals3PController::seriesAdvanced, [this](int i) { advances << i; });
        QObject::connect(controller.get(), &Finals3PController::positionPrompt,
                         [this](RiflePosition p) { prompts << p; });
    }
    // Goes into the kneeling and prone block with no virtual time spent, so its countdown still
    // stands at the full 1320 s when a test begins.
    void toBlock()
    {
        controller->startFinals();
        controller->skipSighting();
        deliver();
        takeSpoken();
    }
    void shots(int count)
    {
        for (int i = 0; i < count; ++i)
            controller->shotCompleted();
        deliver();
    }

    std::unique_ptr<Finals3PController> controller;
    QList<QVariantMap> zeros;
    QList<int> advances;
    QList<RiflePosition> prompts;
};

// After STOP the block waits for a short delayed step. A skip in that pause must start the block
// at once and cancel the delayed step, or the block would start a second time.
TEST_F(Finals3PControllerTest, ASkipDuringThePauseAfterTheKneelingSightingStartsTheBlockOnce)
{
    controller->startFinals();
    seconds(300);
    EXPECT_EQ(takeSpoken(), (QStringList{"Five minutes preparation and sighting time... START", "30 seconds", "STOP"}));
    EXPECT_TRUE(controller->isDelayPending());
    seconds(2);
    controller->skipSighting();
    EXPECT_EQ(controller->currentPhase(), Finals3PPhase::kneelingProneMatch);
    EXPECT_FALSE(controller->isDelayPending());
    // Gives a delayed step left over from the pause time to fire; a second start would show both
    // in the announcement count and in the countdown.
    seconds(10);
    EXPECT_EQ(takeSpoken().count(
                  "Twenty-two minutes to fire ten shots in Kneeling and Prone and prepare for Standing... MATCH FIRING START"),
              1);
    // The block lasts 22 minutes, 22 * 60 = 1320 s, and counts from the moment of the skip.
    EXPECT_EQ(controller->timeRemaining(), 1320 - 10) << "the block's countdown was not restarted";
}

// Kneeling and prone have ten shots each, so 7 and 0 fired leave 3 zeros in series 0 and 10 in
// series 1. The zeros come in series order when the shared countdown ends.
TEST_F(Finals3PControllerTest, TheBlockEndsWithZerosForEveryUnfiredKneelingAndProneShot)
{
    struct Case
    {
        int kneeling, prone;
        int zerosSeries0, zerosSeries1;
    };
    for (const Case c : {Case{7, 0, 3, 10}, Case{10, 10, 0, 0}, Case{10, 4, 0, 6}}) {
        SCOPED_TRACE(c.kneeling * 100 + c.prone);
        make();
        toBlock();
        shots(c.kneeling);
        // Prone is reached only through a complete kneeling, and it opens with a sighting; without
        // startProneMatch the shots that follow would count as sighting shots.
        if (c.kneeling == 10) {
            EXPECT_EQ(prompts, QList<RiflePosition>{RiflePosition::prone});
            EXPECT_TRUE(controller->inSighting());
            controller->startProneMatch();
            shots(c.prone);
        }
        takeSpoken();
        advances.clear();
        // No virtual time has passed since the block began, so this ends it exactly.
        seconds(1320);
        EXPECT_EQ(takeSpoken(), (QStringList{"Five minutes", "Thirty seconds", "STOP"}));
        // Parentheses matter: they make a list of that many equal values, while braces would make
        // a list of the two numbers. For 7 and 0 the result is three 0s followed by ten 1s.
        QList<int> expectedSeries(c.zerosSeries0, 0);
        expectedSeries += QList<int>(c.zerosSeries1, 1);
        EXPECT_EQ(zeroShotField(zeros, "seriesIndex"), expectedSeries);
        // Unlike in the 10 m final, the zeros of the block all carry shot index 0; the series
        // index alone tells them apart.
        EXPECT_EQ(zeroShotField(zeros, "shotIndex"), QList<int>(expectedSeries.size(), 0));
        EXPECT_EQ(advances, QList<int>{1}) << "sent also when prone was complete";
        EXPECT_TRUE(controller->isBreak());
        EXPECT_TRUE(controller->isTimeUp());
        EXPECT_EQ(controller->timeRemaining(), 120);
        // The timer type is built from the text of the phase that follows the break, so a change
        // to that text changes this key too.
        EXPECT_EQ(controller->activeTimerType(), QStringLiteral("stageBreak_Finals3PPhase.standingSeries"));
        seconds(120);
        EXPECT_EQ(advances, (QList<int>{1, 2}));
        EXPECT_EQ(takeSpoken(), (QStringList{"Standing position. Series 1.", "Series 1, LOAD"}));
        EXPECT_EQ(controller->getPhaseInfo(), QStringLiteral("Series 1 \u2014 LOAD"));
    }
}

// Dismissing the prompt and skipping the sighting are different steps: the first leaves prone in
// its sighting, the second opens its match shots. For standing neither skip nor start has an
// effect inside the block.
TEST_F(Finals3PControllerTest, PositionSightingsAreSkippedOrStartedInTheBlock)
{
    toBlock();
    shots(10);
    EXPECT_EQ(controller->getPhaseInfo(), QStringLiteral("Prone \u2014 Sighting"));
    controller->dismissPositionPrompt();
    EXPECT_EQ(controller->kpPosition(), KPBlockPosition::proneSighting);
    shots(3); // prone sighting shots count nothing
    EXPECT_EQ(controller->proneShots(), 0);
    controller->skipPositionSighting();
    EXPECT_EQ(controller->kpPosition(), KPBlockPosition::proneMatch);
    EXPECT_FALSE(controller->inSighting());
    shots(10);
    EXPECT_EQ(controller->kpPosition(), KPBlockPosition::standingSighting);
    EXPECT_EQ(prompts, (QList<RiflePosition>{RiflePosition::prone, RiflePosition::standing}));
    EXPECT_EQ(advances, (QList<int>{1, 2}));
    controller->skipPositionSighting();
    controller->startProneMatch();
    EXPECT_EQ(controller->kpPosition(), KPBlockPosition::standingSighting) << "standing begins with its series";
}

// Runs the final twice to show that switching the stage announcements off removes the speech but
// leaves breaks, zeros, advances and phases as they are.
TEST_F(Finals3PControllerTest, StandingSeriesAndEliminationRunToTheEndWithAndWithoutStageAnnouncements)
{
    for (const bool stages : {true, false}) {
        SCOPED_TRACE(stages);
        announcer->setAnnounceStages(stages);
        make();
        toBlock();
        // The block's 1320 s, the 120 s stage break and the 10 s from LOAD lead to the START of
        // the first standing series. With nothing fired the block leaves 20 zeros.
        seconds(1320 + 120 + 10);
        ASSERT_EQ(controller->currentPhase(), Finals3PPhase::standingSeries);
        takeSpoken();
        shots(5);
        EXPECT_EQ(controller->getPhaseInfo(), QStringLiteral("Break before Series 2"));
        seconds(60 + 10);
        shots(2);
        EXPECT_EQ(controller->getPhaseInfo(), QStringLiteral("Standing Series 2 \u2014 2/5"));
        seconds(250); // series 2 times out: 3 zeros, the stage break to the elimination
        // Skips the block's zeros, 10 for kneeling and 10 for prone. Two of five shots were fired
        // in series index 3, so three zeros follow.
        EXPECT_EQ(zeroShotField(zeros, "seriesIndex").mid(20), (QList<int>{3, 3, 3})) << "after the block's 20";
        EXPECT_EQ(controller->getPhaseInfo(), QStringLiteral("Break before Series 2"));
        seconds(120 + 10);
        ASSERT_EQ(controller->currentPhase(), Finals3PPhase::standingElimination);
        // Each elimination shot is followed by a 30 s break and 10 s from LOAD, so the loop ends
        // at the START of the fourth shot.
        for (int i = 0; i < 3; ++i) {
            shots(1);
            seconds(30 + 10);
        }
        seconds(50); // the fourth elimination shot times out
        EXPECT_EQ(zeros.last().value(QStringLiteral("seriesIndex")).toInt(), 4);
        // The timed-out shot is followed by the same break and LOAD as a fired one, which leads to
        // the fifth and last.
        seconds(30 + 10);
        const QStringList beforeLast = takeSpoken();
        shots(1);
        EXPECT_EQ(controller->currentPhase(), Finals3PPhase::completed);
        EXPECT_FALSE(controller->isBreak());
        EXPECT_EQ(controller->getPhaseInfo(), QStringLiteral("Finals Completed"));
        EXPECT_EQ(advances.mid(advances.size() - 3), (QList<int>{2, 3, 4}));
        if (stages) {
            // Counted since the first standing series began: one START for series 2, one for the
            // first elimination shot, three from the loop and one for the fifth shot.
            EXPECT_EQ(beforeLast.count(QStringLiteral("START")), 6);
            EXPECT_EQ(takeSpoken(), QStringList{"Finals completed!"});
        } else {
            EXPECT_TRUE(beforeLast.isEmpty());
            EXPECT_TRUE(takeSpoken().isEmpty());
        }
    }
}

// The time running out on the fifth elimination shot must complete the final just as a fired shot
// does, with no further break.
TEST_F(Finals3PControllerTest, TheLastEliminationShotTimingOutEndsTheFinal)
{
    toBlock();
    seconds(1320 + 120 + 10);
    shots(5);
    // The 60 s series break and 10 s from LOAD; the 130 s and 40 s below are likewise the 120 s
    // stage break and the 30 s shot break with their LOAD.
    seconds(70);
    shots(5);
    seconds(130);
    for (int i = 0; i < 4; ++i) {
        shots(1);
        seconds(40);
    }
    takeSpoken();
    seconds(50);
    EXPECT_EQ(takeSpoken(), (QStringList{"STOP", "Finals completed!"}));
    EXPECT_EQ(controller->currentPhase(), Finals3PPhase::completed);
    // Four shots were fired, so the timed-out one is counted too.
    EXPECT_EQ(controller->eliminationShots(), 5);
    // A completed final leaves no timer behind on the shared clock.
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST_F(Finals3PControllerTest, NoDelayedStepStartsAfterDisposal)
{
    toBlock();
    seconds(1320 + 120);
    ASSERT_TRUE(controller->isDelayPending()) << "LOAD waits for START";
    controller->dispose();
    seconds(20);
    // Disposal stops the timers but does not reset the command shown: LOAD stays up, and no START
    // replaces it.
    EXPECT_TRUE(controller->isLoadCommand());
    EXPECT_EQ(controller->activeTimerType(), QStringLiteral("none"));
    EXPECT_EQ(clock->pendingTimers(), 0);
}

// --- The three-positions qualification ----------------------------------------------------------

TEST(Rifle3PShotsPerPosition, AThirdOfTheMatchWithinTenAndTwenty)
{
    // A third of the match, held between 10 and 20: 24 / 3 = 8 is raised to 10, 90 / 3 = 30 is cut
    // to 20, and 45 / 3 = 15 stays.
    const std::pair<int, int> table[] = {{60, 20}, {30, 10}, {24, 10}, {90, 20}, {45, 15}};
    for (const auto &[total, perPosition] : table)
        EXPECT_EQ(Rifle3PController::shotsPerPositionFor(total), perPosition) << total;
}

// The controller is a plain member built before SetUp runs, so it takes nothing the base fixture
// makes there; the base is needed for delivering queued signals.
class Rifle3PControllerTest : public FinalsClockTest
{
protected:
    Rifle3PController controller;
};

// Takes a match of 10 shots per position through its three positions and records the signals in
// one list, so that their order can be checked as well as their number.
TEST_F(Rifle3PControllerTest, PositionsFollowEachOtherWithTheirSightingPrompts)
{
    QStringList events;
    QObject::connect(&controller, &Rifle3PController::positionChanged,
                     [&](RiflePosition p) { events << "position " + displayName(p); });
    QObject::connect(&controller, &Rifle3PController::phaseChanged,
                     [&](Position3PPhase p) { events << "phase " + displayName(p); });
    QObject::connect(&controller, &Rifle3PController::sightingPromptRequested,
                     [&](RiflePosition p) { events << "prompt " + displayName(p); });
    QObject::connect(&controller, &Rifle3PController::matchCompleted, [&] { events << "complete"; });
    QSignalSpy changes(&controller, &Rifle3PController::stateChanged);

    controller.initializeMatch(10);
    // onShotReceived returns true when the shot completes its position; a sighting shot returns
    // false and is added to the sighting count instead.
    EXPECT_FALSE(controller.onShotReceived(9.0)); // the opening sighting
    EXPECT_EQ(controller.state().positionSightingCounts.value(RiflePosition::kneeling), 1);
    changes.clear();
    controller.endInitialSighting();
    controller.endInitialSighting();
    // The second call changes nothing, so it sends no stateChanged. That signal is counted before
    // deliver(), so it arrives at once, while the events in the list are queued.
    EXPECT_EQ(changes.count(), 1);
    deliver();
    EXPECT_EQ(events, QStringList{"phase Match"});
    events.clear();

    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(controller.onShotReceived(10.0));
    EXPECT_TRUE(controller.onShotReceived(10.5));
    EXPECT_EQ(controller.state().currentPosition, RiflePosition::prone);
    EXPECT_TRUE(controller.state().showSkipSightingPrompt);
    EXPECT_TRUE(events.isEmpty()) << "events come after the step";
    deliver();
    EXPECT_EQ(events, (QStringList{"position Prone", "phase Sighting", "prompt Prone"}));
    // Nine shots of 10.0 and one of 10.5 give 100.5; the 9.0 fired in the opening sighting is not
    // in the score.
    EXPECT_DOUBLE_EQ(controller.state().positionScores.value(RiflePosition::kneeling), 100.5);

    // Dismissing hides the prompt but leaves the position in its sighting; match shots count only
    // after startMatchPhase or skipSighting.
    controller.dismissSightingPrompt();
    EXPECT_EQ(controller.state().currentPhase, Position3PPhase::sighting);
    EXPECT_TRUE(controller.inSighting());
    controller.startMatchPhase();
    EXPECT_FALSE(controller.inSighting());
    for (int i = 0; i < 10; ++i)
        controller.onShotReceived(9.0);
    controller.skipSighting();
    // One shot more than the position holds: it still counts, giving 10 + 10 + 11 = 31 shots in
    // total and 11 * 8.0 = 88.0 for standing.
    for (int i = 0; i < 11; ++i)
        controller.onShotReceived(8.0);
    deliver();
    EXPECT_EQ(controller.state().currentPosition, RiflePosition::standing);
    EXPECT_EQ(controller.state().totalMatchShots, 31);
    EXPECT_EQ(controller.state().shotsInPosition, 11);
    EXPECT_DOUBLE_EQ(controller.state().positionScores.value(RiflePosition::standing), 88.0);
    EXPECT_EQ(events.count(QStringLiteral("complete")), 2) << "one for the tenth standing shot, one past it";
}

// A stored match taken up where it stopped: the position and its count come from the match shots
// filed, the sighting of a position whose predecessor is complete keeps its prompt until that
// sighting has shots, and the match then runs on to its last standing shot.
TEST_F(Rifle3PControllerTest, AResumedMatchStandsWhereItsStoredShotsLeftIt)
{
    struct Row
    {
        const char *name;
        int perPosition;
        int fired;
        bool openingSighting; // the match clock is still in the opening sighting
        bool sightingBegun;   // the series of the next shot already holds sighting shots
        RiflePosition position;
        Position3PPhase phase;
        int inPosition;
        bool initialSighting;
        bool prompt;
    };
    using P = RiflePosition;
    using Ph = Position3PPhase;
    // The position is the filed shots divided by the shots per position: 35 at 20 each is prone
    // with 15, and 40 is standing with none and so in its sighting. The prompt shows at such a
    // boundary unless sighting shots exist already. Filed match shots outweigh the opening
    // sighting flag, and a full match stays in standing at its last count.
    const Row rows[] = {
        {"the opening sighting", 20, 0, true, true, P::kneeling, Ph::sighting, 0, true, false},
        {"the opening sighting over, nothing fired", 20, 0, false, true, P::kneeling, Ph::match, 0, false, false},
        {"inside kneeling", 10, 8, false, false, P::kneeling, Ph::match, 8, false, false},
        {"kneeling complete", 10, 10, false, false, P::prone, Ph::sighting, 0, false, true},
        {"the prone sighting begun", 10, 10, false, true, P::prone, Ph::sighting, 0, false, false},
        {"inside prone", 20, 35, false, false, P::prone, Ph::match, 15, false, false},
        {"prone complete", 20, 40, false, false, P::standing, Ph::sighting, 0, false, true},
        {"inside standing", 20, 45, false, false, P::standing, Ph::match, 5, false, false},
        {"every shot in", 10, 30, false, false, P::standing, Ph::match, 10, false, false},
        {"shots filed while the clock shows sighting", 10, 4, true, false, P::kneeling, Ph::match, 4, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Rifle3PController resumed;
        QStringList events;
        QObject::connect(&resumed, &Rifle3PController::sightingPromptRequested,
                         [&](RiflePosition p) { events << "prompt " + displayName(p); });
        QObject::connect(&resumed, &Rifle3PController::matchCompleted, [&] { events << "complete"; });
        QList<double> scores;
        QMap<RiflePosition, double> expectedScores;
        for (int i = 0; i < row.fired; ++i) {
            scores << 9.0 + (i % 10) / 10.0;
            // Integer division picks the position, 35 / 20 = 1 being prone; the cast relies on the
            // enum running kneeling, prone, standing from 0. The scores vary from 9.0 to 9.9, so a
            // shot put in the wrong position is likely to show in the sums.
            expectedScores[RiflePosition(std::min(i / row.perPosition, 2))] += scores.last();
        }
        resumed.resumeMatch(row.perPosition, scores, row.openingSighting, row.sightingBegun);
        const Rifle3PState &state = resumed.state();
        EXPECT_EQ(state.shotsPerPosition, row.perPosition);
        EXPECT_EQ(state.currentPosition, row.position);
        EXPECT_EQ(state.currentPhase, row.phase);
        EXPECT_EQ(state.shotsInPosition, row.inPosition);
        EXPECT_EQ(state.totalMatchShots, row.fired);
        EXPECT_EQ(state.isInitialSighting, row.initialSighting);
        EXPECT_EQ(state.showSkipSightingPrompt, row.prompt);
        EXPECT_EQ(resumed.inSighting(), row.phase == Ph::sighting);
        // Sums of decimals are compared with a small tolerance; a position without shots reads as
        // 0.0 on the expected side.
        for (const RiflePosition p : {P::kneeling, P::prone, P::standing})
            EXPECT_NEAR(state.positionScores.value(p), expectedScores.value(p), 1e-9) << displayName(p).toStdString();
        deliver();
        // A resume sends the prompt signal just where the state shows a prompt, and it does not
        // announce completion, not even for a match that is already full.
        EXPECT_EQ(events, row.prompt ? QStringList{"prompt " + displayName(row.position)} : QStringList{});
        events.clear();

        // On to the end as a live match goes: each position's match after its sighting.
        resumed.endInitialSighting();
        // Shots received in a sighting do not raise the total, so the loop has to start the match
        // phase at each new position, or it would not end.
        while (resumed.state().totalMatchShots < 3 * row.perPosition) {
            if (resumed.inSighting())
                resumed.startMatchPhase();
            resumed.onShotReceived(10.0);
        }
        deliver();
        EXPECT_EQ(resumed.state().currentPosition, P::standing);
        EXPECT_EQ(resumed.state().shotsInPosition, row.perPosition);
        // Completion is announced once, by the shot that fills standing; the row with 30 of 30
        // fires nothing here and so sends none.
        EXPECT_EQ(events.count(QStringLiteral("complete")), row.fired < 3 * row.perPosition ? 1 : 0);
    }
}
