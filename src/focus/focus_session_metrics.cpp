/*
 * Folds focus readings into running totals and turns them into a snapshot on demand, so no reading
 * has to be kept. reset sets the start time from which the duration is counted.
 */
#include "focus/focus_session_metrics.h"

#include "core/text_format.h"

#include <algorithm>
#include <cmath>

const FocusSessionMetrics &FocusSessionMetrics::initial()
{
    static const FocusSessionMetrics metrics;
    return metrics;
}

QString FocusSessionMetrics::toString() const
{
    return QStringLiteral("FocusSessionMetrics(avg: %1%, high: %2%, low: %3%, stability: %4%, blinks: %5)")
        .arg(fixedText(averageFocus, 1), fixedText(highestFocus, 1), fixedText(lowestFocus, 1),
             fixedText(stability, 1))
        .arg(blinks);
}

void FocusMetricsAccumulator::reset(qint64 startMs)
{
    *this = FocusMetricsAccumulator();
    m_startMs = startMs;
}

void FocusMetricsAccumulator::addReading(double focus, qint64 atMs)
{
    // The gap belongs to the earlier reading: 75 at 1000 ms then 60 at 1400 ms adds 400 ms. Time
    // after the latest reading is not counted yet.
    if (m_lastAtMs >= 0 && m_lastHigh && atMs > m_lastAtMs)
        m_highFocusMs += atMs - m_lastAtMs;
    m_lastAtMs = atMs;
    m_lastHigh = focus >= kHighFocus;
    ++m_count;
    const double delta = focus - m_mean;
    m_mean += delta / double(m_count);
    // Multiplies the old delta by the distance from the updated mean, so it must follow the line
    // above.
    m_m2 += delta * (focus - m_mean);
    m_lowest = std::min(m_lowest, focus);
    m_highest = std::max(m_highest, focus);
}

FocusSessionMetrics FocusMetricsAccumulator::metrics(qint64 nowMs) const
{
    FocusSessionMetrics metrics;
    metrics.blinks = m_blinks;
    metrics.durationSeconds = int(std::max<qint64>(0, nowMs - m_startMs) / 1000);
    if (m_count == 0)
        return metrics;
    // Readings 60 and 80 leave m_m2 at 200, so the spread is 10 and stability 90.
    const double spread = std::sqrt(m_m2 / double(m_count));
    metrics.averageFocus = m_mean;
    metrics.lowestFocus = m_lowest;
    metrics.highestFocus = m_highest;
    metrics.stability = std::max(0.0, 100.0 - spread);
    metrics.highFocusSeconds = int(m_highFocusMs / 1000);
    return metrics;
}
