#pragma once

#include <QCoroTask>
#include <QRect>

#include <optional>

class QWindow;
class ShellSettings;

// Where the main window opens and how it comes back: a size that fits the screen's available
// area, and the size, position and full-screen state it had when the application last closed.
struct WindowPlacement
{
    QRect geometry;
    bool fullScreen = false;

    bool operator==(const WindowPlacement &) const = default;

    // The size a window opens at when nothing is remembered (shrunk to the screen).
    static constexpr QSize kPreferredSize{1280, 800};

    // The geometry to open at within `available`: the remembered one moved and shrunk as far as
    // needed to lie wholly inside it; without one, the preferred size shrunk to fit, centred.
    static QRect fitted(const QRect &available, const std::optional<QRect> &remembered);

    // Reads the remembered placement (a partial or unreadable one counts as none) and fits it to
    // `available`. Never raises.
    static QCoro::Task<WindowPlacement> load(ShellSettings &settings, QRect available);
    // Remembers the window's placement; its normal geometry when it is full screen. Raises when
    // the store cannot be written.
    static QCoro::Task<> save(ShellSettings &settings, WindowPlacement placement);

    // The placement of `window` now, and the placement applied to it.
    static WindowPlacement of(const QWindow &window, const QRect &normalGeometry);
    static void apply(QWindow &window, const WindowPlacement &placement);
    // Applies `placement` to `window`, follows its normal geometry from then on and remembers
    // the placement when the application quits.
    static void keep(QWindow &window, ShellSettings &settings, const WindowPlacement &placement);
};
