#pragma once

#include "platform/speech_engine.h"

#include <QHash>
#include <QStringList>

// A speech engine for tests: it records every call, lists the voices it is given and speaks
// nothing. Speech is driven by hand: speak() sends the start notice on the event loop when
// `autoStart` is on (the default), finishSpeaking() and failSpeaking() send the other two notices.
// failOperation() makes an operation throw SpeechEngineError on every call until cleared.
class RecordingSpeechEngine final : public SpeechEngine
{
    Q_OBJECT
public:
    explicit RecordingSpeechEngine(QObject *parent = nullptr);

    void setLanguage(const QString &locale) override;
    void setPitch(double pitch) override;
    void setRate(double rate) override;
    void setVolume(double volume) override;
    QList<SpeechVoice> voices() override;
    void setVoice(const SpeechVoice &voice) override;
    int speak(const QString &text) override;
    void stop() override;

    // Texts handed to speak(), in order.
    QStringList spoken() const { return m_spoken; }
    // Every call as "operation" or "operation:argument" ("speak:Miss", "setRate:0.1", "stop").
    QStringList calls() const { return m_calls; }
    void clearCalls();

    void setVoices(const QList<SpeechVoice> &voices) { m_voices = voices; }
    SpeechVoice selectedVoice() const { return m_selectedVoice; }
    double rate() const { return m_rate; }
    double volume() const { return m_volume; }
    double pitch() const { return m_pitch; }
    QString language() const { return m_language; }

    // Makes `operation` ("setLanguage", "speak", "voices", ...) throw until clearFailures().
    void failOperation(const QString &operation, const QString &message = QStringLiteral("engine failure"));
    void clearFailures();
    // speak() answers with this result (1 by default).
    void setSpeakResult(int result) { m_speakResult = result; }
    void setAutoStart(bool on) { m_autoStart = on; }

    bool isSpeaking() const { return m_speaking; }
    void startSpeaking();
    void finishSpeaking();
    void failSpeaking(const QString &message);

private:
    void record(const QString &operation, const QString &argument = QString());

    QStringList m_spoken;
    QStringList m_calls;
    QList<SpeechVoice> m_voices;
    SpeechVoice m_selectedVoice;
    double m_rate = 0.0;
    double m_volume = 0.0;
    double m_pitch = 0.0;
    QString m_language;
    QHash<QString, QString> m_failures;
    int m_speakResult = 1;
    bool m_autoStart = true;
    bool m_speaking = false;
};
