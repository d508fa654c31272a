#pragma once

#include "wait.h"

#include <QEventLoop>
#include <QObject>
#include <QQuickWindow>
#include <QRect>
#include <QScreen>
#include <QTimer>

#include <optional>

// The frames `window` presents while a bare window beside it presents `beats` frames of its own
// (it asks for the next as each one is swapped, as a running animation would): a window that
// shows nothing new presents none. The stretch is counted in the bare window's frames, not in
// time, so a busy machine only makes it longer; it starts at the bare window's first frame. The
// bare window stands in the screen's far corner and takes no keyboard focus. Nothing when the bare window stopped presenting frames
// (kPatienceMs without one).
inline std::optional<int> framesWhileABareWindowPresents(QQuickWindow *window, int beats)
{
    if (!window)
        return std::nullopt;
    QQuickWindow bare;
    bare.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // Clear of the window: covering part of it and going away again would have it drawn anew.
    const QRect screen = window->screen() ? window->screen()->geometry() : QRect(0, 0, 1920, 1080);
    bare.setGeometry(screen.right() - 15, screen.bottom() - 15, 16, 16);
    bare.setColor(Qt::black);
    QEventLoop loop;
    int counted = -1; // the bare window's first frame starts the stretch
    int presented = 0;
    QTimer stalled;
    stalled.setSingleShot(true);
    QObject::connect(&stalled, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Counted on the UI thread, through queued connections: the render threads swap.
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (counted >= 0)
            ++presented;
    }, Qt::QueuedConnection);
    QObject::connect(&bare, &QQuickWindow::frameSwapped, &loop, [&] {
        if (++counted >= beats) {
            loop.quit();
            return;
        }
        stalled.start(kPatienceMs);
        bare.update();
    }, Qt::QueuedConnection);
    stalled.start(kPatienceMs);
    bare.show();
    bare.update();
    loop.exec();
    if (counted < beats)
        return std::nullopt;
    return presented;
}
