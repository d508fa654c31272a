// The match selector and the event picker sheet in a real window, driven by the keyboard, with
// pictures at every size (TARVEX_SCREENSHOT_DIR).

#include "../shell/fake_shell_settings.h"
#include "fake_player_directory.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "test_environment.h"
#include "wait.h"

#include "core/clock.h"
#include "data/settings_keys.h"
#include "players/match_selector_state.h"
#include "players/player_management_state.h"
#include "players/player_states.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Draws the match selector for three shooters at three window sizes and works it from card to
// start button, player options and back. Further tests cover the selector without a player and the
// event picker sheet of the player list. State objects come from PlayerStates over fake services,
// are passed to the QML view as a property and then belong to that view. The tests act through
// keys and the mouse, and read the outcome from the state object, its signals and the items on
// show.
const QSize kSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};

using namespace quick_view;

// A player with a full profile, so that a selection does not stop to ask for missing fields, and
// with one registration for the given event. That registration has no sessions or scores set,
// which the event picker test relies on for its first tile.
Player shooter(const QString &id, const QString &name, EventType event)
{
    Player player(name, 24, event == EventType::airPistol10m, true, QStringLiteral("4827"));
    player.id = id;
    player.eventType = event;
    player.dob = QDate(2002, 3, 9);
    player.mobile = QStringLiteral("+49 170 1234567");
    player.email = QStringLiteral("x@club.de");
    player.club = QStringLiteral("SV Nord");
    player.state = QStringLiteral("Hamburg");
    player.country = QStringLiteral("Germany");
    PlayerEvent registered;
    // The registration points back at its player by id, so the two must be the same.
    registered.playerId = id;
    registered.eventType = event;
    player.events.append(registered);
    return player;
}

// Holds the fakes and the state factory shared by the tests below. Each test brings its own
// QmlSmoke, so a window and its engine last no longer than the block that uses them.
class MatchSelectorViewTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppFonts::registerApplicationFonts();
        // Takes the addresses of the fakes, so a test can still change the settings or the
        // directory after this and before it creates a state.
        states = std::make_unique<PlayerStates>(PlayerStates::Services{
            .directory = &directory, .settings = &settings, .clock = &clock, .imagePicker = &picker});
    }

    // The selector for `player`; the window is made active so the keyboard reaches it.
    MatchSelectorState *loadSelector(QmlSmoke &smoke, QSize size, const Player &player)
    {
        AppErrorBoundary::forEngine(&smoke.engine());
        bindMetrics(smoke, size);
        // The state has to exist before the load because the view receives it as its `selector`
        // property.
        MatchSelectorState *state = states->createMatchSelectorState(nullptr, playerVariant(player));
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Players/qml/MatchSelectorScreen.qml")), size,
                                   {{QStringLiteral("selector"), QVariant::fromValue(state)}});
        // If the load failed there is no view, and the window takes the state over so that it is
        // still released. The caller then gets null and can report the problems.
        state->setParent(view ? view : smoke.window());
        smoke.window()->requestActivate();
        // The result is ignored on purpose here: the caller waits for the focus itself and reports
        // its absence there.
        waitUntil([&] { return smoke.window()->isActive(); }, 2000);
        return view ? state : nullptr;
    }

    VirtualClock clock{QDateTime(QDate(2026, 6, 15), QTime(9, 0))};
    FakePlayerDirectory directory;
    FakeShellSettings settings;
    FakeImagePicker picker;
    // Last in the list, so it is destroyed before the fakes it points to.
    std::unique_ptr<PlayerStates> states;
};

// The card's item shows inside the window: nothing cut off at either side.
void expectInside(QmlSmoke &smoke, QQuickItem *item, const QString &what)
{
    // A failed ASSERT leaves only this helper. The test that called it goes on and is marked as
    // failed.
    ASSERT_NE(item, nullptr) << what.toStdString();
    // Mapping to the scene takes in the position of the parents and any scrolling or scaling, so
    // the box is where the item really lies in the window.
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF window(0, 0, smoke.window()->width(), smoke.window()->height());
    // One pixel of slack on all four edges absorbs rounding: in a 400x800 window the box may reach
    // from -1 to 401 across and from -1 to 801 down.
    EXPECT_TRUE(window.adjusted(-1, -1, 1, 1).contains(box)) << what.toStdString() << " lies outside the window";
}

} // namespace

// Three shooters at three sizes give nine rounds, each with a fresh engine and window. Within a
// round the steps build on each other: the selection of the 60-shot card is still in place when
// the academy card is tried, and the focus returned by the dialog is needed for the last Escape.
TEST_F(MatchSelectorViewTest, TheSelectorOfEachKindOfShooterIsDrawnAndWorkedByTheKeyboard)
{
    // The picture name marks the screenshots and the trace. The third case is the one for which
    // the academy card is closed.
    const struct
    {
        Player player;
        const char *picture;
        int cards;
    } cases[] = {{shooter(QStringLiteral("ap"), QStringLiteral("Anna Berg"), EventType::airPistol10m), "air-pistol", 5},
                 {shooter(QStringLiteral("ar"), QStringLiteral("Ben Cole-Montgomery"), EventType::airRifle10m), "air-rifle", 5},
                 {shooter(QStringLiteral("sp"), QStringLiteral("Cara Dahl"), EventType::standardPistol25m), "25m", 5}};
    for (const auto &c : cases) {
        for (const QSize size : kSizes) {
            const QString at = QString::fromLatin1(c.picture) + QLatin1Char('-') + sizeName(size);
            SCOPED_TRACE(at.toStdString());
            QmlSmoke smoke;
            MatchSelectorState *selector = loadSelector(smoke, size, c.player);
            ASSERT_NE(selector, nullptr) << smoke.problems().join(QLatin1Char('\n')).toStdString();
            // The keyboard steps below start from this focus, so they must not begin before it has
            // arrived.
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("matchModeCard_0")); }))
                << "the first card takes the focus";
            EXPECT_EQ(selector->cards()->rowCount(), c.cards);
            EXPECT_EQ(findShown(smoke, QStringLiteral("actionBar")), nullptr) << "no action bar before a selection";
            EXPECT_EQ(findShown(smoke, QStringLiteral("playerChipName"))->property("text").toString(), c.player.name);
            expectInside(smoke, findShown(smoke, QStringLiteral("playerChipName")), QStringLiteral("the player's name"));
            // An item squeezed to nothing would still lie inside the window, so the width is
            // checked as well.
            EXPECT_GT(findShown(smoke, QStringLiteral("playerChipName"))->width(), 30) << "the name has room";
            // True for 1280x800 and 1920x1080. In the upright 400x800 window no claim is made
            // about the cards, which may need scrolling there.
            if (size.width() > size.height()) {
                for (int mode : {0, 2, 1, 4})
                    expectInside(smoke, findShown(smoke, QStringLiteral("matchModeCard_%1").arg(mode)), QStringLiteral("card %1").arg(mode));
            }
            // Open for the air pistol and air rifle cases, closed for the standard pistol one.
            const bool academyOpen = c.player.currentEventType() != EventType::standardPistol25m;
            QQuickItem *academy = findShown(smoke, QStringLiteral("matchModeCard_4"));
            ASSERT_NE(academy, nullptr);
            EXPECT_NE(findItem(academy, QStringLiteral("proBadge")), nullptr);
            EXPECT_TRUE(findItem(academy, QStringLiteral("proBadge"))->isVisible());
            // The chip exists on the card in both cases and only its visibility changes. The badge
            // above it shows either way.
            EXPECT_EQ(findItem(academy, QStringLiteral("comingSoonChip"))->isVisible(), !academyOpen);
            screenshot(smoke, QStringLiteral("selector-"), at);

            // Space on the 60-shot card selects it; the split button appears; Enter on "Start Match".
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("matchModeCard_1")));
            press(smoke, Qt::Key_Space);
            // The bar is absent until the selection has worked its way through the bindings, hence
            // the wait.
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("actionBar")) != nullptr; }));
            EXPECT_EQ(selector->selected(), MatchMode::match60);
            EXPECT_NE(findShown(smoke, QStringLiteral("loadSessionsButton")), nullptr);
            expectInside(smoke, findShown(smoke, QStringLiteral("startMatchButton")), QStringLiteral("Start Match"));
            expectInside(smoke, findShown(smoke, QStringLiteral("loadSessionsButton")), QStringLiteral("Load Sessions"));
            screenshot(smoke, QStringLiteral("selector-selected-"), at);
            // Set up before the key is pressed, since a spy records only what is emitted after its
            // creation.
            QSignalSpy launches(selector, &MatchSelectorState::scoringScreenRequested);
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("startMatchButton")));
            press(smoke, Qt::Key_Space);
            // No wait here: the signal has to come while the key press is being handled. It is an
            // ASSERT because the next line reads the first recorded call.
            ASSERT_EQ(launches.count(), 1);
            // The signal carries the launch wrapped in a variant. Unpacking it shows that the
            // chosen mode travels with the request and is not merely marked on the screen.
            EXPECT_EQ(ScoringScreenLaunch::fromVariant(launches.at(0).at(0))->config.mode, MatchMode::match60);

            // The academy card: selectable only for a 10 m shooter, and then "Start Match" alone.
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("matchModeCard_4")));
            press(smoke, Qt::Key_Space);
            // On a closed card nothing is meant to change, so there is no condition to wait for.
            // The pending events are handled once and then the selection is read.
            QCoreApplication::processEvents();
            // A 10 m shooter moves on to txAcademy, while the 25 m shooter keeps match60 from the
            // step before. Both branches are wrapped because selected() can also be empty.
            EXPECT_EQ(selector->selected(), academyOpen ? std::optional(MatchMode::txAcademy) : std::optional(MatchMode::match60));
            if (academyOpen) {
                // The button leaves through a binding, so a frame is awaited before its absence is
                // checked.
                ASSERT_TRUE(smoke.nextFrame());
                EXPECT_EQ(findShown(smoke, QStringLiteral("loadSessionsButton")), nullptr);
                screenshot(smoke, QStringLiteral("selector-academy-"), at);
            }

            // The chip opens the player options; Escape closes them, Escape again asks for the list.
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("playerChip")));
            press(smoke, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("playerOptionsDialog")); }));
            screenshot(smoke, QStringLiteral("selector-options-"), at);
            press(smoke, Qt::Key_Escape);
            // The second Escape is meant for the screen. Sent while the dialog is still open, it
            // would go to the dialog instead.
            ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("playerOptionsDialog")); }));
            QSignalSpy list(selector, &MatchSelectorState::playerListRequested);
            // Closing the dialog must hand the focus back to the chip that opened it. Without that
            // the next key would have no place on the screen to start from.
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("playerChip")); })) << "the keyboard goes on from the chip";
            press(smoke, Qt::Key_Escape);
            EXPECT_EQ(list.count(), 1) << "back leads to the player list";
            EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
        }
    }
}

// An invalid variant stands for no player. The screen must then load without problems, show the
// prompt in place of the mode panel and put a call to select a player on the chip.
TEST_F(MatchSelectorViewTest, WithoutPlayersTheSelectorShowsThePrompt)
{
    QmlSmoke smoke;
    AppErrorBoundary::forEngine(&smoke.engine());
    bindMetrics(smoke, QSize(400, 800));
    // The fake directory is left empty as well, so there is no player to fall back on.
    MatchSelectorState *state = states->createMatchSelectorState(nullptr, QVariant());
    QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Players/qml/MatchSelectorScreen.qml")), QSize(400, 800),
                               {{QStringLiteral("selector"), QVariant::fromValue(state)}});
    ASSERT_NE(view, nullptr);
    state->setParent(view);
    // Once the prompt is up the screen has settled, so the checks after it can read the items
    // without waiting.
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("noPlayerPrompt")) != nullptr; }));
    EXPECT_EQ(findShown(smoke, QStringLiteral("modePanel")), nullptr);
    EXPECT_EQ(findShown(smoke, QStringLiteral("playerChipName"))->property("text").toString(), QStringLiteral("Select Player"));
    screenshot(smoke, QStringLiteral("selector-no-player-"), QStringLiteral("400x800"));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

// Takes the sheet through a choice by key, a dismissal by Escape and a dismissal by dragging at
// each size. The same spy counts the three selections, so each step expects one more than the step
// before and reads the newest entry.
TEST_F(MatchSelectorViewTest, TheEventPickerListsTheEventsUnderItsTitleAndNeverPassesThreeQuartersOfTheWindow)
{
    // Keeps the PIN out of the way, so that selectPlayer leads on to the sheet.
    settings.values.insert(QString::fromLatin1(SettingsKeys::requirePlayerPin.name), false);
    Player many = shooter(QStringLiteral("m"), QStringLiteral("Dana Evers"), EventType::airRifle10m);
    // The helper has already registered the air rifle as current event. These eight bring the list
    // to nine and have figures, unlike the first.
    for (EventType event : {EventType::rifleProne50m, EventType::rifle3P50m, EventType::airPistol10m, EventType::sportsPistol25m,
                            EventType::standardPistol25m, EventType::centreFire25m, EventType::rapidFire25m,
                            EventType::freePistol50m}) {
        PlayerEvent registered;
        registered.playerId = many.id;
        registered.eventType = event;
        registered.totalSessions = 3;
        registered.bestScore = 587.0;
        registered.avgScore = 571.26;
        many.events.append(registered);
    }
    directory.players = {many};
    directory.pins.insert(many.id, many.pin);

    for (const QSize size : kSizes) {
        const QString at = sizeName(size);
        SCOPED_TRACE(at.toStdString());
        QmlSmoke smoke;
        AppErrorBoundary::forEngine(&smoke.engine());
        bindMetrics(smoke, size);
        PlayerManagementState *list = states->createPlayerManagementState(nullptr);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Players/qml/PlayerManagementScreen.qml")), size,
                                   {{QStringLiteral("list"), QVariant::fromValue(list)}});
        ASSERT_NE(view, nullptr);
        // From here the view owns the list state, and both go with the engine at the end of the
        // round.
        list->setParent(view);
        smoke.window()->requestActivate();
        waitUntil([&] { return smoke.window()->isActive(); }, 2000);
        // The card on show proves that the directory has been read; the state must also have
        // picked up the switched-off PIN.
        ASSERT_TRUE(waitUntil([&] { return !list->requirePin() && findShown(smoke, QStringLiteral("playerCard_Dana Evers")); }));
        QSignalSpy selected(list, &PlayerManagementState::playerSelected);
        // Selects the player and runs the clock until the sheet is open.
        const auto openPicker = [&] {
            list->selectPlayer(many.id);
            return waitUntil([&] {
                // The virtual clock stands still by itself, so each poll moves it on by 50 before
                // looking. A delay of 200 on that clock would take four polls.
                clock.advance(50);
                return dialogOpen(smoke, QStringLiteral("eventPickerSheet"));
            });
        };

        ASSERT_TRUE(openPicker());
        ASSERT_TRUE(smoke.nextFrame());
        QQuickItem *title = findShown(smoke, QStringLiteral("eventPickerTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->property("text").toString(), QStringLiteral("Select Event for Dana Evers"));
        QObject *sheet = allNamed(smoke, QStringLiteral("eventPickerSheet")).value(0);
        ASSERT_NE(sheet, nullptr);
        // For the 800 high windows this allows 600.5 and for the 1080 high one 810.5.
        EXPECT_LE(sheet->property("height").toReal(), 0.75 * size.height() + 0.5);
        // The first tile on show belongs to the current event, which has no sessions, so dashes
        // stand in for the scores.
        EXPECT_EQ(findShown(smoke, QStringLiteral("tileFigures"))->property("text").toString(),
                  QStringLiteral("0 sessions | PB: - | Avg: -"));
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("eventTile_1")); })) << "the first tile has the focus";
        screenshot(smoke, QStringLiteral("event-picker-"), at);

        // Down the list by Tab to the merge entry, which stays reachable below the fold.
        ASSERT_TRUE(tabTo(smoke, QStringLiteral("mergeAnotherProfile")));
        screenshot(smoke, QStringLiteral("event-picker-end-"), at);
        // The tile is found by the event's number, so the test does not depend on its place in the
        // list.
        ASSERT_TRUE(tabTo(smoke, QStringLiteral("eventTile_") + QString::number(int(EventType::rifle3P50m))));
        press(smoke, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return selected.count() == 1; }));
        EXPECT_EQ(selected.at(0).at(2).toInt(), int(EventType::rifle3P50m));
        // Waiting for the end of the sheet keeps the next openPicker from taking the closing one
        // for a new one.
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("eventPickerSheet")); }));

        // Escape dismisses: the current event.
        ASSERT_TRUE(openPicker());
        press(smoke, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return selected.count() == 2; }));
        // Escape counts as a selection with the current event, so the number of signals rises here
        // too.
        EXPECT_EQ(selected.at(1).at(2).toInt(), int(many.currentEventType()));

        // So does dragging the sheet down by its handle.
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("eventPickerSheet")); }));
        ASSERT_TRUE(openPicker());
        ASSERT_TRUE(smoke.nextFrame());
        QQuickItem *handle = findShown(smoke, QStringLiteral("dragHandle"));
        ASSERT_NE(handle, nullptr);
        QPoint point = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(smoke.window(), Qt::LeftButton, {}, point);
        // The pointer travels half the window height in twenty small moves, 400 px at a height of
        // 800. The sheet can follow them as a drag, which one jump would not show.
        for (int step = 0; step < 20; ++step) {
            point.ry() += size.height() / 40;
            QTest::mouseMove(smoke.window(), point, 10);
        }
        QTest::mouseRelease(smoke.window(), Qt::LeftButton, {}, point, 10);
        ASSERT_TRUE(waitUntil([&] { return selected.count() == 3; })) << "dragged down, the sheet is dismissed";
        EXPECT_EQ(selected.at(2).at(2).toInt(), int(many.currentEventType()));
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    }
}
