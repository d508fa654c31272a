// The session reports from the session to the document's bytes: the multi-page report of a
// 60-shot match and of a 999-shot practice, and the single-page report of the practice.

#include "report_fixtures.h"
#include "review/pie_chart_report.h"
#include "review/session_review_pdf_generator.h"
#include "review/single_page_pdf_generator.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

template<QByteArray (*build)(const SessionReportInput &)>
void report(benchmark::State &state, const SessionReportInput &input)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = build(input);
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
