/*
 * Remembers where the window was and brings it back on a screen that may have changed since.
 * load() reads the stored numbers and passes them through fitted(), keep() applies the result,
 * follows the window while it runs and saves once when the application quits. The rectangle kept
 * is the one outside full screen, with full screen as a separate flag, so leaving full screen
 * after a restart has a normal size to return to.
 */
#include "shell/window_placement.h"

#include "data/settings_keys.h"
#include "shell/log_category.h"
#include "ui/shell_settings.h"

#include "core/guarded_zone.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>

namespace {

QString key(const SettingsKeys::Key &k)
{
    return QString::fromLatin1(k.name);
}

QCoro::Task<std::optional<int>> readInt(ShellSettings &settings, const SettingsKeys::Key &k)
{
    const std::optional<QVariant> value = co_await settings.read(key(k));
    // `ok` stays false both when nothing is stored and when the value is no number, such as "abc",
    // so both cases give nullopt and a stored 0 remains a real 0.
    bool ok = false;
    const int number = value ? value->toInt(&ok) : 0;
    co_return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

QRect WindowPlacement::fitted(const QRect &available, const std::optional<QRect> &remembered)
{
    // Without a usable screen area there is nothing to fit into, so the remembered rectangle is
    // returned unchanged.
    if (!available.isValid())
        return remembered.value_or(QRect(QPoint(0, 0), kPreferredSize));
    QSize size = remembered && remembered->isValid() ? remembered->size() : kPreferredSize;
    // Cutting the size down first keeps the upper bounds below from falling under the lower ones,
    // which std::clamp requires.
    size = size.boundedTo(available.size());
    QRect result(QPoint(0, 0), size);
    if (remembered && remembered->isValid()) {
        // On an area starting at 0 and 1920 wide, a window 1280 wide may start at 640 at most, so
        // a remembered x of 1000 becomes 640. `right()` would be one too small here, as QRect
        // defines it as left + width - 1.
        const int x = std::clamp(remembered->x(), available.left(), available.left() + available.width() - size.width());
        const int y = std::clamp(remembered->y(), available.top(), available.top() + available.height() - size.height());
        result.moveTopLeft(QPoint(x, y));
    } else {
        result.moveCenter(available.center());
    }
    return result;
}

// `available` is taken by value so that it lives through the awaits; `settings` is a reference and
// must outlive the task.
QCoro::Task<WindowPlacement> WindowPlacement::load(ShellSettings &settings, QRect available)
{
    std::optional<QRect> remembered;
    bool fullScreen = false;
    try {
        const std::optional<int> x = co_await readInt(settings, SettingsKeys::windowX);
        const std::optional<int> y = co_await readInt(settings, SettingsKeys::windowY);
        const std::optional<int> width = co_await readInt(settings, SettingsKeys::windowWidth);
        const std::optional<int> height = co_await readInt(settings, SettingsKeys::windowHeight);
        // All four numbers count or none do. Negative positions are accepted, since a screen can
        // lie left of or above the primary one, but a size must be positive.
        if (x && y && width && height && *width > 0 && *height > 0)
            remembered = QRect(*x, *y, *width, *height);
        fullScreen = (co_await settings.readBool(key(SettingsKeys::windowFullScreen))).value_or(false);
    } catch (...) {
        // The exception ends here, so the caller still gets a placement to open the window with.
        qCWarning(lcShell) << "The remembered window placement cannot be read; the window opens at its default size";
    }
    co_return WindowPlacement{fitted(available, remembered), fullScreen};
}

// The writes run one after another, and an exception in one skips those after it. `placement` is a
// copy, so it does not depend on the caller's object during the awaits.
QCoro::Task<> WindowPlacement::save(ShellSettings &settings, WindowPlacement placement)
{
    co_await settings.write(key(SettingsKeys::windowX), placement.geometry.x());
    co_await settings.write(key(SettingsKeys::windowY), placement.geometry.y());
    co_await settings.write(key(SettingsKeys::windowWidth), placement.geometry.width());
    co_await settings.write(key(SettingsKeys::windowHeight), placement.geometry.height());
    co_await settings.write(key(SettingsKeys::windowFullScreen), placement.fullScreen);
}

WindowPlacement WindowPlacement::of(const QWindow &window, const QRect &normalGeometry)
{
    const bool fullScreen = window.visibility() == QWindow::FullScreen;
    // In full screen the window's own geometry is that of the screen, so the caller's normal
    // rectangle is used in its place.
    return {fullScreen ? normalGeometry : window.geometry(), fullScreen};
}

void WindowPlacement::apply(QWindow &window, const WindowPlacement &placement)
{
    // Set before full screen, since afterwards it would act on the full-screen window. Without the
    // flag the window is not shown here; that is left to the caller.
    window.setGeometry(placement.geometry);
    if (placement.fullScreen)
        window.showFullScreen();
}

void WindowPlacement::keep(QWindow &window, ShellSettings &settings, const WindowPlacement &placement)
{
    // Applied before the signals are connected, so the changes it causes are not followed;
    // `normal` starts from the same rectangle.
    apply(window, placement);
    // The geometry outside full screen, which is what the next start restores.
    auto normal = std::make_shared<QRect>(placement.geometry);
    // Changes reported while the window is full screen or hidden are skipped: a window of 1280 x
    // 800 that fills a screen of 1920 x 1080 keeps 1280 x 800 in `normal`.
    const auto follow = [&window, normal] {
        if (window.visibility() != QWindow::FullScreen && window.visibility() != QWindow::Hidden)
            *normal = window.geometry();
    };
    QObject::connect(&window, &QWindow::xChanged, &window, follow);
    QObject::connect(&window, &QWindow::yChanged, &window, follow);
    QObject::connect(&window, &QWindow::widthChanged, &window, follow);
    QObject::connect(&window, &QWindow::heightChanged, &window, follow);
    QPointer<QWindow> guarded(&window);
    // The window as context object drops the connection when it is destroyed. `settings` is
    // captured by reference and must still exist when the application quits.
    QObject::connect(qGuiApp, &QGuiApplication::aboutToQuit, &window, [guarded, &settings, normal] {
        if (!guarded)
            return;
        // The settings store writes at once: the task has finished when spawn returns.
        GuardedZone::spawn(save(settings, of(*guarded, *normal)));
    });
}
