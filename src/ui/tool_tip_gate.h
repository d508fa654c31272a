#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Placed once in a window, keeps its tooltips to one at a time, each for a while, never after its
// control is gone. Whichever way a tip is made (a control's attached ToolTip, a PlacedToolTip):
// - one tip shows: that of the control the keyboard is on, else the one shown last; one under the
//   pointer and one under the focus do not stand side by side;
// - a tip that asks for no timeout closes after kTipMs, like the kit's PlacedToolTip, so a tip
//   given back with the focus (a menu closed over its button) does not stay over the screen; the
//   pointer or the focus coming to its control anew shows it again;
// - a tip whose control is hidden (its panel closed, its page left) or destroyed closes.
class ToolTipGate : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ToolTipGate(QQuickItem *parent = nullptr);

    static constexpr int kTipMs = 4000;

    // Applies the rules above to the tips of `window` as they show now; `shownBefore` are the tips
    // that showed at the last look, the oldest first, and become those that show after it.
    static void enforce(QQuickWindow *window, QList<QPointer<QObject>> &shownBefore);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void attach(QQuickWindow *window);

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frameConnection;
    QList<QPointer<QObject>> m_shown;
};
