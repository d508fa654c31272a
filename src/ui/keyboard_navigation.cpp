#include "ui/keyboard_navigation.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QScopedValueRollback>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// A line is a tenth of the viewport; a page keeps one line of the last page in view.
double lineStep(const ScrollAxis &axis)
{
    return std::max(1.0, axis.viewport / 10);
}

bool isFlickable(const QQuickItem *item)
{
    return item && item->inherits("QQuickFlickable");
}

double number(const QObject *object, const char *name)
{
    return object->property(name).toDouble();
}

// One axis of a Flickable (or ListView), from its QML properties.
ScrollAxis axisOf(const QQuickItem *flickable, bool vertical)
{
    ScrollAxis axis;
    if (vertical) {
        axis.offset = number(flickable, "contentY");
        axis.viewport = flickable->height();
        axis.minOffset = number(flickable, "originY") - number(flickable, "topMargin");
        axis.maxOffset = number(flickable, "originY") + number(flickable, "contentHeight") + number(flickable, "bottomMargin") - axis.viewport;
    } else {
        axis.offset = number(flickable, "contentX");
        axis.viewport = flickable->width();
        axis.minOffset = number(flickable, "originX") - number(flickable, "leftMargin");
        axis.maxOffset = number(flickable, "originX") + number(flickable, "contentWidth") + number(flickable, "rightMargin") - axis.viewport;
    }
    axis.maxOffset = std::max(axis.minOffset, axis.maxOffset);
    return axis;
}

bool isActivationKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isPressKey(int key)
{
    return isActivationKey(key) || key == Qt::Key_Space;
}

bool answersLongPress(const QQuickItem *button)
{
    return button->property("longPressByKey").toBool();
}

QQuickItem *rowAt(QQuickItem *listView, int index)
{
    QQuickItem *row = nullptr;
    if (index >= 0)
        QMetaObject::invokeMethod(listView, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

int indexAt(QQuickItem *listView, double y)
{
    int index = -1;
    const double x = number(listView, "contentX") + listView->width() / 2;
    QMetaObject::invokeMethod(listView, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, x), Q_ARG(qreal, y));
    return index;
}

// A page key's step through a ListView ends at the edge of the row the page's edge cuts, when
// that is short of `target` (a page less a line): Page Down shows that row (or, none cut, the next
// one) from its top, Page Up from its foot, so that every row no taller than the view is read
// whole on one page or the next. Other keys and views keep `target`.
double pageToRowEdge(QQuickItem *listView, int key, Qt::KeyboardModifiers modifiers, const ScrollAxis &axis, double target)
{
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const bool down = (key == Qt::Key_PageDown && mods == Qt::NoModifier) || (key == Qt::Key_Space && mods == Qt::NoModifier);
    const bool up = (key == Qt::Key_PageUp && mods == Qt::NoModifier) || (key == Qt::Key_Space && mods == Qt::ShiftModifier);
    if (!listView->inherits("QQuickListView") || !(down || up))
        return target;
    const double top = axis.offset;
    const double bottom = axis.offset + axis.viewport;
    const int edge = indexAt(listView, down ? bottom - 0.5 : top + 0.5);
    QQuickItem *row = rowAt(listView, edge);
    if (row && (down ? row->y() + row->height() <= bottom + 0.5 : row->y() >= top - 0.5))
        row = rowAt(listView, edge + (down ? 1 : -1)); // the edge cuts no row: the one beyond it
    if (!row)
        return target;
    const double aligned = down ? row->y() : row->y() + row->height() - axis.viewport;
    // Never back, nor short of a step (a row as tall as the view, or taller, gets the whole page).
    if (down ? aligned > top + 0.5 && aligned < target : aligned < top - 0.5 && aligned > target)
        return std::clamp(aligned, axis.minOffset, axis.maxOffset);
    return target;
}

} // namespace

std::optional<double> keyScrollOffset(int key, Qt::KeyboardModifiers modifiers, const ScrollAxis &axis)
{
    if (axis.maxOffset <= axis.minOffset || axis.viewport <= 0)
        return std::nullopt;
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const double line = lineStep(axis);
    const double page = std::max(line, axis.viewport - line);
    double target = axis.offset;
    if (mods == Qt::NoModifier || mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Home: target = axis.minOffset; break;
        case Qt::Key_End: target = axis.maxOffset; break;
        default:
            if (mods != Qt::NoModifier)
                return std::nullopt;
            switch (key) {
            case Qt::Key_Up: target -= line; break;
            case Qt::Key_Down: target += line; break;
            case Qt::Key_PageUp: target -= page; break;
            case Qt::Key_PageDown:
            case Qt::Key_Space: target += page; break;
            default: return std::nullopt;
            }
        }
    } else if (mods == Qt::ShiftModifier && key == Qt::Key_Space) {
        target -= page;
    } else {
        return std::nullopt;
    }
    return std::clamp(target, axis.minOffset, axis.maxOffset);
}

std::optional<double> revealOffset(double start, double end, double margin, const ScrollAxis &axis)
{
    if (axis.viewport <= 0)
        return std::nullopt;
    const double from = start - margin;
    const double to = end + margin;
    double target = axis.offset;
    // Taller than the viewport: show its start.
    if (from < axis.offset || to - from > axis.viewport)
        target = from;
    else if (to > axis.offset + axis.viewport)
        target = to - axis.viewport;
    target = std::clamp(target, axis.minOffset, axis.maxOffset);
    if (target == axis.offset)
        return std::nullopt;
    return target;
}

KeyboardNavigation::KeyboardNavigation(QObject *parent) : QObject(parent) {}

bool KeyboardNavigation::scroll(QQuickItem *flickable, int key, int modifiers) const
{
    if (!isFlickable(flickable))
        return false;
    const ScrollAxis axis = axisOf(flickable, true);
    const std::optional<double> target = keyScrollOffset(key, Qt::KeyboardModifiers(modifiers), axis);
    if (!target)
        return false;
    QMetaObject::invokeMethod(flickable, "cancelFlick");
    flickable->setProperty("contentY", pageToRowEdge(flickable, key, Qt::KeyboardModifiers(modifiers), axis, *target));
    return true;
}

void KeyboardNavigation::reveal(QQuickItem *item) const
{
    revealInScrollViews(item);
}

void revealInScrollViews(QQuickItem *item)
{
    if (!item)
        return;
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (!isFlickable(view))
            continue;
        auto *content = view->property("contentItem").value<QQuickItem *>();
        if (!content || !content->isAncestorOf(item))
            continue;
        const QRectF rect = item->mapRectToItem(content, item->boundingRect());
        // A view that snaps to its pages (the review's) moves only to bring the item in: a
        // margin round it would leave the page off its place.
        const bool snaps = view->property("snapMode").toInt() != 0;
        for (const bool vertical : {true, false}) {
            const ScrollAxis axis = axisOf(view, vertical);
            const double margin = snaps ? 0.0 : std::min(axis.viewport / 10, 24.0);
            std::optional<double> target = vertical ? revealOffset(rect.top(), rect.bottom(), margin, axis)
                                                    : revealOffset(rect.left(), rect.right(), margin, axis);
            // The view's first control brings the view's start into view with it, and its last
            // the end, where the control stays in view so: the title above a first field, or the
            // lines below a last button, are read too. Where the view holds the whole Tab chain,
            // the chain comes round inside it: the control before the first stands below it.
            if (vertical) {
                const auto neighbourInView = [&](const QQuickItem *other, bool later) {
                    if (!other || other == item || !content->isAncestorOf(other))
                        return false;
                    const double top = other->mapRectToItem(content, other->boundingRect()).top();
                    return later ? top >= rect.top() : top <= rect.top();
                };
                if (!neighbourInView(item->nextItemInFocusChain(false), false) && rect.bottom() + margin <= axis.minOffset + axis.viewport)
                    target = axis.minOffset;
                else if (!neighbourInView(item->nextItemInFocusChain(true), true) && rect.top() - margin >= axis.maxOffset)
                    target = axis.maxOffset;
                if (target && *target == axis.offset)
                    target.reset();
            }
            if (target)
                view->setProperty(vertical ? "contentY" : "contentX", *target);
        }
    }
}

bool KeyboardNavigation::moveThroughList(QQuickItem *listView, int key, int modifiers) const
{
    if (!isFlickable(listView) || !listView->property("currentIndex").isValid())
        return false;
    const int count = listView->property("count").toInt();
    const int current = listView->property("currentIndex").toInt();
    const Qt::KeyboardModifiers mods = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    if (count == 0)
        return false;
    const auto makeCurrent = [listView](int index) {
        listView->setProperty("currentIndex", index);
        revealInScrollViews(listView->property("currentItem").value<QQuickItem *>());
    };
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier) {
        const bool down = key == Qt::Key_Down;
        const ScrollAxis axis = axisOf(listView, true);
        auto *item = listView->property("currentItem").value<QQuickItem *>();
        auto *content = listView->property("contentItem").value<QQuickItem *>();
        if (item && content && current >= 0) {
            const QRectF rect = item->mapRectToItem(content, item->boundingRect());
            const double hiddenBelow = rect.bottom() - (axis.offset + axis.viewport);
            const double hiddenAbove = axis.offset - rect.top();
            const double hidden = down ? hiddenBelow : hiddenAbove;
            if (hidden > 0.5) {
                const double step = std::min(lineStep(axis), hidden);
                listView->setProperty("contentY", std::clamp(axis.offset + (down ? step : -step), axis.minOffset, axis.maxOffset));
                return true;
            }
        }
        const int next = std::clamp(current < 0 ? 0 : current + (down ? 1 : -1), 0, count - 1);
        makeCurrent(next);
        return true;
    }
    const ScrollAxis axis = axisOf(listView, true);
    const std::optional<double> target = keyScrollOffset(key, Qt::KeyboardModifiers(modifiers), axis);
    if (key == Qt::Key_Space || (!target && key != Qt::Key_Home && key != Qt::Key_End))
        return false;
    if (target) {
        QMetaObject::invokeMethod(listView, "cancelFlick");
        listView->setProperty("contentY", pageToRowEdge(listView, key, Qt::KeyboardModifiers(modifiers), axis, *target));
    }
    // The card at the edge the view moved towards becomes current, or the one next to it where
    // that one is cut by the edge and its neighbour stands whole in view.
    const bool towardsEnd = key == Qt::Key_End || key == Qt::Key_PageDown;
    const double shown = listView->property("contentY").toDouble();
    int index = -1;
    if (key == Qt::Key_Home)
        index = 0;
    else if (key == Qt::Key_End)
        index = count - 1;
    else {
        index = indexAt(listView, towardsEnd ? shown + listView->height() - 1 : shown + 1);
        const auto wholeInView = [&](int at) {
            const QQuickItem *card = rowAt(listView, at);
            return card && card->y() >= shown && card->y() + card->height() <= shown + listView->height();
        };
        const int inner = index + (towardsEnd ? -1 : 1);
        if (index >= 0 && !wholeInView(index) && inner >= 0 && inner < count && wholeInView(inner))
            index = inner;
    }
    if (index >= 0 && index != current) {
        listView->setProperty("currentIndex", index);
        // The view stays a page on: a ListView draws its current item whole into view, and a card
        // cut by the edge (or taller than the view) would take it past content never shown.
        listView->setProperty("contentY", shown);
    }
    return true;
}

bool KeyboardNavigation::holdsTabStop(QQuickItem *region) const
{
    QQuickItem *first = region ? region->nextItemInFocusChain(true) : nullptr;
    return first && region->isAncestorOf(first);
}

bool KeyboardNavigation::focusInto(QQuickItem *region, bool backwards) const
{
    if (!holdsTabStop(region))
        return false;
    QQuickItem *first = region->nextItemInFocusChain(true);
    QQuickItem *target = first;
    if (backwards) {
        // The chain is a ring: it comes back to the first control at the latest.
        for (QQuickItem *next = first->nextItemInFocusChain(true); next && next != first && region->isAncestorOf(next);
             next = next->nextItemInFocusChain(true))
            target = next;
    }
    target->forceActiveFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

bool KeyboardNavigation::moveFocusInList(QQuickItem *list, int key, int modifiers) const
{
    if (!list || !list->window() || (key != Qt::Key_Up && key != Qt::Key_Down) ||
        Qt::KeyboardModifiers(modifiers) != Qt::NoModifier)
        return false;
    QQuickItem *focused = list->window()->activeFocusItem();
    if (!focused || !list->isAncestorOf(focused))
        return false;
    // The list's controls in Tab order, from its first: the chain is a ring and may close inside
    // the list (a popup's), so the walk stops where it began or where it leaves the list.
    QList<QQuickItem *> controls;
    for (QQuickItem *item = list->nextItemInFocusChain(true); item && list->isAncestorOf(item) && !controls.contains(item);
         item = item->nextItemInFocusChain(true))
        controls.append(item);
    qsizetype at = controls.indexOf(focused);
    for (QQuickItem *item = focused; at < 0 && item && item != list; item = item->parentItem())
        at = controls.indexOf(item); // the focus inside one of the controls
    const qsizetype to = at + (key == Qt::Key_Down ? 1 : -1);
    if (at >= 0 && to >= 0 && to < controls.size()) {
        controls[to]->forceActiveFocus(key == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        revealInScrollViews(controls[to]);
    }
    return true;
}

KeyboardSupport::KeyboardSupport(QQuickItem *parent) : QQuickItem(parent)
{
    m_holdTimer.setSingleShot(true);
    connect(&m_holdTimer, &QTimer::timeout, this, &KeyboardSupport::holdReached);
    m_releaseTimer.setSingleShot(true);
    connect(&m_releaseTimer, &QTimer::timeout, this, &KeyboardSupport::releaseHeldBack);
}

void KeyboardSupport::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        attach(value.window);
    QQuickItem::itemChange(change, value);
}

void KeyboardSupport::attach(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_focusConnection);
    }
    m_window = window;
    m_pressed.clear();
    m_holdTimer.stop();
    m_releaseTimer.stop();
    m_release.reset();
    m_lastRelease.reset();
    m_downKey = 0;
    m_holdDue = false;
    if (!window)
        return;
    window->installEventFilter(this);
    m_focusConnection = connect(window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardSupport::focusChanged);
}

void KeyboardSupport::focusChanged()
{
    if (!m_window)
        return;
    QQuickItem *item = m_window->activeFocusItem();
    if (m_keyboardLast)
        markAsKeyboardFocus(item);
    revealInScrollViews(item);
    if (item && item->activeFocusOnTab()) {
        if (m_holder != item) {
            for (const QMetaObject::Connection &watch : std::as_const(m_holderWatches))
                disconnect(watch);
            // A control hidden or disabled keeps the focus it had: its going is seen here.
            m_holderWatches = {connect(item, &QQuickItem::visibleChanged, this, &KeyboardSupport::holderChanged),
                               connect(item, &QQuickItem::enabledChanged, this, &KeyboardSupport::holderChanged),
                               connect(item, &QObject::destroyed, this, &KeyboardSupport::holderChanged)};
        }
        m_holder = item;
        m_holderName = item->objectName();
        m_holderPath.clear();
        // Inside a popup, the popup itself (the parent of its item in the overlay) may name one.
        for (QQuickItem *up = item; up; up = up->parentItem()) {
            m_holderPath.append(up);
            if (up->inherits("QQuickPopupItem") && up->parent())
                m_holderPath.append(up->parent());
        }
        return;
    }
    // The control that held the focus lost it to no control: perhaps it went away. Whether it did,
    // and whether a control took the focus meanwhile, is judged once this turn's handlers ran (a
    // closing popup hands the focus back in the same turn).
    if (m_holder.isNull() && m_holderPath.isEmpty())
        return;
    holderChanged();
}

void KeyboardSupport::holderChanged()
{
    if (!m_handOnDue) {
        m_handOnDue = true;
        QMetaObject::invokeMethod(this, &KeyboardSupport::handFocusOn, Qt::QueuedConnection);
    }
}

namespace {

// An item that can take the focus now: shown, enabled and in `window`.
bool canTakeFocus(const QQuickItem *item, const QQuickWindow *window)
{
    return item && item->window() && (!window || item->window() == window) && item->isVisible() && item->isEnabled();
}

// The first item of `named` (an Item or a list of them) that can take the focus now.
QQuickItem *firstSuccessor(const QVariant &named, const QQuickWindow *window)
{
    QList<QObject *> candidates;
    if (named.canConvert<QJSValue>() && named.value<QJSValue>().isArray()) {
        const QJSValue list = named.value<QJSValue>();
        const int length = list.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < length; ++i)
            candidates.append(list.property(quint32(i)).toQObject());
    } else if (auto *single = named.value<QObject *>()) {
        candidates.append(single);
    } else {
        for (const QVariant &candidate : named.toList())
            candidates.append(candidate.value<QObject *>());
    }
    for (QObject *candidate : std::as_const(candidates))
        if (auto *successor = qobject_cast<QQuickItem *>(candidate); canTakeFocus(successor, window))
            return successor;
    return nullptr;
}

// The item of the top-most modal popup open in `window` (in the overlay's paint order), unless
// it is one of `gone` (the popup round the control that went away, closing).
QQuickItem *openModalAbove(QQuickWindow *window, const QList<QPointer<QObject>> &gone)
{
    QQuickItem *top = nullptr;
    for (QQuickItem *layer : window->contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        QList<QQuickItem *> items = layer->childItems();
        std::stable_sort(items.begin(), items.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        for (QQuickItem *item : std::as_const(items)) {
            const QObject *popup = item->parent();
            if (item->inherits("QQuickPopupItem") && item->isVisible() && popup && popup->property("modal").toBool() &&
                popup->property("opened").toBool())
                top = item;
        }
    }
    return top && !gone.contains(QPointer<QObject>(top)) ? top : nullptr;
}

// The distance between two boxes (0 where they touch or overlap).
double gapBetween(const QRectF &a, const QRectF &b)
{
    const double across = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
    const double down = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
    return std::hypot(across, down);
}

// The control next to `gone` in the Tab chain, before or after it, that can take the focus now:
// of the two, the one nearer on the screen (the one after it where both are as near). Null when
// neither is a control of the chain inside the same popup as `gone`.
QQuickItem *nearestInTabChain(QQuickItem *gone, QQuickWindow *window)
{
    const auto popupOf = [](const QQuickItem *item) -> const QQuickItem * {
        for (const QQuickItem *up = item; up; up = up->parentItem())
            if (up->inherits("QQuickPopupItem"))
                return up;
        return nullptr;
    };
    const QRectF goneBox = gone->mapRectToScene(QRectF(0, 0, gone->width(), gone->height()));
    QQuickItem *nearest = nullptr;
    double nearestGap = 0;
    for (const bool forward : {true, false}) {
        QQuickItem *candidate = gone->nextItemInFocusChain(forward);
        if (!candidate || candidate == gone || !candidate->activeFocusOnTab() || !canTakeFocus(candidate, window)
            || popupOf(candidate) != popupOf(gone))
            continue;
        const double gap = gapBetween(goneBox, candidate->mapRectToScene(QRectF(0, 0, candidate->width(), candidate->height())));
        if (!nearest || gap < nearestGap) {
            nearest = candidate;
            nearestGap = gap;
        }
    }
    return nearest;
}

// Whether `item` itself turned off (disabled or hidden) where it stands, the items round it still
// shown and enabled: a button that disables itself at the end of its range, not a page going away.
bool turnedOffInPlace(const QQuickItem *item, const QQuickWindow *window)
{
    const QQuickItem *parent = item ? item->parentItem() : nullptr;
    return parent && item->window() == window && canTakeFocus(parent, window) && !canTakeFocus(item, window);
}

// The nearest item round a gone control (destroyed, or hidden with the view round it, which goes
// soon) that is still there and shown, where a control of its name may be made in its place (a
// row of buttons made anew from its model). None inside a navigator: the page beneath may hold a
// control of the same name.
QQuickItem *placeOfTheGone(const QList<QPointer<QObject>> &path, const QQuickWindow *window)
{
    for (const QPointer<QObject> &up : path) {
        auto *around = qobject_cast<QQuickItem *>(up.data());
        if (!around || !canTakeFocus(around, window))
            continue;
        return around->inherits("QQuickStackView") ? nullptr : around;
    }
    return nullptr;
}

// Inside `around`, the one shown, enabled control of the Tab chain named `name`; null where there
// is none or several.
QQuickItem *standIn(QQuickItem *around, const QString &name, const QQuickWindow *window)
{
    if (!around || name.isEmpty())
        return nullptr;
    QList<QQuickItem *> found;
    const std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName() == name && child->activeFocusOnTab() && canTakeFocus(child, window))
                found.append(child);
            look(child);
        }
    };
    look(around);
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

bool KeyboardNavigation::handOn(const QVariant &successors) const
{
    QQuickItem *successor = firstSuccessor(successors, nullptr);
    if (!successor)
        return false;
    successor->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

bool KeyboardNavigation::focusNamed(QQuickItem *region, const QString &name) const
{
    QQuickItem *control = region ? standIn(region, name, region->window()) : nullptr;
    if (!control)
        return false;
    control->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

void KeyboardSupport::handFocusOn()
{
    m_handOnDue = false;
    if (!m_window)
        return;
    QQuickItem *now = m_window->activeFocusItem();
    // A control holds the focus (it came back, or an answer led to one): nothing went astray.
    if (canTakeFocus(m_holder, m_window) || (now && now->activeFocusOnTab() && canTakeFocus(now, m_window)))
        return;
    // A modal popup still open (another question asked beside the one answered) keeps the
    // keyboard inside: the focus goes back to the control it held there, else its first one.
    if (QQuickItem *modal = openModalAbove(m_window, m_holderPath)) {
        QQuickItem *inside = modal;
        while (inside->isFocusScope() && inside->scopedFocusItem())
            inside = inside->scopedFocusItem();
        if (!inside->activeFocusOnTab() || !canTakeFocus(inside, m_window)) {
            inside = modal->nextItemInFocusChain(true);
            if (!inside || !modal->isAncestorOf(inside) || !canTakeFocus(inside, m_window))
                return;
        }
        m_holder.clear();
        m_holderPath.clear();
        inside->forceActiveFocus(m_keyboardLast ? Qt::TabFocusReason : Qt::OtherFocusReason);
        return;
    }
    // A popup opened meanwhile holds the keyboard.
    for (QQuickItem *up = now; up; up = up->parentItem())
        if (up->inherits("QQuickPopupItem") && !m_holderPath.contains(QPointer<QObject>(up)))
            return;
    QQuickItem *successor = nullptr;
    for (const QPointer<QObject> &up : std::as_const(m_holderPath)) {
        if (up && (successor = firstSuccessor(up->property("focusSuccessor"), m_window)))
            break;
    }
    // Else the item the focus fell to, or one round it, may name one (a bar whose dialog closed).
    for (QQuickItem *up = now; !successor && up; up = up->parentItem())
        successor = firstSuccessor(up->property("focusSuccessor"), m_window);
    // Else a control that turned itself off where it stands hands the focus to its nearest
    // neighbour in the Tab chain (the other of two zoom buttons, the next step's button).
    if (!successor && turnedOffInPlace(m_holder, m_window))
        successor = nearestInTabChain(m_holder, m_window);
    // Else one gone with the row round it (made anew from its model) hands it to the control of
    // its name made in its place.
    if (!successor && !canTakeFocus(m_holder, m_window))
        successor = standIn(placeOfTheGone(m_holderPath, m_window), m_holderName, m_window);
    m_holder.clear();
    m_holderPath.clear();
    if (successor)
        successor->forceActiveFocus(m_keyboardLast ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

bool KeyboardSupport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::KeyPress: m_keyboardLast = true; break;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress: m_keyboardLast = false; break;
        default: break;
        }
    }
    if (watched == m_window && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isPressKey(key->key()) && !m_forwarding)
            return takeKey(key);
        // No key comes between the two halves of a platform's repeat: a release held back
        // before another key's press was real, and goes first; one let go already was no
        // repeat's either.
        if (event->type() == QEvent::KeyPress && !m_forwarding) {
            if (m_release)
                letReleaseGo();
            m_lastRelease.reset();
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

KeyboardSupport::HeldKey KeyboardSupport::keep(const QKeyEvent &event)
{
    return {event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(), event.nativeModifiers(),
            event.text(), event.timestamp()};
}

// Tells a held key's repeats from its release before anything acts on them (see kRepeatPairMs).
bool KeyboardSupport::takeKey(QKeyEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    // The repeats of a key held since before the focus moved are not the new item's: a held
    // Return must not type into, or answer, the dialog its long press opened.
    const bool focusMoved = m_downItem != m_window->activeFocusItem();
    // A repeat of a key this window never saw go down (it went down elsewhere, or the platform's
    // mark is stale) is its first press.
    const bool firstPress = press && event->isAutoRepeat() && event->key() != m_downKey;
    if (event->isAutoRepeat() && !firstPress)
        return focusMoved || pressFocusedButton(m_window, event);
    if (press && m_release) {
        m_releaseTimer.stop();
        const HeldKey release = *std::exchange(m_release, std::nullopt);
        // A repeat's press is stamped with its release; one stamped later is the key pressed
        // again (after a slow answer to its first press, the release alone was late).
        const bool stampedLater = event->timestamp() != 0 && release.timestamp != 0 &&
                                  qint64(event->timestamp()) - qint64(release.timestamp) > kRepeatPairGapMs;
        if (release.key == event->key() && !stampedLater) {
            // Down again at once: the release and this press are the platform's repeat.
            if (!focusMoved) {
                deliver(release, QEvent::KeyRelease, true);
                deliver(release, QEvent::KeyPress, true);
            }
            if (std::exchange(m_holdDue, false))
                holdReached();
            return true;
        }
        // Another key came, or this one again later: the release was real.
        m_downKey = 0;
        m_holdDue = false;
        deliver(release, QEvent::KeyRelease, false);
    }
    if (press && m_lastRelease && m_lastRelease->key == event->key() && event->timestamp() != 0 &&
        qint64(event->timestamp()) - qint64(m_lastRelease->timestamp) <= kRepeatPairGapMs) {
        // Its pair came late: the release let go was a repeat's, and the key is still down.
        m_lastRelease.reset();
        m_downKey = event->key();
        return true;
    }
    m_lastRelease.reset();
    if (press) {
        m_downKey = event->key();
        m_downItem = m_window->activeFocusItem();
        m_downAt = event->timestamp();
        if (!firstPress)
            return pressFocusedButton(m_window, event);
        deliver(keep(*event), QEvent::KeyPress, false);
        return true;
    }
    if (event->key() != m_downKey)
        return pressFocusedButton(m_window, event);
    if (qint64(event->timestamp()) - qint64(m_downAt) < kRepeatDelayFloorMs) {
        // Let go before any platform repeats a key: a tap.
        m_downKey = 0;
        return pressFocusedButton(m_window, event);
    }
    m_release = keep(*event);
    m_releaseTimer.start(kRepeatPairMs);
    return true;
}

void KeyboardSupport::letReleaseGo()
{
    m_releaseTimer.stop();
    const HeldKey release = *std::exchange(m_release, std::nullopt);
    m_downKey = 0;
    m_holdDue = false;
    m_lastRelease.reset();
    deliver(release, QEvent::KeyRelease, false);
}

void KeyboardSupport::releaseHeldBack()
{
    if (!m_release)
        return;
    const HeldKey release = *std::exchange(m_release, std::nullopt);
    m_downKey = 0;
    m_holdDue = false;
    m_lastRelease = release;
    deliver(release, QEvent::KeyRelease, false);
}

void KeyboardSupport::deliver(const HeldKey &held, QEvent::Type type, bool repeat)
{
    if (!m_window)
        return;
    QKeyEvent event(type, held.key, held.modifiers, held.scanCode, held.virtualKey, held.nativeModifiers, held.text, repeat);
    event.setTimestamp(held.timestamp);
    if (pressFocusedButton(m_window, &event) || !m_window)
        return;
    const QScopedValueRollback forwarding(m_forwarding, true);
    QCoreApplication::sendEvent(m_window, &event);
}

// Enter on a button stands for Space: the button shows itself pressed and acts on the release,
// so a check box toggles, a button clicks, and the control's own handlers all run as usual. Space
// goes to the button itself; only its repeats are held back.
bool KeyboardSupport::pressFocusedButton(QQuickWindow *window, QKeyEvent *event)
{
    const auto sendSpace = [this, window](QEvent::Type type) {
        QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        const QScopedValueRollback forwarding(m_forwarding, true);
        QCoreApplication::sendEvent(window, &space);
    };
    if (event->type() == QEvent::KeyRelease) {
        if (!m_pressed || event->key() != m_pressedKey)
            return false;
        if (event->isAutoRepeat())
            return true; // held down: one press, one act
        m_holdTimer.stop();
        const QPointer<QQuickItem> button = m_pressed;
        const bool same = button == window->activeFocusItem();
        const bool held = m_held;
        m_pressed.clear();
        m_held = false;
        if (held) {
            // A long press: the button lets go without a click, as after a mouse's long press.
            if (button)
                button->setProperty("pressed", false);
            return true;
        }
        if (event->key() == Qt::Key_Space)
            return false;
        if (same)
            sendSpace(QEvent::KeyRelease);
        return true;
    }
    QQuickItem *focused = window->activeFocusItem();
    if (m_pressed)
        return true; // held down: one press, one act
    if (event->isAutoRepeat() || !focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled() ||
        (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    m_pressed = focused;
    m_pressedKey = event->key();
    m_held = false;
    if (answersLongPress(focused))
        m_holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    if (event->key() == Qt::Key_Space)
        return false;
    sendSpace(QEvent::KeyPress);
    return true;
}

// A control that takes Tab and got the focus some other way while the keyboard is in use (a popup
// that closed and handed the focus back, a view that placed it on opening) shows it as Tab would.
void KeyboardSupport::markAsKeyboardFocus(QQuickItem *item)
{
    if (!item || !item->inherits("QQuickControl") || !(item->property("focusPolicy").toInt() & Qt::TabFocus))
        return;
    const auto reason = Qt::FocusReason(item->property("focusReason").toInt());
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
        item->setProperty("focusReason", QVariant::fromValue(Qt::TabFocusReason));
}

void KeyboardSupport::holdReached()
{
    if (m_release) {
        // Whether the key is still down is known once the held-back release is judged.
        m_holdDue = true;
        return;
    }
    if (!m_pressed || !m_window || m_pressed != m_window->activeFocusItem())
        return;
    m_held = true;
    QMetaObject::invokeMethod(m_pressed.data(), "pressAndHold");
}
