// The file names and number forms of the session reports, as tables of cases.

#include "report_fixtures.h"
#include "review/pie_chart_report.h"
#include "review/report_values.h"
#include "review/session_review_pdf_generator.h"
#include "review/single_page_pdf_generator.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// One session's player, label and start time, with the name each of the three reports must build
// from them. The player is optional because a session can be exported without one.
struct NameCase
{
    std::optional<QString> player;
    QString label;
    QDateTime start;
    QString multiPage;
    QString singlePage;
    QString pieChart;
};

} // namespace

TEST(ReportTexts, FileNamesOfTheThreeReports)
{
    // A single-digit day and month tell padded dates from unpadded ones: "05 Mar 2025" and
    // "05.03.2025" against "532025".
    const QDateTime march5(QDate(2025, 3, 5), QTime(9, 7));
    const QDateTime december31(QDate(2024, 12, 31), QTime(23, 59));
    const NameCase cases[] = {
        {std::nullopt, QStringLiteral("60 Shot Match"), march5, QStringLiteral("Shooter_60_Shot_Match_05 Mar 2025.pdf"),
         QStringLiteral("Tarvex Report.pdf"), QStringLiteral("Player-60_Shot_Match-532025-Analysis.pdf")},
        {QStringLiteral("Ada Lovelace"), QStringLiteral("60 Shot Match"), march5, QStringLiteral("Ada_Lovelace_60_Shot_Match_05 Mar 2025.pdf"),
         QStringLiteral("Ada Lovelace - 60 Shot Match - 05.03.2025.pdf"), QStringLiteral("Ada_Lovelace-60_Shot_Match-532025-Analysis.pdf")},
        {QStringLiteral("Li"), QStringLiteral("match60"), december31, QStringLiteral("Li_match60_31 Dec 2024.pdf"),
         QStringLiteral("Li - match60 - 31.12.2024.pdf"), QStringLiteral("Li-match60-31122024-Analysis.pdf")},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.multiPage.toStdString());
        const std::optional<Player> player = c.player ? std::optional<Player>(ReportFixtures::player(*c.player)) : std::nullopt;
        EXPECT_EQ(ReportTexts::multiPageFileName(player, c.label, c.start), c.multiPage);
        EXPECT_EQ(ReportTexts::singlePageFileName(player, c.label, c.start), c.singlePage);
        EXPECT_EQ(ReportTexts::pieChartFileName(player, c.label, c.start), c.pieChart);
    }
}

TEST(ReportTexts, IntervalsDatesClockAndFocusForms)
{
    // Part seconds are cut off, so 59,999 ms stays "59s", and only a span of exactly zero reads
    // "-". Minutes don't roll over into hours: 3725 s is 62 * 60 + 5.
    const std::pair<std::chrono::microseconds, const char *> intervals[] = {
        {0us, "-"}, {999ms, "0s"}, {45s, "45s"}, {59'999ms, "59s"}, {60s, "1m 0s"}, {65s, "1m 5s"}, {3725s, "62m 5s"}};
    for (const auto &[span, text] : intervals)
        EXPECT_EQ(ReportTexts::formatInterval(span), QString::fromLatin1(text)) << text;

    const QDateTime time(QDate(2025, 3, 5), QTime(9, 7, 30));
    EXPECT_EQ(ReportTexts::reportDate(time), QStringLiteral("05 Mar 2025"));
    EXPECT_EQ(ReportTexts::reportTime(time), QStringLiteral("09:07"));
    EXPECT_EQ(ReportTexts::dottedDate(time), QStringLiteral("05.03.2025"));
    EXPECT_EQ(ReportTexts::reviewDate(time), QStringLiteral("5/3/2025"));
    EXPECT_EQ(ReportTexts::compactDate(time), QStringLiteral("532025"));

    // y grows downwards, as on a screen, so (0, -10) is twelve o'clock. A dead-centre shot has no
    // direction and reads as three o'clock, and (5, -8.66) lies 30 degrees past twelve.
    const std::tuple<double, double, const char *> clock[] = {
        {0, -10, "12'o"}, {10, 0, "3'o"}, {0, 10, "6'o"}, {-10, 0, "9'o"}, {0, 0, "3'o"}, {5, -8.66, "1'o"}};
    for (const auto &[x, y, text] : clock)
        EXPECT_EQ(ReportTexts::clockShort(x, y), QString::fromLatin1(text)) << text;

    // The colour follows the unrounded level: 69.6 reads 70% in amber, 49.9 reads 50% in red.
    const std::tuple<std::optional<double>, const char *, QRgb> focus[] = {
        {std::nullopt, "-", 0xFF999999}, {70.0, "70%", 0xFF16A34A}, {69.6, "70%", 0xFFD97706},
        {50.0, "50%", 0xFFD97706},       {49.9, "50%", 0xFFDC2626}, {0.0, "0%", 0xFFDC2626}};
    // A missing level differs from a level of zero: the first gives a grey dash, the second a red
    // "0%".
    for (const auto &[level, text, colour] : focus) {
        EXPECT_EQ(ReportTexts::focusText(level), QString::fromLatin1(text));
        EXPECT_EQ(ReportTexts::focusColor(level).rgba(), colour) << text;
    }
}

TEST(ReportTexts, FiguresCountOnlyMatchShotsAndAverageTheReportsTotal)
{
    SessionReportInput in = ReportFixtures::input(ReportFixtures::series({3, 2}), QStringLiteral("Practice"), 999);
    // A sighting shot must not count. If it did, there would be six shots and the average of 45
    // would be 7.5 instead of 9.0.
    in.series[0].sightingShots.append(ReportFixtures::shotAt(0, 0, ReportFixtures::start()));
    // The totals are set by hand and not summed from the shots, which shows that the average
    // divides the report's own total by the match shots: 45 / 5 and 47.5 / 5.
    in.totalScore = 45;
    in.decimalScore = 47.5;
    const SessionReportFigures integer(in);
    EXPECT_EQ(integer.shotCount, 5);
    EXPECT_DOUBLE_EQ(integer.average, 9.0);
    in.useDecimal = true;
    // The figures are built anew because the input has changed since the first set was made.
    EXPECT_DOUBLE_EQ(SessionReportFigures(in).average, 9.5);

    // Without shots the average must be 0 and not a division by zero. The count maps still hold an
    // entry for every score from 0 to 10 and every clock hour.
    const SessionReportFigures none(ReportFixtures::input({}, QStringLiteral("Practice"), 999));
    EXPECT_EQ(none.shotCount, 0);
    EXPECT_DOUBLE_EQ(none.average, 0.0);
    EXPECT_EQ(none.mpi, QPointF(0, 0));
    EXPECT_EQ(none.scoreCounts.size(), 11);
    EXPECT_EQ(none.clockCounts.size(), 12);
}
