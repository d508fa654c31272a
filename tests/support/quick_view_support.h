#pragma once

#include "qml_smoke.h"
#include "wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSignalSpy>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// What the view tests do to a window: size the metrics, find shown items, move the keyboard focus,
// press keys and save pictures.
namespace quick_view {

// The metrics follow the window size, as the application window binds them.
inline void bindMetrics(QmlSmoke &smoke, QSize size)
{
    QQmlComponent binder(&smoke.engine());
    binder.setData(QStringLiteral("import QtQuick\nimport Tarvex.Ui\nQtObject { Component.onCompleted: { "
                                  "Responsive.windowWidth = %1; Responsive.windowHeight = %2 } }\n")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8(),
                   QUrl(QStringLiteral("qrc:/tests/MetricsBinder.qml")));
    std::unique_ptr<QObject> done(binder.create());
}

inline QString sizeName(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

inline QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Every object of that name in the window: views, popups and their overlay, and pages a
// navigator has let go of but the event loop has not yet deleted.
inline QList<QObject *> allNamed(QQuickWindow *window, const QString &name)
{
    QList<QObject *> found = window->findChildren<QObject *>(name);
    // View delegates belong to the item tree only, and so do the popups a delegate declares.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->objectName() == name && !found.contains(item))
            found.append(item);
        for (QObject *child : item->children()) {
            if (child->objectName() == name && !child->isWidgetType() && !qobject_cast<QQuickItem *>(child)
                && !found.contains(child))
                found.append(child);
        }
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(window->contentItem());
    return found;
}
inline QList<QObject *> allNamed(QmlSmoke &smoke, const QString &name) { return allNamed(smoke.window(), name); }

// The shown item of that name.
inline QQuickItem *findShown(QQuickWindow *window, const QString &name)
{
    // What views let go of is deleted by the event loop, which a test's waiting must do itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QObject *object : allNamed(window, name)) {
        auto *item = qobject_cast<QQuickItem *>(object);
        if (item && item->isVisible())
            return item;
    }
    return nullptr;
}
inline QQuickItem *findShown(QmlSmoke &smoke, const QString &name) { return findShown(smoke.window(), name); }

// Saves the window as "<prefix><name>.png" in TARVEX_SCREENSHOT_DIR, when it is set.
inline void screenshot(QmlSmoke &smoke, const QString &prefix, const QString &name)
{
    const QByteArray folder = qgetenv("TARVEX_SCREENSHOT_DIR");
    if (folder.isEmpty() || !smoke.window())
        return;
    // The picture shows a drawn scene: everything before this call has been laid out and rendered.
    smoke.nextFrame();
    smoke.window()->grabWindow().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + prefix + name + QStringLiteral(".png"));
}

// Waits until the window has drawn a frame after this call; false when none came within the limit.
// The threaded render loop emits frameSwapped on its render thread, which goes on drawing while
// this thread returns from here: the signal reaches this thread only as a queued call, which Qt
// drops safely once the receiver is gone. A receiver called directly (a QSignalSpy) could be
// entered by the next frame while this thread destroys it, leaving an event posted to a freed
// object or a write into freed memory, and the test crashing later at some unrelated step.
inline bool nextFrame(QQuickWindow *window, int timeoutMs = kPatienceMs)
{
    if (!window)
        return false;
    bool swapped = false;
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    }, Qt::QueuedConnection);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
    return swapped;
}

// Frames can come faster than animations advance: without vertical sync (a virtual display), Qt
// drives the animations from a 16 ms system timer while frames come every few milliseconds, so
// two frames in a row can show the same pose of a fold still under way. What is watched counts as
// still once it read the same on every frame for longer than several animation ticks.
inline constexpr int kStillMs = 50;

class StillWatch
{
public:
    StillWatch() { m_since.start(); }
    // Takes whether a new frame showed the same as the one before; true once it has for kStillMs.
    bool stillAfter(bool unchanged)
    {
        if (!unchanged) {
            m_since.restart();
            return false;
        }
        return m_since.elapsed() >= kStillMs;
    }

private:
    QElapsedTimer m_since;
};

// Where one shown item stands and how it looks.
struct ItemPose
{
    QPointer<QQuickItem> item;
    QList<qreal> values;
    bool operator==(const ItemPose &other) const { return item == other.item && values == other.values; }
};

// Where every shown item stands and how it looks, to tell a scene at rest from one still moving.
inline QList<ItemPose> scenePoses(QQuickWindow *window)
{
    QList<ItemPose> poses;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        poses.append({item, {item->x(), item->y(), item->width(), item->height(), item->opacity(), item->scale(),
                             item->rotation()}});
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(window->contentItem());
    return poses;
}

// An item as a failure message names it: its name or type, and the nearest named item holding it.
inline std::string describe(QQuickItem *item)
{
    if (!item)
        return "an item that is gone";
    QString text = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (!up->objectName().isEmpty()) {
            text += QStringLiteral(" in ") + up->objectName();
            break;
        }
    }
    return text.toStdString();
}

// What moved between two looks at a scene, for a failure message.
inline std::string whatMoved(const QList<ItemPose> &before, const QList<ItemPose> &after)
{
    if (before.size() != after.size())
        return "the shown items changed (" + std::to_string(before.size()) + " then " + std::to_string(after.size()) + ")";
    std::string moved;
    int named = 0;
    for (qsizetype i = 0; i < after.size() && named < 6; ++i) {
        if (before[i] == after[i])
            continue;
        moved += (named++ ? ", " : "") + describe(after[i].item);
    }
    return moved;
}

// Waits until every shown item of the window (popups included) stands still over several frames
// (see `StillWatch`): transitions, folds and fades have ended. When the scene kept moving until
// the limit, the failure names what moved last.
inline ::testing::AssertionResult atRest(QQuickWindow *window, int timeoutMs = kPatienceMs)
{
    if (!window)
        return ::testing::AssertionFailure() << "there is no window";
    QList<ItemPose> last = scenePoses(window);
    std::string moved = "no frame was drawn";
    StillWatch watch;
    const bool rested = waitUntil([&] {
        if (!nextFrame(window))
            return false;
        QList<ItemPose> now = scenePoses(window);
        const bool same = now == last;
        if (!same)
            moved = whatMoved(last, now);
        last = std::move(now);
        return watch.stillAfter(same);
    }, timeoutMs);
    if (rested)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the scene kept moving: " << moved;
}
inline ::testing::AssertionResult atRest(QmlSmoke &smoke, int timeoutMs = kPatienceMs)
{
    return atRest(smoke.window(), timeoutMs);
}

// Resizes the window and waits until its content has taken the new size and come to rest.
inline ::testing::AssertionResult resized(QQuickWindow *window, QSize size)
{
    window->resize(size);
    if (!waitUntil([&] { return window->contentItem()->size() == QSizeF(size); }))
        return ::testing::AssertionFailure() << "the window never took " << sizeName(size).toStdString();
    if (::testing::AssertionResult rest = atRest(window); !rest)
        return ::testing::AssertionFailure() << "at " << sizeName(size).toStdString() << ": " << rest.message();
    return ::testing::AssertionSuccess();
}

// Waits until `value` reads the same over several frames (see `StillWatch`): the layout it
// follows has come to rest. Returns that value, or an invalid one when it kept changing until
// the limit.
inline QVariant steady(QmlSmoke &smoke, const std::function<QVariant()> &value, int timeoutMs = kPatienceMs)
{
    QVariant last = value();
    QVariant now;
    StillWatch watch;
    const bool rested = waitUntil([&] {
        if (!smoke.nextFrame())
            return false;
        now = value();
        const bool same = now == last;
        last = now;
        return watch.stillAfter(same);
    }, timeoutMs);
    return rested ? now : QVariant();
}

// The keyboard reaches the active window only: before the window system has activated a window,
// no item in it has the active focus and a Tab or any other key sent to it moves nothing. Asks for
// the activation when the window lacks it and waits until it came; a failure says so.
// Under X without a window manager a request for the focus carries the time of the last event the
// connection saw, and the server ignores one older than its last change of focus (a window of
// another client that went away meanwhile): such a request is never answered. Each request stamps
// the window's user time, whose notice brings the connection a current time, so the request is
// made again while the wait goes on, and the one after an ignored one is answered.
inline ::testing::AssertionResult activated(QQuickWindow *window)
{
    if (!window)
        return ::testing::AssertionFailure() << "there is no window to send keys to";
    QElapsedTimer waited;
    waited.start();
    while (!window->isActive()) {
        if (waited.elapsed() > kPatienceMs)
            return ::testing::AssertionFailure() << "the window was never activated: a key sent to it would reach nothing";
        window->requestActivate();
        if (QTest::qWaitForWindowActive(window, 1000))
            break;
    }
    return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult activated(QmlSmoke &smoke) { return activated(smoke.window()); }

// The item that has the keyboard focus (the window is activated first: nothing has it before).
inline QQuickItem *focused(QQuickWindow *window)
{
    EXPECT_TRUE(activated(window));
    return window->activeFocusItem();
}
inline QQuickItem *focused(QmlSmoke &smoke) { return focused(smoke.window()); }

inline bool focusIsIn(QQuickWindow *window, const QString &name)
{
    for (QQuickItem *item = focused(window); item; item = item->parentItem()) {
        if (item->objectName() == name)
            return true;
    }
    return false;
}
inline bool focusIsIn(QmlSmoke &smoke, const QString &name) { return focusIsIn(smoke.window(), name); }

// Presses Tab until the item named `name` (or an item inside it) has the focus.
inline ::testing::AssertionResult tabTo(QQuickWindow *window, const QString &name, int maxTabs = 60)
{
    if (::testing::AssertionResult active = activated(window); !active)
        return active;
    for (int i = 0; i < maxTabs; ++i) {
        if (focusIsIn(window, name))
            return ::testing::AssertionSuccess();
        QTest::keyClick(window, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return ::testing::AssertionFailure() << "Tab never reached " << name.toStdString() << " (focus on "
                                         << (focused(window) ? focused(window)->objectName().toStdString() : "nothing") << ")";
}
inline ::testing::AssertionResult tabTo(QmlSmoke &smoke, const QString &name, int maxTabs = 60)
{
    return tabTo(smoke.window(), name, maxTabs);
}

// A key tapped as a hand taps it: the release is stamped a moment after the press. QTest stamps
// each half when it sends it, and it sends the release only after the press has been handled and
// the events of that turn with it; on a busy machine that is often more than the 250 ms after
// which the window's KeyboardSupport takes Space, Enter or Return for a key held down, and holds
// its release back (up to 200 ms) to tell it from a repeat: the click then comes after the test
// has looked. While it lives, a TapStamp moves the stamp of the key's release to just after the
// press's: installed on the window after KeyboardSupport, it sees each key event before it does.
class TapStamp final : public QObject
{
public:
    TapStamp(QWindow *window, int key) : m_window(window), m_key(key) { window->installEventFilter(this); }
    ~TapStamp() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    TapStamp(const TapStamp &) = delete;
    TapStamp &operator=(const TapStamp &) = delete;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != m_key || key->isAutoRepeat())
            return false;
        if (event->type() == QEvent::KeyPress)
            m_pressedAt = key->timestamp();
        else if (m_pressedAt)
            key->setTimestamp(*m_pressedAt + 1);
        return false;
    }

private:
    QPointer<QWindow> m_window;
    int m_key;
    std::optional<quint64> m_pressedAt;
};

inline void tap(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const TapStamp stamp(window, key);
    QTest::keyClick(window, key, modifiers);
}
inline void tap(QWindow *window, char character)
{
    const TapStamp stamp(window, QTest::asciiToKey(character));
    QTest::keyClick(window, character);
}

inline void type(QQuickWindow *window, const QString &text)
{
    EXPECT_TRUE(activated(window));
    for (const QChar c : text)
        tap(window, c.toLatin1());
    QCoreApplication::processEvents();
}
inline void type(QmlSmoke &smoke, const QString &text) { type(smoke.window(), text); }

inline void press(QQuickWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    EXPECT_TRUE(activated(window));
    tap(window, key, modifiers);
    QCoreApplication::processEvents();
}
inline void press(QmlSmoke &smoke, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(smoke.window(), key, modifiers);
}

inline bool dialogOpen(QQuickWindow *window, const QString &name)
{
    for (QObject *dialog : allNamed(window, name)) {
        if (dialog->property("opened").toBool())
            return true;
    }
    return false;
}
inline bool dialogOpen(QmlSmoke &smoke, const QString &name) { return dialogOpen(smoke.window(), name); }

// The popup (dialog, sheet, menu) that shows `item`, or nullptr when it stands in no popup.
inline QObject *popupOf(QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item->parent() && item->parent()->inherits("QQuickPopup"))
            return item->parent();
    }
    return nullptr;
}

// The item is shown and the popup that holds it, if any, has ended its opening: a click lands
// where the item is drawn.
inline bool standsStill(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    QObject *popup = popupOf(item);
    return !popup || popup->property("opened").toBool();
}

// No popup of the window is opening or closing (a closing one's overlay still takes the clicks).
inline bool noPopupMoving(QQuickWindow *window)
{
    for (QObject *popup : window->findChildren<QObject *>()) {
        if (popup->inherits("QQuickPopup") && popup->property("opened").toBool() != popup->property("visible").toBool())
            return false;
    }
    return true;
}

// The one shown item of that name once it stands still; nullptr while any popup of the window is
// opening or closing, or while another shown item has the name.
inline QQuickItem *shownStill(QQuickWindow *window, const QString &name)
{
    QQuickItem *top = window->contentItem();
    while (top->parentItem())
        top = top->parentItem();
    QList<QQuickItem *> shown;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == name)
            shown.append(item);
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(top);
    if (!noPopupMoving(window))
        return nullptr;
    return shown.size() == 1 && standsStill(shown.first()) ? shown.first() : nullptr;
}

// The one shown item of that name once a click lands where it is drawn: no popup is opening or
// closing and the item stood at the same place over several frames (a list's delegates have
// been laid out, a sheet has slid in). nullptr when that did not come within the limit.
inline QQuickItem *clickable(QQuickWindow *window, const QString &name, int timeoutMs = kPatienceMs)
{
    // Held as guarded pointers: the frame waited for may delete the item (a list's delegate
    // that the model's change replaced).
    QPointer<QQuickItem> item;
    QRectF last;
    StillWatch watch;
    const bool ready = waitUntil([&] {
        const QPointer<QQuickItem> now = shownStill(window, name);
        if (!now || !nextFrame(window) || !now) {
            item = nullptr;
            watch.stillAfter(false);
            return false;
        }
        const QRectF box = now->mapRectToScene(QRectF(0, 0, now->width(), now->height()));
        const bool same = now == item && box == last;
        item = now;
        last = box;
        return watch.stillAfter(same);
    }, timeoutMs);
    return ready ? item : nullptr;
}
inline QQuickItem *clickable(QmlSmoke &smoke, const QString &name, int timeoutMs = kPatienceMs)
{
    return clickable(smoke.window(), name, timeoutMs);
}

// Presses `item` until it reports the press held, then lets go. The press-and-hold timer of Qt's
// controls runs in real time; this waits for its signal rather than for a guessed duration. A
// press lands only where the item is drawn at that moment: it is made once the item stands still
// (a layout or a transition may still move it), and one the item did not take (it landed beside
// it, or something took the mouse away before the hold) is let go and made again.
inline ::testing::AssertionResult longPress(QQuickWindow *window, QQuickItem *item)
{
    if (!item)
        return ::testing::AssertionFailure() << "there is no item to press";
    QSignalSpy held(item, SIGNAL(pressAndHold()));
    if (!held.isValid())
        return ::testing::AssertionFailure() << describe(item) << " tells no press held";
    if (!item->property("pressed").isValid())
        return ::testing::AssertionFailure() << describe(item) << " tells not whether it is pressed";
    int presses = 0;
    const bool came = waitUntil([&] {
        if (!standsStill(item) || !nextFrame(window))
            return false;
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        ++presses;
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre);
        waitUntil([&] { return !held.isEmpty() || !item->property("pressed").toBool(); });
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre);
        return !held.isEmpty();
    });
    if (!came)
        return ::testing::AssertionFailure() << describe(item) << " never took the press as held (" << presses << " presses)";
    return ::testing::AssertionSuccess();
}

// Whether every shown text named `name` is read whole: none elided, none wider than its box, none
// reaching beyond the window's left or right edge. Fails naming the texts that are cut; fails too
// when there is no such text.
inline ::testing::AssertionResult textsShownWhole(QQuickWindow *window, const QString &name)
{
    QStringList cut;
    int shown = 0;
    for (QObject *object : allNamed(window, name)) {
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item || !item->isVisible() || item->property("text").toString().isEmpty())
            continue;
        ++shown;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (item->property("truncated").toBool() || item->property("contentWidth").toReal() > item->width() + 0.5 || box.left() < -0.5
            || box.right() > window->width() + 0.5)
            cut << QStringLiteral("\"%1\" (%2 wide in %3, from x %4 to %5)")
                       .arg(item->property("text").toString())
                       .arg(item->property("contentWidth").toReal())
                       .arg(item->width())
                       .arg(box.left())
                       .arg(box.right());
    }
    if (shown == 0)
        return ::testing::AssertionFailure() << "no text named " << name.toStdString() << " is shown";
    if (!cut.isEmpty())
        return ::testing::AssertionFailure() << cut.size() << " of " << shown << " texts named " << name.toStdString()
                                             << " are cut, among them: " << cut.mid(0, 4).join(QStringLiteral(", ")).toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace quick_view
