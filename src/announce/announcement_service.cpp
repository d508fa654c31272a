/*
 * Speaks texts through a speech engine, either at once or one after another from a queue.
 * Immediate texts go through announce(), which cuts off running speech; queued ones go through
 * processNextAnnouncement(), which runs when a text is added, after a completed utterance and when
 * the guard timer fires. Both paths depend on m_ttsState, which follows the engine's notices and
 * stopNow(), and on m_isInitialized, which initTts() sets once the engine has its language, pitch,
 * rate and volume. Rate, volume and voice choice are stored before the engine is told, so a later
 * set-up can apply them again.
 */
#include "announce/announcement_service.h"

#include "announce/announcement_texts.h"
#include "announce/log_category.h"
#include "announce/voice_selection.h"
#include "data/series_total_text.h"
#include "core/guarded_zone.h"
#include "core/shared_instance.h"

#include <QPointer>

#include <exception>

namespace {

SharedInstance<AnnouncementService> g_installed("AnnouncementService");

// std::current_exception() is null outside a catch block, so this function and recordFailure()
// have to be called while an exception is being handled.
QString currentErrorText()
{
    return GuardedZone::errorText(std::current_exception());
}

} // namespace

QString textForm(TtsState state)
{
    return state == TtsState::playing ? QStringLiteral("TtsState.playing") : QStringLiteral("TtsState.stopped");
}

AnnouncementService::AnnouncementService(std::unique_ptr<SpeechEngine> engine, QObject *parent)
    : QObject(parent)
    , m_engine(std::move(engine))
{
    // The notices are connected before the set-up starts, so one sent during initTts() already
    // reaches its handler. The engine must not be null, because initTts() uses it without a test.
    connect(m_engine.get(), &SpeechEngine::started, this, &AnnouncementService::onStarted);
    connect(m_engine.get(), &SpeechEngine::completed, this, &AnnouncementService::onCompleted);
    connect(m_engine.get(), &SpeechEngine::errorOccurred, this, &AnnouncementService::onError);
    GuardedZone::spawn(initTts());
}

AnnouncementService::~AnnouncementService()
{
    g_installed.release(this);
}

AnnouncementService &AnnouncementService::instance()
{
    return g_installed.get();
}

void AnnouncementService::setInstance(AnnouncementService *service)
{
    g_installed.install(service);
}

// Emits even when the text is unchanged, unlike setTtsReady(), so the same failure twice in a row
// notifies listeners twice.
void AnnouncementService::setLastError(const QString &text)
{
    m_lastError = text;
    emit lastErrorChanged();
}

QString AnnouncementService::recordFailure(const char *context)
{
    const QString error = currentErrorText();
    qCCritical(lcAnnounce).noquote() << QLatin1String(context) + error;
    setLastError(error);
    return error;
}

void AnnouncementService::setTtsReady(bool ready)
{
    if (m_ttsReady == ready)
        return;
    m_ttsReady = ready;
    emit ttsReadyChanged();
}

void AnnouncementService::setAnnounceScores(bool on)
{
    if (m_announceScores == on)
        return;
    m_announceScores = on;
    emit announceScoresChanged();
}

void AnnouncementService::setAnnounceStages(bool on)
{
    if (m_announceStages == on)
        return;
    m_announceStages = on;
    emit announceStagesChanged();
}

// ---- engine set-up and notices -------------------------------------------------------------

QCoro::Task<> AnnouncementService::initTts()
{
    // An exception from the four engine calls leaves the service not ready, and setEnabled(true)
    // or the match welcome can then try again. A voice failure does not, because setDefaultVoice()
    // keeps it to itself.
    try {
        m_engine->setLanguage(QStringLiteral("en-US"));
        m_engine->setPitch(1.0);
        m_engine->setRate(m_rate);
        m_engine->setVolume(m_volume);
        co_await setDefaultVoice();
        // Set before ttsReadyChanged goes out, so a listener that announces something from that
        // signal already passes the m_isInitialized test.
        m_isInitialized = true;
        setTtsReady(true);
        qCInfo(lcAnnounce) << "TTS Initialized successfully";
    } catch (...) {
        recordFailure("TTS Initialization Error: ");
        m_isInitialized = false;
        setTtsReady(false);
    }
    co_return;
}

QCoro::Task<> AnnouncementService::setDefaultVoice()
{
    // The first set-up applies the default choice (male, indian). A later set-up, after a failed
    // one, re-applies the choice in force, so a player's voice made current meanwhile is kept.
    // It goes through applyVoicePreferences, so a voice failure here is reported like any other.
    if (m_voicePreferences == VoicePreferences::defaultPreferences())
        qCInfo(lcAnnounce) << "Setting default voice to Indian English Male";
    try {
        co_await applyVoicePreferences(m_voicePreferences);
    } catch (...) {
        qCWarning(lcAnnounce).noquote() << "Default voice selection failed: " + currentErrorText();
    }
}

void AnnouncementService::onStarted()
{
    m_ttsState = TtsState::playing;
    qCInfo(lcAnnounce) << "TTS Started";
    if (!m_errorsTraced.isEmpty()) {
        m_errorsTraced.clear();
        qCInfo(lcAnnounce) << "Speech works again";
    }
}

void AnnouncementService::onCompleted()
{
    m_ttsState = TtsState::stopped;
    qCInfo(lcAnnounce) << "TTS Completed";
    // Handles that have fired are dropped before each push; otherwise the vector would grow by one
    // for every completed utterance.
    std::erase_if(m_followUps, [](const auto &handle) { return !handle->isActive(); });
    // Leaves a pause of 500 ms before the next queued text. If the guard timer is still running by
    // then, this call does nothing and the guard's own callback moves the queue on.
    m_followUps.push_back(Clock::instance().singleShot(kFollowUpMs, [this] { processNextAnnouncement(); }));
}

void AnnouncementService::onError(const QString &message)
{
    // A missing audio device fails every text, with the same errors each time: each is said the
    // first time, and again only after speech has worked in between.
    if (m_errorsTraced.contains(message)) {
        qCDebug(lcAnnounce).noquote() << "TTS Error: " + message;
    } else {
        m_errorsTraced.append(message);
        qCCritical(lcAnnounce).noquote() << "TTS Error: " + message.trimmed() + QStringLiteral(" (said once until speech works again)");
    }
    setLastError(message);
    // With the state back at stopped, the guard timer of a queued text that failed within its
    // first second goes on to the next text.
    m_ttsState = TtsState::stopped;
}

// ---- speaking --------------------------------------------------------------------------------

void AnnouncementService::speak(const QString &text)
{
    if (text.isEmpty())
        return;
    try {
        // The engine reports acceptance as 1. The state is not set to playing here but in
        // onStarted(), so for a while after this call it can still read stopped.
        const int result = m_engine->speak(text);
        if (result == 1)
            qCInfo(lcAnnounce) << "Speech started successfully";
        else
            qCWarning(lcAnnounce).noquote() << "Speech failed with result: " + QString::number(result);
    } catch (...) {
        recordFailure("Error during speech: ");
    }
}

void AnnouncementService::stopNow()
{
    try {
        m_engine->stop();
        // Set here without waiting for a notice, so announce() can speak its own text right after
        // stopping. If the engine throws, the state stays as it was.
        m_ttsState = TtsState::stopped;
    } catch (...) {
        recordFailure("Stop TTS Error: ");
    }
}

QCoro::Task<> AnnouncementService::stop()
{
    stopNow();
    co_return;
}

void AnnouncementService::queueAnnouncement(const QString &text)
{
    // With ten texts waiting, an eleventh discards all ten and becomes the only one left, so the
    // announcer does not lag far behind with outdated texts.
    if (m_announcementQueue.size() >= kQueueLimit)
        m_announcementQueue.clear();
    m_announcementQueue.append(text);
    processNextAnnouncement();
}

void AnnouncementService::processNextAnnouncement()
{
    // A running guard means a text was handed over less than a second ago and its started notice
    // may still be on the way. Without this test a second text could reach the engine in that gap.
    if (m_queueTimer && m_queueTimer->isActive())
        return;
    if (m_announcementQueue.isEmpty() || m_ttsState == TtsState::playing)
        return;
    const QString text = m_announcementQueue.takeFirst();
    speakAnnouncement(text);
    // After 1000 ms there are two cases. If speech is playing, nothing happens here and
    // onCompleted() continues the queue. If the state is stopped, because the text was very short,
    // failed or was not spoken, the next text is taken now, so the queue does not stall.
    m_queueTimer = Clock::instance().singleShot(kQueueGuardMs, [this] {
        if (m_ttsState != TtsState::playing)
            processNextAnnouncement();
    });
}

// The text has already left the queue, so one that comes up while the service is disabled or not
// ready is dropped, not kept for later.
void AnnouncementService::speakAnnouncement(const QString &text)
{
    if (m_isEnabled && m_isInitialized)
        speak(text);
}

void AnnouncementService::setEnabled(bool enabled)
{
    const bool changed = m_isEnabled != enabled;
    m_isEnabled = enabled;
    // Tested even when the switch was already on, so calling setEnabled(true) again is a way to
    // retry a failed set-up.
    if (enabled && !m_isInitialized)
        GuardedZone::spawn(initTts());
    if (!enabled) {
        // The queue is emptied before speech is stopped, so a completed notice caused by the stop
        // finds nothing to speak next.
        m_announcementQueue.clear();
        m_queueTimer.reset();
        stopNow();
    }
    // Emitted last, so listeners see the queue and speech state already settled.
    if (changed)
        emit isEnabledChanged();
}

QCoro::Task<> AnnouncementService::setRate(double rate)
{
    // The value is kept and published before the engine call. If the engine throws, rate() still
    // gives the new value, and the next initTts() hands it over again; setVolume() works the same
    // way. No range is checked here.
    m_rate = rate;
    emit rateChanged();
    try {
        m_engine->setRate(rate);
    } catch (...) {
        recordFailure("Error setting rate: ");
    }
    co_return;
}

QCoro::Task<> AnnouncementService::setVolume(double volume)
{
    m_volume = volume;
    emit volumeChanged();
    try {
        m_engine->setVolume(volume);
    } catch (...) {
        recordFailure("Error setting volume: ");
    }
    co_return;
}

void AnnouncementService::changeRate(double rate)
{
    GuardedZone::spawn(setRate(rate));
}

void AnnouncementService::changeVolume(double volume)
{
    GuardedZone::spawn(setVolume(volume));
}

// ---- voices ----------------------------------------------------------------------------------

void AnnouncementService::applyVoiceNow(const VoicePreferences &voice)
{
    // Stored before any voice is looked up, so the choice stays current and shows up in
    // getCurrentPreferences() even when no voice is installed or none fits.
    m_voicePreferences = voice;
    const QString &gender = voice.gender;
    const QString &accent = voice.accent;
    qCInfo(lcAnnounce).noquote() << QStringLiteral("🎙️ Applying voice preferences: ") + voice.displayName();
    const QList<SpeechVoice> voices = m_engine->voices();
    if (voices.isEmpty()) {
        qCWarning(lcAnnounce) << "No voices available for selection";
        qCInfo(lcAnnounce).noquote() << QStringLiteral("❌ No voices available");
        return;
    }
    const VoiceSelection::Buckets buckets = VoiceSelection::categorizeVoices(voices);
    qCInfo(lcAnnounce).noquote() << "Looking for voice: " + accent + "_" + gender;
    const std::optional<VoiceSelection::Pick> pick = VoiceSelection::findBestVoice(buckets, gender, accent);
    if (!pick) {
        qCCritical(lcAnnounce) << "No voices available!";
        qCWarning(lcAnnounce) << "Could not find suitable voice for preferences";
        return;
    }
    // The rule only decides what is traced; whichever rule matched, the picked voice is set below.
    switch (pick->rule) {
    case VoiceSelection::Pick::Rule::exact:
        qCInfo(lcAnnounce).noquote() << "Found exact match: " + pick->voice.name;
        break;
    case VoiceSelection::Pick::Rule::sameAccent:
        qCInfo(lcAnnounce).noquote() << "Found same accent fallback: " + pick->voice.name;
        break;
    case VoiceSelection::Pick::Rule::indianMale:
        qCInfo(lcAnnounce).noquote() << "Using Indian male fallback: " + pick->voice.name;
        break;
    case VoiceSelection::Pick::Rule::ultimate:
        qCWarning(lcAnnounce).noquote() << "Using ultimate fallback: " + pick->voice.name;
        break;
    }
    m_engine->setVoice(pick->voice);
    qCInfo(lcAnnounce).noquote() << "Voice successfully set to: " + pick->voice.name + " (" + pick->voice.locale + ")";
}

// The choice is taken by value, so the coroutine owns its copy. That matters for
// setDefaultVoice(), which passes m_voicePreferences, the very member applyVoiceNow() assigns to.
QCoro::Task<> AnnouncementService::applyVoicePreferences(VoicePreferences voice)
{
    try {
        applyVoiceNow(voice);
    } catch (...) {
        const QString error = recordFailure("Error applying voice preferences: ");
        qCInfo(lcAnnounce).noquote() << QStringLiteral("❌ Voice application error: ") + error;
    }
    co_return;
}

QCoro::Task<> AnnouncementService::applyPreferences(AnnouncementPreferences preferences)
{
    // The service may be destroyed while this coroutine is suspended, so self is tested after each
    // co_await before a member is touched again.
    QPointer<AnnouncementService> self(this);
    try {
        qCInfo(lcAnnounce).noquote() << "Applying announcement preferences: " + preferences.displaySummary();
        // Comes before volume, rate and voice, so if it starts a set-up with the old values, the
        // steps below still put the new ones in force.
        setEnabled(preferences.isEnabled);
        setAnnounceScores(preferences.announceScores);
        // Assigned directly because this flag has no change signal, unlike the scores and stages
        // flags.
        m_announceClockPosition = preferences.announceClockPosition;
        setAnnounceStages(preferences.announceStages);
        co_await setVolume(preferences.volume);
        if (!self)
            co_return;
        co_await setRate(preferences.rate);
        if (!self)
            co_return;
        co_await applyVoicePreferences(preferences.voicePreferences);
        if (!self)
            co_return;
        qCInfo(lcAnnounce) << "Announcement preferences applied successfully";
    } catch (...) {
        const QString error = recordFailure("Error applying announcement preferences: ");
        qCInfo(lcAnnounce).noquote() << QStringLiteral("❌ applyPreferences ERROR: ") + error;
    }
}

// Volume, rate and voice are the requested values, even if the engine refused them.
AnnouncementPreferences AnnouncementService::getCurrentPreferences() const
{
    AnnouncementPreferences preferences;
    preferences.isEnabled = m_isEnabled;
    preferences.announceScores = m_announceScores;
    preferences.announceClockPosition = m_announceClockPosition;
    preferences.announceStages = m_announceStages;
    preferences.volume = m_volume;
    preferences.rate = m_rate;
    preferences.voicePreferences = m_voicePreferences;
    return preferences;
}

// ---- texts -----------------------------------------------------------------------------------

QCoro::Task<> AnnouncementService::announce(QString text)
{
    if (!(m_isEnabled && m_isInitialized)) {
        qCWarning(lcAnnounce) << "TTS not enabled or initialized";
        co_return;
    }
    try {
        // Running speech is cut off so the new text is heard at once. Waiting queue texts are left
        // alone and continue after this one completes.
        if (m_ttsState == TtsState::playing)
            co_await stop();
        speak(text);
        qCInfo(lcAnnounce).noquote() << "Announced message: " + text;
    } catch (...) {
        recordFailure("Announcement Error: ");
    }
}

void AnnouncementService::announceNow(const QString &text)
{
    GuardedZone::spawn(announce(text));
}

QCoro::Task<> AnnouncementService::announceStage(QString text)
{
    // Tests readiness itself, although announce() does so too, so a stage text that cannot be
    // spoken is skipped without a warning in the log.
    if (m_announceStages && m_isEnabled && m_isInitialized)
        co_await announce(text);
}

QCoro::Task<> AnnouncementService::announceShot(Shot shot, LegacyTargetType targetType)
{
    Q_UNUSED(targetType) // the spoken text is the same on every face
    if (!(m_isEnabled && m_isInitialized)) {
        qCWarning(lcAnnounce) << "TTS not enabled or initialized";
        co_return;
    }
    if (!m_announceScores)
        co_return;
    try {
        // A score of 10.4 at x = 3, y = -3 lies on the upper right diagonal and gives "10.4 at 2
        // o'clock"; a score of 0 gives "Miss", which is queued too but not traced below.
        const QString text = shotAnnouncementText(shot.decimalScore, shot.x, shot.y);
        // Queued, not announced at once, so shots in quick succession do not cut each other off.
        queueAnnouncement(text);
        if (shot.decimalScore > 0.0)
            qCInfo(lcAnnounce).noquote() << "Queued shot announcement: " + text;
    } catch (...) {
        recordFailure("Shot Announcement Error: ");
    }
}

// This and the four coroutines below test just their own flag: scores for the series total, stages
// for the others. Whether the service is enabled and ready is left to announce().
QCoro::Task<> AnnouncementService::announce25mAttention()
{
    if (m_announceStages)
        co_await announce(attentionText());
}

QCoro::Task<> AnnouncementService::announce25mStop()
{
    if (m_announceStages)
        co_await announce(stopText());
}

QCoro::Task<> AnnouncementService::announce25mSeriesTotal(double seriesTotal)
{
    if (m_announceScores)
        co_await announce(SeriesTotalText::spoken(seriesTotal));
}

QCoro::Task<> AnnouncementService::announce25mStageComplete(QString stageName, double stageTotal)
{
    if (m_announceStages)
        co_await announce(stageCompleteText(stageName, stageTotal));
}

QCoro::Task<> AnnouncementService::announce25mMatchComplete(double finalScore)
{
    if (m_announceStages)
        co_await announce(matchCompleteText(finalScore));
}

QCoro::Task<> AnnouncementService::announceMatchWelcome(std::chrono::milliseconds matchDuration,
                                                        QString modeLabel, QString shooterName,
                                                        std::optional<std::chrono::milliseconds> sightingDuration,
                                                        int totalShots)
{
    // Needed for the set-up path, whose sleep gives the service time to be destroyed; without a
    // set-up the welcome is spoken with no wait.
    QPointer<AnnouncementService> self(this);
    qCInfo(lcAnnounce) << "Attempting to announce match welcome";
    if (!m_isEnabled) {
        qCInfo(lcAnnounce) << "Announcements disabled, skipping welcome";
        qCInfo(lcAnnounce).noquote() << QStringLiteral("🔇 announceMatchWelcome: skipped (announcements disabled)");
        co_return;
    }
    if (!m_isInitialized) {
        qCInfo(lcAnnounce) << "TTS not initialized, attempting to initialize";
        co_await initTts();
        co_await Clock::instance().sleep(kFollowUpMs);
        if (!self)
            co_return;
    }
    // A match of 4,500,000 ms is spoken as "1 hour and 15 minutes"; a sighting time of 900 ms is
    // below one second and is left out.
    const QString text = matchWelcomeText(matchDuration, modeLabel, shooterName, sightingDuration, totalShots);
    qCInfo(lcAnnounce).noquote() << "Queuing welcome message: " + text;
    // Goes past the queue and starts no guard timer, so waiting texts keep their place.
    speak(text);
    qCInfo(lcAnnounce) << "Welcome message spoken directly";
    std::erase_if(m_followUps, [](const auto &handle) { return !handle->isActive(); });
    // The 3 seconds count from the speak() call, not from the end of the welcome. If the welcome
    // starts at once and lasts 6 seconds, the line is queued at 3 s and spoken at about 6.5 s. If
    // announcements are switched off meanwhile, speakAnnouncement() drops it.
    m_followUps.push_back(Clock::instance().singleShot(kGoodLuckDelayMs, [this] {
        qCInfo(lcAnnounce).noquote() << "Queuing good luck message: " + goodLuckText();
        queueAnnouncement(goodLuckText());
    }));
}
