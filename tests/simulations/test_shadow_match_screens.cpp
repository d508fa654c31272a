// The duel's screens: the setup over recorded data (tiers, the random preselection, the shuffle,
// an empty tier, the launch), the result's texts in a win, a loss and a tie, the gap bar's values,
// and each view in a real window at three sizes, worked by the keyboard.

#include "core/clock.h"
#include "fake_save_location_chooser.h"
#include "quick_view_support.h"
#include "reports/pdf_saver.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "simulations/shadow_match/shadow_match_gap.h"
#include "simulations/shadow_match/shadow_match_result_state.h"
#include "simulations/shadow_match/shadow_match_service.h"
#include "simulations/shadow_match/shadow_match_setup_state.h"
#include "simulations/shared/competition_data_service.h"
#include "simulations/shared/score_text.h"
#include "core/random_source.h"
#include "simulations/shared/simulation_palette.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

// With statically linked QML modules the plugin classes have to be named in the executable, or the
// linker may drop them. The views loaded by their qrc path and the inline "import
// Tarvex.Simulations" further down depend on these two.
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_SimulationsPlugin)

using namespace quick_view;
using nlohmann::json;

namespace {

// The order matters: the result test exports its PDF at kSizes[1], so an entry put in front would
// move the export to another window size.
const QSize kSizes[] = {{400, 800}, {1280, 800}, {1920, 1080}};

// The constructor takes the event as a plain "is pistol" flag, so the active event is set
// separately afterwards, which also keeps the two in agreement.
Player shooter(EventType event, bool male)
{
    Player p(QStringLiteral("Lina Ferro"), 30, event == EventType::airPistol10m, male, QStringLiteral("1234"));
    p.activeEventType = event;
    return p;
}

// One recorded athlete in the JSON layout the data service reads. The total is given as text and
// as a number from the same value, so competitor(2, 612.0) carries "612.0-20x" and 612.0. The
// second series is the whole number 103, which the setup has to show as "103.0".
json competitor(int rank, double total)
{
    // The count says 60 shots while the list holds a single one; the setup's text is expected to
    // say 60.
    return {{"rank", rank}, {"name", QString("Athlete %1").arg(rank).toStdString()}, {"nation", "FIN"}, {"total", QString("%1-20x").arg(total, 0, 'f', 1).toStdString()},
            {"total_numeric", total}, {"series", json::array({104.7, 103, 102.9, 101.8, 99.9, 100.1})}, {"num_shots", 60},
            {"shots", json::array({{{"shot_number", 1}, {"score", 10.1}, {"x", 0}, {"y", 0}}})}};
}

// Recorded data with three opponents in "Beginner", one in "Amateur" and none above.
class SetupData
{
public:
    // Writes one competition and the tier bounds. Of the four totals, 612.0, 611.4 and 610.0 lie
    // below 615 and fall in "Beginner", 620.5 lies between 615 and 621 and falls in "Amateur", and
    // none reaches the 621 of "Pro".
    SetupData()
    {
        write(CompetitionDataService::competitionAssetPaths()[0],
              {{"competition", {{"name", "Cup"}, {"city", "Lahti"}, {"country", "FIN"}, {"start_date", "x"}, {"end_date", "x"}}},
               {"events", json::array({{{"code", "ARW"}, {"name", "AR W"}, {"distance", "10m"}, {"discipline", "rifle"},
                                        {"gender", "women"},
                                        {"qualification", {{"total_competitors", 4},
                                                           {"competitors", json::array({competitor(1, 620.5), competitor(2, 612.0),
                                                                                        competitor(3, 611.4), competitor(4, 610.0)})}}}}})}});
        // The top tier has no max_score, so it is open upwards. Changing a bound here moves
        // athletes between tiers and breaks the counts that the setup test expects.
        write(CompetitionDataService::difficultyAssetPath(),
              json::parse(R"({"levels": {"ARW": [{"level": "Beginner", "min_score": 0, "max_score": 615},
                                                  {"level": "Amateur", "min_score": 615, "max_score": 621},
                                                  {"level": "Pro", "min_score": 621}]}, "events": {}})"));
    }
    QString root() const { return m_dir.path(); }

private:
    // The path is relative to the temporary root. Its folders are made first because QFile::open
    // does not create them, and the file is closed by its destructor, so the content is on disk
    // before a service looks for it.
    void write(const QString &path, const json &content)
    {
        QDir().mkpath(QFileInfo(m_dir.path() + '/' + path).path());
        QFile file(m_dir.path() + '/' + path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(content.dump()));
    }
    // The folder is deleted with this object, so it has to outlive whatever reads from root().
    QTemporaryDir m_dir;
};

// A finished duel without running one. Only the totals and the scoring kind vary; the names, inner
// tens and series lists are fixed and do not add up to the totals, so a test that compares sums
// has to replace them.
ShadowMatchResult resultOf(double user, double opponent, bool integer)
{
    ShadowMatchResult r;
    r.userTotal = user;
    r.opponentTotal = opponent;
    r.isTie = ShadowMatchResult::isTieOf(user, opponent);
    // The tie is settled first, since a plain comparison would take a binary remainder for a lead:
    // 611.4 against 611.4000000001 must give neither a win nor a loss.
    r.userWon = !r.isTie && user > opponent;
    r.isIntegerScoring = integer;
    r.userName = "Lina Ferro";
    r.userCountry = "ITA";
    r.userInnerTens = 12;
    r.eventName = integer ? "10m Air Pistol" : "10m Air Rifle";
    r.eventType = integer ? EventType::airPistol10m : EventType::airRifle10m;
    r.opponent.name = "Orin Dask";
    r.opponent.nation = "NOR";
    r.opponent.rank = 4;
    r.opponent.total = integer ? "566-9x" : "611.4-20x";
    r.userSeriesScores = {98.0, 97.4};
    // Three series against the shooter's two, and a first one that differs from 98.0 by a tiny
    // remainder. The row checks use both: the missing third series and the level first one.
    r.opponentSeriesScores = {98.0000000001, 98, 99};
    return r;
}

// Members are built in the order they are declared, and the service takes both the random source
// and the data's root, so it has to stay last. Destruction runs the other way, which keeps the
// folder until the service is gone.
class ShadowMatchScreens : public TempHomeTest
{
protected:
    SetupData data;
    // A fixed seed makes the preselection and the shuffles repeatable from run to run.
    RandomSource random{3};
    CompetitionDataService service{random, data.root()};
};

} // namespace

TEST(ShadowMatchSetup, TheCodeFollowsThePlayersEventAndGender)
{
    // The second argument of shooter() is "male", so false gives the code ending in W. The four
    // lines cover each pairing of rifle or pistol with the two genders.
    EXPECT_EQ(ShadowMatchSetupState::eventCodeFor(shooter(EventType::airRifle10m, false)), "ARW");
    EXPECT_EQ(ShadowMatchSetupState::eventCodeFor(shooter(EventType::airRifle10m, true)), "ARM");
    EXPECT_EQ(ShadowMatchSetupState::eventCodeFor(shooter(EventType::airPistol10m, true)), "APM");
    EXPECT_EQ(ShadowMatchSetupState::eventCodeFor(shooter(EventType::airPistol10m, false)), "APW");
}

// Walks one state object through its whole life: load, shuffle, change tier, meet an empty tier,
// recover and launch. The steps build on each other, so the tier selected last decides what the
// next checks see.
TEST_F(ShadowMatchScreens, TheSetupOffersTheTiersOpponentsPreselectsOneAndLaunchesTheDuel)
{
    ShadowMatchSetupState setup(service, random, shooter(EventType::airRifle10m, false));
    // Loading is a task, and the checks that follow read its results directly, so it has to be
    // finished here.
    runTask(setup.loadData());
    EXPECT_FALSE(setup.loading());
    // The label carries the number of opponents in the tier: three of the four recorded athletes
    // are below 615.
    EXPECT_EQ(setup.tiers()->value(0, "label").toString(), "Beginner (3)");
    EXPECT_EQ(setup.tiers()->value(1, "description").toString(), "National-level shooters (1 athletes)");
    ASSERT_EQ(setup.opponents()->count(), 3);
    EXPECT_EQ(setup.opponents()->value(0, "total").toString(), "612.0-20x") << "best first after the tier bound";
    ASSERT_TRUE(setup.hasOpponent());
    EXPECT_FALSE(setup.showsError());

    // The shuffle draws among the tier's opponents; with one it keeps that one.
    QSet<int> drawn;
    // If the draws are even, thirty of them miss one of three opponents about once in 64,000 tries
    // (3 times two thirds to the 30th power), so a set smaller than three points at the shuffle
    // and not at bad luck.
    for (int i = 0; i < 30; ++i) {
        setup.shuffleOpponent();
        drawn << setup.opponentIndex();
    }
    EXPECT_EQ(drawn.size(), 3);
    // "Amateur" holds just the 620.5 athlete, who is ranked first. A shuffle over a single entry
    // has to keep a valid selection, and the name, line and series read below are that athlete's.
    setup.selectTier(1);
    ASSERT_EQ(setup.opponents()->count(), 1);
    setup.shuffleOpponent();
    EXPECT_EQ(setup.opponentName(), "Athlete 1");
    EXPECT_EQ(setup.opponentLine(), QString::fromUtf8("FIN  •  Rank #1"));
    EXPECT_EQ(setup.opponentSeries(), (QStringList{"104.7", "103.0", "102.9", "101.8", "99.9", "100.1"}))
        << "a rifle athlete's series as the duel compares them";
    EXPECT_EQ(setup.opponentShots(), "60 shots with per-shot coordinates");

    // A tier without opponents shows the error instead of the setup, and nothing can start.
    QSignalSpy launches(&setup, &ShadowMatchSetupState::launchRequested);
    setup.selectTier(2);
    EXPECT_TRUE(setup.showsError());
    EXPECT_EQ(setup.errorMessage(), "No opponents with shot data found for Pro level");
    // The spy is already attached, so a launch from the empty tier would be counted. The count of
    // 0 also gives the later expectation of exactly one launch its meaning.
    setup.startMatch();
    EXPECT_EQ(launches.count(), 0);

    setup.selectTier(0);
    // The list runs from best to worst, 612.0, 611.4, 610.0, so index 2 is the 610.0 athlete.
    // Finding that total in the launch proves that the explicit choice was carried along, over
    // whatever the tier change had preselected.
    setup.selectOpponent(2);
    setup.startMatch();
    ASSERT_EQ(launches.count(), 1);
    // The signal carries its launch inside a QVariant. The unpacked value is tested before it is
    // dereferenced, because a variant of another type would leave nothing to read.
    const auto launch = ScoringScreenLaunch::fromVariant(launches.at(0).at(0));
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->config.mode, MatchMode::shadowMatch);
    EXPECT_EQ(launch->config.eventType, EventType::airRifle10m);
    EXPECT_EQ(launch->config.totalShots, 60);
    EXPECT_EQ(launch->config.competitionEventCode, QString("ARW"));
    ASSERT_TRUE(launch->config.shadowMatchOpponent);
    EXPECT_EQ(launch->config.shadowMatchOpponent->totalNumeric, 610.0);
    // The launch hands over a configuration and no session: a duel from the setup begins anew.
    EXPECT_FALSE(launch->session);
}

TEST(ShadowMatchResultTexts, WinLossAndTieReadAsTheyShould)
{
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    // The reports are dated by the clock.
    VirtualClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    // Each row is one outcome with the texts expected for it. The margin is the shooter's total
    // less the opponent's and carries its sign, as in 608.0 - 611.4 = -3.4, while a tie shows 0.0
    // without one. The winner column uses the short form of the name.
    const struct {
        double user, opponent;
        bool integer;
        const char *title, *margin, *winner;
        QColor color;
    } cases[] = {
        {571, 566, true, "YOU WIN!", "+5", "Lina F.", SimulationPalette::kWon},
        {608.0, 611.4, false, "YOU LOSE", "-3.4", "Orin D.", SimulationPalette::kLost},
        {611.4, 611.4000000001, false, "TIED!", "0.0", "TIE", SimulationPalette::kLevel},
    };
    for (const auto &c : cases) {
        ShadowMatchResultState state(resultOf(c.user, c.opponent, c.integer), saver, clock);
        EXPECT_EQ(state.title(), c.title);
        EXPECT_EQ(state.marginText(), c.margin) << c.title;
        EXPECT_EQ(state.totalWinner(), c.winner) << c.title;
        EXPECT_EQ(state.outcomeColor(), c.color) << c.title;
        // Compares two truth values, so one line checks both directions: the opponent's total has
        // the losing colour in the "YOU LOSE" row and must not have it in the win or the tie.
        EXPECT_EQ(state.opponentTotalColor() == SimulationPalette::kLost, QString(c.title) == "YOU LOSE") << c.title;
    }
    ShadowMatchResultState loss(resultOf(608.0, 611.4, false), saver, clock);
    // The rows come from the fixed series lists of resultOf, 98.0 and 97.4 against 98.0000000001,
    // 98 and 99, and not from the totals passed in.
    const SimulationRowsModel &rows = *loss.series();
    ASSERT_EQ(rows.count(), 3) << "the longer of the two series lists";
    EXPECT_EQ(rows.value(0, "winner").toString(), "-") << "98.0 against a recorded 98 differing by a remainder";
    // The inner tens of a series are counted from that series' shots. resultOf sets no shots, so
    // each row says 0x although the result as a whole has 12.
    EXPECT_EQ(rows.value(0, "user").toString(), "98.0-0x");
    EXPECT_EQ(rows.value(1, "winner").toString(), "Orin D.");
    EXPECT_EQ(rows.value(2, "user").toString(), "0.0-0x") << "a series the shooter did not fire";
    EXPECT_EQ(rows.value(2, "opponent").toString(), "99.0-0x");
}

TEST(ShadowMatchGapValues, StatusTextColourAndFill)
{
    // The fraction is the distance between the totals divided by 20 and held at 1: 10.4 behind
    // fills 0.52, 5 behind fills 0.25, and 27.4 ahead would be 1.37 but stays at 1.0. The
    // direction is told by the status, so the fraction is not negative.
    const struct {
        double user, opponent;
        bool integer;
        const char *status, *userText;
        ShadowMatchGap::Status kind;
        double fraction;
    } cases[] = {
        {0, 0, false, "= TIED", "0.0", ShadowMatchGap::Status::tied, 0},
        {0, 0, true, "= TIED", "0", ShadowMatchGap::Status::tied, 0},
        {0, 10.4, false, "▼ 10.4 behind", "0.0", ShadowMatchGap::Status::behind, 0.52},
        {95.3, 93.1, false, "▲ 2.2 ahead", "95.3", ShadowMatchGap::Status::ahead, 0.11},
        {88, 93, true, "▼ 5 behind", "88", ShadowMatchGap::Status::behind, 0.25},
        {127.4, 100, false, "▲ 27.4 ahead", "127.4", ShadowMatchGap::Status::ahead, 1.0},
        {0.1 + 0.2, 0.3, false, "= TIED", "0.3", ShadowMatchGap::Status::tied, 0},
    };
    for (const auto &c : cases) {
        // The last row passes 0.1 + 0.2 against 0.3, which differ as doubles. The gap has to call
        // them tied, or the bar would announce a lead of 0.0.
        const ShadowMatchGap g = ShadowMatchGap::of(c.user, c.opponent, c.integer);
        EXPECT_EQ(g.statusText, QString::fromUtf8(c.status));
        EXPECT_EQ(g.userText, c.userText);
        EXPECT_EQ(g.status, c.kind) << c.status;
        // Differences such as 95.3 - 93.1 are not exact in binary, so the fraction is compared
        // with a tolerance.
        EXPECT_NEAR(g.fraction, c.fraction, 1e-9) << c.status;
    }
}

TEST_F(ShadowMatchScreens, TheSetupScreenIsDrawnAndStartsByTheKeyboard)
{
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        QmlSmoke smoke;
        bindMetrics(smoke, size);
        auto *setup = new ShadowMatchSetupState(service, random, shooter(EventType::airRifle10m, false));
        // The spy is attached before the view is loaded, so a launch fired during loading would be
        // counted too and break the expectation of exactly one.
        QSignalSpy launches(setup, &ShadowMatchSetupState::launchRequested);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/shadow_match/qml/ShadowMatchSetupScreen.qml")), size,
                                   {{QStringLiteral("setup"), QVariant::fromValue(setup)}});
        ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
        // The state is handed to the view as its child and is deleted with it at the end of the
        // round. The service and the random source it refers to belong to the fixture and live
        // longer.
        setup->setParent(view);
        // The test does not start the loading itself, so it waits for the result. Asking for an
        // opponent as well keeps a state that has not begun to load from passing as ready.
        ASSERT_TRUE(waitUntil([&] { return !setup->loading() && setup->hasOpponent(); }));
        // The loaded data reaches the items through bindings and layout, so a frame has to pass
        // before items are looked up or measured.
        ASSERT_TRUE(smoke.nextFrame());
        EXPECT_NE(findShown(smoke, "opponentCard"), nullptr);
        EXPECT_TRUE(textsShownWhole(smoke.window(), QStringLiteral("opponentSeriesChip")));
        screenshot(smoke, "shadow-match-setup-", sizeName(size));

        // The difficulty's open list: every entry's name starts at one x, whatever its icon.
        ASSERT_TRUE(tabTo(smoke, "tierBox"));
        press(smoke.window(), Qt::Key_Space);
        QList<double> starts;
        // The condition is polled, so each pass starts from an empty list; otherwise entries would
        // pile up over several passes and reach three before the popup is complete.
        ASSERT_TRUE(waitUntil([&] {
            smoke.nextFrame();
            starts.clear();
            // A std::function and not a plain lambda, because the visitor has to call itself by
            // name.
            std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
                // A hidden item ends the visit of its whole branch, so entries inside a closed
                // popup are not collected.
                if (!item->isVisible())
                    return;
                // Entries sit in different parents, so their own x values cannot be compared.
                // Mapping the origin to the scene gives each a position in the same coordinates.
                if (item->objectName() == QStringLiteral("tierEntryText"))
                    starts.append(item->mapToScene(QPointF(0, 0)).x());
                for (QQuickItem *child : item->childItems())
                    visit(child);
            };
            visit(smoke.window()->contentItem());
            return starts.size() >= 3;
        }));
        for (const double start : std::as_const(starts))
            EXPECT_NEAR(start, starts.first(), 0.5);
        // The list has to be closed and gone before tabbing on, because an open popup could keep
        // the keyboard focus and the start button would not be reached.
        press(smoke.window(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, "tierEntryText") == nullptr; }));
        ASSERT_TRUE(tabTo(smoke, "startMatchButton"));
        press(smoke.window(), Qt::Key_Return);
        EXPECT_EQ(launches.count(), 1);
        // Checked at the end of each round, so that problems reported while using the keyboard
        // fail the test as well as those from loading.
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    }
}

TEST_F(ShadowMatchScreens, TheResultScreenIsDrawnExportsAndGoesBackByTheKeyboard)
{
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    // The reports are dated by the clock.
    VirtualClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    // Numbers the outcomes in the screenshot names, 0 for the win, 1 for the loss and 2 for the
    // tie, so that they do not overwrite one another.
    int shot = 0;
    for (const auto &[user, opponent] : {std::pair{571.0, 566.0}, std::pair{560.0, 566.0}, std::pair{566.0, 566.0}}) {
        for (const QSize size : kSizes) {
            SCOPED_TRACE(sizeName(size).toStdString());
            QmlSmoke smoke;
            bindMetrics(smoke, size);
            // Integer scoring is used throughout, with the pistol totals 571, 560 and 566 against
            // 566. The saver and the clock are shared by the rounds and outlive each state.
            auto *state = new ShadowMatchResultState(resultOf(user, opponent, true), saver, clock);
            QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/shadow_match/qml/ShadowMatchResultScreen.qml")), size,
                                       {{QStringLiteral("result"), QVariant::fromValue(state)}});
            ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
            state->setParent(view);
            // The signal is declared in QML and has no C++ member to point to, so the spy is
            // connected by its signature text.
            QSignalSpy back(view, SIGNAL(backRequested()));
            ASSERT_TRUE(smoke.nextFrame());
            auto *title = findShown(smoke, "resultTitle");
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->property("text").toString(), state->title());
            screenshot(smoke, QString("shadow-match-result-%1-").arg(shot), sizeName(size));
            // One export for each outcome is enough, so it runs at the middle size alone.
            if (size == kSizes[1]) {
                // The chooser is shared by the rounds and its list of requests grows, so the check
                // counts from the present size and not from zero.
                const qsizetype before = chooser.requests.size();
                ASSERT_TRUE(tabTo(smoke, "exportPdfButton"));
                press(smoke.window(), Qt::Key_Return);
                // The export finishes some time after the key press. Waiting for its end as well
                // as for the request keeps the view and its state from being torn down in the
                // middle of it.
                ASSERT_TRUE(waitUntil([&] { return chooser.requests.size() == before + 1 && !state->exporting(); }));
                // The suggested name is built from the opponent's, with the blank turned into an
                // underscore.
                EXPECT_EQ(chooser.requests.last().suggestedName, "ShadowMatch_vs_Orin_Dask.pdf");
            }
            // At the middle size this also shows that the screen still answers the keyboard after
            // an export.
            press(smoke.window(), Qt::Key_Escape);
            EXPECT_EQ(back.count(), 1);
            EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        }
        ++shot;
    }
}

// A long recorded name (and a long short form of it, in the Winner column) is shown whole at every
// size: wrapped between its words, and shrunk where one word alone is wider than its column.
TEST_F(ShadowMatchScreens, TheResultScreenShowsALongNameWholeAtEverySize)
{
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    VirtualClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    // The shooter loses, 560 to 566, on purpose: the Winner column then holds the short form of
    // the opponent's long name and not the shooter's.
    ShadowMatchResult result = resultOf(560.0, 566.0, true);
    result.opponent.name = "Maximiliana Alexandrovna Quindregor-Vasquez";
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        QmlSmoke smoke;
        bindMetrics(smoke, size);
        auto *state = new ShadowMatchResultState(result, saver, clock);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/shadow_match/qml/ShadowMatchResultScreen.qml")), size,
                                   {{QStringLiteral("result"), QVariant::fromValue(state)}});
        ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
        state->setParent(view);
        ASSERT_TRUE(smoke.nextFrame());
        screenshot(smoke, "shadow-match-result-long-name-", sizeName(size));
        for (const char *name : {"opponentName", "totalWinner"}) {
            SCOPED_TRACE(name);
            auto *text = findShown(smoke, name);
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->property("truncated").toBool()) << text->property("text").toString().toStdString();
            // Text without eliding can overflow its box and still not report itself as truncated,
            // so the painted width is compared too, with one pixel allowed for rounding.
            EXPECT_LE(text->property("contentWidth").toDouble(), text->width() + 1);
        }
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    }
}

// Drives a real duel and watches the bar follow it. The gap state is the link: it is built on the
// service, and the view is given nothing but that state.
TEST(ShadowMatchGapBarView, FollowsTheDuelsTotals)
{
    ShadowMatchService duel;
    CompetitorResult opponent;
    opponent.name = "Orin Dask";
    // The values are the score, the inner ten mark and the two coordinates. Only the first shot is
    // revealed in this test.
    opponent.shots = {{10.4, true, 0, 0}, {9.8, false, 0.001, 0}};
    ASSERT_TRUE(duel.startSession(EventType::airRifle10m, opponent));
    // Declared before the window, so it is destroyed after the view that holds a pointer to it.
    ShadowMatchGapState gap(duel);
    QmlSmoke smoke;
    bindMetrics(smoke, QSize(400, 120));
    // The Loader stays inactive until a gap is set, so the bar is not created with a null one.
    // Inside the loaded component the first parent is the Loader and the second is the Item that
    // owns the property, hence parent.parent.gap.
    QObject *view = smoke.loadData(QByteArray("import QtQuick\nimport Tarvex.Simulations\nItem { width: 380; height: 100\n"
                                              "property ShadowMatchGapState gap\n"
                                              "Loader { active: parent.gap !== null; x: 10; y: 10; width: 360\n"
                                              "  sourceComponent: ShadowMatchGapBar { gap: parent.parent.gap } } }\n"),
                                   QSize(400, 120));
    ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
    view->setProperty("gap", QVariant::fromValue(&gap));
    // Reveals the opponent's 10.4 while the shooter still has 0, which puts the shooter 10.4
    // behind.
    duel.getNextOpponentShot();
    ASSERT_TRUE(smoke.nextFrame());
    auto *status = findShown(smoke, "gapStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->property("text").toString(), QString::fromUtf8("▼ 10.4 behind"));
    Shot s;
    // A rifle duel counts the decimal value, so the lead is 10.9 - 10.4 = 0.5; the whole score of
    // 10 would have left the shooter 0.4 behind.
    s.decimalScore = 10.9;
    s.score = 10;
    duel.processUserShot(s);
    ASSERT_TRUE(smoke.nextFrame());
    // Read from the item found earlier, so the text has to change in place through its binding.
    EXPECT_EQ(status->property("text").toString(), QString::fromUtf8("▲ 0.5 ahead"));
    screenshot(smoke, "shadow-match-gap-", "bar");
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

// Every text of the window read whole: none elided or beyond its maximum lines, none wider than
// its box. The texts that are cut, with their widths.
QStringList cutTexts(QQuickWindow *window)
{
    QStringList cut;
    // Walks the item tree with a list used as a stack instead of recursion. The order of the visit
    // does not matter, as each text is judged by itself.
    QList<QQuickItem *> items = {window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeLast();
        // Children of a hidden item are not displayed either, so the branch is dropped before they
        // are added.
        if (!item->isVisible())
            continue;
        items += item->childItems();
        // The class behind QML's Text is private to Qt Quick and is therefore asked for by name.
        // Empty texts have nothing to cut.
        if (!item->inherits("QQuickText") || item->property("text").toString().isEmpty())
            continue;
        // Both conditions are needed: "truncated" covers eliding and the line limit, while text
        // that simply runs over its box shows up in its content width alone. Half a pixel is
        // allowed for rounding.
        if (item->property("truncated").toBool() || item->property("contentWidth").toReal() > item->width() + 0.5)
            cut << QStringLiteral("\"%1\" (%2 wide in %3)").arg(item->property("text").toString()).arg(item->property("contentWidth").toReal()).arg(item->width());
    }
    return cut;
}

// The recorded athletes a duel can be with, of every event and tier, with the largest figures the
// result shows: the shooter's 654.0 of sixty inner tens, the last rank, a long country. At each
// size the widest of their names (the widest word, the widest name, the widest short name, in
// the fonts the view gives them) is read whole as the athlete's and as the shooter's name: a
// name wraps at its blank and shrinks where one word is wider than its column.
TEST_F(ShadowMatchScreens, TheWidestRecordedNamesAndTheLargestFiguresShowWholeAtEverySize)
{
    // The data service requires a random source, though this test goes through the whole list and
    // draws nothing itself.
    RandomSource unused(1);
    CompetitionDataService recorded(unused);
    runTask(recorded.initialize());
    QList<CompetitorResult> athletes;
    for (const QString &code : CompetitionDataService::eventCodes())
        for (const QString &tier : ShadowMatchSetupState::tierNames())
            athletes += recorded.getOpponentsForDifficulty(tier, code);
    // Stops the test when little or nothing was read: the widest of a few names would prove
    // nothing, and athletes.first() needs at least one entry.
    ASSERT_GT(athletes.size(), 500) << "the recorded competitions are not read";
    int lastRank = 0;
    for (const CompetitorResult &athlete : std::as_const(athletes))
        lastRank = std::max(lastRank, athlete.rank);

    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    VirtualClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    // Puts one athlete on both sides: the name becomes the shooter's, the whole record the
    // opponent's. The shooter's figures agree with each other, as ten shots of 10.9 make 109.0,
    // six such series make 654.0, and all sixty shots are inner tens.
    const auto resultWith = [&](const CompetitorResult &athlete) {
        ShadowMatchResult r = resultOf(654.0, athlete.totalNumeric, false);
        r.userName = athlete.name;
        r.userCountry = QStringLiteral("Saint Vincent and the Grenadines");
        r.userInnerTens = 60;
        Shot innerTen;
        innerTen.decimalScore = 10.9;
        innerTen.isInnerTen = true;
        r.userSeriesScores = QList<double>(6, 109.0);
        r.userSeriesShots = QList<QList<Shot>>(6, QList<Shot>(10, innerTen));
        r.opponent = athlete;
        // Set after the whole athlete has been copied in, since that copy would overwrite it with
        // the athlete's own rank.
        r.opponent.rank = lastRank;
        r.opponentSeriesScores = athlete.series;
        return r;
    };
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        // The fonts the view gives a name and a short name at this size.
        QFont nameFont, shortFont;
        {
            // A window used just to read the fonts, in a scope of its own so that it is gone
            // before the measured windows open. Any athlete will do here, so the first is taken.
            QmlSmoke smoke;
            bindMetrics(smoke, size);
            auto *state = new ShadowMatchResultState(resultWith(athletes.first()), saver, clock);
            QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/shadow_match/qml/ShadowMatchResultScreen.qml")), size,
                                       {{QStringLiteral("result"), QVariant::fromValue(state)}});
            ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
            state->setParent(view);
            ASSERT_TRUE(smoke.nextFrame());
            ASSERT_TRUE(findShown(smoke, "opponentName") && findShown(smoke, "totalWinner"));
            nameFont = findShown(smoke, "opponentName")->property("font").value<QFont>();
            shortFont = findShown(smoke, "totalWinner")->property("font").value<QFont>();
        }
        const QFontMetricsF name(nameFont), shortName(shortFont);
        // A name wraps at blanks, so its widest single word sets the narrowest column it fits
        // without shrinking. A long name of short words can wrap easily where a shorter name with
        // one long word cannot.
        const auto widestWord = [&](const QString &text) {
            qreal widest = 0;
            for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
                widest = std::max(widest, name.horizontalAdvance(word));
            return widest;
        };
        // Three ways to be the hardest case: the widest word tests shrinking, the widest full name
        // tests wrapping, and the widest short form tests the Winner column. They may pick
        // different athletes, so each gets its own window.
        const std::function<qreal(const CompetitorResult &)> measures[] = {
            [&](const CompetitorResult &a) { return widestWord(a.name); },
            [&](const CompetitorResult &a) { return name.horizontalAdvance(a.name); },
            [&](const CompetitorResult &a) { return shortName.horizontalAdvance(ShadowMatchResult::shortName(a.name)); },
        };
        for (const auto &measure : measures) {
            // The reference points into the athletes list, which must not change while it is in
            // use. Of several equally wide names the first is taken.
            const CompetitorResult &widest = *std::max_element(athletes.begin(), athletes.end(), [&](const CompetitorResult &a, const CompetitorResult &b) {
                return measure(a) < measure(b);
            });
            SCOPED_TRACE(widest.name.toStdString());
            QmlSmoke smoke;
            bindMetrics(smoke, size);
            auto *state = new ShadowMatchResultState(resultWith(widest), saver, clock);
            QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/shadow_match/qml/ShadowMatchResultScreen.qml")), size,
                                       {{QStringLiteral("result"), QVariant::fromValue(state)}});
            ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
            state->setParent(view);
            ASSERT_TRUE(smoke.nextFrame());
            // The widths are read only once the window has settled, so that a layout still in
            // motion is not judged.
            ASSERT_TRUE(atRest(smoke.window()));
            EXPECT_EQ(findShown(smoke, "opponentName")->property("text").toString(), widest.name);
            EXPECT_EQ(findShown(smoke, "userName")->property("text").toString(), widest.name);
            const QStringList cut = cutTexts(smoke.window());
            EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(QStringLiteral(", ")).toStdString();
            screenshot(smoke, "shadow-match-widest-", sizeName(size));
            EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        }
    }
}

// A recorded rifle athlete's series read with their decimal beside the shooter's, as the duel
// compares them, so that they add up to the athlete's total; every series whole at each size.
TEST_F(ShadowMatchScreens, TheResultScreenShowsARifleAthletesSeriesWithTheirDecimal)
{
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    // The reports are dated by the clock.
    VirtualClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    // The lists replace those of resultOf so that they really add up: the shooter's six make 618.4
    // and the opponent's six make 611.9.
    ShadowMatchResult r = resultOf(618.4, 611.9, false);
    r.userSeriesScores = {103.1, 102.9, 103.0, 102.8, 103.4, 103.2};
    r.opponentSeriesScores = {102.6, 101.9, 102.3, 101.7, 101.8, 101.6};
    // resultOf writes a fixed total text for rifle results, "611.4-20x", which would contradict
    // the series given here.
    r.opponent.total = QStringLiteral("611.9-30x");
    // Each series reads 0x beside a total of 30x, because this result has no opponent shots from
    // which the inner tens of a series could be counted.
    const char *opponentTexts[] = {"102.6-0x", "101.9-0x", "102.3-0x", "101.7-0x", "101.8-0x", "101.6-0x"};
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        QmlSmoke smoke;
        bindMetrics(smoke, size);
        auto *state = new ShadowMatchResultState(r, saver, clock);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/shadow_match/qml/ShadowMatchResultScreen.qml")), size,
                                   {{QStringLiteral("result"), QVariant::fromValue(state)}});
        ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
        state->setParent(view);
        ASSERT_TRUE(smoke.nextFrame());
        double shownSum = 0;
        // The object names count from 1 and the lists from 0, hence the n - 1.
        for (int n = 1; n <= 6; ++n) {
            QQuickItem *user = findShown(smoke, QStringLiteral("series%1User").arg(n));
            QQuickItem *opponent = findShown(smoke, QStringLiteral("series%1Opponent").arg(n));
            ASSERT_TRUE(user && opponent) << n;
            EXPECT_EQ(opponent->property("text").toString(), opponentTexts[n - 1]);
            // The dash is part of the prefix, so the number has to end there: "103.1-" does not
            // match a text with further digits.
            EXPECT_TRUE(user->property("text").toString().startsWith(simulationScoreText(r.userSeriesScores.at(n - 1), false) + "-"));
            for (QQuickItem *cell : {user, opponent})
                EXPECT_FALSE(cell->property("truncated").toBool()) << cell->property("text").toString().toStdString();
            // Takes what stands before the dash, so "102.6-0x" adds 102.6. Adding the displayed
            // texts and not the stored values catches a series shown without its decimal.
            shownSum += opponent->property("text").toString().section('-', 0, 0).toDouble();
        }
        EXPECT_EQ(findShown(smoke, "totalOpponent")->property("text").toString(), "611.9-30x");
        EXPECT_NEAR(shownSum, 611.9, 1e-6) << "the athlete's shown series add up to the shown total";
        screenshot(smoke, "shadow-match-rifle-result-", sizeName(size));
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    }
}
