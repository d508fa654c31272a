// The review the scoring screen's review options open of the running match: the values of that
// moment in the review's order, the mode's label, the configuration's player, times and shots,
// and the event the session is shot in (not the one the player has chosen since).

#include "shell/running_match_review.h"

#include "screen_services.h"

#include "core/app_logger.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "match/match_flow.h"
#include "scoring_screen/home_screen_state.h"

#include "../match/match_test_support.h"

// Adds nothing to its base; it gives the tests their suite name and the base's set-up and
// tear-down.
class RunningMatchReview : public TempHomeTest
{
};

TEST_F(RunningMatchReview, TakesTheLiveTotalsElapsedTimeAndTheConfigurationsValues)
{
    // Declared first, so it is destroyed last and covers the whole life of the screens below.
    ScopedVirtualClock clock;
    AppLogger::initialize();
    DeviceDetectionService detection;
    // The instance is a global pointer to a local object. It is set before any screen is made and
    // has to be cleared again before the test returns.
    DeviceDetectionService::setInstance(&detection);
    FakeMatchStore store;
    InProcessLinkNetwork network;

    MatchConfig config = configFor(MatchMode::match60, EventType::airRifle10m);
    Player player(QStringLiteral("Ana Lima"), 24, false, false, QStringLiteral("1234"));
    // The player's current event is deliberately not the configuration's air rifle, so the check
    // on the event type can tell which of the two the review took.
    player.activeEventType = EventType::airPistol10m;
    config.player = player;
    {
        // The screen is handed plain pointers to the store and the network, so both are declared
        // outside this block and outlive it.
        HomeScreenState screen(config, std::nullopt, withStandIns(HomeScreenState::Services{.store = &store, .transports = &network}));
        screen.initState();
        MatchFlow &match = *screen.matchFlow();
        // The phase is moved on before the shots are handled, since the review is expected to hold
        // both of them in the current series of the match.
        match.clock()->changePhase(MatchPhase::match);
        runTask(match.road()->handleShot(hit(10.3)));
        runTask(match.road()->handleShot(hit(9.6)));

        const SessionReviewInput review = reviewOfRunningMatch(screen);
        EXPECT_EQ(review.sessionId, match.sessionId());
        EXPECT_EQ(review.series.size(), match.book()->series().size());
        EXPECT_EQ(review.series[match.book()->currentSeriesIndex()].shots.size(), 2);
        EXPECT_EQ(review.targetType, match.targetType());
        EXPECT_EQ(review.useDecimal, match.book()->showDecimalScores());
        // The whole score drops the decimals of each shot, 10 + 9 = 19, while the decimal score
        // adds 10.3 + 9.6 = 19.9. Rounding the sum instead would give 20.
        EXPECT_EQ(review.totalScore, 19);
        EXPECT_NEAR(review.decimalScore, 19.9, 1e-9);
        EXPECT_EQ(review.startTime, match.clock()->matchStartTime());
        ASSERT_TRUE(review.player.has_value());
        EXPECT_EQ(review.player->name, QStringLiteral("Ana Lima"));
        EXPECT_EQ(review.matchTypeName, QStringLiteral("60 Shot Match"));
        EXPECT_EQ(review.elapsedTime, match.clock()->elapsedTime());
        EXPECT_EQ(review.includedPrepTime, config.includePrepTime);
        EXPECT_EQ(review.includedSightingTime, config.includeSightingTime);
        EXPECT_EQ(review.matchMode, MatchMode::match60);
        EXPECT_EQ(review.requiredShots, config.totalShots);
        EXPECT_EQ(review.prepTime, config.prepTime);
        EXPECT_EQ(review.sightingTime, config.sightingTime);
        EXPECT_EQ(review.eventType, EventType::airRifle10m) << "the session's event, not the player's current one";
        store.release();
        // The match is a reference into the screen, so the saving has to come to an end before the
        // block closes and destroys both.
        waitUntil([&] { return !match.saver().isSaving(); });
    }

    // Without a player: no player, and the session's event.
    HomeScreenState practice(configFor(MatchMode::practice, EventType::airPistol10m), std::nullopt,
                             withStandIns(HomeScreenState::Services{.store = &store, .transports = &network}));
    practice.initState();
    const SessionReviewInput review = reviewOfRunningMatch(practice);
    EXPECT_FALSE(review.player.has_value());
    EXPECT_EQ(review.eventType, EventType::airPistol10m);
    EXPECT_EQ(review.matchTypeName, QStringLiteral("Practice"));
    // Waits for this screen's saving too, so that none is under way when the next screens use the
    // same store.
    waitUntil([&] { return !practice.matchFlow()->saver().isSaving(); });

    // A 30-shot match is named as its own format, not as the 40-shot match of its mode.
    for (const auto &[event, name] : {std::pair{EventType::rifle3P50m, "Half Match"}, {EventType::freePistol50m, "30 Shot Match"},
                                      {EventType::rifleProne50m, "40 Shot Match"}}) {
        HomeScreenState shorter(configFor(MatchMode::match40, event), std::nullopt,
                                withStandIns(HomeScreenState::Services{.store = &store, .transports = &network}));
        shorter.initState();
        const SessionReviewInput named = reviewOfRunningMatch(shorter);
        // All three rows use the same mode, so only the event can account for the different names;
        // the event is printed to show which row failed.
        EXPECT_EQ(named.matchTypeName, QString::fromLatin1(name)) << valueName(event).toStdString();
        waitUntil([&] { return !shorter.matchFlow()->saver().isSaving(); });
    }
    // Cleared while the service still exists, so the global pointer is not left aimed at a
    // destroyed local object for the next test.
    DeviceDetectionService::setInstance(nullptr);
}
