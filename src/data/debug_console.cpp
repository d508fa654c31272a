/*
 * Sends each diagnostic line to the installed sink, or to standard output as UTF-8 when none is
 * installed.
 */
#include "data/debug_console.h"

#include <QMutex>

#include <cstdio>
#include <utility>

namespace {

QMutex &sinkMutex()
{
    static QMutex mutex;
    return mutex;
}

DebugConsoleSink &currentSink()
{
    static DebugConsoleSink sink;
    return sink;
}

} // namespace

void debugConsole(const QString &line)
{
    DebugConsoleSink sink;
    {
        // The sink is copied under the mutex and called after its release, so it may itself call
        // these functions without deadlocking.
        QMutexLocker lock(&sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

DebugConsoleSink setDebugConsoleSink(DebugConsoleSink sink)
{
    QMutexLocker lock(&sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}
