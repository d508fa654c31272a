#pragma once

#include "data/focus_sample.h"
#include "data/series.h"

#include <QList>
#include <QString>

namespace analysis {

// In display order: positive first, neutral last.
enum class InsightType { positive, suggestion, warning, neutral };

// One coaching observation after a match with the headband.
struct FocusInsight
{
    QString icon;    // one emoji
    QString title;
    QString message; // one sentence with the numbers that triggered it
    InsightType type = InsightType::neutral;
    double confidence = 0.0; // 0..1
};

// Rule-based coaching insights from a session's match shots and its focus samples: fatigue,
// the best focus band, the spread between series and the shot-to-shot consistency, at most one
// insight each. Only insights above 0.5 confidence are kept, sorted by type (stable).
struct FocusInsightsEngine
{
    static QList<FocusInsight> analyze(const QList<Series> &series, const FocusSamplesBySeries &samples);
};

} // namespace analysis
