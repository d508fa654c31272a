/*
 * Two stateless scale conversions that test for NaN before the arithmetic, because std::clamp
 * would not bound a NaN.
 */
#include "platform/speech_engine.h"

#include <algorithm>
#include <cmath>

double qtSpeechRate(double rate)
{
    if (std::isnan(rate))
        return 0.0;
    return std::clamp((rate - 0.5) * 2.0, -1.0, 1.0);
}

double qtSpeechPitch(double pitch)
{
    if (std::isnan(pitch))
        return 0.0;
    if (pitch <= 0.0)
        return -1.0;
    return std::clamp(std::log2(pitch), -1.0, 1.0);
}
