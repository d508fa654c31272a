// The four simulation services from worked values, and what they share: the match preset of a
// simulation and the shooter's totals.

#include "simulations/championship_sim/championship_sim_service.h"
#include "simulations/rank_me/rank_me_service.h"
#include "simulations/shadow_match/shadow_match_service.h"
#include "simulations/shared/score_text.h"
#include "simulations/shared/simulation_match.h"
#include "simulations/tx_finals/tx_finals_service.h"
#include "test_environment.h"

#include <gtest/gtest.h>

namespace {

// Only the total and the inner tens decide a rank in these tests; the text of the total is derived
// from the number so that the two agree.
DifficultyAthlete athlete(const char *name, double total, int innerTens)
{
    DifficultyAthlete a;
    a.name = name;
    a.nation = "FIN";
    a.total = QString::number(total);
    a.totalNumeric = total;
    a.innerTens = innerTens;
    return a;
}

// The whole score is cut off and not rounded, so a 10.9 counts 10 and a 9.8 counts 9 where
// integers are scored.
Shot shot(double decimal, bool innerTen = false, ShotType type = ShotType::match)
{
    Shot s;
    s.decimalScore = decimal;
    s.score = int(decimal);
    s.isInnerTen = innerTen;
    s.type = type;
    return s;
}

// The recorded series stay at 104.7 whatever the shots are. That mismatch lets a test tell series
// taken from the record from series summed out of the shots.
CompetitorResult opponentWith(const QList<double> &scores)
{
    CompetitorResult c;
    c.name = "Toma VEL";
    c.nation = "SRB";
    c.rank = 4;
    c.series = {104.7};
    for (double s : scores)
        c.shots << CompetitionShot{s, true, 0.001, 0.002};
    return c;
}

// Each shot has the same value, so the total after n shots is n times perShot and can be checked
// by hand. The name and nation together, as in "Finalist 1|NOR", are the key by which the finals
// service is asked about a finalist.
FinalsEntry finalist(int rank, double perShot, int shots = 24)
{
    FinalsEntry f;
    f.name = QString("Finalist %1").arg(rank);
    f.nation = "NOR";
    f.rank = rank;
    for (int i = 0; i < shots; ++i)
        f.shots << CompetitionShot{perShot, std::nullopt, 0, 0};
    return f;
}

// Seven finalists, rank r shooting 10.8 - 0.1 r every shot.
QList<FinalsEntry> seven()
{
    // The values run from 10.7 a shot for rank 1 to 10.1 for rank 7, so without the shooter the
    // order after any equal number of shots is the order of the ranks.
    QList<FinalsEntry> out;
    for (int r = 1; r <= 7; ++r)
        out << finalist(r, 10.8 - 0.1 * r);
    return out;
}

// The total is the only figure given, as the championship tests rank by nothing else.
CompetitorResult competitor(double total)
{
    CompetitorResult c;
    c.name = QString("C %1").arg(total);
    c.totalNumeric = total;
    return c;
}

CompetitionData competitionOf(const QList<double> &totals, const QString &code = "APW")
{
    CompetitionData d;
    d.competition.name = "Cup";
    d.competition.city = "Lahti";
    CompetitionEvent e;
    e.code = code;
    e.name = "10m Air Pistol Women";
    // Sets a qualification that is present even when there are no totals. An event with an empty
    // field and an event with no qualification at all are treated differently by the service.
    e.qualification = QualificationData{};
    for (double t : totals)
        e.qualification->competitors << competitor(t);
    d.events << e;
    return d;
}

class SimulationServiceTest : public TempHomeTest
{
};

} // namespace

TEST_F(SimulationServiceTest, TierRankingSharesRanksOnEqualTotalAndInnerTensAndSkipsThePlaces)
{
    RankMeService service;
    // Given from best to worst, with B and C equal in both total and inner tens, so that the
    // shooter's 575 lands next to an existing tie.
    ASSERT_TRUE(service.startSession({athlete("A", 580, 20), athlete("B", 575, 15), athlete("C", 575, 15), athlete("D", 570, 10)},
                                     "Pro", "APM", "10m Air Pistol"));
    const struct {
        // Equal athletes share a rank and the places they fill are skipped: level with B and C the
        // shooter makes three on rank 2, and D follows on 5. With 16 inner tens the shooter alone
        // is 2 and the pair shares 3; with 14 the pair keeps 2 and the shooter is 4.
        int innerTens;
        int userRank;
        QList<int> ranks;
    } cases[] = {
        {15, 2, {1, 2, 2, 2, 5}}, // level with B and C
        {16, 2, {1, 2, 3, 3, 5}}, // more inner tens: above both
        {14, 4, {1, 2, 2, 4, 5}}, // fewer: below both
    };
    for (const auto &c : cases) {
        // The same session serves all three calls. Each has to rank the four athletes and one
        // shooter, so a call must not leave its shooter behind in the field.
        const RankMeResult r = service.calculateRanking(EventType::airPistol10m, c.innerTens, "Me", "FIN", {95, 96}, 575);
        EXPECT_EQ(r.userRank, c.userRank) << c.innerTens;
        EXPECT_EQ(r.totalAthletes, 5);
        QList<int> ranks;
        for (const RankMeEntry &e : r.entries)
            ranks << e.rank;
        EXPECT_EQ(ranks, c.ranks) << c.innerTens;
    }

    // A decimal total summed from one-decimal shots ties the same recorded total.
    ASSERT_TRUE(service.startSession({athlete("R", 628.5, 40), athlete("S", 620.0, 30)}, "Pro", "ARM", "10m Air Rifle"));
    // Adding the shots one by one gathers the rounding error a real match would have. Comparing
    // the raw doubles could place the shooter just above or below the recorded 628.5 instead of
    // level with it.
    double summed = 0.0;
    for (int i = 0; i < 60; ++i)
        summed += i < 45 ? 10.5 : 10.4; // 472.5 + 156.0 = 628.5 with a binary remainder
    // The three series add up to 298.5 and not to the total, which shows that the total passed in
    // decides the rank and that the series are merely carried along.
    const RankMeResult r = service.calculateRanking(EventType::airRifle10m, 40, "Me", "", {97.6, 101.5, 99.4}, summed);
    EXPECT_EQ(r.userRank, 1);
    EXPECT_EQ(r.entries[0].rank, r.entries[1].rank);
    // The shooter is looked up by the flag, because the order of two entries that share a rank is
    // not something this test fixes.
    const auto user = std::find_if(r.entries.begin(), r.entries.end(), [](const RankMeEntry &e) { return e.isUser; });
    EXPECT_EQ(user->series, (QList<double>{97.6, 101.5, 99.4})) << "the shooter's series as summed, not made whole";
    EXPECT_EQ(user->totalDisplay, "628.5-40x");
}

// Scores are compared with their binary remainders ignored, so the text must round in the same
// way. Otherwise two totals could be called level and yet be shown as different numbers.
TEST(SimulationScores, ReadAsTheirComparisonsSeeThem)
{
    const struct {
        double value;
        bool integerScoring;
        const char *text;
    } cases[] = {
        {96, true, "96"},
        {575, true, "575"},
        {10.5, true, "11"}, // halves away from zero
        {104.7, false, "104.7"},
        {105, false, "105.0"}, // a recorded whole series keeps its decimal beside decimal ones
        {102.99999999999999, false, "103.0"}, // ten shots of 10.3 summed, a binary remainder below 103
        {0.1 + 0.2, false, "0.3"},
        {10.25, false, "10.3"},
        {-3.4, false, "-3.4"},
        {0, false, "0.0"},
    };
    // The failing value is printed with its scoring kind, since the same number reads differently
    // in each: 10.5 is "11" as an integer and would keep its decimal otherwise.
    for (const auto &c : cases)
        EXPECT_EQ(simulationScoreText(c.value, c.integerScoring), c.text) << c.value << (c.integerScoring ? " integer" : " decimal");
    EXPECT_EQ(totalWithInnerTens(103.1, 9, false), "103.1-9x");
}

TEST_F(SimulationServiceTest, TotalsWithInnerTensReadByEvent)
{
    // The last argument selects integer scoring. A whole rifle total keeps its decimal, so 630
    // reads "630.0-45x" where a pistol total of 571 reads "571-15x".
    EXPECT_EQ(RankMeService::totalWithInnerTens(571, 15, true), "571-15x");
    EXPECT_EQ(RankMeService::totalWithInnerTens(628.5, 40, false), "628.5-40x");
    EXPECT_EQ(RankMeService::totalWithInnerTens(630, 45, false), "630.0-45x");
    ChampSimResult c;
    c.userTotal = 575;
    c.userInnerTens = 18;
    c.isIntegerScoring = true;
    EXPECT_EQ(c.userTotalDisplay(), "575-18x");
}

TEST_F(SimulationServiceTest, AnEmptyTierIsRefusedAndClearingForgetsTheField)
{
    RankMeService service;
    // Nothing was started before, so this refusal has to leave the service inactive; the later one
    // has to leave a running session as it was.
    EXPECT_FALSE(service.startSession({}, "Pro", "APM", "10m Air Pistol"));
    EXPECT_FALSE(service.isActive());
    ASSERT_TRUE(service.startSession({athlete("A", 580, 20)}, "Pro", "APM", "10m Air Pistol"));
    // A different tier name is passed so that a service which stored the name before checking the
    // field would be caught.
    EXPECT_FALSE(service.startSession({}, "Elite", "APM", "10m Air Pistol"));
    EXPECT_EQ(service.difficultyLevel(), "Pro") << "a refused start keeps the field";
    EXPECT_EQ(service.athletes().size(), 1);
    service.clearSession();
    EXPECT_FALSE(service.isActive());
    EXPECT_TRUE(service.difficultyLevel().isEmpty());
    EXPECT_TRUE(service.athletes().isEmpty());
}

// The opponent has 10.0 + 10.5 + 9.8 = 30.3 and the shooter 10.1 + 10.2 = 20.3 before the last
// shot. A 10.1 then gives 30.4 and wins, a 10.0 gives 30.3 and ties, a 9.9 gives 30.2 and loses.
TEST_F(SimulationServiceTest, ADuelIsDecidedByTheLastShot)
{
    const struct {
        double lastShot;
        bool won;
        bool tie;
    } cases[] = {{10.1, true, false}, {10.0, false, true}, {9.9, false, false}};
    for (const auto &c : cases) {
        ShadowMatchService duel;
        ASSERT_TRUE(duel.startSession(EventType::airRifle10m, opponentWith({10.0, 10.5, 9.8})));
        const double user[] = {10.1, 10.2, c.lastShot};
        std::optional<ShadowMatchShotResult> step;
        for (double u : user) {
            // The opponent's shot is revealed first and the shooter's is compared with it, which
            // is the order of a duel. Without the reveal the step would report an opponent's score
            // of 0.
            ASSERT_TRUE(duel.getNextOpponentShot());
            step = duel.processUserShot(shot(u));
        }
        EXPECT_DOUBLE_EQ(step->opponentScore, 9.8);
        EXPECT_EQ(step->shotNumber, 3);
        const auto result = duel.completeMatch();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->userWon, c.won) << c.lastShot;
        EXPECT_EQ(result->isTie, c.tie) << c.lastShot << " (totals differ only in their binary remainder)";
        // The margin has no sign, so a loss by 0.1 and a win by 0.1 give the same value and
        // userWon tells them apart.
        EXPECT_NEAR(result->margin(), std::abs(20.3 + c.lastShot - 30.3), 1e-9);
        // The record's own series is passed through and not rebuilt from the three shots, which
        // would have given 30.3.
        EXPECT_EQ(result->opponentSeriesScores, (QList<double>{104.7}));
    }
}

// Decimals are cut off for pistol on both sides. The shooter's 10.4 and 9.7 count 10 and 9, the
// opponent's 10.4 and 9.9 count 10 and 9, and the duel ends level at 19.
TEST_F(SimulationServiceTest, AirPistolCreditsIntegerScoresToBothSides)
{
    ShadowMatchService duel;
    ASSERT_TRUE(duel.startSession(EventType::airPistol10m, opponentWith({10.4, 9.9})));
    // A shot before any reveal: the opponent's score is 0 and the gap is the user's total.
    const auto first = duel.processUserShot(shot(10.4));
    EXPECT_DOUBLE_EQ(first->userScore, 10.0);
    EXPECT_DOUBLE_EQ(first->opponentScore, 0.0);
    EXPECT_DOUBLE_EQ(first->gap, 10.0);
    // The opponent may be revealed ahead of the shooter's shots: both recorded shots are credited
    // here while the shooter has fired one.
    duel.getNextOpponentShot();
    duel.getNextOpponentShot();
    EXPECT_DOUBLE_EQ(duel.opponentTotal(), 19.0) << "10.4 and 9.9 credit 10 and 9, as the user's shots do";
    // A further reveal yields nothing and leaves the total alone, so asking once too often does no
    // harm to the score.
    EXPECT_FALSE(duel.getNextOpponentShot()) << "after the last recorded shot";
    EXPECT_DOUBLE_EQ(duel.opponentTotal(), 19.0);
    const auto second = duel.processUserShot(shot(9.7));
    EXPECT_DOUBLE_EQ(second->opponentScore, 9.0);
    const auto result = duel.completeMatch();
    EXPECT_TRUE(result->isTie);
    EXPECT_TRUE(result->isIntegerScoring);
    EXPECT_EQ(result->formatScore(571.0), "571");
}

TEST_F(SimulationServiceTest, UserSeriesAreSumsOfTenShotsAndAnEmptyDuelIsATie)
{
    ShadowMatchService duel;
    ASSERT_TRUE(duel.startSession(EventType::airRifle10m, opponentWith({10.0})));
    // Completing a duel reports its state and does not close it, as the same duel takes 55 more
    // shots afterwards. With no shots on either side both totals are 0, hence the tie.
    const auto empty = duel.completeMatch();
    EXPECT_TRUE(empty->isTie);
    EXPECT_FALSE(empty->userWon);
    EXPECT_TRUE(empty->userSeriesScores.isEmpty());
    // Five full series of 100.0 and a sixth of five shots, 50.0: an unfinished series is reported
    // with what it has. The opponent's shots are not revealed, since only the shooter's series are
    // examined.
    for (int i = 0; i < 55; ++i)
        duel.processUserShot(shot(10.0));
    const auto result = duel.completeMatch();
    ASSERT_EQ(result->userSeriesScores.size(), 6);
    EXPECT_DOUBLE_EQ(result->userSeriesScores[0], 100.0);
    EXPECT_DOUBLE_EQ(result->userSeriesScores[5], 50.0);
}

TEST_F(SimulationServiceTest, AStartWithoutShotsKeepsThePreviousDuelAndClearingEndsIt)
{
    ShadowMatchService duel;
    EXPECT_FALSE(duel.processUserShot(shot(10.0))) << "no duel yet";
    ASSERT_TRUE(duel.startSession(EventType::airRifle10m, opponentWith({10.0})));
    duel.processUserShot(shot(10.5));
    // The refused start names another event and has no recorded shots. Total and event are checked
    // afterwards, so a service that overwrote either before refusing would fail.
    EXPECT_FALSE(duel.startSession(EventType::airPistol10m, opponentWith({})));
    EXPECT_TRUE(duel.isActive());
    EXPECT_DOUBLE_EQ(duel.userTotal(), 10.5);
    EXPECT_EQ(duel.sessionEvent(), EventType::airRifle10m);
    duel.clearSession();
    EXPECT_FALSE(duel.isActive());
    // After clearing, completing and revealing both return nothing, so a caller has to test the
    // result before using it.
    EXPECT_FALSE(duel.completeMatch());
    EXPECT_FALSE(duel.getNextOpponentShot());
}

// The recorded coordinates are scaled by 1000, 0.0012 becoming 1.2 mm, and y changes its sign. The
// radius is the distance from the centre, the root of 1.2 squared plus 0.5 squared, which is 1.3.
TEST(ShadowMatchShots, ARecordedShotBecomesATargetShotInMillimetresWithYDownward)
{
    const QDateTime at(QDate(2026, 3, 1), QTime(9, 0));
    const Shot s = ShadowMatchService::convertCompetitionShot({10.4, std::nullopt, 0.0012, 0.0005}, 7, at);
    EXPECT_NEAR(s.x, 1.2, 1e-9);
    EXPECT_NEAR(s.y, -0.5, 1e-9);
    EXPECT_NEAR(s.radius, 1.3, 1e-9);
    EXPECT_EQ(s.score, 10);
    EXPECT_DOUBLE_EQ(s.decimalScore, 10.4);
    // The record has no inner ten mark at all, and a missing mark counts as "no" rather than being
    // worked out from the radius.
    EXPECT_FALSE(s.isInnerTen);
    EXPECT_EQ(s.shotIndex, 7);
    EXPECT_EQ(s.type, ShotType::match);
    EXPECT_EQ(s.timestamp, at);
}

TEST(ShadowMatchNames, ShortFormsKeepTheLongerWordWhole)
{
    // A single word is left alone, extra blanks are ignored and a middle name is dropped. Of the
    // two words that remain one is reduced to its initial: the last in "Abcd W.", but the first in
    // "A. Xyz", where it is far longer.
    const struct {
        const char *name;
        const char *shortForm;
    } cases[] = {
        {"YOU", "YOU"}, {"Abcdefghij Xyz", "A. Xyz"}, {"  Abcd   Wxyz  ", "Abcd W."}, {"Abc Middle Wxyz", "Abc W."}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShadowMatchResult::shortName(c.name), c.shortForm) << c.name;
    ShadowMatchResult r;
    r.userName = "";
    // An unnamed shooter still needs a label in the result, so an empty name becomes "YOU".
    EXPECT_EQ(r.userShortName(), "YOU");
    r.userSeriesShots = QList<QList<Shot>>{{shot(10.5, true), shot(9.0), shot(10.6, true)}};
    EXPECT_EQ(r.userSeriesInnerTens(0), 2);
    // Asking for a series beyond the stored ones gives 0 and does not read past the list, which
    // lets the result show more series than were fired.
    EXPECT_EQ(r.userSeriesInnerTens(1), 0);
    EXPECT_EQ(r.opponentSeriesInnerTens(0), 0);
    EXPECT_EQ(r.formatSeriesWithX(96.04, 3), "96.0-3x");
}

// The shooter's 10.9 a shot beats the best finalist's 10.7, so the shooter is never last and the
// finalists leave from rank 7 upwards. With eight in the final the first one out is placed 8th,
// and six rounds bring the places down to 3.
TEST_F(SimulationServiceTest, AFinalEliminatesByTheRecordedOrderWhileTheShooterKeepsUp)
{
    TXFinalsService finals;
    ASSERT_TRUE(finals.startSession(seven(), "Me", "FIN"));
    const int afterSeries[] = {5, 5};
    double user = 0.0;
    for (int n : afterSeries) {
        finals.advanceOpponentShots(n);
        user += n * 10.9;
        finals.setUserTotalScore(user);
    }
    QList<int> placements;
    QStringList names;
    for (int round = 1; round <= 6; ++round) {
        // Both sides have to be brought to the same number of shots before the check. Comparing a
        // finalist after 12 shots with a shooter after 10 would put the shooter out.
        finals.advanceOpponentShots(2);
        user += 2 * 10.9;
        finals.setUserTotalScore(user);
        const auto out = finals.checkElimination(round);
        ASSERT_TRUE(out) << round;
        EXPECT_FALSE(out->isUser);
        placements << out->placement;
        names << out->name;
    }
    EXPECT_EQ(placements, (QList<int>{8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(names, (QStringList{"Finalist 7", "Finalist 6", "Finalist 5", "Finalist 4", "Finalist 3", "Finalist 2"}));
    // Six rounds leave two, and a seventh call puts nobody out. Asking again for a round already
    // played gives nothing either, so an elimination is not counted twice.
    EXPECT_FALSE(finals.checkElimination(7));
    EXPECT_FALSE(finals.checkElimination(3)) << "a finalist already out";
    EXPECT_EQ(finals.userPlacement(), 1);
    EXPECT_TRUE(finals.userWon());
    const auto standings = finals.getLeaderboard();
    ASSERT_EQ(standings.size(), 8);
    EXPECT_TRUE(standings[0].isUser);
    EXPECT_EQ(standings[0].nation, "FIN");
    EXPECT_EQ(standings[1].name, "Finalist 1");
    // The standings run from first to last, so the last entry is the one put out in the first
    // round.
    EXPECT_EQ(standings[7].eliminatedRound, 1);
    // The finals stopped after 22 shots, yet the standing has all 24 of the recording.
    EXPECT_EQ(standings[1].shots.size(), 24);
}

// Each round pits the shooter against one finalist, the next in the recorded order. On an equal
// total the finalist goes, and only a shooter strictly below goes instead.
TEST_F(SimulationServiceTest, AnEqualTotalPutsTheFinalistOutAndAShooterBelowGoesOutInstead)
{
    TXFinalsService finals;
    ASSERT_TRUE(finals.startSession(seven(), "Me", "FIN"));
    finals.advanceOpponentShots(12);
    // Rank 7 shoots 10.1: 121.2 after 12 shots, summed from one-decimal scores.
    finals.setUserTotalScore(121.2);
    const auto level = finals.checkElimination(1);
    EXPECT_EQ(level->name, "Finalist 7") << "a tie knocks the finalist out";

    finals.advanceOpponentShots(2);
    finals.setUserTotalScore(143.0); // rank 6 has 10.2 x 14 = 142.8
    EXPECT_EQ(finals.checkElimination(2)->name, "Finalist 6");
    finals.advanceOpponentShots(2);
    finals.setUserTotalScore(150.0); // rank 5 has 10.3 x 16 = 164.8
    const auto out = finals.checkElimination(3);
    EXPECT_TRUE(out->isUser);
    EXPECT_EQ(out->name, "Me");
    // Two finalists have left before, on places 8 and 7, so the shooter is the third out and takes
    // place 6.
    EXPECT_EQ(out->placement, 6);
    EXPECT_EQ(finals.userPlacement(), 6);
    EXPECT_FALSE(finals.userWon());

    // Plays the remaining rounds without the shooter. The list of the eliminated then has six
    // entries, Finalists 7 and 6, the shooter, and the three checked here, so the earlier order is
    // kept.
    finals.completeFullCompetition();
    ASSERT_EQ(finals.eliminated().size(), 6);
    EXPECT_EQ(finals.eliminated().mid(3), (QStringList{"Finalist 4|NOR", "Finalist 3|NOR", "Finalist 2|NOR"}));
    EXPECT_EQ(finals.userPlacement(), 6);
    // The finalist the shooter displaced stays to the end, beside the winner.
    QStringList remaining;
    for (const TXFinalsStanding &s : finals.getLeaderboard()) {
        if (!s.isEliminated)
            remaining << s.name;
    }
    EXPECT_EQ(remaining, (QStringList{"Finalist 1", "Finalist 5"}));
    // Completion also uses up the recorded shots, so the winner stands at 24 shots of 10.7, which
    // is 256.8.
    EXPECT_EQ(finals.shotsUsedOf("Finalist 1|NOR"), 24);
    EXPECT_NEAR(finals.totalOf("Finalist 1|NOR"), 24 * 10.7, 1e-9);
}

TEST_F(SimulationServiceTest, AFinalTakesSevenFinalistsAndAShortRecordingStopsCounting)
{
    TXFinalsService finals;
    // Six finalists and the shooter would make seven, one short of a final, so the start is
    // refused.
    QList<FinalsEntry> six = seven().mid(0, 6);
    EXPECT_FALSE(finals.startSession(six, "Me", ""));
    EXPECT_FALSE(finals.isActive());
    QList<FinalsEntry> eight = seven();
    eight[2] = finalist(3, 10.5, 10); // its recording ends after 10 shots
    // An eighth entry is accepted but not used: the first seven make the field.
    eight << finalist(8, 9.0);
    ASSERT_TRUE(finals.startSession(eight, "Me", ""));
    EXPECT_EQ(finals.finalists().size(), 7);
    finals.advanceOpponentShots(10);
    // The two further shots lie beyond the short recording. The count of shots used still moves to
    // 12, while the total stays at 10 times 10.5, or 105.0.
    finals.advanceOpponentShots(2);
    EXPECT_NEAR(finals.totalOf("Finalist 3|NOR"), 105.0, 1e-9);
    EXPECT_EQ(finals.shotsUsedOf("Finalist 3|NOR"), 12);
    finals.clearSession();
    EXPECT_FALSE(finals.isActive());
    EXPECT_TRUE(finals.getLeaderboard().isEmpty());
}

// The first three places have medal names and the others an ordinal, of which the places 5 and 8
// are checked.
TEST(TXFinalsResults, MedalTexts)
{
    const struct {
        int placement;
        const char *text;
    } cases[] = {{1, "GOLD"}, {2, "SILVER"}, {3, "BRONZE"}, {5, "5th Place"}, {8, "8th Place"}};
    for (const auto &c : cases) {
        TXFinalsResult r;
        r.placement = c.placement;
        EXPECT_EQ(r.medalText(), c.text);
    }
    TXFinalsResult r;
    r.eventType = EventType::rifle3P50m;
    EXPECT_EQ(r.eventName(), "50m Rifle 3P");
}

TEST_F(SimulationServiceTest, TheFinalsCutIsTheEighthStoredEntry)
{
    QList<double> field;
    // Seven totals from 590 down to 584, then 578 as the eighth, then 569.2 and lower. The wide
    // space around 578 lets a shooter land above, on or below the cut without meeting anyone else.
    for (int i = 0; i < 60; ++i)
        field << (i < 7 ? 590.0 - i : i == 7 ? 578.0 : 570.0 - i * 0.1);
    const struct {
        double user;
        int place;
        bool made;
        double gap;
        // Counts the entries strictly below the shooter out of 60 recorded ones. At 575 eight are
        // above, leaving 52; at 580 the 578 is beaten as well, making 53. The gap is the shooter's
        // total less 578.
        int beaten;
    } cases[] = {
        {575, 9, false, -3, 52},
        {580, 8, true, 2, 53},
        {578, 8, true, 0, 52}, // level with the eighth: neither above nor beaten
    };
    ChampionshipSimService service;
    ASSERT_TRUE(service.startSession(competitionOf(field), "APW"));
    for (const auto &c : cases) {
        const ChampSimResult r = service.calculateFinalRanking(c.user, 10, true, "Me", "FIN", {95.0});
        EXPECT_EQ(r.place, c.place) << c.user;
        EXPECT_EQ(r.madeFinals, c.made) << c.user;
        EXPECT_DOUBLE_EQ(r.finalsGap, c.gap) << c.user;
        EXPECT_DOUBLE_EQ(r.percentileBeaten, c.beaten * 100.0 / 60) << c.user;
        // The shooter is counted among the competitors here, although the percentage above is
        // taken over the 60 recorded entries.
        EXPECT_EQ(r.totalCompetitors, 61);
    }
}

TEST_F(SimulationServiceTest, SmallAndEmptyFieldsAndMissingEvents)
{
    ChampionshipSimService service;
    ASSERT_TRUE(service.startSession(competitionOf({590, 589, 588, 587, 586}), "APW"));
    // With fewer than eight entries there is no cut to miss: the shooter is below all five and
    // placed 6th, yet makes the final with a gap of 0.
    const ChampSimResult five = service.calculateFinalRanking(570, 5, true, "Me", "", {});
    EXPECT_EQ(five.place, 6);
    EXPECT_TRUE(five.madeFinals);
    EXPECT_DOUBLE_EQ(five.finalsGap, 0.0);
    EXPECT_DOUBLE_EQ(five.percentileBeaten, 0.0);
    EXPECT_EQ(five.totalCompetitors, 6);

    // A field that is present but empty may be started. The shooter is then the one competitor and
    // is given 100 percent beaten, which also avoids a division by zero.
    ASSERT_TRUE(service.startSession(competitionOf({}), "APW"));
    const ChampSimResult empty = service.calculateFinalRanking(570, 5, true, "Me", "", {});
    EXPECT_EQ(empty.totalCompetitors, 1);
    EXPECT_DOUBLE_EQ(empty.percentileBeaten, 100.0);
    EXPECT_TRUE(empty.madeFinals);
    EXPECT_TRUE(empty.field.isEmpty());

    CompetitionData twice = competitionOf({580});
    // Two events with the same code and fields of different sizes, one entry and two, so the size
    // reveals which of them was used.
    twice.events << competitionOf({600, 601}).events.first();
    ASSERT_TRUE(service.startSession(twice, "APW"));
    EXPECT_EQ(service.field().size(), 1) << "the first event of the code";
    EXPECT_FALSE(service.startSession(twice, "ARM"));
    CompetitionData noField = competitionOf({});
    // Removes the qualification itself, unlike the empty list above. There is nothing to rank
    // against, so this start is refused and the earlier field stays.
    noField.events[0].qualification.reset();
    EXPECT_FALSE(service.startSession(noField, "APW"));
    EXPECT_EQ(service.field().size(), 1) << "a refused start changes nothing";
    EXPECT_TRUE(service.isActive());
    service.clearSession();
    EXPECT_FALSE(service.isActive());
    EXPECT_TRUE(service.competitionName().isEmpty());
}

TEST(SimulationMatch, ASimulationIsATenMetreMatchWhateverThePlayersOwnEvent)
{
    // The 50 m and 25 m events have no simulation of their own: a three-positions player is given
    // the code of the air pistol, as is a sports pistol player, and the gender picks the last
    // letter.
    const struct {
        EventType playerEvent;
        bool male;
        const char *code;
        EventType event;
    } cases[] = {
        {EventType::airRifle10m, false, "ARW", EventType::airRifle10m},
        {EventType::airPistol10m, true, "APM", EventType::airPistol10m},
        {EventType::rifle3P50m, true, "APM", EventType::airPistol10m},
        {EventType::sportsPistol25m, false, "APW", EventType::airPistol10m},
    };
    for (const auto &c : cases) {
        // The pistol flag is false in each row and the active event is set afterwards, so the code
        // has to follow the active event.
        Player player("P", 30, false, c.male, "1234");
        player.activeEventType = c.playerEvent;
        const QString code = simulationEventCode(player);
        EXPECT_EQ(code, c.code);
        // The final's filing (series 0 to 8 of 5, 5, then 2 shots) must fit the match's layout:
        // a three-positions player once got 3 series of 10 and every shot after the 30th failed.
        const MatchConfig finals = simulationMatchConfig(MatchMode::txFinalsComp, player, code);
        EXPECT_EQ(finals.eventType, c.event);
        EXPECT_EQ(finals.competitionEventCode, QString(c.code));
        EXPECT_EQ(finals.totalShots, 24);
        ASSERT_EQ(finals.totalSeries(), 9);
        int shots = 0;
        // Adds up the layout series by series: 5 + 5 and seven times 2 make the 24 shots of a
        // final. This ties the total in the configuration to the filing of the shots.
        for (int s = 0; s < finals.totalSeries(); ++s)
            shots += shotsPerSeries(finals.mode, finals.eventType, s);
        EXPECT_EQ(shots, 24);
        EXPECT_EQ(shotsPerSeries(finals.mode, finals.eventType, 2), 2);

        // The same player and code with another mode give the qualification layout, six series of
        // ten, so the mode decides the layout and not the event alone.
        const MatchConfig duel = simulationMatchConfig(MatchMode::shadowMatch, player, code);
        EXPECT_EQ(duel.totalShots, 60);
        EXPECT_EQ(duel.totalSeries(), 6);
        EXPECT_EQ(shotsPerSeries(duel.mode, duel.eventType, 0), 10);
    }
}

TEST(SimulationMatch, ShooterTotalsKeepASeriesOfMissesInItsColumn)
{
    // Ten match shots that score nothing. The series was fired, so it keeps its column with 0.0,
    // and the series after it must not slide into its place.
    Series misses(0);
    for (int i = 0; i < 10; ++i)
        misses.shots << shot(0.0);
    // Holds a sighting shot and no match shot, so it gets no column: three series go in and two
    // totals come out.
    Series empty(1);
    empty.shots << shot(10.9, true, ShotType::sighting);
    Series last(2);
    // The match shots count 10 + 9 = 19 as integers and 10.4 + 9.8 = 20.2 as decimals. The
    // sighting 10.9 is an inner ten, but it adds neither to the total nor to the inner tens.
    last.shots << shot(10.4, true) << shot(9.8) << shot(10.9, true, ShotType::sighting);

    const ShooterTotals pistol = shooterTotals({misses, empty, last}, true);
    EXPECT_EQ(pistol.seriesTotals, (QList<double>{0.0, 19.0}));
    EXPECT_DOUBLE_EQ(pistol.total, 19.0);
    EXPECT_EQ(pistol.innerTens, 1) << "match shots only";
    const ShooterTotals rifle = shooterTotals({misses, empty, last}, false);
    EXPECT_NEAR(rifle.total, 20.2, 1e-9);
    // value() gives 0 for an index that is not there, so a missing column fails this comparison
    // instead of stopping the run.
    EXPECT_NEAR(rifle.seriesTotals.value(1), 20.2, 1e-9);
}
