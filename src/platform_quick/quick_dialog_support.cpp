#include "platform_quick/quick_dialog_support.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>

#include <stdexcept>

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
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

QCoro::Task<bool> runQuickDialog(QObject *dialog, QPointer<QObject> &open, std::function<void()> opened)
{
    DialogOutcome outcome;
    QObject::connect(dialog, SIGNAL(accepted()), &outcome, SLOT(accept()));
    QObject::connect(dialog, SIGNAL(rejected()), &outcome, SLOT(reject()));
    open = dialog;
    QMetaObject::invokeMethod(dialog, "open");
    if (opened)
        opened();
    const int result = co_await qCoro(&outcome, &DialogOutcome::finished);
    open = nullptr;
    co_return result == 1;
}
