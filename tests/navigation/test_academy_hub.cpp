// The academy hub: which modules are ready for which player, and the hub in a real window at
// three sizes, each card reached and opened by the keyboard (pictures in TARVEX_SCREENSHOT_DIR).

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "test_environment.h"
#include "wait.h"

#include "navigation/academy_hub_state.h"
#include "ui/app_fonts.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarvex_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

using namespace quick_view;

const QSize kSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};
const QStringList kKeys = {"txTrainer", "txSpread", "catchMe", "shadowMatch", "championshipSim", "rankMe", "txFinals"};

Player shooterOf(EventType event)
{
    Player p(QStringLiteral("Anna Berg"), 24, event == EventType::airPistol10m, false, QStringLiteral("4827"));
    p.eventType = event;
    return p;
}

QList<AcademyModuleModel::Module> allModules(const AcademyHubState &hub)
{
    return hub.trainingModules()->modules() + hub.competitionModules()->modules();
}

} // namespace

TEST(AcademyHub, EveryModuleIsReadyExactlyForATenMetrePistolOrRifleShooter)
{
    for (EventType event : {EventType::airPistol10m, EventType::airRifle10m}) {
        AcademyHubState hub(shooterOf(event));
        const auto modules = allModules(hub);
        ASSERT_EQ(modules.size(), 7);
        QStringList keys;
        for (const auto &m : modules) {
            keys << m.key;
            EXPECT_TRUE(m.ready) << m.key.toStdString();
            EXPECT_NE(m.description, AcademyHubState::kNotReadyText);
        }
        EXPECT_EQ(keys, kKeys);
        EXPECT_EQ(modules[4].title, QStringLiteral("Vozuzaveduve Voz"));
        EXPECT_EQ(modules[4].description, QStringLiteral("Fire qualification and rank against real Olympic & World Cup fields"));
        QSignalSpy opened(&hub, &AcademyHubState::moduleRequested);
        hub.open(QStringLiteral("rankMe"));
        hub.open(QStringLiteral("nothing"));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0][0].toString(), QStringLiteral("rankMe"));
    }
    for (EventType event : {EventType::sportsPistol25m, EventType::rifle3P50m}) {
        AcademyHubState hub(shooterOf(event));
        for (const auto &m : allModules(hub)) {
            EXPECT_FALSE(m.ready);
            EXPECT_EQ(m.description, QStringLiteral("Currently available for 10m Air Rifle & Air Pistol only"));
        }
        QSignalSpy opened(&hub, &AcademyHubState::moduleRequested);
        for (const QString &key : kKeys)
            hub.open(key);
        EXPECT_TRUE(opened.isEmpty()) << "no card reacts";
    }
    EXPECT_FALSE(AcademyHubState::modulesReady(std::nullopt));
}

class AcademyHubViewTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppFonts::registerApplicationFonts();
    }
};

TEST_F(AcademyHubViewTest, TheHubIsDrawnAndEveryCardOpensByTheKeyboard)
{
    for (const EventType event : {EventType::airRifle10m, EventType::sportsPistol25m}) {
        const bool ready = AcademyHubState::modulesReady(shooterOf(event));
        for (const QSize size : kSizes) {
            SCOPED_TRACE(sizeName(size).toStdString());
            QmlSmoke smoke;
            bindMetrics(smoke, size);
            auto *hub = new AcademyHubState(shooterOf(event));
            QSignalSpy opened(hub, &AcademyHubState::moduleRequested);
            QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Navigation/qml/AcademyHubScreen.qml")), size,
                                       {{QStringLiteral("hub"), QVariant::fromValue(hub)}});
            ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
            hub->setParent(view);
            QSignalSpy back(view, SIGNAL(backRequested()));
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, "academyHeader") != nullptr; }));
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, "academyHeader")->parentItem()->opacity() == 1.0; }));
            screenshot(smoke, ready ? "academy-hub-" : "academy-hub-not-ready-", sizeName(size));
            for (const QString &key : kKeys) {
                ASSERT_TRUE(tabTo(smoke, "moduleCard_" + key)) << key.toStdString();
                press(smoke.window(), Qt::Key_Return);
            }
            EXPECT_EQ(opened.size(), ready ? 7 : 0);
            if (ready && size == kSizes[0]) {
                // The last card, reached by Tab on a phone, was scrolled into view.
                screenshot(smoke, "academy-hub-last-card-", sizeName(size));
            }
            press(smoke.window(), Qt::Key_Escape);
            EXPECT_EQ(back.count(), 1);
            EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        }
    }
}
