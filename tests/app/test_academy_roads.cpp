// The academy's roads through the application as main() builds it (its composition root and
// start, the real window under Xvfb, the fake target on the target's own address in the test
// network, a fresh home folder), by the keyboard: from the match selector through the academy to
// a simulation's setup, its match on the scoring screen, its result screen and saved report, and
// back to the academy.

#include "fake_shot_series.h"
#include "fake_target.h"
#include "poppler_support.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "wait.h"

#include "data/database_helper.h"
#include "data/settings_service.h"
#include "match/match_flow.h"
#include "platform/quick_save_location_chooser.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/programme_modes.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

class AcademyRoadsTest : public RunningApplicationTest
{
protected:
    // A 10 m air-rifle shooter known to the application (PIN 4827), the guidelines accepted
    // before: the application starts at the player list.
    void prepareShooter()
    {
        const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
        {
            DatabaseHelper database;
            runTask(database.insertPlayer(anna));
        }
        SettingsService settings;
        settings.setSafetyGuidelinesAccepted();
    }

    // From the player list through the match selector's academy card to the academy.
    void openAcademy()
    {
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }, 30000));
        ASSERT_TRUE(tabTo(window, QStringLiteral("playerCard_Anna Berg")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")); }));
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("pinField")); }));
        type(window, QStringLiteral("4827"));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; }, 15000));
        ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::txAcademy))));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("startMatchButton")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("startMatchButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("academyHubPlaceholder")) != nullptr; }, 10000));
        ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("matchSelectorScreen")).isEmpty(); }));
    }

    // The window at a phone's, a desktop's and a TV's size, each saved as "<name>-<w>x<h>", then
    // the desktop's size again.
    void picturesAtThreeSizes(const QString &name)
    {
        for (const QSize size : {QSize(400, 800), QSize(1920, 1080), QSize(1280, 800)}) {
            window->resize(size);
            ASSERT_TRUE(waitUntil([&] { return window->contentItem()->size() == QSizeF(size); }));
            picture(QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()));
        }
    }
};

} // namespace

TEST_F(AcademyRoadsTest, ADuelFromTheAcademysSetupThroughItsMatchToItsResultItsReportAndBack)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("duel");
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    prepareShooter();
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(openAcademy());

    // The setup over the shipped competitions preselects an athlete; "START MATCH" puts the
    // scoring screen in the setup's place.
    ASSERT_TRUE(tabTo(window, QStringLiteral("shadowMatchButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("opponentCard")) != nullptr; }, 20000));
    const QString athlete = findShown(window, QStringLiteral("opponentName"))->property("text").toString();
    ASSERT_FALSE(athlete.isEmpty());
    ASSERT_TRUE(tabTo(window, QStringLiteral("startMatchButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 15000));
    HomeScreenState &state = *scoringState();
    MatchFlow &flow = *state.matchFlow();
    ASSERT_TRUE(state.programme()->isShadowMatchMode());
    EXPECT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("shadowMatchSetupScreen")).isEmpty(); }));

    // The screen connects by itself; the skip reveals the athlete's first shot, and the gap bar
    // shows it ahead.
    ASSERT_TRUE(waitUntil([&] { return state.linkSupervision()->isConnected(); }, 30000));
    ASSERT_TRUE(target.waitForClient());
    ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 120));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return flow.currentPhase() == MatchPhase::match; }));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("shadowMatchGapBar")) != nullptr; }));
    EXPECT_TRUE(findShown(window, QStringLiteral("gapStatus"))->property("text").toString().endsWith(QStringLiteral("behind")));
    ASSERT_TRUE(state.programme()->opponentShotsBySeries());
    EXPECT_EQ(state.programme()->opponentShotsBySeries()->at(0).size(), 1);

    for (int i = 0; i < 60; ++i) {
        const QPointF p = FakeShotSeries::matchShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return flow.matchShotsFired() == i + 1; })) << "match shot " << i;
        if (i == 14) {
            // Mid-match, the athlete's shots revealed over the shooter's on the second page.
            ASSERT_TRUE(waitUntil([&] { return state.programme()->opponentShotsBySeries()->at(1).size() == 6; }, 5000));
            ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("match")));
        }
    }

    // The result screen takes the scoring screen's place, the academy beneath it.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("shadowMatchResultScreen")) != nullptr; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return scoringState() == nullptr && allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
    const QString title = findShown(window, QStringLiteral("resultTitle"))->property("text").toString();
    EXPECT_TRUE(QStringList({QStringLiteral("YOU WIN!"), QStringLiteral("YOU LOSE"), QStringLiteral("TIED!")}).contains(title)) << title.toStdString();
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("result")));

    // "Export PDF" asks where to save the report, under its name; the saved file has the summary
    // and the three pages of pictures.
    ASSERT_TRUE(tabTo(window, QStringLiteral("exportPdfButton")));
    press(window, Qt::Key_Return);
    QuickSaveLocationChooser &chooser = *root->saveChooser();
    ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() != nullptr; }, 10000));
    QObject *dialog = chooser.openDialog();
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Save PDF Report"));
    EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(),
              QStringLiteral("ShadowMatch_vs_%1.pdf").arg(QString(athlete).replace(QLatin1Char(' '), QLatin1Char('_'))));
    const QString path = dialog->property("selectedFile").toUrl().toLocalFile();
    EXPECT_TRUE(path.startsWith(homePath())) << path.toStdString();
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path) && QFileInfo(path).size() > 0; }, 15000));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const auto pdf = readPdf(saved.readAll());
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 4);

    // "Back to Academy" returns to the academy.
    ASSERT_TRUE(tabTo(window, QStringLiteral("backToAcademyButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("academyHubPlaceholder")) != nullptr; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("shadowMatchResultScreen")).isEmpty(); }, 10000));
}

TEST_F(AcademyRoadsTest, AFinalFromTheAcademysSetupByTheKeyboardOpensTheScoringScreenWithTheFinalsPanel)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("final");
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    prepareShooter();
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(openAcademy());

    // Tier, final and its seven finalists by the keyboard; "ENTER FINALS" puts the scoring screen
    // in the setup's place.
    ASSERT_TRUE(tabTo(window, QStringLiteral("txFinalsButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("tierCard_0")) != nullptr; }, 20000));
    ASSERT_TRUE(tabTo(window, QStringLiteral("tierCard_0")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("competitionCard_0")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("competitionCard_0")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("enterFinalsButton")) != nullptr; }));
    const QString competition = findShown(window, QStringLiteral("setupTitle"))->property("text").toString();
    ASSERT_TRUE(tabTo(window, QStringLiteral("enterFinalsButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 15000));
    HomeScreenState &state = *scoringState();
    EXPECT_EQ(state.matchFlow()->config().mode, MatchMode::txFinalsComp);
    EXPECT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("txFinalsSetupScreen")).isEmpty(); }));
    ASSERT_NE(findShown(window, QStringLiteral("txFinalsStandingsPanel")), nullptr) << "the final's panel joined the screen";
    // The final played is the one chosen.
    const QList<FinalsEntry> finalists = state.matchFlow()->config().txFinalsOpponents.value_or(QList<FinalsEntry>());
    ASSERT_EQ(finalists.size(), 7);
    EXPECT_EQ(finalists.first().competition + QStringLiteral(" \u2014 ") + finalists.first().city, competition);
}
