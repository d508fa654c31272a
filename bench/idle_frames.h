#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <vector>

// Frames each of `windows` presents while nothing is fed to them, a second: a still scene
// presents none. Counted over the same `ms` of the event loop sleeping between events.
inline std::vector<double> idleFramesPerSecond(const std::vector<QQuickWindow *> &windows, int ms)
{
    std::vector<std::atomic<int>> frames(windows.size());
    std::vector<QMetaObject::Connection> counted;
    for (size_t i = 0; i < windows.size(); ++i) {
        std::atomic<int> *count = &frames[i];
        counted.push_back(QObject::connect(windows[i], &QQuickWindow::frameSwapped, windows[i],
                                           [count] { ++*count; }, Qt::DirectConnection));
    }
    bool over = false;
    QTimer::singleShot(ms, [&over] { over = true; });
    while (!over)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    for (const QMetaObject::Connection &connection : counted)
        QObject::disconnect(connection);
    std::vector<double> perSecond;
    for (const std::atomic<int> &count : frames)
        perSecond.push_back(count * 1000.0 / ms);
    return perSecond;
}

namespace idle_frames_detail {

inline bool isAnimation(const QMetaObject *meta)
{
    for (; meta; meta = meta->superClass()) {
        if (qstrcmp(meta->className(), "QQuickAbstractAnimation") == 0)
            return true;
    }
    return false;
}

inline QString describe(const QObject *object)
{
    QString text = QString::fromLatin1(object->metaObject()->className());
    for (const QObject *up = object->parent(); up; up = up->parent()) {
        if (!up->objectName().isEmpty()) {
            text += QStringLiteral(" in ") + up->objectName();
            break;
        }
        text += QStringLiteral(" < ") + QString::fromLatin1(up->metaObject()->className());
    }
    return text;
}

// The animations among `object`'s children that are not items (items are visited as visual
// children).
template<typename Visit>
void eachRunning(QObject *object, Visit &visit)
{
    for (QObject *child : object->children()) {
        if (qobject_cast<QQuickItem *>(child))
            continue;
        if (isAnimation(child->metaObject()) && child->property("running").toBool())
            visit(child);
        else
            eachRunning(child, visit);
    }
}

template<typename Visit>
void eachVisualRunning(QQuickItem *item, Visit &visit)
{
    eachRunning(item, visit);
    for (QQuickItem *child : item->childItems())
        eachVisualRunning(child, visit);
}

} // namespace idle_frames_detail

// Every running QML animation below `window`'s content item (its QObject children and the visual
// children made by views and loaders), described by its class and the nearest named parent: what
// makes a window present frames while nothing is fed to it.
inline QStringList runningAnimations(QQuickWindow &window)
{
    QStringList found;
    auto add = [&found](QObject *animation) { found.append(idle_frames_detail::describe(animation)); };
    idle_frames_detail::eachVisualRunning(window.contentItem(), add);
    return found;
}

// Whether an animation that comes to an end runs below `window`'s content item (one that loops
// for ever does not count: it never ends).
inline bool endingAnimationRuns(QQuickWindow &window)
{
    bool runs = false;
    auto look = [&runs](QObject *animation) { runs = runs || animation->property("loops").toInt() >= 0; };
    idle_frames_detail::eachVisualRunning(window.contentItem(), look);
    return runs;
}
