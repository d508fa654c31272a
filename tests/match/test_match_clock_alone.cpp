// The match clock on its own, without series or shots: how each kind of mode starts, the moments
// it reports at the ends of its phases and their order, the STOP pause, the reset and a disposal.

#include "match_test_support.h"

#include "match/match_clock.h"

// Exercises the clock without a flow around it, as a state machine whose signals are noted as
// short texts in one shared list. Each test builds a clock through make, puts it into a phase
// either with beginMatch or with the setters, and starts the ticking with setupTimer. Virtual time
// then moves it across phase ends. Comparing the list shows which signals came and in what order.
// The list is not cleared by make, so a test that compares it has to clear it just before the
// stretch it examines.
class MatchClockAloneTest : public TempHomeTest
{
protected:
    MatchClock &make(MatchConfig config)
    {
        // Replaces the clock of the previous round and destroys it, so a reference returned by an
        // earlier call must not be used after this.
        clockUnderTest = std::make_unique<MatchClock>(std::move(config), nullptr);
        MatchClock *c = clockUnderTest.get();
        // Builds a slot that appends a fixed text. The pointer is captured without a copy, which
        // is fine for string literals since they live as long as the program.
        const auto note = [this](const char *moment) {
            return [this, moment] { moments << QString::fromLatin1(moment); };
        };
        QObject::connect(c, &MatchClock::changed, note("changed"));
        QObject::connect(c, &MatchClock::sightingBegan, note("sighting began"));
        QObject::connect(c, &MatchClock::sightingEnding, note("sighting ending"));
        QObject::connect(c, &MatchClock::initialSightingEnded, note("initial sighting ended"));
        QObject::connect(c, &MatchClock::sightingEnded, note("sighting ended"));
        QObject::connect(c, &MatchClock::matchTimeUp, note("match time up"));
        // Reads the phase when the signal arrives, so the noted text also proves that the new
        // phase is already visible to listeners.
        QObject::connect(c, &MatchClock::currentPhaseChanged,
                         [this, c] { moments << QStringLiteral("phase ") + textForm(c->currentPhase()); });
        return *c;
    }
    void seconds(int count) { clock->advance(qint64(count) * 1000); }

    // Declared first and therefore destroyed last: the clock under test, the final member, goes
    // while the virtual time and the list of moments still exist.
    ScopedVirtualClock clock;
    QStringList moments;
    std::unique_ptr<MatchClock> clockUnderTest;
};

TEST_F(MatchClockAloneTest, EachKindOfModeBeginsInItsPhaseWithItsTime)
{
    struct Case
    {
        MatchMode mode;
        bool sighting;
        TimerMode timer;
        MatchPhase phase;
        int remaining;
        const char *textAfterTwoSeconds;
        bool skip;
    };
    // Practice and finals begin in match time with nothing remaining even though sighting is
    // included. After two seconds practice shows the time used, while a final shows it as
    // negative. For the 60-shot match 900 - 2 = 898 seconds, which reads 14:58.
    const Case cases[] = {
        {MatchMode::practice, true, TimerMode::countDown, MatchPhase::match, 0, "00:00:02", false},
        {MatchMode::match60, true, TimerMode::countDown, MatchPhase::sighting, 900, "00:14:58", true},
        {MatchMode::match40, false, TimerMode::countDown, MatchPhase::match, 3000, "00:49:58", false},
        {MatchMode::match40, false, TimerMode::countUp, MatchPhase::match, 3000, "00:00:00", false},
        {MatchMode::finals, true, TimerMode::countDown, MatchPhase::match, 0, "-00:00:02", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(textForm(c.mode) + QStringLiteral(" sighting %1").arg(c.sighting)));
        MatchConfig config = configFor(c.mode);
        config.includeSightingTime = c.sighting;
        config.timerMode = c.timer;
        MatchClock &m = make(config);
        // Sets phase, time and start moment but does not start the ticking, so the starting values
        // can be checked before setupTimer.
        m.beginMatch();
        EXPECT_EQ(m.currentPhase(), c.phase);
        EXPECT_EQ(m.remainingTime(), c.remaining);
        // Exact equality is possible because virtual time stands still between two advances.
        EXPECT_EQ(m.matchStartTime(), Clock::instance().now());
        EXPECT_EQ(m.showSkipPhase(), c.skip);
        m.setupTimer();
        seconds(2);
        EXPECT_EQ(m.timerText(), QString::fromLatin1(c.textAfterTwoSeconds));
        EXPECT_EQ(m.currentPhase(), c.phase) << "two seconds end no phase";
    }
}

TEST_F(MatchClockAloneTest, ThePhaseEndsReportTheirMomentsInOrderAndOnlyTheIssfMatchHasTheStopPause)
{
    struct Case
    {
        MatchMode mode;
        bool stopPause;
    };
    for (const Case c : {Case{MatchMode::match40, true}, Case{MatchMode::txSpread, false}}) {
        SCOPED_TRACE(qPrintable(textForm(c.mode)));
        MatchConfig config = configFor(c.mode);
        config.includeSightingTime = true;
        config.sightingTime = 600;
        MatchClock &m = make(config);
        // beginMatch is left out here; phase and time are set by hand so that the run covers
        // preparation, sighting and match in one go.
        m.setCurrentPhase(MatchPhase::preparation);
        m.setRemainingTime(m.getInitialDuration(MatchPhase::preparation));
        m.setupTimer();
        // Drops whatever the setters above have reported, so the list holds nothing but the
        // effects of ticks.
        moments.clear();

        seconds(60);
        EXPECT_TRUE(moments.isEmpty()) << "the last second of preparation";
        seconds(1);
        EXPECT_EQ(moments, (QStringList{QStringLiteral("changed"), QStringLiteral("phase MatchPhase.sighting"),
                                        QStringLiteral("sighting began")}));
        EXPECT_EQ(m.remainingTime(), 600) << "sighting runs the preset's sighting time";

        moments.clear();
        // 600 seconds of sighting plus the tick that ends it. The announcement of the end has to
        // come before the phase change, and the two reports that sighting has ended come after it.
        seconds(601);
        EXPECT_EQ(moments, (QStringList{QStringLiteral("sighting ending"), QStringLiteral("phase MatchPhase.match"),
                                        QStringLiteral("initial sighting ended"), QStringLiteral("sighting ended")}));
        EXPECT_EQ(m.remainingTime(), config.matchDuration);
        EXPECT_EQ(m.isPaused(), c.stopPause);
        EXPECT_EQ(m.isStopBreak(), c.stopPause);
        // Advances both modes by the same span: for one it is the STOP pause, for the other
        // ordinary match time.
        clock->advance(MatchClock::kStopBreakMs);
        EXPECT_FALSE(m.isPaused());
        EXPECT_FALSE(m.isStopBreak());
        // The STOP pause holds the match time; the tick at its end counts again.
        const int afterPause = config.matchDuration - (c.stopPause ? 1 : MatchClock::kStopBreakMs / 1000);
        EXPECT_EQ(m.remainingTime(), afterPause);

        moments.clear();
        seconds(afterPause);
        // Running down to zero raises none of the noted signals, although time warnings fall in
        // this stretch. The end is reported on the tick after zero.
        EXPECT_TRUE(moments.isEmpty());
        seconds(1);
        EXPECT_EQ(moments, QStringList{QStringLiteral("match time up")});
        m.stopTimer();
    }
}

TEST_F(MatchClockAloneTest, TheResetGoesBackToTheFirstTimedPhaseWithItsOwnDuration)
{
    struct Case
    {
        bool prep;
        bool sighting;
        MatchPhase phase;
        int remaining;
    };
    // The reset picks the earliest phase the preset includes: preparation before sighting, and
    // match time when neither is there.
    const Case cases[] = {
        {true, true, MatchPhase::preparation, 60},
        {false, true, MatchPhase::sighting, 900},
        {false, false, MatchPhase::match, 3000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("prep %1 sighting %2").arg(c.prep).arg(c.sighting)));
        MatchConfig config = configFor(MatchMode::match40);
        config.includePrepTime = c.prep;
        config.includeSightingTime = c.sighting;
        MatchClock &m = make(config);
        m.setCurrentPhase(MatchPhase::match);
        // One second above the five-minute mark, so a single tick to 300 triggers the warning. The
        // elapsed 2699 seconds complete the 3000 of this match.
        m.setRemainingTime(301);
        m.setElapsedTime(2699);
        m.setupTimer();
        seconds(1);
        // Makes sure there is something to clear; otherwise the empty set after the restart would
        // prove nothing.
        ASSERT_FALSE(m.announcedTimeWarnings().isEmpty()) << "the 5-minute warning was given";
        m.restart();
        EXPECT_EQ(m.currentPhase(), c.phase);
        EXPECT_EQ(m.remainingTime(), c.remaining);
        EXPECT_EQ(m.elapsedTime(), 0);
        // The record of given warnings has to be emptied, or the restarted match would treat its
        // own warnings as already given.
        EXPECT_TRUE(m.announcedTimeWarnings().isEmpty());
        m.stopTimer();
    }
}

TEST_F(MatchClockAloneTest, ADisposedClockNeitherTicksNorEndsItsStopPause)
{
    MatchConfig config = configFor(MatchMode::match60);
    config.includeSightingTime = true;
    MatchClock &m = make(config);
    m.beginMatch();
    m.setupTimer();
    // 900 seconds of sighting and one ending tick put the clock into the STOP pause, so both the
    // ticking and the pending end of the pause are there to be silenced.
    seconds(901);
    ASSERT_TRUE(m.isStopBreak());
    m.dispose();
    EXPECT_FALSE(m.clockRunning());
    const int remaining = m.remainingTime();
    // Goes five seconds beyond the moment the pause would have ended, enough for both its end and
    // several ticks to show if either were still active.
    clock->advance(MatchClock::kStopBreakMs + 5000);
    EXPECT_TRUE(m.isStopBreak());
    EXPECT_EQ(m.remainingTime(), remaining);
    // Disposal is final: even an explicit request to start must not bring the ticking back.
    m.startClockIfStopped();
    EXPECT_FALSE(m.clockRunning());
}
