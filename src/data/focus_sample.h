#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

// One recorded focus sample as the focus analysis reads it back from a focus_samples row.
struct FocusSample
{
    qint64 timestamp = 0; // milliseconds since the epoch
    double focus = 0.0;
    bool blinkDetected = false;
};

// A session's focus samples by the series identifier they were recorded under, each list oldest
// first. Samples recorded outside any series sit under the empty text.
using FocusSamplesBySeries = QHash<QString, QList<FocusSample>>;
