/*
 * Adapts QTextToSpeech to the SpeechEngine interface. Operations first pass checkUsable(), which
 * turns a missing or failed engine into an exception, and then act on the Qt object. Notices
 * travel the other way: Qt's state changes reach onStateChanged(), which compares them with the
 * previous state to tell a start from a completion. The stop flag links the two paths, so that
 * speech cut off by stop() is not reported as completed.
 */
#include "platform/qt_speech_engine.h"

#include <QLocale>
#include <QVoice>

QtSpeechEngine::QtSpeechEngine(const QString &engineName, QObject *parent)
    : SpeechEngine(parent)
    , m_tts(engineName.isEmpty() ? std::make_unique<QTextToSpeech>() : std::make_unique<QTextToSpeech>(engineName))
{
    m_lastState = m_tts->state();
    connect(m_tts.get(), &QTextToSpeech::stateChanged, this, &QtSpeechEngine::onStateChanged);
    connect(m_tts.get(), &QTextToSpeech::errorOccurred, this,
            [this](QTextToSpeech::ErrorReason, const QString &message) {
                // An error ends the current speech, so a pending stop request must not carry over
                // and swallow a later completion.
                m_stopRequested = false;
                emit errorOccurred(message.isEmpty() ? QStringLiteral("Speech engine error") : message);
            });
}

QtSpeechEngine::~QtSpeechEngine() = default;

QString QtSpeechEngine::engineName() const
{
    return m_tts->engine();
}

// Throws when Qt has selected no engine or the engine failed to initialise. Errors of other kinds,
// such as one from an earlier text, do not block further calls.
void QtSpeechEngine::checkUsable() const
{
    if (m_tts->engine().isEmpty())
        throw SpeechEngineError("No speech engine available");
    if (m_tts->errorReason() == QTextToSpeech::ErrorReason::Initialization) {
        const QString text = m_tts->errorString();
        throw SpeechEngineError(text.isEmpty() ? "Speech engine failed to start" : text.toStdString());
    }
}

void QtSpeechEngine::setLanguage(const QString &locale)
{
    checkUsable();
    const QLocale wanted(locale);
    // The engine keeps its locale when it has no voice for the one asked for.
    if (m_tts->availableLocales().contains(wanted))
        m_tts->setLocale(wanted);
}

void QtSpeechEngine::setPitch(double pitch)
{
    checkUsable();
    m_tts->setPitch(qtSpeechPitch(pitch));
}

void QtSpeechEngine::setRate(double rate)
{
    checkUsable();
    m_tts->setRate(qtSpeechRate(rate));
}

void QtSpeechEngine::setVolume(double volume)
{
    checkUsable();
    m_tts->setVolume(volume);
}

// Walks through the locales by switching the live engine to each one, then puts the starting
// locale and voice back. With en_US current and en_US and de_DE available, only de_DE causes a
// switch, and the restore follows the loop.
QList<SpeechVoice> QtSpeechEngine::voices()
{
    checkUsable();
    QList<SpeechVoice> result;
    const QLocale current = m_tts->locale();
    const QVoice currentVoice = m_tts->voice();
    const QList<QLocale> locales = m_tts->availableLocales();
    bool switched = false;
    for (const QLocale &locale : locales) {
        if (locale != m_tts->locale()) {
            m_tts->setLocale(locale);
            switched = true;
        }
        for (const QVoice &voice : m_tts->availableVoices())
            result.append({voice.name(), locale.name()});
    }
    // A locale switch also switches the voice, even when the walk ends on the starting locale.
    if (switched) {
        // The locale goes first, since setting it changes the voice and would undo a voice
        // restored earlier.
        m_tts->setLocale(current);
        m_tts->setVoice(currentVoice);
    }
    return result;
}

void QtSpeechEngine::setVoice(const SpeechVoice &voice)
{
    checkUsable();
    const QLocale wanted(voice.locale);
    const QLocale previous = m_tts->locale();
    const QVoice previousVoice = m_tts->voice();
    // Voices are listed for the current locale only, so the switch must come before the search.
    if (wanted != previous)
        m_tts->setLocale(wanted);
    for (const QVoice &candidate : m_tts->availableVoices()) {
        if (candidate.name() == voice.name) {
            m_tts->setVoice(candidate);
            return;
        }
    }
    // Not installed: the engine keeps the locale and voice it had.
    if (m_tts->locale() != previous) {
        m_tts->setLocale(previous);
        m_tts->setVoice(previousVoice);
    }
    throw SpeechEngineError(QStringLiteral("Voice not installed: %1 (%2)").arg(voice.name, voice.locale).toStdString());
}

int QtSpeechEngine::speak(const QString &text)
{
    checkUsable();
    // Drops a request left by an earlier stop(). Stopping from Paused leaves one behind, because
    // only the change from Speaking to Ready clears it.
    m_stopRequested = false;
    m_tts->say(text);
    return 1;
}

void QtSpeechEngine::stop()
{
    checkUsable();
    // Set only when there is speech to cut off, and before the engine is told to stop, since the
    // state change may arrive during that call.
    if (m_tts->state() == QTextToSpeech::Speaking || m_tts->state() == QTextToSpeech::Paused)
        m_stopRequested = true;
    m_tts->stop();
}

void QtSpeechEngine::onStateChanged(QTextToSpeech::State state)
{
    const QTextToSpeech::State previous = m_lastState;
    m_lastState = state;
    if (state == QTextToSpeech::Speaking && previous != QTextToSpeech::Speaking) {
        emit started();
    } else if (state == QTextToSpeech::Ready && previous == QTextToSpeech::Speaking) {
        const bool stopped = m_stopRequested;
        m_stopRequested = false;
        if (!stopped)
            emit completed();
    }
    // The Error state is reported through errorOccurred, which carries the engine's text.
}
