/*
 * Turns battery warnings and the passing of time into speech, bar and dialog changes. The
 * constructor wires it all: each BatteryStatus signal leads to a spoken text, the two graver ones
 * also call showBars, and two periodic timers drive the clock texts and the swell. The announcer
 * and the views may each be null, and then only their part is skipped.
 */
#include "scoring_screen/app_bar.h"

#include "announce/announcement_service.h"
#include "core/clock.h"
#include "scoring_screen/battery_status.h"
#include "scoring_screen/screen_views.h"

AppBar::AppBar(HostBattery &battery, AnnouncementService *announcer, ScreenViews *views, QObject *parent)
    : QObject(parent)
    , m_announcer(announcer)
    , m_views(views)
    , m_battery(std::make_unique<BatteryStatus>(battery))
{
    connect(m_battery.get(), &BatteryStatus::lowBattery, this,
            [this] { speak(QStringLiteral("Battery low, 20 percent")); });
    connect(m_battery.get(), &BatteryStatus::veryLowBattery, this, [this] {
        speak(QStringLiteral("Battery critical, 10 percent"));
        if (m_views)
            m_views->showBars();
    });
    connect(m_battery.get(), &BatteryStatus::criticalBattery, this, [this] {
        speak(QStringLiteral("Battery critical, save your session"));
        if (m_views)
            m_views->showBars();
        // A repeated signal is spoken again but does not emit the change twice; the flag stays set
        // until closeCriticalDialog clears it.
        if (!m_criticalDialogOpen) {
            m_criticalDialogOpen = true;
            emit criticalDialogOpenChanged();
        }
    });
    refreshClock();
    m_clockTimer = Clock::instance().periodic(1000, [this] { refreshClock(); });
    m_swellTimer = Clock::instance().periodic(kSwellStepMs, [this] {
        // The remainder restarts the count, keeping it below kSwellCycleMs.
        m_swellMs = (m_swellMs + kSwellStepMs) % kSwellCycleMs;
        emit swellMsChanged();
    });
}

AppBar::~AppBar() = default;

QString AppBar::clockText(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd-MM-yyyy  HH:mm:ss"));
}

QString AppBar::shortClockText(const QDateTime &time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

void AppBar::refreshClock()
{
    const QDateTime now = Clock::instance().now().toLocalTime();
    const QString text = clockText(now);
    // The full text contains the hours and minutes, so when it is unchanged the short one is too.
    // From 14:59:59 to 15:00:00 both signals go out, a second later only the first.
    if (text == m_clockText)
        return;
    m_clockText = text;
    emit clockTextChanged();
    // The short form moves once a minute; it is read on the same tick.
    const QString shortText = shortClockText(now);
    if (shortText != m_shortClockText) {
        m_shortClockText = shortText;
        emit shortClockTextChanged();
    }
}

void AppBar::closeCriticalDialog()
{
    if (!m_criticalDialogOpen)
        return;
    m_criticalDialogOpen = false;
    emit criticalDialogOpenChanged();
}

void AppBar::speak(const QString &text)
{
    // The announcer stays silent when announcements are off or speech is not ready.
    if (m_announcer)
        m_announcer->announce(text);
}
