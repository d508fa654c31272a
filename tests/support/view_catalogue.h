#pragma once

// The application's views as its QML sources declare them, read afresh on each run, so that a
// view added tomorrow is found without anyone listing it.
//
// A view is a QML type (the file Name.qml under src/) that a user sees as a whole: its root is,
// directly or through the types it builds on, a Page, Popup, Dialog, Drawer, Menu or window, or its
// name says what it is (…Screen, …Page, …Dialog, …Popup, …Drawer, …Sheet, …Window, …Modal,
// …Menu, …Prompt). Singletons are not views.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QQuickWindow;

namespace view_catalogue {

struct View
{
    QString name;         // the type's name: the file's name without ".qml"
    QString file;         // relative to the checkout
    QStringList rootChain; // the root type, then what that builds on, down to a Qt type
};

// Every view under `checkout`/src, sorted by name. Empty when no QML file is found there.
QList<View> findViews(const QString &checkout);

// A popup declared inside a view's file (a confirmation, a menu, a drawer): an object whose type is,
// directly or through the types it builds on (inline components included), a Popup, Dialog,
// Drawer or Menu, other than the file's own root.
struct PopupInstance
{
    QString key;      // "File/objectName" (File: where it is declared); else "File#id"; else "File:line"
    QString type;     // the type it is declared as
    QString file;     // relative to the checkout
    int line = 0;
};

// Every popup declared inside the files under `checkout`/src, sorted by key. An instance of a view
// type (an OperatorCodeDialog placed in a sheet) is one too: each placement is a dialog of its own.
QList<PopupInstance> findPopupInstances(const QString &checkout);

// The QML types of which an instance is shown in `window` now: the window's own, every visible
// item's (with the types it builds on), and every open popup's.
QSet<QString> shownTypes(QQuickWindow *window);

} // namespace view_catalogue
