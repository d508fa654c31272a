#include "platform_quick/quick_dialog_support.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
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

QList<QObject *> quickDialogImplementations(QWindow *window, const char *implementation)
{
    QList<QObject *> found;
    for (QObject *child : window->findChildren<QObject *>())
        if (child->inherits(implementation))
            found << child;
    return found;
}

QObject *quickDialogImplementation(QWindow *window, const char *implementation, const QList<QObject *> &before)
{
    const QList<QObject *> now = quickDialogImplementations(window, implementation);
    for (QObject *candidate : now)
        if (!before.contains(candidate))
            return candidate;
    for (QObject *candidate : now)
        if (candidate->property("visible").toBool())
            return candidate;
    return nullptr;
}

QQuickItem *dialogButton(QObject *implementation, const QString &text)
{
    for (QQuickItem *item : implementation->findChildren<QQuickItem *>())
        if (item->inherits("QQuickAbstractButton") && item->isVisible() && item->property("text").toString() == text)
            return item;
    return nullptr;
}

namespace {

// See keyboardForFileDialog.
class FileDialogKeys : public QObject
{
    Q_OBJECT
public:
    FileDialogKeys(QObject *implementation, QQuickWindow *window)
        : QObject(implementation), m_implementation(implementation), m_window(window)
    {
        // Installed after the window's own keyboard support, so this filter sees a key first.
        window->installEventFilter(this);
        connect(implementation, SIGNAL(visibleChanged()), this, SLOT(endWhenHidden()));
    }
    ~FileDialogKeys() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

private slots:
    void endWhenHidden()
    {
        if (!m_implementation || !m_implementation->property("visible").toBool())
            deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || !m_implementation || !m_implementation->property("visible").toBool())
            return false;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        QQuickItem *focused = m_window->activeFocusItem();
        if (!focused || !focused->inherits("QQuickFileDialogDelegate"))
            return false;
        if (event->type() == QEvent::KeyRelease || key->isAutoRepeat())
            return true;
        const QUrl file = focused->property("file").toUrl();
        if (focused->property("fileIsDir").toBool()) {
            m_implementation->setProperty("currentFolder", file);
        } else {
            m_implementation->setProperty("selectedFile", file);
            QMetaObject::invokeMethod(m_implementation, "accept");
        }
        return true;
    }

private:
    QPointer<QObject> m_implementation;
    QPointer<QQuickWindow> m_window;
};

} // namespace

void keyboardForFileDialog(QWindow *shownIn, QObject *implementation)
{
    auto *window = qobject_cast<QQuickWindow *>(shownIn);
    if (!window || !implementation || implementation->findChild<FileDialogKeys *>())
        return;
    new FileDialogKeys(implementation, window);
}

#include "quick_dialog_support.moc"
