/*
 * Helpers for showing QML dialogs from C++: one finds a window to attach to, the other builds an
 * object from QML source.
 */
#include "platform/quick_dialog_support.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>

#include <stdexcept>

// Prefers the focused window, then the first visible top-level one; callers must handle nullptr.
QWindow *dialogParentWindow()
{
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

QObject *createQmlObject(QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    QObject *object = component.create();
    if (!object)
        throw std::runtime_error(component.errorString().trimmed().toStdString());
    // The caller must delete the object; the QML engine will not collect it.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}
