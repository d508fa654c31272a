#include "focus_watch.h"

#include "screen_audit.h"
#include "wait.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace {

// The turns of the event loop a fall is given to mend itself before a key counts it: a successor
// is handed the focus on the next turn, a closing popup gives it back within one or two.
constexpr quint64 kTurnsToMend = 3;
// And the frames: a view's Timer (even of no interval) and its transitions run with them.
constexpr quint64 kFramesToMend = 3;

// The popups' own items in the window's overlay, in paint order.
QList<QQuickItem *> popupItems(QQuickWindow *window)
{
    QList<QQuickItem *> items;
    for (QQuickItem *layer : window->contentItem()->childItems())
        if (layer->inherits("QQuickOverlay"))
            for (QQuickItem *item : layer->childItems())
                if (item->inherits("QQuickPopupItem") && item->parent())
                    items.append(item);
    std::stable_sort(items.begin(), items.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return items;
}

// A popup opens or closes: its state and what it shows differ (a drawer shows its item until it
// has slid out).
bool popupMoving(QQuickWindow *window)
{
    for (QObject *popup : window->findChildren<QObject *>())
        if (popup->inherits("QQuickPopup") && popup->property("opened").toBool() != popup->property("visible").toBool())
            return true;
    for (const QQuickItem *item : popupItems(window))
        if (item->isVisible() != item->parent()->property("opened").toBool())
            return true;
    return false;
}

// The item of the top-most modal popup open in `window`.
QQuickItem *topModal(QQuickWindow *window)
{
    QQuickItem *top = nullptr;
    for (QQuickItem *item : popupItems(window))
        if (item->isVisible() && item->parent()->property("modal").toBool() && item->parent()->property("opened").toBool())
            top = item;
    return top;
}

// Whether `item` stands in an open popup painted above `modal` (a menu a modal popup opened).
bool inPopupAbove(QQuickWindow *window, const QQuickItem *modal, const QQuickItem *item)
{
    const QList<QQuickItem *> items = popupItems(window);
    for (qsizetype at = items.indexOf(modal) + 1; at > 0 && at < items.size(); ++at)
        if (items[at]->isVisible() && (items[at] == item || items[at]->isAncestorOf(item)))
            return true;
    return false;
}

// An item as `describe` names it; a popup's own item by its popup's name.
QString named(const QQuickItem *item)
{
    if (item->inherits("QQuickPopupItem") && item->parent())
        return QStringLiteral("the item of popup '%1'").arg(item->parent()->objectName());
    return screen_audit::describe(item);
}

} // namespace

FocusWatch::FocusWatch(QQuickWindow *window) : m_window(window)
{
    window->installEventFilter(this);
    m_focusConnection = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusWatch::focusChanged);
    // A view's Timer and its transitions move with the frames: the frames drawn since a fall count too.
    connect(window, &QQuickWindow::frameSwapped, this, [this] { ++m_frames; }, Qt::QueuedConnection);
    focusChanged();
}

FocusWatch::~FocusWatch()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

QString FocusWatch::astray(QQuickWindow *window)
{
    if (!window || !window->isActive())
        return {};
    QQuickItem *item = window->activeFocusItem();
    if (!item)
        return QStringLiteral("nothing");
    if (QQuickItem *modal = topModal(window); modal && modal != item && !modal->isAncestorOf(item)
                                               && !inPopupAbove(window, modal, item))
        return QStringLiteral("%1, behind the open %2").arg(named(item), named(modal));
    if (!item->isVisible())
        return QStringLiteral("%1, which is not shown").arg(named(item));
    if (!item->isEnabled())
        return QStringLiteral("%1, which is disabled").arg(named(item));
    // The Tab stop that holds the focus: the item, or a box round it that works it by keys (a
    // list view whose current row has the focus), up to the popup or the screen it stands in.
    for (QQuickItem *stop = item; stop && stop != window->contentItem() && !stop->inherits("QQuickPopupItem"); stop = stop->parentItem())
        if (stop->activeFocusOnTab())
            return {};
    return QStringLiteral("%1, which takes no Tab").arg(named(item));
}

void FocusWatch::focusChanged()
{
    if (!m_window)
        return;
    QQuickItem *item = m_window->activeFocusItem();
    if (item && item != m_holder && astray(m_window).isEmpty()) {
        for (const QMetaObject::Connection &watch : std::as_const(m_watches))
            disconnect(watch);
        m_holder = item;
        m_holderName = screen_audit::describe(item);
        // A control hidden or disabled keeps the focus it had: its going is seen here.
        m_watches = {connect(item, &QQuickItem::visibleChanged, this, &FocusWatch::holderChanged),
                     connect(item, &QQuickItem::enabledChanged, this, &FocusWatch::holderChanged),
                     connect(item, &QObject::destroyed, this, &FocusWatch::holderChanged)};
        m_fallen.clear();
        return;
    }
    holderChanged();
}

void FocusWatch::holderChanged()
{
    if (!m_window || m_holderName.isEmpty())
        return;
    if (astray(m_window).isEmpty()) {
        m_fallen.clear();
        return;
    }
    if (!m_fallen.isEmpty())
        return;
    m_fallen = m_holderName;
    m_fellAt = m_turns;
    m_fellAtFrame = m_frames;
    fell();
}

// Counts the loop's turns while a fall is open: each posted call runs on a later pass of the
// posted events than the one that posted it.
void FocusWatch::fell()
{
    if (m_fallen.isEmpty())
        return;
    // A popup on its way in or out hands the focus on once it stands (a menu marks its first
    // entry when it has opened): the turns and frames count from then.
    if (m_window && popupMoving(m_window)) {
        m_fellAt = m_turns;
        m_fellAtFrame = m_frames;
        QTimer::singleShot(10, this, [this] { fell(); });
        return;
    }
    if (m_turns - m_fellAt >= kTurnsToMend)
        return;
    QMetaObject::invokeMethod(
        this, [this] {
            ++m_turns;
            fell();
        },
        Qt::QueuedConnection);
}

void FocusWatch::judge(bool atKey)
{
    if (m_fallen.isEmpty() || !m_window || !m_window->isActive() || popupMoving(m_window))
        return;
    if (atKey && (m_turns - m_fellAt < kTurnsToMend || m_frames - m_fellAtFrame < kFramesToMend))
        return;
    const QString where = astray(m_window);
    if (!where.isEmpty())
        m_faults.append(QStringLiteral("%1 lost the focus to %2").arg(m_fallen, where));
    // Reported once: the next control to take the focus is watched from there.
    m_fallen.clear();
    m_holderName.clear();
    m_holder.clear();
}

bool FocusWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::KeyPress)
        judge(true);
    return false;
}

QStringList FocusWatch::check()
{
    handleEvents();
    judge(false);
    return std::exchange(m_faults, {});
}
