#pragma once

#include "analysis/focus_insights.h"
#include "data/series.h"
#include "data/session.h"

#include <QDateTime>

#include <QVariantMap>

#include <cmath>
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

// A stored headband session: `seriesCount` series of `shots` match shots 8 s apart, the series
// 30 s apart, each shot stamped with the focus of that moment (none when `withFocus` is false).
// Its focus runs as focusAt(); `level` shifts it.
inline double focusAt(qint64 msFromStart, double level) { return std::clamp(level + 18 * std::sin(msFromStart / 7000.0), 0.0, 100.0); }

inline qint64 seriesStart(int series, int shots) { return qint64(series) * (qint64(shots) * 8'000 + 30'000) + 12'000; }

inline Session focusSession(const QString &id, const QString &playerId, const QDateTime &start, int seriesCount, int shots,
                            double level, bool withFocus = true)
{
    Session session;
    session.id = id;
    session.playerId = playerId;
    session.matchType = MatchMode::match60;
    session.targetType = TargetType::airRifle;
    session.status = QStringLiteral("complete");
    session.startTime = start;
    session.currentPhase = MatchPhase::complete;
    const qint64 t0 = start.toMSecsSinceEpoch();
    for (int s = 0; s < seriesCount; ++s) {
        QList<Shot> list;
        for (int k = 0; k < shots; ++k) {
            const qint64 at = seriesStart(s, shots) + qint64(k) * 8'000;
            const double f = focusAt(at, level);
            // Better focus, better shots, with some spread.
            const double decimal = std::clamp(8.6 + f / 50.0 + ((k * 7 + s * 3) % 5 - 2) * 0.2, 0.0, 10.9);
            Shot shot = focus_fixtures::shot(withFocus ? std::optional<double>(f) : std::nullopt, std::round(decimal * 10) / 10, t0 + at,
                                             decimal >= 10.4);
            shot.x = (k % 3 - 1) * 0.8;
            shot.y = (k % 4 - 1.5) * 0.6;
            list << shot;
        }
        Series series(s, id + QStringLiteral("_s%1").arg(s), id, list);
        for (const Shot &shot : list) {
            series.totalScore += shot.score;
            series.decimalTotalScore += shot.decimalScore;
        }
        session.totalScore += series.totalScore;
        session.totalDecimalScore += series.decimalTotalScore;
        session.series << series;
    }
    session.elapsedTime = int(seriesStart(seriesCount, shots) / 1000);
    return session;
}

// The focus_samples rows of such a session at ten a second across each series (from 10 s before
// its first shot to 5 s after its last), every 37th with a blink.
inline QList<QVariantMap> sampleRows(const Session &session, double level)
{
    QList<QVariantMap> rows;
    const qint64 t0 = session.startTime.toMSecsSinceEpoch();
    for (const Series &series : session.series) {
        const int shots = int(series.shots.size());
        const qint64 from = seriesStart(series.seriesIndex, shots) - 10'000;
        const qint64 to = seriesStart(series.seriesIndex, shots) + qint64(shots - 1) * 8'000 + 5'000;
        for (qint64 at = from; at <= to; at += 100)
            rows << QVariantMap{{"session_id", session.id}, {"series_id", series.id}, {"timestamp", t0 + at},
                                {"focus", focusAt(at, level)}, {"distraction", 10.0}, {"blink_detected", (at / 100) % 37 == 0 ? 1 : 0}};
    }
    return rows;
}

} // namespace focus_fixtures
