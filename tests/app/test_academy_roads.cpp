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

#include "scoring_screen/link_supervision.h"
#include "core/clock.h"
#include "core/pending_work.h"
#include "data/database_helper.h"
#include "data/settings_service.h"
#include "match/finals_controller.h"
#include "match/match_flow.h"
#include "platform_quick/quick_save_location_chooser.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/programme_modes.h"
#include "simulations/tx_finals/tx_finals_live.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <QFile>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

class AcademyRoadsTest : public RunningApplicationTest
{
protected:
    // The window at a phone's, a desktop's and a TV's size, each saved as "<name>-<w>x<h>" and
    // looked at by `check` (when given), then the desktop's size again.
    void picturesAtThreeSizes(const QString &name, const std::function<void()> &check = {})
    {
        for (const QSize size : {QSize(400, 800), QSize(1920, 1080), QSize(1280, 800)}) {
            SCOPED_TRACE(sizeName(size).toStdString());
            window->resize(size);
            ASSERT_TRUE(waitUntil([&] { return window->contentItem()->size() == QSizeF(size); }));
            // The layouts take the new size's metrics in the next frame's polish: until then a
            // column may still have its width of the size before.
            ASSERT_TRUE(nextFrame(window));
            picture(QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()));
            if (check)
                check();
        }
    }

    // Presses the result screen's "PDF" button, checks the save dialog's title and suggested name,
    // accepts it, and reads back the saved report.
    std::unique_ptr<Poppler::Document> saveReport(const QString &fileName)
    {
        if (!tabTo(window, QStringLiteral("exportPdfButton"))) {
            ADD_FAILURE() << "Tab never reached the PDF button";
            return nullptr;
        }
        press(window, Qt::Key_Return);
        QuickSaveLocationChooser &chooser = *root->saveChooser();
        if (!waitUntil([&] { return chooser.openDialog() != nullptr; })) {
            ADD_FAILURE() << "no save dialog";
            return nullptr;
        }
        QObject *dialog = chooser.openDialog();
        EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Save PDF Report"));
        EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), fileName);
        const QString path = dialog->property("selectedFile").toUrl().toLocalFile();
        EXPECT_TRUE(path.startsWith(homePath())) << path.toStdString();
        QMetaObject::invokeMethod(dialog, "accept");
        QFile saved(path);
        if (!waitUntil([&] { return saved.exists() && saved.size() > 0; }) || !saved.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no report saved at " << path.toStdString();
            return nullptr;
        }
        return readPdf(saved.readAll());
    }

    // The fake target on the target's own address, the shooter known, the application started
    // and the academy opened from the match selector.
    void startAtAcademy(FakeTarget &target)
    {
        ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
        prepareShooter();
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(openAcademy());
    }

    // A test that runs the application on the virtual clock makes it here: it outlives the
    // application, which the fixture's tear-down ends.
    std::optional<ScopedVirtualClock> clock;
};

} // namespace

TEST_F(AcademyRoadsTest, ADuelFromTheAcademysSetupThroughItsMatchToItsResultItsReportAndBack)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("duel");
    FakeTarget target;
    ASSERT_NO_FATAL_FAILURE(startAtAcademy(target));

    // The setup over the shipped competitions preselects an athlete; "START MATCH" puts the
    // scoring screen in the setup's place.
    ASSERT_TRUE(tabTo(window, QStringLiteral("moduleCard_shadowMatch")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("shadowMatchSetupScreen"), QStringLiteral("academyHubScreen")));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("opponentCard")) != nullptr; }));
    const QString athlete = findShown(window, QStringLiteral("opponentName"))->property("text").toString();
    ASSERT_FALSE(athlete.isEmpty());
    ASSERT_TRUE(tabTo(window, QStringLiteral("startMatchButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
    HomeScreenState &state = *scoringState();
    MatchFlow &flow = *state.matchFlow();
    ASSERT_EQ(state.programme()->activeMode(), MatchMode::shadowMatch);
    EXPECT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("shadowMatchSetupScreen")).isEmpty(); }));

    // The screen connects by itself; the skip reveals the athlete's first shot, and the gap bar
    // shows it ahead.
    ASSERT_TRUE(waitUntil([&] { return state.linkSupervision()->isConnected(); }, 30000));
    ASSERT_TRUE(target.waitForClient());
    ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 120));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::match; }));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("shadowMatchGapBar")) != nullptr; }));
    EXPECT_TRUE(findShown(window, QStringLiteral("gapStatus"))->property("text").toString().endsWith(QStringLiteral("behind")));
    ASSERT_TRUE(state.programme()->opponentShotsBySeries());
    EXPECT_EQ(state.programme()->opponentShotsBySeries()->at(0).size(), 1);

    for (int i = 0; i < 60; ++i) {
        const QPointF p = FakeShotSeries::matchShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "match shot " << i;
        if (i == 14) {
            // Mid-match, the athlete's shots revealed over the shooter's on the second page.
            ASSERT_TRUE(waitUntil([&] { return state.programme()->opponentShotsBySeries()->at(1).size() == 6; }));
            ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("match")));
        }
    }

    // The result screen takes the scoring screen's place, the academy beneath it.
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("shadowMatchResultScreen")));
    ASSERT_TRUE(waitUntil([&] { return scoringState() == nullptr && allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
    const QString title = findShown(window, QStringLiteral("resultTitle"))->property("text").toString();
    EXPECT_TRUE(QStringList({QStringLiteral("YOU WIN!"), QStringLiteral("YOU LOSE"), QStringLiteral("TIED!")}).contains(title)) << title.toStdString();
    // The recorded rifle athlete's series read as the duel compares them, with their decimal
    // beside the shooter's ("105.3-4x"), and add up to the athlete's recorded total.
    static const QRegularExpression kDecimalSeries(QStringLiteral("^\\d+\\.\\d-\\d+x$"));
    QStringList athleteSeries;
    double shownSum = 0;
    for (int n = 1; n <= 6; ++n) {
        QQuickItem *cell = findShown(window, QStringLiteral("series%1Opponent").arg(n));
        ASSERT_NE(cell, nullptr) << n;
        const QString text = cell->property("text").toString();
        EXPECT_TRUE(kDecimalSeries.match(text).hasMatch()) << text.toStdString();
        athleteSeries << text;
        shownSum += text.section(QLatin1Char('-'), 0, 0).toDouble();
    }
    const QString athleteTotal = findShown(window, QStringLiteral("totalOpponent"))->property("text").toString();
    EXPECT_NEAR(shownSum, athleteTotal.section(QLatin1Char('-'), 0, 0).toDouble(), 1e-6) << athleteSeries.join(' ').toStdString();
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("result"), [&] {
        for (int n = 1; n <= 6; ++n) {
            EXPECT_TRUE(textsShownWhole(window, QStringLiteral("series%1User").arg(n)));
            EXPECT_TRUE(textsShownWhole(window, QStringLiteral("series%1Opponent").arg(n)));
        }
    }));

    // "Export PDF" asks where to save the report, under its name; the saved file has the summary
    // (the athlete's series as the screen shows them) and the three pages of pictures.
    const auto pdf = saveReport(QStringLiteral("ShadowMatch_vs_%1.pdf").arg(QString(athlete).replace(QLatin1Char(' '), QLatin1Char('_'))));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 4);
    const QString summary = pdf->page(0)->text(QRectF());
    for (const QString &series : athleteSeries)
        EXPECT_TRUE(summary.contains(series)) << series.toStdString() << "\n" << summary.toStdString();

    // "Back to Academy" returns to the academy.
    ASSERT_TRUE(tabTo(window, QStringLiteral("backToAcademyButton")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("academyHubScreen")));
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("shadowMatchResultScreen")).isEmpty(); }));
}


TEST_F(AcademyRoadsTest, AFinalFromTheAcademysSetupThroughItsStandingsToItsResultItsReportAndBack)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("final");
    // The final's half hour runs on the virtual clock: time moves with the test's real time on
    // the way to the final and after it, and second by second under the test's hand during it. It
    // stands still while the database or a pool works (a save's limit runs on it).
    clock.emplace(QDateTime::currentDateTime());
    QTimer timeLapse;
    QObject::connect(&timeLapse, &QTimer::timeout, &timeLapse, [this] {
        if (PendingWork::count() == 0)
            clock->clock().advance(10);
    });
    timeLapse.start(10);
    FakeTarget target;
    ASSERT_NO_FATAL_FAILURE(startAtAcademy(target));

    // Tier, final and its seven finalists by the keyboard; "ENTER FINALS" puts the scoring screen
    // in the setup's place.
    ASSERT_TRUE(tabTo(window, QStringLiteral("moduleCard_txFinals")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("txFinalsSetupScreen"), QStringLiteral("academyHubScreen")));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("tierCard_0")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("tierCard_0")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("competitionCard_0")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("competitionCard_0")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("enterFinalsButton")) != nullptr; }));
    const QString competition = findShown(window, QStringLiteral("setupTitle"))->property("text").toString();
    ASSERT_TRUE(tabTo(window, QStringLiteral("enterFinalsButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
    HomeScreenState &state = *scoringState();
    MatchFlow &flow = *state.matchFlow();
    EXPECT_EQ(flow.config().mode, MatchMode::txFinalsComp);
    EXPECT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("txFinalsSetupScreen")).isEmpty(); }));
    ASSERT_NE(findShown(window, QStringLiteral("txFinalsStandingsPanel")), nullptr) << "the final's panel joined the screen";
    // The final played is the one chosen.
    const QList<FinalsEntry> finalists = flow.config().txFinalsOpponents.value_or(QList<FinalsEntry>());
    ASSERT_EQ(finalists.size(), 7);
    EXPECT_EQ(finalists.first().competition + QStringLiteral(" \u2014 ") + finalists.first().city, competition);
    ASSERT_TRUE(waitUntil([&] { return state.linkSupervision()->isConnected(); }, 30000));
    ASSERT_TRUE(target.waitForClient());

    // The final, second by second: a centre shot a second while a series' or a shot's firing
    // time runs. The first standings are looked at and continued by the keyboard, the first
    // elimination's looked at; the others close when their break ends.
    timeLapse.stop();
    auto *live = qobject_cast<TXFinalsLive *>(state.programme()->state());
    ASSERT_NE(live, nullptr);
    FinalsController &controller = *state.finals()->finalsController();
    int dialogs = 0;
    bool dialogSeen = false;
    for (int second = 0; second < 2000 && findShown(window, QStringLiteral("txFinalsResultScreen")) == nullptr; ++second) {
        advanceAfterWork(clock->clock(), 1000);
        handleEvents(); // the shots on the wire and what they start, before the next second
        if (findShown(window, QStringLiteral("homeScreen")) == nullptr)
            continue; // the result is on its way
        if (live->dialogOpen() && !dialogSeen) {
            dialogSeen = true;
            ++dialogs;
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("standingsContinueButton")); }));
            if (dialogs == 1 || dialogs == 3) {
                ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("standings-%1").arg(dialogs)));
            }
            if (dialogs == 1) {
                press(window, Qt::Key_Return);
                ASSERT_FALSE(live->dialogOpen());
            }
        }
        dialogSeen = live->dialogOpen();
        const QString timer = controller.activeTimerType();
        if (!controller.isBreak() && !controller.isComplete() && (timer == QStringLiteral("series") || timer == QStringLiteral("shot"))) {
            const int before = flow.book()->matchShotsFired();
            target.sendShot(0.1, 0.1);
            ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == before + 1; })) << "second " << second;
        }
    }
    EXPECT_EQ(dialogs, 8) << "one after each of series 1 to 8";

    // The shooter's 24 centre shots won: the result screen in the scoring screen's place.
    timeLapse.start(10);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("txFinalsResultScreen")));
    ASSERT_TRUE(waitUntil([&] { return scoringState() == nullptr && allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
    EXPECT_EQ(findShown(window, QStringLiteral("placementBadge"))->property("text").toString(), QStringLiteral("GOLD"));
    EXPECT_EQ(findShown(window, QStringLiteral("competitionLine"))->property("text").toString(), competition);
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("result")));

    // "PDF" asks where to save the report under its name; the saved sheet is one page with the
    // shooter's row among the finalists.
    const auto pdf = saveReport(QStringLiteral("TXFinals_10m_Air_Rifle.pdf"));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 1);
    const QString text = pdfText(*pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Anna Berg")));
    for (const FinalsEntry &f : finalists)
        EXPECT_TRUE(text.contains(f.name)) << f.name.toStdString();

    // "Back to Academy" returns to the academy.
    ASSERT_TRUE(tabTo(window, QStringLiteral("backToAcademyButton")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("academyHubScreen")));
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("txFinalsResultScreen")).isEmpty(); }));
}

namespace {

// One ranking simulation's road: its button in the academy, its setup screen, the mode its match
// runs in, its result screen, and the file name its report suggests for the choice made (the
// closed picker's text).
struct RankingRoad
{
    QString button;
    QString setupScreen;
    MatchMode mode;
    QString resultScreen;
    std::function<QString(const QString &choice)> fileName;
};

class RankingRoadsTest : public AcademyRoadsTest
{
protected:
    // From the academy through the setup (its first choice kept), the 60 shots against the fake
    // target and the result screen in the scoring screen's place to the saved report, and back to
    // the academy. `report` receives the report's text.
    void runRoad(FakeTarget &target, const RankingRoad &road, QString &report)
    {
        ASSERT_TRUE(tabTo(window, road.button));
        press(window, Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(waitForScreen(road.setupScreen, QStringLiteral("academyHubScreen")));
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("detailsCard")) != nullptr; }));
        const QString choice = findShown(window, QStringLiteral("choiceLabel"))->property("text").toString();
        ASSERT_FALSE(choice.isEmpty());
        ASSERT_TRUE(tabTo(window, QStringLiteral("startSimulationButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
        HomeScreenState &state = *scoringState();
        MatchFlow &flow = *state.matchFlow();
        EXPECT_EQ(flow.config().mode, road.mode);
        EXPECT_TRUE(waitUntil([&] { return allNamed(window, road.setupScreen).isEmpty(); }));
        ASSERT_TRUE(waitUntil([&] { return state.linkSupervision()->isConnected(); }, 30000));
        ASSERT_TRUE(target.waitForClient());

        ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 120));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::match; }));
        for (int i = 0; i < 60; ++i) {
            const QPointF p = FakeShotSeries::matchShot(i);
            target.sendShot(p.x(), p.y());
            ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "match shot " << i;
        }

        // The result takes the scoring screen's place, the academy beneath it.
        ASSERT_NO_FATAL_FAILURE(waitForScreen(road.resultScreen));
        ASSERT_TRUE(waitUntil([&] { return scoringState() == nullptr && allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
        // Every series of the air rifle ranking is read whole with its decimal ("104.0"), at each
        // size.
        static const QRegularExpression kDecimal(QStringLiteral("^\\d+\\.\\d$"));
        QSet<QString> shownSeries;
        ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("result"), [&] {
            EXPECT_TRUE(textsShownWhole(window, QStringLiteral("seriesCell")));
            EXPECT_TRUE(textsShownWhole(window, QStringLiteral("totalCell")));
            for (QObject *cell : allNamed(window, QStringLiteral("seriesCell"))) {
                const QString text = cell->property("text").toString();
                if (!qobject_cast<QQuickItem *>(cell)->isVisible())
                    continue; // the cells of the finals cut's line, which shows none
                EXPECT_TRUE(text == QStringLiteral("-") || kDecimal.match(text).hasMatch()) << text.toStdString();
                shownSeries << text;
            }
        }));

        // "PDF" asks where to save the report under its name; the saved list holds the shooter
        // and its page count.
        const auto pdf = saveReport(road.fileName(choice));
        ASSERT_TRUE(pdf);
        report = pdfText(*pdf);
        EXPECT_TRUE(report.contains(QStringLiteral("Anna Berg")));
        for (const QString &series : shownSeries)
            EXPECT_TRUE(series == QStringLiteral("-") || report.contains(series)) << series.toStdString() << " as the screen shows it";
        EXPECT_TRUE(report.contains(QStringLiteral("Page 1 of %1").arg(pdf->numPages())));

        ASSERT_TRUE(tabTo(window, QStringLiteral("backToAcademyButton")));
        press(window, Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("academyHubScreen")));
        ASSERT_TRUE(waitUntil([&] { return allNamed(window, road.resultScreen).isEmpty(); }));
    }
};

} // namespace

TEST_F(RankingRoadsTest, ZudaRaFromTheAcademysSetupThroughItsMatchToItsRankingItsReportAndBack)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("rank-me");
    FakeTarget target;
    ASSERT_NO_FATAL_FAILURE(startAtAcademy(target));
    // The shipped tiers of a woman's air rifle, the first preselected.
    QString report;
    ASSERT_NO_FATAL_FAILURE(runRoad(target,
                                    {QStringLiteral("moduleCard_rankMe"), QStringLiteral("rankMeSetupScreen"), MatchMode::rankMe,
                                     QStringLiteral("rankMeResultScreen"),
                                     [](const QString &choice) {
                                         return QStringLiteral("RankMe_%1_10m_Air_Rifle.pdf").arg(choice.section(QLatin1Char(' '), 0, 0));
                                     }},
                                    report));
    EXPECT_TRUE(report.contains(QStringLiteral("Zuda Ra")));
}

TEST_F(RankingRoadsTest, VozuzaveduveVozFromTheAcademysSetupThroughItsMatchToItsLeaderboardItsReportAndBack)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("championship");
    FakeTarget target;
    ASSERT_NO_FATAL_FAILURE(startAtAcademy(target));
    // The first shipped competition, its men's air rifle field.
    QString report;
    ASSERT_NO_FATAL_FAILURE(runRoad(target,
                                    {QStringLiteral("moduleCard_championshipSim"), QStringLiteral("championshipSimScreen"),
                                     MatchMode::championshipSim, QStringLiteral("championshipResultScreen"),
                                     [](const QString &choice) {
                                         const QString city = choice.section(QStringLiteral(" \u2014 "), 1);
                                         return QStringLiteral("Championship_%1_10m_Air_Rifle_Men.pdf").arg(city);
                                     }},
                                    report));
    EXPECT_TRUE(report.contains(QStringLiteral("Qualification")));
}

TEST_F(AcademyRoadsTest, EveryModuleOfTheHubOpensItsScreenAndEscapeReturnsToTheHub)
{
    picturePrefix = QStringLiteral("hub");
    prepareShooter();
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(openAcademy());
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("academy")));
    const std::pair<const char *, const char *> modules[] = {
        {"txTrainer", "txTrainerScreen"},          {"txSpread", "txSpreadScreen"},    {"catchMe", "catchMeScreen"},
        {"shadowMatch", "shadowMatchSetupScreen"}, {"championshipSim", "championshipSimScreen"},
        {"rankMe", "rankMeSetupScreen"},           {"txFinals", "txFinalsSetupScreen"}};
    for (const auto &[key, screen] : modules) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(tabTo(window, QStringLiteral("moduleCard_") + QString::fromLatin1(key)));
        press(window, Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QString::fromLatin1(screen), QStringLiteral("academyHubScreen")));
        ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QString::fromLatin1(key)));
        press(window, Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("academyHubScreen")));
        ASSERT_TRUE(waitUntil([&] { return allNamed(window, QString::fromLatin1(screen)).isEmpty(); }));
    }
}
