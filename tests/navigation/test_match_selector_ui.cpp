// The match selector in a real window, driven by the keyboard, with pictures at every size
// (TARVEX_SCREENSHOT_DIR).

#include "fake_player_directory.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "test_environment.h"
#include "wait.h"

#include "navigation/match_selector_state.h"
#include "navigation/navigation_states.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Each of these QML modules is a static plugin. The macro refers to its plugin class, so the
// linker keeps it and its types are registered before the engine resolves an import.
Q_IMPORT_QML_PLUGIN(Tarvex_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

// One portrait size and two landscape ones. The test compares width with height to tell them
// apart, so another size falls into one of those groups by its shape.
const QSize kSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};

using namespace quick_view;

// Builds a filled-in shooter whose one registered event matches the event type on the player
// itself, so both places name the same discipline.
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
    registered.playerId = id;
    registered.eventType = event;
    player.events.append(registered);
    return player;
}

// Holds what outlives a single window: one directory and one set of navigation states serve all
// the windows a test opens, while each window gets its own selector state.
class MatchSelectorViewTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first. The fonts are registered before any window loads, because
        // the checks on name width and cut titles depend on the font the text is laid out with.
        TempHomeTest::SetUp();
        AppFonts::registerApplicationFonts();
        states = std::make_unique<NavigationStates>(NavigationStates::Services{.directory = &directory});
    }

    // The selector for `player`; the window is made active so the keyboard reaches it.
    MatchSelectorState *loadSelector(QmlSmoke &smoke, QSize size, const Player &player)
    {
        AppErrorBoundary::forEngine(&smoke.engine());
        bindMetrics(smoke, size);
        // The state starts without a parent because its view does not exist yet; the load needs it
        // as the "selector" property. Ownership is settled right after the load.
        MatchSelectorState *state = states->createMatchSelectorState(nullptr, playerVariant(player));
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Navigation/qml/MatchSelectorScreen.qml")), size,
                                   {{QStringLiteral("selector"), QVariant::fromValue(state)}});
        // From here the state goes away with the view, or with the window if the load failed. In
        // that case the caller gets null, though the state still exists until the window is gone.
        state->setParent(view ? view : smoke.window());
        return view ? state : nullptr;
    }

    // Declared before the states, which keep a pointer to it: members are destroyed in reverse
    // order, so the states go first.
    FakePlayerDirectory directory;
    std::unique_ptr<NavigationStates> states;
};

// The card's item shows inside the window: nothing cut off at either side.
void expectInside(QmlSmoke &smoke, QQuickItem *item, const QString &what)
{
    // An ASSERT in a helper returns from the helper alone. The failure is recorded, but the
    // calling test goes on to its next line.
    ASSERT_NE(item, nullptr) << what.toStdString();
    // The item's rectangle is taken to scene coordinates, where the window starts at 0,0. The one
    // pixel of slack absorbs rounding: in a window 400 wide, a box from -0.5 to 400.5 passes and
    // one starting at -2 fails. Top and bottom are held to the same rule.
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF window(0, 0, smoke.window()->width(), smoke.window()->height());
    EXPECT_TRUE(window.adjusted(-1, -1, 1, 1).contains(box)) << what.toStdString() << " lies outside the window";
}

} // namespace

// Nine runs, three shooters at three sizes, each in a fresh window. A run is one continuous walk,
// and later steps build on the selection and focus that earlier ones left, so the order of the
// blocks matters.
TEST_F(MatchSelectorViewTest, TheSelectorOfEachKindOfShooterIsDrawnAndWorkedByTheKeyboard)
{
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
            // The later Tab and Space presses need a window that already has keyboard focus, so
            // the walk does not begin until the first card holds it.
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("matchModeCard_0")); }))
                << "the first card takes the focus";
            EXPECT_EQ(selector->cards()->rowCount(), c.cards);
            EXPECT_EQ(findShown(smoke, QStringLiteral("actionBar")), nullptr) << "no action bar before a selection";
            EXPECT_EQ(findShown(smoke, QStringLiteral("playerChipName"))->property("text").toString(), c.player.name);
            expectInside(smoke, findShown(smoke, QStringLiteral("playerChipName")), QStringLiteral("the player's name"));
            EXPECT_GT(findShown(smoke, QStringLiteral("playerChipName"))->width(), 30) << "the name has room";
            // Checked in landscape only, 1280x800 and 1920x1080. In the 400x800 window the row may
            // scroll, and a card outside the view is no error there.
            if (size.width() > size.height()) {
                for (int mode : {0, 2, 1, 4})
                    expectInside(smoke, findShown(smoke, QStringLiteral("matchModeCard_%1").arg(mode)), QStringLiteral("card %1").arg(mode));
            }
            // False for the 25 m shooter. It decides three later expectations: whether the
            // coming-soon chip shows, whether Space selects the academy card, and whether the
            // picture of that selection is taken.
            const bool academyOpen = c.player.currentEventType() != EventType::standardPistol25m;
            QQuickItem *academy = findShown(smoke, QStringLiteral("matchModeCard_4"));
            ASSERT_NE(academy, nullptr);
            EXPECT_NE(findItem(academy, QStringLiteral("proBadge")), nullptr);
            EXPECT_TRUE(findItem(academy, QStringLiteral("proBadge"))->isVisible());
            // The chip is looked up within the card whether or not it shows, and its visibility is
            // then compared. Its presence in the tree alone would say nothing.
            EXPECT_EQ(findItem(academy, QStringLiteral("comingSoonChip"))->isVisible(), !academyOpen);
            screenshot(smoke, QStringLiteral("selector-"), at);
            // Every card's title is whole, also on a card the row has scrolled out of view.
            for (QQuickItem *title : smoke.window()->contentItem()->findChildren<QQuickItem *>(QStringLiteral("cardTitle")))
                EXPECT_FALSE(title->property("truncated").toBool()) << title->property("text").toString().toStdString() << " is cut";

            // Space on the 60-shot card selects it; the split button appears; Enter on "Start Match".
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("matchModeCard_1")));
            press(smoke, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("actionBar")) != nullptr; }));
            EXPECT_EQ(selector->selected(), MatchMode::match60);
            EXPECT_NE(findShown(smoke, QStringLiteral("loadSessionsButton")), nullptr);
            expectInside(smoke, findShown(smoke, QStringLiteral("startMatchButton")), QStringLiteral("Start Match"));
            expectInside(smoke, findShown(smoke, QStringLiteral("loadSessionsButton")), QStringLiteral("Load Sessions"));
            screenshot(smoke, QStringLiteral("selector-selected-"), at);
            // Attached before the press on "Start Match", so the count of one below covers just
            // that press, not the selection of the card.
            QSignalSpy launches(selector, &MatchSelectorState::scoringScreenRequested);
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("startMatchButton")));
            // Tab went past the cards after the chosen one: the row is back on it.
            ASSERT_TRUE(smoke.nextFrame());
            expectInside(smoke, findShown(smoke, QStringLiteral("cardRow")), QStringLiteral("the card row"));
            {
                // The check above places the row in the window; this one places the card in the
                // row. The card's box is mapped to the row's coordinates: in a row 380 wide, a
                // card from 10 to 290 passes, while one from -40 to 240 has been scrolled partly
                // out on the left.
                QQuickItem *row = findShown(smoke, QStringLiteral("cardRow"));
                QQuickItem *chosen = findShown(smoke, QStringLiteral("matchModeCard_1"));
                const QRectF shown = chosen->mapRectToItem(row, chosen->boundingRect());
                EXPECT_GE(shown.left(), -0.5) << "the chosen card stays in view";
                EXPECT_LE(shown.right(), row->width() + 0.5) << "the chosen card stays in view";
            }
            press(smoke, Qt::Key_Space);
            ASSERT_EQ(launches.count(), 1);
            // The first argument of the first emission is a variant holding the launch. Its mode
            // must be the one chosen with Space, not that of a card Tab passed on the way.
            EXPECT_EQ(ScoringScreenLaunch::fromVariant(launches.at(0).at(0))->config.mode, MatchMode::match60);

            // The academy card: selectable only for a 10 m shooter, and then "Start Match" alone.
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("matchModeCard_4")));
            press(smoke, Qt::Key_Space);
            // For the 25 m shooter nothing is meant to change, so there is no condition to wait
            // for. Pending events are run once instead, giving a wrong selection the chance to
            // appear.
            QCoreApplication::processEvents();
            // On a closed academy card Space leaves the earlier choice in place, so the 60-shot
            // mode is still selected rather than nothing.
            EXPECT_EQ(selector->selected(), academyOpen ? std::optional(MatchMode::txAcademy) : std::optional(MatchMode::match60));
            if (academyOpen) {
                // Lets the action bar be redrawn for the new mode before its second button is
                // looked for.
                ASSERT_TRUE(smoke.nextFrame());
                EXPECT_EQ(findShown(smoke, QStringLiteral("loadSessionsButton")), nullptr);
                screenshot(smoke, QStringLiteral("selector-academy-"), at);
            }

            // The chip opens the player options; Escape closes them, Escape again asks for the list.
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("playerChip")));
            press(smoke, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("playerOptionsDialog")); }));
            screenshot(smoke, QStringLiteral("selector-options-"), at);
            // Down and Up move between the two options, and stop at either end.
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("viewProfileOption")); }));
            // Starting on the profile option, the second Down and the second Up are the ones that
            // test the ends: a focus that wrapped round would land on the other option and fail
            // there.
            for (const auto &[key, on] : {std::pair{Qt::Key_Down, "changePlayerOption"}, std::pair{Qt::Key_Down, "changePlayerOption"},
                                          std::pair{Qt::Key_Up, "viewProfileOption"}, std::pair{Qt::Key_Up, "viewProfileOption"}}) {
                press(smoke, key);
                EXPECT_TRUE(focusIsIn(smoke, QString::fromLatin1(on))) << on << "; the focus on " << (focused(smoke) ? focused(smoke)->objectName().toStdString() : std::string("nothing"));
            }
            press(smoke, Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("playerOptionsDialog")); }));
            // Made once the dialog has closed, so the count belongs to the second Escape.
            QSignalSpy list(selector, &MatchSelectorState::playerListRequested);
            // Focus has to be back on the chip first. Otherwise the next Escape might not reach
            // the screen behind the dialog.
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("playerChip")); })) << "the keyboard goes on from the chip";
            press(smoke, Qt::Key_Escape);
            EXPECT_EQ(list.count(), 1) << "back leads to the player list";
            EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
        }
    }
}

// An invalid variant stands for having no player. The screen must still load, swap the mode panel
// for the prompt and keep the keyboard usable.
TEST_F(MatchSelectorViewTest, WithoutPlayersTheSelectorShowsThePrompt)
{
    QmlSmoke smoke;
    AppErrorBoundary::forEngine(&smoke.engine());
    bindMetrics(smoke, QSize(400, 800));
    MatchSelectorState *state = states->createMatchSelectorState(nullptr, QVariant());
    QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Navigation/qml/MatchSelectorScreen.qml")), QSize(400, 800),
                               {{QStringLiteral("selector"), QVariant::fromValue(state)}});
    ASSERT_NE(view, nullptr);
    // The view was asserted just before, so the state can be handed to it without the fallback to
    // the window.
    state->setParent(view);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("noPlayerPrompt")) != nullptr; }));
    EXPECT_EQ(findShown(smoke, QStringLiteral("modePanel")), nullptr);
    EXPECT_EQ(findShown(smoke, QStringLiteral("playerChipName"))->property("text").toString(), QStringLiteral("Select Player"));
    // The keyboard on what leads on, the chip, not on a card the prompt hides.
    EXPECT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("playerChip")); }))
        << (focused(smoke) ? focused(smoke)->objectName().toStdString() : "nothing");
    screenshot(smoke, QStringLiteral("selector-no-player-"), QStringLiteral("400x800"));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}
