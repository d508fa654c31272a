#pragma once

#include <QtGlobal>

// One recorded focus sample as the focus analysis reads it back from a focus_samples row.
struct FocusSample
{
    qint64 timestamp = 0; // milliseconds since the epoch
    double focus = 0.0;
    bool blinkDetected = false;
};
