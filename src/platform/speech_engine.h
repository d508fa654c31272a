#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <stdexcept>

// One installed voice as the speech layer lists it: its name and its locale text ("en_US").
struct SpeechVoice
{
    QString name;
    QString locale;

    bool operator==(const SpeechVoice &) const = default;
};

// Raised by a speech engine operation that could not be carried out.
class SpeechEngineError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The text-to-speech facility the announcer talks to. Operations run on the calling thread and may
// throw SpeechEngineError; the three notices arrive later on the event loop.
//
// Scales: `rate` is 0.0 to 1.0 with 0.5 the engine's normal speed, `pitch` is a factor with 1.0
// the voice's own pitch (0.5 an octave down, 2.0 an octave up), `volume` is 0.0 to 1.0. An engine
// maps them onto its own scales.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SpeechEngine() override = default;

    // A BCP-47 or POSIX locale text ("en-US", "en_US").
    virtual void setLanguage(const QString &locale) = 0;
    virtual void setPitch(double pitch) = 0;
    virtual void setRate(double rate) = 0;
    virtual void setVolume(double volume) = 0;
    // Every installed voice, in the engine's order.
    virtual QList<SpeechVoice> voices() = 0;
    // Selects the installed voice with this name and locale.
    virtual void setVoice(const SpeechVoice &voice) = 0;
    // Starts speaking `text`; 1 when the engine took it, anything else when it refused.
    virtual int speak(const QString &text) = 0;
    virtual void stop() = 0;

signals:
    // Speech began.
    void started();
    // Speech ran to its end (not sent for speech cut off by stop()).
    void completed();
    // Speech failed or the engine broke down, with the engine's description.
    void errorOccurred(const QString &message);
};

// The engine scale of the Qt speech module for a rate of 0.0 to 1.0 (0.5 normal): -1.0 to 1.0
// with 0.0 normal, i.e. (rate - 0.5) * 2, held inside -1.0 .. 1.0.
double qtSpeechRate(double rate);
// The engine scale of the Qt speech module for a pitch factor (1.0 normal): -1.0 to 1.0 with 0.0
// normal, one octave per unit, i.e. log2(pitch), held inside -1.0 .. 1.0; a factor of 0 or less
// gives -1.0.
double qtSpeechPitch(double pitch);
