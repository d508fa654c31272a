/*
 * Checks how a battery is read from a directory of power supplies, using temporary trees in place
 * of the system's own. Each test writes small attribute files, points a LinuxHostBattery at the
 * root and compares presence, level and state. Time comes from a virtual clock created before the
 * battery, so the periodic look at the status runs when the test advances it.
 */
#include "core/clock.h"
#include "platform/host_battery.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A power-supply tree shaped like the kernel's: one folder per supply with one-line attributes.
class PowerSupplyTree
{
public:
    // Creates the supply's folder when needed and replaces any earlier value, which is how a test
    // changes a reading under a living battery. The newline is added here, so callers pass the
    // bare value.
    void write(const QString &supply, const QString &attribute, const QByteArray &value)
    {
        QDir(m_dir.path()).mkpath(supply);
        QFile file(m_dir.filePath(supply + QLatin1Char('/') + attribute));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value + '\n');
    }
    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(LinuxHostBattery, ReadsTheBatteryAndPassesOverMainsSuppliesAndEmptySlots)
{
    ScopedVirtualClock clock;
    PowerSupplyTree tree;
    tree.write(QStringLiteral("AC"), QStringLiteral("type"), "Mains");
    tree.write(QStringLiteral("AC"), QStringLiteral("online"), "1");
    tree.write(QStringLiteral("BAT0"), QStringLiteral("type"), "Battery");
    // This slot has the right type but reports nothing present, so the reader must go on to BAT1
    // instead of stopping at the first battery.
    tree.write(QStringLiteral("BAT0"), QStringLiteral("present"), "0");
    tree.write(QStringLiteral("BAT1"), QStringLiteral("type"), "Battery");
    tree.write(QStringLiteral("BAT1"), QStringLiteral("capacity"), "47");
    tree.write(QStringLiteral("BAT1"), QStringLiteral("status"), "Charging");

    LinuxHostBattery battery(tree.root());
    EXPECT_TRUE(battery.present());
    EXPECT_EQ(battery.level(), 47);
    EXPECT_EQ(battery.state(), BatteryState::charging);

    // The state is watched: a change is signalled once, at the next look.
    QSignalSpy changes(&battery, &HostBattery::stateChanged);
    tree.write(QStringLiteral("BAT1"), QStringLiteral("status"), "Discharging");
    clock->advance(5000);
    // The first advance lets the change be noticed; the second gives another look at the same
    // value, which must not signal again.
    clock->advance(5000);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<BatteryState>(), BatteryState::discharging);
}

TEST(LinuxHostBattery, AHostWithoutABatteryOrWithBadReadingsAnswersNone)
{
    ScopedVirtualClock clock;
    PowerSupplyTree desktop;
    desktop.write(QStringLiteral("AC"), QStringLiteral("type"), "Mains");
    LinuxHostBattery none(desktop.root());
    EXPECT_FALSE(none.present());
    EXPECT_EQ(none.level(), std::nullopt);
    EXPECT_EQ(none.state(), std::nullopt);
    // With no battery there is nothing to watch, so no timer may be left running.
    EXPECT_EQ(clock->pendingTimers(), 0);

    LinuxHostBattery missingRoot(desktop.root() + QStringLiteral("/nowhere"));
    EXPECT_FALSE(missingRoot.present());

    // One text that is no number, one value just past each end of 0 to 100, and an empty reading.
    // The battery still counts as present; the level alone is unknown.
    for (const QByteArray &capacity : {QByteArray("abc"), QByteArray("101"), QByteArray("-1"), QByteArray("")}) {
        PowerSupplyTree tree;
        tree.write(QStringLiteral("BAT0"), QStringLiteral("type"), "Battery");
        tree.write(QStringLiteral("BAT0"), QStringLiteral("capacity"), capacity);
        LinuxHostBattery battery(tree.root());
        EXPECT_TRUE(battery.present());
        EXPECT_EQ(battery.level(), std::nullopt) << capacity.constData();
        EXPECT_EQ(battery.state(), std::nullopt); // no status file
    }
}

TEST(LinuxHostBattery, StatusTexts)
{
    EXPECT_EQ(LinuxHostBattery::parseStatus(QStringLiteral("Charging")), BatteryState::charging);
    EXPECT_EQ(LinuxHostBattery::parseStatus(QStringLiteral("Discharging")), BatteryState::discharging);
    EXPECT_EQ(LinuxHostBattery::parseStatus(QStringLiteral("Full")), BatteryState::full);
    EXPECT_EQ(LinuxHostBattery::parseStatus(QStringLiteral("Not charging")), BatteryState::notCharging);
    EXPECT_EQ(LinuxHostBattery::parseStatus(QStringLiteral("Unknown")), BatteryState::unknown);
}
