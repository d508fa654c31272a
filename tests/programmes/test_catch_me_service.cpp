// The Rediz Id service on a real database with a seeded random source: the virtual shots, the
// chase to the target, elimination at the first shot that makes the target unreachable, the
// ladder and certificates, and failures that are errors rather than outcomes.

#include "programme_database_test.h"

#include "data/programme_store.h"
#include "programmes/rediz_id/catch_me_service.h"
#include "core/random_source.h"
#include "programmes/rediz_id/catch_me_certificates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Shot shooterShot(double decimal)
{
    Shot shot;
    shot.decimalScore = decimal;
    shot.score = int(std::floor(decimal));
    shot.type = ShotType::match;
    return shot;
}

class CatchMeServiceTest : public ProgrammeDatabaseTest
{
protected:
    void SetUp() override
    {
        ProgrammeDatabaseTest::SetUp();
        service = std::make_unique<CatchMeService>(db->programmes(), random);
    }
    void TearDown() override
    {
        service.reset();
        ProgrammeDatabaseTest::TearDown();
    }

    bool init(EventType event = EventType::airPistol10m)
    {
        return runTask(service->initializeForPlayer(QStringLiteral("p1"), event));
    }
    // Starts an attempt at the current stage and plays its virtual shots.
    void startAndPlayVirtualShots(const QString &sessionId)
    {
        ASSERT_TRUE(service->progress());
        const auto shots = runTask(service->startSession(sessionId, service->progress()->currentStage));
        ASSERT_TRUE(shots);
        for (const Shot &shot : *shots) {
            const CatchMeShotResult result = runTask(service->processShot(shot, true));
            ASSERT_FALSE(result.gameOver || result.reached || result.sessionEnded || result.failed);
        }
    }
    // The shooter's shots up to the 60th, each `score`.
    CatchMeShotResult fireRest(double score)
    {
        CatchMeShotResult last;
        while (service->session() && service->session()->totalShots < 60)
            last = runTask(service->processShot(shooterShot(score), false));
        return last;
    }

    RandomSource random{20260301};
    std::unique_ptr<CatchMeService> service;
};

// Virtual scores are the face's own scores of their drawn positions: one decimal from 1.0 to
// 10.9 for air rifle, whole numbers from 1 to 10 otherwise; their counts keep to the stage's range.
TEST_F(CatchMeServiceTest, VirtualShotsKeepToTheirEventsScoresAndTheStagesCounts)
{
    for (EventType event : {EventType::airRifle10m, EventType::airPistol10m}) {
        for (CatchMeStage stage : allStages<CatchMeStage>()) {
            const CatchMeVirtualShots set = service->generateVirtualShots(event, stage, 200, 500.0);
            const QList<Shot> shots = CatchMeService::createVirtualShotObjects(set, event);
            for (int i = 0; i < 200; ++i) {
                const double v = set.scores[i];
                EXPECT_GE(v, 1.0);
                EXPECT_LE(v, event == EventType::airRifle10m ? 10.9 : 10.0);
                EXPECT_DOUBLE_EQ(v * 10, std::round(v * 10));
                if (event != EventType::airRifle10m) {
                    EXPECT_EQ(v, std::floor(v));
                }
                // The shot fired is scored where the score was verified.
                EXPECT_EQ(event == EventType::airRifle10m ? shots[i].decimalScore : double(shots[i].score), v);
            }
        }
    }
    ASSERT_TRUE(init());
    for (int i = 0; i < 40; ++i) {
        const auto shots = runTask(service->startSession(QStringLiteral("s%1").arg(i), CatchMeStage::beginner));
        ASSERT_TRUE(shots);
        EXPECT_GE(shots->size(), 7);
        EXPECT_LE(shots->size(), 12);
        EXPECT_EQ(service->session()->virtualShotCount, shots->size());
    }
    EXPECT_FALSE(runTask(service->startSession(QStringLiteral("x"), CatchMeStage::amateur)));
}

// Tens after the virtual shots reach the target; the 60th shot ends the attempt, which is won,
// advances beginner and earns the stage certificate with the attempt's duration.
TEST_F(CatchMeServiceTest, AChaseThatReachesTheTargetWinsAndAdvances)
{
    ASSERT_TRUE(init());
    EXPECT_EQ(service->status().message, QStringLiteral("Ready - Stage: Beginner"));
    startAndPlayVirtualShots(QStringLiteral("s1"));
    const CatchMeSession started = *service->session();
    bool reachedSeen = false;
    while (service->session()->totalShots < 60) {
        const CatchMeShotResult r = runTask(service->processShot(shooterShot(10.0), false));
        EXPECT_FALSE(r.gameOver);
        EXPECT_EQ(r.reached, r.total >= r.target);
        EXPECT_EQ(r.sessionEnded, r.remaining == 0);
        if (r.reached) {
            EXPECT_EQ(r.needAvg, 0.0);
        }
        reachedSeen |= r.reached;
    }
    EXPECT_TRUE(reachedSeen);
    EXPECT_EQ(service->session()->shooterShots, 60 - started.virtualShotCount);
    clock->advance(90000);
    const CatchMeCompletion end = runTask(service->completeSession());
    EXPECT_EQ(end, (CatchMeCompletion{true, false, true, 0}));
    EXPECT_FALSE(service->session());
    ASSERT_TRUE(service->endedSession());
    EXPECT_EQ(service->progress()->currentStage, CatchMeStage::amateur);
    const auto issued = runTask(service->generateCertificate(*service->endedSession(), *service->progress(), std::nullopt));
    ASSERT_TRUE(issued);
    EXPECT_EQ(issued->certificateType, CatchMeCertificates::kStageCompletion);
    EXPECT_EQ(issued->sessionDuration, std::chrono::milliseconds(90000));
    EXPECT_EQ(issued->tarvex, 60 - started.virtualShotCount);
    // An ended attempt counts nothing more and is not ended again.
    EXPECT_TRUE(runTask(service->processShot(shooterShot(10.0), false)).failed);
    EXPECT_TRUE(runTask(service->completeSession()).failed);
    EXPECT_EQ(service->progress()->totalSessions, 1);
}

// Zeros after the virtual shots: elimination comes at the first shot after which even tens
// cannot reach the target, not before, and the completion is one loss.
TEST_F(CatchMeServiceTest, EliminationComesAtTheFirstShotThatMakesTheTargetUnreachable)
{
    ASSERT_TRUE(init());
    startAndPlayVirtualShots(QStringLiteral("s1"));
    const double deficit = service->session()->targetScore - service->session()->virtualTotalAll();
    CatchMeShotResult r;
    do {
        r = runTask(service->processShot(shooterShot(0.0), false));
        if (!r.gameOver) {
            EXPECT_LE(deficit, 10.0 * r.remaining) << r.remaining;
        }
    } while (!r.gameOver && r.remaining > 0);
    ASSERT_TRUE(r.gameOver);
    EXPECT_TRUE(r.sessionEnded);
    EXPECT_GT(deficit, 10.0 * r.remaining);
    EXPECT_TRUE(service->session()->isGameOver);
    EXPECT_EQ(service->session()->failureReason,
              QStringLiteral("Mathematically eliminated after %1 shots").arg(60 - r.remaining));
    const CatchMeCompletion end = runTask(service->completeSession());
    EXPECT_EQ(end, (CatchMeCompletion{false, false, false, 0}));
    EXPECT_EQ(service->progress()->totalLosses, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT failureReason FROM catch_me_sessions")).toString(),
              QStringLiteral("Mathematically eliminated"));
}

// A write that fails is an error of its own: the shot is not counted and nothing ends; a win
// whose progress write or read-back fails stays a win.
TEST_F(CatchMeServiceTest, FailuresToStoreAreErrorsNotOutcomes)
{
    ASSERT_TRUE(init(EventType::airRifle10m));
    startAndPlayVirtualShots(QStringLiteral("s1"));
    const int before = service->session()->totalShots;
    exec(QStringLiteral("CREATE TRIGGER fail_attempt BEFORE UPDATE ON catch_me_sessions "
                        "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const CatchMeShotResult failed = runTask(service->processShot(shooterShot(10.9), false));
    EXPECT_EQ(failed, CatchMeShotResult::error());
    EXPECT_FALSE(failed.gameOver || failed.sessionEnded);
    EXPECT_EQ(service->session()->totalShots, before);
    exec(QStringLiteral("DROP TRIGGER fail_attempt"));
    fireRest(10.9);
    EXPECT_EQ(service->session()->totalShots, 60);

    exec(QStringLiteral("CREATE TRIGGER bend_progress AFTER UPDATE ON catch_me_progress "
                        "BEGIN UPDATE catch_me_progress SET totalWins = totalWins + 100; END"));
    const CatchMeCompletion end = runTask(service->completeSession());
    EXPECT_TRUE(end.won);
    EXPECT_TRUE(end.failed);
    EXPECT_EQ(service->endedSession()->isSuccess, true);
    EXPECT_EQ(service->progress()->totalLosses, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT isSuccess FROM catch_me_sessions")).toInt(), 1);
}

// A progress that cannot be read is never replaced; a damaged unlock map keeps the stage reached.
TEST_F(CatchMeServiceTest, ProgressThatCannotBeReadIsNeverReplaced)
{
    exec(QStringLiteral("INSERT INTO catch_me_progress (id, playerId, eventType, currentStage, currentStreak, "
                        "lastPlayed, createdAt, updatedAt, stageUnlockDates) VALUES ('p1_airPistol10m_catchme', 'p1', "
                        "'airPistol10m', 'pro', 3, '2026-02-01T09:00:00.000', 'yesterday', "
                        "'2026-02-01T09:00:00.000', 'garbage')"));
    EXPECT_FALSE(init());
    EXPECT_EQ(service->status().initialized, false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT currentStage || currentStreak || createdAt FROM catch_me_progress")).toString(),
              QStringLiteral("pro3yesterday"));
    EXPECT_FALSE(runTask(service->startSession(QStringLiteral("s1"), CatchMeStage::beginner)));

    exec(QStringLiteral("UPDATE catch_me_progress SET createdAt = '2026-02-01T09:00:00.000'"));
    ASSERT_TRUE(init());
    EXPECT_TRUE(runTask(service->startSession(QStringLiteral("s1"), CatchMeStage::pro)));
}

} // namespace
