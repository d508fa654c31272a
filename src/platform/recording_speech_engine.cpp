#include "platform/recording_speech_engine.h"

#include <QMetaObject>

RecordingSpeechEngine::RecordingSpeechEngine(QObject *parent)
    : SpeechEngine(parent)
{
}

void RecordingSpeechEngine::record(const QString &operation, const QString &argument)
{
    // Logged before the failure check, so a call that throws still shows in calls(). The test is
    // for null, not empty: an empty but non-null text is logged as "speak:", a call without
    // argument as "stop".
    m_calls.append(argument.isNull() ? operation : operation + QLatin1Char(':') + argument);
    const auto failure = m_failures.constFind(operation);
    if (failure != m_failures.constEnd())
        throw SpeechEngineError(failure.value().toStdString());
}

// Leaves the set failures and the stored settings untouched.
void RecordingSpeechEngine::clearCalls()
{
    m_calls.clear();
    m_spoken.clear();
}

void RecordingSpeechEngine::failOperation(const QString &operation, const QString &message)
{
    m_failures.insert(operation, message);
}

void RecordingSpeechEngine::clearFailures()
{
    m_failures.clear();
}

void RecordingSpeechEngine::setLanguage(const QString &locale)
{
    record(QStringLiteral("setLanguage"), locale);
    m_language = locale;
}

void RecordingSpeechEngine::setPitch(double pitch)
{
    record(QStringLiteral("setPitch"), QString::number(pitch));
    m_pitch = pitch;
}

void RecordingSpeechEngine::setRate(double rate)
{
    // The log holds six significant digits, so 0.12345678 appears as "setRate:0.123457", while
    // rate() returns the full value.
    record(QStringLiteral("setRate"), QString::number(rate));
    m_rate = rate;
}

void RecordingSpeechEngine::setVolume(double volume)
{
    record(QStringLiteral("setVolume"), QString::number(volume));
    m_volume = volume;
}

QList<SpeechVoice> RecordingSpeechEngine::voices()
{
    record(QStringLiteral("voices"));
    return m_voices;
}

void RecordingSpeechEngine::setVoice(const SpeechVoice &voice)
{
    record(QStringLiteral("setVoice"), voice.name + QLatin1Char('|') + voice.locale);
    m_selectedVoice = voice;
}

int RecordingSpeechEngine::speak(const QString &text)
{
    record(QStringLiteral("speak"), text);
    // A result other than 1 stands for a refused text: it is logged as a call but not added to
    // spoken(), and no start follows.
    if (m_speakResult != 1)
        return m_speakResult;
    m_spoken.append(text);
    // Queued so that started() arrives after speak() has returned; a test must run the event loop
    // to see it.
    if (m_autoStart)
        QMetaObject::invokeMethod(this, [this] { startSpeaking(); }, Qt::QueuedConnection);
    return m_speakResult;
}

void RecordingSpeechEngine::stop()
{
    record(QStringLiteral("stop"));
    // Speech cut off by stop() ends without a completion notice.
    m_speaking = false;
}

void RecordingSpeechEngine::startSpeaking()
{
    m_speaking = true;
    emit started();
}

void RecordingSpeechEngine::finishSpeaking()
{
    m_speaking = false;
    emit completed();
}

void RecordingSpeechEngine::failSpeaking(const QString &message)
{
    m_speaking = false;
    emit errorOccurred(message);
}
