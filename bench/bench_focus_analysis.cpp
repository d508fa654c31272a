// Opening the focus analysis of a one-hour session (36,000 samples at ten a second, 60 shots in
// six series) from a real database and painting its six timelines, stacked, at 1920 x 1080:
// reading the rows, grouping them, the session's figures, the insights and the shot windows, then
// the thinned lines. Reported beside its anchor from the same run: the bare read of the same rows,
// stepped through on the database worker and awaited from this thread as the analysis' read is.
// Both report wall time ("Time") and this thread's CPU time ("CPU"), the UI thread's share.

#include "bench_database_setup.h"
#include "bench_failures.h"
#include "analysis/focus_analysis_state.h"
#include "analysis/focus_painters.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_helper.h"
#include "data/focus_store.h"
#include "data/session.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <string>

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
        addBenchPlayer(db, QStringLiteral("airRifle10m"));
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
        runTask(db.sessions().saveSession(session));
        // Two minutes of samples a batch: each batch is one bounded write (5 s), which one batch of
        // the whole hour can overrun on a loaded machine (or under valgrind); a failed batch is
        // only logged, so the rows are counted afterwards.
        for (qsizetype from = 0; from < rows.size(); from += 1200)
            runTask(db.focus().insertFocusSamplesBatch(rows.mid(from, 1200)));
        const qint64 stored = runTask(DatabaseTestAccess(db).run([](SqliteDb &d) {
            return d.scalar(QStringLiteral("SELECT COUNT(*) FROM focus_samples")).toLongLong();
        }));
        if (stored != kSamples)
            throw std::runtime_error("only " + std::to_string(stored) + " of the hour's samples were stored");
    }
};

// The session, made once; nullptr (with the benchmark failed by the set-up's error) when it could
// not be made.
HourSession *hour(benchmark::State &state)
{
    try {
        static HourSession session;
        return &session;
    } catch (const std::exception &error) {
        state.SkipWithError((std::string("set-up failed: ") + error.what()).c_str());
        return nullptr;
    }
}

// The anchor: the session's rows with the four columns the analysis uses, stepped through on the
// worker with nothing made of them.
void BM_BareReadHourOfSamples(benchmark::State &state)
{
    HourSession *h = hour(state);
    if (!h)
        return;
    for (auto _ : state) {
        const auto counted = runTask(DatabaseTestAccess(h->db).run([id = h->session.id](SqliteDb &d) {
            SqliteStatement rows = d.prepare(QStringLiteral(
                "SELECT series_id, timestamp, focus, blink_detected FROM focus_samples WHERE session_id = ?"));
            rows.bind(1, id);
            qint64 count = 0, sum = 0;
            while (rows.step()) {
                ++count;
                sum += rows.columnInt64(1) + qint64(rows.columnDouble(2)) + rows.columnInt64(3) + rows.columnUtf8(0).size();
            }
            return std::pair(count, sum);
        }));
        if (counted.first != kSamples)
            state.SkipWithError("the hour's samples are not all there");
        benchmark::DoNotOptimize(counted);
    }
}
BENCHMARK(BM_BareReadHourOfSamples)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Runs the event loop until the analysis has opened (or failed), as the application's loop runs
// while the worker reads: asleep until the read's answer arrives.
void waitUntilOpened(FocusAnalysisState &analysis)
{
    if (analysis.body() != FocusAnalysisState::Body::Loading)
        return;
    QEventLoop loop;
    QObject::connect(&analysis, &FocusAnalysisState::bodyChanged, &loop, [&] {
        if (analysis.body() != FocusAnalysisState::Body::Loading)
            loop.quit();
    });
    loop.exec();
}

// The six timelines stacked at 1920 x 1080, each 180 high.
void paintTimelines(const FocusAnalysisState &analysis, QImage &image)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int s = 0; s < kSeries; ++s) {
        painter.save();
        painter.translate(0, s * 180);
        analysis.focusChart(FocusChartSource::Kind::timeline, s, 0, 10)->paint(painter, QSizeF(1920, 180));
        painter.restore();
    }
}

// Readiness: every sample grouped under its series, the figures made, and each of the six lines
// drawn (an opaque pixel of the line in the middle column of every plot).
bool shownWhole(const FocusAnalysisState &analysis, const QImage &image)
{
    qsizetype grouped = 0;
    int linesDrawn = 0;
    for (int s = 0; s < kSeries; ++s) {
        grouped += analysis.timeline(s).samples.size();
        bool drawn = false;
        for (int y = s * 180 + 15; y < s * 180 + 150 && !drawn; ++y)
            drawn = qAlpha(image.pixel(1001, y)) > 200;
        linesDrawn += drawn ? 1 : 0;
    }
    return analysis.body() == FocusAnalysisState::Body::Loaded && grouped == kSamples && analysis.stats().highFocusSeconds > 0
           && linesDrawn == kSeries;
}

void BM_OpenHourAnalysisAndPaintTimelines(benchmark::State &state)
{
    HourSession *h = hour(state);
    if (!h)
        return;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        FocusAnalysisState analysis(h->db.focus(), {h->session.id, h->session.series, std::nullopt, true});
        waitUntilOpened(analysis);
        paintTimelines(analysis, image);
        if (!shownWhole(analysis, image))
            state.SkipWithError("the analysis did not open with all its samples drawn");
    }
}
BENCHMARK(BM_OpenHourAnalysisAndPaintTimelines)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The painting's share of the figure above: the six timelines of an opened analysis painted again.
void BM_PaintHourTimelines(benchmark::State &state)
{
    HourSession *h = hour(state);
    if (!h)
        return;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    FocusAnalysisState analysis(h->db.focus(), {h->session.id, h->session.series, std::nullopt, true});
    waitUntilOpened(analysis);
    for (auto _ : state)
        paintTimelines(analysis, image);
    if (!shownWhole(analysis, image))
        state.SkipWithError("the analysis did not open with all its samples drawn");
}
BENCHMARK(BM_PaintHourTimelines)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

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
