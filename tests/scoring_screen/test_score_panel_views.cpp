// The score column's panels and the overlays over the scoring screen, over a real screen state
// under Xvfb: each panel in every state it can show. With TARVEX_SCREENSHOT_DIR set, each is
// photographed at 400x800, 1280x800 and 1920x1080.

#include "feed_25m.h"
#include "home_screen_view_fixture.h"
#include "ten_drill_programme.h"

#include "match/finals_3p_controller.h"
#include "match/finals_controller.h"
#include "events_25m/events_25m.h"
#include "events_25m/timer_25m.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "scoring_screen/match_completion.h"
#include "scoring_screen/phase_controls.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/scoring_header.h"
#include "target/shot_details_model.h"
#include "ui/app_error_boundary.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

// Loads the real QML screen at several window sizes and checks what its items show while matches
// run underneath. A test builds a state with make(), puts it in a window with show(), then drives
// it by shots, clicks, target messages or the clock, and reads named items back through item() and
// text(). make() has to come before show(). atRest() is awaited after many of the changes, so that
// the screen has settled before it is read or photographed. The macros here link the statically
// built QML modules into the test.
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)

class ScorePanelViewsTest : public HomeScreenViewsTest
{
protected:
    // Runs each shot to the end of its handling before sending the next, then waits for the saver
    // to go idle and the screen to settle. A failed ASSERT_TRUE in here leaves only this helper,
    // not the test that called it.
    void fireShots(int count, double score)
    {
        for (int i = 0; i < count; ++i)
            runTask(state->matchFlow()->road()->handleShot(hit(score)));
        waitUntil([this] { return !state->matchFlow()->saver().isSaving(); });
        ASSERT_TRUE(atRest());
    }
    // A missing item gives a marker with its name instead of a null dereference, so a renamed item
    // fails as a readable text mismatch and not as a crash.
    QString text(const char *name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
};

// Follows one match per window size from the hidden overlay to the closed certificate. The button
// is pressed with 12 seconds left, and the clock then runs on to show that the automatic timer
// opens no second certificate.
TEST_F(ScorePanelViewsTest, TheMatchCompleteOverlayShowsTheTotalCountsDownAndHandsOverToTheCertificateOnce)
{
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        MatchConfig config = configFor(MatchMode::match60, EventType::airRifle10m);
        // Without sighting time the match phase comes first, so the 60 shots below all count and
        // end the match.
        config.includeSightingTime = false;
        HomeScreenState &s = make(config);
        show(size, false);
        QQuickItem *overlay = item("matchCompleteOverlay");
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->isVisible());

        fireShots(60, 10.2);
        ASSERT_TRUE(overlay->isVisible());
        // 60 shots of 10.2 make 612.0, and the maximum is 60 times 10.9, which is 654.0.
        EXPECT_EQ(overlay->property("totalText").toString(), QStringLiteral("612.0/654.0"));
        EXPECT_EQ(text("matchCompleteScore"), QStringLiteral("612.0/654.0"));
        EXPECT_EQ(text("matchCompleteShooter"), QStringLiteral("Shooter"));
        EXPECT_EQ(text("continueToCertificateText"), QStringLiteral("Continue to Certificate (15)"));
        expectInside({"matchCompleteCard", "continueToCertificateButton"});
        // Three seconds on the clock take the count from 15 to 12.
        clock->advance(3000);
        ASSERT_TRUE(atRest());
        EXPECT_EQ(text("continueToCertificateText"), QStringLiteral("Continue to Certificate (12)"));
        screenshot(QStringLiteral("match-complete-%1").arg(sizeName(size)));

        click(item("continueToCertificateButton"));
        EXPECT_FALSE(overlay->isVisible());
        // The certificate itself is the window's, over this screen.
        ASSERT_TRUE(s.matchComplete()->certificateOpen());
        EXPECT_EQ(s.matchComplete()->certificateScoreText(), QStringLiteral("612.0/654.0"));
        // A timer left running by the press would go off within this span and raise the count of
        // opened certificates.
        clock->advance(MatchEnd::kCertificateDelayMs);
        EXPECT_EQ(s.matchComplete()->certificatesOpened(), 1);

        s.matchComplete()->closeCertificate();
        ASSERT_TRUE(atRest());
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_FALSE(item("timerBar")->isVisible()) << "the timer bar empties with the match";
        expectNoProblems();
    }
}

// Each switch is clicked in the window and its effect is read from the state behind it, so a
// switch that only changed its own look would fail.
TEST_F(ScorePanelViewsTest, TheHeaderSwitchesSetTheScoreFormTheTotalsAndTheAnalysis)
{
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        MatchConfig config = configFor(MatchMode::match60, EventType::airRifle10m);
        config.includeSightingTime = false;
        HomeScreenState &s = make(config);
        show(size, false);
        // As decimals, 12 shots of 9.7 make 116.4. The integer form drops the fraction of each
        // shot before adding, so it shows 12 times 9, which is 108, and not 116.
        fireShots(12, 9.7);
        EXPECT_EQ(text("totalText"), QStringLiteral("116.4"));
        EXPECT_EQ(text("scoreCaption"), QStringLiteral("Decimal"));
        EXPECT_EQ(text("headerShots"), QStringLiteral("Shots: 12/60"));
        EXPECT_EQ(text("headerName"), QStringLiteral("60 Shot Match"));
        EXPECT_FALSE(item("headerAvatar")->isVisible()) << "no player, no photo";
        EXPECT_FALSE(item("followThroughSwitch")->isVisible()) << "not connected";
        expectInside({"scoringHeaderSlot", "headerSwitchRow", "totalText", "matchTimer"});
        screenshot(QStringLiteral("header-decimal-%1").arg(sizeName(size)));

        click(item("decimalSwitchToggle"));
        EXPECT_FALSE(s.matchFlow()->book()->showDecimalScores());
        EXPECT_EQ(text("totalText"), QStringLiteral("108"));
        EXPECT_EQ(text("decimalSwitchLabel"), QStringLiteral("Integer"));
        click(item("totalsSwitchToggle"));
        EXPECT_FALSE(s.layout()->showTotals());
        click(item("analysisSwitchToggle"));
        EXPECT_TRUE(s.layout()->showAnalysis());
        click(item("decimalSwitchToggle"));
        EXPECT_TRUE(s.matchFlow()->book()->showDecimalScores()) << "the switch follows the state after a press";
        screenshot(QStringLiteral("header-switched-%1").arg(sizeName(size)));
        expectNoProblems();
        ASSERT_TRUE(atRest()); // the switches' own animations end before their window goes
    }

    // TX Spread keeps only Analysis; a programme's compact line (the spread against its threshold)
    // takes the total's place.
    HomeScreenState &spread = make(configFor(MatchMode::txSpread, EventType::airPistol10m));
    show(QSize(400, 800), false);
    EXPECT_FALSE(item("decimalSwitch")->isVisible());
    EXPECT_FALSE(item("totalsSwitch")->isVisible());
    EXPECT_TRUE(item("analysisSwitch")->isVisible());
    // The display is set directly, so the header's layout is tested without firing the shots that
    // would lead to such a figure.
    spread.programme()->setDisplay({.scoreLine = QStringLiteral("31.2 / 30mm"),
                                    .scoreTone = ProgrammeDisplay::Tone::bad,
                                    .compactScoreLine = true,
                                    .caption = QStringLiteral("Spread / Threshold")});
    ASSERT_TRUE(atRest());
    EXPECT_EQ(text("totalText"), QStringLiteral("31.2 / 30mm"));
    EXPECT_EQ(text("scoreCaption"), QStringLiteral("Spread / Threshold"));
    screenshot(QStringLiteral("header-txspread-400x800"));
    expectNoProblems();
}

TEST_F(ScorePanelViewsTest, TheTimerBarShowsTheTwentyFiveMetreSectionWithSightOnlyForTheFirstSeries)
{
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        HomeScreenState &s = make(configFor(MatchMode::match60, EventType::sportsPistol25m));
        show(size, false);
        Events25m &e = *s.events25m();
        EXPECT_FALSE(item("matchTimer")->isVisible());
        ASSERT_TRUE(item("timerSection25mSlot")->isVisible());
        EXPECT_EQ(text("start25mButton"), QStringLiteral("SIGHT"));
        EXPECT_EQ(text("countdown25m"), QStringLiteral("00s"));
        expectInside({"timerSection25mSlot", "start25mButton"});
        screenshot(QStringLiteral("25m-ready-%1").arg(sizeName(size)));

        // C becomes the countdown, so 150 reads 02:30. SERIES and STAGE together make the chip S1
        // • 150s, and SHOTS gives the 3 in 3/5.
        feed25m(e, QStringLiteral(R"({"STATE":"GREEN","C":150,"SERIES":1,"SHOTS":3,"STAGE":"150SEC"})"));
        ASSERT_TRUE(atRest());
        EXPECT_EQ(text("countdown25m"), QStringLiteral("02:30"));
        EXPECT_EQ(text("series25mText"), QStringLiteral("S1 • 150s"));
        EXPECT_EQ(text("shots25mText"), QStringLiteral("3/5"));
        EXPECT_FALSE(item("start25mButton")->isVisible());
        EXPECT_TRUE(item("stop25mButton")->isVisible());
        expectInside({"timerSection25mSlot", "stop25mButton"});
        screenshot(QStringLiteral("25m-green-%1").arg(sizeName(size)));

        feed25m(e, QStringLiteral(R"({"STATE":"STAGE_COMPLETE","C":0,"SERIES":2})"));
        ASSERT_TRUE(atRest());
        ASSERT_TRUE(item("start25mButton")->isVisible());
        // The expected label is built from the timer's own series, so this line would pass for
        // whatever number it holds. The check after it makes sure that the series has moved on
        // from 1, where the button read SIGHT.
        EXPECT_EQ(text("start25mButton"), QStringLiteral("S%1").arg(e.timer()->series25m()));
        EXPECT_NE(e.timer()->series25m(), 1);
        expectNoProblems();
    }
}

// The final opens in sighting with the skip on offer. One click moves the controller to its first
// stage, where the skip goes away and the banner can appear once a command is given.
TEST_F(ScorePanelViewsTest, TheFinalsPanelItsSkipAndTheCommandBannerFollowTheFinal)
{
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        HomeScreenState &s = make(configFor(MatchMode::finals, EventType::airRifle10m));
        show(size, false);
        EXPECT_TRUE(item("finalsInfoSlot")->isVisible());
        EXPECT_EQ(text("finalsLine"), QStringLiteral("Sighting"));
        EXPECT_FALSE(item("finalsPositionChip")->isVisible());
        EXPECT_FALSE(item("finalsCommandBanner")->isVisible()) << "no banner in sighting";
        ASSERT_TRUE(item("skipButtonSlot")->isVisible());
        EXPECT_EQ(text("finalsSkipText"), QStringLiteral("Skip Phase"));
        expectInside({"finalsInfoSlot", "skipButtonSlot"});
        screenshot(QStringLiteral("finals-sighting-%1").arg(sizeName(size)));

        click(item("skipButtonSlot"));
        EXPECT_EQ(s.finals()->finalsController()->currentPhase(), FinalsPhase::firstStage);
        EXPECT_FALSE(item("skipButtonSlot")->isVisible());
        // Ten seconds into the first stage the START command is on the banner. Pending events are
        // processed so that what the clock set off reaches the window before it is read.
        clock->advance(10000);
        QCoreApplication::processEvents();
        ASSERT_TRUE(atRest());
        EXPECT_EQ(text("finalsLine"), QStringLiteral("Series 1"));
        ASSERT_TRUE(item("finalsCommandBanner")->isVisible());
        EXPECT_EQ(text("finalsCommandText"), QStringLiteral("START"));
        expectInside({"finalsCommandBanner"});
        // The banner is laid over the screen, so it is also checked that it does not cover the
        // title of the series.
        expectApart("finalsCommandBanner", "seriesTitle");
        screenshot(QStringLiteral("finals-start-%1").arg(sizeName(size)));
        expectNoProblems();
        ASSERT_TRUE(atRest()); // the button's press animation ends before its window goes
    }
}

TEST_F(ScorePanelViewsTest, AThreePositionsFinalShowsThePositionChipAndNeverTheBanner)
{
    Player player(QStringLiteral("Ada"), 24, false, false, QStringLiteral("1234"));
    player.id = QStringLiteral("p-3p");
    player.activeEventType = EventType::rifle3P50m;
    // No event is passed here, so it comes from the player's active event type, which makes this a
    // three-positions final. One state serves every size, as nothing below fires a shot or skips a
    // phase.
    HomeScreenState &s = make(MatchConfig::fromMode(MatchMode::finals, player));
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        show(size, false);
        ASSERT_TRUE(item("finalsPositionChip")->isVisible());
        EXPECT_EQ(s.finals()->positions()->chipLabel(), QStringLiteral("SIGHT"));
        // Compared with the controller's own text, so that a change in its wording does not break
        // this test.
        EXPECT_EQ(text("finalsLine"), s.finals()->finals3PController()->getPhaseInfo());
        EXPECT_EQ(text("finalsSkipText"), QStringLiteral("Skip Sighting"));
        EXPECT_FALSE(item("finalsCommandBanner")->isVisible());
        EXPECT_FALSE(item("threePositionsRow")->isVisible()) << "the chip is in the finals panel";
        EXPECT_EQ(text("headerName"), QStringLiteral("Ada"));
        EXPECT_TRUE(item("headerAvatar")->isVisible());
        expectInside({"finalsInfoSlot", "finalsPositionChip"});
        screenshot(QStringLiteral("finals-3p-%1").arg(sizeName(size)));
        expectNoProblems();
    }
}

// The toggle stays hidden while sighting. After the skip the match phase hides the two sighting
// shots, and a click on the switch brings their page back.
TEST_F(ScorePanelViewsTest, TheSightingToggleBringsTheSightingShotsBackInTheMatchPhase)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airRifle10m));
    show(QSize(1280, 800), false);
    MatchFlow &flow = *s.matchFlow();
    flow.clock()->setCurrentPhase(MatchPhase::sighting);
    fireShots(2, 9.0);
    EXPECT_FALSE(item("sightingToggleSlot")->isVisible());
    flow.skipPhase();
    fireShots(1, 10.0);
    ASSERT_TRUE(item("sightingToggleSlot")->isVisible());
    EXPECT_FALSE(flow.book()->showSightingPage());
    click(item("sightingSwitch"));
    EXPECT_TRUE(flow.book()->showSightingPage());
    screenshot(QStringLiteral("sighting-toggle-1280x800"));
    // In a small window its words make room for the switch, which stands whole in the score
    // column.
    for (const QSize size : {QSize(480, 360), QSize(800, 500), QSize(1024, 640)}) {
        SCOPED_TRACE(size.width());
        smoke->window()->resize(size);
        ASSERT_TRUE(quick_view::resized(smoke->window(), size));
        ASSERT_TRUE(atRest());
        // Maps an item's box to scene coordinates, because items with different parents cannot be
        // compared in their own. A missing item gives a null rectangle.
        const auto box = [&](const char *name) {
            QQuickItem *part = item(name);
            return part ? part->mapRectToScene(QRectF(0, 0, part->width(), part->height())) : QRectF();
        };
        // Half a pixel is allowed on each side for fractional layout positions. A missing switch
        // fails as well, since no rectangle contains a null one.
        EXPECT_TRUE(box("scorePanel").adjusted(-0.5, -0.5, 0.5, 0.5).contains(box("sightingSwitch")))
            << "the switch at " << box("sightingSwitch").left() << ".." << box("sightingSwitch").right() << " beside the column's "
            << box("scorePanel").left() << ".." << box("scorePanel").right();
        screenshot(QStringLiteral("sighting-toggle-%1x%2").arg(size.width()).arg(size.height()));
    }
    expectNoProblems();
}

// In a small window during a three-positions match the panels over the series scroll: the series
// grid keeps two cards' room below the position's bar, the sighting switch and the shot card.
TEST_F(ScorePanelViewsTest, InASmallWindowTheSeriesGridStaysBelowTheThreePositionsPanels)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::rifle3P50m));
    show(QSize(800, 500), false);
    MatchFlow &flow = *s.matchFlow();
    flow.skipPhase();
    // Twenty shots are a third of the 60 and so fill the first of the three positions, which is
    // why the prompt to change position is awaited next.
    fireShots(20, 9.5);
    ASSERT_TRUE(waitUntil([&] { return s.finals()->positions()->promptVisible(); }));
    // Sighting for the next position is opened and given one shot, so that the panels over the
    // series take up their room while the grid is measured.
    s.finals()->positions()->startSighting();
    fireShots(1, 9.5);
    for (const QSize size : {QSize(800, 500), QSize(700, 500), QSize(1024, 640)}) {
        SCOPED_TRACE(size.width());
        smoke->window()->resize(size);
        ASSERT_TRUE(quick_view::resized(smoke->window(), size));
        ASSERT_TRUE(atRest());
        QQuickItem *grid = item("seriesGridGuard");
        ASSERT_NE(grid, nullptr);
        // The limit is read from the grid item itself, so the test follows the QML if the value
        // changes there. Half a pixel covers fractional layout heights.
        const double least = grid->property("leastHeight").toReal();
        EXPECT_GE(grid->height(), least - 0.5) << "the grid is " << grid->height() << " high, not " << least;
        expectInside({"seriesGridGuard"});
        screenshot(QStringLiteral("three-positions-%1x%2").arg(size.width()).arg(size.height()));
    }
    expectNoProblems();
}

// A programme of the tests' own, registered with its one line, reaches the screen through the
// programme's slots alone: its figure in the header, the colours of the grid's cells, its banner
// over the screen.
TEST_F(ScorePanelViewsTest, ATestProgrammeRegisteredWithOneLineReachesTheScreenThroughItsSlots)
{
    ProgrammeRegistry registry;
    addTenDrillProgramme(registry);
    // Set before make(), so that the states built below take their programme from this registry.
    programmes = &registry;
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        MatchConfig config = configFor(MatchMode::practice, EventType::airRifle10m);
        config.includeSightingTime = false;
        HomeScreenState &s = make(config);
        show(size, false);
        EXPECT_EQ(text("totalText"), QStringLiteral("Tens: 0 / 0"));
        EXPECT_EQ(text("scoreCaption"), QStringLiteral("Ten drill"));
        ASSERT_NE(item("tenDrillBanner"), nullptr) << smoke->problems().join(u'\n').toStdString();
        EXPECT_FALSE(item("tenDrillBanner")->isVisible());

        fireShots(1, 10.4);
        fireShots(1, 9.8);
        fireShots(1, 10.0);
        ASSERT_TRUE(atRest());
        // 10.4 and 10.0 are tens and 9.8 is not, which makes 2 out of 3.
        EXPECT_EQ(text("totalText"), QStringLiteral("Tens: 2 / 3"));
        SeriesGridModel &grid = *s.scoreSheet()->grid();
        // Row 0 holds the first series, with its cells as a list of maps in the order fired. The
        // colours are read from the model and not from the pixels on screen, so the comparison is
        // exact.
        const QVariantList cells = grid.data(grid.index(0), SeriesGridModel::CellsRole).toList();
        const auto colour = [&](int i) { return cells.at(i).toMap().value(QStringLiteral("background")).value<QColor>(); };
        const QColor green(0x4C, 0xAF, 0x50), red(0xF4, 0x43, 0x36);
        EXPECT_EQ(cells.at(0).toMap().value(QStringLiteral("kind")).toInt(), int(SeriesGridModel::CellKind::Disc));
        EXPECT_EQ(colour(0), green);
        EXPECT_EQ(colour(1), red);
        EXPECT_EQ(colour(2), green) << "a ten from 10.0";
        screenshot(QStringLiteral("ten-drill-%1").arg(sizeName(size)));

        // Two more tens bring the drill to 4 tens in 5 shots, which completes it and brings up the
        // banner.
        fireShots(2, 10.2);
        ASSERT_TRUE(atRest());
        ASSERT_TRUE(item("tenDrillBanner")->isVisible());
        EXPECT_EQ(text("tenDrillBannerText"), QStringLiteral("Drill done: 4 tens in 5"));
        EXPECT_EQ(s.header()->scoreTone(), ScoringHeader::Tone::Good);
        expectInside({"tenDrillBanner"});
        screenshot(QStringLiteral("ten-drill-done-%1").arg(sizeName(size)));
        expectNoProblems();
    }
}

namespace {

// A programme whose panel is a file of the test's own.
class PanelProgramme final : public Programme
{
public:
    PanelProgramme(QObject *state, QUrl panel) : m_state(state), m_panel(std::move(panel)) {}
    QObject *state() const override { return m_state; }
    QUrl panel() const override { return m_panel; }

private:
    // Not owned: the programme only hands the pointer on, so the test has to keep the object alive
    // for as long as the programme is in use.
    QObject *m_state;
    QUrl m_panel;
};

} // namespace

// Shows that a programme's panel fails on its own. Its QML throws on demand, an error panel takes
// its place, and the header, the grid and the filing of shots carry on.
TEST_F(ScorePanelViewsTest, AProgrammePanelThatThrowsIsReplacedAloneAndTheMatchGoesOn)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("JammingPanel.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Both properties are required, so the panel can be created only if the screen hands over the
    // programme and itself. The poked signal lets the test choose the moment of the error, after
    // the panel has loaded well. The message includes the programme's object name, which shows
    // that the state passed in was still reachable.
    file.write("import QtQuick\n"
               "Rectangle {\n"
               "    required property QtObject programme\n"
               "    required property QtObject screen\n"
               "    objectName: \"jammingPanel\"\n"
               "    implicitHeight: 40\n"
               "    color: \"orange\"\n"
               "    signal poked()\n"
               "    onPoked: { throw new Error(\"jammed by \" + programme.objectName) }\n"
               "}\n");
    // Closing writes the buffered text to disk. Without it the engine could load a panel file that
    // is empty or cut short.
    file.close();
    QObject programmeState;
    programmeState.setObjectName(QStringLiteral("the test programme"));
    ProgrammeRegistry registry;
    // The lambda keeps references to the file and the programme state. Both are declared before
    // the registry, so they outlive it.
    registry.add(MatchMode::txSpread, [&](const ProgrammeContext &) {
        return std::make_unique<PanelProgramme>(&programmeState, QUrl::fromLocalFile(file.fileName()));
    });
    programmes = &registry;
    MatchConfig config = configFor(MatchMode::txSpread, EventType::airRifle10m);
    config.includeSightingTime = false;
    HomeScreenState &s = make(config);
    show(QSize(1280, 800), false);
    QQuickItem *panel = item("jammingPanel");
    ASSERT_NE(panel, nullptr) << smoke->problems().join(u'\n').toStdString();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->property("programme").value<QObject *>(), &programmeState);
    fireShots(1, 9.4);

    // The panel throws while the match runs: its error panel takes its place, nothing else goes.
    QMetaObject::invokeMethod(panel, "poked");
    QQuickItem *errorPanel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (errorPanel = smoke->findShown(QStringLiteral("errorPanel"))) != nullptr; }));
    EXPECT_TRUE(errorPanel->property("error").toString().contains(QStringLiteral("jammed by the test programme")));
    ASSERT_TRUE(waitUntil([&] {
        // Deferred deletes can be held back while events are processed by hand, so they are sent
        // explicitly on each pass until the old panel can no longer be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return smoke->find(QStringLiteral("jammingPanel")) == nullptr;
    }));
    EXPECT_FALSE(AppErrorBoundary::forEngine(&smoke->engine())->hasError()) << "the page stays";
    EXPECT_TRUE(item("seriesGrid")->isVisible());
    EXPECT_TRUE(item("scoringHeaderSlot")->isVisible());

    // The next shot is still filed and shown.
    fireShots(1, 10.1);
    // Two in all: the 9.4 before the panel failed and the 10.1 after it.
    EXPECT_EQ(s.matchFlow()->book()->matchShotsFired(), 2);
    ASSERT_TRUE(s.layout()->lastShot());
    EXPECT_DOUBLE_EQ(s.layout()->lastShot()->decimalScore, 10.1);
    EXPECT_EQ(s.scoreSheet()->display()->shotDetails()->property("count").toInt(), 2);
    screenshot(QStringLiteral("programme-panel-failed"));
}
