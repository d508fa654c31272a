// The session reports from the session to the document's bytes: the multi-page report of a
// 60-shot match and of a 999-shot practice, and the single-page report of the practice; and the
// multi-page report of the practice through the review's whole road, built off the UI thread and
// saved through the save step, against the build alone measured in the same run.

#include "bench_failures.h"
#include "fake_save_location_chooser.h"
#include "report_fixtures.h"
#include "reports/pdf_saver.h"
#include "review/pie_chart_report.h"
#include "review/session_review_pdf_generator.h"
#include "review/single_page_pdf_generator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

template<QByteArray (*build)(const SessionReportInput &, ReportProgress *)>
void report(benchmark::State &state, const SessionReportInput &input)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = build(input, nullptr);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["bytes"] = double(bytes);
}

void BM_MultiPageMatch60(benchmark::State &state)
{
    report<&SessionReviewPdfGenerator::build>(state, ReportFixtures::match60());
}
BENCHMARK(BM_MultiPageMatch60)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MultiPagePractice999(benchmark::State &state)
{
    report<&SessionReviewPdfGenerator::build>(state, ReportFixtures::practice999());
}
BENCHMARK(BM_MultiPagePractice999)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SinglePagePractice999(benchmark::State &state)
{
    report<&SinglePagePdfGenerator::build>(state, ReportFixtures::practice999());
}
BENCHMARK(BM_SinglePagePractice999)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PieChartMatch60(benchmark::State &state)
{
    report<&PieChartReport::build>(state, ReportFixtures::match60());
}
BENCHMARK(BM_PieChartMatch60)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the report's generate-and-save road on the event loop until it completes or `limitMs`
// passes; whether it completed, and the saved path. A road that did not complete keeps its own
// state alive.
struct Road
{
    bool finished = false;
    std::optional<QString> path;
};

std::shared_ptr<Road> generateAndSave(PdfSaver &saver, const SessionReportInput &input, int limitMs)
{
    auto road = std::make_shared<Road>();
    auto run = [](PdfSaver &s, SessionReportInput in, std::shared_ptr<Road> r) -> QCoro::Task<> {
        r->path = co_await SessionReviewPdfGenerator::generate(s, std::move(in));
        r->finished = true;
    };
    QCoro::Task<> task = run(saver, input, road);
    const QDeadlineTimer deadline(limitMs);
    while (!road->finished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return road;
}

// The 999-shot practice's multi-page report as the review's export makes it, saved to a file,
// with the global thread pool at its usual size (0) and at one thread (a one-core machine). The
// counter build_alone_ms is the anchor: the same report's build on the calling thread in this run.
void BM_MultiPagePractice999GeneratedAndSaved(benchmark::State &state)
{
    const SessionReportInput input = ReportFixtures::practice999();
    QThreadPool &pool = *QThreadPool::globalInstance();
    const int poolThreads = pool.maxThreadCount();
    if (state.range(0) > 0)
        pool.setMaxThreadCount(int(state.range(0)));
    QTemporaryDir folder;
    if (!folder.isValid()) {
        state.SkipWithError(qPrintable(QStringLiteral("no temporary folder: ") + folder.errorString()));
        return;
    }
    FakeSaveLocationChooser chooser;
    chooser.answer = folder.filePath(QStringLiteral("report.pdf"));
    PdfSaver saver(chooser, QProcessEnvironment());

    QElapsedTimer anchor;
    anchor.start();
    const QByteArray built = SessionReviewPdfGenerator::build(input);
    const double buildAloneMs = double(anchor.nsecsElapsed()) / 1e6;

    // Ready: one whole road ends in a file that holds the whole report.
    const std::shared_ptr<Road> first = generateAndSave(saver, input, 60000);
    const bool finished = first->finished;
    QFile saved(chooser.answer.value_or(QString()));
    if (!finished || !first->path || !saved.open(QIODevice::ReadOnly) || saved.size() < built.size() / 2
        || !saved.read(5).startsWith("%PDF-")) {
        pool.setMaxThreadCount(poolThreads);
        state.SkipWithError(finished ? "the saved file does not hold the report" : "the report did not complete within 60 s");
        return;
    }
    for (auto _ : state) {
        if (!generateAndSave(saver, input, 60000)->finished) {
            state.SkipWithError("the report did not complete within 60 s");
            break;
        }
    }
    pool.setMaxThreadCount(poolThreads);
    state.counters["build_alone_ms"] = buildAloneMs;
    state.counters["bytes"] = double(built.size());
}
BENCHMARK(BM_MultiPagePractice999GeneratedAndSaved)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
    benchmark::Initialize(&argc, argv);
    return runBenchmarksCountingFailures();
}
