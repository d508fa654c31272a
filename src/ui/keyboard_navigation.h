#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QKeyEvent;

// Where a scrolling view stands along one axis: the offset shown, its range and the viewport.
struct ScrollAxis
{
    double offset = 0;
    double minOffset = 0;
    double maxOffset = 0;
    double viewport = 0;
};

// The offset a scroll key moves a view to: Up/Down by a line, Page Up/Page Down and Space
// (Shift+Space back) by a page less a line, Home/End to the ends. Empty for any other key and for
// a view with nothing to scroll, so the key goes on to the view's parents.
std::optional<double> keyScrollOffset(int key, Qt::KeyboardModifiers modifiers, const ScrollAxis &axis);

// The offset that brings [start, end) (content coordinates) into the viewport with `margin` to
// spare, moving as little as possible; empty when it is already in view.
std::optional<double> revealOffset(double start, double end, double margin, const ScrollAxis &axis);

// Scrolls every Flickable around `item` (ListViews included) so that the item is in view.
void revealInScrollViews(QQuickItem *item);

// Keyboard scrolling for the views: a view's `Keys.onPressed` hands its keys here.
//   Keys.onPressed: event => event.accepted = KeyboardNavigation.scroll(view, event.key, event.modifiers)
// Works on any Flickable, ListView included (their origin and margins are honoured).
class KeyboardNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit KeyboardNavigation(QObject *parent = nullptr);

    // Scrolls `flickable` vertically for `key`; true when the key was a scroll key for it.
    Q_INVOKABLE bool scroll(QQuickItem *flickable, int key, int modifiers) const;
    // Scrolls every Flickable around `item` so that the item is in view.
    Q_INVOKABLE void reveal(QQuickItem *item) const;
    // Keys of a vertical ListView of cards with a current card: Up/Down step to the neighbouring
    // card, but first scroll through the rest of a current card taller than the view; Page Up/Page
    // Down, Home and End scroll and make the card at the view's edge current. True when used.
    Q_INVOKABLE bool moveThroughList(QQuickItem *listView, int key, int modifiers) const;
    // Gives the keyboard focus to the first control of `region` in the Tab chain, or to its last
    // one when the focus comes `backwards` (Shift+Tab). False when the region holds no control.
    Q_INVOKABLE bool focusInto(QQuickItem *region, bool backwards) const;
};

// Placed once in a window, makes its controls work from the keyboard as they do from the mouse:
// Enter and Return press the focused button, check box or switch as Space does, and the control
// that takes the focus is scrolled into view inside its scrolling views. A key held down presses
// once: its repeats neither click again nor reach the button. A button that answers a long press
// says so with `property bool longPressByKey: true`; on it a Space, Enter or Return held as long
// as a mouse's press-and-hold is the long press (`pressAndHold`), and its release then clicks not.
class KeyboardSupport : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit KeyboardSupport(QQuickItem *parent = nullptr);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach(QQuickWindow *window);
    bool pressFocusedButton(QQuickWindow *window, QKeyEvent *event);
    void holdReached();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focusConnection;
    // The button a key is holding down, and that key: its release is the button's release.
    QPointer<QQuickItem> m_pressed;
    int m_pressedKey = 0;
    // The key was held long enough to be the button's long press.
    bool m_held = false;
    QTimer m_holdTimer;
    // The Space that stands for Enter is on its way to the button.
    bool m_forwarding = false;
};
