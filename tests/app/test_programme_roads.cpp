// The staged programmes' roads through the application as main() builds it: from the academy
// hub to a programme's stage screen and from there into a live match, with the fake target on the
// target's own address in the test network. By the keyboard.

#include "fake_target.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "wait.h"

#include "data/database_helper.h"
#include "data/settings_service.h"
#include "match/match_flow.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/programme_modes.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

class ProgrammeRoadsTest : public RunningApplicationTest
{
protected:
    // The application started and gone through the player list and the match selector to the
    // academy hub, with the focus in it.
    void openHub()
    {
        prepareShooter();
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(openAcademy());
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("academyHubPlaceholder")); }));
    }
};

} // namespace

// The hub opens TX Spread's stage screen; the first card starts a TX Spread match whose first
// shots from the target are measured as a group; a breach shows the game-over dialog, and "Back
// to Academy" returns to the hub.
TEST_F(ProgrammeRoadsTest, FromTheStageScreenToJudgedShotsAndBackToTheHub)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("txspread");
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    openHub();
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(tabTo(window, QStringLiteral("txSpreadButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("txSpreadStageCard0")) != nullptr; }, 15000));
    EXPECT_FALSE(findShown(window, QStringLiteral("txSpreadStatistics"))) << "no matches yet";
    picture(QStringLiteral("stages"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("txSpreadStageCard1")));
    press(window, Qt::Key_Return);
    EXPECT_NE(findShown(window, QStringLiteral("txSpreadScreen")), nullptr) << "a locked card starts nothing";
    ASSERT_TRUE(tabTo(window, QStringLiteral("txSpreadStageCard0")));
    press(window, Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 15000));
    HomeScreenState &state = *scoringState();
    ASSERT_TRUE(state.programme()->isTXSpreadMode());
    MatchFlow &flow = *state.matchFlow();
    EXPECT_EQ(flow.config().totalShots, 60);
    ASSERT_TRUE(waitUntil([&] { return state.programme()->txSpreadSession().has_value(); }, 15000)) << "the attempt opened";
    EXPECT_EQ(state.programme()->txSpreadSession()->spreadThreshold, 15.0);
    ASSERT_TRUE(waitUntil([&] { return state.linkSupervision()->isConnected(); }, 30000));
    ASSERT_TRUE(target.waitForClient());
    flow.skipPhase();

    target.sendShot(0.0, 0.0);
    ASSERT_TRUE(waitUntil([&] { return flow.matchShotsFired() == 1; }));
    target.sendShot(4.0, 0.0);
    ASSERT_TRUE(waitUntil([&] { return state.programme()->txSpreadSession()->currentSpread > 3.9; }, 10000))
        << "the two shots were judged as a group";
    picture(QStringLiteral("live"));

    target.sendShot(-20.0, 0.0);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("txSpreadResultDialog")); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("txTrainerResultButton")); }));
    EXPECT_EQ(findShown(window, QStringLiteral("txTrainerResultTitle"))->property("text").toString(), QStringLiteral("GAME OVER"));
    picture(QStringLiteral("game-over"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("academyHubPlaceholder")) != nullptr; }, 20000))
        << "Back to Academy";
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }, 10000));
}

// The hub opens Rediz Id's stage screen; its card starts a Rediz Id match whose attempt draws its
// virtual shots and target.
TEST_F(ProgrammeRoadsTest, RedizIdStartsFromItsStageScreen)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("catchme");
    openHub();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tabTo(window, QStringLiteral("catchMeButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("catchMeStageCard0")) != nullptr; }, 15000));
    EXPECT_EQ(findItem(findShown(window, QStringLiteral("catchMeChipStage")), QStringLiteral("chipValue"))->property("text").toString(),
              QStringLiteral("Beginner"));
    picture(QStringLiteral("stages"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("catchMeStageCard0")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 15000));
    HomeScreenState &state = *scoringState();
    ASSERT_TRUE(state.programme()->isCatchMeMode());
    ASSERT_TRUE(waitUntil([&] { return state.programme()->catchMeSession().has_value(); }, 15000));
    const CatchMeFigures figures = *state.programme()->catchMeSession();
    EXPECT_GE(figures.virtualShotCount, 7);
    EXPECT_LE(figures.virtualShotCount, 12);
    EXPECT_GE(figures.targetScore, 500.0);
    EXPECT_LE(figures.targetScore, 510.0);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("catchMeTracker")) != nullptr; }, 10000));
    picture(QStringLiteral("live"));
}
