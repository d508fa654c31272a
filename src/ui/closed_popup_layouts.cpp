#include "ui/closed_popup_layouts.h"

#include <QEvent>
#include <QList>
#include <QSet>

namespace {

// The item a popup shows its content in (the popup item), found through its content or its
// background, which it holds; null when it has neither.
QQuickItem *popupItemOf(QObject *popup)
{
    for (const char *part : {"contentItem", "background"}) {
        if (auto *item = popup->property(part).value<QQuickItem *>(); item && item->parentItem())
            return item->parentItem();
    }
    return nullptr;
}

// Every popup declared among the objects of `item` and of the items below it, and below their
// popup items in turn.
void collectPopups(QQuickItem *item, QList<QObject *> &popups, QSet<QObject *> &seen)
{
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickPopup") && !seen.contains(child)) {
            seen.insert(child);
            popups.append(child);
            if (QQuickItem *shown = popupItemOf(child); shown && shown->window() == nullptr)
                collectPopups(shown, popups, seen);
        }
    }
    for (QQuickItem *child : item->childItems())
        collectPopups(child, popups, seen);
}

// The layouts at and below `item`, each after the layouts inside it.
void polishLayouts(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems())
        polishLayouts(child);
    if (item->inherits("QQuickLayout"))
        item->ensurePolished();
}

} // namespace

ClosedPopupLayouts::ClosedPopupLayouts(QQuickItem *parent) : QQuickItem(parent) {}

void ClosedPopupLayouts::refresh(QQuickWindow *window)
{
    if (!window || !window->contentItem())
        return;
    QList<QObject *> popups;
    QSet<QObject *> seen;
    collectPopups(window->contentItem(), popups, seen);
    for (QObject *popup : std::as_const(popups)) {
        QQuickItem *shown = popupItemOf(popup);
        if (shown && shown->window() == nullptr)
            polishLayouts(shown);
    }
}

void ClosedPopupLayouts::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        attach(value.window);
    QQuickItem::itemChange(change, value);
}

void ClosedPopupLayouts::attach(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool ClosedPopupLayouts::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        refresh(m_window);
    return QQuickItem::eventFilter(watched, event);
}
