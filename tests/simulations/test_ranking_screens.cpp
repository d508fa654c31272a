// The ranking simulations' setup and result screens: what their states offer over small recorded
// files, and each screen in a real window at three sizes, worked by the keyboard.

#include "core/clock.h"
#include "fake_save_location_chooser.h"
#include "quick_view_support.h"
#include "reports/pdf_saver.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "simulations/championship_sim/championship_result_state.h"
#include "simulations/championship_sim/championship_sim_setup_state.h"
#include "simulations/rank_me/rank_me_result_state.h"
#include "simulations/rank_me/rank_me_setup_state.h"
#include "simulations/shared/competition_data_service.h"
#include "core/random_source.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace quick_view;
using nlohmann::json;

namespace {

// The middle size is also the one at which the result screens' export is worked, through
// kSizes[1]; keep that in mind when reordering.
const QSize kSizes[] = {{400, 800}, {1280, 800}, {1920, 1080}};
// A fixed day for the clocks handed to the result states, so nothing depends on the day of the
// run.
const QDate kToday(2026, 3, 5);

// The six series add up to the total: five of 95 make 475 and the last holds the rest, so 540 ends
// in 65. Unlike the athletes of the live test, the total text is the bare number.
json tierAthlete(int i, double total)
{
    return {{"name", QString("Athlete %1").arg(i).toStdString()}, {"nation", "NOR"}, {"total", QString::number(total).toStdString()},
            {"total_numeric", total}, {"inner_tens", 10}, {"series", json::array({95, 95, 95, 95, 95, total - 475})}};
}

// One competition file with a single pistol event. Totals fall by one from 590, so rank and total
// are tied together: rank 1 has 590, rank 8 has 583 and rank 13 has 578. The result screen test
// relies on this.
json competition(const char *name, const char *city, int competitors)
{
    // Started as an array explicitly: a default JSON value is null, and with 0 competitors it
    // would stay null instead of becoming an empty list.
    json field = json::array();
    for (int i = 0; i < competitors; ++i) {
        json a = tierAthlete(i, 590 - i);
        // The athlete record of a tier has no rank, but a competitor has to have one, so it is
        // added here.
        a["rank"] = i + 1;
        field.push_back(a);
    }
    return {{"competition", {{"name", name}, {"city", city}, {"country", "FRA"}, {"start_date", "2024-07-27"}, {"end_date", "2024-08-05"}}},
            {"events", json::array({{{"code", "APM"}, {"name", "10m Air Pistol Men"}, {"distance", "10m"}, {"discipline", "pistol"},
                                     {"gender", "men"}, {"qualification", {{"total_competitors", competitors}, {"competitors", field}}}}})}};
}

// The recorded files the screens read: three "APM" tiers (one without athletes, one without an
// upper bound) and one "ARW" tier; two competitions with an "APM" field.
class RecordedFiles
{
public:
    RecordedFiles()
    {
        // Twelve athletes with totals from 540 to 551, all inside the 500 to 560 of their tier.
        json beginner = json::array();
        for (int i = 0; i < 12; ++i)
            beginner.push_back(tierAthlete(i, 540 + i));
        // Twelve athletes from 600 to 611, at or above the tier's only bound.
        json elite = json::array();
        for (int i = 0; i < 12; ++i)
            elite.push_back(tierAthlete(i, 600 + i));
        // The tiers offered come from levels and their athletes from events. Pro and the rifle
        // tier are listed in levels alone, so they can be seen but have nobody in them. Lists are
        // spelled out with json::array, because with bare braces the library decides between a
        // list and an object by the contents.
        write(CompetitionDataService::difficultyAssetPath(),
              {{"levels",
                {{"APM", json::array({{{"level", "Beginner"}, {"min_score", 500}, {"max_score", 560}},
                                      {{"level", "Pro"}, {"min_score", 560}, {"max_score", 600}},
                                      {{"level", "Elite"}, {"min_score", 600}}})},
                 {"ARW", json::array({{{"level", "Amateur"}, {"min_score", 600}, {"max_score", 620}}})}}},
               {"events", {{"APM", {{"Beginner", {{"athletes", beginner}}}, {"Elite", {{"athletes", elite}}}}}}}});
        // The tests count on this order: the first path has the field of 30, the second an event
        // without competitors.
        const QStringList paths = CompetitionDataService::competitionAssetPaths();
        write(paths[0], competition("Olympic Games Shooting Championship", "Paris", 30));
        write(paths[1], competition("ISSF World Cup", "Munich", 0));
    }
    QString root() const { return m_dir.path(); }

    // Creates the folders on the way to the file, since the asset paths lie below the root. The
    // text is on disk once the function returns, because the local QFile closes as it goes out of
    // scope.
    void write(const QString &path, const json &content)
    {
        QFile file(m_dir.path() + '/' + path);
        QDir().mkpath(QFileInfo(file).path());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QByteArray::fromStdString(content.dump()));
    }

private:
    // Deletes the folder and its files when destroyed, so this object has to live as long as
    // anything that reads them.
    QTemporaryDir m_dir;
};

// His sex and his active event together select the APM tiers; a test below changes both and gets
// ARW.
Player pistolMan()
{
    Player p(QStringLiteral("Ada Berg"), 30, true, true, QStringLiteral("1234"));
    p.activeEventType = EventType::airPistol10m;
    return p;
}

// A tier of `field` athletes with the shooter `userAt` (from 0) among them.
RankMeResult rankMeResult(int field, int userAt)
{
    RankMeResult r;
    r.difficultyLevel = QStringLiteral("Elite");
    r.eventName = QStringLiteral("10m Air Pistol");
    r.isAirPistol = true;
    r.userName = QStringLiteral("Ada Berg");
    r.totalAthletes = field;
    // Totals fall by one from 600 and ranks rise by one, with no ties, so the row at index i has
    // rank i + 1.
    for (int i = 0; i < field; ++i) {
        const bool user = i == userAt;
        RankingEntry e{user ? r.userName : QStringLiteral("Athlete with a rather long name %1").arg(i),
                       user ? QStringLiteral("FIN") : QStringLiteral("NOR"), 600.0 - i, 20, QString(), {98, 97, 96, 95}, user, i + 1};
        // Athletes get six series. The shooter has five, ending in a 0, so the screen meets both a
        // short row and a series of misses.
        if (!user)
            e.series << 94 << 93;
        else
            e.series << 0;
        e.totalDisplay = totalWithInnerTens(e.total, e.innerTens, true);
        r.entries << e;
    }
    // Kept in step with the shooter's own row: at index 30 that is rank 31 and a total of 570.
    r.userRank = userAt + 1;
    r.userTotal = 600.0 - userAt;
    r.userInnerTens = 20;
    return r;
}

// The order of the members is part of the set-up: the service is built from the files' root and
// the random source, so both are declared before it, and they are destroyed after it.
class RankingScreens : public TempHomeTest
{
protected:
    RecordedFiles files;
    // A fixed seed, so that a run can be repeated.
    RandomSource random{5};
    CompetitionDataService service{random, files.root()};
};

} // namespace

TEST_F(RankingScreens, ZudaRasSetupOffersThePlayersTiersAndStartsOnlyAPopulatedOne)
{
    RankMeSetupState setup(service, pistolMan());
    // The choices come from the recorded files, so the load has to finish before anything is read
    // from the state.
    runTask(setup.loadData());
    EXPECT_EQ(setup.eventCode(), QStringLiteral("APM"));
    // The three pistol tiers; the rifle tier of the same file is not offered to this player.
    ASSERT_EQ(setup.choices()->count(), 3);
    EXPECT_EQ(setup.selectedIndex(), 0) << "the first tier of the file, selected when loaded";
    EXPECT_EQ(setup.choices()->value(0, "subtitle").toString(), QString::fromUtf8("Score: 500 \u2013 560  |  12 athletes"));
    // The tier without an upper bound shows its lower bound and a plus sign instead of a range.
    EXPECT_EQ(setup.choices()->value(2, "subtitle").toString(), QStringLiteral("Score: 600+  |  12 athletes"));
    EXPECT_EQ(setup.choices()->value(0, "label").toString(), QStringLiteral("Beginner (12 athletes)"));
    EXPECT_EQ(setup.choices()->value(0, "iconName").toString(), QStringLiteral("school"));
    EXPECT_EQ(setup.detailLines(),
              QStringList({"10m Air Pistol", QString::fromUtf8("12 athletes in Beginner tier (score range: 500 \u2013 560)"),
                           "60 shots  |  6 series of 10  |  75 minutes"}));
    EXPECT_TRUE(setup.canStart());

    // A tier without athletes can be chosen but not started.
    QSignalSpy launches(&setup, &ChoiceSetupState::launchRequested);
    // The second tier has a score range but no athletes, so it can be selected while canStart
    // turns false.
    setup.select(1);
    EXPECT_FALSE(setup.canStart());
    // Called although canStart is false: the state itself must refuse, not just the button that is
    // bound to it.
    setup.start();
    EXPECT_TRUE(launches.isEmpty());

    setup.select(2);
    setup.start();
    // Exactly one launch, which also shows that the refused start left nothing waiting. Fatal
    // because the next line reads the first one.
    ASSERT_EQ(launches.size(), 1);
    // The launch travels as a variant in the signal's argument and is unpacked here; the check
    // after it stops the test before an empty result is used.
    const auto launch = ScoringScreenLaunch::fromVariant(launches.at(0).at(0));
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->config.mode, MatchMode::rankMe);
    EXPECT_EQ(launch->config.difficultyLevel, QString("Elite"));
    EXPECT_EQ(launch->config.competitionEventCode, QString("APM"));
    EXPECT_EQ(launch->config.eventType, EventType::airPistol10m);
    // 60 shots, in agreement with the 6 series of 10 shown among the details.
    EXPECT_EQ(launch->config.totalShots, 60);

    // A woman shooting air rifle meets the "ARW" tiers.
    Player rifleWoman = pistolMan();
    // Both changes are needed, as the event code depends on the sex as well as on the event.
    rifleWoman.isMale = false;
    rifleWoman.activeEventType = EventType::airRifle10m;
    RankMeSetupState rifle(service, rifleWoman);
    runTask(rifle.loadData());
    ASSERT_EQ(rifle.choices()->count(), 1);
    EXPECT_EQ(rifle.choices()->value(0, "title").toString(), QStringLiteral("Amateur"));
    // The rifle tier has a range but no athletes, so it is offered and cannot be started.
    EXPECT_FALSE(rifle.canStart());
}

TEST(RankMeResultTexts, PerformanceColourShareBeatenAndWhereTheListOpens)
{
    // As shares of the field, 2 of 21 is 9.5 %, 3 of 21 is 14.3 % and 11 of 21 is 52.4 %, so these
    // ranks pin down on which side of each colour limit they fall.
    EXPECT_EQ(RankMeResultState::performanceColor(2, 21), RankingResultState::kGold);
    EXPECT_EQ(RankMeResultState::performanceColor(3, 21), RankingResultState::kGreen);
    EXPECT_EQ(RankMeResultState::performanceColor(11, 21), RankingResultState::kBlue);
    // The list opens five rows above a shooter at row 30, leaving the rivals just ahead in view.
    // Near the top it does not scroll at all: row 10 gives 0 and not 5.
    EXPECT_EQ(RankingResultState::initialRowFor(30), 25);
    EXPECT_EQ(RankingResultState::initialRowFor(10), 0);

    // 20 athletes, the shooter above 15 of them by total: 75.0 %.
    QList<RankingEntry> entries;
    // Five athletes above the shooter's 550 and fifteen below it.
    for (int i = 0; i < 20; ++i)
        entries << RankingEntry{QString(), QString(), i < 5 ? 600.0 : 500.0, 0, QString(), {}, false, 0};
    // The shooter's own entry is marked as the user and must stay out of the count: 15 of 20 is
    // 75.0 %, while 15 of 21 would be 71.4 %.
    entries << RankingEntry{QString(), QString(), 550.0, 0, QString(), {}, true, 0};
    EXPECT_EQ(RankingResultState::beatenText(entries, 550.0), QStringLiteral("75.0%"));
    // From index 20 on only the shooter is left. With nobody to compare with the share is 100 %,
    // and there must be no division by zero.
    EXPECT_EQ(RankingResultState::beatenText(entries.mid(20), 550.0), QStringLiteral("100.0%"));
}

TEST_F(RankingScreens, ZudaRasSetupScreenIsDrawnAndStartsByTheKeyboard)
{
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        // A new window for each size, so that focus, selection and recorded problems do not carry
        // over from the size before.
        QmlSmoke smoke;
        bindMetrics(smoke, size);
        auto *setup = new RankMeSetupState(service, pistolMan());
        // Connected before the screen is loaded, so a launch set off by the loading itself would
        // also be counted.
        QSignalSpy launches(setup, &ChoiceSetupState::launchRequested);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/rank_me/qml/RankMeSetupScreen.qml")), size,
                                   {{QStringLiteral("setup"), QVariant::fromValue(setup)}});
        ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
        // From here the view owns the state and deletes it along with itself, so the test must
        // neither delete it nor use it after the view has gone.
        setup->setParent(view);
        // The signal is declared in QML and has no C++ member to point to, hence the connection by
        // name.
        QSignalSpy back(view, SIGNAL(backRequested()));
        // The card is looked for as well as the flag, since loading can be over before the card is
        // on the screen.
        ASSERT_TRUE(waitUntil([&] { return !setup->loading() && findShown(smoke, "detailsCard") != nullptr; }));
        EXPECT_EQ(findShown(smoke, "choiceLabel")->property("text").toString(), QStringLiteral("Beginner (12 athletes)"));
        // The card's parent fades in; waiting for full opacity keeps the screenshot from catching
        // it half transparent.
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, "detailsCard")->parentItem()->opacity() == 1.0; }));
        screenshot(smoke, "rank-me-setup-", sizeName(size));
        // Reaches the button with the Tab key and not by setting the focus, so the test also
        // proves that it can be reached from the keyboard.
        ASSERT_TRUE(tabTo(smoke, "startSimulationButton"));
        press(smoke.window(), Qt::Key_Return);
        EXPECT_EQ(launches.count(), 1);
        press(smoke.window(), Qt::Key_Escape);
        EXPECT_EQ(back.count(), 1);
        // Checked last, so that problems raised by the key presses count too and not just those
        // from loading.
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    }
}

TEST_F(RankingScreens, ZudaRasResultScreenIsDrawnExportsAndGoesBackByTheKeyboard)
{
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    // The reports are dated by the clock.
    VirtualClock clock(QDateTime(kToday, QTime(9, 0)));
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        QmlSmoke smoke;
        bindMetrics(smoke, size);
        // The shooter is at index 30 of 40, far enough down that the list has to scroll to show
        // the row.
        auto *state = new RankMeResultState(rankMeResult(40, 30), saver, clock);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/rank_me/qml/RankMeResultScreen.qml")), size,
                                   {{QStringLiteral("result"), QVariant::fromValue(state)}});
        ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
        state->setParent(view);
        QSignalSpy back(view, SIGNAL(backRequested()));
        // The list is positioned and laid out by the time a frame has been drawn; its scroll
        // position is read only after that.
        ASSERT_TRUE(smoke.nextFrame());
        EXPECT_EQ(findShown(smoke, "rankBadge")->property("text").toString(), QStringLiteral("#31"));
        // The list opens scrolled down to the shooter's row, near its top.
        auto *list = qobject_cast<QQuickItem *>(findShown(smoke, "rankingList"));
        ASSERT_NE(list, nullptr);
        const qreal top = list->property("contentY").toReal();
        EXPECT_GT(top, 0);
        int topRow = -1;
        int bottomRow = -1;
        // indexAt takes positions in the list's content and not in its window, so the scroll
        // offset is added. One pixel inside each edge gives the first and the last row in view.
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, topRow), Q_ARG(qreal, 1.0), Q_ARG(qreal, top + 1.0));
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, bottomRow), Q_ARG(qreal, 1.0), Q_ARG(qreal, top + list->height() - 1.0));
        EXPECT_LE(topRow, 30);
        // Together with the line above this says that row 30 is in view. A -1 is allowed because
        // indexAt gives it where no row lies under the point.
        EXPECT_TRUE(bottomRow >= 30 || bottomRow == -1) << bottomRow;
        // Rules out a list that has hardly moved, and also a -1 for the top edge, which the check
        // for at most 30 would let through.
        EXPECT_GE(topRow, 5);
        screenshot(smoke, "rank-me-result-", sizeName(size));
        if (size == kSizes[1]) {
            // The chooser is shared by all sizes, so the new request is counted from here instead
            // of from zero.
            const qsizetype before = chooser.requests.size();
            ASSERT_TRUE(tabTo(smoke, "exportPdfButton"));
            press(smoke.window(), Qt::Key_Return);
            // Waits for the request and also for the end of the export, so that the screen is not
            // taken down while its report is still being written.
            ASSERT_TRUE(waitUntil([&] { return chooser.requests.size() == before + 1 && !state->exporting(); }));
            // The name is made from the tier and the event, with underscores for spaces.
            EXPECT_EQ(chooser.requests.last().suggestedName, "RankMe_Elite_10m_Air_Pistol.pdf");
        }
        press(smoke.window(), Qt::Key_Escape);
        EXPECT_EQ(back.count(), 1);
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    }
}

TEST_F(RankingScreens, VozuzaveduveVozsSetupOffersTheCompetitionsAndEntersOneWithAField)
{
    ChampionshipSimSetupState setup(service, pistolMan());
    runTask(setup.loadData());
    // One choice for each recorded competition, in the order of the asset paths; the one with an
    // empty field is listed too.
    ASSERT_EQ(setup.choices()->count(), 2);
    EXPECT_EQ(setup.selectedIndex(), 0);
    EXPECT_EQ(setup.choices()->value(0, "iconName").toString(), QStringLiteral("emojiEvents")) << "Olympic before Championship";
    // The year in brackets comes from the dates in the file, here 2024-07-27 to 2024-08-05.
    EXPECT_EQ(setup.choices()->value(0, "subtitle").toString(), QStringLiteral("Paris, FRA (2024)"));
    EXPECT_EQ(setup.choices()->value(0, "label").toString(), QString::fromUtf8("Olympic Games Shooting Championship \u2014 Paris"));
    EXPECT_EQ(ChampionshipSimSetupState::competitionIcon(QStringLiteral("ISSF World Cup")), QStringLiteral("sportsScore"));
    EXPECT_EQ(setup.detailsTitle(), QStringLiteral("10m Air Pistol Men"));
    EXPECT_EQ(setup.detailLines(), QStringList({"30 competitors in qualification field"}));
    EXPECT_TRUE(setup.canStart());

    QSignalSpy launches(&setup, &ChoiceSetupState::launchRequested);
    // This competition does have the event, but with 0 competitors; an event that is present is
    // not enough to start.
    setup.select(1);
    EXPECT_FALSE(setup.canStart()) << "an empty field";
    setup.start();
    EXPECT_TRUE(launches.isEmpty());
    // Going back to the first competition must make starting possible again after the refusal.
    setup.select(0);
    setup.start();
    ASSERT_EQ(launches.size(), 1);
    const auto launch = ScoringScreenLaunch::fromVariant(launches.at(0).at(0));
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->config.mode, MatchMode::championshipSim);
    // The launch names the competition by its asset path and not by its title, so the scoring
    // screen can find the same file again.
    EXPECT_EQ(launch->config.competitionFile, CompetitionDataService::competitionAssetPaths().first());
    EXPECT_EQ(launch->config.competitionEventCode, QString("APM"));
}

TEST_F(RankingScreens, VozuzaveduveVozsScreensAreDrawnAndWorkedByTheKeyboard)
{
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    // The reports are dated by the clock.
    VirtualClock clock(QDateTime(kToday, QTime(9, 0)));
    // The field is later asked for from the service directly, not through a setup state, so the
    // service is initialised before the loop.
    runTask(service.initialize());
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        {
            // This block ends the setup screen: its window and everything in it are gone before
            // the result screen opens a window of its own.
            QmlSmoke smoke;
            bindMetrics(smoke, size);
            auto *setup = new ChampionshipSimSetupState(service, pistolMan());
            QSignalSpy launches(setup, &ChoiceSetupState::launchRequested);
            QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/championship_sim/qml/ChampionshipSimScreen.qml")), size,
                                       {{QStringLiteral("setup"), QVariant::fromValue(setup)}});
            ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
            setup->setParent(view);
            ASSERT_TRUE(waitUntil([&] { return !setup->loading() && findShown(smoke, "detailsCard") != nullptr; }));
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, "detailsCard")->parentItem()->opacity() == 1.0; }));
            screenshot(smoke, "championship-setup-", sizeName(size));
            ASSERT_TRUE(tabTo(smoke, "startSimulationButton"));
            press(smoke.window(), Qt::Key_Return);
            EXPECT_EQ(launches.count(), 1);
            EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        }
        // The shooter 13th of 31 in the recorded field, below the cut line.
        ChampSimResult r;
        r.competitionName = QStringLiteral("Olympic Games Shooting Championship");
        r.competitionCity = QStringLiteral("Paris");
        r.eventName = QStringLiteral("10m Air Pistol Men");
        r.isIntegerScoring = true;
        r.userName = QStringLiteral("Ada Berg");
        r.userCountry = QStringLiteral("FIN");
        // With totals falling by one from 590, twelve competitors have 579 or more and the next
        // has 578, so 578.5 falls into 13th place.
        r.userTotal = 578.5;
        r.userInnerTens = 14;
        r.userSeriesTotals = {97, 96, 0, 98};
        // Taken from the recorded file through the service, so the screen shows the same 30
        // competitors that the setup offered.
        r.field = service.getQualificationField(CompetitionDataService::competitionAssetPaths().first(), QStringLiteral("APM"));
        // The 30 recorded competitors and the shooter.
        r.totalCompetitors = 31;
        // Measured against the eighth total, 590 - 7 = 583: 578.5 - 583 is -4.5, and the minus
        // sign means short of the final.
        r.finalsGap = -4.5;
        r.percentileBeaten = 63.3;
        r.madeFinals = false;
        QmlSmoke smoke;
        bindMetrics(smoke, size);
        auto *state = new ChampionshipResultState(r, saver, clock);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/championship_sim/qml/ChampionshipResultScreen.qml")), size,
                                   {{QStringLiteral("result"), QVariant::fromValue(state)}});
        ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
        state->setParent(view);
        QSignalSpy back(view, SIGNAL(backRequested()));
        ASSERT_TRUE(smoke.nextFrame());
        // The test sets no rank in the result, so the 13 has to come from placing the shooter's
        // total within the field.
        EXPECT_EQ(findShown(smoke, "rankBadge")->property("text").toString(), QStringLiteral("#13"));
        // A shooter who missed the final sees the cut line in the list and no qualified badge; the
        // two checks go with madeFinals being false.
        EXPECT_NE(findShown(smoke, "finalsCutLine"), nullptr);
        EXPECT_EQ(findShown(smoke, "finalsQualifiedBadge"), nullptr);
        screenshot(smoke, "championship-result-", sizeName(size));
        if (size == kSizes[1]) {
            const qsizetype before = chooser.requests.size();
            ASSERT_TRUE(tabTo(smoke, "exportPdfButton"));
            press(smoke.window(), Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return chooser.requests.size() == before + 1 && !state->exporting(); }));
            // This report is named after the city and the event, not after the competition's
            // title.
            EXPECT_EQ(chooser.requests.last().suggestedName, "Championship_Paris_10m_Air_Pistol_Men.pdf");
        }
        press(smoke.window(), Qt::Key_Escape);
        EXPECT_EQ(back.count(), 1);
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    }
}

// A rifle leaderboard prints its series with their decimal ("106.4", "105.0"): each of the six
// columns holds the widest of them whole (and the NOC column a player's country) at a phone's, a
// desktop's and a TV's size, in both ranking simulations (one view draws them).
TEST_F(RankingScreens, ARifleLeaderboardShowsEverySeriesWholeAtEverySize)
{
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    // The reports are dated by the clock.
    VirtualClock clock(QDateTime(kToday, QTime(9, 0)));
    ChampSimResult champ;
    champ.competitionName = QStringLiteral("Olympic Games Shooting Championship");
    champ.competitionCity = QStringLiteral("Paris");
    champ.eventName = QStringLiteral("10m Air Rifle Men");
    champ.userName = QStringLiteral("Ada Berg");
    champ.userCountry = QStringLiteral("Germany"); // a player's country, longer than a code
    champ.userTotal = 627.3;
    champ.userInnerTens = 30;
    // The six series add up to the 627.3 above.
    champ.userSeriesTotals = {104.2, 105.1, 103.9, 104.4, 105.0, 104.7};
    for (int i = 0; i < 20; ++i) {
        CompetitorResult c;
        c.rank = i + 1;
        c.name = QStringLiteral("Athlete with a rather long name %1").arg(i);
        c.nation = QStringLiteral("NOR");
        // The last series takes the whole fall from one athlete to the next, so the series still
        // add up to the total: 634.4 for the first and 633.9 for the second. The others stay at
        // their widest, five characters each.
        c.series = {106.4, 106.2, 106.1, 105.4, 105.0, 105.3 - 0.5 * i};
        c.totalNumeric = 634.4 - 0.5 * i;
        c.total = totalWithInnerTens(c.totalNumeric, 45, false);
        c.innerTens = 45;
        champ.field << c;
    }
    champ.totalCompetitors = 21;
    champ.madeFinals = false;
    // Starts from the pistol result and turns it into a rifle one. Clearing isAirPistol goes with
    // the series set below, which now carry a decimal.
    RankMeResult rankMe = rankMeResult(40, 30);
    rankMe.isAirPistol = false;
    rankMe.eventName = QStringLiteral("10m Air Rifle");
    // Gives every row, the shooter's included, six full series, replacing the short pistol rows.
    // The last one depends on the rank, 100.1 for rank 1, so a row can be told from its
    // neighbours.
    for (RankingEntry &e : rankMe.entries)
        e.series = {106.4, 106.2, 106.1, 105.4, 105.0, 100.0 + 0.1 * e.rank};

    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        for (const bool championship : {true, false}) {
            QmlSmoke smoke;
            bindMetrics(smoke, size);
            // The two states have different types, and a conditional expression needs one common
            // type; casting the first to the base lets the second convert to it.
            RankingResultState *state = championship
                                            ? static_cast<RankingResultState *>(new ChampionshipResultState(champ, saver, clock))
                                            : new RankMeResultState(rankMe, saver, clock);
            const QString screen = championship ? QStringLiteral("championship_sim/qml/ChampionshipResultScreen")
                                                : QStringLiteral("rank_me/qml/RankMeResultScreen");
            QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Simulations/%1.qml").arg(screen)), size,
                                       {{QStringLiteral("result"), QVariant::fromValue(state)}});
            ASSERT_NE(view, nullptr) << smoke.problems().join('\n').toStdString();
            state->setParent(view);
            ASSERT_TRUE(smoke.nextFrame());
            // The first row belongs to the leader: 105.3 - 0.5 * 0 in the championship, and 100.0
            // + 0.1 * 1 in the tier. The 105.0 has to keep its zero in both.
            EXPECT_EQ(state->rows()->value(0, "series").toStringList(),
                      QStringList({"106.4", "106.2", "106.1", "105.4", "105.0", championship ? "105.3" : "100.1"}));
            // Checks the drawn cells and not the model: a text can be right in the state and still
            // be cut short by a narrow column.
            for (const char *cells : {"rankCell", "nationCell", "seriesCell", "totalCell"})
                EXPECT_TRUE(textsShownWhole(smoke.window(), QString::fromLatin1(cells))) << screen.toStdString();
            screenshot(smoke, championship ? "championship-rifle-result-" : "rank-me-rifle-result-", sizeName(size));
            // Asked for each screen at each size, so a layout warning is reported with the size at
            // which it arose.
            EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        }
    }
}
