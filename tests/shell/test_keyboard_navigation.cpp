// The keyboard's scroll steps and the scrolling that brings a focused control into view.

#include "ui/keyboard_navigation.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// 1000 px of content in a 400 px viewport: offsets 0 .. 600, a line is 40 px, a page 360 px.
constexpr ScrollAxis kMiddle{300, 0, 600, 400};

} // namespace

// Each row runs one key press against one axis, given as offset, smallest offset, largest offset
// and viewport. A result without a value means the key is not used and goes on to whoever else
// wants it, which is different from a step that ends where it began.
TEST(KeyScrollOffset, MovesByLinePageAndToTheEnds)
{
    struct Case
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        ScrollAxis axis;
        std::optional<double> expected;
    };
    // From 300 a page adds 400 - 40 = 360, which gives 660 and is cut to 600; from 500 a page up
    // gives 140 with no cut.
    const Case cases[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, kMiddle, 340},
        {"Up", Qt::Key_Up, Qt::NoModifier, kMiddle, 260},
        {"Page Down keeps a line", Qt::Key_PageDown, Qt::NoModifier, kMiddle, 600},
        {"Page Up keeps a line", Qt::Key_PageUp, Qt::NoModifier, {500, 0, 600, 400}, 140},
        {"Space is Page Down", Qt::Key_Space, Qt::NoModifier, {100, 0, 600, 400}, 460},
        {"Shift+Space is Page Up", Qt::Key_Space, Qt::ShiftModifier, kMiddle, 0},
        {"Home", Qt::Key_Home, Qt::NoModifier, kMiddle, 0},
        {"End", Qt::Key_End, Qt::NoModifier, kMiddle, 600},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, kMiddle, 600},
        {"keypad End", Qt::Key_End, Qt::KeypadModifier, kMiddle, 600},
        {"Down at the end stays and is used", Qt::Key_Down, Qt::NoModifier, {600, 0, 600, 400}, 600},
        {"a ListView's origin and margins", Qt::Key_Home, Qt::NoModifier, {100, -20, 620, 400}, -20},
        {"other keys go on", Qt::Key_Left, Qt::NoModifier, kMiddle, std::nullopt},
        {"Tab goes on", Qt::Key_Tab, Qt::NoModifier, kMiddle, std::nullopt},
        {"Ctrl+Down goes on", Qt::Key_Down, Qt::ControlModifier, kMiddle, std::nullopt},
        {"Alt+Home goes on", Qt::Key_Home, Qt::AltModifier, kMiddle, std::nullopt},
        {"nothing to scroll", Qt::Key_PageDown, Qt::NoModifier, {0, 0, 0, 400}, std::nullopt},
        {"no viewport yet", Qt::Key_Down, Qt::NoModifier, {0, 0, 600, 0}, std::nullopt},
    };
    for (const Case &c : cases) {
        // EXPECT lets the loop run on after a failure, so the row's text is what tells the failing
        // rows apart.
        EXPECT_EQ(keyScrollOffset(c.key, c.modifiers, c.axis), c.expected) << c.what;
    }
}

TEST(RevealOffset, MovesAsLittleAsNeededToShowTheControl)
{
    struct Case
    {
        const char *what;
        // The control's two edges are in content coordinates, the same scale as the axis offsets,
        // not relative to the viewport.
        double start, end;
        ScrollAxis axis;
        std::optional<double> expected;
    };
    // With a margin of 10, a control ending at 760 needs 760 + 10 - 400 = 370, and one starting at
    // 200 needs 200 - 10 = 190. A control at 960 to 1000 would need 610 and stops at 600.
    const Case cases[] = {
        {"already in view", 350, 380, kMiddle, std::nullopt},
        {"below: its end comes to the bottom", 720, 760, kMiddle, 370},
        {"above: its start comes to the top", 200, 240, kMiddle, 190},
        {"never past the end of the content", 960, 1000, kMiddle, 600},
        {"never before the start", 5, 30, kMiddle, 0},
        {"taller than the view: its start shows", 100, 900, kMiddle, 90},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(revealOffset(c.start, c.end, 10, c.axis), c.expected) << c.what;
    }
}
