// Vozuzaveduve Voz from the fake target on the wire to its place in a recorded field: just inside
// and just outside the finals cut, the leaderboard and its cut line as the result screen shows
// them, and the report read back with poppler.

#include "core/clock.h"
#include "ranking_live_fixture.h"

#include "poppler_support.h"
#include "reports/pdf_saver.h"
#include "simulations/championship_sim/championship_pdf_generator.h"
#include "simulations/championship_sim/championship_result_state.h"
#include "simulations/championship_sim/championship_sim_programme.h"
#include "simulations/championship_sim/championship_sim_service.h"
#include "simulations/shared/simulation_match.h"

#include "fake_save_location_chooser.h"

#include "core/text_format.h"

#include <QRegularExpression>
#include <QSignalSpy>

using nlohmann::json;

namespace {

// Plays 10 m air pistol qualifications from a fake target through the link and the match flow, and
// checks how the simulation ranks them in a recorded field written as JSON. The fixture registers
// the programme with a data service over the temporary asset folder; opening the screen loads the
// field, and the finished match emits the result. The leaderboard and report tests need none of
// that: they build a result by hand and give it to the result screen's state or the PDF generator.
// kToday dates both.
const QDate kToday(2026, 3, 5);

// A recorded field stored best first: seven above 505, then `eighth`, then twelve below 490.
json field(double eighth)
{
    json competitors = json::array();
    auto add = [&](int rank, double total) {
        competitors.push_back({{"rank", rank}, {"name", QStringLiteral("Athlete %1").arg(rank).toStdString()}, {"nation", "NOR"},
                               {"total", QStringLiteral("%1-20x").arg(total).toStdString()}, {"total_numeric", total},
                               {"inner_tens", 20}, {"series", json::array({100, 100, 100, 100, 100, total - 500})}});
    };
    // Totals 512 down to 506, all above the 500 the shooter reaches, so `eighth` alone decides
    // between place 8 and place 9.
    for (int i = 0; i < 7; ++i)
        add(i + 1, 512 - i);
    add(8, eighth);
    for (int i = 0; i < 12; ++i)
        add(9 + i, 489 - i);
    return {{"competition", {{"name", "ISSF World Championship"}, {"city", "Cairo"}, {"country", "EGY"}, {"start_date", "2025-11-02"},
                             {"end_date", "2025-11-12"}}},
            {"events", json::array({{{"code", "APM"}, {"name", "10m Air Pistol Men"}, {"distance", "10m"}, {"discipline", "pistol"},
                                     {"gender", "men"}, {"qualification", {{"total_competitors", 20}, {"competitors", competitors}}}}})}};
}

class ChampionshipSimTest : public RankingLiveTest
{
protected:
    // The asset folder is still empty here; a test that needs a field writes it first and then
    // makes a new data service.
    void SetUp() override
    {
        RankingLiveTest::SetUp();
        data = std::make_unique<CompetitionDataService>(random, assets.path());
        addChampionshipSimProgramme(registry, *data, service);
    }

    MatchConfig championshipConfig()
    {
        // APM must be the event code that `field` writes, and the file below the path it is
        // written to, or there is no field to rank against.
        MatchConfig config = simulationMatchConfig(MatchMode::championshipSim, shooter(), QStringLiteral("APM"));
        config.competitionFile = CompetitionDataService::competitionAssetPaths().first();
        return config;
    }

    // Members of this class are destroyed before those of the base fixture. The screen lives in
    // the base, but its TearDown has dropped it by then, so it never outlives the data it ranks
    // against.
    std::unique_ptr<CompetitionDataService> data;
    ChampionshipSimService service;
};

// Builds a result without a match. The place counts totals strictly above the shooter's and
// ignores inner tens: seven above and one equal give place 8 and a finals place. The athletes'
// ranks are plain positions, so two equal totals get 8 and 9 here, and it is left to the
// leaderboard to rank them alike. Each athlete has 30 inner tens, the number to stay under or pass
// in a tie.
ChampSimResult resultWith(QList<double> totals, double user, int userInnerTens, QList<double> userSeries = {100, 100, 100, 100, 100, 100})
{
    ChampSimResult r;
    r.competitionName = QStringLiteral("ISSF World Cup");
    r.competitionCity = QStringLiteral("New Delhi");
    r.eventName = QStringLiteral("10m Air Rifle Women");
    r.userName = QStringLiteral("Ada Berg");
    r.userCountry = QStringLiteral("FIN");
    r.userTotal = user;
    r.userInnerTens = userInnerTens;
    r.userSeriesTotals = std::move(userSeries);
    for (qsizetype i = 0; i < totals.size(); ++i) {
        CompetitorResult c;
        c.rank = int(i) + 1;
        c.name = QStringLiteral("Athlete %1").arg(i + 1);
        c.nation = QStringLiteral("NOR");
        c.totalNumeric = totals[i];
        c.innerTens = 30;
        c.total = QStringLiteral("%1-30x").arg(fixedText(totals[i], 1));
        c.series = {104, 104.7, 105, 104, 104, 104};
        r.field << c;
    }
    r.totalCompetitors = int(totals.size()) + 1;
    int place = 1;
    for (double t : totals)
        place += t > user ? 1 : 0;
    r.place = place;
    r.madeFinals = place <= 8;
    r.finalsGap = totals.size() >= 8 ? user - totals[7] : 0;
    return r;
}

} // namespace

TEST_F(ChampionshipSimTest, AQualificationFromTheWireJustInsideAndJustOutsideTheFinalsCut)
{
    // The shooter scores 500. An eighth of 499 leaves seven above, place 8 and a gap of +1; one of
    // 501 makes it eight above, place 9 and -1.
    const struct {
        double eighth;
        int place;
        bool made;
        const char *gap;
    } cases[] = {{499, 8, true, "+1"}, {501, 9, false, "-1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.eighth);
        writeAsset(CompetitionDataService::competitionAssetPaths().first(), field(c.eighth));
        // A service that has loaded once reads no file again, so the field of this case needs a
        // new one. The programme holds the old service and has to be registered again with it.
        data = std::make_unique<CompetitionDataService>(random, assets.path());
        addChampionshipSimProgramme(registry, *data, service); // in the place of the last case's
        HomeScreenState &screen = open(championshipConfig());
        ASSERT_TRUE(waitUntil([&] { return service.isActive(); }));
        EXPECT_EQ(service.competitionName(), QStringLiteral("ISSF World Championship"));
        // A spy records only what is emitted after it is made, so it has to exist before the last
        // shot ends the match.
        QSignalSpy results(screen.programme(), &ProgrammeModes::resultReady);

        // Six series in the centre but the third all misses: 500-50x.
        ASSERT_NO_FATAL_FAILURE(shootQualification(2));
        ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
        const ChampSimResult r = results[0][0].value<ChampSimResult>();
        EXPECT_EQ(r.userTotal, 500);
        EXPECT_EQ(r.userSeriesTotals, QList<double>({100, 100, 0, 100, 100, 100})) << "the series of misses keeps its column";
        EXPECT_EQ(r.userTotalDisplay(), QStringLiteral("500-50x"));
        EXPECT_EQ(r.place, c.place);
        EXPECT_EQ(r.madeFinals, c.made);
        EXPECT_EQ(r.totalCompetitors, 21);
        // The share of the 20 others who are beaten: 13 / 20 = 65 % from place 8, 12 / 20 = 60 %
        // from place 9.
        EXPECT_NEAR(r.percentileBeaten, c.made ? 65.0 : 60.0, 1e-9);

        // As the result screen shows it: the shooter's row on its side of the cut line, "Q"
        // only above it, and the gap with its sign.
        FakeSaveLocationChooser chooser;
        PdfSaver saver(chooser);
        // Hides the fixture's clock of the same name, which the match ran on; this one only gives
        // the result screen its date.
        VirtualClock clock(QDateTime(kToday, QTime(9, 0)));
        ChampionshipResultState shown(r, saver, clock);
        EXPECT_EQ(shown.rankText(), QStringLiteral("#%1").arg(c.place));
        EXPECT_EQ(shown.finalsQualified(), c.made);
        EXPECT_EQ(shown.stats()->value(0, "value").toString(), QString::fromLatin1(c.gap));
        const SimulationRowsModel &rows = *shown.rows();
        ASSERT_EQ(rows.count(), 22) << "21 entries and the cut line";
        EXPECT_TRUE(rows.value(8, "isCut").toBool());
        // The cut line takes row 8 in both cases. Inside, seven athletes stand above the shooter
        // in row 7; outside, eight athletes and the line do, which gives row 9.
        const int userRow = c.made ? 7 : 9;
        EXPECT_TRUE(rows.value(userRow, "isUser").toBool());
        EXPECT_EQ(rows.value(userRow, "qualifier").toString(), c.made ? QStringLiteral("Q") : QString());
        EXPECT_EQ(rows.value(userRow, "series").toStringList(), QStringList({"100", "100", "0", "100", "100", "100"}));
        // Disposing alone must end the service's activity, so that is checked while the screen
        // object still exists. The reset then comes before the next round replaces the data
        // service.
        state->dispose();
        EXPECT_FALSE(service.isActive()) << "the screen's field goes with the screen";
        state.reset();
    }
}

TEST_F(ChampionshipSimTest, AScreenWhoseCompetitionIsNotLoadedRanksNothing)
{
    MatchConfig config = championshipConfig();
    config.competitionFile = QStringLiteral("assets/competitions/none.json");
    HomeScreenState &screen = open(config);
    QSignalSpy results(screen.programme(), &ProgrammeModes::resultReady);
    // No series has the index -1, so nothing is missed; the match must run to its end without a
    // field.
    ASSERT_NO_FATAL_FAILURE(shootQualification(-1));
    // Delivers what is still queued, so that a result sent late would be seen by the check below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(results.isEmpty());
    EXPECT_FALSE(service.isActive());
    AppLogger::waitForPendingWrites();
    EXPECT_TRUE(readTextFile(AppLogger::appLogPath()).contains(QStringLiteral("Competition data not found: assets/competitions/none.json")));
}

TEST(ChampionshipLeaderboard, TiesAtTheCutAndEqualTotalsWithFewerInnerTens)
{
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    // The reports are dated by the clock.
    VirtualClock clock(QDateTime(kToday, QTime(9, 0)));
    // Two athletes tied at rank 8 stay above the cut, which comes before the first row ranked 10.
    {
        // Ranks run 1 to 7, 8, 8, 10, 11: the tie uses up rank 9, and the line goes before index
        // 9, the athlete with 610.
        ChampionshipResultState shown(resultWith({630, 629, 628, 627, 626, 625, 624, 620, 620, 610}, 600, 10), saver, clock);
        const QList<RankingEntry> &board = shown.leaderboard();
        EXPECT_EQ(board.at(7).rank, 8);
        EXPECT_EQ(board.at(8).rank, 8);
        EXPECT_EQ(ChampionshipResultState::cutBefore(board), 9);
        EXPECT_EQ(shown.rows()->value(8, "qualifier").toString(), QStringLiteral("Q"));
        EXPECT_EQ(shown.rows()->value(1, "series").toStringList().at(1), QStringLiteral("104.7")) << "rifle series with one decimal";
    }
    // Seven above, the eighth's total but fewer inner tens: ranked 9 below the cut, yet qualified
    // by the place by total alone.
    {
        // The shooter has 29 inner tens against the eighth athlete's 30. The shown rank and the
        // "Q" follow the leaderboard, while the finals flag and the gap of 620 - 620 go by total,
        // so the two may differ.
        ChampionshipResultState shown(resultWith({630, 629, 628, 627, 626, 625, 624, 620, 610}, 620, 29), saver, clock);
        EXPECT_EQ(shown.rankText(), QStringLiteral("#9"));
        EXPECT_TRUE(shown.finalsQualified());
        EXPECT_TRUE(shown.rows()->value(8, "isCut").toBool());
        EXPECT_TRUE(shown.rows()->value(9, "isUser").toBool());
        EXPECT_EQ(shown.rows()->value(9, "qualifier").toString(), QString());
        EXPECT_EQ(shown.stats()->value(0, "value").toString(), QStringLiteral("+0.0"));
        EXPECT_EQ(shown.stats()->value(0, "tint").value<QColor>(), RankingResultState::kGreen);
    }
    // Fewer than nine rows: no cut line, every row a qualifier.
    {
        ChampionshipResultState shown(resultWith({630, 620, 610}, 600, 10, {100, 100, 100, 100}), saver, clock);
        EXPECT_EQ(shown.rows()->count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shown.rows()->value(i, "qualifier").toString(), QStringLiteral("Q"));
        // Four series were shot; the row is filled up to six columns with dashes.
        EXPECT_EQ(shown.rows()->value(3, "series").toStringList().mid(4), QStringList({"-", "-"}));
    }
}

TEST(ChampionshipReport, FlowsOnWithItsHeadingAndPageCountAndMarksTheQualifiers)
{
    QList<double> totals;
    // Totals fall from 640 to 605.5. The 26 down to 627.5 beat the shooter's 627.3, so the marked
    // row is far below the cut, and 71 rows need more than one page.
    for (int i = 0; i < 70; ++i)
        totals << 640 - 0.5 * i;
    ChampSimResult r = resultWith(totals, 627.3, 25, {104.5, 104.1, 103.9, 105.0});
    r.competitionCity = QStringLiteral("New Delhi/East ");
    QList<LeaderboardPdfEntry> rows;
    for (const RankingEntry &e : ChampionshipResultState::buildEntries(r))
        rows << LeaderboardPdfEntry{e.name, e.country, e.totalDisplay, e.series, e.rank, e.isUser};
    const auto pdf = readPdf(ChampionshipPdfGenerator::build(rows, r, kToday));
    ASSERT_TRUE(pdf);
    const int pages = pdf->numPages();
    ASSERT_GE(pages, 2);
    for (int i = 0; i < pages; ++i) {
        SCOPED_TRACE(i);
        const QString text = pdf->page(i)->text(QRectF());
        for (const char *fixed : {"ISSF World Cup", "New Delhi/East", "10m Air Rifle Women", "Qualification", "Results",
                                  "Generated by Tarvex 05 Mar 2026"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(fixed))) << fixed;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages)));
        EXPECT_EQ(text.contains(QStringLiteral("Remarks")), i == 0) << "the column headings stand once";
    }
    const QString all = pdfText(*pdf);
    EXPECT_TRUE(all.contains(QStringLiteral("627.3-25x")));
    EXPECT_TRUE(all.contains(QStringLiteral("104.5")));
    // The word boundaries keep the Q of "Qualification", which stands on every page, out of the
    // count.
    EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("\\bQ\\b"))), 8) << "ranks 1 to 8";
    // In the city only the slash is replaced and even the trailing space stays, while the spaces
    // of the event name become underscores.
    EXPECT_EQ(ChampionshipPdfGenerator::fileName(r), QStringLiteral("Championship_New Delhi_East _10m_Air_Rifle_Women.pdf"));
}
