#pragma once

// Watches a window for the keyboard focus left where the user cannot see it: a control that held
// the focus goes away (hidden, disabled, destroyed, its view or popup taken away) or lets it go,
// and the focus falls to nothing, to an item that takes no Tab (a screen's root, a popup's own
// item, the window's content), to an item not shown or not enabled, or behind the top-most modal
// popup that is open.
//
// A fall is forgiven while the application may still hand the focus on (KeyboardSupport's
// successor, a closing popup's FocusReturn, a view's Timer): it counts once it has outlived a few
// turns of the event loop and a few frames when the next key reaches the window, or when the
// test asks (`check`), with the window active and no popup opening or closing. Each fault names the control that lost the focus
// and where the focus lies.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

class FocusWatch final : public QObject
{
public:
    explicit FocusWatch(QQuickWindow *window);
    ~FocusWatch() override;
    FocusWatch(const FocusWatch &) = delete;
    FocusWatch &operator=(const FocusWatch &) = delete;

    // Handles what is ready to run, judges a fall still open, and gives every fault found so far
    // (and forgets them).
    QStringList check();

    // Where the focus lies now when that is nowhere the user sees it; empty when a shown, enabled
    // control that takes Tab holds it (inside the top-most open modal popup, where one is open).
    static QString astray(QQuickWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged();
    void holderChanged();
    void fell();
    void judge(bool atKey);

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_holder;
    QString m_holderName;
    QList<QMetaObject::Connection> m_watches;
    QMetaObject::Connection m_focusConnection;
    // The control whose focus fell, while the fall is open, and the loop's turn it fell in.
    QString m_fallen;
    quint64 m_fellAt = 0;
    quint64 m_turns = 0;
    quint64 m_fellAtFrame = 0;
    quint64 m_frames = 0;
    QStringList m_faults;
};
