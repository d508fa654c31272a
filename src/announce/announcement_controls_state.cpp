/*
 * Holds what an audio button and its menu show, and passes the user's actions on to the announcer
 * or the owner. The owner's last inputs are kept apart from the current selections, so that a
 * rebuild with unchanged inputs does not undo a choice just made in the menu. Most menu actions
 * work only while m_menuLive is set, so menuOpened has to run before them. Icon, labels and slider
 * values are not stored but computed from the service on each read, and the signals tell bindings
 * when to read again.
 */
#include "announce/announcement_controls_state.h"

#include "announce/announcement_texts.h"
#include "announce/log_category.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

QVariantMap option(const QString &text, const QString &value)
{
    return {{QStringLiteral("text"), text}, {QStringLiteral("value"), value}};
}

// For example, 0.125 becomes 12.5 and is shown as 13%.
QString percent(double value)
{
    // Halves away from zero, as the labels show them.
    return QString::number(static_cast<long long>(std::llround(value * 100.0))) + QLatin1Char('%');
}

// Compares the stored value, not the text on display: "us" gives 1 among the accents.
int indexOf(const QVariantList &options, const QString &value)
{
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i].toMap().value(QStringLiteral("value")).toString() == value)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

AnnouncementControlsState::AnnouncementControlsState(AnnouncementService *service, bool isEnabled,
                                                     VoicePreferences voicePreferences, double iconSize,
                                                     QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_inputIsEnabled(isEnabled)
    , m_inputVoice(voicePreferences)
    , m_isEnabled(isEnabled)
    , m_selectedGender(voicePreferences.gender)
    , m_selectedAccent(voicePreferences.accent)
    , m_iconSize(iconSize)
{
    // Passes the service's own signals on, so that values computed from it are read again when the
    // change did not come through this menu.
    if (m_service) {
        connect(m_service, &AnnouncementService::ttsReadyChanged, this, &AnnouncementControlsState::iconChanged);
        connect(m_service, &AnnouncementService::lastErrorChanged, this, &AnnouncementControlsState::errorLineChanged);
        connect(m_service, &AnnouncementService::volumeChanged, this, &AnnouncementControlsState::levelsChanged);
        connect(m_service, &AnnouncementService::rateChanged, this, &AnnouncementControlsState::levelsChanged);
    }
}

void AnnouncementControlsState::setInputs(bool isEnabled, const VoicePreferences &voicePreferences, double iconSize)
{
    // Compared with the previous input, not with m_isEnabled: if the user switches off and a
    // rebuild still passes true, the switch stays off. Only an input that differs from the last
    // one replaces the local state.
    if (isEnabled != m_inputIsEnabled) {
        m_inputIsEnabled = isEnabled;
        m_isEnabled = isEnabled;
        emit isEnabledChanged();
        emit iconChanged();
    }
    // Gender and accent are replaced together, so a new accent from the owner also overwrites a
    // gender chosen locally.
    if (!(voicePreferences == m_inputVoice)) {
        m_inputVoice = voicePreferences;
        m_selectedGender = voicePreferences.gender;
        m_selectedAccent = voicePreferences.accent;
        emit voiceSelectionChanged();
    }
    if (iconSize != m_iconSize) {
        m_iconSize = iconSize;
        emit iconSizeChanged();
    }
}

int AnnouncementControlsState::selectedGenderIndex() const
{
    return indexOf(genderOptions(), m_selectedGender);
}

int AnnouncementControlsState::selectedAccentIndex() const
{
    return indexOf(accentOptions(), m_selectedAccent);
}

// m_service is a QPointer and becomes null when the service is destroyed, so it is tested before
// use here and in the other methods.
bool AnnouncementControlsState::voiceActive() const
{
    return m_isEnabled && m_service && m_service->ttsReady();
}

QString AnnouncementControlsState::iconName() const
{
    return voiceActive() ? QStringLiteral("volume_up") : QStringLiteral("volume_off");
}

QColor AnnouncementControlsState::iconColor() const
{
    // Being switched off takes precedence over a voice that is not ready; orange therefore means
    // switched on but unable to speak yet, or no service at all.
    if (!m_isEnabled)
        return QColor(0xFF9E9E9E); // grey
    if (!m_service || !m_service->ttsReady())
        return QColor(0xFFFF9800); // orange
    return QColor(0xFF4CAF50);     // green
}

QString AnnouncementControlsState::volumeLabel() const
{
    return percent(m_service ? m_service->volume() : 0.0);
}

QString AnnouncementControlsState::rateLabel() const
{
    return percent(m_service ? m_service->rate() : 0.0);
}

double AnnouncementControlsState::sliderVolume() const
{
    const double v = m_service ? m_service->volume() : 0.0;
    // NaN compares false with both bounds, so clamping could not bring it into the range and it is
    // handled first. A volume of 1.4 puts the slider at 1.0, while volumeLabel shows 140%.
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

double AnnouncementControlsState::sliderRate() const
{
    // The speed range starts at 0.1, so that is also the fallback without a service or for NaN.
    const double r = m_service ? m_service->rate() : 0.1;
    return std::isnan(r) ? 0.1 : std::clamp(r, 0.1, 1.0);
}

QString AnnouncementControlsState::errorLine() const
{
    if (!m_service || m_service->lastError().isEmpty())
        return QString();
    return QStringLiteral("Last Error: ") + m_service->lastError();
}

QVariantList AnnouncementControlsState::genderOptions() const
{
    return {option(QStringLiteral("Male"), QStringLiteral("male")), option(QStringLiteral("Female"), QStringLiteral("female"))};
}

QVariantList AnnouncementControlsState::accentOptions() const
{
    return {option(QStringLiteral("Indian English"), QStringLiteral("indian")),
            option(QStringLiteral("US English"), QStringLiteral("us")),
            option(QStringLiteral("UK English"), QStringLiteral("uk"))};
}

void AnnouncementControlsState::menuOpened()
{
    // The state is frozen at opening: switching announcements on inside the menu does not wake the
    // other entries until it is opened again, and switching off leaves them live until then.
    if (m_menuLive != m_isEnabled) {
        m_menuLive = m_isEnabled;
        emit menuLiveChanged();
    }
    emit levelsChanged();
}

void AnnouncementControlsState::toggleEnabled(bool enabled)
{
    if (m_isEnabled != enabled) {
        m_isEnabled = enabled;
        emit isEnabledChanged();
        emit iconChanged();
    }
    // Sent even if the state already matched, so the owner hears of each use, and only after the
    // local state is updated.
    emit toggled(enabled);
}

void AnnouncementControlsState::changeAnnounceScores(bool on)
{
    if (!m_menuLive || !m_service)
        return;
    m_service->setAnnounceScores(on);
    // Sent after the service has been given the new flag, because the owner stores the settings on
    // this signal.
    emit settingsChanged();
}

void AnnouncementControlsState::changeAnnounceStages(bool on)
{
    if (!m_menuLive || !m_service)
        return;
    m_service->setAnnounceStages(on);
    emit settingsChanged();
}

void AnnouncementControlsState::changeVolume(double volume)
{
    if (!m_menuLive || !m_service)
        return;
    m_service->changeVolume(volume);
    // Makes label and slider read the service's value again, even if the service itself reports no
    // change.
    emit levelsChanged();
    emit settingsChanged();
}

void AnnouncementControlsState::changeRate(double rate)
{
    if (!m_menuLive || !m_service)
        return;
    m_service->changeRate(rate);
    emit levelsChanged();
    emit settingsChanged();
}

void AnnouncementControlsState::chooseGender(const QString &gender)
{
    if (!m_menuLive || gender.isEmpty())
        return;
    qCInfo(lcAnnounce).noquote() << QStringLiteral("🎙️ UI: Gender changed to: ") + gender;
    m_selectedGender = gender;
    emit voiceSelectionChanged();
    // Carries both selections, so the owner gets a complete choice. m_inputVoice stays as it was
    // until the owner passes the new voice back through setInputs.
    emit voiceChanged(VoicePreferences{m_selectedGender, m_selectedAccent});
    qCInfo(lcAnnounce).noquote() << QStringLiteral("✅ UI: Gender change completed");
}

void AnnouncementControlsState::chooseAccent(const QString &accent)
{
    if (!m_menuLive || accent.isEmpty())
        return;
    m_selectedAccent = accent;
    emit voiceSelectionChanged();
    emit voiceChanged(VoicePreferences{m_selectedGender, m_selectedAccent});
}

void AnnouncementControlsState::testVoice()
{
    if (!m_menuLive)
        return;
    qCInfo(lcAnnounce).noquote() << QStringLiteral("🔊 UI: Test voice button pressed");
    // Logs the owner's last input, which can differ from the current selection until setInputs
    // brings the new voice.
    qCInfo(lcAnnounce).noquote() << QStringLiteral("🔊 UI: Current voice preferences: ") + m_inputVoice.displayName();
    if (m_service)
        m_service->announceNow(testAnnouncementText());
    // The menu is asked to close even if there is no service to speak the test.
    emit closeMenuRequested();
}
