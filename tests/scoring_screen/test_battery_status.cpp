/*
 * Puts a BatteryStatus on a fake battery under a virtual clock and checks what it shows and which
 * alerts it gives. A level set on the fake reaches the status at construction or at the next tick,
 * while a change of charging state shows at once. So the tests set the level first, then advance
 * the clock, then compare. The alert log collects letters between two reads, which ties each alert
 * to the tick that gave it. The symbol and colour limits are checked apart, on static functions
 * that need neither clock nor battery.
 */
#include "core/clock.h"
#include "scoring_screen/battery_status.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// In milliseconds. Advancing the clock by this much gives one check of the battery.
constexpr int kTick = 30'000;

// Records the alerts an indicator gives, one letter per alert: L (20 %), V (10 %), C (5 %).
struct AlertLog
{
    explicit AlertLog(BatteryStatus &status)
    {
        // These connections have no context object, so they last as long as the status does. No
        // tick may run once the log is gone, because the lambdas write through its pointer.
        QObject::connect(&status, &BatteryStatus::lowBattery, [this] { text += 'L'; });
        QObject::connect(&status, &BatteryStatus::veryLowBattery, [this] { text += 'V'; });
        QObject::connect(&status, &BatteryStatus::criticalBattery, [this] { text += 'C'; });
    }
    // Empties the log as it reads it, so each call returns just the alerts given since the call
    // before.
    std::string take() { return std::exchange(text, {}); }
    std::string text;
};

} // namespace

// The rows form one history: which alerts are still due depends on the rows before, so they can't
// be reordered. The limits are inclusive, as 20 gives L, 10 gives V and 5 gives C. After 100 has
// re-armed them, 9 gives V and then L, and C waits until the level falls to 1.
TEST(BatteryStatus, AlertSequenceFallingFrom30To4AndBackUp)
{
    ScopedVirtualClock clock;
    FakeHostBattery battery;
    battery.setLevel(30);
    BatteryStatus status(battery);
    AlertLog alerts(status);

    // Each row is the level read at one 30-second tick and the alert that tick gives.
    const struct { int level; const char *alert; } ticks[] = {
        {30, ""}, {4, "C"}, {4, "V"}, {4, "L"}, {4, ""}, // one per check, most severe first
        {25, ""}, {4, ""},   // 21..25 re-arms nothing
        {26, ""}, {20, "L"}, // 26 re-arms all three
        {20, ""}, {10, "V"}, {15, ""}, {5, "C"}, {3, ""},
        {21, ""}, {19, ""},  // still given
        {100, ""}, {9, "V"}, {9, "L"}, {1, "C"},
    };
    for (const auto &row : ticks) {
        // Must come before the advance, because the tick reads whatever level the battery holds at
        // that moment.
        battery.setLevel(row.level);
        clock->advance(kTick);
        EXPECT_EQ(status.level(), row.level);
        EXPECT_EQ(alerts.take(), row.alert) << "at " << row.level;
    }
}

TEST(BatteryStatus, NoAlertAtStartTheFirstComesWithTheFirstTickEvenWhileCharging)
{
    ScopedVirtualClock clock;
    FakeHostBattery battery;
    battery.setLevel(15);
    battery.setState(BatteryState::charging);
    BatteryStatus status(battery);
    AlertLog alerts(status);
    EXPECT_EQ(status.level(), 15);
    EXPECT_TRUE(status.charging());
    // Charging replaces the colour of the level, which would otherwise be in the red range.
    EXPECT_EQ(status.tone(), BatteryStatus::Tone::Charging);
    EXPECT_EQ(status.tooltip(), QStringLiteral("Battery: 15% (Charging)"));
    // One millisecond short of the first check. The L that follows also shows that construction
    // did not use up the alert.
    clock->advance(kTick - 1);
    EXPECT_EQ(alerts.take(), "");
    clock->advance(1);
    EXPECT_EQ(alerts.take(), "L");
}

TEST(BatteryStatus, StateChangesShowAtOnceAndKeepTheLastLevel)
{
    ScopedVirtualClock clock;
    FakeHostBattery battery;
    battery.setLevel(40);
    BatteryStatus status(battery);
    // Attached after construction, so the count of 1 below comes from the state change alone.
    QSignalSpy tooltip(&status, &BatteryStatus::tooltipChanged);
    battery.setLevel(38); // not read on a state change
    battery.setState(BatteryState::charging);
    EXPECT_EQ(tooltip.count(), 1);
    EXPECT_EQ(status.tooltip(), QStringLiteral("Battery: 40% (Charging)"));
    battery.setState(BatteryState::discharging);
    EXPECT_EQ(status.tooltip(), QStringLiteral("Battery: 40%"));
    EXPECT_EQ(status.tone(), BatteryStatus::Tone::Orange);
}

TEST(BatteryStatus, FailedOrMissingBatteryNeverAlerts)
{
    ScopedVirtualClock clock;
    {
        FakeHostBattery none;
        none.setPresent(false);
        // Low enough for all three alerts if it were read, so the silence comes from the battery
        // being absent.
        none.setLevel(3);
        BatteryStatus status(none);
        AlertLog alerts(status);
        // More ticks than the three needed to give one alert per check.
        clock->advance(10 * kTick);
        EXPECT_FALSE(status.present());
        EXPECT_EQ(alerts.take(), "");
        EXPECT_EQ(clock->pendingTimers(), 0);
    }
    {
        // The first reading fails: 100 %, full and green, and nothing more.
        FakeHostBattery failing;
        failing.setLevel(std::nullopt);
        BatteryStatus status(failing);
        AlertLog alerts(status);
        // A good reading is now there to be had, but the level stays at 100.
        failing.setLevel(3);
        clock->advance(10 * kTick);
        EXPECT_EQ(status.level(), 100);
        EXPECT_EQ(status.bars(), BatteryStatus::kFull);
        EXPECT_EQ(status.tone(), BatteryStatus::Tone::Green);
        EXPECT_EQ(alerts.take(), "");
    }
    {
        // A failed tick is skipped; the next one reads again.
        FakeHostBattery flaky;
        flaky.setLevel(50);
        BatteryStatus status(flaky);
        AlertLog alerts(status);
        flaky.setLevel(std::nullopt);
        clock->advance(kTick);
        // The failed reading leaves the last good level in place.
        EXPECT_EQ(status.level(), 50);
        flaky.setLevel(4);
        clock->advance(kTick);
        EXPECT_EQ(alerts.take(), "C");
    }
}

TEST(BatteryStatus, SymbolAndColourBoundaries)
{
    // Bars and colours change at different levels, so the rows sit on both kinds of edge. From 51
    // to 50 the bars stay at 5 while green turns orange, and from 50 to 49 the colour stays while
    // the bars drop to 4.
    const struct { int level; int bars; BatteryStatus::Tone tone; } rows[] = {
        {100, 7, BatteryStatus::Tone::Green}, {90, 7, BatteryStatus::Tone::Green},
        {89, 6, BatteryStatus::Tone::Green}, {60, 6, BatteryStatus::Tone::Green},
        {59, 5, BatteryStatus::Tone::Green}, {51, 5, BatteryStatus::Tone::Green},
        {50, 5, BatteryStatus::Tone::Orange}, {49, 4, BatteryStatus::Tone::Orange},
        {39, 3, BatteryStatus::Tone::Orange}, {29, 2, BatteryStatus::Tone::Orange},
        {21, 2, BatteryStatus::Tone::Orange}, {20, 2, BatteryStatus::Tone::Red},
        {19, 1, BatteryStatus::Tone::Red}, {10, 1, BatteryStatus::Tone::Red},
        {9, 0, BatteryStatus::Tone::Red}, {0, 0, BatteryStatus::Tone::Red},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(BatteryStatus::barsFor(row.level), row.bars) << row.level;
        EXPECT_EQ(BatteryStatus::toneFor(row.level), row.tone) << row.level;
    }
}
