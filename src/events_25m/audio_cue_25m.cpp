/*
 * Plays each cue as one haptic impulse and traces it in the debug log, keeping no state between
 * calls.
 */
#include "events_25m/audio_cue_25m.h"

#include "events_25m/log_category.h"
#include "platform/haptic_feedback.h"

void AudioCue25m::playStartBeep()
{
    try {
        m_haptics.mediumImpact();
        qCDebug(lcEvents25m) << "AudioCue25m: Start beep played";
    } catch (const std::exception &e) {
        // Ending the exception here lets the caller's phase handling go on, which matters at a
        // series end, where scoring follows the cue.
        qCDebug(lcEvents25m).noquote() << QStringLiteral("AudioCue25m: Error playing start beep: ") + QString::fromUtf8(e.what());
    }
}

void AudioCue25m::playStopBeep()
{
    try {
        m_haptics.heavyImpact();
        qCDebug(lcEvents25m) << "AudioCue25m: Stop beep played";
    } catch (const std::exception &e) {
        qCDebug(lcEvents25m).noquote() << QStringLiteral("AudioCue25m: Error playing stop beep: ") + QString::fromUtf8(e.what());
    }
}
