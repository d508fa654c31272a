// Opening the focus analysis of a one-hour session (36,000 samples at ten a second, 60 shots in
// six series) from a real database and painting its six timelines, stacked, at 1920 x 1080:
// reading the rows, grouping them, the session's figures, the insights and the shot windows, then
// the thinned lines. Reported beside its anchor from the same run: the bare read of the rows.

#include "bench_failures.h"
#include "analysis/focus_analysis_state.h"
#include "analysis/focus_painters.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_helper.h"
#include "data/focus_store.h"
#include "data/session.h"
#include "database_test_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace analysis;

namespace {

constexpr int kSeries = 6;
constexpr int kShotsPerSeries = 10;
constexpr qint64 kSeriesMs = 600'000; // ten minutes a series: one hour in all
constexpr int kSamples = int(kSeries * kSeriesMs / 100);

struct HourSession
{
    QTemporaryDir dir;
    DatabaseHelper db{QDir(dir.path()).filePath(QStringLiteral("tarvex.db"))};
    Session session;

    HourSession()
    {
        // The session's player row comes first: a session's save needs it.
        QCoro::waitFor(DatabaseTestAccess(db).run([](SqliteDb &d) {
            d.execute(QStringLiteral("INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, updatedAt, "
                                     "lastActive, pin) VALUES ('p1', 'Bench', 30, 0, 'airRifle10m', 'male', 'x', 'x', 'x', '!')"));
        }));
        session.id = QStringLiteral("hour");
        session.playerId = QStringLiteral("p1");
        session.matchType = MatchMode::match60;
        session.status = QStringLiteral("complete");
        session.startTime = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        const qint64 t0 = session.startTime.toMSecsSinceEpoch();
        const auto focusAt = [](qint64 ms) { return std::clamp(60 + 25 * std::sin(ms / 9000.0) + 8 * std::sin(ms / 1300.0), 0.0, 100.0); };
        QList<QVariantMap> rows;
        rows.reserve(kSamples);
        for (int s = 0; s < kSeries; ++s) {
            Series series(s, QStringLiteral("hour_%1").arg(s), session.id);
            for (int k = 0; k < kShotsPerSeries; ++k) {
                Shot shot;
                const qint64 at = s * kSeriesMs + 30'000 + k * 55'000;
                shot.timestamp = QDateTime::fromMSecsSinceEpoch(t0 + at);
                shot.focusLevel = focusAt(at);
                shot.decimalScore = std::round((8.8 + *shot.focusLevel / 60) * 10) / 10;
                shot.score = int(shot.decimalScore);
                series.shots << shot;
            }
            for (qint64 at = s * kSeriesMs; at < (s + 1) * kSeriesMs; at += 100)
                rows << QVariantMap{{"session_id", session.id}, {"series_id", series.id}, {"timestamp", t0 + at},
                                    {"focus", focusAt(at)}, {"distraction", 5.0}, {"blink_detected", at % 4100 == 0 ? 1 : 0}};
            session.series << series;
        }
        QCoro::waitFor(db.saveSession(session));
        QCoro::waitFor(db.insertFocusSamplesBatch(rows));
    }
};

HourSession &hour()
{
    static HourSession session;
    return session;
}

void BM_ReadHourOfSamples(benchmark::State &state)
{
    HourSession &h = hour();
    for (auto _ : state) {
        const QList<QVariantMap> rows = QCoro::waitFor(h.db.focus().readFocusSamplesForSession(h.session.id));
        if (rows.size() != kSamples)
            state.SkipWithError("the hour's samples are not all there");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReadHourOfSamples)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenHourAnalysisAndPaintTimelines(benchmark::State &state)
{
    HourSession &h = hour();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        FocusAnalysisState analysis(h.db.focus(), {h.session.id, h.session.series, std::nullopt, true});
        while (analysis.body() == FocusAnalysisState::Body::Loading)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        for (int s = 0; s < kSeries; ++s) {
            painter.save();
            painter.translate(0, s * 180);
            analysis.focusChart(FocusChartSource::Kind::timeline, s, 0, 10)->paint(painter, QSizeF(1920, 180));
            painter.restore();
        }
        painter.end();
        // Readiness: every sample grouped under its series, the figures made, the lines drawn.
        qsizetype grouped = 0;
        for (int s = 0; s < kSeries; ++s)
            grouped += analysis.timeline(s).samples.size();
        bool lineDrawn = false;
        for (int y = 15; y < 150 && !lineDrawn; ++y)
            lineDrawn = qAlpha(image.pixel(1001, y)) > 200;
        if (analysis.body() != FocusAnalysisState::Body::Loaded || grouped != kSamples || analysis.stats().highFocusSeconds <= 0
            || !lineDrawn)
            state.SkipWithError("the analysis did not open with all its samples");
    }
}
BENCHMARK(BM_OpenHourAnalysisAndPaintTimelines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZoneSource();
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
    benchmark::Initialize(&argc, argv);
    return runBenchmarksCountingFailures();
}
