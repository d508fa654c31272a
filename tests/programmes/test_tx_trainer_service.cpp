// The TX Trainer service on a real database: judging, the ladder, certificates, restoring and the
// faults of reading, overlapping and ending twice.

#include "programme_database_test.h"

#include "data/programme_store.h"
#include "programmes/tx_trainer/tx_trainer_service.h"
#include "programmes/tx_trainer/tx_trainer_certificates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

Shot shotOf(double decimalScore)
{
    Shot shot;
    shot.decimalScore = decimalScore;
    shot.score = int(std::floor(decimalScore));
    shot.type = ShotType::match;
    return shot;
}

class TXTrainerServiceTest : public ProgrammeDatabaseTest
{
protected:
    void SetUp() override
    {
        ProgrammeDatabaseTest::SetUp();
        service = std::make_unique<TXTrainerService>(db->programmes());
    }
    void TearDown() override
    {
        service.reset();
        ProgrammeDatabaseTest::TearDown();
    }

    bool init(EventType event = EventType::airPistol10m) { return runTask(service->initializeForPlayer(QStringLiteral("p1"), event)); }

    // Starts an attempt of scoring session `sessionId` at the player's current stage.
    void start(const QString &sessionId)
    {
        ASSERT_TRUE(service->progress());
        ASSERT_TRUE(runTask(service->startSession(sessionId, service->progress()->currentStage)));
    }

    // Judges every score, then completes the attempt; answers the outcome.
    bool play(const QString &sessionId, const std::vector<double> &scores)
    {
        start(sessionId);
        for (double score : scores)
            runTask(service->processShot(shotOf(score)));
        clock->advance(60000);
        return runTask(service->completeSession());
    }

    // A clean 60-shot attempt at 10.0 or a lost one (a failed first shot).
    bool win(const QString &sessionId) { return play(sessionId, std::vector<double>(60, 10.0)); }
    bool lose(const QString &sessionId) { return play(sessionId, {1.0}); }

    std::optional<TXTrainerCertificate> certificate()
    {
        return runTask(service->generateCertificate(*service->session(), *service->progress(), std::nullopt));
    }

    int certificatesStored() { return scalar(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_certificates")).toInt(); }

    // Puts the player at `stage` in 10 m air pistol with every stage up to it unlocked.
    void seedStage(TXTrainerStage stage, int streak = 0)
    {
        TXTrainerProgress progress = TXTrainerProgress::newPlayer(EventType::airPistol10m, QStringLiteral("p1"));
        TXTrainerProgressChanges changes;
        StageDates<TXTrainerStage> unlocked = progress.stageUnlockedAt;
        for (TXTrainerStage s : allStages<TXTrainerStage>()) {
            if (s <= stage)
                unlocked[s] = clock->now();
        }
        changes.currentStage = stage;
        changes.currentStreak = streak;
        changes.stageUnlockedAt = unlocked;
        runTask(db->programmes().insert(progress.copyWith(changes)));
        ASSERT_TRUE(init());
    }

    std::unique_ptr<TXTrainerService> service;
};

// --- Judging -------------------------------------------------------------------------------------

TEST_F(TXTrainerServiceTest, ShotsAreJudgedAgainstTheStageThresholdAndStoredWithTheAttempt)
{
    seedStage(TXTrainerStage::pro);
    start(QStringLiteral("s1"));

    struct Case
    {
        double score;
        bool passed;
        bool ended;
        bool dialog;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {9.0, true, false, false, std::nullopt}, // exactly the threshold passes
        {10.4, true, false, false, std::nullopt},
        {8.9, false, true, true, QStringLiteral("Shot failed to meet threshold")},
        {std::numeric_limits<double>::quiet_NaN(), false, false, false, QStringLiteral("Additional failed shot")},
        {8.0, false, false, false, QStringLiteral("Additional failed shot")},
    };
    for (const Case &c : cases) {
        const TXTrainerShotResult result = runTask(service->processShot(shotOf(c.score)));
        EXPECT_EQ(result.passed, c.passed) << c.score;
        EXPECT_EQ(result.sessionEnded, c.ended) << c.score;
        EXPECT_EQ(result.showFailureDialog, c.dialog) << c.score;
        EXPECT_EQ(result.message, c.message) << c.score;
        EXPECT_EQ(result.threshold, 9.0);
    }
    const auto stored = runTask(db->programmes().getAttempt<TXTrainerSession>(QStringLiteral("s1_tx_trainer")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->shotResults, service->session()->shotResults);
    EXPECT_EQ(stored->totalShots, 5);
    EXPECT_EQ(stored->successfulShots, 2);
    EXPECT_EQ(stored->failedShots, 3);
    EXPECT_EQ(stored->shotResults, (QList<bool>{true, true, false, false, false}));
    EXPECT_EQ(stored->failureReason, QStringLiteral("Shot 5: 8.0 < 9.0"));
}

TEST_F(TXTrainerServiceTest, ChampionFailuresSayTheChampionRequirement)
{
    seedStage(TXTrainerStage::champion);
    start(QStringLiteral("s1"));
    const TXTrainerShotResult result = runTask(service->processShot(shotOf(8.9)));
    EXPECT_TRUE(result.showFailureDialog);
    EXPECT_EQ(result.message, QStringLiteral("Shot failed Champion per-shot requirement"));
}

// Without an attempt, or for a shot of another scoring session, nothing is judged or stored.
TEST_F(TXTrainerServiceTest, ShotsWithoutTheirAttemptAreErrorsAndChangeNothing)
{
    ASSERT_TRUE(init());
    TXTrainerShotResult result = runTask(service->processShot(shotOf(10.0)));
    EXPECT_TRUE(result.sessionEnded);
    EXPECT_FALSE(result.showFailureDialog);
    EXPECT_EQ(result.message, QStringLiteral("Error processing shot: No active TX Trainer session"));
    EXPECT_FALSE(result.score);
    EXPECT_FALSE(runTask(service->completeSession()));

    start(QStringLiteral("s1"));
    result = runTask(service->processShot(shotOf(10.0), QStringLiteral("other")));
    EXPECT_TRUE(result.message->startsWith(QStringLiteral("Error processing shot: ")));
    EXPECT_EQ(service->session()->totalShots, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT totalShots FROM tx_trainer_sessions")).toInt(), 0);
}

// Shots that arrive before the one before them is stored are each judged, in order, and the end
// of the attempt waits for them: a failed shot among them is never lost.
TEST_F(TXTrainerServiceTest, OverlappingShotsAreAllJudgedInOrderBeforeTheEnd)
{
    ASSERT_TRUE(init());
    start(QStringLiteral("s1"));
    std::vector<std::optional<TXTrainerShotResult>> results(3);
    std::optional<bool> outcome;
    auto judge = [&](int i, double score) -> QCoro::Task<> { results[i] = co_await service->processShot(shotOf(score)); };
    auto complete = [&]() -> QCoro::Task<> { outcome = co_await service->completeSession(); };
    // All four asked for within one turn of the event loop.
    QCoro::Task<> a = judge(0, 10.0);
    QCoro::Task<> b = judge(1, 2.0);
    QCoro::Task<> c = judge(2, 10.0);
    QCoro::Task<> d = complete();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(results[0]->passed);
    EXPECT_TRUE(results[1]->showFailureDialog);
    EXPECT_TRUE(results[2]->passed);
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(service->session()->shotScores, (QList<double>{10.0, 2.0, 10.0}));
    EXPECT_EQ(service->progress()->totalLosses, 1);
    EXPECT_EQ(service->pendingWork(), 0);
}

// --- Ending attempts and the ladder --------------------------------------------------------------

// An ended attempt keeps its outcome: later shots are not added and a second end is no second
// loss, whichever way the match ends.
TEST_F(TXTrainerServiceTest, AnEndedAttemptIsNeverJudgedOrEndedAgain)
{
    ASSERT_TRUE(init());
    EXPECT_FALSE(lose(QStringLiteral("s1")));
    ASSERT_TRUE(service->sessionEnded());
    const TXTrainerSession ended = *service->session();

    const TXTrainerShotResult later = runTask(service->processShot(shotOf(10.0)));
    EXPECT_TRUE(later.passed);
    EXPECT_FALSE(later.showFailureDialog);
    EXPECT_FALSE(runTask(service->completeSession()));
    EXPECT_FALSE(runTask(service->expireSession()));

    EXPECT_EQ(*service->session(), ended);
    EXPECT_EQ(ended.failureReason, QStringLiteral("Session completed with failures"));
    EXPECT_EQ(service->progress()->totalLosses, 1);
    EXPECT_EQ(service->progress()->totalSessions, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT totalShots FROM tx_trainer_sessions")).toInt(), 1);
}

TEST_F(TXTrainerServiceTest, TimeOutEndsTheAttemptAsOneLoss)
{
    seedStage(TXTrainerStage::amateur, 2);
    start(QStringLiteral("s1"));
    for (int i = 0; i < 59; ++i)
        runTask(service->processShot(shotOf(10.0)));
    EXPECT_TRUE(runTask(service->expireSession()));
    EXPECT_TRUE(service->sessionEnded());
    EXPECT_FALSE(service->session()->isSuccess);
    EXPECT_EQ(service->progress()->currentStreak, 0);
    EXPECT_EQ(service->progress()->totalLosses, 1);
    EXPECT_EQ(service->progress()->currentStage, TXTrainerStage::amateur);
    EXPECT_FALSE(runTask(service->expireSession()));
    EXPECT_EQ(service->progress()->totalLosses, 1);
}

// The whole-number parts decide a 10 m air pistol champion total; the decimal total decides in
// 10 m air rifle, one decimal as shown.
TEST_F(TXTrainerServiceTest, ChampionTotalsAreSummedByTheEventsScoring)
{
    struct Case
    {
        EventType event;
        int high;
        double highScore;
        double lowScore;
        bool success;
    };
    const Case cases[] = {
        {EventType::airPistol10m, 45, 10.0, 9.9, true},  // parts 450 + 135 = 585
        {EventType::airPistol10m, 44, 10.0, 9.9, false}, // parts 584, decimal 598.4
        {EventType::airRifle10m, 20, 10.6, 10.5, true},  // 632.0
        {EventType::airRifle10m, 19, 10.6, 10.5, false}, // 631.9
    };
    int n = 0;
    for (const Case &c : cases) {
        TXTrainerProgress progress = TXTrainerProgress::newPlayer(c.event, QStringLiteral("p1"));
        TXTrainerProgressChanges changes;
        StageDates<TXTrainerStage> unlocked = progress.stageUnlockedAt;
        unlocked[TXTrainerStage::champion] = clock->now();
        changes.currentStage = TXTrainerStage::champion;
        changes.stageUnlockedAt = unlocked;
        runTask(db->programmes().updateProgress(progress.copyWith(changes)));
        ASSERT_TRUE(init(c.event));
        std::vector<double> scores(60, c.lowScore);
        std::fill_n(scores.begin(), c.high, c.highScore);
        EXPECT_EQ(play(QStringLiteral("s%1").arg(++n), scores), c.success) << valueName(c.event).toStdString() << c.high;
    }
}

// Each stage's wins, streaks, advancement and certificates through a run of outcomes.
TEST_F(TXTrainerServiceTest, TheLadderClimbsOnStreaksAndIssuesItsCertificates)
{
    ASSERT_TRUE(init());
    // Beginner: the first win advances and earns the stage certificate.
    EXPECT_TRUE(win(QStringLiteral("b1")));
    EXPECT_EQ(service->lastOutcome()->advanced, true);
    EXPECT_EQ(service->progress()->currentStage, TXTrainerStage::amateur);
    EXPECT_EQ(service->progress()->currentStreak, 0);
    EXPECT_TRUE(service->progress()->isStageUnlocked(TXTrainerStage::amateur));
    auto issued = certificate();
    ASSERT_TRUE(issued);
    EXPECT_EQ(issued->certificateType, TXTrainerCertificates::kStageCompletion);
    EXPECT_EQ(issued->stage, TXTrainerStage::beginner);
    EXPECT_EQ(issued->tarvex, 60);

    // Amateur: W, L, W, W reaches 3 wins with a streak of 2: a certificate, no advance.
    const char *const amateur[] = {"W", "L", "W", "W"};
    int n = 0;
    for (const char *outcome : amateur) {
        const QString id = QStringLiteral("a%1").arg(++n);
        if (QLatin1String(outcome) == QLatin1String("W"))
            EXPECT_TRUE(win(id));
        else
            EXPECT_FALSE(lose(id));
    }
    EXPECT_EQ(service->progress()->getWinsForStage(TXTrainerStage::amateur), 3);
    EXPECT_EQ(service->progress()->currentStreak, 2);
    EXPECT_EQ(service->progress()->currentStage, TXTrainerStage::amateur);
    EXPECT_FALSE(service->lastOutcome()->advanced);
    issued = certificate();
    ASSERT_TRUE(issued);
    EXPECT_EQ(issued->stage, TXTrainerStage::amateur);
    // The next win advances (streak 3) and earns nothing (4 wins).
    EXPECT_TRUE(win(QStringLiteral("a5")));
    EXPECT_TRUE(service->lastOutcome()->advanced);
    EXPECT_EQ(service->progress()->currentStage, TXTrainerStage::pro);
    EXPECT_FALSE(certificate());

    // Pro: the fifth win answers the pro certificate and stores the champion unlock beside it.
    const int before = certificatesStored();
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(win(QStringLiteral("p%1").arg(i)));
    issued = certificate();
    ASSERT_TRUE(issued);
    EXPECT_EQ(issued->stage, TXTrainerStage::pro);
    EXPECT_EQ(certificatesStored(), before + 2);
    EXPECT_EQ(service->progress()->currentStage, TXTrainerStage::champion);

    // Champion: the streak grows past 10; the 10th and 11th wins each earn an olympic certificate.
    for (int i = 1; i <= 11; ++i) {
        EXPECT_TRUE(win(QStringLiteral("c%1").arg(i)));
        const auto olympic = certificate();
        EXPECT_EQ(olympic.has_value(), i >= 10) << i;
        if (olympic) {
            EXPECT_EQ(olympic->certificateType, TXTrainerCertificates::kOlympicCompletion);
        }
    }
    EXPECT_EQ(service->progress()->currentStreak, 11);
    EXPECT_EQ(service->progress()->currentStage, TXTrainerStage::champion);
    EXPECT_EQ(service->progress()->getBestStreakForStage(TXTrainerStage::champion), 11);
    const auto all = runTask(service->getCertificates());
    EXPECT_EQ(all.size(), certificatesStored());
}

// A clean attempt ended early counts as a win but earns no certificate.
TEST_F(TXTrainerServiceTest, ShortCleanAttemptsEarnNoCertificate)
{
    ASSERT_TRUE(init());
    EXPECT_TRUE(play(QStringLiteral("s1"), std::vector<double>(40, 10.0)));
    EXPECT_EQ(service->progress()->totalWins, 1);
    EXPECT_FALSE(certificate());
    EXPECT_EQ(certificatesStored(), 0);
}

TEST_F(TXTrainerServiceTest, LockedStagesStartNothing)
{
    ASSERT_TRUE(init());
    EXPECT_FALSE(runTask(service->startSession(QStringLiteral("s1"), TXTrainerStage::pro)));
    EXPECT_FALSE(service->session());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_sessions")).toInt(), 0);
    EXPECT_TRUE(sawLine(QStringLiteral("Failed to start TX Trainer session: Stage Pro is not unlocked")));
}

// A progress written differently from what the service wrote is reported, and the attempt's real
// outcome still stands.
TEST_F(TXTrainerServiceTest, AReadBackMismatchIsLoggedAndTheOutcomeStands)
{
    ASSERT_TRUE(init());
    exec(QStringLiteral("CREATE TRIGGER skew AFTER UPDATE ON tx_trainer_progress BEGIN "
                        "UPDATE tx_trainer_progress SET currentStreak = 7 WHERE id = NEW.id AND currentStreak != 7; END"));
    EXPECT_TRUE(play(QStringLiteral("s1"), std::vector<double>(60, 10.0)));
    EXPECT_TRUE(sawLine(QStringLiteral("DB verification failed: streak: saved=7, expected=0")));
    EXPECT_TRUE(service->session()->isSuccess);
}

// --- Loading and restoring -----------------------------------------------------------------------

// A stored progress that cannot be read is never replaced by a fresh one; a missing one is
// created; a stored one is loaded.
TEST_F(TXTrainerServiceTest, ProgressIsCreatedOnlyWhereNoneIsStored)
{
    ASSERT_TRUE(init());
    EXPECT_EQ(service->progress()->currentStage, TXTrainerStage::beginner);
    EXPECT_TRUE(sawLine(QStringLiteral("Created new TX Trainer progress for player p1")));
    exec(QStringLiteral("UPDATE tx_trainer_progress SET currentStage = 'pro', totalWins = 9"));
    TXTrainerService other(db->programmes());
    ASSERT_TRUE(runTask(other.initializeForPlayer(QStringLiteral("p1"), EventType::airPistol10m)));
    EXPECT_EQ(other.progress()->currentStage, TXTrainerStage::pro);

    exec(QStringLiteral("UPDATE tx_trainer_progress SET currentStreak = 'damaged'"));
    TXTrainerService third(db->programmes());
    EXPECT_FALSE(runTask(third.initializeForPlayer(QStringLiteral("p1"), EventType::airPistol10m)));
    EXPECT_FALSE(third.progress());
    EXPECT_TRUE(sawLine(QStringLiteral("Failed to initialize TX Trainer: ")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT totalWins FROM tx_trainer_progress")).toInt(), 9);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_progress")).toInt(), 1);

    exec(QStringLiteral("ALTER TABLE tx_trainer_progress RENAME TO gone"));
    EXPECT_FALSE(runTask(third.initializeForPlayer(QStringLiteral("p1"), EventType::airPistol10m)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT totalWins FROM gone")).toInt(), 9);
}

// A resumed match takes back its own attempt, never the newest unfinished one of the player, and
// its next shot lands in that attempt's row.
TEST_F(TXTrainerServiceTest, RestoringTakesTheScoringSessionsOwnAttempt)
{
    ASSERT_TRUE(init());
    start(QStringLiteral("older"));
    for (int i = 0; i < 31; ++i)
        runTask(service->processShot(shotOf(10.0)));
    clock->advance(3600000);
    start(QStringLiteral("newer"));
    runTask(service->processShot(shotOf(10.0)));

    TXTrainerService resumed(db->programmes());
    runTask(resumed.restoreSessionState(QStringLiteral("older")));
    ASSERT_TRUE(resumed.session());
    EXPECT_EQ(resumed.session()->id, QStringLiteral("older_tx_trainer"));
    EXPECT_TRUE(resumed.isActive());
    EXPECT_TRUE(resumed.progress());
    runTask(resumed.processShot(shotOf(10.0), QStringLiteral("older")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT totalShots FROM tx_trainer_sessions WHERE id = 'older_tx_trainer'")).toInt(), 32);
    EXPECT_EQ(scalar(QStringLiteral("SELECT totalShots FROM tx_trainer_sessions WHERE id = 'newer_tx_trainer'")).toInt(), 1);

    TXTrainerService none(db->programmes());
    runTask(none.restoreSessionState(QStringLiteral("missing")));
    EXPECT_FALSE(none.session());
    EXPECT_FALSE(none.isActive());
}

} // namespace
