/*
 * Builds a QML component on one engine, shows it in a window and waits for a drawn frame. The two
 * loaders differ in where the source comes from; both end in adopt(), which sets the root and
 * window that the lookups and nextFrame() work on. Problems come from two places and are joined on
 * request: the list the load steps fill, and the watch that listens to the engine from
 * construction on. Before a successful load the lookups give nullptr.
 */
#include "qml_smoke.h"

#include "qml_warning_watch.h"
#include "quick_view_support.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest/QTest>

QmlSmoke::QmlSmoke() : m_engine(std::make_unique<QQmlApplicationEngine>()), m_watch(std::make_unique<QmlWarningWatch>())
{
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_watch->watch(*m_engine);
}

QmlSmoke::~QmlSmoke()
{
    // The watch goes first, so what the teardown itself reports is not collected. Deleting our own
    // window deletes the root item it owns, which clears m_root and makes the delete below a
    // no-op. The engine goes last, since the objects it created still use it.
    m_watch.reset();
    m_ownWindow.reset();
    // A window the component made is ours as well: left alive, it would go on animating over an
    // engine and a state that are gone.
    delete m_root.data();
    m_engine.reset();
}

QStringList QmlSmoke::problems() const
{
    return m_problems + m_watch->problems();
}

QQmlApplicationEngine &QmlSmoke::engine()
{
    return *m_engine;
}

QObject *QmlSmoke::load(const QUrl &url, QSize size, const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get(), url);
    if (component.isError()) {
        for (const QQmlError &e : component.errors())
            m_problems.append(e.toString());
        return nullptr;
    }
    // Passed at creation, not set afterwards: a required property without a value makes the
    // creation fail.
    return adopt(component.createWithInitialProperties(properties), size);
}

QObject *QmlSmoke::loadData(const QByteArray &qml, QSize size)
{
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/smoke/Snippet.qml")));
    if (component.isError()) {
        for (const QQmlError &e : component.errors())
            m_problems.append(e.toString());
        return nullptr;
    }
    return adopt(component.create(), size);
}

QObject *QmlSmoke::adopt(QObject *root, QSize size)
{
    if (!root) {
        m_problems.append(QStringLiteral("component created no object"));
        return nullptr;
    }
    m_root = root;
    if (auto *window = qobject_cast<QQuickWindow *>(root)) {
        m_window = window;
        window->resize(size);
    } else if (auto *item = qobject_cast<QQuickItem *>(root)) {
        m_ownWindow = std::make_unique<QQuickWindow>();
        m_window = m_ownWindow.get();
        m_window->resize(size);
        item->setParentItem(m_window->contentItem());
        item->setSize(size);
        // setParentItem() only places the item in the scene; the object parent is what makes the
        // window delete it.
        root->setParent(m_window);
    }
    if (m_window) {
        m_window->show();
        // Shown means exposed and drawn once: every binding, polish and layout of the load is done.
        if (!QTest::qWaitForWindowExposed(m_window, kPatienceMs) || !nextFrame())
            m_problems.append(QStringLiteral("the window was never drawn"));
    }
    return root;
}

bool QmlSmoke::nextFrame(int timeoutMs)
{
    return quick_view::nextFrame(m_window, timeoutMs);
}

QObject *QmlSmoke::find(const QString &objectName) const
{
    if (!m_root)
        return nullptr;
    // findChild() looks at descendants only, so the root's own name is checked separately.
    if (m_root->objectName() == objectName)
        return m_root;
    if (QObject *found = m_root->findChild<QObject *>(objectName))
        return found;
    if (m_window)
        return m_window->contentItem()->findChild<QObject *>(objectName);
    return nullptr;
}

namespace {

QQuickItem *findShownItem(QQuickItem *item, const QString &name)
{
    // isVisible() is false under a hidden ancestor too, so nothing below a hidden item can be
    // shown and the whole branch is skipped.
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findShownItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickItem *QmlSmoke::findShown(const QString &objectName) const
{
    return m_window ? findShownItem(m_window->contentItem(), objectName) : nullptr;
}
