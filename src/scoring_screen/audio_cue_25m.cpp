/*
 * Answers the start and stop beeps with haptic impacts, medium for start and heavy for stop, and
 * writes a debug line for each. A std::exception thrown on the way is logged and not passed on.
 */
#include "scoring_screen/audio_cue_25m.h"

#include "platform/haptic_feedback.h"
#include "scoring_screen/log_category.h"

void AudioCue25m::playStartBeep()
{
    try {
        m_haptics.mediumImpact();
        qCDebug(lcScoringScreen) << "AudioCue25m: Start beep played";
    } catch (const std::exception &e) {
        qCDebug(lcScoringScreen).noquote() << QStringLiteral("AudioCue25m: Error playing start beep: ") + QString::fromUtf8(e.what());
    }
}

void AudioCue25m::playStopBeep()
{
    try {
        m_haptics.heavyImpact();
        qCDebug(lcScoringScreen) << "AudioCue25m: Stop beep played";
    } catch (const std::exception &e) {
        qCDebug(lcScoringScreen).noquote() << QStringLiteral("AudioCue25m: Error playing stop beep: ") + QString::fromUtf8(e.what());
    }
}
