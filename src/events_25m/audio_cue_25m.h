#pragma once

class HapticFeedback;

// The start and stop cues of a 25 m series: a medium impulse when the green light comes on and a
// heavy one at the end of the series, through the platform's haptic feedback (no sound is
// played). A cue never fails its caller: an error is written to the console and goes no further.
class AudioCue25m
{
public:
    explicit AudioCue25m(HapticFeedback &haptics) : m_haptics(haptics) {}

    void playStartBeep();
    void playStopBeep();

private:
    HapticFeedback &m_haptics;
};
