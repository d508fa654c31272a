#pragma once

#include "analysis/focus_insights.h"
#include "data/series.h"

#include <QDateTime>

#include <initializer_list>
#include <optional>

// Series of match shots with focus levels, and sample lists, for the focus analysis tests.
namespace focus_fixtures {

inline constexpr qint64 kStart = 1'760'000'000'000; // a fixed epoch time in ms

inline Shot shot(std::optional<double> focus, double decimal, qint64 timeMs = kStart, bool innerTen = false)
{
    Shot s;
    s.decimalScore = decimal;
    s.score = int(decimal);
    s.isInnerTen = innerTen;
    s.focusLevel = focus;
    s.timestamp = QDateTime::fromMSecsSinceEpoch(timeMs);
    return s;
}

inline Series series(int index, QList<Shot> shots = {})
{
    return Series(index, QStringLiteral("s%1").arg(index), QStringLiteral("session"), std::move(shots));
}

// Samples at ten a second from `fromMs`, all at `focus`.
inline QList<FocusSample> flatSamples(double focus, int count, qint64 fromMs = kStart)
{
    QList<FocusSample> samples;
    for (int i = 0; i < count; ++i)
        samples.append({fromMs + i * 100, focus, false});
    return samples;
}

// Series s0..sN-1 each with samples at the given mean focus (none for a negative value).
inline void seriesWithSampleMeans(std::initializer_list<double> means, QList<Series> &outSeries, FocusSamplesBySeries &outSamples)
{
    int i = 0;
    for (double m : means) {
        outSeries << series(i);
        if (m >= 0)
            outSamples.insert(outSeries.last().id, flatSamples(m, 5));
        ++i;
    }
}

} // namespace focus_fixtures
