#include "qml_smoke.h"

#include "quick_view_support.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest/QTest>

namespace {

QStringList *g_smokeSink = nullptr;
QtMessageHandler g_previousSmokeHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray category(context.category ? context.category : "");
    const bool fromQml = category.startsWith("qml") || category.startsWith("js") || category.startsWith("qt.qml") ||
                         message.contains(QLatin1String(".qml:"));
    if (g_smokeSink && fromQml && type != QtDebugMsg && type != QtInfoMsg)
        g_smokeSink->append(message);
    if (g_previousSmokeHandler)
        g_previousSmokeHandler(type, context, message);
}

} // namespace

QmlSmoke::QmlSmoke() : m_engine(std::make_unique<QQmlApplicationEngine>())
{
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, [this](const QList<QQmlError> &warnings) {
        for (const QQmlError &w : warnings)
            m_problems.append(w.toString());
    });
    g_smokeSink = &m_problems;
    g_previousSmokeHandler = qInstallMessageHandler(collect);
    m_previousHandler = g_previousSmokeHandler;
}

QmlSmoke::~QmlSmoke()
{
    qInstallMessageHandler(m_previousHandler);
    g_smokeSink = nullptr;
    m_ownWindow.reset();
    // A window the component made is ours as well: left alive, it would go on animating over an
    // engine and a state that are gone.
    delete m_root.data();
    m_engine.reset();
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
