#pragma once

#include "platform/speech_engine.h"

#include <QTextToSpeech>

#include <memory>

// The speech engine of the Qt speech module (flite on Linux). Qt reports no result per text, so
// the notices are read from its state: Ready -> Speaking is a start, Speaking -> Ready a
// completion (unless stop() asked for it), and the Error state an error with the engine's text.
// Voices are listed per available locale, since the engine lists voices of its current locale only.
class QtSpeechEngine final : public SpeechEngine
{
    Q_OBJECT
public:
    // `engineName` empty: the platform's default engine.
    explicit QtSpeechEngine(const QString &engineName = QString(), QObject *parent = nullptr);
    ~QtSpeechEngine() override;

    void setLanguage(const QString &locale) override;
    void setPitch(double pitch) override;
    void setRate(double rate) override;
    void setVolume(double volume) override;
    QList<SpeechVoice> voices() override;
    void setVoice(const SpeechVoice &voice) override;
    int speak(const QString &text) override;
    void stop() override;

    QString engineName() const;

private:
    void checkUsable() const;
    void onStateChanged(QTextToSpeech::State state);

    std::unique_ptr<QTextToSpeech> m_tts;
    QTextToSpeech::State m_lastState = QTextToSpeech::Ready;
    bool m_stopRequested = false;
};
