#pragma once

#include <QtGlobal>

// Counts blinks from the headband's per-reading blink flag: one blink per rising edge, so a blink
// that spans several readings counts once. Answers whether the last blink began within a window
// before a given time, in constant time.
class BlinkDetector
{
public:
    // True when this reading starts a new blink.
    bool addReading(bool blinkFlag, qint64 atMs)
    {
        const bool starts = blinkFlag && !m_previousFlag;
        m_previousFlag = blinkFlag;
        if (starts)
            m_lastBlinkMs = atMs;
        return starts;
    }
    bool blinkWithin(qint64 nowMs, qint64 windowMs) const
    {
        return m_lastBlinkMs >= 0 && nowMs >= m_lastBlinkMs && nowMs - m_lastBlinkMs <= windowMs;
    }
    void reset() { *this = BlinkDetector(); }

private:
    bool m_previousFlag = false;
    qint64 m_lastBlinkMs = -1;
};
