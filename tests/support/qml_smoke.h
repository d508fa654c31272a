#pragma once

#include "wait.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlError>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QQmlApplicationEngine;
class QmlWarningWatch;
class QQuickItem;
class QQuickWindow;

// Loads a QML view in a window of a given size and collects every QML warning or error raised
// while it is built and shown. A smoke test asserts that `problems()` is empty.
class QmlSmoke
{
public:
    QmlSmoke();
    ~QmlSmoke();

    QQmlApplicationEngine &engine();

    // Loads `url` with its required properties in `properties`. A root that is not a window is
    // put into one of `size`. Returns the root object.
    QObject *load(const QUrl &url, QSize size = QSize(1280, 800), const QVariantMap &properties = {});
    // Loads a QML snippet (imports included) the same way.
    QObject *loadData(const QByteArray &qml, QSize size = QSize(1280, 800));

    QQuickWindow *window() const { return m_window; }
    QStringList problems() const;
    // Waits until the window has drawn a frame after this call (so every binding, polish and
    // layout of what came before is done); false when none came within `timeoutMs`.
    bool nextFrame(int timeoutMs = kPatienceMs);
    // The first object with this objectName below the root (or nullptr).
    QObject *find(const QString &objectName) const;
    // The first shown item with this objectName in the window's visual tree (or nullptr). A view's
    // delegates have no object parent: this finds them where find() does not.
    QQuickItem *findShown(const QString &objectName) const;

private:
    QObject *adopt(QObject *root, QSize size);

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_ownWindow;
    QQuickWindow *m_window = nullptr;
    QPointer<QObject> m_root;
    std::unique_ptr<QmlWarningWatch> m_watch;
    // What the loads themselves met (besides what the watch collects).
    QStringList m_problems;
};
