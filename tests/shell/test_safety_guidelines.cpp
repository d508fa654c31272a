/*
 * Checks the gate in front of the player list: scrolling unlocks the box, ticking the box allows
 * the continue step, and continuing stores the acceptance and asks for the list. Each test makes
 * its own settings and state object, and calls scroll, tick and continue in that order, because
 * each step is refused until the one before it has been done. Signals show what the screen is told
 * to do, and the fake settings show what was written.
 */
#include "shell/safety_guidelines_state.h"

#include "fake_shell_settings.h"
#include "wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The key is a plain character constant, while the fake settings are looked up by QString, so it
// is converted once here.
const QString kAccepted = QString::fromLatin1(ShellSettingKeys::safetyGuidelinesAccepted);

} // namespace

TEST(SafetyGuidelinesState, TheBoxUnlocksAtNinetyPercentAndStaysUnlocked)
{
    FakeShellSettings settings;
    SafetyGuidelinesState safety(&settings);
    EXPECT_FALSE(safety.hasScrolledToEnd());
    // The tick is refused, not remembered: the box must still be unticked afterwards.
    safety.setAccepted(true);
    EXPECT_FALSE(safety.accepted()) << "the box is locked before any scrolling";

    // The arguments are the offset and the largest offset. 890 of 1000 is 89% and stays locked,
    // while 900 is exactly 90% and already counts.
    safety.onScroll(890, 1000);
    EXPECT_FALSE(safety.hasScrolledToEnd());
    safety.onScroll(900, 1000);
    EXPECT_TRUE(safety.hasScrolledToEnd());
    safety.onScroll(0, 1000);
    EXPECT_TRUE(safety.hasScrolledToEnd());
}

TEST(SafetyGuidelinesState, RulesThatFitWithoutScrollingCountAsRead)
{
    FakeShellSettings settings;
    SafetyGuidelinesState safety(&settings);
    // With nothing to scroll there is no ratio to work out, and no later scroll could unlock the
    // box, so an extent of zero must count as the end.
    safety.onScroll(0, 0);
    EXPECT_TRUE(safety.hasScrolledToEnd());
}

TEST(SafetyGuidelinesState, UntickingLocksContinueAgain)
{
    FakeShellSettings settings;
    SafetyGuidelinesState safety(&settings);
    QSignalSpy replaced(&safety, &SafetyGuidelinesState::replaceWithPlayerList);
    safety.onScroll(1000, 1000);
    safety.setAccepted(true);
    safety.setAccepted(false);
    safety.continuePressed();
    EXPECT_EQ(replaced.count(), 0);
    // The key must be missing altogether; a stored false would also mean that the continue step
    // had gone through to the settings.
    EXPECT_FALSE(settings.values.contains(kAccepted));
}

TEST(SafetyGuidelinesState, ContinueStoresTheAcceptanceAndAsksForThePlayerList)
{
    FakeShellSettings settings;
    SafetyGuidelinesState safety(&settings);
    QSignalSpy replaced(&safety, &SafetyGuidelinesState::replaceWithPlayerList);
    safety.onScroll(950, 1000);
    safety.setAccepted(true);
    safety.continuePressed();
    EXPECT_EQ(replaced.count(), 1);
    // The signal is checked at once, but the write is waited for, as it may finish later.
    EXPECT_TRUE(waitUntil([&] { return settings.values.value(kAccepted).toBool(); }));
}

// A write that fails is said before the player list takes the screen's place; a write that
// succeeds says nothing.
TEST(SafetyGuidelinesState, AFailedWriteIsSaidAndStillLeadsToThePlayerList)
{
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "the write fails" : "the write succeeds");
        FakeShellSettings settings;
        settings.failWrites = fails;
        SafetyGuidelinesState safety(&settings);
        // Both signals add to one list, so their order can be compared and not just their number.
        QStringList order;
        QObject::connect(&safety, &SafetyGuidelinesState::storeFailed, [&](const QString &text) { order << text; });
        QObject::connect(&safety, &SafetyGuidelinesState::replaceWithPlayerList, [&] { order << QStringLiteral("player list"); });
        safety.onScroll(1000, 1000);
        safety.setAccepted(true);
        safety.continuePressed();
        ASSERT_TRUE(waitUntil([&] { return order.contains(QStringLiteral("player list")); }));
        if (fails)
            EXPECT_EQ(order, QStringList({QString::fromLatin1(SafetyGuidelinesState::kStoreFailedText), QStringLiteral("player list")}));
        else
            EXPECT_EQ(order, QStringList{QStringLiteral("player list")});
        EXPECT_EQ(settings.values.contains(kAccepted), !fails);
        // The screen may still take a second press while it is being replaced; that press must not
        // ask for the list again.
        safety.continuePressed();
        EXPECT_EQ(order.count(QStringLiteral("player list")), 1) << "CONTINUE leads on once";
    }
}
