#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

// Runs `fn` "in a microtask": after the current event has been handled, on `context`'s thread.
// Nothing runs if `context` is destroyed first.
template<typename F>
void queueMicrotask(QObject *context, F &&fn)
{
    QMetaObject::invokeMethod(context, std::forward<F>(fn), Qt::QueuedConnection);
}

// Runs `fn` in a microtask unless `context` is gone or reports `isDisposed()` by then: the event
// of a step that a disposed sender must no longer deliver.
template<typename C, typename F>
void queueWhileAlive(C *context, F &&fn)
{
    queueMicrotask(context, [context, fn = std::forward<F>(fn)] {
        if (!context->isDisposed())
            fn();
    });
}
