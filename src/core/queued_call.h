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
