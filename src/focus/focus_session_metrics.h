#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// The running statistics of one focus session. The highest starts at 0 and the lowest at 100, so
// that the first reading sets both.
struct FocusSessionMetrics
{
    Q_GADGET
    Q_PROPERTY(double averageFocus MEMBER averageFocus)
    Q_PROPERTY(double lowestFocus MEMBER lowestFocus)
    Q_PROPERTY(double highestFocus MEMBER highestFocus)
    Q_PROPERTY(double stability MEMBER stability)
    Q_PROPERTY(int highFocusSeconds MEMBER highFocusSeconds)
    Q_PROPERTY(int blinks MEMBER blinks)
    Q_PROPERTY(int durationSeconds MEMBER durationSeconds)

public:
    double averageFocus = 0.0;
    double lowestFocus = 100.0;
    double highestFocus = 0.0;
    double stability = 0.0;
    int highFocusSeconds = 0;
    int blinks = 0;
    int durationSeconds = 0;

    static const FocusSessionMetrics &initial();
    // "FocusSessionMetrics(avg: 61.2%, high: 88.0%, low: 20.5%, stability: 84.1%, blinks: 3)"
    QString toString() const;
    bool operator==(const FocusSessionMetrics &other) const = default;
};
Q_DECLARE_METATYPE(FocusSessionMetrics)

// Builds the metrics reading by reading, in constant time each: the mean and spread by Welford's
// method, the extremes, and the time spent at high focus.
//
// Stability is 100 minus the standard deviation of the session's focus (kept at 0 or above): a
// steady signal reads near 100. High focus is the band the badge shows green (70 and above); the
// time between two readings counts as high-focus time when the earlier one was high.
class FocusMetricsAccumulator
{
public:
    static constexpr double kHighFocus = 70.0;

    void reset(qint64 startMs);
    void addReading(double focus, qint64 atMs);
    void addBlink() { ++m_blinks; }
    FocusSessionMetrics metrics(qint64 nowMs) const;
    int readings() const { return int(m_count); }

private:
    qint64 m_startMs = 0;
    qint64 m_count = 0;
    double m_mean = 0.0;
    double m_m2 = 0.0;
    double m_lowest = 100.0;
    double m_highest = 0.0;
    qint64 m_highFocusMs = 0;
    qint64 m_lastAtMs = -1;
    bool m_lastHigh = false;
    int m_blinks = 0;
};
