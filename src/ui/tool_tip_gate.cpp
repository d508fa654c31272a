#include "ui/tool_tip_gate.h"

#include <QQuickWindow>

ToolTipGate::ToolTipGate(QQuickItem *parent) : QQuickItem(parent) {}

void ToolTipGate::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        attach(value.window);
}

void ToolTipGate::attach(QQuickWindow *window)
{
    if (m_window == window)
        return;
    disconnect(m_frameConnection);
    m_window = window;
    m_shown.clear();
    // Before each frame is drawn: a tip opened since the last one is judged before it shows.
    if (window)
        m_frameConnection = connect(window, &QQuickWindow::afterAnimating, this, [this] { enforce(m_window, m_shown); });
}

namespace {

// The tips shown now, each by its popup (a ToolTip's item lies in the window's overlay).
QList<QObject *> shownTips(QQuickWindow *window)
{
    QList<QObject *> tips;
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    for (QQuickItem *layer : root->childItems()) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem *item : layer->childItems()) {
            QObject *popup = item->parent();
            if (item->inherits("QQuickPopupItem") && popup && popup->inherits("QQuickToolTip") && popup->property("visible").toBool())
                tips.append(popup);
        }
    }
    return tips;
}

// The control a tip names: its parent item, the item it is declared in or that the shared tip of
// the attached ToolTips was shown for.
bool controlGone(const QObject *tip)
{
    const auto *control = tip->property("parent").value<QQuickItem *>();
    return !control || !control->isVisible();
}

} // namespace

void ToolTipGate::enforce(QQuickWindow *window, QList<QPointer<QObject>> &shownBefore)
{
    if (!window)
        return;
    QList<QObject *> shown = shownTips(window);
    for (QObject *tip : std::as_const(shown))
        if (controlGone(tip))
            QMetaObject::invokeMethod(tip, "close");
    shown.removeIf(controlGone);
    shownBefore.removeIf([&](const QPointer<QObject> &tip) { return !tip || !shown.contains(tip.data()); });
    // The newest first: those that were not shown at the last look.
    QObject *newest = nullptr;
    for (QObject *tip : std::as_const(shown))
        if (!shownBefore.contains(tip))
            newest = tip;
    if (!newest && !shownBefore.isEmpty())
        newest = shownBefore.last();
    // The tip of the control the keyboard is on wins over one under the pointer.
    for (QObject *tip : std::as_const(shown))
        if (const auto *control = tip->property("parent").value<QQuickItem *>(); control && control->hasActiveFocus())
            newest = tip;
    QList<QPointer<QObject>> kept;
    for (QObject *tip : std::as_const(shown)) {
        if (tip != newest) {
            QMetaObject::invokeMethod(tip, "close");
            continue;
        }
        if (tip->property("timeout").toInt() <= 0)
            tip->setProperty("timeout", kTipMs);
        kept.append(tip);
    }
    shownBefore = kept;
}
