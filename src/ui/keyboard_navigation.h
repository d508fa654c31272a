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

    // Scrolls `flickable` vertically for `key`; true when the key was a scroll key for it. In a
    // ListView a page ends at the edge of the row the view's edge cut, where that comes first.
    Q_INVOKABLE bool scroll(QQuickItem *flickable, int key, int modifiers) const;
    // Scrolls every Flickable around `item` so that the item is in view.
    Q_INVOKABLE void reveal(QQuickItem *item) const;
    // Keys of a vertical ListView of cards with a current card: Up/Down step to the neighbouring
    // card, but first scroll through the rest of a current card taller than the view; Page Up/Page
    // Down (by a page less a line, so that nothing is passed over), Home and End scroll and make the
    // card at the view's edge current, the view staying where the key put it. True when used.
    Q_INVOKABLE bool moveThroughList(QQuickItem *listView, int key, int modifiers) const;
    // Gives the keyboard focus to the first control of `region` in the Tab chain, or to its last
    // one when the focus comes `backwards` (Shift+Tab). False when the region holds no control.
    Q_INVOKABLE bool focusInto(QQuickItem *region, bool backwards) const;
    // Whether `region` holds a control of the Tab chain (shown and enabled).
    Q_INVOKABLE bool holdsTabStop(QQuickItem *region) const;
    // Keys of a list of controls (a column of entries): Down gives the focus to the next control
    // of `list` in the Tab chain, Up to the one before; at either end the focus stays. True for
    // Up and Down without modifiers while the focus is inside the list.
    Q_INVOKABLE bool moveFocusInList(QQuickItem *list, int key, int modifiers) const;
    // Gives the keyboard focus, marked as by Tab, to the first of `successors` (an Item or a list
    // of Items, as a `focusSuccessor` names them) that is shown and enabled. False when none is.
    Q_INVOKABLE bool handOn(const QVariant &successors) const;
    // Gives the keyboard focus, marked as by Tab, to the one shown and enabled control of the Tab
    // chain inside `region` named `name`. False when there is none, or more than one.
    Q_INVOKABLE bool focusNamed(QQuickItem *region, const QString &name) const;
};

// Placed once in a window, makes its controls work from the keyboard as they do from the mouse:
// Enter and Return press the focused button, check box or switch as Space does, and the control
// that takes the focus is scrolled into view inside its scrolling views. A key held down presses
// once: its repeats neither click again nor reach the button. A button that answers a long press
// says so with `property bool longPressByKey: true`; on it a Space, Enter or Return held as long
// as a mouse's press-and-hold is the long press (`pressAndHold`), and its release then clicks not.
//
// A held key is one press and one release whatever the platform sends while it is down: an X
// server repeats it as pairs of release and press, and Qt does not always mark them as repeats.
// The release of a Space, Enter or Return held longer than any platform waits before it repeats
// (kRepeatDelayFloorMs) is therefore held back for a moment (kRepeatPairMs); when the same key's
// press follows within it, stamped with the release's time, both are the platform's repeat and
// every item sees them marked so (`isAutoRepeat`), else (another key's press first, or a press
// stamped later) the release goes on as it came, before what follows. A press that comes later still but
// carries its release's time, or one a few milliseconds on (a pair's two halves are stamped one
// after the other), is taken as the repeat it is. The
// repeats of a key reach only the item that had the focus when it went down.
//
// While the keyboard is the last input, a control that takes the focus shows it as after a Tab
// (its `visualFocus`), however the focus came: handed back by a closing popup, or placed by a view.
//
// When the control that holds the focus goes away (hidden, disabled or destroyed: a button that
// hides itself when pressed, a popup's button as the popup closes, a view taken away) and no
// control has taken the focus by the next turn, the focus goes on to the next natural control: the
// `focusSuccessor` the gone control names, else the one the nearest item round it names (a view
// names the control of its next step). A successor is an Item, or a list of Items of which the
// first shown and enabled one takes the focus; while the keyboard is in use it shows it as after
// a Tab. Where nothing names one, a control that turned itself off where it stands (disabled or
// hidden, the items round it still there: a zoom button at the end of its range) hands the focus
// to the nearer on the screen of its two neighbours in the Tab chain; one destroyed as the list
// round it made its rows anew hands it to the control of the same name made in its place. Else
// the focus stays where Qt left it.
class KeyboardSupport : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit KeyboardSupport(QQuickItem *parent = nullptr);

    // How long a release waits for the press that would make it a repeat. An X server sends the
    // pair at once; this covers their reaching a busy application in two reads.
    static constexpr int kRepeatPairMs = 200;
    // A key let go sooner after its press was not repeated yet (no platform repeats sooner): its
    // release goes on at once.
    static constexpr qint64 kRepeatDelayFloorMs = 250;
    // The most a pair's press is stamped after its release; no hand lets go and presses again
    // so fast.
    static constexpr qint64 kRepeatPairGapMs = 30;

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A key event kept to be delivered later (a release waiting for its repeat's press).
    struct HeldKey
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode = 0;
        quint32 virtualKey = 0;
        quint32 nativeModifiers = 0;
        QString text;
        quint64 timestamp = 0;
    };

    static HeldKey keep(const QKeyEvent &event);
    void attach(QQuickWindow *window);
    bool takeKey(QKeyEvent *event);
    // Hands a kept event on as a release or press, marked a repeat or not: to the focused button's
    // handling, and on to the window's items where that leaves it.
    void deliver(const HeldKey &held, QEvent::Type type, bool repeat);
    void releaseHeldBack();
    // The release held back was real (another key came): it goes on now, as it came.
    void letReleaseGo();
    bool pressFocusedButton(QQuickWindow *window, QKeyEvent *event);
    void holdReached();
    void markAsKeyboardFocus(QQuickItem *item);
    void focusChanged();
    void holderChanged();
    // The focus of a control that went away goes on to its successor (see above).
    void handFocusOn();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focusConnection;
    // The button a key is holding down, and that key: its release is the button's release.
    QPointer<QQuickItem> m_pressed;
    int m_pressedKey = 0;
    // The key was held long enough to be the button's long press.
    bool m_held = false;
    QTimer m_holdTimer;
    // The Space that stands for Enter, or a kept event, is on its way to the window's items.
    bool m_forwarding = false;
    // The Space, Enter or Return down now (0: none), and its release held back, if any.
    int m_downKey = 0;
    // The item that had the focus when that key went down.
    QPointer<QQuickItem> m_downItem;
    std::optional<HeldKey> m_release;
    // The time of that key's press, and the last release let go after waiting for its pair.
    quint64 m_downAt = 0;
    std::optional<HeldKey> m_lastRelease;
    QTimer m_releaseTimer;
    // The press-and-hold time passed while a release was held back: the long press is due if
    // that release turns out to be a repeat.
    bool m_holdDue = false;
    // The last input was a key, not a press of the mouse, a touch or a pen.
    bool m_keyboardLast = false;
    // The control that holds the focus (or held it last), and the items round it when it took it:
    // where its successor is named once it is gone.
    QPointer<QQuickItem> m_holder;
    // Its name: a list that makes its rows anew puts a control of the same name in its place.
    QString m_holderName;
    QList<QPointer<QObject>> m_holderPath;
    QList<QMetaObject::Connection> m_holderWatches;
    bool m_handOnDue = false;
};
