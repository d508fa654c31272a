// Where the main window opens: fitted to the screen's available area, and back where it was.

#include "fake_shell_settings.h"
#include "wait.h"

#include "shell/window_placement.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

// Checks how the geometry of a window is chosen, stored and read back. fitted() shrinks a
// rectangle to the available area and moves it inside; load() returns the stored rectangle fitted
// the same way, or the preferred size when it cannot read a whole one; of() takes the placement
// from a live window. Storage is a fake settings object, so a second load() on it stands for the
// next run.
TEST(WindowPlacementTest, TheWindowAlwaysFitsTheAvailableArea)
{
    struct Case
    {
        const char *name;
        QRect available;
        std::optional<QRect> remembered;
        QRect expected;
    };
    // The preferred size is 1280 x 800, centred at (1920 - 1280) / 2 = 320 and (1040 - 800) / 2 =
    // 120. Moving in keeps the size: 900 x 700 on 1920 x 1040 can start no further than (1020,
    // 340).
    const Case cases[] = {
        {"nothing remembered, large screen: preferred size, centred", QRect(0, 0, 1920, 1040), std::nullopt, QRect(320, 120, 1280, 800)},
        {"nothing remembered, small screen: shrunk to it", QRect(0, 30, 1024, 738), std::nullopt, QRect(0, 30, 1024, 738)},
        {"nothing remembered, phone-sized: narrower than preferred", QRect(0, 0, 400, 800), std::nullopt, QRect(0, 0, 400, 800)},
        {"remembered and fitting: kept", QRect(0, 0, 1920, 1040), QRect(100, 50, 900, 700), QRect(100, 50, 900, 700)},
        {"remembered partly off screen: moved in", QRect(0, 0, 1920, 1040), QRect(1500, 900, 900, 700), QRect(1020, 340, 900, 700)},
        {"remembered on a larger screen: shrunk and moved in", QRect(0, 0, 1366, 728), QRect(200, 100, 1920, 1040), QRect(0, 0, 1366, 728)},
        {"second screen's area with an offset", QRect(1920, 0, 1280, 1000), QRect(0, 0, 800, 600), QRect(1920, 0, 800, 600)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowPlacement::fitted(c.available, c.remembered), c.expected) << c.name;
}

TEST(WindowPlacementTest, PlacementIsRememberedBetweenRunsAndAPartialOneCountsAsNone)
{
    FakeShellSettings settings;
    const QRect screen(0, 0, 1920, 1040);
    EXPECT_EQ(runTask(WindowPlacement::load(settings, screen)), (WindowPlacement{QRect(320, 120, 1280, 800), false}));

    runTask(WindowPlacement::save(settings, {QRect(40, 60, 1000, 700), true}));
    EXPECT_EQ(runTask(WindowPlacement::load(settings, screen)), (WindowPlacement{QRect(40, 60, 1000, 700), true}));
    // A smaller screen next time: the remembered size is fitted to it.
    EXPECT_EQ(runTask(WindowPlacement::load(settings, QRect(0, 0, 800, 600))), (WindowPlacement{QRect(0, 0, 800, 600), true}));

    settings.values.remove(QStringLiteral("window_height"));
    EXPECT_EQ(runTask(WindowPlacement::load(settings, screen)).geometry, QRect(320, 120, 1280, 800));
    // The stored full-screen flag is still true, but failing reads must give the defaults, flag
    // included.
    settings.failReads = true;
    EXPECT_EQ(runTask(WindowPlacement::load(settings, screen)), (WindowPlacement{QRect(320, 120, 1280, 800), false}));
}

TEST(WindowPlacementTest, AFullScreenWindowRemembersItsNormalGeometry)
{
    QWindow window;
    window.setGeometry(QRect(10, 20, 640, 480));
    // The second argument differs from the window's geometry and must not come back: it is the
    // result only in full screen.
    EXPECT_EQ(WindowPlacement::of(window, QRect(1, 2, 3, 4)), (WindowPlacement{QRect(10, 20, 640, 480), false}));
    window.setVisibility(QWindow::FullScreen);
    EXPECT_EQ(WindowPlacement::of(window, QRect(10, 20, 640, 480)), (WindowPlacement{QRect(10, 20, 640, 480), true}));
}
