#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QQmlEngine;
class QQuickItem;
class QWindow;

// Turns the end of a QML dialog (accepted, rejected, or a choice by number) into one signal that
// a coroutine can await.
class DialogOutcome : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void accept() { emit finished(1); }
    void reject() { emit finished(0); }
    void choose(int value) { emit finished(value); }
    void finish(bool chosen) { emit finished(chosen ? 1 : 0); }

signals:
    void finished(int result);
};

// Owns a dialog made by createQmlObject: deleted through the event loop, as it may still be
// delivering the signal that closed it.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// The window a platform dialog belongs to: the focused one, else the first visible top-level window;
// nullptr when the application shows none.
QWindow *dialogParentWindow();

// Makes an object from inline QML in `engine`; when it cannot be made, hands the component's
// errors to the engine's warnings (as a view's would be) and raises std::runtime_error with them.
// The caller owns the object.
QObject *createQmlObject(QQmlEngine &engine, const QByteArray &qml);
// The same for the view at `view` (a "qrc:/..." file of a QML module).
QObject *createQmlObject(QQmlEngine &engine, const QUrl &view);

// Opens `dialog` (a Qt Quick dialog), keeps it in `open` while it shows, and completes when it
// closes: true when accepted. `opened`, when given, runs once the dialog has been opened.
QCoro::Task<bool> runQuickDialog(QObject *dialog, QPointer<QObject> &open, std::function<void()> opened = {});

// The Qt Quick implementation of a dialog (class name `implementation`, as "QQuickFileDialogImpl")
// that shows in `window` and was not among `before`; else the one on show; nullptr when a native
// dialog shows instead.
QObject *quickDialogImplementation(QWindow *window, const char *implementation, const QList<QObject *> &before = {});
QList<QObject *> quickDialogImplementations(QWindow *window, const char *implementation);

// The shown button of the dialog implementation whose text is `text`, or nullptr.
QQuickItem *dialogButton(QObject *implementation, const QString &text);

// Writes the buttons of the dialog implementation's button box in the dialog's own text colour
// (white on a dark dialog, a near black on a light one): the style writes them in its accent,
// which reads under 4.5:1 on the dialog in either theme, and on a focused button's tint.
void inkDialogButtons(QObject *implementation);

// Keyboard for the Qt Quick file dialog (the save dialog's) while it shows: Return on a file of
// its list chooses that file and accepts the dialog (the window's own Return, a press of the
// focused button, would only select it), Return on a folder opens the folder; Tab runs a short
// wrapping order with the focus ring; the dialog is made modal (the window dims behind it); its
// buttons are written legibly (inkDialogButtons) and its details in a light tone. The dialog's
// foot gives its buttons a row of their own, so that the filter is read whole, and a file's size
// and date stand apart at every width. Ends with the dialog.
void keyboardForFileDialog(QWindow *window, QObject *implementation);
