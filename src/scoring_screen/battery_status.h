#pragma once

#include "platform/host_battery.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class TimerHandle;

// The one-time battery alerts: each of the 20, 10 and 5 percent alerts is given once, the most
// severe one the level calls for first, at most one per check; a level of 26 or more re-arms all
// three. Levels 21 to 25 neither alert nor re-arm.
class BatteryAlerts
{
public:
    enum class Alert { none, low, veryLow, critical };

    Alert check(int level);

private:
    bool m_lowGiven = false;
    bool m_veryLowGiven = false;
    bool m_criticalGiven = false;
};

// The app bar's host battery indicator: the level (100 until the first reading), whether it is
// charging, the symbol and colour they call for, and the alerts. The level is read at start and
// every 30 s on the clock; the alert check runs on each 30-second reading only, never at start.
// Failed readings are ignored; a host without a battery shows nothing and never alerts.
class BatteryStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's app bar")
    Q_PROPERTY(bool present READ present CONSTANT)
    Q_PROPERTY(int level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool charging READ charging NOTIFY chargingChanged)
    Q_PROPERTY(int bars READ bars NOTIFY symbolChanged)
    Q_PROPERTY(double fill READ fill NOTIFY symbolChanged)
    Q_PROPERTY(Tone tone READ tone NOTIFY symbolChanged)
    Q_PROPERTY(QString levelText READ levelText NOTIFY levelChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY tooltipChanged)

public:
    // The symbol's colour: blue while charging, otherwise by level.
    enum class Tone { Charging, Green, Orange, Red };
    Q_ENUM(Tone)
    // `bars` of the full-battery symbol.
    static constexpr int kFull = 7;

    explicit BatteryStatus(HostBattery &battery, QObject *parent = nullptr);
    ~BatteryStatus() override;

    bool present() const { return m_present; }
    int level() const { return m_level; }
    bool charging() const { return m_state == BatteryState::charging; }
    // 7 (full) at 90 and above, 6 from 60, 5 from 50, 4 from 40, 3 from 30, 2 from 20, 1 from
    // 10, 0 below 10.
    int bars() const { return barsFor(m_level); }
    // The symbol's fill: bars of the full symbol.
    double fill() const { return static_cast<double>(bars()) / kFull; }
    Tone tone() const { return charging() ? Tone::Charging : toneFor(m_level); }
    QString levelText() const { return QString::number(m_level) + QLatin1Char('%'); }
    QString tooltip() const;

    static int barsFor(int level);
    static Tone toneFor(int level);

signals:
    void levelChanged();
    void chargingChanged();
    void symbolChanged();
    void tooltipChanged();
    // At 20, 10 and 5 percent or less.
    void lowBattery();
    void veryLowBattery();
    void criticalBattery();

private:
    void tick();
    void storeLevel(int level);
    void storeState(BatteryState state);

    HostBattery &m_battery;
    bool m_present = false;
    int m_level = 100;
    BatteryState m_state = BatteryState::unknown;
    BatteryAlerts m_alerts;
    std::unique_ptr<TimerHandle> m_timer;
};
