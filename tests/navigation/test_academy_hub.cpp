// The academy hub: the cards the programmes register, which are ready for which player, and the
// hub in a real window at three sizes, each card reached and opened by the keyboard (pictures in
// TARVEX_SCREENSHOT_DIR).

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "test_environment.h"
#include "wait.h"

#include "data/player_variant.h"
#include "navigation/academy_hub_state.h"
#include "navigation/navigation_states.h"
#include "programmes/rediz_id/catch_me_programme.h"
#include "programmes/tx_spread/tx_spread_programme.h"
#include "programmes/tx_trainer/tx_trainer_programme.h"
#include "scoring_screen/programme_registry.h"
#include "simulations/championship_sim/championship_sim_programme.h"
#include "simulations/rank_me/rank_me_programme.h"
#include "simulations/shadow_match/shadow_match_programme.h"
#include "simulations/tx_finals/tx_finals_programme.h"
#include "ui/app_fonts.h"

#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Checks the academy hub at two levels. The plain test reads the module lists of an
// AcademyHubState and listens to its moduleRequested signal; the fixture's tests hand such a state
// to AcademyHubScreen.qml as its hub property, and two of them drive the screen by keyboard. The
// cards sit in a ProgrammeScreens that is filled before the hub is built. The key a card is
// registered with is the one its signal carries and its item name ends in; the last test follows
// that key through the registry to a second screen. The imports link the static QML plugins into
// the test.
Q_IMPORT_QML_PLUGIN(Tarvex_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

using namespace quick_view;

// The order matters, as tests pick sizes by index: [0] is the phone window, [1] and [2] are the
// ones where titles have to fit.
const QSize kSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};
// In the order the hub shows them, training cards before competition cards. The first test
// compares this list as a whole, so a card that changes place has to move here too.
const QStringList kKeys = {"txTrainer", "txSpread", "catchMe", "shadowMatch", "championshipSim", "rankMe", "txFinals"};

Player shooterOf(EventType event)
{
    // The first flag is true for air pistol alone, so the air rifle and sports pistol shooters are
    // built alike here. The eventType set next tells them apart, and their different readiness has
    // to follow from it.
    Player p(QStringLiteral("Anna Berg"), 24, event == EventType::airPistol10m, false, QStringLiteral("4827"));
    p.eventType = event;
    return p;
}

// The cards the application's seven registrations add, here out of their order.
struct ApplicationCards
{
    ApplicationCards()
    {
        // Elements of an initializer list are const, so card is a copy of each and can then be
        // moved into screens. The finals card goes in first and still has to come out last, so a
        // hub that kept the order of registration would fail.
        for (ProgrammeCard card : {txFinalsCard(), catchMeCard(), shadowMatchCard(), txTrainerCard(), rankMeCard(),
                                   championshipSimCard(), txSpreadCard()})
            screens.addCard(std::move(card));
    }
    ProgrammeScreens screens;
};

// Joins the two sections into one list, training first, so an index counts across both: modules[4]
// in the first test is championshipSim, the fifth of kKeys.
QList<AcademyModuleModel::Module> allModules(const AcademyHubState &hub)
{
    return hub.trainingModules()->modules() + hub.competitionModules()->modules();
}

} // namespace

TEST(AcademyHub, EveryModuleIsReadyExactlyForATenMetrePistolOrRifleShooter)
{
    for (EventType event : {EventType::airPistol10m, EventType::airRifle10m}) {
        ApplicationCards cards;
        AcademyHubState hub(shooterOf(event), &cards.screens);
        const auto modules = allModules(hub);
        // A wrong count ends the test here, because modules[4] is read further down.
        ASSERT_EQ(modules.size(), 7);
        QStringList keys;
        for (const auto &m : modules) {
            keys << m.key;
            EXPECT_TRUE(m.ready) << m.key.toStdString();
            // A card that is not ready shows the notice in place of its description, so a ready
            // one must not carry that text.
            EXPECT_NE(m.description, AcademyHubState::kNotReadyText);
        }
        EXPECT_EQ(keys, kKeys);
        EXPECT_EQ(modules[4].title, QStringLiteral("Vozuzaveduve Voz"));
        EXPECT_EQ(modules[4].description, QStringLiteral("Fire qualification and rank against real Olympic & World Cup fields"));
        // The spy counts from here on: the known key emits one signal and the unknown key none,
        // which makes exactly one.
        QSignalSpy opened(&hub, &AcademyHubState::moduleRequested);
        hub.open(QStringLiteral("rankMe"));
        hub.open(QStringLiteral("nothing"));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0][0].toString(), QStringLiteral("rankMe"));
    }
    for (EventType event : {EventType::sportsPistol25m, EventType::rifle3P50m}) {
        ApplicationCards cards;
        AcademyHubState hub(shooterOf(event), &cards.screens);
        for (const auto &m : allModules(hub)) {
            EXPECT_FALSE(m.ready);
            // The sentence is spelled out instead of using kNotReadyText, so a change of wording
            // fails here.
            EXPECT_EQ(m.description, QStringLiteral("Currently available for 10m Air Rifle & Air Pistol only"));
        }
        QSignalSpy opened(&hub, &AcademyHubState::moduleRequested);
        // open() itself has to refuse while the modules are not ready; the refusal cannot be left
        // to the screen.
        for (const QString &key : kKeys)
            hub.open(key);
        EXPECT_TRUE(opened.isEmpty()) << "no card reacts";
    }
    // Without a player nothing is ready.
    EXPECT_FALSE(AcademyHubState::modulesReady(std::nullopt));
}

class AcademyHubViewTest : public TempHomeTest
{
protected:
    // The base class sets up first. The fonts have to be registered before a screen loads, since
    // the width of a title, and with it whether the title is elided, depends on the font in use.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppFonts::registerApplicationFonts();
    }
};

TEST_F(AcademyHubViewTest, TheHubIsDrawnAndEveryCardOpensByTheKeyboard)
{
    // One event with ready cards and one without: 2 events at 3 sizes make 6 runs, each with a
    // window, cards and a hub of its own.
    for (const EventType event : {EventType::airRifle10m, EventType::sportsPistol25m}) {
        const bool ready = AcademyHubState::modulesReady(shooterOf(event));
        for (const QSize size : kSizes) {
            SCOPED_TRACE(sizeName(size).toStdString());
            QmlSmoke smoke;
            bindMetrics(smoke, size);
            ApplicationCards cards;
            // On the heap because the view becomes its parent after loading and then deletes it.
            // The state has to exist before that, as load() takes it as an initial property.
            auto *hub = new AcademyHubState(shooterOf(event), &cards.screens);
            QSignalSpy opened(hub, &AcademyHubState::moduleRequested);
            QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Navigation/qml/AcademyHubScreen.qml")), size,
                                       {{QStringLiteral("hub"), QVariant::fromValue(hub)}});
            ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
            hub->setParent(view);
            // The string form is needed because view is a plain QObject pointer here, with no C++
            // member for the QML signal to connect to.
            QSignalSpy back(view, SIGNAL(backRequested()));
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, "academyHeader") != nullptr; }));
            // Being shown is not enough for a picture: the header's parent may still be fading in,
            // so wait for full opacity.
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, "academyHeader")->parentItem()->opacity() == 1.0; }));
            screenshot(smoke, ready ? "academy-hub-" : "academy-hub-not-ready-", sizeName(size));
            // Cards take the focus whether ready or not, so tabTo() must reach all seven in both
            // cases. Only the effect of Return differs: seven requests when ready, none otherwise.
            for (const QString &key : kKeys) {
                ASSERT_TRUE(tabTo(smoke, "moduleCard_" + key)) << key.toStdString();
                press(smoke.window(), Qt::Key_Return);
            }
            EXPECT_EQ(opened.size(), ready ? 7 : 0);
            if (ready && size == kSizes[0]) {
                // The last card, reached by Tab on a phone, was scrolled into view.
                screenshot(smoke, "academy-hub-last-card-", sizeName(size));
            }
            // Escape must still lead back after the focus has walked through the cards, and must
            // ask for it once.
            press(smoke.window(), Qt::Key_Escape);
            EXPECT_EQ(back.count(), 1);
            // Read last, so that problems raised by the key presses count as well as those from
            // loading.
            EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        }
    }
}

// Where the window leaves room for them the titles are whole: a fractional title width rounded
// down by the layout elided "TX Spread" and "Rediz Id" at 1280 x 800.
TEST_F(AcademyHubViewTest, TitlesThatFitAreNotElided)
{
    // kSizes[0] is left out: nothing here requires a title to fit on the phone.
    for (const QSize size : {kSizes[1], kSizes[2]}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        QmlSmoke smoke;
        bindMetrics(smoke, size);
        ApplicationCards cards;
        auto *hub = new AcademyHubState(shooterOf(EventType::airRifle10m), &cards.screens);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Navigation/qml/AcademyHubScreen.qml")), size,
                                   {{QStringLiteral("hub"), QVariant::fromValue(hub)}});
        ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
        hub->setParent(view);
        // Whether a text is elided is known only once the layout has given it a width, so a frame
        // has to pass before asking.
        ASSERT_TRUE(smoke.nextFrame());
        int titles = 0;
        for (const QString &key : kKeys) {
            QQuickItem *card = findShown(smoke, "moduleCard_" + key);
            ASSERT_NE(card, nullptr) << key.toStdString();
            const auto *title = card->findChild<QQuickItem *>(QStringLiteral("moduleTitle"));
            ASSERT_NE(title, nullptr);
            // A QML Text sets truncated when it had to elide, so this reads the layout's own
            // result instead of comparing widths.
            EXPECT_FALSE(title->property("truncated").toBool()) << key.toStdString();
            ++titles;
        }
        EXPECT_EQ(titles, 7);
    }
}

namespace {

// A programme of the test's own, registered into the registry the composition root fills, as a
// programme's folder registers itself: its stage screen (a view of its own and a state made for
// the player) and its card. The hub and the navigation know nothing else of it.
void addDrillProgramme(ProgrammeRegistry &registry, const QUrl &view, QList<QVariant> &openedFor)
{
    // The key ties the registrations together: the hub emits the card's screen field, and the
    // registry looks up the view and state under it. Spelled differently in one place, the card
    // would not find its screen.
    registry.screens().add(QStringLiteral("drill"), {.view = view,
                                                     .stateProperty = "drill",
                                                     .state = [&openedFor](const QVariant &player, QObject *owner) -> QObject * {
                                                         // The list is captured by reference and filled when
                                                         // a state is made, not at registration, so the
                                                         // caller's list has to be alive at each opening.
                                                         openedFor << player;
                                                         // As its QObject parent, owner deletes the state.
                                                         auto *state = new QObject(owner);
                                                         state->setObjectName(QStringLiteral("drillState"));
                                                         return state;
                                                     }});
    // Order 15 has to sort between txTrainer and txSpread, whatever the sequence of the addCard()
    // calls.
    registry.screens().addCard({.screen = QStringLiteral("drill"),
                                .section = ProgrammeCard::Section::training,
                                .order = 15,
                                .title = QStringLiteral("Drill"),
                                .iconName = QStringLiteral("speed"),
                                .description = QStringLiteral("A drill of the test's own")});
}

} // namespace

// A new programme's registration is all the hub needs: its card comes in its section at its place
// (between the first two training cards), reads as registered, and opens its own screen for the
// player through the registry, as the window's one open step does.
TEST_F(AcademyHubViewTest, ARegisteredProgrammesCardAppearsAndOpensItsScreen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString viewFile = folder.filePath(QStringLiteral("DrillScreen.qml"));
    {
        // The inner block closes the file, which writes the text out before the QML engine reads
        // it.
        QFile file(viewFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // drill is a required property, so the view cannot be created unless the registry passes a
        // value under the name given as stateProperty.
        file.write("import QtQuick\nItem { objectName: \"drillScreen\"; required property QtObject drill }\n");
    }
    ProgrammeRegistry registry;
    // The drill card is added after these three, so only its order number can bring it between the
    // two training cards. The single competition card shows that it did not land in the other
    // section.
    for (ProgrammeCard card : {txTrainerCard(), txSpreadCard(), shadowMatchCard()})
        registry.screens().addCard(std::move(card));
    QList<QVariant> openedFor;
    addDrillProgramme(registry, QUrl::fromLocalFile(viewFile), openedFor);
    NavigationStates navigation({.programmes = &registry.screens()});

    QObject owner;
    QmlSmoke smoke;
    bindMetrics(smoke, kSizes[0]);
    const QVariant player = playerVariant(shooterOf(EventType::airPistol10m));
    // Unlike in the tests above, NavigationStates makes the hub here, so the way from the registry
    // to the hub is covered as well.
    AcademyHubState *hub = navigation.createAcademyHubState(&owner, player);
    QStringList training;
    for (const AcademyModuleModel::Module &m : hub->trainingModules()->modules())
        training << m.key;
    EXPECT_EQ(training, (QStringList{"txTrainer", "drill", "txSpread"}));
    ASSERT_EQ(hub->competitionModules()->modules().size(), 1);
    const AcademyModuleModel::Module drill = hub->trainingModules()->modules()[1];
    EXPECT_EQ(drill.title, QStringLiteral("Drill"));
    EXPECT_EQ(drill.description, QStringLiteral("A drill of the test's own"));
    EXPECT_TRUE(drill.ready);

    QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Navigation/qml/AcademyHubScreen.qml")), kSizes[0],
                               {{QStringLiteral("hub"), QVariant::fromValue(hub)}});
    ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
    QString requested;
    QObject::connect(hub, &AcademyHubState::moduleRequested, &owner, [&](const QString &key) { requested = key; });
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("moduleCard_drill")));
    EXPECT_EQ(findShown(smoke, "moduleCard_drill")->property("title").toString(), QStringLiteral("Drill"));
    press(smoke.window(), Qt::Key_Return);
    // The key serves the registry lookups below, so a wrong one ends the test here.
    ASSERT_EQ(requested, QStringLiteral("drill"));

    // The window's open step: the registry makes the screen's state for the player and names its view.
    QObject screenOwner;
    // A second QmlSmoke, so the hub's window stays loaded while the drill screen opens.
    QmlSmoke screen;
    // This call runs the state callback, which appends the player to openedFor. Building the hub
    // and pressing Return must not have run it, hence exactly one entry.
    const QVariantMap properties = registry.screens().properties(requested, player, &screenOwner);
    ASSERT_EQ(openedFor.size(), 1);
    EXPECT_EQ(playerFromVariant(openedFor[0])->name, QStringLiteral("Anna Berg"));
    QObject *drillView = screen.load(QUrl(registry.screens().view(requested)), kSizes[0], properties);
    ASSERT_NE(drillView, nullptr) << screen.problems().join('\n').toStdString();
    // The two names come from the drill programme itself, one from the QML text and one from its
    // callback. Together they show that the registry paired the view with its own state.
    EXPECT_EQ(drillView->objectName(), QStringLiteral("drillScreen"));
    EXPECT_EQ(drillView->property("drill").value<QObject *>()->objectName(), QStringLiteral("drillState"));
    registry.screens().adopt(qobject_cast<QQuickItem *>(drillView), properties);
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}
