#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <utility>

// Gives the keyboard back to the control that opened a page once that page goes: placed in a
// StackView, it keeps for each page the last control inside it that held the keyboard (a control
// that opened a popup counts, as the popup stands outside the page), and when a page becomes the
// current one again because the page above it went, that control takes the keyboard back once the
// page's own activation has run (which may have put it on a first control). Where that control is
// gone, hidden or disabled, the page keeps what its activation chose, or its first control takes
// the keyboard where that left it on the page itself.
//   StackView { id: navigator; PageFocusReturn { view: navigator } }
class PageFocusReturn : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit PageFocusReturn(QObject *parent = nullptr);

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    // The control the page `page` gives the keyboard back to when it is shown again, or null.
    QQuickItem *openerOf(const QQuickItem *page) const;

signals:
    void viewChanged();

private Q_SLOTS:
    void currentChanged();
    void busyChanged();

private:
    void attach(QQuickWindow *window);
    void focusChanged();
    void giveBack();

    QPointer<QQuickItem> m_view;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focusConnection;
    QPointer<QQuickItem> m_current;
    // Each page shown so far and the last control in it that held the keyboard.
    QList<std::pair<QPointer<QQuickItem>, QPointer<QQuickItem>>> m_openers;
    // The page shown again whose control is to take the keyboard back, once the view rests.
    QPointer<QQuickItem> m_returning;
};
