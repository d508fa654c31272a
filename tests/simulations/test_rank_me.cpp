// Zuda Ra from the fake target on the wire to its ranking, its result screen's figures and its
// report read back with poppler: a shooter tied with an athlete on total and inner tens, a series
// of misses keeping its column, a screen that started nothing showing nothing, and a field long
// enough for a second page.

#include "ranking_live_fixture.h"

#include "core/clock.h"
#include "poppler_support.h"
#include "reports/pdf_saver.h"
#include "simulations/rank_me/rank_me_pdf_generator.h"
#include "simulations/rank_me/rank_me_programme.h"
#include "simulations/rank_me/rank_me_result_state.h"
#include "simulations/rank_me/rank_me_service.h"
#include "simulations/shared/simulation_match.h"

#include "fake_save_location_chooser.h"

#include <QSignalSpy>

using nlohmann::json;

namespace {

// Builds an athlete whose six series add up to the total: five of 100 and a last one with the
// rest, so 510 ends in 10 and 500 ends in 0. The total text joins both figures, as in 510-52x.
json athlete(const std::string &name, double total, int innerTens)
{
    return {{"name", name}, {"nation", "NOR"}, {"total", QStringLiteral("%1-%2x").arg(total).arg(innerTens).toStdString()},
            {"total_numeric", total}, {"inner_tens", innerTens}, {"series", json::array({100, 100, 100, 100, 100, total - 500})}};
}

// Adds a recorded tier and the ranking programme to the live fixture, so that a test can open a
// screen and shoot a whole match against four known athletes.
class RankMeTest : public RankingLiveTest
{
protected:
    // The order matters: the base fixture is set up first, then the tier file is written, then the
    // data service is made over that folder, and last the programme is registered with it. A test
    // can then open a screen at once.
    void SetUp() override
    {
        RankingLiveTest::SetUp();
        // The Pro tier of "APM": one above the shooter's 500-50x, one level with it, one with the
        // same total but an inner ten fewer, one below.
        writeAsset(CompetitionDataService::difficultyAssetPath(),
                   {{"levels", {{"APM", json::array({{{"level", "Pro"}, {"min_score", 480}, {"max_score", 520}}})}}},
                    {"events",
                     {{"APM",
                       {{"Pro",
                         {{"athletes", json::array({athlete("Ola Strand", 510, 52), athlete("Per Lund", 500, 50),
                                                     athlete("Kai Moe", 500, 49), athlete("Eli Berg", 490, 30)})}}}}}}}});
        data = std::make_unique<CompetitionDataService>(random, assets.path());
        addRankMeProgramme(registry, *data, service);
    }

    // An empty tier gives a configuration without a difficulty level, which is how the second test
    // opens a screen that can start no ranking.
    MatchConfig rankMeConfig(std::optional<QString> tier)
    {
        MatchConfig config = simulationMatchConfig(MatchMode::rankMe, shooter(), QStringLiteral("APM"));
        config.difficultyLevel = std::move(tier);
        return config;
    }

    // Held by pointer because it is made in SetUp, after the tier file has been written.
    std::unique_ptr<CompetitionDataService> data;
    // Shared by whatever screens a test opens, and new for each test, since GoogleTest makes a new
    // fixture object every time.
    RankMeService service;
};

} // namespace

TEST_F(RankMeTest, AQualificationFromTheWireIsRankedInItsTierWithTiesSharingARankAndAMissedSeriesKeptInItsColumn)
{
    HomeScreenState &screen = open(rankMeConfig(QStringLiteral("Pro")));
    // The tier's athletes and event name are checked next and belong to a started session, so the
    // test waits for it first.
    ASSERT_TRUE(waitUntil([&] { return service.isActive(); }));
    // The shooter is not among these four and joins them when the ranking is made, which gives the
    // five of totalAthletes.
    EXPECT_EQ(service.athletes().size(), 4);
    EXPECT_EQ(service.eventName(), QStringLiteral("10m Air Pistol"));
    // Set up before the first shot, because a spy does not see signals sent before it was
    // connected.
    QSignalSpy results(screen.programme(), &ProgrammeModes::resultReady);

    // The argument is the series of misses, counted from 0: it returns below as the 0 in second
    // place. The macro is needed because a fatal failure inside the helper leaves only the helper,
    // not this test.
    ASSERT_NO_FATAL_FAILURE(shootQualification(1));
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    EXPECT_FALSE(screen.matchFlow()->end()->showMatchCompleteView()) << "the result screen replaces the overlay";
    const RankMeResult r = results[0][0].value<RankMeResult>();
    // Five series of 100 and one of 0 give 500, and with 50 inner tens the shooter matches one
    // athlete on both figures.
    EXPECT_EQ(r.userTotal, 500);
    EXPECT_EQ(r.userInnerTens, 50);
    EXPECT_EQ(r.userTotalDisplay(), QStringLiteral("500-50x"));
    EXPECT_EQ(r.userName, QStringLiteral("Ada Berg"));
    EXPECT_EQ(r.difficultyLevel, QStringLiteral("Pro"));
    EXPECT_EQ(r.totalAthletes, 5);
    EXPECT_EQ(r.userRank, 2) << "level with Per Lund on total and inner tens";
    QList<int> ranks;
    for (const RankMeEntry &e : r.entries)
        ranks << e.rank;
    // The two level entries share rank 2 and the next takes 4, not 3. That one is the athlete at
    // 500-49: the same total, but one inner ten fewer puts him behind the tie.
    EXPECT_EQ(ranks, QList<int>({1, 2, 2, 4, 5}));
    const RankMeEntry &user = r.entries.at(userIndex(r.entries));
    EXPECT_EQ(user.series, QList<double>({100, 0, 100, 100, 100, 100})) << "the series of misses keeps its column";
    EXPECT_EQ(user.country, QStringLiteral("FIN"));

    // The result screen's figures: rank 2 of 5 (40 %) is green; Kai Moe (same total, fewer inner
    // tens) is ranked below but not beaten, Eli Berg is: 1 of 4.
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    VirtualClock calendar(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    RankMeResultState shown(r, saver, calendar);
    EXPECT_EQ(shown.title(), QStringLiteral("Pro Tier  \u2022  10m Air Pistol"));
    EXPECT_EQ(shown.rankText(), QStringLiteral("#2"));
    EXPECT_EQ(shown.fieldText(), QStringLiteral("of 5"));
    EXPECT_EQ(shown.badgeColor(), RankingResultState::kGreen);
    EXPECT_EQ(shown.stats()->value(1, "value").toString(), QStringLiteral("25.0%"));
    EXPECT_EQ(shown.rows()->value(userIndex(r.entries), "series").toStringList(), QStringList({"100", "0", "100", "100", "100", "100"}));

    // The screen goes: the service forgets the tier it started.
    state->dispose();
    EXPECT_FALSE(service.isActive());
}

TEST_F(RankMeTest, AScreenThatStartedNoTierShowsNoRankingAndLeavesAnEarlierTierAlone)
{
    // An abandoned match's tier, left in the shared service.
    ASSERT_TRUE(service.startSession({DifficultyAthlete{QStringLiteral("Old"), QStringLiteral("X"), QStringLiteral("1"), 1, 0, {}}},
                                     QStringLiteral("Elite"), QStringLiteral("APM"), QStringLiteral("10m Air Pistol")));
    // No tier is passed, so this screen starts nothing of its own and finds the Elite tier already
    // in the service.
    HomeScreenState &screen = open(rankMeConfig(std::nullopt));
    QSignalSpy results(screen.programme(), &ProgrammeModes::resultReady);
    ASSERT_NO_FATAL_FAILURE(shootQualification(-1));
    // Gives queued events a chance to be delivered; without it a late result could go unseen and
    // the empty spy would prove little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(results.isEmpty()) << "no ranking of the old tier";
    // The log must be complete on disk before it is read back, or the expected line could still be
    // waiting to be written.
    AppLogger::waitForPendingWrites();
    EXPECT_TRUE(readTextFile(AppLogger::appLogPath()).contains(QStringLiteral("Cannot initialize Zuda Ra: missing config data")));
    state->dispose();
    EXPECT_TRUE(service.isActive()) << "what this screen did not start it does not clear";
    EXPECT_EQ(service.difficultyLevel(), QStringLiteral("Elite"));
}

// Builds the result by hand, without a service, so that the length of the field and the odd rows
// are under the test's control.
TEST(RankMeReport, AFieldLongerThanAPageFlowsOnWithTheHeadingAndPageCountOnEveryPage)
{
    RankMeResult r;
    r.difficultyLevel = QStringLiteral("Beginner");
    r.eventName = QStringLiteral("10m Air Pistol");
    r.isAirPistol = true;
    // Seventy rows with totals falling by one from 600 to 531. The shooter at index 41 has 559 and
    // rank 42, which is what userRank is set to below.
    for (int i = 0; i < 70; ++i) {
        const bool user = i == 41;
        RankingEntry e{user ? QStringLiteral("Ada Berg") : QStringLiteral("Athlete %1").arg(i, 2, 10, QLatin1Char('0')),
                       user ? QStringLiteral("FIN") : QStringLiteral("NOR"), 600.0 - i, 10, QString(), {}, user, i + 1};
        // Filled in after the entry exists, because it is worked out from the entry's own total
        // and inner tens.
        e.totalDisplay = totalWithInnerTens(e.total, e.innerTens, true);
        // One athlete has four series instead of six, so the report also has to cope with a short
        // row.
        e.series = i == 5 ? QList<double>{98, 97, 96, 95} : QList<double>{98, 97, 96, 95, 94, 93};
        r.entries << e;
    }
    r.entries[3].rank = r.entries[2].rank = 3; // a tie prints one rank twice
    r.userRank = 42;
    r.totalAthletes = 70;
    const QByteArray bytes = RankMePdfGenerator::build(r, QDate(2026, 3, 5));
    // TARVEX_KEEP_PDF=<folder> keeps the report for a look.
    if (const QByteArray keep = qgetenv("TARVEX_KEEP_PDF"); !keep.isEmpty()) {
        QFile out(QString::fromLocal8Bit(keep) + "/rank-me-report.pdf");
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
    const auto pdf = readPdf(bytes);
    ASSERT_TRUE(pdf);
    // With a single page the loop below could not show that headings and page numbers repeat.
    ASSERT_GE(pdf->numPages(), 2);
    // The page count is taken from the report itself, so the check of Page 1 of N holds however
    // many rows fit on a page.
    const int pages = pdf->numPages();
    for (int i = 0; i < pages; ++i) {
        // An empty rectangle asks poppler for the text of the whole page.
        const QString text = pdf->page(i)->text(QRectF());
        SCOPED_TRACE(i);
        EXPECT_TRUE(text.contains(QStringLiteral("Zuda Ra \u2014 Beginner Tier")));
        EXPECT_TRUE(text.contains(QStringLiteral("Rank #42 of 70")));
        EXPECT_TRUE(text.contains(QStringLiteral("Qualification Results")));
        EXPECT_TRUE(text.contains(QStringLiteral("05 Mar 2026")));
        EXPECT_TRUE(text.contains(QStringLiteral("Generated by Tarvex 05 Mar 2026"))) << "(poppler reads the two spaces as one)";
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages)));
        EXPECT_EQ(text.contains(QStringLiteral("NOC")), i == 0) << "the column headings stand once";
        // 841.89 points is 297 mm (297 / 25.4 * 72), the long side of A4, so every page lies in
        // landscape.
        EXPECT_NEAR(pdfPageSize(*pdf, i).width(), 841.89, 0.01);
    }
    const QString all = pdfText(*pdf);
    // The last row, and the row just after the shooter's (600 - 42 = 558), both have to survive
    // the page breaks.
    EXPECT_TRUE(all.contains(QStringLiteral("Athlete 69")));
    EXPECT_TRUE(all.contains(QStringLiteral("558-10x")));
    EXPECT_EQ(RankMePdfGenerator::fileName(r), QStringLiteral("RankMe_Beginner_10m_Air_Pistol.pdf"));
    // The two dots and the slash come out as one underscore and the space as another. With the
    // joining underscore this makes RankMe__Pro_Tier, and no path separator is left in the
    // suggested name.
    r.difficultyLevel = QStringLiteral("../Pro Tier");
    EXPECT_EQ(RankMePdfGenerator::fileName(r), QStringLiteral("RankMe__Pro_Tier_10m_Air_Pistol.pdf"));
}

// A rifle tier's series print with their decimal, the shooter's as summed (not made whole), the
// athletes' as recorded, a whole series too ("105.0").
TEST(RankMeReport, ARifleTiersSeriesKeepTheirDecimal)
{
    RankMeService service;
    DifficultyAthlete athlete{QStringLiteral("Ida Sund"), QStringLiteral("NOR"), QStringLiteral("629.4-33x"), 629.4, 33,
                              {106.4, 105.0, 104.2, 104.6, 104.3, 104.9}};
    // The ranking is made against the started tier, so the session has to be accepted before
    // calculateRanking is called.
    ASSERT_TRUE(service.startSession({athlete}, QStringLiteral("Pro"), QStringLiteral("ARW"), QStringLiteral("10m Air Rifle")));
    // The six series add up to the 624.3 passed beside them, below the athlete's 629.4, so the
    // shooter takes the second row.
    const RankMeResult r = service.calculateRanking(EventType::airRifle10m, 30, QStringLiteral("Ada Berg"), QStringLiteral("FIN"),
                                                    {103.6, 104.5, 104.0, 103.9, 104.1, 104.2}, 624.3);
    const auto pdf = readPdf(RankMePdfGenerator::build(r, QDate(2026, 3, 5)));
    ASSERT_TRUE(pdf);
    const QString text = pdfText(*pdf);
    // Samples from both rows. 105.0 and 104.0 are the telling ones, as they would lose their
    // decimal if whole values were printed short.
    for (const char *series : {"106.4", "105.0", "104.2", "104.9", "103.6", "104.5", "104.0", "624.3-30x"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(series))) << series << "\n" << text.toStdString();
    FakeSaveLocationChooser chooser;
    PdfSaver saver(chooser);
    VirtualClock calendar(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    RankMeResultState shown(r, saver, calendar);
    EXPECT_EQ(shown.rows()->value(0, "series").toStringList(), QStringList({"106.4", "105.0", "104.2", "104.6", "104.3", "104.9"}));
    EXPECT_EQ(shown.rows()->value(1, "series").toStringList(), QStringList({"103.6", "104.5", "104.0", "103.9", "104.1", "104.2"}));
}
