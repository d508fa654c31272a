/*
 * Diverts messages of the tarvex.* categories to a test's sink through one process-wide Qt message
 * handler.
 */
#include "debug_console_sink.h"

#include <QMutex>
#include <QtGlobal>

#include <utility>

namespace {

QMutex g_mutex;
DebugConsoleSink g_sink;
QtMessageHandler g_previous = nullptr;

void route(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    DebugConsoleSink sink;
    QtMessageHandler previous = nullptr;
    {
        // Copied under the lock, called after it: a sink may then call setDebugConsoleSink without
        // deadlock.
        QMutexLocker lock(&g_mutex);
        sink = g_sink;
        previous = g_previous;
    }
    if (sink && context.category && QByteArrayView(context.category).startsWith("tarvex.")) {
        sink(message);
        return;
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

DebugConsoleSink setDebugConsoleSink(DebugConsoleSink sink)
{
    QMutexLocker lock(&g_mutex);
    const bool wasSet = bool(g_sink);
    DebugConsoleSink before = std::exchange(g_sink, std::move(sink));
    // Swapping sinks installs nothing; a second install would make route its own g_previous,
    // recursing endlessly.
    if (g_sink && !wasSet)
        g_previous = qInstallMessageHandler(route);
    else if (!g_sink && wasSet)
        qInstallMessageHandler(g_previous);
    return before;
}
