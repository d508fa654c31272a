// The duel on the virtual clock: reveals paced by the shooter's shots (bursts included), the
// athlete revealed up to the shooter's count at the end, the outcome, and a duel that was never
// started by this screen.

#include "core/clock.h"
#include "simulations/shadow_match/shadow_match_duel.h"
#include "simulations/shadow_match/shadow_match_service.h"
#include "test_environment.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// An athlete with 60 recorded shots: 10.0, 10.1, ..., 10.9, repeated.
CompetitorResult athlete()
{
    // Each run of ten shots adds up to 104.5, the value stored for all six series below. The
    // totals the tests expect come from recordedSum, not from the 633.0 given here.
    CompetitorResult c;
    c.name = "Orin Dask";
    c.nation = "NOR";
    c.rank = 4;
    c.total = "633.0-30x";
    c.totalNumeric = 633.0;
    for (int i = 0; i < 60; ++i)
        c.shots << CompetitionShot{10.0 + (i % 10) / 10.0, i % 2 == 0, 0.001 * (i % 5), -0.001 * (i % 3)};
    c.series = QList<double>(6, 104.5);
    return c;
}

// Repeats the score formula of athlete(), so the two must change together. For 7 shots it gives
// 10.0 + 10.1 + ... + 10.6 = 72.1.
double recordedSum(int count)
{
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += 10.0 + (i % 10) / 10.0;
    return sum;
}

MatchConfig duelConfig()
{
    MatchConfig c;
    c.mode = MatchMode::shadowMatch;
    c.eventType = EventType::airRifle10m;
    c.totalShots = 60;
    c.shadowMatchOpponent = athlete();
    Player p("Lina Ferro", 30, false, false, "1234");
    p.country = "ITA";
    c.player = p;
    return c;
}

// The cast cuts the decimals off, so 10.9 scores 10 and 9.9 scores 9. The type keeps its default,
// which the duel counts as a match shot; a sighting shot has to set it.
Shot userShot(double decimal, int index)
{
    Shot s;
    s.decimalScore = decimal;
    s.score = int(decimal);
    s.isInnerTen = decimal >= 10.5;
    s.shotIndex = index;
    return s;
}

class ShadowMatchDuelTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        Clock::setInstance(&clock);
    }
    // The clock is a member of the fixture, so the global pointer to it is taken back before the
    // fixture is destroyed.
    void TearDown() override
    {
        Clock::setInstance(nullptr);
        TempHomeTest::TearDown();
    }

    VirtualClock clock;
    ShadowMatchService service;
};

} // namespace

// Every shot differs from the athlete's by the same offset, so 0.1 over 60 shots makes a lead or
// deficit of 6.0. The three cases share one service, so each start() must begin with nothing
// revealed, whatever the duel before it left there.
TEST_F(ShadowMatchDuelTest, ASixtyShotDuelWithBurstsRevealsEveryShotOwedAndComparesLikeWithLike)
{
    const struct {
        double offset; // added to the athlete's score of the same shot
        bool won;
        bool tie;
    } cases[] = {{0.1, true, false}, {-0.1, false, false}, {0.0, false, true}};
    for (const auto &c : cases) {
        ShadowMatchDuel duel(service, clock, duelConfig());
        ASSERT_TRUE(duel.start());
        EXPECT_EQ(duel.opponentShotsRevealed(), 0) << "no reveal before match time";
        duel.sightingEnded();
        EXPECT_EQ(duel.opponentShotsRevealed(), 1) << "the athlete fires first";

        QList<Series> series;
        for (int i = 0; i < 60; ++i) {
            if (i % 10 == 0)
                series << Series(i / 10);
            const Shot shot = userShot(10.0 + (i % 10) / 10.0 + c.offset, i);
            series.last().shots << shot;
            duel.matchShotFiled(shot);
            // No time passes after the last shot, so complete() runs before anything that shot
            // scheduled can come due.
            if (i == 59)
                break;
            // Shots 1 second apart, a burst of two within half a second after every fifth shot,
            // and a 3-second pause after every tenth, where the reveals owed catch up.
            clock.advance(i % 10 == 9 ? 3000 : i % 5 == 4 ? 500 : 1000);
            // One reveal comes as sighting ends and one for each shot, so after shot 10 (i = 9)
            // the count is 11. It is checked only after the long pause, since reveals may lag
            // behind the faster shots.
            if (i % 10 == 9) {
                EXPECT_EQ(duel.opponentShotsRevealed(), i + 2) << "after shot " << i + 1;
            }
        }
        const auto result = duel.complete(series);
        ASSERT_TRUE(result);
        EXPECT_EQ(duel.opponentShotsRevealed(), 60);
        EXPECT_NEAR(result->opponentTotal, recordedSum(60), 1e-9);
        EXPECT_EQ(result->userWon, c.won) << c.offset;
        EXPECT_EQ(result->isTie, c.tie) << c.offset;
        EXPECT_EQ(result->userName, "Lina Ferro");
        EXPECT_EQ(result->userCountry, "ITA");
        EXPECT_EQ(result->eventName, "10m Air Rifle");
        ASSERT_TRUE(result->userSeriesShots);
        EXPECT_EQ(result->userSeriesShots->size(), 6);
        ASSERT_TRUE(result->opponentSeriesShots);
        for (const QList<Shot> &page : *result->opponentSeriesShots)
            EXPECT_EQ(page.size(), 10);
        clock.advance(5000);
        EXPECT_EQ(duel.opponentShotsRevealed(), 60) << "the last shot's reveal was cancelled";
    }
}

TEST_F(ShadowMatchDuelTest, AMatchEndingByTimeRevealsUpToTheShootersCountAndADisposedDuelClearsTheService)
{
    ShadowMatchDuel duel(service, clock, duelConfig());
    ASSERT_TRUE(duel.start());
    duel.sightingEnded();
    QList<Series> series{Series(0)};
    for (int i = 0; i < 7; ++i) {
        const Shot shot = userShot(10.3, i);
        series[0].shots << shot;
        duel.matchShotFiled(shot);
        clock.advance(300); // all in one burst
    }
    EXPECT_EQ(duel.opponentShotsRevealed(), 1);
    const auto result = duel.complete(series);
    EXPECT_EQ(duel.opponentShotsRevealed(), 7);
    EXPECT_NEAR(result->opponentTotal, recordedSum(7), 1e-9);
    EXPECT_EQ(result->userSeriesScores.size(), 1);
    duel.dispose();
    EXPECT_FALSE(service.isActive());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(ShadowMatchDuelTest, AScreenWithoutAnAthleteNeverShowsADuelLeftInTheService)
{
    // An earlier screen's duel, left running.
    ASSERT_TRUE(service.startSession(EventType::airRifle10m, athlete()));
    // Gives the old duel a revealed shot and an active session, so there is something that could
    // leak into the new screen.
    service.getNextOpponentShot();
    MatchConfig resumed = duelConfig();
    // The mode stays shadowMatch and only the athlete is missing, which is enough for start() to
    // refuse. The calls after it must then leave the service alone.
    resumed.shadowMatchOpponent.reset();
    ShadowMatchDuel duel(service, clock, resumed);
    EXPECT_FALSE(duel.start());
    duel.sightingEnded();
    duel.matchShotFiled(userShot(10.0, 0));
    EXPECT_EQ(service.userShotCount(), 0) << "the old duel is not fed";
    EXPECT_FALSE(duel.complete({}));
    duel.dispose();
    EXPECT_TRUE(service.isActive()) << "what this screen did not start it does not clear";
}

TEST_F(ShadowMatchDuelTest, SightingShotsNeitherCountNorReveal)
{
    ShadowMatchDuel duel(service, clock, duelConfig());
    ASSERT_TRUE(duel.start());
    // Match time has begun before the sighting shot is filed, so it is the shot's type, not the
    // phase, that keeps it out of the count. The single reveal is the opening one.
    duel.sightingEnded();
    Shot sighting = userShot(10.9, 0);
    sighting.type = ShotType::sighting;
    duel.matchShotFiled(sighting);
    clock.advance(3000);
    EXPECT_EQ(service.userShotCount(), 0);
    EXPECT_EQ(duel.opponentShotsRevealed(), 1);
}
