#pragma once

#include "scoring_screen/battery_status.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AnnouncementService;
class ScreenViews;
class TimerHandle;

// The app bar's own state: the date-time clock refreshed each second, the logo's swell stepped
// ten times a second (both on the clock seam, so a screen on a virtual clock stands still), the
// host battery indicator and what its alerts do (speak; bring the bars back at 10 % and 5 %; at
// 5 % also the "Battery Critical" dialog). Nothing is saved automatically.
class AppBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(QString clockText READ clockText NOTIFY clockTextChanged)
    // The immersive bar's clock: "HH:mm".
    Q_PROPERTY(QString shortClockText READ shortClockText NOTIFY shortClockTextChanged)
    // How far the logo is into its swell: 0 .. kSwellCycleMs - kSwellStepMs, in steps of
    // kSwellStepMs from the screen's start (the view turns it into the logo's scale).
    Q_PROPERTY(int swellMs READ swellMs NOTIFY swellMsChanged)
    Q_PROPERTY(BatteryStatus *battery READ battery CONSTANT)
    Q_PROPERTY(bool criticalDialogOpen READ criticalDialogOpen NOTIFY criticalDialogOpenChanged)

public:
    static constexpr int kSwellCycleMs = 12000;
    static constexpr int kSwellStepMs = 100;

    // `announcer` and `views` may be null (no speech, no bars to show).
    AppBar(HostBattery &battery, AnnouncementService *announcer, ScreenViews *views, QObject *parent = nullptr);
    ~AppBar() override;

    // "dd-MM-yyyy", two spaces, "HH:mm:ss" (24-hour clock).
    static QString clockText(const QDateTime &time);
    QString clockText() const { return m_clockText; }
    static QString shortClockText(const QDateTime &time);
    QString shortClockText() const { return m_shortClockText; }
    int swellMs() const { return m_swellMs; }
    BatteryStatus *battery() const { return m_battery.get(); }
    bool criticalDialogOpen() const { return m_criticalDialogOpen; }

    // The dialog's "OK".
    Q_INVOKABLE void closeCriticalDialog();

signals:
    void clockTextChanged();
    void shortClockTextChanged();
    void swellMsChanged();
    void criticalDialogOpenChanged();

private:
    void refreshClock();
    void speak(const QString &text);

    AnnouncementService *m_announcer;
    ScreenViews *m_views;
    std::unique_ptr<BatteryStatus> m_battery;
    QString m_clockText;
    QString m_shortClockText;
    bool m_criticalDialogOpen = false;
    int m_swellMs = 0;
    std::unique_ptr<TimerHandle> m_clockTimer;
    std::unique_ptr<TimerHandle> m_swellTimer;
};
