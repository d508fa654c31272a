/*
 * Joins the headband service to a scoring screen. HeadbandPart hands the service to the screen's
 * shots and forwards the screen's steps to a HeadbandScreenState, which turns service signals into
 * badge, focus text and alerts, and passes the session, series and player's alert settings the
 * other way. Recording needs both a link and a session id, which can come in either order, so
 * headbandConnected and matchReady each try to start it. After screenDisposed the state object
 * still exists but gives no more alerts.
 */
#include "focus/headband_part.h"

#include "announce/announcement_service.h"
#include "core/clock.h"
#include "focus/floating_focus_state.h"
#include "focus/log_category.h"
#include "scoring_screen/screen_context.h"

#include <QtQml/QQmlExtensionPlugin>

#include <cmath>

// The headband's views, which every scoring screen loads through its part: imported beside the
// part, so every program that registers it has them.
Q_IMPORT_QML_PLUGIN(Tarvex_FocusPlugin)

namespace {

struct Badge
{
    const char *label;
    const char *tone;
    bool busy;
};

// Without a default case, compilers can warn when a new state has no badge. The connected state
// falls out to the last return, with an empty label and the tone "focus".
Badge badgeFor(CortivaConnectionState state)
{
    switch (state) {
    case CortivaConnectionState::disconnected:
        return {"SCAN", "idle", false};
    case CortivaConnectionState::scanning:
        return {"SCANNING...", "busy", true};
    case CortivaConnectionState::deviceFound:
        return {"CONNECT", "found", false};
    case CortivaConnectionState::connecting:
        return {"CONNECTING...", "busy", true};
    case CortivaConnectionState::error:
        return {"ERROR", "error", false};
    case CortivaConnectionState::connected:
        break;
    }
    return {"", "focus", false};
}

// What a voice alert says.
const QString kVoiceAlert = QStringLiteral("Focus low");

} // namespace

// --- HeadbandScreenState -------------------------------------------------------------------------

HeadbandScreenState::HeadbandScreenState(CortivaService &service, const ScreenContext &context,
                                         std::function<AnnouncementService &()> announcer, Clock &clock,
                                         QObject *parent)
    : QObject(parent), m_service(service), m_context(context), m_announcer(std::move(announcer)), m_clock(clock)
{
    connect(&m_service, &CortivaService::connectionStateChanged, this, &HeadbandScreenState::badgeChanged);
    connect(&m_service, &CortivaService::focusLevelChanged, this, &HeadbandScreenState::focusChanged);
    // Once connected, the badge takes the focus band's colour.
    connect(&m_service, &CortivaService::focusLevelChanged, this, &HeadbandScreenState::badgeChanged);
    connect(&m_service, &CortivaService::focusAlert, this, &HeadbandScreenState::giveAlert);
    // The samples carry the series being shot.
    connect(&m_context.shots, &FiledShots::seriesInProgressChanged, this,
            [this] { m_service.setCurrentSeries(m_context.shots.seriesInProgressId()); });
    connect(&m_context.player, &CurrentPlayer::playerChanged, this, &HeadbandScreenState::loadAlertsFromPlayer);
    // The signals above report later changes only, so the present series and the player's settings
    // are fetched once here.
    m_service.setCurrentSeries(m_context.shots.seriesInProgressId());
    loadAlertsFromPlayer();
}

HeadbandScreenState::~HeadbandScreenState() = default;

QString HeadbandScreenState::badgeLabel() const { return QString::fromLatin1(badgeFor(m_service.connectionState()).label); }
QString HeadbandScreenState::badgeTone() const { return QString::fromLatin1(badgeFor(m_service.connectionState()).tone); }
bool HeadbandScreenState::badgeBusy() const { return badgeFor(m_service.connectionState()).busy; }

bool HeadbandScreenState::opensScanDialog() const
{
    switch (m_service.connectionState()) {
    case CortivaConnectionState::disconnected:
    case CortivaConnectionState::deviceFound:
    case CortivaConnectionState::error:
        return true;
    default:
        return false;
    }
}

QString HeadbandScreenState::focusText() const
{
    // Halves go away from zero, as every whole number shown.
    return QString::number(std::lround(m_service.currentFocus())) + QLatin1Char('%');
}

// The leading :: is needed because this method hides the free function of the same name.
int HeadbandScreenState::focusBand() const { return ::focusBand(m_service.currentFocus()); }

void HeadbandScreenState::setShowOverlay(bool on)
{
    if (m_showOverlay == on)
        return;
    m_showOverlay = on;
    emit showFocusOverlayChanged();
}

void HeadbandScreenState::startRecordingIfSession()
{
    const QString sessionId = m_context.shots.sessionId();
    // Before a session exists the id is empty and nothing is started; matchReady can try again
    // later.
    if (!sessionId.isEmpty())
        m_service.startRecording(sessionId);
}

void HeadbandScreenState::headbandConnected()
{
    setShowOverlay(true);
    startRecordingIfSession();
}

void HeadbandScreenState::headbandDisconnecting()
{
    setShowOverlay(false);
    m_service.stopRecording();
}

void HeadbandScreenState::toggleFocusOverlay() { setShowOverlay(!m_showOverlay); }
void HeadbandScreenState::closeFocusOverlay() { setShowOverlay(false); }

void HeadbandScreenState::changeFocusAlerts(bool enabled, double threshold, int mode, int cooldownMs)
{
    // The mode arrives as a plain int, so it is checked before the cast: -1 or anything above
    // vibrate becomes voice.
    const FocusAlertMode alertMode = mode >= 0 && mode <= int(FocusAlertMode::vibrate) ? FocusAlertMode(mode)
                                                                                       : FocusAlertMode::voice;
    // The service takes the new settings at once; only the profile write waits.
    m_service.configureFocusAlerts(enabled, threshold, alertMode, cooldownMs);
    emit alertSettingsChanged();
    // The sliders report every movement: the profile is written once they rest.
    m_profileSave = m_clock.singleShot(kProfileSaveDelayMs, [this, enabled, threshold, alertMode, cooldownMs] {
        // The values were captured by copy, so this writes the settings of the change that set the
        // timer.
        m_context.player.saveFocusAlerts(enabled, threshold, alertMode, cooldownMs);
    });
}

void HeadbandScreenState::loadAlertsFromPlayer()
{
    const std::optional<Player> &player = m_context.player.player();
    // While a change still waits to be saved, the player's stored settings are older than the
    // service's, and loading them would undo what the user just set.
    if (!player || (m_profileSave && m_profileSave->isActive()))
        return;
    const TrainingPreferences &preferences = player->trainingPreferences;
    m_service.configureFocusAlerts(preferences.focusAlertEnabled, preferences.focusAlertThreshold,
                                   preferences.focusAlertMode, preferences.focusAlertCooldownMs);
    emit alertSettingsChanged();
}

void HeadbandScreenState::giveAlert(FocusAlertMode mode)
{
    // The signal connection lasts as long as this object, so an alert can still arrive after the
    // screen is disposed.
    if (m_disposed)
        return;
    if (mode == FocusAlertMode::voice) {
        // Calling an empty std::function throws, so without an announcer a voice alert is silently
        // dropped. The announcement service is fetched only when there is something to say.
        if (m_announcer)
            m_announcer().announceNow(kVoiceAlert);
        return;
    }
    // No tone generator and no vibration motor here: a line and a visual cue stand in for them.
    const QString cue = mode == FocusAlertMode::tone ? QStringLiteral("Focus alert (tone)")
                                                     : QStringLiteral("Focus alert (vibrate)");
    qCInfo(lcFocus).noquote() << QStringLiteral("Cortiva: ") + cue;
    m_alertCue = cue;
    emit alertCueChanged();
    m_cueEnd = m_clock.singleShot(kAlertCueMs, [this] {
        m_alertCue.clear();
        emit alertCueChanged();
    });
}

void HeadbandScreenState::matchReady()
{
    // Remembered even when the headband is not connected, because screenDisposed stops the
    // recording only if this step was reached.
    m_matchReady = true;
    if (m_service.isConnected())
        startRecordingIfSession();
}

void HeadbandScreenState::screenDisposed()
{
    m_disposed = true;
    if (m_matchReady)
        m_service.stopRecording();
    // A pending profile write goes out now: the player's settings are not lost with the screen.
    if (m_profileSave && m_profileSave->isActive()) {
        // Cancelled first so that the timer does not write a second time. The values come from the
        // service, which changeFocusAlerts had already given them.
        m_profileSave->cancel();
        m_context.player.saveFocusAlerts(m_service.focusAlertEnabled(), m_service.focusAlertThreshold(),
                                         m_service.focusAlertMode(), m_service.focusAlertCooldownMs());
    }
    // Samples taken from now on must not carry this screen's last series.
    m_service.setCurrentSeries({});
}

// --- HeadbandPart --------------------------------------------------------------------------------

HeadbandPart::HeadbandPart(CortivaService &service, std::function<AnnouncementService &()> announcer, Clock &clock)
    : m_service(service), m_announcer(std::move(announcer)), m_clock(clock)
{
}

HeadbandPart::~HeadbandPart() = default;

void HeadbandPart::attach(const ScreenContext &context)
{
    context.shots.setFocusSource(m_service);
    m_state = std::make_unique<HeadbandScreenState>(m_service, context, m_announcer, m_clock);
}

void HeadbandPart::initialize(ScreenStep step)
{
    // Other steps are ignored, and without an earlier attach there is no state to tell.
    if (step == ScreenStep::matchReady && m_state)
        m_state->matchReady();
}

void HeadbandPart::dispose()
{
    // The state is told but kept, which is why it guards its alerts with m_disposed.
    if (m_state)
        m_state->screenDisposed();
}

QUrl HeadbandPart::toolbarControl() const { return QUrl(QStringLiteral("qrc:/Tarvex/Focus/qml/CortivaControls.qml")); }
QUrl HeadbandPart::overlay() const { return QUrl(QStringLiteral("qrc:/Tarvex/Focus/qml/FocusOverlayLayer.qml")); }
