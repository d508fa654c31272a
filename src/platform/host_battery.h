#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class TimerHandle;

// The charging state the host's battery reports. Only `charging` changes what is shown.
enum class BatteryState { unknown, charging, discharging, full, notCharging };

// The host computer's battery: its charge as whole percent, its charging state and a signal
// when that state changes. A reading that fails, or a host without a battery, answers none.
class HostBattery : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether the host has a battery at all; a machine without one shows no indicator.
    virtual bool present() const = 0;
    virtual std::optional<int> level() = 0;
    virtual std::optional<BatteryState> state() = 0;

signals:
    void stateChanged(BatteryState state);
};

// Linux: the kernel's power-supply class (/sys/class/power_supply). The first supply of type
// "Battery" that is present is read ("capacity", "status"); the state is looked at every 5 s
// and a change is signalled.
class LinuxHostBattery final : public HostBattery
{
    Q_OBJECT

public:
    explicit LinuxHostBattery(QString root = QStringLiteral("/sys/class/power_supply"), QObject *parent = nullptr);
    ~LinuxHostBattery() override;

    bool present() const override;
    std::optional<int> level() override;
    std::optional<BatteryState> state() override;

    // The kernel's status text as a state ("Charging", "Discharging", "Full", "Not charging");
    // any other text is unknown.
    static BatteryState parseStatus(const QString &status);

private:
    QString batteryFolder() const;
    void poll();

    QString m_root;
    std::optional<BatteryState> m_lastState;
    std::unique_ptr<TimerHandle> m_watch;
};

// A host known to have no battery (the screen's default when none is handed in): no indicator,
// no readings, no alerts.
class AbsentHostBattery final : public HostBattery
{
    Q_OBJECT

public:
    using HostBattery::HostBattery;
    bool present() const override { return false; }
    std::optional<int> level() override { return std::nullopt; }
    std::optional<BatteryState> state() override { return std::nullopt; }
};

// A battery for tests: answers what it is told; `setState` signals the change.
class FakeHostBattery final : public HostBattery
{
    Q_OBJECT

public:
    using HostBattery::HostBattery;

    bool present() const override { return m_present; }
    std::optional<int> level() override { return m_level; }
    std::optional<BatteryState> state() override { return m_state; }

    void setPresent(bool present) { m_present = present; }
    // None makes the next readings fail.
    void setLevel(std::optional<int> level) { m_level = level; }
    void setState(BatteryState state)
    {
        m_state = state;
        emit stateChanged(state);
    }
    void setStateFailing() { m_state.reset(); }

private:
    bool m_present = true;
    std::optional<int> m_level = 100;
    std::optional<BatteryState> m_state = BatteryState::discharging;
};
