#pragma once

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "bench_failures.h"
#include "core/text_format.h"

#include <benchmark/benchmark.h>

// The main of a benchmark of ours: the application's time-zone set-up (local-time conversions cost
// what they cost in the application), a fresh temporary HOME (so no user file is touched), standard
// paths in test mode, the diagnostic categories silenced, then Google Benchmark (non-zero exit when
// a run failed).
inline int runBenchmarks(int argc, char **argv)
{
    pinLocalTimeZoneSource();
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
    benchmark::Initialize(&argc, argv);
    return runBenchmarksCountingFailures();
}
