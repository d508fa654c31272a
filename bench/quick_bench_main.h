#pragma once

#include "core/text_format.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "bench_failures.h"

#include <benchmark/benchmark.h>

// The main of a benchmark that shows real windows (run under Xvfb): the application's time-zone
// set-up, a fresh temporary HOME, standard paths in test mode, a GUI application in the Material
// style, the diagnostic categories silenced, then Google Benchmark (non-zero exit when a run failed).
inline int runQuickBenchmarks(int argc, char **argv)
{
    pinLocalTimeZoneSource();
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
    benchmark::Initialize(&argc, argv);
    return runBenchmarksCountingFailures();
}
