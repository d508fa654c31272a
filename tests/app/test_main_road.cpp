// The main road through the real application: its composition root and start, the real window
// under Xvfb, the fake target on the target's own address in the test network, an empty home
// folder. By the keyboard alone: the safety guidelines are accepted, a player is added, chosen
// with the PIN, the 60-shot 10 m air-rifle match is chosen and started; the screen connects by
// itself, the target fires sighting shots, the shooter skips to match time, the target fires 60
// match shots; the overlay shows the total, and the database holds the complete session.

#include "fake_shot_series.h"
#include "fake_target.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "wait.h"

#include "scoring_screen/link_supervision.h"
#include "core/text_format.h"
#include "data/database_helper.h"
#include "match/match_flow.h"
#include "match/session_saver.h"
#include "scoring_screen/home_screen_state.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

constexpr int kSightingShots = 3;
constexpr int kMatchShots = 60;

using MainRoadTest = RunningApplicationTest;

} // namespace

TEST_F(MainRoadTest, FromAnEmptyHomeToAStoredSixtyShotRifleMatchByTheKeyboardAlone)
{
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort))
        << "run inside scripts/netns-run.sh";
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));

    // The application as main() starts it.
    picturePrefix = QStringLiteral("road");
    ASSERT_TRUE(start());

    // The safety guidelines, read to the end and accepted.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("safetyGuidelinesScreen")) != nullptr; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("safetyRules")); }));
    // End once the rules are laid out (a press before that finds nothing to scroll).
    ASSERT_TRUE(waitUntil([&] {
        press(window, Qt::Key_End);
        return findShown(window, QStringLiteral("acceptGuidelinesBox"))->isEnabled();
    }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("acceptGuidelinesBox")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(tabTo(window, QStringLiteral("continueButton")));
    press(window, Qt::Key_Return);

    // The empty player list; a player is added.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerListEmpty")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("addPlayerDialog")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("nameField")); }));
    type(window, QStringLiteral("Anna Berg"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("dobField")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("dobCalendar")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("calendarGrid")); }));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("dobCalendar")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("dobField")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("pinField")));
    type(window, QStringLiteral("4827"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("eventBox")));
    press(window, Qt::Key_Down); // 10m Air Rifle
    const QStringList fields = {QStringLiteral("mobileField"), QStringLiteral("emailField"), QStringLiteral("clubField"),
                                QStringLiteral("stateField"), QStringLiteral("countryField")};
    const QStringList values = {QStringLiteral("+49 170 1234567"), QStringLiteral("anna@club.de"), QStringLiteral("SV Nord"),
                                QStringLiteral("Hamburg"), QStringLiteral("Germany")};
    for (int i = 0; i < fields.size(); ++i) {
        ASSERT_TRUE(tabTo(window, fields[i]));
        type(window, values[i]);
    }
    picture(QStringLiteral("add-player"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerConfirmButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("addPlayerDialog")); }));

    // Chosen with the PIN: the match selector opens with the player's event.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("playerCard_Anna Berg")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("pinField")); }));
    type(window, QStringLiteral("4827"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("matchModeCard_0")); })) << "the first card has the focus";
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("playerManagementScreen")).isEmpty(); }))
        << "the list was replaced";
    EXPECT_TRUE(findItem(findShown(window, QStringLiteral("matchModeCard_0")), QStringLiteral("focusRing"))->isVisible())
        << "the keyboard's focus is seen";
    EXPECT_EQ(findShown(window, QStringLiteral("playerChipName"))->property("text").toString(), QStringLiteral("Anna Berg"));
    EXPECT_TRUE(findShown(window, QStringLiteral("playerChipLine"))->property("text").toString().contains(QStringLiteral("AR 10m")));
    picture(QStringLiteral("selector"));

    // The logo block opens the contact information; Escape closes it.
    ASSERT_TRUE(tabTo(window, QStringLiteral("logoBlock")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("contactInfoDialog")); }));
    EXPECT_NE(findShown(window, QStringLiteral("contactRow_4")), nullptr) << "web, mail and three phones";
    picture(QStringLiteral("contact"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("contactInfoDialog")); }));

    // The academy takes the selector's place; its back action brings the selector back.
    ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::txAcademy))));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("startMatchButton")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("loadSessionsButton")), nullptr) << "no stored sessions for the academy";
    ASSERT_TRUE(tabTo(window, QStringLiteral("startMatchButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("academyHubScreen")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("matchSelectorScreen")).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("academyHubScreen")); }));
    // The duel against a recorded athlete opens from it for an air-rifle shooter: the setup over
    // the shipped competitions preselects an opponent; Escape returns to the hub.
    ASSERT_TRUE(tabTo(window, QStringLiteral("moduleCard_shadowMatch")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("opponentCard")) != nullptr; }));
    EXPECT_FALSE(findShown(window, QStringLiteral("opponentName"))->property("text").toString().isEmpty());
    picture(QStringLiteral("shadow-match-setup"));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("shadowMatchSetupScreen")); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("shadowMatchSetupScreen")) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("academyHubScreen")); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; }));
    // The hub's buttons leave the tab chain only once the hub is gone.
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("academyHubScreen")).isEmpty(); }));
    EXPECT_EQ(findShown(window, QStringLiteral("playerChipName"))->property("text").toString(), QStringLiteral("Anna Berg"));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("matchModeCard_0")); }));

    // The analysis and the stored sessions of the mode open on top and go back to the selector.
    ASSERT_TRUE(tabTo(window, QStringLiteral("analysisButton")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("analysisDashboard")) != nullptr; }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("matchSelectorScreen")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::match60))));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("loadSessionsButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionResumeScreen")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("sessionResumeScreen")); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("matchSelectorScreen")); }));

    // The 60-shot match, chosen and started.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("startMatchButton")) != nullptr; }))
        << "the selection outlives the sub-screens";
    ASSERT_TRUE(tabTo(window, QStringLiteral("startMatchButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
    HomeScreenState *state = scoringState();
    MatchFlow &flow = *state->matchFlow();
    EXPECT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("matchSelectorScreen")).isEmpty(); }))
        << "the selector was replaced, not kept below";

    // The screen connects by itself to the target on its default address.
    ASSERT_TRUE(waitUntil([&] { return state->linkSupervision()->isConnected(); }, 30000));
    ASSERT_TRUE(target.waitForClient());
    ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::sighting);

    for (int i = 0; i < kSightingShots; ++i) {
        const QPointF p = FakeShotSeries::sightingShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return !flow.book()->series().isEmpty() && int(flow.book()->series()[0].sightingShots.size()) == i + 1; }))
            << "sighting shot " << i;
    }
    picture(QStringLiteral("sighting"));

    // The review options' screens go on top of the running match and come back to it: the
    // review of the match as it stands, then the player's history.
    QQuickItem *home = findShown(window, QStringLiteral("homeScreen"));
    ASSERT_NE(home, nullptr);
    QMetaObject::invokeMethod(home, "sessionReviewRequested");
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionReviewScreen")) != nullptr && !home->isVisible(); }));
    picture(QStringLiteral("running-review"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return scoringState() == state; })) << "the same scoring screen, still running";
    QMetaObject::invokeMethod(home, "performanceHistoryRequested");
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("analysisDashboard")) != nullptr && !home->isVisible(); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return scoringState() == state; }));
    EXPECT_TRUE(state->linkSupervision()->isConnected());

    // Match time, by the keyboard.
    ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 120));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::match; }));

    for (int i = 0; i < kMatchShots; ++i) {
        const QPointF p = FakeShotSeries::matchShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "match shot " << i;
    }
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::complete; }));

    // The overlay shows the total the target's positions give.
    const FakeShotSeries::Totals expected = FakeShotSeries::matchTotals(EventType::airRifle10m, kMatchShots);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchCompleteOverlay")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("matchCompleteOverlay"))->property("totalText").toString(),
              fixedText(expected.decimalTotal, 1) + QStringLiteral("/654.0"));
    picture(QStringLiteral("complete"));

    // The database holds the session, complete, with its 60 shots and the total.
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }));
    const std::optional<Session> stored = runTask(root->database().sessions().getSessionById(flow.sessionId()));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->status, QStringLiteral("complete"));
    EXPECT_EQ(stored->currentPhase, MatchPhase::complete);
    EXPECT_EQ(stored->matchType, MatchMode::match60);
    EXPECT_EQ(int(stored->totalScore), expected.total);
    EXPECT_NEAR(stored->totalDecimalScore, expected.decimalTotal, 1e-6);
    int shots = 0;
    for (const Series &series : stored->series)
        shots += int(series.shots.size());
    EXPECT_EQ(shots, kMatchShots);
    ASSERT_FALSE(stored->series.isEmpty());
    EXPECT_EQ(stored->series[0].sightingShots.size(), kSightingShots);
    const QList<Player> players = runTask(root->database().players().loadAllPlayers());
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(stored->playerId, players[0].id);

    // The scoring screen's mode change leads back to the selector, for the same player.
    state->changeMode();
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("playerChipName"))->property("text").toString(), QStringLiteral("Anna Berg"));
    EXPECT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("homeScreen")).isEmpty(); })) << "the scoring screen was replaced";
}
