/*
 * Runs the rest, alert and firing countdown on a virtual clock and compares each state it
 * publishes with an expected list. The fixture turns published states into short texts, so a whole
 * cycle can be compared as a list of strings. Starting publishes one state at once and each second
 * adds another, so a run of n seconds yields n + 1 entries. The last test checks the state type
 * alone: equality, hash, copying and JSON.
 */
#include "announce/tabata_service.h"

#include "core/clock.h"
#include "debug_console_sink.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// "rest 25", "alert 1", "firing 12", "stopped 10".
std::string step(const TabataState &state)
{
    const QString phase = textForm(state.currentPhase).mid(QStringLiteral("TabataPhase.").size());
    return phase.toStdString() + " " + std::to_string(TabataState::wholeSeconds(state.remainingTime));
}

class TabataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink in place before is kept for TearDown, because this one captures the fixture and
        // must not stay installed after it is gone.
        m_previousSink = setDebugConsoleSink([this](const QString &line) { consoleLines.append(line); });
        QObject::connect(service.stateNotifier(), &TabataStateNotifier::changed,
                         [this](const TabataState &state) { published.push_back(step(state)); });
    }

    // Starts the countdown and returns what it publishes over `seconds` seconds.
    std::vector<std::string> run(std::chrono::milliseconds alert, std::chrono::milliseconds firing,
                                 std::chrono::milliseconds rest, int seconds)
    {
        // Cleared before the start, since the first state is published by startTimer itself and
        // not by the first tick.
        published.clear();
        service.startTimer(alert, firing, rest);
        vc->advance(seconds * 1000);
        return published;
    }

    void TearDown() override { setDebugConsoleSink(m_previousSink); }

    // Declared before the service, so the virtual clock is in place when the service is built and
    // is destroyed after it.
    ScopedVirtualClock vc;
    TabataService service;
    std::vector<std::string> published;
    QStringList consoleLines;
    DebugConsoleSink m_previousSink;
};

// The alert is the tail of the rest and adds no time of its own, so a cycle lasts rest + firing
// seconds. For (25, 1, 12) that is rest 25 down to 2, alert 1, then firing 12 down to 1: 37 steps.
std::vector<std::string> expectedCycle(int rest, int alert, int firing)
{
    std::vector<std::string> steps{"rest " + std::to_string(rest)};
    for (int r = rest - 1; r >= 1; --r)
        steps.push_back((r > alert ? "rest " : "alert ") + std::to_string(r));
    for (int f = firing; f >= 1; --f)
        steps.push_back("firing " + std::to_string(f));
    return steps;
}

} // namespace

TEST_F(TabataTest, StartsStoppedWithTheDefaults)
{
    const TabataState &state = service.stateNotifier()->value();
    EXPECT_FALSE(state.isEnabled);
    EXPECT_EQ(step(state), "stopped 10");
    EXPECT_EQ(state.restDuration, 10s);
    EXPECT_EQ(state.alertDuration, 3s);
    EXPECT_EQ(state.firingDuration, 5s);
    EXPECT_FALSE(service.isCounting());
}

TEST_F(TabataTest, RhythmDefaultsGiveRestAlertFiringAndRepeatEvery37Seconds)
{
    // 39 seconds give 40 states: the full cycle of 37 and the first three of the next.
    const auto steps = run(1s, 12s, 25s, 37 + 2);
    std::vector<std::string> expected = expectedCycle(25, 1, 12);
    ASSERT_EQ(expected.size(), 37u);
    expected.push_back("rest 25");
    expected.push_back("rest 24");
    expected.push_back("rest 23");
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(service.stateNotifier()->value().isEnabled);
    EXPECT_EQ(consoleLines.first(), "Starting tabata timer with Rest: 25s, Alert: 1s, Fire: 12s");
    EXPECT_EQ(consoleLines[1], "Tabata timer: 24 seconds remaining. Current phase: TabataPhase.rest. Is rest: true");
}

TEST_F(TabataTest, LongAlertShortRestAndNonPositiveDurations)
{
    // Alert as long as rest: the start still shows rest, the first tick already alert.
    EXPECT_EQ(run(5s, 2s, 5s, 6),
              (std::vector<std::string>{"rest 5", "alert 4", "alert 3", "alert 2", "alert 1", "firing 2", "firing 1"}));
    // Rest 0: the first tick moves to firing.
    EXPECT_EQ(run(1s, 2s, 0s, 3), (std::vector<std::string>{"rest 0", "firing 2", "firing 1", "rest 0"}));
    // Firing 0: published once, then straight back to rest.
    EXPECT_EQ(run(1s, 0s, 2s, 4),
              (std::vector<std::string>{"rest 2", "alert 1", "firing 0", "rest 2", "alert 1"}));
    // Negative rest behaves like 0; fractions count as their whole seconds.
    EXPECT_EQ(run(1500ms, 1999ms, -3s, 2), (std::vector<std::string>{"rest -3", "firing 1", "rest -3"}));
}

TEST_F(TabataTest, RestartReplacesTheTickAndDisposeStopsIt)
{
    // The first run is left counting, so the restart below meets a live tick.
    run(1s, 12s, 25s, 3);
    EXPECT_EQ(vc->pendingTimers(), 1);
    const auto steps = run(2s, 3s, 4s, 2);
    // Two seconds give exactly three entries; a surviving old tick would add more.
    EXPECT_EQ(steps, (std::vector<std::string>{"rest 4", "rest 3", "alert 2"}));
    EXPECT_EQ(vc->pendingTimers(), 1) << "the old tick never fires again";

    service.dispose();
    // The notifier goes away with dispose, so code that asks for it afterwards must expect null.
    EXPECT_EQ(service.stateNotifier(), nullptr);
    EXPECT_EQ(vc->pendingTimers(), 0);
    vc->advance(5000); // nothing left to tick
}

TEST(TabataState, EqualityJsonAndCopy)
{
    TabataState a;
    a.isEnabled = true;
    a.currentPhase = TabataPhase::alert;
    a.remainingTime = 1500ms;
    TabataState b = a;
    b.totalShots = 7;
    b.lastShotTime = QDateTime::currentDateTime();
    EXPECT_EQ(a, b) << "shot count and last shot time take no part";
    // Equal states must hash alike, so the hash has to ignore the same two fields as the
    // comparison.
    EXPECT_EQ(qHash(a), qHash(b));
    b.firingDuration = 6s;
    EXPECT_NE(a, b);

    // The copy takes over the durations but not the shot data: the 7 shots fall back to 0 and the
    // last shot time is empty.
    const TabataState copy = b.copyWith(TabataPhase::firing, 4s);
    EXPECT_EQ(copy.firingDuration, 6s);
    EXPECT_EQ(copy.totalShots, 0);
    EXPECT_FALSE(copy.lastShotTime);

    // Times are written as whole seconds, so the 1500 ms remaining appear as 1.
    EXPECT_EQ(a.toJson().dump(),
              R"({"isEnabled":true,"currentPhase":"TabataPhase.alert","remainingTime":1,"restDuration":10,)"
              R"("alertDuration":3,"firingDuration":5,"totalShots":0,"lastShotTime":null})");
}
