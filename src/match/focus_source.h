#pragma once

#include <QString>

#include <optional>

// The focus headband (subsystem 16) as the match flow sees it. By default no headband is
// connected, so filed shots carry no focus value and no blink.
class FocusSource
{
public:
    virtual ~FocusSource() = default;

    virtual bool isConnected() const { return false; }
    virtual std::optional<double> focusLevel() const { return std::nullopt; }
    virtual bool wasBlinkWithin() const { return false; }
    virtual void startRecording(const QString &sessionId) { (void)sessionId; }
    virtual void stopRecording() {}
    // The series being shot, carried by the samples recorded from now on (empty: none).
    virtual void setCurrentSeries(const QString &seriesId) { (void)seriesId; }

    static FocusSource &none();
};
