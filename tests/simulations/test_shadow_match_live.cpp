// The duel on the scoring screen, from the fake target on the wire to the result: the athlete's
// first shot when sighting is skipped, reveals paced by the shooter's shots (bursts included),
// the revealed shots on the target pages, the gap bar's totals, and the result the screen hands
// on in a win, a loss and a tie. Virtual clock, real TCP on loopback; no QML.

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "reports/pdf_saver.h"
#include "rules/target_scorer.h"
#include "scoring_screen/frame_layout.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/score_sheet.h"
#include "simulations/shadow_match/shadow_match_duel.h"
#include "simulations/shadow_match/shadow_match_gap.h"
#include "simulations/shadow_match/shadow_match_programme.h"
#include "simulations/shadow_match/shadow_match_result_state.h"
#include "simulations/shadow_match/shadow_match_service.h"
#include "target/target_display_state.h"

#include "../match/match_test_support.h"
#include "fake_save_location_chooser.h"
#include "fake_target.h"
#include "screen_services.h"

#include <QSignalSpy>

#include <cmath>

namespace {

// Where the fake target puts match shot i (mm, y upward as the target sends it).
QPointF matchShotPosition(int i) { return {((i * 7) % 11 - 5) * 0.37, ((i * 3) % 9 - 4) * 0.29}; }

// The decimal score the screen gives match shot i.
double scoreOf(int i)
{
    // The scorer is created on the first call and kept for the later ones. Only the distance from
    // the centre matters: shot 0 lies at (-1.85, -1.16) mm, about 2.18 mm out.
    static const auto scorer = TargetScorerFactory::createScorer(EventType::airRifle10m);
    const QPointF p = matchShotPosition(i);
    return scoreDistance(*scorer, std::hypot(p.x(), p.y())).decimalScore;
}

// An athlete whose recorded shot i scores the shooter's shot i plus `offset` (every 10th shot
// only, so that the recorded scores stay within 10.9).
CompetitorResult athlete(double offset)
{
    // The offset falls on shots 0, 10, ..., 50, six in all, so an offset of 0.1 moves the
    // athlete's total by 0.6. The other 54 recorded shots score exactly what the shooter's do.
    CompetitorResult c;
    c.name = QStringLiteral("Orin Dask");
    c.nation = QStringLiteral("NOR");
    c.rank = 4;
    c.totalNumeric = 620.0;
    c.total = QStringLiteral("620.0-30x");
    for (int i = 0; i < 60; ++i)
        c.shots << CompetitionShot{scoreOf(i) + (i % 10 == 0 ? offset : 0.0), false, 0.001, -0.001};
    c.series = QList<double>(6, 103.3);
    return c;
}

double recordedSum(const CompetitorResult &c, int count)
{
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += c.shots[i].score;
    return sum;
}

class ShadowMatchLiveTest : public TempHomeTest
{
protected:
    // The target is listening and has its identification answer ready before a screen connects.
    // The programme is registered with the fixture's own service, which lets the tests inspect the
    // session that the screen feeds.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        ASSERT_TRUE(target.listen(QHostAddress::LocalHost));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 4")"), QByteArrayLiteral("Lane 4"));
        addShadowMatchProgramme(registry, service);
    }
    // The screen was given pointers to fixture members in open(), so it goes first, while they and
    // the detection service are still in place.
    void TearDown() override
    {
        state.reset();
        DeviceDetectionService::setInstance(nullptr);
        TempHomeTest::TearDown();
    }

    // Passing std::nullopt gives a duel whose mode is set but whose athlete is missing, as after a
    // resume.
    MatchConfig duelConfig(std::optional<CompetitorResult> opponent)
    {
        MatchConfig config = MatchConfig::fromMode(MatchMode::shadowMatch, Player(QStringLiteral("Lina Ferro"), 30, false, false, QString()));
        config.eventType = EventType::airRifle10m;
        config.shadowMatchOpponent = std::move(opponent);
        return config;
    }

    // The returned reference, and whatever is reached through it, is good only until state is
    // reset or open() is called again.
    HomeScreenState &open(MatchConfig config)
    {
        state = std::make_unique<HomeScreenState>(
            std::move(config), std::nullopt,
            withStandIns({.store = &store, .transports = &transports, .programmes = &registry}));
        state->initState();
        return *state;
    }

    // Needs a screen from open(). The port is read from the listening target rather than fixed
    // here.
    void connectToTarget()
    {
        LinkSupervision &link = *state->linkSupervision();
        link.setIpAddress(QStringLiteral("127.0.0.1"));
        link.setPort(target.port());
        runTask(link.connectToTarget(TargetType::airRifle, EventType::airRifle10m));
        ASSERT_TRUE(link.isConnected());
    }

    // Gives nullptr when the programme's state is not a ShadowMatchDuel, so the first test asserts
    // on it before using it.
    ShadowMatchDuel *duel() const { return qobject_cast<ShadowMatchDuel *>(state->programme()->state()); }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    FakeTarget target;
    TcpLinkTransportFactory transports;
    FakeMatchStore store;
    ShadowMatchService service;
    ProgrammeRegistry registry;
    // Declared last and so destroyed first, before the store, transports, registry and service
    // that the screen uses.
    std::unique_ptr<HomeScreenState> state;
};

} // namespace

// The offset is applied to the athlete, so its sign is the reverse of the outcome: -0.1 on six
// shots leaves the athlete 0.6 short and the shooter wins.
TEST_F(ShadowMatchLiveTest, ASixtyShotDuelFromTheWireRevealsEveryShotOwedAndHandsOnTheRightResult)
{
    const struct {
        double offset;
        const char *title;
    } cases[] = {{-0.1, "YOU WIN!"}, {0.1, "YOU LOSE"}, {0.0, "TIED!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const CompetitorResult opponent = athlete(c.offset);
        HomeScreenState &screen = open(duelConfig(opponent));
        MatchFlow &flow = *screen.matchFlow();
        ProgrammeModes &programme = *screen.programme();
        ASSERT_EQ(programme.activeMode(), MatchMode::shadowMatch);
        ASSERT_NE(duel(), nullptr);
        EXPECT_TRUE(duel()->started());
        EXPECT_EQ(programme.panel().fileName(), QStringLiteral("ShadowMatchDuelPanel.qml"));
        connectToTarget();
        // The spy is connected before the first shot, so its count at the end covers the whole
        // match.
        QSignalSpy results(&programme, &ProgrammeModes::resultReady);

        // A sighting shot neither counts nor reveals; the skip reveals the athlete's first shot
        // at once and moves the pages to the first series.
        target.sendShot(3.0, -2.0);
        ASSERT_TRUE(waitUntil([&] { return flow.book()->series()[0].sightingShots.size() == 1; }));
        // The list already exists during sighting, with an empty first series. A duel that never
        // started has no list at all, as the last test checks.
        ASSERT_TRUE(programme.opponentShotsBySeries());
        EXPECT_TRUE(programme.opponentShotsBySeries()->at(0).isEmpty());
        TargetDisplayState &display = *screen.scoreSheet()->display();
        // Sets a known page before the skip, so the check after it shows that the skip chose the
        // page. The expected index depends on whether the display has a sighting page.
        display.setCurrentPage(0);
        flow.skipPhase();
        ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::match);
        EXPECT_EQ(duel()->opponentShotsRevealed(), 1);
        EXPECT_EQ(display.currentPage(), FrameLayout::pageOfSeries(0, display.hasSightingPage()));
        ASSERT_TRUE(display.inputs().opponentShotsBySeries);
        EXPECT_EQ(display.inputs().opponentShotsBySeries->at(0).size(), 1) << "drawn on the first series page";
        // The athlete has one shot revealed and the shooter none yet, so the gap is the athlete's
        // whole first score, written with one decimal: a 10.0 would read "10.0 behind".
        EXPECT_EQ(duel()->gap()->statusText(), QStringLiteral("\u25BC %1 behind").arg(opponent.shots[0].score, 0, 'f', 1));

        for (int i = 0; i < 60; ++i) {
            const QPointF p = matchShotPosition(i);
            target.sendShot(p.x(), p.y());
            // The shot travels over real TCP, which the virtual clock does not drive. Waiting
            // until it is filed keeps time from moving on before the duel has counted it, which
            // would upset the pacing of the reveals.
            ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "shot " << i;
            if (i == 59)
                break;
            // Shots 1 second apart, a burst of two within half a second after every fifth, and
            // a 3-second pause after every tenth, where the reveals owed catch up.
            clock->advance(i % 10 == 9 ? 3000 : i % 5 == 4 ? 500 : 1000);
            // After shot 10 the athlete stands at 11, the opening reveal plus one per shot, while
            // the service has counted the shooter's 10.
            if (i % 10 == 9) {
                EXPECT_EQ(duel()->opponentShotsRevealed(), i + 2) << "after shot " << i + 1;
                EXPECT_EQ(service.userShotCount(), i + 1);
            }
        }
        ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::complete);
        // The virtual clock has not moved since the last shot, so this result comes from the
        // completed match itself and not from the timed fallback.
        ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
        EXPECT_TRUE(screen.messageLog()->messages().contains(QStringLiteral("Match complete - no more shots will be counted")));
        EXPECT_FALSE(flow.end()->showMatchCompleteView()) << "the result screen replaces the overlay";

        // Taken out of the signal by value, so the checks and the result state below do not depend
        // on the screen.
        const ShadowMatchResult result = results[0][0].value<ShadowMatchResult>();
        EXPECT_EQ(duel()->opponentShotsRevealed(), 60);
        EXPECT_NEAR(result.opponentTotal, recordedSum(opponent, 60), 1e-9) << "the same shots on both sides";
        EXPECT_NEAR(result.userTotal, flow.book()->totalDecimalScore(), 1e-9);
        EXPECT_EQ(result.userName, QStringLiteral("Lina Ferro"));
        ASSERT_TRUE(result.opponentSeriesShots);
        for (const QList<Shot> &page : *result.opponentSeriesShots)
            EXPECT_EQ(page.size(), 10);
        FakeSaveLocationChooser chooser;
        PdfSaver saver(chooser);
        // The result state gets a clock of its own with a fixed time, apart from the one that
        // paces the duel.
        VirtualClock calendar(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        ShadowMatchResultState shown(result, saver, calendar);
        EXPECT_EQ(shown.title(), QString::fromUtf8(c.title));

        clock->advance(5000);
        EXPECT_EQ(results.size(), 1) << "completed once: the fallback found nothing left to do";
        state->dispose();
        EXPECT_FALSE(service.isActive()) << "the screen's duel goes with the screen";
        // Destroys this screen before the next case opens one. Without it, the assignment in
        // open() would build the new screen while the old one still existed, both using the same
        // service. The references taken from the screen above are dead from here on.
        state.reset();
    }
}

TEST_F(ShadowMatchLiveTest, AMatchEndingByTimeCompletesHalfASecondLaterAgainstAsManyAthleteShots)
{
    const CompetitorResult opponent = athlete(0.0);
    HomeScreenState &screen = open(duelConfig(opponent));
    MatchFlow &flow = *screen.matchFlow();
    connectToTarget();
    QSignalSpy results(screen.programme(), &ProgrammeModes::resultReady);
    flow.skipPhase();
    // The virtual clock stands still through these seven shots, so no paced reveal can come due
    // between them. The total checked below still needs seven athlete shots, which the completion
    // has to supply.
    for (int i = 0; i < 7; ++i) {
        const QPointF p = matchShotPosition(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; }));
    }
    runTask(flow.handleMatchComplete()); // the match clock ran out
    // Stops one millisecond short of the fallback, where no result may be out yet; the single
    // millisecond after it must bring the result. Together the two steps pin the delay exactly.
    advanceAfterWork(clock.clock(), MatchEnd::kCompletionFallbackMs - 1);
    EXPECT_TRUE(results.isEmpty());
    clock->advance(1);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    const ShadowMatchResult result = results[0][0].value<ShadowMatchResult>();
    EXPECT_NEAR(result.opponentTotal, recordedSum(opponent, 7), 1e-9);
    EXPECT_EQ(result.userSeriesScores.size(), 1);
}

TEST_F(ShadowMatchLiveTest, AResumedDuelWithoutItsAthleteShowsNothingOfADuelLeftInTheService)
{
    // An earlier screen's duel, left running in the shared service.
    ASSERT_TRUE(service.startSession(EventType::airRifle10m, athlete(0.0)));
    // Leaves a revealed athlete shot in the old session, which the new screen would show if it
    // read the service without having started the duel.
    service.getNextOpponentShot();
    HomeScreenState &screen = open(duelConfig(std::nullopt));
    MatchFlow &flow = *screen.matchFlow();
    connectToTarget();
    QSignalSpy results(screen.programme(), &ProgrammeModes::resultReady);
    // The duel object exists even without an athlete; it is only marked as not started.
    EXPECT_FALSE(duel()->started()) << "the panel stays hidden";
    flow.skipPhase();
    const QPointF p = matchShotPosition(0);
    target.sendShot(p.x(), p.y());
    ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == 1; }));
    runTask(flow.handleMatchComplete());
    // Lets the whole fallback delay pass and then delivers pending events, so that the empty spy
    // below means no result was sent, not that one was still on its way.
    advanceAfterWork(clock.clock(), MatchEnd::kCompletionFallbackMs);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.programme()->opponentShotsBySeries());
    EXPECT_EQ(service.userShotCount(), 0) << "the old duel is not fed";
    EXPECT_TRUE(results.isEmpty());
    // Disposing of the screen must end only a session it started itself, so the old duel stays
    // active here, whereas the first test expects the service to be cleared.
    state->dispose();
    EXPECT_TRUE(service.isActive()) << "what this screen did not start it does not clear";
}
