// A session as a CSV file: its exact bytes for a fixture session, the number, time and text forms,
// the file name, and the review's "Export CSV" action with its save, cancel and error.

#include "fake_save_location_chooser.h"
#include "report_fixtures.h"
#include "review/csv_export.h"
#include "reports/pdf_saver.h"
#include "review/review_exports.h"
#include "wait.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Has seconds, unlike the start in the report fixtures, so the expected times show that they are
// carried through.
const QDateTime kStart(QDate(2025, 3, 5), QTime(9, 7, 3));

// Takes the scores as given, so the expected rows depend on the export alone and not on the
// scoring rule.
Shot shotAt(double x, double y, int score, double decimal, int secondsFromStart)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = decimal;
    shot.timestamp = kStart.addSecs(secondsFromStart);
    return shot;
}

// The offsets reach past a full hour: 3725 s is 1 h 2 min 5 s, so that shot is stamped 10:09:08
// but reads 62:05 from the start. The second series shows that shot numbers begin again at 1.
QList<Series> fixtureSeries()
{
    Series first(0, QStringLiteral("s1"));
    first.shots = {shotAt(0.0, 0.0, 10, 10.9, 65), shotAt(1.25, -2.5, 9, 9.0, 3725)};
    first.sightingShots = {shotAt(5.0, 5.0, 7, 7.5, 10)}; // never written
    Series second(1, QStringLiteral("s2"));
    second.shots = {shotAt(-3.0, 0.0, 8, 8.25, 95)};
    return {first, second};
}

// The comma in the name forces quotes, and the double space in the category must survive. The
// duration and the required shots are printed from here, not worked out from the three shots: 3730
// s becomes 62:10.
CsvMatchInfo fixtureInfo()
{
    return {.matchType = QStringLiteral("60 Shot Match"),
            .playerName = QStringLiteral("Berg, Anna"),
            .playerCategory = QStringLiteral("Women  10m Air Rifle"),
            .matchDurationSeconds = 3730,
            .requiredShots = 60,
            .prepTimeIncluded = true,
            .sightingTimeIncluded = false,
            .prepTimeSeconds = 900,
            .sightingTimeSeconds = 0};
}

// Eleven lines of match data, a blank line and the column line come before the first shot.
// Negative y points up, so (1.25, -2.5) lies about 27 degrees past twelve, which is hour 1; a shot
// at the exact centre is given hour 3.
const char kFixtureCsv[] = "Match Information\n"
                           "Date,2025-03-05 09:07:03\n"
                           "Match Type,60 Shot Match\n"
                           "Player Name,\"Berg, Anna\"\n"
                           "Player Category,Women  10m Air Rifle\n"
                           "Match Duration,62:10\n"
                           "Required Shots,60\n"
                           "Prep Time Included,true\n"
                           "Sighting Time Included,false\n"
                           "Prep Time,15:00\n"
                           "Sighting Time,0:00\n"
                           "\n"
                           "Series,Shot Number,Score,Decimal Score,X,Y,Clock Position,Timestamp,Time from Start\n"
                           "1,1,10,10.9,0.0,0.0,3,2025-03-05 09:08:08,1:05\n"
                           "1,2,9,9.0,1.25,-2.5,1,2025-03-05 10:09:08,62:05\n"
                           "2,1,8,8.25,-3.0,0.0,9,2025-03-05 09:08:38,1:35\n";

} // namespace

TEST(CsvExportTest, AFixtureSessionGivesItsExactBytes)
{
    const QString text = CsvExport::generateCsvContent(fixtureSeries(), kStart, fixtureInfo());
    EXPECT_EQ(text.toStdString(), std::string(kFixtureCsv));
    // The bytes on disk are the text in UTF-8 with a byte order mark in front, which the text
    // itself does not hold.
    EXPECT_EQ(CsvExport::fileBytes(text), QByteArray("\xEF\xBB\xBF") + QByteArray(kFixtureCsv));

    // Without series: the header block and the column line alone; a name outside ASCII in UTF-8.
    CsvMatchInfo info = fixtureInfo();
    info.playerName = QStringLiteral("Zoë Müller");
    const QString empty = CsvExport::generateCsvContent({}, kStart, info);
    // Eleven lines of match data, the blank line and the column line, each ended by a line break.
    EXPECT_EQ(empty.count(QLatin1Char('\n')), 13);
    EXPECT_TRUE(empty.endsWith(QStringLiteral("Time from Start\n")));
    EXPECT_TRUE(CsvExport::fileBytes(empty).contains("Player Name,Zo\xC3\xAB M\xC3\xBCller\n"));
}

TEST(CsvExportTest, NumbersTimesAndTextsTakeTheirForms)
{
    const std::pair<double, const char *> decimals[] = {
        {9.0, "9.0"},      {0.0, "0.0"},         {10.9, "10.9"},   {-2.5, "-2.5"},       {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1e-7"},    {1.5e-7, "1.5e-7"},   {1e-6, "0.000001"}, {1e21, "1e+21"},    {123456789012.5, "123456789012.5"},
    };
    // The cases pin the shortest digits that read back as the same double, with ".0" kept on whole
    // numbers. They also fix where exponents begin: 0.000001 is still written out, while 1e-7 and
    // 1e+21 are not.
    for (const auto &[value, text] : decimals)
        EXPECT_EQ(CsvExport::formatDecimal(value).toStdString(), text) << value;

    const std::pair<qint64, const char *> durations[] = {{0, "0:00"}, {59, "0:59"}, {95, "1:35"}, {3725, "62:05"}};
    // Minutes are not folded into hours: 3725 = 62 * 60 + 5 gives 62:05. Only the seconds are
    // padded to two digits.
    for (const auto &[seconds, text] : durations)
        EXPECT_EQ(CsvExport::formatDuration(seconds).toStdString(), text) << seconds;

    // Ordinary texts stay as they are; a comma, a quote or a line break is quoted; a formula start
    // is defused, also inside quotes.
    const std::pair<const char *, const char *> texts[] = {
        {"Anna Berg", "Anna Berg"},       {"", ""},
        {"Berg, Anna", "\"Berg, Anna\""}, {"Anna \"AB\" Berg", "\"Anna \"\"AB\"\" Berg\""},
        {"two\nlines", "\"two\nlines\""}, {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "'+1"},                    {"-Anna", "'-Anna"},
        {"@Anna", "'@Anna"},              {"Anna-Lena", "Anna-Lena"},
        {"\t=1+1", "'\t=1+1"},           {"\r=1+1", "\"'\r=1+1\""},
        {"Anna\tBerg", "Anna\tBerg"},
    };
    // Defusing puts an apostrophe before the text, and quoting then wraps the result, so the
    // apostrophe stands inside the quotes. A carriage return counts as a line break and needs
    // both; a tab before a formula needs the apostrophe alone. A minus or a tab further in changes
    // nothing.
    for (const auto &[value, field] : texts)
        EXPECT_EQ(CsvExport::textField(QString::fromUtf8(value)).toStdString(), field) << value;

    // The clock hour of each row is the target's own rule: 12 o'clock covers 15 degrees either side.
    Series edges(0, QStringLiteral("e"));
    // Turns clockwise from the top: 0 degrees gives (0, -10) and 90 degrees gives (10, 0), which
    // is three o'clock.
    const auto at = [](double degreesFromTwelve) {
        const double a = degreesFromTwelve * M_PI / 180.0;
        return shotAt(10.0 * std::sin(a), -10.0 * std::cos(a), 9, 9.5, 1);
    };
    // One shot just past the edge between twelve and one, and one just inside the other edge of
    // twelve, so a boundary moved by a degree fails.
    edges.shots = {at(15.01), at(-14.99)};
    // Rows 0 to 12 are the header, so the first shot is row 13; field 6, counted from 0, is the
    // clock position. Splitting at line breaks works because no text in the fixture holds one.
    const QStringList rows = CsvExport::generateCsvContent({edges}, kStart, fixtureInfo()).split(QLatin1Char('\n'));
    EXPECT_EQ(rows[13].section(QLatin1Char(','), 6, 6), QStringLiteral("1"));
    EXPECT_EQ(rows[14].section(QLatin1Char(','), 6, 6), QStringLiteral("12"));
}

TEST(CsvExportTest, TheFileNameCarriesPlayerEventModeAndDate)
{
    // The date is day, month and year without padding, so 5 March 2025 reads 532025. Spaces become
    // underscores.
    EXPECT_EQ(CsvExport::fileName(kStart, QStringLiteral("60 Shot Match"), QStringLiteral("AR 10mW"), QStringLiteral("Anna Berg")),
              QStringLiteral("Anna_Berg-AR_10mW-60_Shot_Match-532025.csv"));
    // An empty player becomes "Player", while an empty event drops out together with its hyphen.
    EXPECT_EQ(CsvExport::fileName(QDateTime(QDate(2025, 12, 15), QTime(8, 0)), QStringLiteral("Practice"), QString(), QString()),
              QStringLiteral("Player-Practice-15122025.csv"));
}

namespace {

// Runs the export action against a chooser whose answer each test sets, and collects the notices
// it raises. The member order matters: the exports hold a pointer to the saver, and the saver is
// built on the chooser, so they must be destroyed in the reverse order.
class CsvExportActionTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    FakeSaveLocationChooser chooser;
    PdfSaver saver{chooser, QProcessEnvironment()};
    std::unique_ptr<ReviewExports> exports;
    QList<std::pair<QString, ReviewExports::NoticeTone>> notices;

    void SetUp() override
    {
        // The report's player feeds the suggested file name, while the name inside the file comes
        // from fixtureInfo(). The two differ here, so a mix-up would show.
        SessionReportInput report;
        report.series = fixtureSeries();
        report.startTime = kStart;
        report.label = QStringLiteral("60 Shot Match");
        // A separator in a name never leads the file out of the chosen folder.
        report.player = ReportFixtures::player(QStringLiteral("Anna/Berg"));
        exports = std::make_unique<ReviewExports>(
            ReviewExports::Values{std::move(report), QStringLiteral("AR 10mW"), 6, fixtureInfo()},
            ReviewExports::Services{.saver = &saver});
        QObject::connect(exports.get(), &ReviewExports::notice, exports.get(),
                         [this](const QString &text, ReviewExports::NoticeTone tone) { notices.append({text, tone}); });
    }

    void run()
    {
        // Dropped before each run, so the checks afterwards see the notices of that run alone.
        notices.clear();
        runTask(exports->runExportCsv());
    }
};

} // namespace

TEST_F(CsvExportActionTest, ASaveWritesTheFileAndOpensItsDialogACancelWritesNothingAndIsNoError)
{
    using Tone = ReviewExports::NoticeTone;
    const QString path = folder.filePath(QStringLiteral("session.csv"));
    chooser.answer = path;
    // The umask belongs to the whole process and limits the rights of new files; under 077 the
    // check on group and other rights would fail whatever the export did. It is put back before
    // the first assertion that can leave the test early.
    const mode_t umaskBefore = ::umask(022);
    run();
    ::umask(umaskBefore);
    // A file the user saves where he chooses keeps his usual rights (only exported players are
    // made owner-only).
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Must stop the test on failure, since the next line takes the first request from the list.
    ASSERT_EQ(chooser.requests.size(), 1);
    const SaveLocationRequest &request = chooser.requests.constFirst();
    EXPECT_EQ(request.title, QStringLiteral("Export CSV"));
    EXPECT_EQ(request.extension, QStringLiteral("csv"));
    EXPECT_EQ(request.suggestedName, QStringLiteral("Anna_Berg-AR_10mW-60_Shot_Match-532025.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + QByteArray(kFixtureCsv));
    EXPECT_EQ(exports->csvSavedPath(), path) << "the success dialog shows the path";
    EXPECT_EQ(notices, (QList<std::pair<QString, Tone>>{{QStringLiteral("Generating CSV export, please wait..."), Tone::Success},
                                                       {QStringLiteral("CSV exported successfully!"), Tone::Success}}));
    // Clears the path, so that the empty path checked after the cancel and the failure below
    // cannot be a leftover of this save.
    exports->dismissCsvSaved();
    EXPECT_TRUE(exports->csvSavedPath().isEmpty());

    // No answer stands for a closed dialog: it ends in a warning, not in an error.
    chooser.answer = std::nullopt;
    run();
    EXPECT_EQ(notices.last(), std::make_pair(QStringLiteral("CSV export cancelled"), Tone::Warning));
    EXPECT_TRUE(exports->csvSavedPath().isEmpty());

    // The folder does not exist, so the write fails after a location was chosen. Only the start of
    // the message is compared.
    chooser.answer = folder.filePath(QStringLiteral("no-such-folder/session.csv"));
    run();
    EXPECT_EQ(notices.last().second, Tone::Error);
    EXPECT_TRUE(notices.last().first.startsWith(QStringLiteral("Error exporting CSV: Could not write")))
        << notices.last().first.toStdString();
    EXPECT_TRUE(exports->csvSavedPath().isEmpty());
}
