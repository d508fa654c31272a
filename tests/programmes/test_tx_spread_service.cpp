// The TX Spread service on a real database: the group against the limit, the breach that ends an
// attempt once, the ladder, certificates, the stored rows, and progress that cannot be read.

#include "programme_database_test.h"

#include "data/programme_store.h"
#include "programmes/tx_spread/tx_spread_service.h"
#include "programmes/tx_spread/tx_spread_certificates.h"

#include <gtest/gtest.h>

namespace {

Shot shotAt(double x, double y = 0.0, double decimal = 10.4)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    shot.score = int(decimal);
    shot.type = ShotType::match;
    return shot;
}

class TXSpreadServiceTest : public ProgrammeDatabaseTest
{
protected:
    void SetUp() override
    {
        ProgrammeDatabaseTest::SetUp();
        service = std::make_unique<TXSpreadService>(db->programmes());
    }
    void TearDown() override
    {
        service.reset();
        ProgrammeDatabaseTest::TearDown();
    }

    bool init(EventType event = EventType::airRifle10m)
    {
        return runTask(service->initializeForPlayer(QStringLiteral("p1"), event));
    }
    void start(const QString &sessionId)
    {
        ASSERT_TRUE(service->progress());
        ASSERT_TRUE(runTask(service->startSession(sessionId, service->progress()->currentStage)));
    }
    // Sixty shots on one spot, then the completion; answers it.
    bool win(const QString &sessionId)
    {
        start(sessionId);
        for (int i = 0; i < 60; ++i)
            runTask(service->processShot(shotAt(0.0)));
        return runTask(service->completeSession());
    }
    // Two shots far apart: a breach at the second.
    void lose(const QString &sessionId)
    {
        start(sessionId);
        runTask(service->processShot(shotAt(0.0)));
        ASSERT_TRUE(runTask(service->processShot(shotAt(500.0))).sessionEnded);
    }
    std::optional<TXTrainerCertificate> certificate()
    {
        return runTask(service->generateCertificate(*service->session(), *service->progress(), std::nullopt));
    }
    int certificates(const char *type)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_certificates WHERE certificateType = '%1'")
                          .arg(QLatin1String(type)))
            .toInt();
    }
    // Every column of the table's rows as text, in a fixed order.
    QString tableText(const QString &table)
    {
        return scalar(QStringLiteral("SELECT group_concat(r, '|') FROM (SELECT quote(id) || ',' || quote(currentStage) "
                                     "|| ',' || quote(currentStreak) || ',' || quote(stageWins) || ',' || "
                                     "quote(stageUnlockDates) || ',' || quote(createdAt) AS r FROM %1 ORDER BY id)")
                          .arg(table))
            .toString();
    }

    std::unique_ptr<TXSpreadService> service;
};

// The group of every shot so far is measured against the limit: a group exactly at the limit
// passes, a hundredth of a millimetre more ends the attempt, and a first shot never breaches.
TEST_F(TXSpreadServiceTest, TheGroupAtTheLimitPassesAndAHundredthMoreBreaches)
{
    struct Case
    {
        double secondShotX; // mm from a first shot at the centre (beginner rifle limit: 15 mm)
        bool breach;
    };
    const Case cases[] = {{15.0, false}, {15.01, true}, {0.0, false}};
    ASSERT_TRUE(init());
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.secondShotX);
        start(QStringLiteral("s%1").arg(++n));
        const TXSpreadShotResult first = runTask(service->processShot(shotAt(-200.0)));
        EXPECT_FALSE(first.exceededThreshold);
        EXPECT_EQ(first.currentSpread, 0.0);
        const TXSpreadShotResult second = runTask(service->processShot(shotAt(-200.0 + c.secondShotX)));
        EXPECT_NEAR(second.currentSpread, c.secondShotX, 1e-9);
        EXPECT_EQ(second.exceededThreshold, c.breach);
        EXPECT_EQ(second.sessionEnded, c.breach);
        EXPECT_EQ(service->getCurrentSeriesSpread(), second.currentSpread);
        ASSERT_TRUE(service->getCumulativeMecCenter());
        EXPECT_NEAR(service->getCumulativeMecCenter()->x(), -200.0 + c.secondShotX / 2, 1e-9);
        service->clearSession();
    }
}

// A breach at shot 17 is one loss: its fields and reason are stored, every later shot and the
// completion are refused, and sixty shots never make it a win. The stored rows read as written.
TEST_F(TXSpreadServiceTest, ABreachAtShot17IsOneLossAndNothingAfterItCounts)
{
    ASSERT_TRUE(init());
    start(QStringLiteral("s1"));
    for (int i = 0; i < 16; ++i) {
        const TXSpreadShotResult result = runTask(service->processShot(shotAt(i % 2 ? 5.0 : -5.0, 0.0, 10.0 + i % 9 / 10.0)));
        EXPECT_EQ(result.seriesComplete, i == 9) << i;
    }
    clock->advance(59900);
    const TXSpreadShotResult breach = runTask(service->processShot(shotAt(0.0, 14.0, 9.5)));
    EXPECT_TRUE(breach.sessionEnded);
    EXPECT_EQ(breach.seriesIndex, 1);
    EXPECT_EQ(breach.shotInSeries, 7);
    EXPECT_FALSE(breach.seriesComplete);
    EXPECT_TRUE(service->sessionEnded());
    EXPECT_EQ(service->progress()->totalLosses, 1);

    for (int i = 17; i < 60; ++i)
        EXPECT_EQ(runTask(service->processShot(shotAt(0.0))), TXSpreadShotResult{}) << i;
    EXPECT_FALSE(runTask(service->completeSession()));
    EXPECT_EQ(service->session()->totalShots, 17);
    EXPECT_EQ(service->progress()->totalSessions, 1);
    EXPECT_EQ(service->progress()->totalWins, 0);
    EXPECT_EQ(service->lastOutcome(), (TXSpreadOutcome{false, TXSpreadStage::beginner, 0, false}));

    EXPECT_EQ(scalar(QStringLiteral("SELECT isSuccess || ';' || totalShots || ';' || seriesPassed || ';' || seriesFailed "
                                    "|| ';' || seriesSpreads || ';' || seriesResults || ';' || shotScores || ';' || "
                                    "spreadThreshold || ';' || startTime || ';' || endTime || ';' || duration || ';' || "
                                    "failedSeriesIndex || ';' || failedAtShot || ';' || failureReason || ';' || metadata "
                                    "FROM tx_spread_sessions WHERE id = 's1_tx_spread'"))
                  .toString(),
              QStringLiteral("0;17;1;0;10.0;true;10.0,10.1,10.2,10.3,10.4,10.5,10.6,10.7,10.8,10.0,10.1,10.2,10.3,"
                             "10.4,10.5,10.6,9.5;15.0;2026-03-01T09:00:00.000;2026-03-01T09:00:59.900;59;1;7;"
                             "Spread exceeded threshold at Series 2, Shot 7 (15.8mm > 15.0mm);{}"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT currentStage || ';' || currentStreak || ';' || totalSessions || ';' || "
                                    "totalWins || ';' || totalLosses || ';' || stageWins || ';' || stageUnlockDates || "
                                    "';' || bestStreakPerStage || ';' || bestStreakDates || ';' || lastPlayed "
                                    "FROM tx_spread_progress WHERE id = 'p1_airRifle10m_spread'"))
                  .toString(),
              QStringLiteral(R"(beginner;0;1;0;1;{"beginner":0,"amateur":0,"pro":0,"champion":0};)"
                             R"({"beginner":"2026-03-01T09:00:00.000","amateur":null,"pro":null,"champion":null};)"
                             R"({"beginner":0,"amateur":0,"pro":0,"champion":0};)"
                             R"({"beginner":null,"amateur":null,"pro":null,"champion":null};2026-03-01T09:00:59.900)"));
}

// Sixty clean shots close six series and win: beginner advances at once, the stage certificate
// carries the attempt's duration.
TEST_F(TXSpreadServiceTest, SixtyCleanShotsWinAdvanceAndCarryTheirDuration)
{
    ASSERT_TRUE(init());
    start(QStringLiteral("s1"));
    int seriesClosed = 0;
    for (int i = 0; i < 60; ++i)
        seriesClosed += runTask(service->processShot(shotAt(i % 3, 0.0))).seriesComplete ? 1 : 0;
    EXPECT_EQ(seriesClosed, 6);
    clock->advance(125000);
    ASSERT_TRUE(runTask(service->completeSession()));
    EXPECT_EQ(service->session()->seriesPassed, 6);
    EXPECT_EQ(service->session()->seriesSpreads, QList<double>(6, 2.0));
    EXPECT_TRUE(service->lastOutcome()->advanced);
    const TXSpreadProgress &p = *service->progress();
    EXPECT_EQ(p.currentStage, TXSpreadStage::amateur);
    EXPECT_EQ(p.currentStreak, 0);
    EXPECT_TRUE(p.isStageUnlocked(TXSpreadStage::amateur));
    EXPECT_EQ(p.getWinsForStage(TXSpreadStage::beginner), 1);
    const auto issued = certificate();
    ASSERT_TRUE(issued);
    EXPECT_EQ(issued->certificateType, TXSpreadCertificates::kStageCompletion);
    EXPECT_EQ(issued->sessionDuration, std::chrono::milliseconds(125000));
    EXPECT_EQ(issued->tarvex, 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sessionDurationSeconds FROM tx_trainer_certificates")).toInt(), 125);
    // An ended attempt is not completed twice.
    EXPECT_FALSE(runTask(service->completeSession()));
    EXPECT_EQ(service->progress()->totalWins, 1);
}

// The ladder counts consecutive wins, whatever came between: W L W W at amateur gives the stage
// certificate without an advance; the next win advances without one. The fifth pro win gives two
// certificates; the tenth consecutive champion win the olympic one.
TEST_F(TXSpreadServiceTest, TheLadderAdvancesOnConsecutiveWinsAndIssuesItsCertificates)
{
    ASSERT_TRUE(init());
    int n = 0;
    auto next = [&n] { return QStringLiteral("s%1").arg(++n); };
    ASSERT_TRUE(win(next())); // beginner -> amateur
    ASSERT_TRUE(win(next()));
    EXPECT_FALSE(certificate());
    lose(next());
    ASSERT_TRUE(win(next()));
    ASSERT_TRUE(win(next()));
    EXPECT_EQ(service->progress()->currentStage, TXSpreadStage::amateur);
    EXPECT_EQ(service->progress()->currentStreak, 2);
    EXPECT_FALSE(service->lastOutcome()->advanced);
    ASSERT_TRUE(certificate());
    EXPECT_EQ(certificates("txSpreadStageCompletion"), 1);
    ASSERT_TRUE(win(next()));
    EXPECT_TRUE(service->lastOutcome()->advanced);
    EXPECT_EQ(service->progress()->currentStage, TXSpreadStage::pro);
    EXPECT_FALSE(certificate());

    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(win(next()));
    EXPECT_EQ(service->progress()->currentStage, TXSpreadStage::champion);
    ASSERT_TRUE(certificate());
    EXPECT_EQ(certificates("txSpreadChampionUnlock"), 1);

    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(win(next()));
    EXPECT_FALSE(certificate());
    ASSERT_TRUE(win(next()));
    EXPECT_EQ(service->progress()->currentStreak, 10);
    EXPECT_EQ(certificate()->certificateType, TXSpreadCertificates::kOlympicCompletion);
    EXPECT_EQ(service->progress()->getBestStreakForStage(TXSpreadStage::champion), 10);
}

// A progress that cannot be read, or a database that cannot be asked, answers false and leaves
// the stored row exactly as it was; a damaged unlock map keeps the stage reached open.
TEST_F(TXSpreadServiceTest, ProgressThatCannotBeReadIsNeverReplaced)
{
    exec(QStringLiteral("INSERT INTO tx_spread_progress (id, playerId, eventType, currentStage, currentStreak, "
                        "lastPlayed, createdAt, updatedAt, stageWins, stageUnlockDates) VALUES "
                        "('p1_airRifle10m_spread', 'p1', 'airRifle10m', 'pro', 3, '2026-02-01T09:00:00.000', "
                        "'yesterday', '2026-02-01T09:00:00.000', '{\"pro\":2}', '{broken')"));
    const QString before = tableText(QStringLiteral("tx_spread_progress"));
    EXPECT_FALSE(init());
    EXPECT_FALSE(service->progress());
    EXPECT_EQ(tableText(QStringLiteral("tx_spread_progress")), before);

    exec(QStringLiteral("UPDATE tx_spread_progress SET createdAt = '2026-01-01T09:00:00.000'"));
    const QString readable = tableText(QStringLiteral("tx_spread_progress"));
    exec(QStringLiteral("ALTER TABLE tx_spread_progress RENAME TO held_aside"));
    EXPECT_FALSE(init());
    exec(QStringLiteral("ALTER TABLE held_aside RENAME TO tx_spread_progress"));
    EXPECT_EQ(tableText(QStringLiteral("tx_spread_progress")), readable);

    ASSERT_TRUE(init());
    EXPECT_EQ(service->progress()->currentStage, TXSpreadStage::pro);
    EXPECT_TRUE(runTask(service->startSession(QStringLiteral("s1"), TXSpreadStage::pro)));
    EXPECT_FALSE(runTask(service->startSession(QStringLiteral("s2"), TXSpreadStage::champion)));
}

// Shots handed in without waiting are counted one after the other, none lost.
TEST_F(TXSpreadServiceTest, OverlappingShotsAreAllCounted)
{
    ASSERT_TRUE(init());
    start(QStringLiteral("s1"));
    auto first = service->processShot(shotAt(0.0));
    auto second = service->processShot(shotAt(1.0));
    auto third = service->processShot(shotAt(2.0));
    EXPECT_EQ(runTask(std::move(first)).shotInSeries, 1);
    EXPECT_EQ(runTask(std::move(second)).shotInSeries, 2);
    EXPECT_EQ(runTask(std::move(third)).shotInSeries, 3);
    EXPECT_EQ(service->session()->totalShots, 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT totalShots FROM tx_spread_sessions")).toInt(), 3);
}

} // namespace
