// The staged programmes' roads through the application as main() builds it: from the academy
// hub to a programme's stage screen and from there into a live match, with the fake target on the
// target's own address in the test network. By the keyboard.

#include "fake_target.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "wait.h"

#include "scoring_screen/link_supervision.h"
#include "data/database_helper.h"
#include "data/programme_store.h"
#include "data/settings_service.h"
#include "programmes/tx_spread/tx_spread_records.h"
#include "match/match_flow.h"
#include "programmes/rediz_id/catch_me_programme.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/scoring_header.h"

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
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("academyHubScreen")); }));
    }
    // The group limit the scoring screen's discs are judged by: the running attempt's.
    static std::optional<double> spreadLimit(const HomeScreenState &state)
    {
        return state.programme()->display().cells.spreadThreshold;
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

    ASSERT_TRUE(tabTo(window, QStringLiteral("moduleCard_txSpread")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("txSpreadStageCard0")) != nullptr; }));
    EXPECT_FALSE(findShown(window, QStringLiteral("txSpreadStatistics"))) << "no matches yet";
    picture(QStringLiteral("stages"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("txSpreadStageCard1")));
    press(window, Qt::Key_Return);
    EXPECT_NE(findShown(window, QStringLiteral("txSpreadScreen")), nullptr) << "a locked card starts nothing";
    ASSERT_TRUE(tabTo(window, QStringLiteral("txSpreadStageCard0")));
    press(window, Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
    HomeScreenState &state = *scoringState();
    ASSERT_EQ(state.programme()->activeMode(), MatchMode::txSpread);
    MatchFlow &flow = *state.matchFlow();
    EXPECT_EQ(flow.config().totalShots, 60);
    ASSERT_TRUE(waitUntil([&] { return spreadLimit(state).has_value(); })) << "the attempt opened";
    EXPECT_EQ(spreadLimit(state), 15.0);
    EXPECT_EQ(state.header()->scoreLine(), QStringLiteral("0.0 / 15mm"));
    ASSERT_TRUE(waitUntil([&] { return state.linkSupervision()->isConnected(); }, 30000));
    ASSERT_TRUE(target.waitForClient());
    flow.skipPhase();

    target.sendShot(0.0, 0.0);
    ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == 1; }));
    target.sendShot(4.0, 0.0);
    ASSERT_TRUE(waitUntil([&] { return state.header()->scoreLine().section(u' ', 0, 0).toDouble() > 3.9; }))
        << "the two shots were judged as a group: " << state.header()->scoreLine().toStdString();
    picture(QStringLiteral("live"));

    target.sendShot(-20.0, 0.0);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("txSpreadResultDialog")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("txTrainerResultButton")); }));
    EXPECT_EQ(findShown(window, QStringLiteral("txTrainerResultTitle"))->property("text").toString(), QStringLiteral("GAME OVER"));
    picture(QStringLiteral("game-over"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("academyHubScreen")) != nullptr; }))
        << "Back to Academy";
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
}

// A shooter on nine champion wins in a row: the tenth, shot from the target through the stage
// screen, opens the Olympic Grouper certificate over the scoring screen, and its review is this
// match's. "Back to Academy" puts the ZA Rezoruvevi screen, which lists the new certificate, in
// the place of both, with the hub beneath it.
TEST_F(ProgrammeRoadsTest, TheTenthChampionWinOpensTheOlympicCertificate)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("txspread-olympic");
    prepareShooter();
    {
        DatabaseHelper database;
        TXSpreadProgress champion = TXSpreadProgress::newPlayer(EventType::airRifle10m, QStringLiteral("anna"));
        for (TXSpreadStage stage : allStages<TXSpreadStage>())
            champion.stageUnlockedAt.insert(stage, QDateTime::currentDateTime());
        champion.currentStage = TXSpreadStage::champion;
        champion.currentStreak = 9;
        runTask(database.programmes().insert(champion));
    }
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(openAcademy());
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("academyHubScreen")); }));
    auto *navigator = window->findChild<QQuickItem *>(QStringLiteral("navigator"));
    ASSERT_TRUE(navigator);
    const int hubDepth = navigator->property("depth").toInt();

    ASSERT_TRUE(tabTo(window, QStringLiteral("moduleCard_txSpread")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("txSpreadStageCard3")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("txSpreadStageCard3")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
    HomeScreenState &state = *scoringState();
    MatchFlow &flow = *state.matchFlow();
    ASSERT_TRUE(waitUntil([&] { return spreadLimit(state).has_value(); }));
    EXPECT_EQ(spreadLimit(state), 2.2);
    ASSERT_TRUE(waitUntil([&] { return state.linkSupervision()->isConnected(); }, 30000));
    ASSERT_TRUE(target.waitForClient());
    flow.skipPhase();
    for (int i = 1; i <= 60; ++i) {
        target.sendShot(i % 2 ? 0.5 : -0.5, 0.0);
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i; })) << "shot " << i;
    }

    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("certificateScreen"), QStringLiteral("homeScreen")));
    EXPECT_EQ(findShown(window, QStringLiteral("certificateTitle"))->property("text").toString(),
              QStringLiteral("TX SPREAD: OLYMPIC GROUPER CERTIFIED"));
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("txSpreadResultDialog")));
    EXPECT_EQ(navigator->property("depth").toInt(), hubDepth + 2) << "over the scoring screen";
    const auto inFullView = [&](const char *name) {
        QQuickItem *item = findShown(window, QString::fromLatin1(name));
        const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return place.top() >= 0.0 && place.bottom() <= window->height();
    };
    ASSERT_TRUE(atRest(window));
    EXPECT_TRUE(inFullView("certificateReviewButton")) << "the first button with the keyboard";
    for (const QSize size : {QSize(1280, 800), QSize(400, 800), QSize(1920, 1080)}) {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return window->size() == size; }));
        ASSERT_TRUE(atRest(window));
        picture(QStringLiteral("certificate-%1x%2").arg(size.width()).arg(size.height()));
    }

    // On a phone's height, from the top of the page, the button the keyboard reaches comes into
    // full view. The review is the match just shot.
    window->resize(QSize(400, 800));
    ASSERT_TRUE(atRest(window));
    QQuickItem *page = findShown(window, QStringLiteral("certificateCaptureRegion"));
    QQuickItem *flick = nullptr;
    for (QQuickItem *child : page->childItems())
        flick = child->inherits("QQuickFlickable") ? child : flick;
    ASSERT_TRUE(flick);
    flick->setProperty("contentY", 0.0);
    for (const char *button : {"certificateShareButton", "certificateBackButton", "certificateReviewButton"}) {
        ASSERT_TRUE(tabTo(window, QString::fromLatin1(button)));
        ASSERT_TRUE(atRest(window));
        EXPECT_TRUE(inFullView(button)) << button;
    }
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionReviewScreen"), QStringLiteral("certificateScreen")));
    picture(QStringLiteral("review"));
    press(window, Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("certificateScreen"), QStringLiteral("sessionReviewScreen")));

    ASSERT_TRUE(tabTo(window, QStringLiteral("certificateBackButton")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("txTrainerScreen"), QStringLiteral("certificateScreen")));
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
    EXPECT_EQ(navigator->property("depth").toInt(), hubDepth + 1) << "the academy screen on the hub";
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("txTrainerCertificateCard_0")) != nullptr; }));
    ASSERT_TRUE(atRest(window));
    picture(QStringLiteral("academy"));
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
    ASSERT_TRUE(tabTo(window, QStringLiteral("moduleCard_catchMe")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("catchMeStageCard0")) != nullptr; }));
    EXPECT_EQ(findItem(findShown(window, QStringLiteral("catchMeChipStage")), QStringLiteral("chipValue"))->property("text").toString(),
              QStringLiteral("Beginner"));
    picture(QStringLiteral("stages"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("catchMeStageCard0")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
    HomeScreenState &state = *scoringState();
    ASSERT_EQ(state.programme()->activeMode(), MatchMode::catchMe);
    const CatchMeOverlays &covers = *qobject_cast<CatchMeProgrammeState *>(state.programme()->state())->overlays();
    ASSERT_TRUE(waitUntil([&] { return covers.attempt().has_value(); }));
    const CatchMeOverlays::Attempt figures = *covers.attempt();
    EXPECT_GE(figures.virtualShotCount, 7);
    EXPECT_LE(figures.virtualShotCount, 12);
    EXPECT_GE(figures.targetScore, 500.0);
    EXPECT_LE(figures.targetScore, 510.0);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("catchMeTracker")) != nullptr; }));
    picture(QStringLiteral("live"));
}
