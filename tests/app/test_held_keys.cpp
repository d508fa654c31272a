// Keys held down on the scoring screen's controls that have a long press, sent through the X
// server as a keyboard sends them (the application as main() starts it, its real window under
// Xvfb): while a key is down the server repeats it as pairs of release and press, and the
// application must still take the key as one press held, not as taps. A short tap of the same
// control is still its tap.

#include "fake_target.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "wait.h"
#include "x_keyboard.h"

#include "connection/connection_controls.h"
#include "core/clock.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/scoring_screen_states.h"
#include "ui/keyboard_navigation.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

struct Row
{
    const char *name;
    const char *control;
    Qt::Key tapKey;
    // What a tap opens; the long press must never open it.
    const char *tapOpens;
    Qt::Key holdKey;
    const char *holdOpens;
    // The long press is known only on the key's release, after this long held (0: it shows
    // while the key is still down).
    qint64 holdMs;
};

void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

// Counts the presses and releases of one key that reach the window, repeats included.
class KeyCounter : public QObject
{
public:
    KeyCounter(QQuickWindow *window, Qt::Key key) : m_key(key) { window->installEventFilter(this); }
    int presses = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++(event->type() == QEvent::KeyPress ? presses : releases);
        return false;
    }

private:
    Qt::Key m_key;
};

class HeldKeysTest : public RunningApplicationTest, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        RunningApplicationTest::SetUp();
        if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
            GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
        if (!keyboard.isOpen())
            GTEST_SKIP() << "needs an X server with the test extension (xvfb-run)";
        keyboard.setAutoRepeat(true);
        ASSERT_TRUE(keyboard.autoRepeat());
    }

    void TearDown() override
    {
        target.reset();
        RunningApplicationTest::TearDown();
    }

    void toScoring()
    {
        target = std::make_unique<FakeTarget>();
        ASSERT_TRUE(target->listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
        target->answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1","TX_VERSION":109)"), QByteArrayLiteral("Lane 1"));
        ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
        ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
        ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }));
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("systemTool")) != nullptr; }));
        ASSERT_TRUE(atRest(window));
        keyboard.focus(window->winId());
        ASSERT_TRUE(waitUntil([&] { return window->isActive(); }));
    }

    XKeyboard keyboard;
    std::unique_ptr<FakeTarget> target;
};

TEST_P(HeldKeysTest, AHeldKeyIsOneLongPressAndATapIsATap)
{
    const Row &row = GetParam();
    const QString control = QString::fromLatin1(row.control);
    const QString tapOpens = QString::fromLatin1(row.tapOpens);
    const QString holdOpens = QString::fromLatin1(row.holdOpens);
    ASSERT_NO_FATAL_FAILURE(toScoring());

    // A tap: down and up again at once, before the server repeats.
    ASSERT_TRUE(tabTo(window, control, 150));
    {
        KeyCounter counter(window, row.tapKey);
        keyboard.down(row.tapKey);
        keyboard.up(row.tapKey);
        ASSERT_TRUE(waitUntil([&] { return counter.presses > 0; }));
    }
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, tapOpens); }))
        << "the tap opens " << row.tapOpens << "; the focus on " << describe(focused(window));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, tapOpens) && noPopupMoving(window); }));
    ASSERT_TRUE(tabTo(window, control, 150));

    // The long press: held until it shows (or as long as it asks), the server repeating the key
    // all the while.
    KeyCounter counter(window, row.holdKey);
    bool tapOpened = false;
    const auto sees = [&](const std::function<bool()> &condition) {
        return waitUntil([&] {
            tapOpened = tapOpened || dialogOpen(window, tapOpens);
            return condition();
        });
    };
    const qint64 downAt = Clock::instance().nowMs();
    keyboard.down(row.holdKey);
    ASSERT_TRUE(sees([&] { return counter.presses > 0; }));
    // The server repeats the key: more presses come while it is down.
    ASSERT_TRUE(sees([&] { return counter.presses > 5; })) << "no auto-repeat from the X server";
    if (row.holdMs == 0) {
        ASSERT_TRUE(sees([&] { return dialogOpen(window, holdOpens); })) << "held, it opens " << row.holdOpens;
    } else {
        ASSERT_TRUE(sees([&] { return Clock::instance().nowMs() - downAt > row.holdMs + 500; }));
    }
    const int repeats = counter.presses;
    ASSERT_TRUE(sees([&] { return counter.presses > repeats + 5; })) << "repeats after the long press";
    keyboard.up(row.holdKey);
    // Shift after it: once its release is in, so is the held key's.
    KeyCounter shift(window, Qt::Key_Shift);
    keyboard.down(Qt::Key_Shift);
    keyboard.up(Qt::Key_Shift);
    ASSERT_TRUE(sees([&] { return shift.releases > 0; }));
    ASSERT_TRUE(sees([&] { return dialogOpen(window, holdOpens); })) << "held, it opens " << row.holdOpens;
    EXPECT_FALSE(tapOpened) << "the held key was taken as a tap: " << row.tapOpens << " opened";
    // The repeats that came after the dialog opened stayed out of it.
    ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window); }));
    if (QQuickItem *field = focused(window); field && field->inherits("QQuickTextInput")) {
        EXPECT_EQ(field->property("text").toString(), QString()) << "the held key typed into " << describe(field);
    }
    EXPECT_TRUE(dialogOpen(window, holdOpens)) << "a repeated Return answered " << row.holdOpens;
}

// A Return let go slowly, then the code typed into the next field and Return again at once: the
// held-back release was real (other keys came between), and the second Return is a press of its
// own, not the first one's repeat. The access code's two entries are each answered.
TEST_F(HeldKeysTest, AReturnAfterOtherKeysIsANewPressHoweverSlowTheOneBefore)
{
    ASSERT_NO_FATAL_FAILURE(toScoring());
    ASSERT_TRUE(longPress(window, findShown(window, QStringLiteral("systemTool"))));
    const auto focusedOn = [&](const char *name) {
        QQuickItem *field = findShown(window, QString::fromLatin1(name));
        return field && field->hasActiveFocus();
    };
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("consoleCodeDialog")) && focusedOn("newCodeField"); }));
    type(window, QStringLiteral("QA417"));
    KeyCounter returns(window, Qt::Key_Return);
    keyboard.down(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return returns.presses > 0; }));
    // Down longer than any platform waits before it repeats, then let go.
    const qint64 downAt = Clock::instance().nowMs();
    ASSERT_TRUE(waitUntil([&] { return Clock::instance().nowMs() - downAt > KeyboardSupport::kRepeatDelayFloorMs + 50; }));
    keyboard.up(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return returns.releases > 0; }));
    ASSERT_TRUE(focusedOn("repeatCodeField"));
    type(window, QStringLiteral("QA417"));
    keyboard.down(Qt::Key_Return);
    keyboard.up(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return focusedOn("codeField"); })) << "the second Return was lost; the focus on " << describe(focused(window));
}

INSTANTIATE_TEST_SUITE_P(
    ScoringScreen, HeldKeysTest,
    ::testing::Values(Row{"System", "systemTool", Qt::Key_Return, "systemSheet", Qt::Key_Space, "consoleCodeDialog", 0},
                      Row{"LED", "ledTool", Qt::Key_Space, "ledSheet", Qt::Key_Return, "devToolCodeDialog", 0},
                      Row{"StatusBox", "targetStatusBox", Qt::Key_Space, "connectionQuickMenu", Qt::Key_Return,
                          "connectionAccessDialog", ConnectionControls::kLongPressMs}),
    [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

} // namespace
