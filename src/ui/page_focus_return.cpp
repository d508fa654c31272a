#include "ui/page_focus_return.h"

#include <QQuickWindow>

#include <algorithm>

PageFocusReturn::PageFocusReturn(QObject *parent) : QObject(parent) {}

void PageFocusReturn::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    m_openers.clear();
    m_returning.clear();
    m_current.clear();
    attach(view ? view->window() : nullptr);
    if (view) {
        connect(view, &QQuickItem::windowChanged, this, &PageFocusReturn::attach);
        // The StackView's own signals, by name: its class is private to Qt.
        connect(view, SIGNAL(currentItemChanged()), this, SLOT(currentChanged()));
        connect(view, SIGNAL(busyChanged()), this, SLOT(busyChanged()));
        currentChanged();
    }
    emit viewChanged();
}

QQuickItem *PageFocusReturn::openerOf(const QQuickItem *page) const
{
    for (const auto &[shown, opener] : m_openers)
        if (shown == page)
            return opener;
    return nullptr;
}

void PageFocusReturn::attach(QQuickWindow *window)
{
    if (m_window == window)
        return;
    disconnect(m_focusConnection);
    m_window = window;
    if (window)
        m_focusConnection = connect(window, &QQuickWindow::activeFocusItemChanged, this, &PageFocusReturn::focusChanged);
}

void PageFocusReturn::focusChanged()
{
    QQuickItem *item = m_window ? m_window->activeFocusItem() : nullptr;
    auto *page = m_view ? m_view->property("currentItem").value<QQuickItem *>() : nullptr;
    if (!item || !page || !page->isAncestorOf(item) || !item->activeFocusOnTab() || !item->isVisible() || !item->isEnabled())
        return;
    for (auto &[shown, opener] : m_openers)
        if (shown == page) {
            opener = item;
            return;
        }
    m_openers.append(std::pair(QPointer<QQuickItem>(page), QPointer<QQuickItem>(item)));
}

void PageFocusReturn::currentChanged()
{
    m_openers.removeIf([](const auto &entry) { return entry.first.isNull(); });
    auto *page = m_view ? m_view->property("currentItem").value<QQuickItem *>() : nullptr;
    if (!page || page == m_current)
        return;
    m_current = page;
    const bool shownBefore = std::any_of(m_openers.cbegin(), m_openers.cend(), [page](const auto &entry) { return entry.first == page; });
    if (!shownBefore) {
        m_openers.append(std::pair(QPointer<QQuickItem>(page), QPointer<QQuickItem>()));
        m_returning.clear();
        return;
    }
    // The page above it went. Its activation runs as the view comes to rest (at once without a
    // transition, in this turn), and the control takes the keyboard back after it.
    m_returning = page;
    if (!m_view->property("busy").toBool())
        QMetaObject::invokeMethod(this, &PageFocusReturn::giveBack, Qt::QueuedConnection);
}

void PageFocusReturn::busyChanged()
{
    if (m_view && !m_view->property("busy").toBool())
        giveBack();
}

void PageFocusReturn::giveBack()
{
    QPointer<QQuickItem> page = std::exchange(m_returning, nullptr);
    if (!page || !m_view || !m_window || page != m_view->property("currentItem").value<QQuickItem *>())
        return;
    // A popup that opened meanwhile keeps the keyboard.
    QQuickItem *holder = m_window->activeFocusItem();
    for (QQuickItem *up = holder; up; up = up->parentItem())
        if (up->inherits("QQuickPopupItem"))
            return;
    QQuickItem *opener = openerOf(page);
    if (opener && page->isAncestorOf(opener) && opener->isVisible() && opener->isEnabled()) {
        opener->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    // The opener is gone: where the page's activation left the keyboard on no control of it (on
    // the page itself, or on the view), its first control takes it.
    if (holder && holder != page && holder != m_view && page->isAncestorOf(holder))
        return;
    if (QQuickItem *first = page->nextItemInFocusChain(true); first && page->isAncestorOf(first))
        first->forceActiveFocus(Qt::TabFocusReason);
}
