// The TX Spread and Rediz Id stage screens in a real window at a phone's, a desktop's and a TV's
// size over a real database: what a new player sees, locked cards that start nothing, the start
// from the keyboard, the error view, and the figures of a player with history.

#include "programme_database_test.h"

#include "core/random_source.h"
#include "programmes/rediz_id/catch_me_programme.h"
#include "programmes/rediz_id/catch_me_screen_state.h"
#include "programmes/rediz_id/catch_me_service.h"
#include "programmes/tx_spread/tx_spread_programme.h"
#include "programmes/tx_spread/tx_spread_screen_state.h"
#include "programmes/tx_spread/tx_spread_service.h"
#include "programmes/tx_trainer/tx_trainer_service.h"
#include "quick_view_support.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/programme_screens.h"
#include "scoring_screen/scoring_screen_launch.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// These imports keep the statically linked QML modules in the program, so that the host text below
// can import them. They must stay outside the unnamed namespace: the macro declares a symbol that
// is defined elsewhere, and inside the namespace it would be a different name.
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ProgrammesPlugin)

namespace {

using namespace quick_view;

// Both loaders are idle while their state is null, so a screen is created only once show() has set
// its property and never runs without a state. The names spread and chase must equal the keys
// under which the programmes register their screen properties. The bindings pass the window's size
// to Responsive, which lets one host serve all three formats, and backs counts the requests to
// leave.
const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Programmes
ApplicationWindow {
    id: window
    property TXSpreadScreenState spread: null
    property CatchMeScreenState chase: null
    property int backs: 0
    visible: true
    color: "#121212"
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    Loader {
        anchors.fill: parent
        focus: true
        active: window.spread !== null
        sourceComponent: TXSpreadScreen { spread: window.spread; onBackRequested: window.backs++ }
    }
    Loader {
        anchors.fill: parent
        focus: true
        active: window.chase !== null
        sourceComponent: CatchMeScreen { chase: window.chase; onBackRequested: window.backs++ }
    }
}
)";

Player shooter(EventType event)
{
    Player p(QStringLiteral("Ada"), 30, event == EventType::airPistol10m, true, QStringLiteral("1234"));
    // The id must match the playerId of the row inserted in the history test, otherwise the screen
    // would show a new player there.
    p.id = QStringLiteral("p1");
    // The active event decides which of the player's progress records the screen loads and which
    // event a started match gets.
    p.activeEventType = event;
    return p;
}

// Each test gets services over the base class's database and a registry filled by the programmes'
// own functions, so the screens are reached by name as in the program. show() then builds the
// window, and the tests read both the state object and the items on screen.
class StageScreensTest : public ProgrammeDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the services below are built from its db.
        ProgrammeDatabaseTest::SetUp();
        spread = std::make_unique<TXSpreadService>(db->programmes());
        chase = std::make_unique<CatchMeService>(db->programmes(), random);
        trainer = std::make_unique<TXTrainerService>(db->programmes());
        // The stage screens as the programmes register them.
        registry = std::make_unique<ProgrammeRegistry>();
        // The registry is given references to the services, so they must exist before this point
        // and outlive the registry.
        addTXSpreadProgramme(*registry, *spread);
        addCatchMeProgramme(*registry, *chase, random);
    }
    void TearDown() override
    {
        // The window goes first, since its screen uses a state made by the registry from the
        // services. The registry and the services follow, and the base comes last because the
        // services work on its database.
        smoke.reset();
        registry.reset();
        trainer.reset();
        chase.reset();
        spread.reset();
        ProgrammeDatabaseTest::TearDown();
    }

    // Shows the stage screen registered as `screen` for a player of `event`, with the state its
    // registration makes for the window, and waits for its load.
    template<typename State>
    State *show(QSize size, const QString &screen, EventType event)
    {
        // The old window is destroyed before the next one is built. With the assignment alone the
        // new one would be created first and both would exist for a moment.
        smoke.reset();
        smoke = std::make_unique<QmlSmoke>();
        QObject *root = smoke->loadData(kHost, size);
        EXPECT_TRUE(root) << smoke->problems().join(QLatin1Char('\n')).toStdString();
        // ASSERT macros cannot be used in a function that returns a value, so failures are
        // recorded with EXPECT and a null pointer is returned. The tests therefore assert on the
        // result before using it.
        if (!root)
            return nullptr;
        // The registration makes the state for this root and returns it in a map whose key is the
        // name of the host's property.
        const QVariantMap properties = registry->screens().properties(screen, playerVariant(shooter(event)), root);
        EXPECT_EQ(properties.size(), 1) << screen.toStdString();
        // The cast gives null when the screen was registered with another type of state, which the
        // next check reports.
        State *state = properties.isEmpty() ? nullptr : qobject_cast<State *>(properties.first().value<QObject *>());
        EXPECT_TRUE(state) << screen.toStdString();
        if (!state)
            return nullptr;
        // This assignment activates the matching loader. The name has to be declared in the host:
        // for an unknown name setProperty only adds a dynamic property, and no screen would
        // appear.
        root->setProperty(properties.firstKey().toLatin1().constData(), QVariant::fromValue(state));
        // The cards and figures may be read only after loading has ended. A failed load must end
        // it as well, or the error case would wait here in vain.
        EXPECT_TRUE(waitUntil([&] { return !state->loading(); }));
        EXPECT_TRUE(quick_view::atRest(*smoke)) << "the entry animations end";
        return state;
    }
    QString shown(const QString &name) const
    {
        QQuickItem *item = findShown(*smoke, name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    // The index follows the order of the stages, 0 for Beginner to 3 for Champion, and must be in
    // range.
    QVariantMap card(const ProgrammeStageScreenState &state, int index) const { return state.cards().at(index).toMap(); }
    void key(Qt::Key k)
    {
        // A frame is let through after the press, so its effect on focus and screen is in place
        // before the next key or check.
        quick_view::press(*smoke, k);
        smoke->nextFrame();
    }

    // It is handed to the service and the registry, and is declared before them so that it is
    // destroyed after them.
    RandomSource random{5};
    std::unique_ptr<TXSpreadService> spread;
    std::unique_ptr<CatchMeService> chase;
    std::unique_ptr<TXTrainerService> trainer;
    std::unique_ptr<ProgrammeRegistry> registry;
    std::unique_ptr<QmlSmoke> smoke;
};

// A new player: only Beginner is open, current and "ACTIVE"; the others are locked and start
// nothing; the first card starts a 60-shot TX Spread match in the player's event by the keyboard.
TEST_F(StageScreensTest, TXSpreadForANewPlayerStartsFromTheOpenCardOnly)
{
    // All three sizes use the same database within one test. This works because a start only emits
    // a signal that the spy catches; no match is played, so the player is still new in the next
    // pass.
    for (QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        TXSpreadScreenState *state =
            show<TXSpreadScreenState>(size, QStringLiteral("txSpread"), EventType::airRifle10m);
        ASSERT_TRUE(state);
        EXPECT_FALSE(state->showStatistics());
        // These are the air rifle limits as printed. Pro is 3.5mm and appears as 4, by the same
        // rounding as in the dialogs.
        const char *limits[] = {"15", "10", "4", "2"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(card(*state, i).value(QStringLiteral("unlocked")).toBool(), i == 0) << i;
            EXPECT_EQ(card(*state, i).value(QStringLiteral("maxSpread")).toString(),
                      QStringLiteral("Max spread: %1mm | 6/6 series to pass").arg(QLatin1String(limits[i])));
        }
        EXPECT_EQ(card(*state, 0).value(QStringLiteral("progress")).toString(), QStringLiteral("Progress: 0/1 wins"));
        EXPECT_EQ(card(*state, 0).value(QStringLiteral("personalBest")).toString(), QString()) << "no best streak yet";
        EXPECT_EQ(findShown(*smoke, QStringLiteral("txSpreadStatistics")), nullptr);
        screenshot(*smoke, QStringLiteral("txspread_") + sizeName(size) + QLatin1Char('_'), QStringLiteral("stages"));

        QSignalSpy launches(state, &ProgrammeStageScreenState::launchRequested);
        // The call goes directly to the state and not through the card, so the lock has to hold in
        // the state itself and not only in the screen.
        state->startStage(2);
        EXPECT_EQ(launches.size(), 0) << "a locked card starts nothing";
        key(Qt::Key_Tab); // from the back arrow to the first card
        key(Qt::Key_Return);
        ASSERT_EQ(launches.size(), 1);
        // The launch travels through the signal as a variant and has to be converted back. The
        // assertion guards the accesses that follow.
        const auto launch = ScoringScreenLaunch::fromVariant(launches.at(0).at(0));
        ASSERT_TRUE(launch);
        EXPECT_EQ(launch->config.mode, MatchMode::txSpread);
        EXPECT_EQ(launch->config.eventType, EventType::airRifle10m);
        EXPECT_EQ(launch->config.totalShots, 60);
        EXPECT_FALSE(launch->session);
        key(Qt::Key_Escape);
        // The count starts at 0 with each new window, so it is 1 in every pass.
        EXPECT_EQ(smoke->window()->property("backs").toInt(), 1);
        EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(QLatin1Char('\n')).toStdString();
    }
}

// A player with history at champion: statistics, the personal best with its age and remark, the
// Olympic Grouper bar; a progress that cannot be read shows the error view and "Go Back".
TEST_F(StageScreensTest, TXSpreadShowsHistoryAndLoadErrors)
{
    // The record has one damaged field, an unlock map that is not JSON, beside valid maps for the
    // best streak and its date. The 19 wins in 24 sessions are 79.2%, shown as 79%. The current
    // streak equals the best one, which brings the remark about the personal best.
    exec(QStringLiteral("INSERT INTO tx_spread_progress (id, playerId, eventType, currentStage, currentStreak, totalSessions, "
                        "totalWins, totalLosses, lastPlayed, createdAt, updatedAt, stageUnlockDates, bestStreakPerStage, "
                        "bestStreakDates) VALUES ('p1_airPistol10m_spread', 'p1', 'airPistol10m', 'champion', 12, 24, 19, 5, "
                        "'2026-02-01T09:00:00.000', '2026-01-01T09:00:00.000', '2026-02-01T09:00:00.000', 'broken', "
                        "'{\"champion\":12}', '{\"champion\":\"2026-02-20T09:00:00.000\"}')"));
    TXSpreadScreenState *state = show<TXSpreadScreenState>(QSize(1280, 800), QStringLiteral("txSpread"), EventType::airPistol10m);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->showStatistics());
    EXPECT_EQ(state->winRate(), QStringLiteral("79%"));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(card(*state, i).value(QStringLiteral("unlocked")).toBool()) << "a damaged unlock map keeps " << i;
    const QVariantMap champion = card(*state, 3);
    EXPECT_EQ(champion.value(QStringLiteral("personalBest")).toString(), QStringLiteral("Personal Best: 12/10 wins"));
    // The age is counted from the best streak's date, 20 February, and not from lastPlayed. It
    // holds only while the test's current time is at least one week and less than two weeks after
    // that date.
    EXPECT_EQ(champion.value(QStringLiteral("bestAge")).toString(), QStringLiteral("1 week ago"));
    EXPECT_EQ(champion.value(QStringLiteral("remark")).toString(), QStringLiteral("You're at your personal best!"));
    EXPECT_TRUE(champion.value(QStringLiteral("olympic")).toBool());
    // 12 of 10 would be 1.2, but the bar is limited to 1.0, while the texts keep the real count of
    // 12.
    EXPECT_EQ(champion.value(QStringLiteral("olympicFraction")).toDouble(), 1.0);
    EXPECT_EQ(champion.value(QStringLiteral("olympicText")).toString(), QStringLiteral("12 / 10 consecutive wins"));
    EXPECT_NE(findShown(*smoke, QStringLiteral("txSpreadOlympic")), nullptr);
    screenshot(*smoke, QStringLiteral("txspread_1280x800_"), QStringLiteral("champion"));

    // Unlike the unlock map, a creation date that cannot be read makes the whole load fail. The
    // new show() below is needed because the state loaded earlier still holds the good record.
    exec(QStringLiteral("UPDATE tx_spread_progress SET createdAt = 'garbled'"));
    state = show<TXSpreadScreenState>(QSize(400, 800), QStringLiteral("txSpread"), EventType::airPistol10m);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->errorMessage(), QStringLiteral("Failed to load TX Spread progress"));
    // The message is checked twice, in the state above and here as the text on screen, so a view
    // that failed to display it would be noticed.
    EXPECT_EQ(shown(QStringLiteral("stageErrorText")), QStringLiteral("Failed to load TX Spread progress"));
    screenshot(*smoke, QStringLiteral("txspread_400x800_"), QStringLiteral("error"));
    key(Qt::Key_Return); // "Go Back" has the focus
    EXPECT_EQ(smoke->window()->property("backs").toInt(), 1);
}

// Rediz Id for a new 10 m air-pistol player: Beginner open and current with its streak bar, the
// others locked; whole-number figures and integer scoring; the open card starts the match.
TEST_F(StageScreensTest, RedizIdForANewPlayer)
{
    for (QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        CatchMeScreenState *state = show<CatchMeScreenState>(size, QStringLiteral("catchMe"), EventType::airPistol10m);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->stageLabel(), QStringLiteral("Beginner"));
        // Beginner needs a single win, so the streak is counted out of 1. With no sessions the win
        // rate must come out as 0%.
        EXPECT_EQ(state->streakText(), QStringLiteral("0/1"));
        EXPECT_EQ(state->winRate(), QStringLiteral("0%"));
        EXPECT_EQ(shown(QStringLiteral("catchMeScoringLine")), QStringLiteral("Integer Scoring (Air Pistol)"));
        const QVariantMap beginner = card(*state, 0);
        EXPECT_EQ(beginner.value(QStringLiteral("streakLine")).toString(), QStringLiteral("Streak: 0 / 1"));
        EXPECT_TRUE(beginner.value(QStringLiteral("bar")).toBool());
        EXPECT_EQ(beginner.value(QStringLiteral("bestLine")).toString(), QString());
        for (int i = 1; i < 4; ++i) {
            EXPECT_FALSE(card(*state, i).value(QStringLiteral("unlocked")).toBool()) << i;
            // Locked cards have no streak line at all, where the open card shows one even at 0.
            EXPECT_EQ(card(*state, i).value(QStringLiteral("streakLine")).toString(), QString()) << i;
        }
        screenshot(*smoke, QStringLiteral("catchme_") + sizeName(size) + QLatin1Char('_'), QStringLiteral("stages"));

        QSignalSpy launches(state, &ProgrammeStageScreenState::launchRequested);
        // Index 1 is the stage right after the open one, the first that has to be refused.
        state->startStage(1);
        EXPECT_EQ(launches.size(), 0);
        key(Qt::Key_Tab);
        key(Qt::Key_Return);
        ASSERT_EQ(launches.size(), 1);
        const auto launch = ScoringScreenLaunch::fromVariant(launches.at(0).at(0));
        ASSERT_TRUE(launch);
        EXPECT_EQ(launch->config.mode, MatchMode::catchMe);
        // The event comes from the player's active event and must reach the launch unchanged,
        // because it decides between whole-number and decimal scoring.
        EXPECT_EQ(launch->config.eventType, EventType::airPistol10m);
        EXPECT_EQ(launch->config.totalShots, 60);
        // The check comes last so that it also covers QML problems raised by the key presses and
        // the start.
        EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
