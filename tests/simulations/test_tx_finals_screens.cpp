// The recorded final's screens: the setup's three views over recorded finals (the tiers that have
// finals, a final's card, its finalists, going back, the launch with the exact final), the result's
// texts, the standings dialog, and each view in a real window at three sizes, worked by the
// keyboard.

#include "core/clock.h"
#include "fake_save_location_chooser.h"
#include "quick_view_support.h"
#include "reports/pdf_saver.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "simulations/shared/competition_data_service.h"
#include "core/random_source.h"
#include "simulations/tx_finals/tx_finals_live.h"
#include "simulations/tx_finals/tx_finals_result_state.h"
#include "simulations/tx_finals/tx_finals_setup_state.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace quick_view;
using nlohmann::json;

namespace {

// The window tests loop over these sizes, and two of them also index the array: the result screen
// exports only at kSizes[1], and the standings dialog picks its size by run number. Reordering the
// sizes moves the export check to another window.
const QSize kSizes[] = {{400, 800}, {1280, 800}, {1920, 1080}};

// One finalist's record in the shape CompetitionDataService reads. All 24 shots share one score
// that depends on the rank: rank 1 shoots 10.1 each time, rank 5 shoots 10.0.
json entry(const char *competition, const char *city, const char *date, int rank)
{
    json shots = json::array();
    for (int i = 1; i <= 24; ++i)
        shots.push_back({{"shot_number", i}, {"score", 10.0 + 0.1 * (rank % 5)}, {"x", 0}, {"y", 0}});
    // The recorded total is set apart from the shots. Rank 1 gets 249.0 while its 24 shots of 10.1
    // sum to 242.4, so a card showing 249.0 can only have taken it from total_numeric.
    return {{"name", QString("Finalist %1").arg(rank).toStdString()}, {"nation", "FIN"}, {"rank", rank},
            {"total_numeric", 250.0 - rank}, {"series", json::array({50, 50})}, {"shots", shots},
            {"competition", competition}, {"city", city}, {"country", "X"}, {"date", date}};
}

// Men's air-rifle finals: one World Cup final of 8 in Lima and one in Baku (the same name), one
// Grand Prix final of 7; no national final.
class FinalsData
{
public:
    // Writes the recorded finals as one JSON file below a temporary folder, at the relative path
    // the service itself gives for ARM, so that a service rooted at root() finds them there.
    FinalsData()
    {
        json entries = json::array();
        for (int rank = 1; rank <= 8; ++rank)
            entries.push_back(entry("ISSF World Cup", "Lima", "2024-07-30", rank));
        // Same competition name as Lima, but seven finalists instead of eight and another city, so
        // a lookup by name alone would show up in the count. The month 13 is deliberate: the date
        // still has a year to sort by but no month to name.
        for (int rank = 1; rank <= 7; ++rank)
            entries.push_back(entry("ISSF World Cup", "Baku", "2023-13-01", rank));
        for (int rank = 1; rank <= 7; ++rank)
            entries.push_back(entry("Grand Prix of Ruse", "Ruse", "2025-02-11", rank));
        const QString path = m_dir.path() + '/' + CompetitionDataService::finalsAssetPath(QStringLiteral("ARM"));
        // QFile does not create missing folders, so the asset's folder has to exist before the
        // file is opened for writing.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(json{{"entries", entries}}.dump()));
    }
    QString root() const { return m_dir.path(); }

private:
    // QTemporaryDir deletes the folder when it is destroyed, so this object has to live as long as
    // anything still reads from root().
    QTemporaryDir m_dir;
};

Player rifleMan()
{
    Player p(QStringLiteral("Ada Berg"), 30, false, true, QStringLiteral("1234"));
    // The setup is given only the player, so the event type and the ARM code expected in the
    // launch both follow from this field.
    p.activeEventType = EventType::airRifle10m;
    return p;
}

// Builds a finished final of eight with the shooter in the row whose rank equals `placement`. The
// placement has to be 1 to 8; with another value no row would be marked as the shooter's.
TXFinalsResult resultAt(int placement)
{
    TXFinalsResult r;
    r.placement = placement;
    r.userTotal = 250.3;
    r.userName = QStringLiteral("Ada Berg");
    r.eventType = EventType::airRifle10m;
    r.competitionName = QStringLiteral("ISSF World Cup");
    r.city = QStringLiteral("Lima");
    for (int rank = 1; rank <= 8; ++rank) {
        TXFinalsStanding s;
        s.rank = rank;
        s.isUser = rank == placement;
        s.name = s.isUser ? r.userName : QStringLiteral("Finalist %1").arg(rank);
        s.nation = QStringLiteral("FIN");
        // Totals fall by one per rank, from 254.0 for rank 1 to 247.0 for rank 8. None equals
        // userTotal, which stays 250.3 whatever the placement.
        s.total = 255.0 - rank;
        s.isEliminated = rank >= 3;
        // The lowest rank goes out first: rank 8 in round 1 (9 - 8), rank 3 in round 6 (9 - 3).
        // Ranks 1 and 2 stay in to the end and get no round. The shooter's own row follows the
        // same rule.
        if (s.isEliminated)
            s.eliminatedRound = 9 - rank;
        r.standings << s;
    }
    return r;
}

class TXFinalsScreens : public TempHomeTest
{
protected:
    // Members are built in the order declared. The data comes first because its constructor writes
    // the file and the service takes its root; it is also destroyed last, so the folder outlasts
    // the service.
    FinalsData data;
    RandomSource random{5};
    CompetitionDataService service{random, data.root()};
};

} // namespace

TEST(TXFinalsSetupTexts, MonthAndYearOfARecordedDate)
{
    // A month that is out of range or not a number leaves its name empty but keeps the space
    // before the year, hence " 2023". A text without the date's parts comes back unchanged.
    const struct {
        const char *date, *shown;
    } cases[] = {{"2024-07-30", "Jul 2024"}, {"2023-13-01", " 2023"}, {"2023-x-01", " 2023"}, {"2024", "2024"}};
    for (const auto &c : cases)
        EXPECT_EQ(TXFinalsSetupState::monthYear(QString::fromLatin1(c.date)), QString::fromLatin1(c.shown)) << c.date;
}

TEST_F(TXFinalsScreens, TheSetupWalksTierFinalAndFinalistsAndLaunchesTheFinalChosen)
{
    TXFinalsSetupState setup(service, rifleMan());
    // The setup has nothing to list until its data is loaded, so the load is run to its end before
    // any model is read.
    runTask(setup.loadData());
    EXPECT_EQ(setup.title(), QStringLiteral("VO Doridu"));
    ASSERT_EQ(setup.tiers()->count(), 2) << "no card for the tier without finals";
    EXPECT_EQ(setup.tiers()->value(0, "countText").toString(), QStringLiteral("2 competitions"));
    EXPECT_EQ(setup.tiers()->value(1, "countText").toString(), QStringLiteral("1 competition"));

    // The index counts the cards shown, not the tiers that exist. Since the tier without finals
    // has no card, 0 is the international tier with the two World Cup finals.
    setup.selectTier(0);
    EXPECT_EQ(setup.view(), TXFinalsSetupState::View::CompetitionList);
    EXPECT_EQ(setup.title(), QStringLiteral("INTERNATIONAL"));
    ASSERT_EQ(setup.competitions()->count(), 2);
    EXPECT_EQ(setup.competitions()->value(0, "line").toString(), QString::fromUtf8("Lima \u00B7 Jul 2024")) << "newest first";
    EXPECT_EQ(setup.competitions()->value(0, "winner").toString(), QString::fromUtf8("Finalist 1 (FIN) \u2014 249.0"));

    // The second card, a final of the same name in another city: its own finalists are played.
    QSignalSpy launches(&setup, &TXFinalsSetupState::launchRequested);
    setup.selectCompetition(1);
    EXPECT_EQ(setup.title(), QString::fromUtf8("ISSF World Cup \u2014 Baku"));
    ASSERT_EQ(setup.finalists()->count(), 7);
    EXPECT_TRUE(setup.canStart());
    setup.startFinals();
    ASSERT_EQ(launches.count(), 1);
    // The signal carries the launch as a variant; fromVariant gives a result that may be empty, so
    // it is asserted before it is dereferenced. The same holds for the optional opponents below.
    const auto launch = ScoringScreenLaunch::fromVariant(launches.at(0).at(0));
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->config.mode, MatchMode::txFinalsComp);
    EXPECT_EQ(launch->config.eventType, EventType::airRifle10m);
    EXPECT_EQ(launch->config.competitionEventCode, QString("ARM"));
    ASSERT_TRUE(launch->config.txFinalsOpponents);
    ASSERT_EQ(launch->config.txFinalsOpponents->size(), 7);
    for (const FinalsEntry &f : *launch->config.txFinalsOpponents)
        EXPECT_EQ(f.city, QStringLiteral("Baku"));

    // Back one view at a time, then out.
    EXPECT_TRUE(setup.goBack());
    EXPECT_EQ(setup.view(), TXFinalsSetupState::View::CompetitionList);
    // Going back from the finalists also takes away the chosen final, so the launch is no longer
    // possible from the list.
    EXPECT_FALSE(setup.canStart());
    EXPECT_TRUE(setup.goBack());
    EXPECT_EQ(setup.view(), TXFinalsSetupState::View::TierSelection);
    // False tells the caller that no view is left behind this one, which is the cue to leave the
    // screen.
    EXPECT_FALSE(setup.goBack());
}

TEST(TXFinalsResultTexts, PlacementBadgeStatusAndCards)
{
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    // The reports are dated by the clock.
    VirtualClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    TXFinalsResultState gold(resultAt(1), saver, clock);
    EXPECT_EQ(gold.placementText(), QStringLiteral("GOLD"));
    EXPECT_TRUE(gold.medal());
    EXPECT_EQ(gold.placementCardColor(), TXFinalsResultState::kGold);
    EXPECT_EQ(gold.eventLine(), QString::fromUtf8("VO Doridu  \u2022  10m Air Rifle"));
    EXPECT_EQ(gold.competitionLine(), QString::fromUtf8("ISSF World Cup \u2014 Lima"));
    EXPECT_EQ(gold.fieldSize(), QStringLiteral("8"));

    // Last place covers the other branch of each text: an ordinal instead of a medal name, and the
    // card colour for a plain placing.
    TXFinalsResultState eighth(resultAt(8), saver, clock);
    EXPECT_EQ(eighth.placementText(), QStringLiteral("8th"));
    EXPECT_FALSE(eighth.medal());
    EXPECT_EQ(eighth.medalText(), QStringLiteral("8th Place"));
    EXPECT_EQ(eighth.placementCardColor(), TXFinalsResultState::kPlaced);
    const SimulationRowsModel &rows = *eighth.standings();
    EXPECT_EQ(rows.value(0, "status").toString(), QStringLiteral("GOLD"));
    EXPECT_EQ(rows.value(1, "status").toString(), QStringLiteral("SILVER"));
    EXPECT_EQ(rows.value(2, "status").toString(), QStringLiteral("Elim Rd6")) << "third by total but out: no bronze";
    EXPECT_EQ(rows.value(7, "status").toString(), QStringLiteral("Elim Rd1"));
    // This row is both the shooter's and an eliminated one, and the shooter's colour wins. Row 6,
    // another finalist who also went out, shows the eliminated colour for comparison.
    EXPECT_EQ(rows.value(7, "rowColor").value<QColor>(), TXFinalsResultState::kGold) << "the shooter's own row";
    EXPECT_EQ(rows.value(6, "rowColor").value<QColor>(), TXFinalsResultState::kEliminated);
}

TEST_F(TXFinalsScreens, TheSetupScreenIsDrawnAndEntersTheFinalByTheKeyboard)
{
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        QmlSmoke smoke;
        bindMetrics(smoke, size);
        auto *setup = new TXFinalsSetupState(service, rifleMan());
        QSignalSpy launches(setup, &TXFinalsSetupState::launchRequested);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/tx_finals/qml/TXFinalsSetupScreen.qml")), size,
                                   {{QStringLiteral("setup"), QVariant::fromValue(setup)}});
        ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
        // The view becomes the parent and so the owner: the state is deleted with it at the end of
        // each size's run and needs no delete here.
        setup->setParent(view);
        // The view is held as a plain QObject and its signal is declared in QML, so there is no
        // C++ member to point to and the spy has to connect by the signal's text.
        QSignalSpy back(view, SIGNAL(backRequested()));
        // The test does not call loadData() itself. It waits for both conditions, because
        // loading() alone says nothing about whether the first card has been drawn yet.
        ASSERT_TRUE(waitUntil([&] { return !setup->loading() && findShown(smoke, "tierCard_0") != nullptr; }));
        screenshot(smoke, "tx-finals-setup-tiers-", sizeName(size));
        ASSERT_TRUE(tabTo(smoke, "tierCard_0"));
        press(smoke.window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, "competitionCard_0") != nullptr; }));
        screenshot(smoke, "tx-finals-setup-finals-", sizeName(size));
        // Each view opens with the focus, marked, on its first choice: the chosen card went
        // with the view before.
        const auto markedFocusOn = [&](const char *name) {
            // Having the focus is not enough: visualFocus is true only when a control got it in a
            // way that shows the keyboard mark. A card not yet shown gives false, so the wait
            // simply tries again.
            QQuickItem *item = findShown(smoke, name);
            return item && item->hasActiveFocus() && item->property("visualFocus").toBool();
        };
        ASSERT_TRUE(waitUntil([&] { return markedFocusOn("competitionCard_0"); }));
        // Return goes to whatever item holds the focus, so it may be pressed only after the wait
        // above; earlier it could miss the card.
        press(smoke.window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return markedFocusOn("enterFinalsButton"); }));
        ASSERT_TRUE(smoke.nextFrame());
        screenshot(smoke, "tx-finals-setup-finalists-", sizeName(size));
        press(smoke.window(), Qt::Key_Return);
        EXPECT_EQ(launches.count(), 1);
        // Escape goes back a view at a time, then leaves.
        for (int i = 0; i < 3; ++i)
            press(smoke.window(), Qt::Key_Escape);
        // The first two Escapes step from the finalists to the list and on to the tiers; the third
        // finds nothing to go back to and asks to leave. An earlier exit or a missed step would
        // change this count.
        EXPECT_EQ(back.count(), 1);
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    }
}

TEST_F(TXFinalsScreens, TheResultScreenIsDrawnExportsAndGoesBackByTheKeyboard)
{
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    // The reports are dated by the clock.
    VirtualClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    // One placing with a medal and one without, each at three sizes, makes six windows. The
    // chooser and the saver are shared by all of them.
    for (int placement : {1, 8}) {
        for (const QSize size : kSizes) {
            SCOPED_TRACE(sizeName(size).toStdString());
            QmlSmoke smoke;
            bindMetrics(smoke, size);
            auto *state = new TXFinalsResultState(resultAt(placement), saver, clock);
            QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/tx_finals/qml/TXFinalsResultScreen.qml")), size,
                                       {{QStringLiteral("result"), QVariant::fromValue(state)}});
            ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
            state->setParent(view);
            QSignalSpy back(view, SIGNAL(backRequested()));
            ASSERT_TRUE(smoke.nextFrame());
            EXPECT_EQ(findShown(smoke, "placementBadge")->property("text").toString(), state->placementText());
            screenshot(smoke, QString("tx-finals-result-%1-").arg(placement), sizeName(size));
            if (size == kSizes[1]) {
                // The chooser keeps its requests from the earlier placement, so the export is
                // recognised by one more request than before, not by a fixed count.
                const qsizetype before = chooser.requests.size();
                ASSERT_TRUE(tabTo(smoke, "exportPdfButton"));
                press(smoke.window(), Qt::Key_Return);
                // Waits for the export to end as well as for the request, so that the Escape below
                // does not come while the state is still exporting.
                ASSERT_TRUE(waitUntil([&] { return chooser.requests.size() == before + 1 && !state->exporting(); }));
                EXPECT_EQ(chooser.requests.last().suggestedName, "TXFinals_10m_Air_Rifle.pdf");
            }
            press(smoke.window(), Qt::Key_Escape);
            EXPECT_EQ(back.count(), 1);
            EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        }
    }
}

TEST_F(TXFinalsScreens, TheStandingsDialogOpensInTheBreakAndContinuesByTheKeyboard)
{
    // Loads the recorded finals; the lookup of the finalists below relies on it, and first() needs
    // the international tier to be non-empty.
    runTask(service.initialize());
    MatchConfig config;
    config.mode = MatchMode::txFinalsComp;
    config.eventType = EventType::airRifle10m;
    config.player = rifleMan();
    config.txFinalsOpponents = service.getFinalists(service.getFinalsCompetitionsByTier("ARM").value(FinalsCompetitionTier::international).first().groupKey, "ARM");
    // At each size, Return on Continue goes on, and so does Escape (the break's one answer).
    for (std::size_t run = 0; run < 2 * std::size(kSizes); ++run) {
        // Two runs in a row share a size, and the odd one answers with Escape: run 3 is 1280 by
        // 800 with Escape, run 4 is 1920 by 1080 with Return.
        const QSize size = kSizes[run / 2];
        const Qt::Key answer = run % 2 ? Qt::Key_Escape : Qt::Key_Return;
        SCOPED_TRACE(sizeName(size).toStdString() + (answer == Qt::Key_Escape ? " Escape" : " Return"));
        // A new clock for each run keeps the count of pending timers at the end to this run alone.
        // The test never advances it, so the break cannot run out and only the key can close the
        // dialog.
        VirtualClock clock;
        TXFinalsService finals;
        // Lives on the stack and is not given to the view as its child, unlike the states in the
        // tests above. It is declared before the window's QmlSmoke, so it outlives the view that
        // shows it.
        TXFinalsLive live(finals, clock, config);
        ASSERT_TRUE(live.start());
        Series first(0);
        for (int i = 0; i < 5; ++i) {
            Shot s;
            s.decimalScore = 10.3;
            s.score = 10;
            // The shot is added before it is filed, so each call passes the series including that
            // shot: one shot the first time, five the last.
            first.shots << s;
            live.matchShotFiled(s, {first});
        }
        QmlSmoke smoke;
        bindMetrics(smoke, size);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/tx_finals/qml/TXFinalsStandingsPanel.qml")), size,
                                   {{QStringLiteral("programme"), QVariant::fromValue(&live)}});
        ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
        // The series is completed only after the panel has loaded, so the dialog has to open in
        // response to the change and not merely be there from the start.
        live.seriesCompleted({first});
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, "standingsContinueButton") != nullptr; }));
        ASSERT_TRUE(smoke.nextFrame());
        EXPECT_EQ(findShown(smoke, "standingsTitle")->property("text").toString(), QStringLiteral("Standings after Series 1"));
        screenshot(smoke, "tx-finals-standings-", sizeName(size));
        // The button takes the focus once the dialog's opening has ended.
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, "standingsContinueButton"); }));
        press(smoke.window(), answer);
        ASSERT_TRUE(waitUntil([&] { return !live.dialogOpen(); }));
        // Checked apart from dialogOpen(): the state can already be closed while the button is
        // still on the screen.
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, "standingsContinueButton") == nullptr; }));
        EXPECT_EQ(clock.pendingTimers(), 0) << "the break's timer went with the dialog";
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    }
}
