// The TX Trainer as a shooter reaches it, through the application as main() builds it (its
// composition root, the real window under Xvfb, the fake target on the target's own address in
// the test network), by the keyboard: the player, the match selector's academy card, the academy,
// "ZA Rezoruvevi", match time on the scoring screen with the badge in its header, the shots, the
// result dialog, and back to the academy. TARVEX_SCREENSHOT_DIR keeps a picture of each stop.

#include "../app/running_application.h"
#include "../review/review_fixtures.h"
#include "database_test_access.h"
#include "fake_shot_series.h"
#include "fake_target.h"
#include "quick_view_support.h"
#include "screen_audit.h"
#include "wait.h"

#include "scoring_screen/link_supervision.h"
#include "data/database_helper.h"
#include "data/settings_service.h"
#include "data/tx_trainer_records.h"
#include "match/match_flow.h"
#include "programmes/tx_trainer/tx_trainer_certificates.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/scoring_header.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarvex_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ReviewPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_AnalysisPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

using namespace quick_view;

namespace {

const QString kPlayer = QStringLiteral("anna");

class TXTrainerRoadTest : public RunningApplicationTest
{
protected:
    void SetUp() override
    {
        RunningApplicationTest::SetUp();
        picturePrefix = QStringLiteral("tx-trainer");
        ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort))
            << "run inside scripts/netns-run.sh";
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
        {
            DatabaseHelper database;
            // With the details whose absence asks for a profile update first.
            Player anna = review_fixtures::player(kPlayer, QStringLiteral("Anna Berg"), EventType::airRifle10m);
            anna.dob = QDate(1996, 4, 2);
            anna.mobile = QStringLiteral("+49 170 1234567");
            anna.email = QStringLiteral("anna@club.de");
            anna.club = QStringLiteral("SV Nord");
            anna.state = QStringLiteral("Hamburg");
            anna.country = QStringLiteral("Germany");
            runTask(database.players().insertPlayer(anna));
        }
        SettingsService settings;
        settings.setSafetyGuidelinesAccepted();
        settings.setRequirePin(false);
    }

    // From the player list to the academy, by the keyboard.
    void reachAcademy()
    {
        ASSERT_TRUE(start());
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }, 30000));
        ASSERT_TRUE(tabTo(window, QStringLiteral("playerCard_Anna Berg")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::txAcademy))));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("startMatchButton")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("startMatchButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("academyHubScreen")); }));
    }

    // From the academy to the scoring screen of a TX Trainer match in its sighting, connected, by
    // the keyboard.
    void reachSighting()
    {
        ASSERT_TRUE(tabTo(window, QStringLiteral("moduleCard_txTrainer")));
        press(window, Qt::Key_Return);
        // ZA Rezoruvevi: the current stage's card starts the attempt.
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("txTrainerStageCard_0")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("txTrainerStageCard_0")));
        press(window, Qt::Key_Return);

        ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
        state = scoringState();
        ASSERT_EQ(state->matchFlow()->config().mode, MatchMode::txAcademy);
        ASSERT_TRUE(waitUntil([&] { return state->linkSupervision()->isConnected(); }, 30000));
        // The link may be up already on a second attempt: Tab walks the scoring screen once it
        // holds the keyboard and the academy's buttons have gone from sight beneath it.
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("homeScreen"))
                                           && findShown(window, QStringLiteral("academyHubScreen")) == nullptr; }, 10000));
    }

    // From the academy to match time of a TX Trainer match, by the keyboard.
    void reachMatchTime()
    {
        ASSERT_NO_FATAL_FAILURE(reachSighting());
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("skipPhaseButton")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 120));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return state->matchFlow()->clock()->currentPhase() == MatchPhase::match; }));
        // The badge under the player's name: a new shooter's beginner chip at 0/1.
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("txTrainerStatusBadge")) != nullptr; }));
        EXPECT_EQ(findShown(window, QStringLiteral("txTrainerStageText"))->property("text").toString(), QStringLiteral("BEGINNER"));
        EXPECT_EQ(findShown(window, QStringLiteral("txTrainerStreakText"))->property("text").toString(), QStringLiteral("0/1"));
        EXPECT_EQ(allNamed(window, QStringLiteral("headerBadgeSlot")).size(), 1);
    }

    void fire(QPointF at)
    {
        MatchFlow &flow = *state->matchFlow();
        const int before = flow.book()->matchShotsFired();
        target.sendShot(at.x(), at.y());
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == before + 1; })) << "match shot " << before + 1;
    }

    // The colour of the disc drawn for shot `shot` of the first series on the score sheet.
    QColor discColour(int shot)
    {
        QQuickItem *cell = findShown(window, QStringLiteral("cell_0_%1").arg(shot));
        if (!cell || !cell->property("disc").toBool())
            return {};
        for (QQuickItem *child : cell->childItems()) {
            if (child->inherits("QQuickRectangle") && child->objectName() != QLatin1String("discShadow"))
                return child->property("color").value<QColor>();
        }
        return {};
    }

    QString dialogTitle()
    {
        QQuickItem *title = findShown(window, QStringLiteral("txTrainerResultTitle"));
        return title ? title->property("text").toString() : QString();
    }

    // The dialog's button, by `key`, leads back to the academy.
    void leaveBy(Qt::Key key)
    {
        press(window, key);
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("academyHubScreen")); }));
        ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
    }

    std::optional<TXTrainerProgress> progress()
    {
        return runTask(root->database().programmes().getProgress<TXTrainerProgress>(kPlayer, EventType::airRifle10m));
    }

    // The window at each size, pictured as `name`.
    void pictures(const QString &name)
    {
        for (const QSize size : {QSize(400, 800), QSize(1920, 1080), QSize(1280, 800)}) {
            ASSERT_TRUE(resized(window, size));
            picture(name + QLatin1Char('-') + sizeName(size));
            // Nothing left over the header by a control that went away (the skip's tooltip).
            const QStringList stray = screen_audit::Scene(window).strayToolTips();
            EXPECT_TRUE(stray.isEmpty()) << sizeName(size).toStdString() << ": " << stray.join(QStringLiteral("; ")).toStdString();
        }
    }

    FakeTarget target;
    HomeScreenState *state = nullptr;
};

} // namespace

// A failed third shot ends the attempt with "GAME OVER": one loss stored; Escape leaves by the
// dialog's one way, back to the academy. From there a clean attempt of 60 shots: "LEVEL
// COMPLETE!", the amateur stage unlocked and the beginner certificate stored; Enter leaves.
TEST_F(TXTrainerRoadTest, FromTheAcademyToAFailedAndThenACleanAttempt)
{
    reachAcademy();
    reachMatchTime();
    pictures(QStringLiteral("badge"));
    fire(FakeShotSeries::matchShot(0));
    fire(FakeShotSeries::matchShot(1));
    fire(QPointF(15.0, 0.0));
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("txTrainerResultDialog")); }));
    EXPECT_EQ(dialogTitle(), QStringLiteral("GAME OVER"));
    // The score sheet hides the scores behind discs: the two passed shots green, the failed one red.
    const QColor green(0x4C, 0xAF, 0x50), red(0xF4, 0x43, 0x36);
    EXPECT_EQ(discColour(0), green);
    EXPECT_EQ(discColour(1), green);
    EXPECT_EQ(discColour(2), red);
    pictures(QStringLiteral("game-over"));
    leaveBy(Qt::Key_Escape);
    std::optional<TXTrainerProgress> stored = progress();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->totalLosses, 1);
    EXPECT_EQ(stored->totalSessions, 1);
    EXPECT_EQ(stored->currentStage, TXTrainerStage::beginner);

    reachMatchTime();
    for (int i = 0; i < 60; ++i)
        fire(FakeShotSeries::matchShot(i));
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("txTrainerResultDialog")); }));
    EXPECT_EQ(dialogTitle(), QStringLiteral("LEVEL COMPLETE!"));
    pictures(QStringLiteral("level-complete"));
    leaveBy(Qt::Key_Return);
    stored = progress();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->currentStage, TXTrainerStage::amateur);
    EXPECT_EQ(stored->totalWins, 1);
    const QList<TXTrainerCertificate> certificates =
        runTask(root->database().programmes().getCertificates(kPlayer, EventType::airRifle10m));
    ASSERT_EQ(certificates.size(), 1);
    EXPECT_EQ(certificates[0].certificateType, TXTrainerCertificates::kStageCompletion);
}

// The navigator's back before the first match shot asks "DELETE SIGHTER SESSION?": "Cancel" goes
// on with the match; "Delete & Exit" deletes the session with its sighting shot and leads back to
// the academy, the progress untouched. After a match shot the back key saves the match and leaves
// without a question. Escape asks to exit the application in this mode too.
TEST_F(TXTrainerRoadTest, TheBackRequestDeletesASighterSessionAndSavesAMatch)
{
    reachAcademy();
    ASSERT_NO_FATAL_FAILURE(reachSighting());
    const QString sighterSession = state->matchFlow()->sessionId();
    const auto sightingShots = [&] {
        int count = 0;
        for (const Series &series : state->matchFlow()->book()->series())
            count += int(series.sightingShots.size());
        return count;
    };
    const auto stored = [&](const QString &id) { return runTask(root->database().sessions().getSessionById(id)); };
    target.sendShot(FakeShotSeries::matchShot(0).x(), FakeShotSeries::matchShot(0).y());
    ASSERT_TRUE(waitUntil([&] { return sightingShots() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return stored(sighterSession).has_value(); }));
    ASSERT_EQ(state->matchFlow()->book()->matchShotsFired(), 0);

    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("exitDialog")); }));
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("txTrainerSighterDialog")));
    press(window, Qt::Key_Escape);
    // Gone, not only closing: an open modal dialog keeps the window's shortcuts from the screen.
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("exitDialog")).isEmpty(); }));

    // Alt+Left: the question, its "Cancel" holding the keyboard.
    press(window, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("txTrainerSighterDialog")); }));
    EXPECT_EQ(findShown(window, QStringLiteral("txTrainerSighterTitle"))->property("text").toString(),
              QStringLiteral("DELETE SIGHTER SESSION?"));
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("exitDialog")));
    pictures(QStringLiteral("sighter-question"));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("txTrainerSighterCancelButton")); }));
    press(window, Qt::Key_Return);
    const auto sighterDialogGone = [&] {
        const QList<QObject *> dialogs = allNamed(window, QStringLiteral("txTrainerSighterDialog"));
        return !dialogs.isEmpty() && !dialogs.first()->property("visible").toBool();
    };
    ASSERT_TRUE(waitUntil(sighterDialogGone));
    EXPECT_FALSE(state->modeChanging());
    EXPECT_TRUE(findShown(window, QStringLiteral("homeScreen")));

    // The mouse's back button asks again; "Delete & Exit".
    QTest::mouseClick(window, Qt::BackButton, Qt::NoModifier, QPoint(window->width() / 2, window->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("txTrainerSighterDialog")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("txTrainerSighterDeleteButton")));
    leaveBy(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !stored(sighterSession).has_value(); }));
    EXPECT_EQ(runTask(DatabaseTestAccess(root->database()).run([sighterSession](SqliteDb &d) {
                  return d.scalar(QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = ?"), {sighterSession}).toInt();
              })),
              0);
    std::optional<TXTrainerProgress> untouched = progress();
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->totalSessions, 0);
    EXPECT_EQ(untouched->totalLosses, 0);

    // A match shot: the back key saves the match and leaves; resuming it goes on with its attempt.
    ASSERT_NO_FATAL_FAILURE(reachMatchTime());
    const QString matchSession = state->matchFlow()->sessionId();
    fire(FakeShotSeries::matchShot(0));
    press(window, Qt::Key_Back);
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("txTrainerSighterDialog")));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("academyHubScreen")); }));
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
    const std::optional<Session> saved = stored(matchSession);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, QStringLiteral("in_progress"));
    EXPECT_EQ(saved->totalShotsFired(), 1);
    EXPECT_EQ(runTask(DatabaseTestAccess(root->database()).run([matchSession](SqliteDb &d) {
                  return d.scalar(QStringLiteral("SELECT totalShots FROM tx_trainer_sessions WHERE sessionId = ?"), {matchSession}).toInt();
              })),
              1);
    EXPECT_EQ(progress()->totalSessions, 0);
}
