/*
 * Turns host battery readings into the indicator's level, charging state and one-time alerts. The
 * constructor takes a first reading and, if it succeeds, subscribes to state changes and starts
 * the timer. Each tick then stores the level before it checks the alerts, so whoever handles an
 * alert already sees the new level.
 */
#include "scoring_screen/battery_status.h"

#include "core/clock.h"

namespace {

constexpr int kReadingIntervalMs = 30'000;
// Lies well above the 20 percent alert, so a level wavering around 20 does not repeat it.
constexpr int kRearmLevel = 26;

} // namespace

BatteryAlerts::Alert BatteryAlerts::check(int level)
{
    if (level >= kRearmLevel) {
        m_lowGiven = m_veryLowGiven = m_criticalGiven = false;
        return Alert::none;
    }
    // The three flags are independent: after a re-arm, checks at a steady 4 give critical, then
    // veryLow, then low, then none.
    if (level <= 5 && !m_criticalGiven) {
        m_criticalGiven = true;
        return Alert::critical;
    }
    if (level <= 10 && !m_veryLowGiven) {
        m_veryLowGiven = true;
        return Alert::veryLow;
    }
    if (level <= 20 && !m_lowGiven) {
        m_lowGiven = true;
        return Alert::low;
    }
    return Alert::none;
}

BatteryStatus::BatteryStatus(HostBattery &battery, QObject *parent)
    : QObject(parent)
    , m_battery(battery)
    , m_present(battery.present())
{
    if (!m_present)
        return;
    // A failure at start keeps 100 % and the undetermined state, with no subscription and no
    // timer, as when the first reading fails.
    const auto level = m_battery.level();
    const auto state = m_battery.state();
    if (!level || !state)
        return;
    storeLevel(*level);
    storeState(*state);
    connect(&m_battery, &HostBattery::stateChanged, this, &BatteryStatus::storeState);
    m_timer = Clock::instance().periodic(kReadingIntervalMs, [this] { tick(); });
}

// Defined here because unique_ptr needs the complete TimerHandle, which the header only declares.
BatteryStatus::~BatteryStatus() = default;

QString BatteryStatus::tooltip() const
{
    QString text = QStringLiteral("Battery: ") + levelText();
    if (charging())
        text += QStringLiteral(" (Charging)");
    return text;
}

int BatteryStatus::barsFor(int level)
{
    if (level >= 90)
        return kFull;
    if (level >= 60)
        return 6;
    if (level >= 50)
        return 5;
    if (level >= 40)
        return 4;
    if (level >= 30)
        return 3;
    if (level >= 20)
        return 2;
    if (level >= 10)
        return 1;
    return 0;
}

BatteryStatus::Tone BatteryStatus::toneFor(int level)
{
    // The bounds are exclusive, unlike those of barsFor(): 50 is Orange with five bars, 20 is Red
    // with two.
    if (level > 50)
        return Tone::Green;
    if (level > 20)
        return Tone::Orange;
    return Tone::Red;
}

void BatteryStatus::tick()
{
    const auto level = m_battery.level();
    // A failed reading leaves level and alert flags alone; the next tick tries again.
    if (!level)
        return;
    storeLevel(*level);
    switch (m_alerts.check(*level)) {
    case BatteryAlerts::Alert::none:
        break;
    case BatteryAlerts::Alert::low:
        emit lowBattery();
        break;
    case BatteryAlerts::Alert::veryLow:
        emit veryLowBattery();
        break;
    case BatteryAlerts::Alert::critical:
        emit criticalBattery();
        break;
    }
}

void BatteryStatus::storeLevel(int level)
{
    if (level == m_level)
        return;
    m_level = level;
    emit levelChanged();
    emit symbolChanged();
    emit tooltipChanged();
}

void BatteryStatus::storeState(BatteryState state)
{
    const bool wasCharging = charging();
    m_state = state;
    // Only charging or not is shown, so a change between two other states is stored without
    // signals.
    if (wasCharging == charging())
        return;
    emit chargingChanged();
    emit symbolChanged();
    emit tooltipChanged();
}
