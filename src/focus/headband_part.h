#pragma once

#include "data/enums.h"
#include "focus/cortiva_service.h"
#include "scoring_screen/screen_part.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AnnouncementService;
class Clock;
class TimerHandle;
struct ScreenContext;

// The headband's place on a scoring screen, as its toolbar control, scan dialog and floating
// overlay see it: the badge's text and tone by the link's state, the overlay's flag, the
// recording of the session's samples while connected (from the match's set-up, or from the
// connection, to the screen's end), the series in progress handed to the service, the alerts
// given, and the alert settings kept in the player's profile.
class HeadbandScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the headband's part of the scoring screen")
    Q_PROPERTY(CortivaService *service READ service CONSTANT)
    Q_PROPERTY(bool showFocusOverlay READ showFocusOverlay NOTIFY showFocusOverlayChanged)
    Q_PROPERTY(QString badgeLabel READ badgeLabel NOTIFY badgeChanged)
    // The badge's colour, by name: "idle", "busy", "found", "error", or "focus" once connected
    // (then the focus band's colour, Colors.headbandTone).
    Q_PROPERTY(QString badgeTone READ badgeTone NOTIFY badgeChanged)
    Q_PROPERTY(bool badgeBusy READ badgeBusy NOTIFY badgeChanged)
    // The state's badge takes a tap: a scan dialog opens (not while busy or connected).
    Q_PROPERTY(bool opensScanDialog READ opensScanDialog NOTIFY badgeChanged)
    Q_PROPERTY(QString focusText READ focusText NOTIFY focusChanged)
    Q_PROPERTY(int focusBand READ focusBand NOTIFY focusChanged)
    Q_PROPERTY(bool alertEnabled READ alertEnabled NOTIFY alertSettingsChanged)
    Q_PROPERTY(double alertThreshold READ alertThreshold NOTIFY alertSettingsChanged)
    Q_PROPERTY(int alertMode READ alertMode NOTIFY alertSettingsChanged)
    Q_PROPERTY(int alertCooldownMs READ alertCooldownMs NOTIFY alertSettingsChanged)
    // The visual cue of an alert given as a tone or a vibration, which this machine cannot give.
    Q_PROPERTY(QString alertCue READ alertCue NOTIFY alertCueChanged)

public:
    static constexpr int kProfileSaveDelayMs = 500;
    static constexpr int kAlertCueMs = 2000;

    HeadbandScreenState(CortivaService &service, const ScreenContext &context,
                        std::function<AnnouncementService &()> announcer, Clock &clock, QObject *parent = nullptr);
    ~HeadbandScreenState() override;

    CortivaService *service() const { return &m_service; }
    bool showFocusOverlay() const { return m_showOverlay; }
    QString badgeLabel() const;
    QString badgeTone() const;
    bool badgeBusy() const;
    bool opensScanDialog() const;
    QString focusText() const;
    int focusBand() const;
    bool alertEnabled() const { return m_service.focusAlertEnabled(); }
    double alertThreshold() const { return m_service.focusAlertThreshold(); }
    int alertMode() const { return int(m_service.focusAlertMode()); }
    int alertCooldownMs() const { return m_service.focusAlertCooldownMs(); }
    QString alertCue() const { return m_alertCue; }

    // The control's three callbacks: a headband connected from the scan dialog, the user about
    // to disconnect it, and the menu's "Toggle Focus Widget". The overlay's close button.
    Q_INVOKABLE void headbandConnected();
    Q_INVOKABLE void headbandDisconnecting();
    Q_INVOKABLE void toggleFocusOverlay();
    Q_INVOKABLE void closeFocusOverlay();
    // The alert card's change: in force at once, kept in the player's profile shortly after.
    Q_INVOKABLE void changeFocusAlerts(bool enabled, double threshold, int mode, int cooldownMs);

    // The screen's match is set up: a connected headband records the session's samples.
    void matchReady();
    // The screen's disposal: a pending profile write goes out at once, and the recording ends
    // once the match was set up.
    void screenDisposed();

signals:
    void showFocusOverlayChanged();
    void badgeChanged();
    void focusChanged();
    void alertSettingsChanged();
    void alertCueChanged();

private:
    void setShowOverlay(bool on);
    void loadAlertsFromPlayer();
    void giveAlert(FocusAlertMode mode);
    void startRecordingIfSession();

    CortivaService &m_service;
    const ScreenContext &m_context;
    std::function<AnnouncementService &()> m_announcer;
    Clock &m_clock;
    bool m_showOverlay = false;
    bool m_matchReady = false;
    bool m_disposed = false;
    QString m_alertCue;
    std::unique_ptr<TimerHandle> m_profileSave;
    std::unique_ptr<TimerHandle> m_cueEnd;
};

// The headband as a part of every scoring screen, the one way it reaches the screen: it hands the
// shot road its focus value for each filed shot, records the session's samples and shows its
// toolbar control and overlay.
class HeadbandPart final : public ScreenPart
{
public:
    HeadbandPart(CortivaService &service, std::function<AnnouncementService &()> announcer, Clock &clock);
    ~HeadbandPart() override;

    void attach(const ScreenContext &context) override;
    void initialize(ScreenStep step) override;
    void dispose() override;
    QObject *state() const override { return m_state.get(); }
    QUrl toolbarControl() const override;
    QUrl overlay() const override;

private:
    CortivaService &m_service;
    std::function<AnnouncementService &()> m_announcer;
    Clock &m_clock;
    std::unique_ptr<HeadbandScreenState> m_state;
};
