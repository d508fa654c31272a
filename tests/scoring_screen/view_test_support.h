#pragma once

// What the scoring screen's view tests do to a loaded window: photograph it (with
// TARVEX_SCREENSHOT_DIR set), find an item anywhere in it, click and type, and wait for a popup.

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "wait.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

inline void screenshot(QmlSmoke &smoke, const QString &name)
{
    quick_view::screenshot(smoke, QStringLiteral("scoring-"), name);
}

inline QString sizeName(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

inline QQuickItem *item(QmlSmoke &smoke, const char *name)
{
    return qobject_cast<QQuickItem *>(smoke.find(QString::fromLatin1(name)));
}

// An item by object name anywhere in the window's item tree (a repeater's delegates included).
inline QQuickItem *findItem(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

inline QQuickItem *anywhere(QmlSmoke &smoke, const char *name)
{
    QQuickItem *top = smoke.window()->contentItem();
    while (top->parentItem())
        top = top->parentItem();
    return findItem(top, QString::fromLatin1(name));
}

inline void click(QmlSmoke &smoke, QQuickItem *target)
{
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(smoke.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    smoke.nextFrame();
}

inline void key(QmlSmoke &smoke, Qt::Key k)
{
    quick_view::tap(smoke.window(), k);
    smoke.nextFrame();
}

// Waits out the popup's enter or exit transition; true when it ends up open. The bound is far
// above a transition's length: it only ends a wait that would never end.
inline bool isOpen(QmlSmoke &smoke, const char *popup)
{
    QObject *dialog = smoke.find(QString::fromLatin1(popup));
    if (!dialog)
        return false;
    waitUntil([&] { return dialog->property("opened").toBool() == dialog->property("visible").toBool(); });
    return dialog->property("opened").toBool();
}

// Every item of the view lies inside the window.
inline void expectInsideWindow(QmlSmoke &smoke, QQuickItem *view, const QString &what)
{
    const QRectF box = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    const QRectF window(QPointF(0, 0), QSizeF(smoke.window()->size()));
    EXPECT_TRUE(window.contains(box)) << what.toStdString() << " at " << box.x() << "," << box.y() << " "
                                      << box.width() << "x" << box.height();
}

