// The score column's panels as state: every text they show, over worked examples,
// and the match-complete overlay's countdown and certificate hand-over on the virtual clock.

#include "scoring_screen/match_completion.h"

#include "screen_services.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "match/match_flow.h"
#include "scoring_screen/competition_relay.h"
#include "events_25m/events_25m.h"
#include "events_25m/texts_25m.h"
#include "events_25m/timer_25m.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/panel_texts.h"
#include "scoring_screen/phase_controls.h"
#include "scoring_screen/player_settings.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/scoring_header.h"
#include "scoring_screen/screen_layout.h"
#include "scoring_screen/training_and_lanes.h"

#include "../match/match_test_support.h"
#include "feed_25m.h"
#include "stand_in_programmes.h"

#include <QSignalSpy>

// Checks the words, figures and colours of the score column without a window, in three layers. The
// first tests call plain text functions with fixed values. MatchCompletionTest finishes a match
// and runs the virtual clock to follow the countdown to the certificate. ScorePanelStateTest
// builds a whole screen state on a fake store and an in-process link, then fires shots, sets
// displays or feeds target messages and reads the panels' state back. Both fixtures take their
// objects down before the base class is torn down, because those objects depend on what it set up.
TEST(ScorePanelTexts, TheFinalScoreIsShownAgainstTheMaximumOfTheConfiguredShots)
{
    struct Case { bool decimal; double decimalTotal; double integerTotal; int shots; const char *text; };
    // The maximum is 10.9 a shot for decimals and 10 a shot for integers: 24 shots give 261.6, 35
    // give 381.5, and 60 give 654.0 or 600. A total of 250.15 is shown as 250.2, and a match of no
    // shots reads 0/0.
    const Case cases[] = {
        {true, 612.4, 571, 60, "612.4/654.0"},
        {false, 612.4, 571, 60, "571/600"},
        {true, 250.15, 240, 24, "250.2/261.6"},
        {true, 0.0, 0, 35, "0.0/381.5"},
        {true, 401.0, 380, 40, "401.0/436.0"},
        {false, 401.0, 380, 40, "380/400"},
        // An integer total held as a real is rounded, never shown with decimals.
        {false, 0.0, 570.6, 60, "571/600"},
        {false, 0.0, 0.0, 0, "0/0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(finalScoreText(c.decimal, c.decimalTotal, c.integerTotal, c.shots), QString::fromUtf8(c.text))
            << c.text;
}

TEST(ScorePanelTexts, TheContinueButtonCountsDownToItsPlainLabel)
{
    EXPECT_EQ(continueToCertificateText(15), QStringLiteral("Continue to Certificate (15)"));
    EXPECT_EQ(continueToCertificateText(1), QStringLiteral("Continue to Certificate (1)"));
    // From zero down the brackets are dropped, so a count that has run out reads as the plain
    // label and a negative number is not shown.
    EXPECT_EQ(continueToCertificateText(0), QStringLiteral("Continue to Certificate"));
    EXPECT_EQ(continueToCertificateText(-1), QStringLiteral("Continue to Certificate"));
}

TEST(ScorePanelTexts, TheTwentyFiveMetreChipsReadAsTheTargetReports)
{
    // Below a minute the text is two digits and an s, and from 60 on it is minutes and seconds, so
    // 59 reads 59s and 60 reads 01:00. Minutes are not turned into hours, so 6000 reads 100:00. A
    // negative count is held at 00s.
    const std::pair<int, const char *> countdowns[] = {
        {7, "07s"}, {59, "59s"}, {60, "01:00"}, {0, "00s"}, {150, "02:30"}, {240, "04:00"}, {6000, "100:00"}, {-3, "00s"},
    };
    for (const auto &[seconds, text] : countdowns)
        EXPECT_EQ(Texts25m::countdown(seconds), QString::fromUtf8(text)) << seconds;

    // The first argument marks a sighting series, which replaces both the series number and the
    // stage in the chip.
    EXPECT_EQ(Texts25m::seriesChip(false, 3, StageType25m::precision150s), QStringLiteral("S3 • 150s"));
    EXPECT_EQ(Texts25m::seriesChip(false, 1, StageType25m::precision240s), QStringLiteral("S1 • 240s"));
    EXPECT_EQ(Texts25m::seriesChip(false, 2, StageType25m::rapidFire4s), QStringLiteral("S2 • 4s"));
    EXPECT_EQ(Texts25m::seriesChip(true, 4, StageType25m::rapid10s), QStringLiteral("SIGHT")) << "whatever the stage";
    EXPECT_EQ(Texts25m::shotsChip(3, 5), QStringLiteral("3/5"));
    EXPECT_EQ(Texts25m::shotsChip(0, 5), QStringLiteral("0/5"));
    EXPECT_EQ(Texts25m::shotsChip(2, 7), QStringLiteral("2/7")) << "a custom series of seven";
}

TEST(ScorePanelTexts, TheHeaderFiguresTakeTheirFormsByScoreForm)
{
    // Both totals are passed in and the flag picks one. 612.44 is shown to one decimal as 612.4,
    // while the integer total 571 is taken as given and not worked out from the decimal one.
    EXPECT_EQ(PanelTexts::headerTotal(true, 612.44, 571), QStringLiteral("612.4"));
    EXPECT_EQ(PanelTexts::headerTotal(false, 612.44, 571), QStringLiteral("571"));
    EXPECT_EQ(PanelTexts::headerTotal(true, 0.0, 0), QStringLiteral("0.0"));
    // The second argument is the number of shots left, not the number fired: 60 less 48 gives the
    // 12 shown.
    EXPECT_EQ(PanelTexts::shotsProgress(60, 48), QStringLiteral("Shots: 12/60"));
    EXPECT_EQ(PanelTexts::followThroughLabel(true, 4), QStringLiteral("FT 4s"));
    // With follow-through off the seconds are left out but the space after FT stays, so the
    // comparison includes it.
    EXPECT_EQ(PanelTexts::followThroughLabel(false, 4), QStringLiteral("FT "));
    EXPECT_EQ(PanelTexts::oneDecimal(9.0), QStringLiteral("9.0"));
    EXPECT_EQ(PanelTexts::wholePart(628.7), QStringLiteral("628")) << "the fraction dropped, not rounded";
}

TEST(ScorePanelTexts, ATenMetreFinalsLineNamesOnlyTheSecondStageByTheControllersText)
{
    // The same controller text goes into each call, so a phase that ignores it shows up by its own
    // words. The series index counts from zero, so 0 reads Series 1 and 1 reads Series 2.
    const QString info = QStringLiteral("Elimination - Series 4 Shot 2");
    EXPECT_EQ(PanelTexts::finalsLine(FinalsPhase::sighting, 0, info), QStringLiteral("Sighting"));
    EXPECT_EQ(PanelTexts::finalsLine(FinalsPhase::firstStage, 0, info), QStringLiteral("Series 1"));
    EXPECT_EQ(PanelTexts::finalsLine(FinalsPhase::firstStage, 1, info), QStringLiteral("Series 2"));
    EXPECT_EQ(PanelTexts::finalsLine(FinalsPhase::secondStage, 3, info), info);
    EXPECT_EQ(PanelTexts::finalsLine(FinalsPhase::completed, 9, info), QStringLiteral("Completed"));
}

class MatchCompletionTest : public MatchFlowTest
{
protected:
    // A 40-shot match without sighting time, fired to its end with 9.5 each.
    MatchFlow &completeMatch(std::optional<Player> player = std::nullopt)
    {
        MatchConfig config = configFor(MatchMode::match40);
        config.includeSightingTime = false;
        config.player = std::move(player);
        MatchFlow &f = start(config);
        // Built before the first shot, so that it is already in place when the fortieth shot ends
        // the match.
        completion = std::make_unique<MatchCompletion>(f);
        for (int i = 0; i < 40; ++i)
            fire(hit(9.5));
        return f;
    }
    void TearDown() override
    {
        // The completion was built on a reference to the flow, so it has to go before the base
        // class takes the match down.
        completion.reset();
        MatchFlowTest::TearDown();
    }
    std::unique_ptr<MatchCompletion> completion;
};

TEST_F(MatchCompletionTest, TheOverlayCountsDownOncePerSecondAndTheFlowsTimerOpensTheCertificateOnce)
{
    MatchFlow &f = completeMatch();
    ASSERT_TRUE(completion->overlayVisible());
    EXPECT_EQ(completion->shooterName(), QStringLiteral("Shooter"));
    // 40 shots of 9.5 make 380.0, and the maximum is 40 times 10.9, which is 436.0.
    EXPECT_EQ(completion->scoreText(), QStringLiteral("380.0/436.0"));
    EXPECT_EQ(completion->buttonText(), QStringLiteral("Continue to Certificate (15)"));

    QList<int> counts;
    // Every change is written down, so the list shows both that no second is skipped and that none
    // is signalled twice.
    QObject::connect(completion.get(), &MatchCompletion::countdownChanged, [&] { counts << completion->countdown(); });
    // Stops one second short of the 15, while the overlay is still up and the count stands at 1.
    // The last second is run separately below, to catch the hand-over itself.
    clock->advance(14 * 1000);
    EXPECT_EQ(counts, (QList<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(completion->buttonText(), QStringLiteral("Continue to Certificate (1)"));
    EXPECT_FALSE(completion->certificateOpen());

    clock->advance(1000);
    EXPECT_FALSE(completion->overlayVisible());
    ASSERT_TRUE(completion->certificateOpen());
    EXPECT_EQ(completion->certificatesOpened(), 1);
    EXPECT_EQ(completion->certificateScoreText(), QStringLiteral("380.0/436.0"));
    EXPECT_EQ(completion->certificateName(), QStringLiteral("Shooter"));
    EXPECT_EQ(completion->certificateModeLabel(), QStringLiteral("40 Shot Match"));

    // A further minute shows that the automatic timer is spent and does not open the certificate
    // again.
    clock->advance(60 * 1000);
    EXPECT_EQ(completion->certificatesOpened(), 1);
    completion->closeCertificate();
    EXPECT_FALSE(completion->certificateOpen());
    EXPECT_FALSE(completion->overlayVisible()) << "back from the certificate: the completed screen, no overlay";
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::complete);
}

TEST_F(MatchCompletionTest, PressingTheButtonEarlyOpensTheCertificateOnceAndStopsTheCountdown)
{
    Player player(QStringLiteral("Ada Lovelace"), 31, false, false, QStringLiteral("1234"));
    player.id = QStringLiteral("p-1");
    MatchFlow &f = completeMatch(player);
    // The form is changed after the match has ended, so the overlay has to follow it. Each 9.5
    // counts as 9, which gives 360 out of 40 times 10.
    f.book()->setShowDecimalScores(false);
    EXPECT_EQ(completion->scoreText(), QStringLiteral("360/400"));
    EXPECT_EQ(completion->shooterName(), QStringLiteral("Ada Lovelace"));

    // Four of the 15 seconds pass, which leaves 11.
    clock->advance(4000);
    EXPECT_EQ(completion->countdown(), 11);
    // Attached only after those four ticks, so a count of zero at the end means that nothing
    // ticked after the press.
    QSignalSpy counts(completion.get(), &MatchCompletion::countdownChanged);
    completion->continueToCertificate();
    completion->continueToCertificate(); // a second press finds the overlay down
    ASSERT_TRUE(completion->certificateOpen());
    EXPECT_EQ(completion->certificatesOpened(), 1);
    EXPECT_EQ(completion->certificateScoreText(), QStringLiteral("360/400"));
    EXPECT_EQ(completion->certificateName(), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(completion->certificateAge(), 31);

    // Longer than the 11 seconds that were left at the press, so a timer still running would have
    // gone off.
    clock->advance(30 * 1000);
    EXPECT_EQ(completion->certificatesOpened(), 1) << "the automatic timer was cancelled";
    EXPECT_EQ(counts.count(), 0) << "the countdown stopped with the overlay";
}

TEST_F(MatchCompletionTest, WithoutAnAutomaticCertificateTheCountReachesItsPlainLabelAndTheOverlayStays)
{
    // A programme that keeps the overlay but starts no certificate timer (as Rediz Id does).
    struct NoCertificate final : Programme
    {
        // The two flags are separate: the first keeps the overlay, and the second, when off,
        // leaves the certificate to the button.
        MatchCompleteView matchCompleteView() const override { return {.overlay = true, .certificateTimer = false}; }
    };
    MatchConfig config = configFor(MatchMode::catchMe);
    MatchFlow &f = start(config);
    // Put in before the overlay is shown, so that this programme's flags are the ones in force at
    // that moment.
    f.setProgramme(std::make_unique<NoCertificate>());
    completion = std::make_unique<MatchCompletion>(f);
    // The overlay is brought up by a direct call, as no shots are fired to end this match.
    f.end()->showMatchComplete();
    ASSERT_TRUE(completion->overlayVisible());
    // Five seconds more than the count of 15, which shows that it stops at 0 and does not run on
    // below it.
    clock->advance(20 * 1000);
    EXPECT_EQ(completion->countdown(), 0);
    EXPECT_EQ(completion->buttonText(), QStringLiteral("Continue to Certificate"));
    EXPECT_TRUE(completion->overlayVisible());
    EXPECT_EQ(completion->certificatesOpened(), 0);
    // The button works after the count has run out, so the certificate can still be reached by
    // hand.
    completion->continueToCertificate();
    EXPECT_EQ(completion->certificatesOpened(), 1);
}

// The panels' states inside a whole screen state, on the virtual clock, with an in-process target.
class ScorePanelStateTest : public TempHomeTest
{
protected:
    // The test's own detection service. SetUp() makes it the shared instance before a test builds
    // its first state.
    DeviceDetectionService detection;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
    }
    void TearDown() override
    {
        store.release();
        // The state was given pointers to the store and the network, so it is destroyed while they
        // and the base class's set-up still exist.
        state.reset();
        TempHomeTest::TearDown();
    }
    // Builds and starts a fresh screen state. The old one is destroyed first, so two states are
    // not alive on the same store and network. References kept from an earlier call, such as its
    // header, are dead after this one.
    HomeScreenState &make(MatchConfig config)
    {
        state.reset();
        state = std::make_unique<HomeScreenState>(std::move(config), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{
                                                      .store = &store, .transports = &network, .programmes = &standInProgrammes()}));
        state->initState();
        return *state;
    }
    // Waits for the shot's handling and then for its save, so that a test can read the totals
    // right after the call.
    void fire(double score)
    {
        runTask(state->matchFlow()->road()->handleShot(hit(score)));
        waitUntil([this] { return !state->matchFlow()->saver().isSaving(); });
    }
    static Player shooter()
    {
        Player player(QStringLiteral("Ada"), 24, false, false, QStringLiteral("1234"));
        player.id = QStringLiteral("p-1");
        // The follow-through label takes its seconds from here, which is why it reads FT 4s in the
        // tests below.
        player.trainingPreferences.followThroughDuration = 4;
        return player;
    }

    ScopedVirtualClock clock;
    FakeMatchStore store;
    InProcessLinkNetwork network;
    // Declared after the clock, the store and the network, so it is destroyed before them even
    // where TearDown() has not reset it.
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(ScorePanelStateTest, TheHeaderShowsTheMatchTotalInTheChosenFormAndTheShotsFired)
{
    MatchConfig config = configFor(MatchMode::match60, EventType::airRifle10m);
    config.includeSightingTime = false;
    HomeScreenState &s = make(config);
    ScoringHeader &header = *s.header();
    EXPECT_TRUE(header.showScoreSwitches());
    EXPECT_FALSE(header.hasPlayer());
    EXPECT_EQ(header.nameText(), QStringLiteral("60 Shot Match")) << "the match, not a practice";
    EXPECT_TRUE(header.shotsVisible());
    EXPECT_EQ(header.shotsText(), QStringLiteral("Shots: 0/60"));
    EXPECT_EQ(header.scoreLine(), QStringLiteral("0.0"));
    EXPECT_EQ(header.scoreCaption(), QStringLiteral("Decimal"));

    fire(10.4);
    fire(9.3);
    EXPECT_EQ(header.shotsText(), QStringLiteral("Shots: 2/60"));
    // 10.4 and 9.3 add up to 19.7.
    EXPECT_EQ(header.scoreLine(), QStringLiteral("19.7"));
    QSignalSpy decimal(&header, &ScoringHeader::useDecimalChanged);
    header.setUseDecimal(false);
    EXPECT_EQ(decimal.count(), 1);
    EXPECT_EQ(header.decimalLabel(), QStringLiteral("Integer"));
    // Each shot loses its fraction before the sum, so 10 and 9 make 19. Rounding the decimal total
    // of 19.7 would give 20 instead.
    EXPECT_EQ(header.scoreLine(), QStringLiteral("19"));
    EXPECT_EQ(header.scoreCaption(), QStringLiteral("Integer"));
    EXPECT_EQ(s.matchComplete()->scoreText(), QStringLiteral("19/600")) << "the overlay takes the form shown";
}

// Without a player the header names the session's match as the event calls it; the two
// programmes with a name of their own keep it; a player's name stands in its place.
TEST_F(ScorePanelStateTest, WithoutAPlayerTheHeaderNamesTheSessionsMatch)
{
    // The name depends on the event as well as the mode: match40 reads 30 Shot Match for the 25 m
    // standard pistol, not 40.
    struct Case
    {
        MatchMode mode;
        EventType event;
        const char *name;
    };
    const Case cases[] = {
        {MatchMode::practice, EventType::airRifle10m, "Practice"},
        {MatchMode::match60, EventType::airPistol10m, "60 Shot Match"},
        {MatchMode::match40, EventType::standardPistol25m, "30 Shot Match"},
        {MatchMode::finals, EventType::airRifle10m, "Finals"},
        {MatchMode::rankMe, EventType::airRifle10m, "Zuda Ra"},
        {MatchMode::txAcademy, EventType::airRifle10m, "ZA Rezoruvevi"},
        {MatchMode::catchMe, EventType::airRifle10m, "Rediz Id"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The header belongs to the state that make() returns, and the next turn of the loop
        // destroys that state, so the name is read at once and no reference is kept.
        EXPECT_EQ(make(configFor(c.mode, c.event)).header()->nameText(), QString::fromUtf8(c.name));
    }
    MatchConfig config = configFor(MatchMode::match60, EventType::airRifle10m);
    config.player = shooter();
    EXPECT_EQ(make(config).header()->nameText(), QStringLiteral("Ada"));
}

// Changes one condition at a time: connected without a player, then with one, then in a 25 m
// session, then disconnected. The switch is seen visible before each later condition is taken
// away, so when it hides there is a single cause.
TEST_F(ScorePanelStateTest, TheFollowThroughSwitchIsOfferedOnlyConnectedWithAPlayerOutside25mAndCompetition)
{
    // The in-process network has to be listening here before connectToTarget() runs, or the
    // connection would find no target.
    network.listen(QStringLiteral("192.168.109.109"), 10901);
    MatchConfig config = configFor(MatchMode::practice, EventType::airRifle10m);
    config.player = shooter();
    HomeScreenState &s = make(config);
    ScoringHeader &header = *s.header();
    // The configuration gave the session a player. It is cleared so that the link can be up while
    // there is no current player.
    s.playerSettings()->setCurrentPlayer(std::nullopt);
    runTask(s.linkSupervision()->connectToTarget(TargetType::airRifle, EventType::airRifle10m));
    ASSERT_TRUE(s.linkSupervision()->isConnected());
    EXPECT_FALSE(header.followThroughVisible()) << "no current player";

    s.playerSettings()->setCurrentPlayer(shooter());
    EXPECT_TRUE(header.followThroughVisible());
    EXPECT_EQ(header.followThroughLabel(), QStringLiteral("FT "));
    // The training state is replaced whole by a changed copy. With follow-through on, the label
    // gains the 4 seconds set in shooter().
    s.training()->setSessionTrainingState(s.training()->sessionTrainingState().withFollowThrough(true));
    EXPECT_TRUE(header.followThroughOn());
    EXPECT_EQ(header.followThroughLabel(), QStringLiteral("FT 4s"));

    s.events25m()->setIs25mSession(true);
    EXPECT_FALSE(header.followThroughVisible()) << "a 25 m event";
    s.events25m()->setIs25mSession(false);
    EXPECT_TRUE(header.followThroughVisible());
    runTask(s.linkSupervision()->disconnectFromTarget());
    EXPECT_FALSE(header.followThroughVisible()) << "disconnected";
}

// Whatever a programme publishes replaces the header's own figures: a line of its own with its
// tone, the last shot judged against a threshold, a caption in each score form, its badge. Which
// switches and names a mode shows is the mode's.
TEST_F(ScorePanelStateTest, TheProgrammesDisplayReplacesTheTotalAndItsCaptionInTheHeader)
{
    EXPECT_FALSE(make(configFor(MatchMode::txSpread, EventType::airPistol10m)).header()->showScoreSwitches())
        << "no Decimal or Totals switch in TX Spread";
    for (const MatchMode mode : {MatchMode::catchMe, MatchMode::txAcademy})
        EXPECT_FALSE(make(configFor(mode, EventType::airRifle10m)).header()->shotsVisible());

    HomeScreenState &s = make(configFor(MatchMode::practice, EventType::airRifle10m));
    ScoringHeader &header = *s.header();
    ProgrammeModes &programme = *s.programme();

    // The last shot judged against a threshold, with the programme's badge under the name.
    QSignalSpy badge(&header, &ScoringHeader::badgeChanged);
    EXPECT_FALSE(header.badgeVisible());
    // With a threshold set, the score line is only a placeholder until a shot is on display. After
    // that the last shot's own value is shown and judged against 9.0.
    programme.setDisplay({.scoreLine = QStringLiteral("≥9"),
                          .lastShotThreshold = 9.0,
                          .caption = QStringLiteral("Min ≥9 + 585"),
                          .headerBadge = QUrl(QStringLiteral("qrc:/Badge.qml"))});
    EXPECT_TRUE(header.badgeVisible());
    EXPECT_EQ(badge.count(), 1);
    EXPECT_EQ(programme.headerBadge(), QUrl(QStringLiteral("qrc:/Badge.qml")));
    EXPECT_EQ(header.scoreLine(), QStringLiteral("≥9")) << "the threshold before the first shot";
    EXPECT_EQ(header.scoreTone(), ScoringHeader::Tone::Primary);
    EXPECT_EQ(header.scoreCaption(), QStringLiteral("Min ≥9 + 585"));
    // This changes only the shot on display. Nothing is filed, so this 9.0 and the 8.9 below do
    // not enter the total that is checked further down.
    s.layout()->updateShotDisplay(hit(9.0));
    EXPECT_EQ(header.scoreLine(), QStringLiteral("9.0"));
    EXPECT_EQ(header.scoreTone(), ScoringHeader::Tone::Good) << "a shot at the threshold is green";
    // A tenth under the threshold turns the tone, which puts the limit itself on the good side.
    s.layout()->updateShotDisplay(hit(8.9));
    EXPECT_EQ(header.scoreTone(), ScoringHeader::Tone::Bad);

    // A line of the programme's own in place of the total, whatever is fired.
    QSignalSpy score(&header, &ScoringHeader::scoreChanged);
    programme.setDisplay({.scoreLine = QStringLiteral("31.2 / 30mm"),
                          .scoreTone = ProgrammeDisplay::Tone::bad,
                          .compactScoreLine = true,
                          .caption = QStringLiteral("Spread / Threshold")});
    EXPECT_EQ(score.count(), 1);
    // The new display names no badge, so the earlier one is gone: setDisplay() replaces the whole
    // display and does not add to the last one.
    EXPECT_FALSE(header.badgeVisible());
    EXPECT_EQ(header.scoreLine(), QStringLiteral("31.2 / 30mm"));
    EXPECT_EQ(header.scoreTone(), ScoringHeader::Tone::Bad);
    EXPECT_TRUE(header.compactScoreLine());
    EXPECT_EQ(header.scoreCaption(), QStringLiteral("Spread / Threshold"));
    EXPECT_EQ(header.captionTone(), ScoringHeader::Tone::Secondary) << "a plain caption keeps the palette's colour";
    // This shot is filed and counts towards the total, but the programme's line stands in front of
    // it until the display changes.
    fire(9.3);
    EXPECT_EQ(header.scoreLine(), QStringLiteral("31.2 / 30mm"));

    // A caption in each score form, under the total in the form chosen.
    programme.setDisplay({.caption = QStringLiteral("Target: 628.0"),
                          .integerCaption = QStringLiteral("Target: 628"),
                          .captionTone = ProgrammeDisplay::Tone::warning,
                          .captionBold = true});
    // This display has no score line, so the total is back. It reads 9.3, from the one shot that
    // went through fire().
    EXPECT_EQ(header.scoreLine(), QStringLiteral("9.3"));
    EXPECT_EQ(header.scoreTone(), ScoringHeader::Tone::Primary);
    EXPECT_FALSE(header.compactScoreLine());
    EXPECT_EQ(header.scoreCaption(), QStringLiteral("Target: 628.0"));
    EXPECT_EQ(header.captionTone(), ScoringHeader::Tone::Warning);
    EXPECT_TRUE(header.captionBold());
    header.setUseDecimal(false);
    EXPECT_EQ(header.scoreLine(), QStringLiteral("9"));
    EXPECT_EQ(header.scoreCaption(), QStringLiteral("Target: 628"));
    header.setUseDecimal(true);

    // Back to an ordinary match's.
    programme.setDisplay({});
    EXPECT_EQ(header.scoreLine(), QStringLiteral("9.3"));
    EXPECT_EQ(header.scoreCaption(), QStringLiteral("Decimal"));
    EXPECT_EQ(header.captionTone(), ScoringHeader::Tone::Secondary);
    EXPECT_FALSE(header.captionBold());
}

TEST_F(ScorePanelStateTest, TheTimerBarEmptiesAtCompletionAndTheSightingToggleNeedsSightingShotsInTheSeries)
{
    HomeScreenState &s = make(configFor(MatchMode::match40, EventType::airRifle10m));
    MatchFlow &flow = *s.matchFlow();
    PhaseControls &controls = *s.phaseControls();
    flow.clock()->setCurrentPhase(MatchPhase::sighting);
    EXPECT_TRUE(controls.timerBarVisible());
    EXPECT_FALSE(controls.sightingToggleVisible()) << "not in sighting";
    // Skipped before a shot is fired, so the match phase is reached with nothing for the toggle to
    // bring back.
    flow.skipPhase();
    ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::match);
    EXPECT_FALSE(controls.showSightingShots()) << "the match phase hides the sighting shots";
    EXPECT_FALSE(controls.sightingToggleVisible()) << "the series holds no sighting shot";

    // Back to sighting for a single shot. With it in the series, the same match phase now offers
    // the toggle.
    flow.clock()->setCurrentPhase(MatchPhase::sighting);
    fire(9.1);
    flow.clock()->setCurrentPhase(MatchPhase::match);
    EXPECT_TRUE(controls.sightingToggleVisible());
    controls.setShowSightingShots(true);
    EXPECT_TRUE(flow.book()->showSightingPage());

    // Forty shots in the match phase end the match. Completion then hides both the timer bar and
    // the toggle, although a sighting shot was fired.
    for (int i = 0; i < 40; ++i)
        fire(9.5);
    ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::complete);
    EXPECT_FALSE(controls.timerBarVisible());
    EXPECT_FALSE(controls.sightingToggleVisible());
}

// Walks the section through a red light, a green light, a stop, the end of a series, a sighting
// series and the end of the match, checking the texts, the buttons or the colour that each step
// leads to.
TEST_F(ScorePanelStateTest, TheTwentyFiveMetreSectionsChipsFollowTheTargetsStateMessages)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::sportsPistol25m));
    Events25m &e = *s.events25m();
    ASSERT_TRUE(e.is25mSession());
    EXPECT_EQ(e.timer()->countdownText(), QStringLiteral("00s"));
    EXPECT_EQ(e.timer()->countdownColor(), QColor(0x374151));
    EXPECT_TRUE(e.timer()->startIsSighting());
    EXPECT_EQ(e.timer()->startButtonText(), QStringLiteral("SIGHT")) << "the first series of a fresh match";

    feed25m(e, QStringLiteral(R"({"STATE":"RED","C":150,"SERIES":1,"SHOTS":0,"STAGE":"150SEC"})"));
    EXPECT_EQ(e.timer()->countdownText(), QStringLiteral("02:30"));
    EXPECT_EQ(e.timer()->countdownColor(), QColor(0xDC2626));
    EXPECT_EQ(e.timer()->seriesChipText(), QStringLiteral("S1 • 150s"));
    EXPECT_TRUE(e.timer()->stopButtonVisible());
    EXPECT_FALSE(e.timer()->startButtonVisible()) << "STOP is the only control while a light is on";
    // This message carries no series or stage, so one with only some of the fields has to be
    // accepted. 59 is under a minute and reads 59s.
    feed25m(e, QStringLiteral(R"({"STATE":"GREEN","C":59,"SHOTS":2})"));
    EXPECT_EQ(e.timer()->countdownText(), QStringLiteral("59s"));
    EXPECT_EQ(e.timer()->countdownColor(), QColor(0x16A34A));
    EXPECT_EQ(e.timer()->shotsChipText(), QStringLiteral("2/5"));

    // The stop comes from the screen's side, without a message from the target. The phase label
    // changes at once, and both buttons are hidden at this point.
    e.stop25m();
    EXPECT_EQ(e.timer()->phaseLabel(), QStringLiteral("STOP"));
    EXPECT_EQ(e.timer()->countdownColor(), QColor(0xEA580C));
    EXPECT_FALSE(e.timer()->startButtonVisible());
    EXPECT_FALSE(e.timer()->stopButtonVisible());

    feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE","C":0,"SERIES":2,"SIGHTING":false})"));
    EXPECT_EQ(e.timer()->countdownColor(), QColor(0x2563EB));
    ASSERT_NE(e.timer()->series25m(), 1);
    EXPECT_FALSE(e.timer()->startIsSighting());
    // The series number is taken from the timer and not fixed here. What counts is that it is no
    // longer 1 and that the button names that same series.
    EXPECT_EQ(e.timer()->startButtonText(), QStringLiteral("S%1").arg(e.timer()->series25m())) << "a series other than 1 is a match series";
    feed25m(e, QStringLiteral(R"({"STATE":"READY","SIGHTING":true,"STAGE":"20SEC"})"));
    EXPECT_EQ(e.timer()->seriesChipText(), QStringLiteral("SIGHT")) << "a sighting series, whatever the stage";
    feed25m(e, QStringLiteral(R"({"STATE":"MATCH_COMPLETE"})"));
    EXPECT_EQ(e.timer()->countdownColor(), QColor(0x7C3AED));
}

