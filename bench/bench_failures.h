#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>

// The console output of Google Benchmark, counting the runs that ended in an error (a readiness
// check that never held, a screen that did not open): a benchmark program exits non-zero when
// any did, so no figure stands for content that was never there.
class FailureCountingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.error_occurred)
                ++m_failures;
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    int failures() const { return m_failures; }

private:
    int m_failures = 0;
};

// Runs the benchmarks chosen on the command line; 1 when any of them failed.
inline int runBenchmarksCountingFailures()
{
    FailureCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.failures() > 0) {
        std::fprintf(stderr, "%d benchmark run(s) failed: their figures are not valid\n", reporter.failures());
        return 1;
    }
    return 0;
}
