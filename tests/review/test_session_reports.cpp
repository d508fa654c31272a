// The three session reports written through the save step with a fake save dialog and read back
// with poppler: pages, sizes, every caption and figure in reading order, and pixels of the pages.

#include "fake_save_location_chooser.h"
#include "poppler_support.h"
#include "report_fixtures.h"
#include "reports/pdf_saver.h"
#include "review/pie_chart_report.h"
#include "review/session_review_pdf_generator.h"
#include "review/single_page_pdf_generator.h"
#include "wait.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Takes out every run of blanks, line breaks included, so "Group Size" and "Group\nSize" both
// become "GroupSize". Page text and wanted text must both go through it before they are compared;
// stripping a text twice changes nothing.
QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

// Each text after the one before it, blanks and line breaks aside (a viewer's text of a scaled
// line spaces its letters differently).
void expectInOrder(const QString &text, const QStringList &parts)
{
    const QString flat = withoutBlanks(text);
    // The offset just past the last part found. A caption listed twice in a row of parts must
    // therefore occur twice on the page, the second time further on.
    qsizetype at = 0;
    for (const QString &part : parts) {
        const QString wanted = withoutBlanks(part);
        // indexOf gives -1 when the part does not occur from `at` onwards, even if the same text
        // stands earlier.
        const qsizetype found = flat.indexOf(wanted, at);
        EXPECT_GE(found, 0) << "missing after " << flat.mid(std::max<qsizetype>(0, at - 30), 30).toStdString() << ": "
                            << part.toStdString();
        // After a miss the offset stays where it was, so the later parts are still searched from
        // the last hit and one lost caption does not make all the others fail with it.
        if (found >= 0)
            at = found + wanted.size();
    }
}

// The text of one side of a page: left of `split` points, or from it to the right edge.
QString sideText(Poppler::Document &document, int page, qreal split, bool right)
{
    const QSizeF size = pdfPageSize(document, page);
    // The areas are in points. On a page 595 wide with a split of 245, the left one covers x from
    // 0 to 245 and the right one the remaining 350.
    const QRectF area = right ? QRectF(split, 0, size.width() - split, size.height()) : QRectF(0, 0, split, size.height());
    return document.page(page)->text(area);
}

// A file that cannot be opened gives an empty array and no failure here; saved() then judges the
// document made from the bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page rendered at 50 dpi.
QImage pageImage(Poppler::Document &document, int page)
{
    // At 50 dpi a point is 50/72 of a pixel, so a page of 595 x 842 points becomes about 413 x 585
    // pixels. Pixel positions in the tests are in this scale and move if the resolution changes.
    return document.page(page)->renderToImage(50, 50);
}

// Compares red, green and blue one by one, the limit included, and ignores alpha. With the default
// tolerance a wanted red of 0x1F (31) accepts 19 to 43.
bool nearColour(QRgb pixel, QRgb colour, int tolerance = 12)
{
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance && std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance
        && std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

// GoogleTest builds a new fixture for each test, so the folder starts empty and the chooser's list
// of requests starts afresh. Tests that count requests or look into the folder rely on that.
class SessionReportsTest : public ::testing::Test
{
protected:
    // Removed together with the saved reports when the fixture is destroyed; to keep them, set
    // TARVEX_REPORT_PICTURES.
    QTemporaryDir folder;
    // `answer` is what the fake dialog returns, a path or nothing for a cancel, and `requests`
    // records what it was asked.
    FakeSaveLocationChooser chooser;
    // Must stay declared after `chooser`, because members are initialised in the order of their
    // declaration and this one is built from it. The empty environment keeps the variables of the
    // machine running the tests out of the saver.
    PdfSaver saver{chooser, QProcessEnvironment()};

    // Saves through the fake dialog and reads the written file back.
    std::unique_ptr<Poppler::Document> saved(QCoro::Task<std::optional<QString>> task, const QString &expectedName)
    {
        // The same path serves each save of a test, so a later report takes the place of an
        // earlier one. The file is read into memory before this method returns, ahead of the next
        // save.
        const QString target = folder.filePath(QStringLiteral("report.pdf"));
        // Put in place before the task is waited for below; the same path is then expected back as
        // the task's result.
        chooser.answer = target;
        // A QCoro task can be moved but not copied, hence the move. runTask hands back the result
        // once the task has finished.
        const std::optional<QString> path = runTask(std::move(task));
        // An empty optional is not equal to any path, so a save that ended without a file fails
        // here.
        EXPECT_EQ(path, target);
        // The newest request belongs to this save even when a test writes several reports through
        // the one chooser.
        EXPECT_EQ(chooser.requests.last().suggestedName, expectedName);
        const QString kept = qEnvironmentVariable("TARVEX_REPORT_PICTURES");
        if (!kept.isEmpty()) {
            QDir().mkpath(kept);
            // QFile::copy does not overwrite an existing file, so without this removal the report
            // of an earlier run would stay in the folder.
            QFile::remove(kept + QLatin1Char('/') + expectedName);
            QFile::copy(target, kept + QLatin1Char('/') + expectedName);
        }
        auto document = readPdf(readFile(target));
        // GoogleTest's ASSERT macros return without a value and cannot be used in a method that
        // returns one. This is therefore an EXPECT with a null check after it, and the callers
        // assert the document again before they dereference it.
        EXPECT_TRUE(document);
        if (document) {
            // A4 is about 595.28 x 841.89 points, which toSize() rounds to 595 x 842. All pages
            // are measured, not just the first.
            for (int page = 0; page < document->numPages(); ++page)
                EXPECT_EQ(pdfPageSize(*document, page).toSize(), QSize(595, 842));
        }
        return document;
    }

    // Writes every page as PNG into TARVEX_REPORT_PICTURES, when set, for a look by eye (the
    // saved documents are kept there too).
    static void keepPictures(Poppler::Document &document, const QString &name)
    {
        const QString target = qEnvironmentVariable("TARVEX_REPORT_PICTURES");
        // An unset and an empty variable read the same, so an ordinary run writes no pictures.
        if (target.isEmpty())
            return;
        QDir().mkpath(target);
        // Pages count from 0 in poppler but from 1 in the file names: page 0 of "multi-final"
        // becomes "multi-final-1.png".
        for (int page = 0; page < document.numPages(); ++page)
            document.page(page)->renderToImage(100, 100).save(QStringLiteral("%1/%2-%3.png").arg(target, name).arg(page + 1));
        // The extracted text goes beside the pictures, blanks and line breaks kept, which helps
        // when a text expectation fails.
        QFile text(QStringLiteral("%1/%2.txt").arg(target, name));
        if (text.open(QIODevice::WriteOnly))
            text.write(pdfText(document).toUtf8());
    }
};

} // namespace

// Each column is read on its own, so a caption that slips to the other side of the page fails as
// well as a missing one. Scores and group figures are worked out from the fixture, while texts
// such as "4m 55s" are written out and have to change with it.
TEST_F(SessionReportsTest, TheMultiPageReportOfASixtyShotMatchHasEveryPartInOrder)
{
    const SessionReportInput in = ReportFixtures::match60();
    // In the suggested name the blanks of player and match become underscores, while those inside
    // the date stay.
    auto document = saved(SessionReviewPdfGenerator::generate(saver, in), QStringLiteral("Ada_Lovelace_60_Shot_Match_05 Mar 2025.pdf"));
    ASSERT_TRUE(document);
    keepPictures(*document, QStringLiteral("multi-match60"));
    // Summary, two series pages of three series, analysis.
    ASSERT_EQ(document->numPages(), 4);
    // Figured again from the input and not read from the report, so the printed numbers have
    // something to be compared with.
    const SessionReportFigures figures(in);
    const QString total = QString::number(in.totalScore, 'f', 0);
    // The x, in points, at which the page is cut into its two columns. A text that crosses this
    // line cannot be found whole on either side.
    constexpr qreal kSplit = 245;
    // "Spread: " stands without a figure, so just its caption is checked. Its trailing blank plays
    // no part, since blanks are removed before the search.
    expectInOrder(sideText(*document, 0, kSplit, false),
                  {QStringLiteral("TARVEX"), QStringLiteral("Session Report"), QStringLiteral("ALL SHOTS"), QStringLiteral("GROUP ANALYSIS"),
                   QStringLiteral("MPI: X=%1mm  Y=%2mm").arg(figures.mpi.x(), 0, 'f', 1).arg(figures.mpi.y(), 0, 'f', 1),
                   QStringLiteral("Group Size: %1mm").arg(figures.groupSize, 0, 'f', 1),
                   QStringLiteral("Mean Radius: %1mm").arg(figures.meanRadius, 0, 'f', 1), QStringLiteral("Spread: "),
                   QStringLiteral("SHOT SCORE PROGRESSION"), QStringLiteral("CLOCK POSITION PROGRESSION"),
                   QStringLiteral("Generated by Tarvex  05 Mar 2025")});
    // Sixty shots allow 60 x 10 = 600 points, or 60 x 10.9 = 654.0 in decimals. With 5 s between
    // shots the 59 gaps make 295 s, the "4m 55s" here. "10s", "Avg" and "Shots" are listed twice
    // because they are captions of the figures and then headings of the series table, and both
    // must be there.
    expectInOrder(sideText(*document, 0, kSplit, true),
                  {QStringLiteral("ADA LOVELACE"), QStringLiteral("10m Air Pistol  |  60 Shot Match"), QStringLiteral("05 Mar 2025  09:07"),
                   QStringLiteral("TOTAL SCORE"), QStringLiteral("4m 55s"), total + QStringLiteral(" / 600"),
                   QStringLiteral("Decimal: %1 / 654.0").arg(in.decimalScore, 0, 'f', 1), QStringLiteral("60 shots"), QString::number(figures.average, 'f', 1),
                   QString::number(figures.innerTens), QString::number(figures.tens), QStringLiteral("60/60"), QStringLiteral("Avg"),
                   QStringLiteral("Inner 10s"), QStringLiteral("10s"), QStringLiteral("Shots"), QStringLiteral("Series"), QStringLiteral("Int"),
                   QStringLiteral("Dec"), QStringLiteral("X"), QStringLiteral("10s"), QStringLiteral("Avg"), QStringLiteral("Shots"),
                   QStringLiteral("S1 %1 %2").arg(in.series[0].totalScore).arg(in.series[0].decimalTotalScore, 0, 'f', 1), QStringLiteral("S6"),
                   QStringLiteral("www.tarvex.example")});
    // Series pages: each series' picture and lines at the left, its shot table at the right.
    const Series &first = in.series[0];
    expectInOrder(pdfText(*document), {QStringLiteral("Ada Lovelace - 60 Shot Match"), QStringLiteral("Series 1-3")});
    // Ten shots have nine gaps of 5 s, which gives the 45 s. The line is one part, so its three
    // figures must stand next to each other in this order.
    expectInOrder(sideText(*document, 1, kSplit, false),
                  {QStringLiteral("Series 1"), QStringLiteral("%1 (%2)").arg(first.totalScore).arg(first.decimalTotalScore, 0, 'f', 1),
                   QStringLiteral("0m 45s | Avg 5s | 100%"), QStringLiteral("Series 2"), QStringLiteral("Series 3")});
    // The headings are one part, which fixes the order of the columns. In the first row the dash
    // between clock and focus is the interval, as no shot comes before it; the second row has
    // "5s".
    expectInOrder(sideText(*document, 1, kSplit, true),
                  {QStringLiteral("# Score Dec X Clock Interval Focus"),
                   QStringLiteral("1 %1 %2").arg(first.shots[0].score).arg(first.shots[0].decimalScore, 0, 'f', 1),
                   QStringLiteral("%1 - %2").arg(ReportTexts::clockShort(first.shots[0].x, first.shots[0].y), ReportTexts::focusText(first.shots[0].focusLevel)),
                   QStringLiteral("2"), QStringLiteral("5s"), QStringLiteral("10")});
    // A new call searches from the start of the document again. "Series 6" cannot be satisfied by
    // the range "Series 4-6", so the series' own title has to follow it.
    expectInOrder(pdfText(*document), {QStringLiteral("Series 4-6"), QStringLiteral("Series 6"), QStringLiteral("Analysis")});
    // The analysis page.
    expectInOrder(sideText(*document, 3, kSplit, false),
                  {QStringLiteral("SCORE DISTRIBUTION"), QStringLiteral("Score Count %"),
                   QStringLiteral("10 %1 %2%").arg(figures.scoreCounts[10]).arg(figures.scoreCounts[10] * 100.0 / 60, 0, 'f', 1),
                   QStringLiteral("SHOT HEATMAP"), QStringLiteral("ENDURANCE ANALYSIS"), QStringLiteral("First Half Avg"),
                   QStringLiteral("Second Half Avg"), QStringLiteral("Series Scores:"), QStringLiteral("S1: %1").arg(first.totalScore),
                   QStringLiteral("CORTIVA EEG ANALYSIS"), QStringLiteral("Average Focus"), QStringLiteral("Shots with Focus Data"),
                   QStringLiteral("Best Focus Shot")});
    // Sixty shots have 59 intervals, all of 5 s. That is why the average, fastest and slowest
    // agree, the consistency is 100% and all 59 count as normal.
    expectInOrder(sideText(*document, 3, kSplit, true),
                  {QStringLiteral("CLOCK POSITION DISTRIBUTION"), QStringLiteral("Position Count %"), QStringLiteral("12 o'clock"),
                   QStringLiteral("11 o'clock"), QStringLiteral("CLOCK POSITION"), QStringLiteral("TIMING ANALYSIS"),
                   QStringLiteral("Avg Shot Interval 5s"), QStringLiteral("Fastest Interval 5s"), QStringLiteral("Slowest Interval 5s"),
                   QStringLiteral("Timing Consistency 100%"), QStringLiteral("Shot Pace Breakdown:"), QStringLiteral("Quick: 0"),
                   QStringLiteral("Normal: 59"), QStringLiteral("Slow: 0"), QStringLiteral("45")});
    // The header band is dark.
    const QImage summary = pageImage(*document, 0);
    // Row 40 at 50 dpi lies 40 x 72 / 50 = 57.6 points below the top edge, in the middle of the
    // page's width.
    EXPECT_TRUE(nearColour(summary.pixel(summary.width() / 2, 40), 0xFF1F2937));
}

TEST_F(SessionReportsTest, TheMultiPageReportOfAFinalAndOfA25mMatchScoredInDecimals)
{
    const SessionReportInput final = ReportFixtures::final10m();
    auto finalDocument = saved(SessionReviewPdfGenerator::generate(saver, final), QStringLiteral("Ada_Lovelace_Final_05 Mar 2025.pdf"));
    ASSERT_TRUE(finalDocument);
    keepPictures(*finalDocument, QStringLiteral("multi-final"));
    // One summary, three pages for nine series at three a page, and one analysis page.
    ASSERT_EQ(finalDocument->numPages(), 1 + 3 + 1);
    const QString finalText = pdfText(*finalDocument);
    // Scored in decimals: no "Decimal:" line; no focus column and no focus box without focus data.
    EXPECT_FALSE(finalText.contains(QStringLiteral("Decimal:")));
    // Searches the whole document, so this covers the shot tables of the series pages and the
    // analysis page alike.
    EXPECT_FALSE(finalText.contains(QStringLiteral("Focus")));
    EXPECT_FALSE(finalText.contains(QStringLiteral("CORTIVA")));
    expectInOrder(sideText(*finalDocument, 0, 245, true),
                  {QStringLiteral("%1 / 240").arg(final.totalScore, 0, 'f', 0), QStringLiteral("24/24"), QStringLiteral("S9")});
    // The series total on the analysis page follows the scoring too: one decimal here, where the
    // 60 shot match prints a whole number.
    expectInOrder(finalText, {QStringLiteral("Series 7-9"), QStringLiteral("Series 9"), QStringLiteral("Analysis"),
                              QStringLiteral("S9: %1").arg(final.series.last().decimalTotalScore, 0, 'f', 1)});

    const SessionReportInput pistol = ReportFixtures::match25m();
    auto pistolDocument = saved(SessionReviewPdfGenerator::generate(saver, pistol), QStringLiteral("Shooter_60_Shot_Match_05 Mar 2025.pdf"));
    ASSERT_TRUE(pistolDocument);
    keepPictures(*pistolDocument, QStringLiteral("multi-25m"));
    // Twelve series at three a page fill four pages between the summary and the analysis.
    ASSERT_EQ(pistolDocument->numPages(), 1 + 4 + 1);
    expectInOrder(sideText(*pistolDocument, 0, 245, true),
                  {QStringLiteral("SHOOTER"), QStringLiteral("25m Sports Pistol  |  60 Shot Match"), QStringLiteral("S12")});
    expectInOrder(pdfText(*pistolDocument), {QStringLiteral("Shooter - 60 Shot Match"), QStringLiteral("Series 10-12"), QStringLiteral("Series 12")});
}

TEST_F(SessionReportsTest, ALongPracticeContinuesItsSeriesSummaryOnTheNextPage)
{
    const SessionReportInput in = ReportFixtures::practice999();
    auto document = saved(SessionReviewPdfGenerator::generate(saver, in), QStringLiteral("Shooter_Practice_05 Mar 2025.pdf"));
    ASSERT_TRUE(document);
    // A lower limit, because the number of summary pages depends on how many rows fit. The 100
    // series need 34 pages: 33 with three series and one with the last.
    keepPictures(*document, QStringLiteral("multi-practice"));
    // The summary runs over more than one page, then 34 series pages and the analysis page.
    EXPECT_GE(document->numPages(), 1 + 1 + 34 + 1);
    // The highest possible scores are 999 x 10 = 9990 and 999 x 10.9 = 10889.1.
    expectInOrder(sideText(*document, 0, 245, true), {QStringLiteral("/ 9990"), QStringLiteral("/ 10889.1"), QStringLiteral("999/999"),
                                                      QStringLiteral("S1")});
    // Blanks are kept, since the row pattern below needs them. "S1", a blank and a digit match the
    // table row, but neither "S10" nor the "S1: " of the analysis page.
    const QString text = pdfText(*document);
    EXPECT_TRUE(text.contains(QStringLiteral("999 shots")));
    // The last row, S100, must come before the chart caption. The final series page holds one
    // series and still prints a range, "100-100".
    expectInOrder(text, {QStringLiteral("S1"), QStringLiteral("S99"), QStringLiteral("S100"), QStringLiteral("SHOT SCORE PROGRESSION"),
                         QStringLiteral("Series 1-3"), QStringLiteral("Series 100-100"), QStringLiteral("Series 100"),
                         QStringLiteral("Analysis"), QStringLiteral("S100: ")});
    // Every row of the series summary is printed once, none lost at a page break.
    for (int number : {1, 37, 38, 39, 40, 99, 100})
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bS%1\\s+\\d").arg(number))), 1) << number;
}

TEST_F(SessionReportsTest, AReportWithoutShotsOrPlayerStillHasItsPages)
{
    SessionReportInput in = ReportFixtures::input({}, QStringLiteral("60 Shot Match"), 60);
    // Without an event the heading is the match name alone; the check for "|" at the end of this
    // test depends on it.
    in.eventType.reset();
    auto document = saved(SessionReviewPdfGenerator::generate(saver, in), QStringLiteral("Shooter_60_Shot_Match_05 Mar 2025.pdf"));
    ASSERT_TRUE(document);
    keepPictures(*document, QStringLiteral("multi-empty"));
    // No series means no series page, which leaves the summary and the analysis.
    ASSERT_EQ(document->numPages(), 2);
    expectInOrder(sideText(*document, 0, 245, true),
                  {QStringLiteral("SHOOTER"), QStringLiteral("60 Shot Match"), QStringLiteral("0 / 600"), QStringLiteral("0 shots"),
                   QStringLiteral("0.0"), QStringLiteral("0/60"), QStringLiteral("Series Int Dec X 10s Avg Shots")});
    expectInOrder(sideText(*document, 0, 245, false),
                  {QStringLiteral("ALL SHOTS"), QStringLiteral("SHOT SCORE PROGRESSION"), QStringLiteral("CLOCK POSITION PROGRESSION")});
    expectInOrder(pdfText(*document), {QStringLiteral("Analysis"), QStringLiteral("Need 2+ series for endurance analysis")});
    expectInOrder(sideText(*document, 1, 245, false), {QStringLiteral("No target data"), QStringLiteral("ENDURANCE ANALYSIS")});
    // Without two shots there is no interval, so the three times are dashes, while the consistency
    // still reads 100% and the pace counts are 0.
    expectInOrder(sideText(*document, 1, 245, true),
                  {QStringLiteral("No target data"), QStringLiteral("Avg Shot Interval -"), QStringLiteral("Fastest Interval -"),
                   QStringLiteral("Slowest Interval -"), QStringLiteral("Timing Consistency 100%"), QStringLiteral("Quick: 0"),
                   QStringLiteral("Normal: 0"), QStringLiteral("Slow: 0")});
    const QString text = pdfText(*document);
    EXPECT_FALSE(text.contains(QStringLiteral("GROUP ANALYSIS")));
    // The bar joins event and match in the heading and the figures under a series picture. Neither
    // is printed here, so not one may be left.
    EXPECT_FALSE(text.contains(QStringLiteral("|")));
}

TEST_F(SessionReportsTest, ACancelledSaveWritesNothingAndGivesNoPath)
{
    chooser.answer = std::nullopt;
    EXPECT_EQ(runTask(SessionReviewPdfGenerator::generate(saver, ReportFixtures::final10m())), std::nullopt);
    EXPECT_EQ(runTask(SinglePagePdfGenerator::showPdfPreview(saver, ReportFixtures::final10m())), std::nullopt);
    EXPECT_EQ(runTask(PieChartReport::generate(saver, ReportFixtures::final10m())), std::nullopt);
    // One request for each of the three reports shows that the empty results come from the
    // cancelled dialog and not from a stop before it.
    EXPECT_EQ(chooser.requests.size(), 3);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(SessionReportsTest, TheSinglePageReportOfEachSessionIsOnePage)
{
    struct Case
    {
        SessionReportInput input;
        QString name;
        QStringList left;
        QStringList right;
    };
    const SessionReportInput match = ReportFixtures::match60();
    const SessionReportInput final = ReportFixtures::final10m();
    // Refers into `match`, which therefore has to live as long as the cases are being built.
    const Shot &firstShot = match.series[0].shots[0];
    // The count after the total is the inner tens, which these sessions hold fewer of than shots.
    const auto innerTens = [](const SessionReportInput &in) {
        int count = 0;
        for (const Series &series : in.series)
            count += int(std::count_if(series.shots.cbegin(), series.shots.cend(), [](const Shot &s) { return s.isInnerTen; }));
        return count;
    };
    // Guards the check of "total - Nx" below: if all shots were inner tens, a printed shot count
    // could not be told from the inner ten count.
    ASSERT_LT(innerTens(match), 60);
    ASSERT_LT(innerTens(final), 24);
    // The match expects its whole total and the final its decimal one. An inner ten carries a star
    // after its score, so the first shot's text is built from the fixture's flag.
    const Case cases[] = {
        {match, QStringLiteral("Ada Lovelace - 60 Shot Match - 05.03.2025.pdf"),
         {QStringLiteral("TARVEX"), QStringLiteral("Shooting Performance Report"), QStringLiteral("60 shots"), QStringLiteral("TOTAL SCORE"),
          QStringLiteral("%1 - %2x").arg(match.totalScore, 0, 'f', 0).arg(innerTens(match)), QStringLiteral("Avg: %1").arg(match.totalScore / 60, 0, 'f', 1),
          QStringLiteral("Mean Radius"), QStringLiteral("Generated by Tarvex App")},
         {QStringLiteral("ADA LOVELACE"), QStringLiteral("05.03.2025 09:07"), QStringLiteral("Series totals:"), QStringLiteral("Series: 1"),
          QStringLiteral("Total: %1").arg(match.series[0].totalScore),
          QStringLiteral("%1%2").arg(firstShot.score).arg(firstShot.isInnerTen ? QStringLiteral("*") : QString()),
          ReportTexts::clockShort(firstShot.x, firstShot.y), ReportTexts::focusText(firstShot.focusLevel), QStringLiteral("Series: 6"),
          QStringLiteral("www.tarvex.example")}},
        {final, QStringLiteral("Ada Lovelace - Final - 05.03.2025.pdf"),
         {QStringLiteral("24 shots"), QStringLiteral("%1 - %2x").arg(final.decimalScore, 0, 'f', 1).arg(innerTens(final))},
         {QStringLiteral("Series totals:"), QStringLiteral("Series: 1"), QString::number(final.series[0].shots[0].decimalScore, 'f', 1),
          QStringLiteral("Series: 9")}},
        {ReportFixtures::match25m(), QStringLiteral("Tarvex Report.pdf"), {QStringLiteral("TARVEX")},
         {QStringLiteral("SHOOTER"), QStringLiteral("Series: 12")}},
    };
    for (const Case &c : cases) {
        // Adds the file name to failures inside the loop, which would otherwise not tell which
        // report they belong to.
        SCOPED_TRACE(c.name.toStdString());
        auto document = saved(SinglePagePdfGenerator::showPdfPreview(saver, c.input), c.name);
        ASSERT_TRUE(document);
        // The first 18 characters are enough to keep the pictures apart: "Ada_Lovelace_-_60",
        // "Ada_Lovelace_-_Fin" and "Tarvex_Report.pdf".
        keepPictures(*document, QStringLiteral("single-") + c.name.left(18).simplified().replace(QLatin1Char(' '), QLatin1Char('_')));
        EXPECT_EQ(document->numPages(), 1);
        expectInOrder(sideText(*document, 0, 244, false), c.left);
        expectInOrder(sideText(*document, 0, 244, true), c.right);
        const QString text = withoutBlanks(pdfText(*document));
        // "more" belongs to the "+N more" note for series that found no room; these three sessions
        // must fit whole.
        EXPECT_FALSE(text.contains(QStringLiteral("more")));
        // These captions are looked for without regard to order or column, and lose their blanks
        // as the page text did.
        for (const char *part : {"SHOT DATA", "Shots", "Inner 10s", "Tens", "GROUP ANALYSIS", "MPI (Mean Point", "Group Size"})
            EXPECT_TRUE(text.contains(withoutBlanks(QString::fromLatin1(part)))) << part;
    }
}

TEST_F(SessionReportsTest, ASinglePagePracticeOfNineHundredShotsStaysOnOnePageWithTheRestCounted)
{
    auto document = saved(SinglePagePdfGenerator::showPdfPreview(saver, ReportFixtures::practice999()), QStringLiteral("Tarvex Report.pdf"));
    ASSERT_TRUE(document);
    keepPictures(*document, QStringLiteral("single-practice"));
    ASSERT_EQ(document->numPages(), 1);
    const QString right = withoutBlanks(sideText(*document, 0, 244, true));
    // The text has no blanks left, so "+12 more" is read as "+12more" and the group captures 12.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\+(\\d+)more")).match(right);
    // An ASSERT, because the checks below need the captured number; on failure the end of the
    // column is shown, where the note would be.
    ASSERT_TRUE(match.hasMatch()) << right.right(300).toStdString();
    // Of the 100 series, number 100 - hidden is the last one shown. With 40 hidden,
    // "Series:60Total" must occur and "Series:61Total" must not. The "Total" after the number
    // keeps series 6 from passing for 60.
    const int hidden = match.captured(1).toInt();
    EXPECT_GT(hidden, 0);
    // The series shown run on without a gap up to the first one counted in "+N more".
    EXPECT_TRUE(right.contains(QStringLiteral("Series:%1Total").arg(100 - hidden)));
    EXPECT_FALSE(right.contains(QStringLiteral("Series:%1Total").arg(100 - hidden + 1)));
    expectInOrder(right, {QStringLiteral("SHOOTER"), QStringLiteral("Series totals:"), QStringLiteral("Series: 1"), match.captured(0)});
    expectInOrder(sideText(*document, 0, 244, false), {QStringLiteral("999 shots"), QStringLiteral("Generated by Tarvex App")});
    EXPECT_TRUE(withoutBlanks(pdfText(*document)).contains(QStringLiteral("999/999")));
}

TEST_F(SessionReportsTest, ThePieChartReportShowsTheSummaryChartsAndLegends)
{
    const SessionReportInput in = ReportFixtures::match60();
    // This report's name holds the date as day, month and year run together without leading zeros:
    // 5, 3 and 2025 give "532025".
    auto document = saved(PieChartReport::generate(saver, in), QStringLiteral("Ada_Lovelace-60_Shot_Match-532025-Analysis.pdf"));
    ASSERT_TRUE(document);
    keepPictures(*document, QStringLiteral("pie-match60"));
    ASSERT_EQ(document->numPages(), 1);
    const SessionReportFigures figures(in);
    // The page is cut at 297 points, half of its width, unlike the other two reports.
    expectInOrder(sideText(*document, 0, 297, false),
                  {QStringLiteral("TARVEX"), QStringLiteral("Shot Analysis Report"), QStringLiteral("MATCH SUMMARY"),
                   QStringLiteral("Total Shots: 60"), QStringLiteral("Match Type: 60 Shot Match"), QStringLiteral("SCORE DISTRIBUTION"),
                   QStringLiteral("Score 10"), QStringLiteral("Score 10: %1 (").arg(figures.scoreCounts.value(10)),
                   QStringLiteral("Generated by Tarvex App")});
    // Total and average are the decimal ones here, although the 60 shot match is reviewed in whole
    // scores elsewhere.
    expectInOrder(sideText(*document, 0, 297, true),
                  {QStringLiteral("ADA LOVELACE"), QStringLiteral("5/3/2025 09:07"),
                   QStringLiteral("Total Score: %1").arg(in.decimalScore, 0, 'f', 1),
                   QStringLiteral("Average: %1").arg(in.decimalScore / 60, 0, 'f', 1), QStringLiteral("CLOCK POSITION DISTRIBUTION"),
                   QStringLiteral(":00 Pos"), QStringLiteral("1:00: "), QStringLiteral("12:00: "), QStringLiteral("www.tarvex.example")});
    const QImage page = pageImage(*document, 0);
    EXPECT_TRUE(nearColour(page.pixel(page.width() / 2, 30), 0xFF1E3A8A));
}

TEST_F(SessionReportsTest, APieChartReportWithoutShotsShowsTheNoShotsForms)
{
    SessionReportInput in = ReportFixtures::input({}, QStringLiteral("Practice"), 999);
    // Without a player the file name says "Player", while the page itself says "SHOOTER".
    auto document = saved(PieChartReport::generate(saver, in), QStringLiteral("Player-Practice-532025-Analysis.pdf"));
    ASSERT_TRUE(document);
    keepPictures(*document, QStringLiteral("pie-empty"));
    // The legends keep their entries at "0 (0.0%)", so an empty session must not divide by its
    // shot count.
    expectInOrder(sideText(*document, 0, 297, false),
                  {QStringLiteral("Total Shots: 0"), QStringLiteral("SCORE"), QStringLiteral("No shots fired"), QStringLiteral("No Data"),
                   QStringLiteral("Available"), QStringLiteral("Score 10: 0 (0.0%)"), QStringLiteral("Score 0: 0 (0.0%)")});
    expectInOrder(sideText(*document, 0, 297, true),
                  {QStringLiteral("SHOOTER"), QStringLiteral("NO SHOTS RECORDED"), QStringLiteral("CLOCK POSITION"), QStringLiteral("No data available"),
                   QStringLiteral("No Data"), QStringLiteral("1:00: 0 (0.0%)"), QStringLiteral("12:00: 0 (0.0%)")});
    EXPECT_FALSE(pdfText(*document).contains(QStringLiteral("Total Score")));
    // The amber summary box.
    const QImage page = pageImage(*document, 0);
    bool amber = false;
    // Looks down the middle of the page from row 60 to 159 and stops at the first hit, so the box
    // may move a little. White differs from the amber by 56 in blue, far beyond the tolerance of
    // 6.
    for (int y = 60; y < 160 && !amber; ++y)
        amber = nearColour(page.pixel(page.width() / 2, y), 0xFFFEF3C7, 6);
    EXPECT_TRUE(amber);
}
