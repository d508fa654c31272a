/*
 * Gathers QML problems from two sources into a watch's list: an engine's warnings signal and the
 * process-wide Qt message handler. The first watch installs the handler and the last one takes it
 * out; a watch made in between goes on top and remembers the one below. Watches must be destroyed
 * in reverse order of creation, because the destructor puts m_outer back on top unconditionally.
 */
#include "qml_warning_watch.h"

#include <QQmlEngine>
#include <QQmlError>

namespace {

// The watches form a stack on the one message handler, installed while any watch lives.
QMutex g_watchStackMutex;
QmlWarningWatch *g_topWatch = nullptr;
QtMessageHandler g_watchPrevious = nullptr;

void collectQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QmlWarningWatch *watch = nullptr;
    QtMessageHandler previous = nullptr;
    {
        // Held only to copy the pointers: the mutex is not recursive, and the previous handler may
        // log a message of its own, which would lock it again.
        QMutexLocker lock(&g_watchStackMutex);
        watch = g_topWatch;
        previous = g_watchPrevious;
    }
    if (watch && type != QtDebugMsg && type != QtInfoMsg && QmlWarningWatch::fromQml(context.category, message))
        watch->append(message);
    if (previous)
        previous(type, context, message);
}

} // namespace

QmlWarningWatch::QmlWarningWatch()
{
    QMutexLocker lock(&g_watchStackMutex);
    m_outer = g_topWatch;
    g_topWatch = this;
    if (!m_outer) {
        lock.unlock();
        QtMessageHandler previous = qInstallMessageHandler(collectQmlWarnings);
        lock.relock();
        g_watchPrevious = previous;
    }
}

QmlWarningWatch::~QmlWarningWatch()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_engines))
        QObject::disconnect(connection);
    QMutexLocker lock(&g_watchStackMutex);
    g_topWatch = m_outer;
    if (m_outer)
        return;
    // g_watchPrevious keeps its value, as a handler left on top may still call collectQmlWarnings.
    const QtMessageHandler previous = g_watchPrevious;
    lock.unlock();
    // A handler installed on top of this one meanwhile stays (it hands its messages on to
    // `collectQmlWarnings`, which then only passes them further).
    const QtMessageHandler current = qInstallMessageHandler(previous);
    if (current != collectQmlWarnings)
        qInstallMessageHandler(current);
}

void QmlWarningWatch::watch(QQmlEngine &engine)
{
    // The context is the engine, as a watch is no QObject; the destructor therefore has to cut the
    // connection that captures `this`.
    m_engines.append(QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            append(warning.toString());
    }));
}

void QmlWarningWatch::append(const QString &problem)
{
    QMutexLocker lock(&m_mutex);
    m_problems.append(problem);
}

QStringList QmlWarningWatch::problems() const
{
    QMutexLocker lock(&m_mutex);
    return m_problems;
}

bool QmlWarningWatch::fromQml(const char *category, const QString &message)
{
    // A line such as "qrc:/smoke/Snippet.qml:3: ..." counts by its text, whatever its category.
    const QByteArrayView name(category ? category : "");
    return name.startsWith("qml") || name.startsWith("js") || name.startsWith("qt.qml") || message.startsWith(QLatin1String("QQml"))
        || message.contains(QLatin1String(".qml:"));
}
