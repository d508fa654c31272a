/*
 * Moves the keyboard focus to one chosen control while the item is visible and drops it on hiding.
 * A new control, a change of visibility and the end of loading all lead to shownChanged, which
 * reads the current state. Keys then climb from the focused child to event and keyPressEvent,
 * which stop them here.
 */
#include "ui/screen_prompt.h"

#include <QKeyEvent>
#include <QQuickWindow>

ScreenPrompt::ScreenPrompt(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
}

void ScreenPrompt::setDefaultControl(QQuickItem *control)
{
    if (m_defaultControl == control)
        return;
    m_defaultControl = control;
    emit defaultControlChanged();
    // Before loading completes the control is only stored; componentComplete then makes the first
    // call, once the initial properties are set.
    if (isComponentComplete() && isVisible())
        shownChanged();
}

bool ScreenPrompt::popupHoldsTheKeyboard(const QQuickWindow *window)
{
    // A null window, or one without a focused item, skips the loop and gives false.
    for (const QQuickItem *item = window ? window->activeFocusItem() : nullptr; item; item = item->parentItem())
        if (item->inherits("QQuickPopupItem"))
            return true;
    return false;
}

bool ScreenPrompt::event(QEvent *event)
{
    // Sent up from the focused control before any shortcut of the window may fire: accepted, the
    // key comes to the control as a key press instead.
    if (event->type() == QEvent::ShortcutOverride && isVisible()) {
        event->accept();
        return true;
    }
    return QQuickItem::event(event);
}

void ScreenPrompt::keyPressEvent(QKeyEvent *event)
{
    if (!isVisible() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    event->accept();
    // Holding Escape down emits once, as repeats are swallowed.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat())
        emit escapePressed();
}

void ScreenPrompt::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && isComponentComplete())
        shownChanged();
}

void ScreenPrompt::componentComplete()
{
    QQuickItem::componentComplete();
    if (isVisible())
        shownChanged();
}

void ScreenPrompt::shownChanged()
{
    if (!m_defaultControl)
        return;
    if (!isVisible()) {
        m_defaultControl->setFocus(false);
        return;
    }
    // Marks the control within its focus scope only; forceActiveFocus below also activates the
    // enclosing scopes, which would take the keyboard from an open popup.
    m_defaultControl->setFocus(true);
    if (!popupHoldsTheKeyboard(window()))
        m_defaultControl->forceActiveFocus(Qt::TabFocusReason);
}
