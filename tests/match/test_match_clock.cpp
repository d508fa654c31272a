// The match clock on the virtual clock: phases at their seconds, the spoken range commands and
// time warnings, pause, reset and skip, and the timer's text.

#include "announce/announcement_service.h"
#include "platform/recording_speech_engine.h"
#include "scoring_screen/spoken_announcer.h"

#include "match_test_support.h"

// Drives a whole match flow second by second and checks the phase, the seconds left, the log
// messages and the spoken texts after each step. The fixture puts a recording speech engine under
// the real announcement service, and the spoken announcer built on that service is handed to each
// flow. Tests start a flow, advance the virtual clock, then drain the new utterances with
// takeSpoken. Because that call moves a shared cursor, each drain decides what the next
// expectation will see. The recurring arithmetic is that a timed phase lasts one tick longer than
// its seconds, since zero still belongs to it.
class MatchClockTest : public MatchFlowTest
{
protected:
    void SetUp() override
    {
        MatchFlowTest::SetUp();
        auto owned = std::make_unique<RecordingSpeechEngine>();
        owned->setAutoStart(false);
        // Ownership moves into the service on the next line, so this plain pointer is kept for
        // reading the recording and is valid only while announcer lives.
        engine = owned.get();
        announcer = std::make_unique<AnnouncementService>(std::move(owned));
        spoken = std::make_unique<SpokenAnnouncer>(*announcer);
        // Initialization finishes asynchronously. Clearing the calls before it is done could leave
        // start-up calls in the recording that the first test step would then read.
        ASSERT_TRUE(waitUntil([this] { return announcer->isInitialized(); }));
        engine->clearCalls();
    }
    void TearDown() override
    {
        // The order matters: the flow was given spoken as a plain pointer, so the base class is
        // torn down while it still exists. The spoken announcer in turn was built on *announcer
        // and has to go before it.
        MatchFlowTest::TearDown();
        spoken.reset();
        announcer.reset();
    }

    MatchFlow &startTimed(MatchConfig config)
    {
        // Hands over a plain pointer, so the fixture keeps ownership of the announcer and can use
        // the same one for several flows in one test.
        return start(std::move(config), spoken.get());
    }
    // Advances whole seconds of match time.
    void seconds(int count) { clock->advance(qint64(count) * 1000); }
    // What was spoken since the last call.
    QStringList takeSpoken()
    {
        // The engine returns its whole history, so the part already seen is cut off by position.
        // With three texts seen and five recorded, mid(3) yields the last two, and the cursor
        // moves to five.
        const QStringList now = engine->spoken();
        const QStringList fresh = now.mid(spokenSeen);
        spokenSeen = int(now.size());
        return fresh;
    }

    // Not owned; the service holds the engine.
    RecordingSpeechEngine *engine = nullptr;
    std::unique_ptr<AnnouncementService> announcer;
    // The match flow's voice over it.
    std::unique_ptr<SpokenAnnouncer> spoken;
    // Index of the first utterance not yet taken. It matches the engine's list only while that
    // list grows: clearing the engine's calls in mid-test would leave the cursor too high and hide
    // new texts.
    int spokenSeen = 0;
};

TEST_F(MatchClockTest, AnAirPistolMatchRunsEveryPhaseAtItsSecondsWithEachCommandOnce)
{
    MatchConfig config = configFor(MatchMode::match60, EventType::airPistol10m);
    config.includePrepTime = true;
    config.sightingTime = 600;
    MatchFlow &f = startTimed(config);
    // Including preparation does not make the match begin there: the flow starts in sighting, and
    // preparation is reached further down through a reset.
    ASSERT_EQ(f.clock()->currentPhase(), MatchPhase::sighting);
    EXPECT_EQ(f.clock()->remainingTime(), 600) << "the preset's sighting time";
    EXPECT_TRUE(f.clock()->clockRunning());

    // Skip to match time, then a reset there goes back to preparation with its own minute.
    f.skipPhase();
    EXPECT_EQ(takeSpoken(), QStringList{"Match time begins now."});
    // Ten seconds of match time are used up first, so the 60 seconds seen after the reset cannot
    // be a leftover value.
    seconds(10);
    f.resetMatch();
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::preparation);
    EXPECT_EQ(f.clock()->remainingTime(), 60);
    EXPECT_EQ(takeSpoken(), QStringList{"Match has been reset"});

    // Preparation: 60 s, the tick to minus one second ends it; the sighting time is the preset's.
    seconds(30);
    EXPECT_TRUE(messages.contains("30 seconds remaining in preparation"));
    EXPECT_TRUE(takeSpoken().isEmpty()) << "the preparation's half-minute is only logged";
    seconds(30);
    EXPECT_EQ(f.clock()->remainingTime(), 0);
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::preparation);
    seconds(1);
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::sighting);
    EXPECT_EQ(f.clock()->remainingTime(), 600);
    EXPECT_TRUE(f.book()->showSightingPage());
    // The complete list is compared, so the order of the three texts and an unwanted repeat would
    // both show.
    EXPECT_EQ(takeSpoken(), (QStringList{"Preparation time complete. Sighting time begins now.",
                                         "PREPARATION TIME COMPLETE. LOAD... FIRE!", "Sighting time begins now."}));

    // Sighting: "30 SECONDS" at 30 s left, the STOP command after its last second.
    seconds(570);
    EXPECT_EQ(takeSpoken(), QStringList{"30 SECONDS"});
    EXPECT_TRUE(messages.contains("30 seconds remaining in preparation and sighting time"));
    // Thirty ticks bring the clock from 30 to 0 and the thirty-first ends sighting. The STOP pause
    // begins on that same tick, which is why the next 29 seconds still fall inside it.
    seconds(31);
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::match);
    EXPECT_EQ(takeSpoken(), QStringList{"END OF PREPARATION AND SIGHTING...STOP"});
    EXPECT_TRUE(f.clock()->isStopBreak());
    EXPECT_TRUE(f.clock()->isPaused());
    EXPECT_FALSE(f.book()->showSightingPage());

    // The 30-second STOP pause: the clock stands at the match time and shots are dropped.
    seconds(29);
    EXPECT_EQ(f.clock()->remainingTime(), 4500);
    fire(hit(9.5));
    EXPECT_EQ(f.book()->matchShotsFired(), 0);
    // The thirtieth second both ends the pause and counts as a match second, so the clock goes
    // straight from 4500 to 4499.
    seconds(1);
    EXPECT_FALSE(f.clock()->isStopBreak());
    EXPECT_FALSE(f.clock()->isPaused());
    EXPECT_EQ(takeSpoken(), QStringList{"MATCH FIRING...START"});
    EXPECT_EQ(f.clock()->remainingTime(), 4499) << "match time counts from the end of the pause";

    // Match: the two ISSF warnings, then STOP on the tick past zero, and the match completes.
    seconds(4499 - 600);
    EXPECT_EQ(takeSpoken(), QStringList{"10 minutes"});
    seconds(300);
    EXPECT_EQ(takeSpoken(), QStringList{"5 minutes"});
    seconds(300);
    EXPECT_EQ(f.clock()->remainingTime(), 0);
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::match);
    seconds(1);
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::complete);
    EXPECT_FALSE(f.clock()->clockRunning());
    // This local list hides the fixture's member of the same name for the rest of the test.
    const QStringList spoken = takeSpoken();
    ASSERT_FALSE(spoken.isEmpty());
    // Other texts may follow the command when the match completes, so the test fixes just its
    // place at the front and that it comes once.
    EXPECT_EQ(spoken.first(), "STOP");
    EXPECT_EQ(spoken.count("STOP"), 1);
    seconds(120);
    EXPECT_TRUE(takeSpoken().isEmpty()) << "a stopped clock says nothing more";
    EXPECT_EQ(messages.count("10 minutes"), 1);
    EXPECT_EQ(messages.count("5 minutes"), 1);
}

TEST_F(MatchClockTest, TimeWarningsFollowTheModeAndAreGivenOnce)
{
    // Pairs a mode with the exact texts expected before the end of sighting and during match time,
    // in spoken order.
    struct Case {
        MatchMode mode;
        QStringList sighting;
        QStringList match;
    };
    const QList<Case> cases{
        {MatchMode::txSpread,
         {"30 seconds remaining in sighting time"},
         {"10 minutes remaining in match", "5 minutes remaining in match", "30 seconds remaining in match"}},
        {MatchMode::match40, {"30 SECONDS"}, {"10 minutes", "5 minutes"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(textForm(c.mode).toStdString());
        messages.clear();
        // Discards what the previous round left unread, so this round's first expectation starts
        // from an empty list.
        takeSpoken();
        MatchFlow &f = startTimed(configFor(c.mode));
        // Sighting lasts 900 seconds here, so 870 ticks stop at the 30-second mark, where the
        // warning falls.
        seconds(900 - 30);
        EXPECT_EQ(takeSpoken(), c.sighting);
        seconds(31);
        takeSpoken(); // the end of sighting
        // Only a mode with the STOP pause needs the wait. Without it the clock would stand still
        // for part of the run below and would not reach zero.
        if (f.clock()->isStopBreak())
            seconds(30);
        takeSpoken();
        // Read from the clock because the modes differ: after a STOP pause one match second has
        // already been counted, while the other mode still has its full time.
        const int matchTime = f.clock()->remainingTime();
        // Stops at zero, one tick before the match would end, so the texts of the match end stay
        // out of the compared list.
        seconds(matchTime);
        EXPECT_EQ(takeSpoken(), c.match);
        for (const QString &warning : c.match)
            EXPECT_EQ(messages.count(warning), 1) << warning.toStdString();
        EXPECT_EQ(f.clock()->remainingTime(), 0);
        flow.reset();
    }
}

TEST_F(MatchClockTest, WarningsAreLoggedButSpokenOnlyWithStageAnnouncementsOn)
{
    // Turns off the stage announcements alone; the service itself stays enabled, unlike in the
    // next test.
    announcer->setAnnounceStages(false);
    MatchFlow &f = startTimed(configFor(MatchMode::txSpread));
    seconds(900 - 30);
    EXPECT_TRUE(messages.contains("30 seconds remaining in sighting time"));
    EXPECT_TRUE(takeSpoken().isEmpty());
    // The warning is recorded as given although nothing was spoken. The trailing 1 is the day, so
    // this expectation depends on the virtual clock standing on the first of a month.
    EXPECT_EQ(f.clock()->announcedTimeWarnings(), QSet<QString>{"phase_30sec_1"}) << "the key carries the day of the month";
}

TEST_F(MatchClockTest, TheEndOfSightingSpeaksItsCommandWithAnnouncementsOffThenSwitchesThemOffAgain)
{
    MatchFlow &f = startTimed(configFor(MatchMode::match60));
    announcer->setEnabled(false);
    // One tick more than the 900 seconds of sighting, so the clock has just passed into match time
    // and the STOP command has been given.
    seconds(901);
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::match);
    EXPECT_EQ(takeSpoken(), QStringList{"END OF PREPARATION AND SIGHTING...STOP"});
    // To get the command out, the service was switched on, and it stays on for a short while. The
    // check five seconds later finds the user's setting restored.
    EXPECT_TRUE(announcer->isEnabled());
    seconds(5);
    EXPECT_FALSE(announcer->isEnabled());
    // Completes the 30 seconds of the STOP pause: 5 have passed already. The pause ends as usual
    // even though its START command is not heard.
    seconds(25);
    EXPECT_FALSE(f.clock()->isPaused());
    EXPECT_TRUE(takeSpoken().isEmpty()) << "the START command falls after speech went off again";
}

TEST_F(MatchClockTest, AFinalCountsBelowZeroWithoutChangingPhase)
{
    MatchFlow &f = startTimed(configFor(MatchMode::finals));
    // Remembered rather than written out, because the test is about the phase staying the same and
    // not about which one it is.
    const MatchPhase phase = f.clock()->currentPhase();
    seconds(5);
    EXPECT_EQ(f.clock()->remainingTime(), -5);
    EXPECT_EQ(f.clock()->currentPhase(), phase);
    EXPECT_TRUE(f.clock()->clockRunning());
    EXPECT_EQ(f.clock()->timerText(), "-00:00:05");
}

TEST_F(MatchClockTest, PracticeCountsUpAndShowsItsResetButton)
{
    MatchFlow &f = startTimed(configFor(MatchMode::practice));
    EXPECT_TRUE(f.clock()->showReset());
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, so each field of the text has its own
    // value and swapped fields would show.
    seconds(3725);
    EXPECT_EQ(f.clock()->elapsedTime(), 3725);
    EXPECT_EQ(f.clock()->timerText(), "01:02:05");
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::match);
    EXPECT_TRUE(takeSpoken().isEmpty());
}

// The welcome names the match the shooter's event makes of the mode, with that match's own time
// and shots: the 50 m half matches are no "Match 40".
TEST_F(MatchClockTest, TheWelcomeNamesTheMatchOfTheShootersEvent)
{
    struct Case {
        MatchMode mode;
        EventType event;
        const char *welcome;
    };
    // The first four rows share one mode and differ in the event alone, which changes the name,
    // the match time and the number of shots. The last row covers a time above one hour, which is
    // put into words as hours and minutes.
    const Case cases[] = {
        {MatchMode::match40, EventType::rifle3P50m,
         "Welcome Kim to Half match. You have 15 minutes sighting time, then 45 minutes to complete 30 shots."},
        {MatchMode::match40, EventType::freePistol50m,
         "Welcome Kim to 30 Shot match. You have 15 minutes sighting time, then 45 minutes to complete 30 shots."},
        {MatchMode::match40, EventType::rifleProne50m,
         "Welcome Kim to Match 40 match. You have 15 minutes sighting time, then 35 minutes to complete 40 shots."},
        {MatchMode::match40, EventType::airRifle10m,
         "Welcome Kim to Match 40 match. You have 15 minutes sighting time, then 50 minutes to complete 40 shots."},
        {MatchMode::match60, EventType::rifle3P50m,
         "Welcome Kim to Match 60 match. You have 15 minutes sighting time, then 1 hour and 30 minutes to complete 60 shots."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.welcome);
        Player kim(QStringLiteral("Kim"), 30, false, true, QStringLiteral("4827"));
        // Has to be set before fromMode, which works out the match from the player's event.
        kim.eventType = c.event;
        MatchFlow &f = startTimed(MatchConfig::fromMode(c.mode, kim));
        f.clock()->announceWelcome(QStringLiteral("Kim"));
        QStringList spoken;
        // The welcome arrives asynchronously. Each poll moves the cursor, so the texts are
        // collected across polls instead of being read again afterwards.
        ASSERT_TRUE(waitUntil([&] {
            spoken << takeSpoken();
            return !spoken.isEmpty();
        }));
        EXPECT_EQ(spoken.first(), QString::fromLatin1(c.welcome));
        // Lets the follow-up be spoken and drains it, so the first text of the next round is that
        // round's own welcome.
        seconds(5); // the good wishes that follow
        takeSpoken();
    }
}

TEST(MatchTimerText, FormatsHoursMinutesAndSeconds)
{
    // The last value shows that hours neither wrap at a day nor stop at two digits: 360000 / 3600
    // is 100.
    const QList<std::pair<int, QString>> cases{
        {0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {4500, "01:15:00"}, {360000, "100:00:00"}};
    for (const auto &[secs, text] : cases)
        EXPECT_EQ(matchTimerText(secs), text) << secs;
}

TEST_F(MatchClockTest, PauseAndResumeKeepTheRemainingTimeAndSaveEachToggle)
{
    MatchFlow &f = startTimed(configFor(MatchMode::match60));
    seconds(100);
    // Settling before the count is read keeps writes that are still under way from being counted
    // as writes of the toggles.
    settle();
    const int writes = store.sessionWritesStarted;
    f.togglePause();
    settle();
    seconds(50);
    // 900 - 100 leaves 800, and the 50 seconds spent paused take nothing off.
    EXPECT_EQ(f.clock()->remainingTime(), 800);
    f.togglePause();
    settle();
    seconds(10);
    EXPECT_EQ(f.clock()->remainingTime(), 790);
    EXPECT_EQ(store.sessionWritesStarted, writes + 2);
    EXPECT_TRUE(messages.contains("Timer paused"));
    EXPECT_TRUE(messages.contains("Timer resumed"));
    // The count before the toggles is also the index of the first save after them. If three writes
    // had been started, index 3 is the fourth session, the one saved by the pause.
    EXPECT_TRUE(store.savedSessions.at(writes).isPaused);
}

TEST_F(MatchClockTest, SkipWorksOnlyInSightingAndGivesNoStopPause)
{
    MatchFlow &f = startTimed(configFor(MatchMode::match60));
    f.skipPhase();
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::match);
    // The full match time is there at once. When sighting runs out by itself, this point starts
    // with the STOP pause instead.
    EXPECT_EQ(f.clock()->remainingTime(), 4500);
    EXPECT_FALSE(f.clock()->isPaused());
    EXPECT_FALSE(f.clock()->isStopBreak());
    EXPECT_EQ(f.book()->currentSeriesIndex(), 0);
    EXPECT_EQ(takeSpoken(), QStringList{"Match time begins now."});

    // In match time, and in preparation after a reset, a skip changes nothing.
    f.skipPhase();
    EXPECT_EQ(f.clock()->remainingTime(), 4500);
    MatchConfig withPrep = configFor(MatchMode::match60);
    withPrep.includePrepTime = true;
    MatchFlow &g = startTimed(withPrep);
    // The match starts in sighting even with preparation included, so the test skips to match time
    // and resets from there to get into preparation.
    g.skipPhase();
    g.resetMatch();
    ASSERT_EQ(g.clock()->currentPhase(), MatchPhase::preparation);
    g.skipPhase();
    EXPECT_EQ(g.clock()->currentPhase(), MatchPhase::preparation);
    EXPECT_EQ(g.clock()->remainingTime(), 60);
}

TEST_F(MatchClockTest, ResetClearsTheShotsAndRestartsThePhaseWithItsOwnDuration)
{
    // Says whether the reset happens in sighting or after a skip to match time, and where the
    // clock has to stand afterwards.
    struct Case {
        const char *name;
        bool skipFirst;
        MatchPhase after;
        int remaining;
    };
    const QList<Case> cases{
        {"in sighting", false, MatchPhase::sighting, 900},
        {"in match, preset with sighting", true, MatchPhase::sighting, 900},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MatchFlow &f = startTimed(configFor(MatchMode::match60));
        if (c.skipFirst)
            f.skipPhase();
        // The shots count as sighting or match shots depending on the phase, which is why both
        // kinds are checked after the reset.
        for (int i = 0; i < 25; ++i)
            fire(hit(9.0));
        // Moves the clock off its starting value, so that 900 afterwards proves a restart: in
        // sighting it would otherwise read 860.
        seconds(40);
        f.saver().save();
        settle();
        // Without a clean state here, the unsaved flag checked after the reset could stem from the
        // shots and would prove nothing about the reset.
        ASSERT_FALSE(f.saver().hasUnsavedChanges());

        f.resetMatch();
        EXPECT_EQ(f.clock()->currentPhase(), c.after);
        EXPECT_EQ(f.clock()->remainingTime(), c.remaining);
        EXPECT_EQ(f.book()->totalScore(), 0);
        EXPECT_EQ(f.book()->totalDecimalScore(), 0.0);
        EXPECT_EQ(f.book()->shotsRemaining(), 60);
        EXPECT_EQ(f.book()->currentSeriesIndex(), 0);
        EXPECT_EQ(f.book()->matchShotsFired(), 0);
        for (const Series &series : f.book()->series())
            EXPECT_TRUE(series.sightingShots.isEmpty());
        EXPECT_TRUE(f.saver().hasUnsavedChanges()) << "the cleared match must reach the store";
        EXPECT_TRUE(f.clock()->clockRunning());
        flow.reset();
    }
}
