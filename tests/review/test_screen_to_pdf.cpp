// Page capture into the private share folder: the pacing, page shapes, names and failures.

#include "core/clock.h"
#include "debug_console_sink.h"
#include "fake_page_capture.h"
#include "platform/user_folders.h"
#include "poppler_support.h"
#include "reports/pdf_saver.h"
#include "review/screen_to_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The tests look at the size of an image, so one flat colour will do. The fill is needed because a
// QImage made from a size starts with uninitialised pixels.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// Runs a capture to its end on the virtual clock.
template<typename T>
T finish(QCoro::Task<T> task, VirtualClock &clock)
{
    // The outer task carries no value and just tells when the work is done, so the result is
    // parked here. The lambda stays a named local because its coroutine reaches the captures
    // through it after a suspension.
    std::optional<T> result;
    auto settle = [&]() -> QCoro::Task<> { result = co_await std::move(task); };
    QCoro::Task<> running = settle();
    // The bound stops a capture that hangs: 1000 steps of 50 ms give it 50 virtual seconds, while
    // three pages of 800 ms need 2.4. A task that finishes without waiting skips the loop.
    for (int step = 0; step < 1000 && !running.isReady(); ++step)
        clock.advance(50);
    EXPECT_TRUE(running.isReady());
    return std::move(*result);
}

class ScreenToPdfTest : public ::testing::Test
{
protected:
    // Members are built in the order written here, and that order matters: the folder is made
    // inside temp, and both the fake source and the capture hold on to the clock.
    QTemporaryDir temp;
    VirtualClock clock;
    FakePageCapture source{clock};
    QString folder = ensurePrivateTempFolder(temp.path());
    ScreenToPDF capture{clock, [this] { return folder; }};
    const QDateTime start{QDate(2025, 3, 5), QTime(9, 7)};
};

} // namespace

TEST_F(ScreenToPdfTest, EveryPageIsVisitedInTurnAndBecomesOneA4PageOfItsShape)
{
    // The fake hands out one picture per grab, in order, so the three shapes land on pages 1, 2
    // and 3: tall, wide and square.
    source.pictures = {picture(300, 600), picture(900, 300), picture(400, 400)};
    const std::optional<QString> path = finish(
        capture.captureAndSavePDF(source, 3, QStringLiteral("60 Shot Match"), QStringLiteral("10m AP"),
                                  QStringLiteral("Anna Berg"), start),
        clock);

    ASSERT_TRUE(path);
    // Player, event and label are joined by hyphens, with spaces turned into underscores. The date
    // is day, month and year without leading zeros, so 5 March 2025 gives 532025, and the time of
    // day is left out.
    EXPECT_EQ(*path, folder + QStringLiteral("/Anna_Berg-10m_AP-60_Shot_Match-532025.pdf"));
    // Both counts are asserted, not just expected, because the loop below indexes the lists.
    ASSERT_EQ(source.moves.size(), 3);
    ASSERT_EQ(source.grabs.size(), 3);
    const qint64 t0 = source.moves[0].atMs;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(source.moves[i].index, i);
        EXPECT_EQ(source.moves[i].durationMs, 300);
        // Each page: its animation, then 500 ms to finish drawing, then the grab at 3x.
        EXPECT_EQ(source.grabs[i].atMs - source.moves[i].atMs, 800);
        EXPECT_EQ(source.grabs[i].pixelRatio, 3.0);
        // Pages do not overlap and nothing is added between them: the next move begins at the
        // moment of the previous grab, so the moves fall 0, 800 and 1600 ms after the first.
        EXPECT_EQ(source.moves[i].atMs - t0, i * 800);
    }

    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto pdf = readPdf(file.readAll());
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 3);
    // PDF sizes are in points of 1/72 inch: the 210 mm side of A4 is 210 / 25.4 * 72 = 595.28 and
    // the 297 mm side is 841.89.
    EXPECT_NEAR(pdfPageSize(*pdf, 0).width(), 595.28, 0.05);   // taller than wide
    EXPECT_NEAR(pdfPageSize(*pdf, 1).width(), 841.89, 0.05);   // wider than tall
    EXPECT_NEAR(pdfPageSize(*pdf, 1).height(), 595.28, 0.05);
    EXPECT_NEAR(pdfPageSize(*pdf, 2).width(), 595.28, 0.05);   // square: portrait
}

TEST_F(ScreenToPdfTest, AFailedPageEndsTheCaptureWithNothingAndADiagnosticLine)
{
    QStringList lines;
    setDebugConsoleSink([&](const QString &line) { lines << line; });
    // One picture for two pages: the first page renders and the second has nothing to give, so the
    // failure comes midway. The message counts pages from 1.
    source.pictures = {picture(300, 600)};
    const std::optional<QString> path = finish(
        capture.captureAndSavePDF(source, 2, QStringLiteral("Practice"), QString(), std::nullopt, start), clock);
    // The sink refers to the local list, so it is cleared before any assertion can leave the test
    // early.
    setDebugConsoleSink({});
    EXPECT_EQ(path, std::nullopt);
    // The first page had already been grabbed, yet no partial PDF may stay behind.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("Error generating PDF: Page 2 could not be rendered")));
}

TEST_F(ScreenToPdfTest, ThePageOnShowBecomesTheOnePngReplacedByEachCapture)
{
    source.pictures = {picture(30, 60), picture(90, 30)};
    const std::optional<QString> first = finish(capture.captureCurrentPageAsPng(source), clock);
    ASSERT_EQ(first, folder + QStringLiteral("/review_session_page.png"));
    EXPECT_EQ(QImage(*first).size(), QSize(30, 60));
    const std::optional<QString> second = finish(capture.captureCurrentPageAsPng(source), clock);
    // The path is the same for both captures, so the size read back from disk is what proves that
    // the second picture replaced the first: 90 x 30 instead of 30 x 60.
    EXPECT_EQ(second, first);
    EXPECT_EQ(QImage(*second).size(), QSize(90, 30));
    EXPECT_EQ(source.grabs.last().pixelRatio, 3.0);

    QStringList lines;
    setDebugConsoleSink([&](const QString &line) { lines << line; });
    // Both pictures are used up, so this third grab fails. The failure comes back as an empty
    // result and one console line, not as an exception.
    EXPECT_EQ(finish(capture.captureCurrentPageAsPng(source), clock), std::nullopt);
    setDebugConsoleSink({});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("Error capturing PNG: ")));
}

TEST(CaptureFileName, PartsJoinedByHyphensWithSafeComponents)
{
    const QDateTime march5(QDate(2025, 3, 5), QTime(9, 7));
    const QDateTime dec31(QDate(2024, 12, 31), QTime(23, 0));
    // A missing event is an empty string, while a missing player is an empty optional.
    struct Case
    {
        QString label;
        QString event;
        std::optional<QString> player;
        QDateTime start;
        QString expected;
    };
    // A missing player becomes "Player" and an empty event drops out with its hyphen. In "../../x"
    // the slashes turn into underscores and the leading dots go, which leaves "_.._x"; a control
    // character is replaced in the same way as a slash.
    const Case cases[] = {
        {QStringLiteral("60 Shot Match"), QString(), std::nullopt, march5, QStringLiteral("Player-60_Shot_Match-532025.pdf")},
        {QStringLiteral("Practice"), QStringLiteral("10m AR"), QStringLiteral("Jan de Vries"), dec31,
         QStringLiteral("Jan_de_Vries-10m_AR-Practice-31122024.pdf")},
        {QStringLiteral("Practice"), QString(), QStringLiteral("../../x"), march5, QStringLiteral("_.._x-Practice-532025.pdf")},
        {QStringLiteral("Practice"), QString(), QStringLiteral("a\u0001b/c"), march5, QStringLiteral("a_b_c-Practice-532025.pdf")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScreenToPDF::captureFileName(c.label, c.event, c.player, c.start), c.expected);

    // The overlong player name is what gets shortened; the label, date and extension at the end
    // must survive whole.
    const QString longName = ScreenToPDF::captureFileName(QStringLiteral("Practice"), QString(), QString(300, QLatin1Char('a')), march5);
    EXPECT_LT(longName.size(), 150);
    EXPECT_TRUE(longName.endsWith(QStringLiteral("-Practice-532025.pdf")));

    // Long parts in a script of three bytes a letter: the whole name keeps within the limit, the
    // label and the date stay.
    const QString chinese(120, QChar(0x5C04));
    const QString wide = ScreenToPDF::captureFileName(QStringLiteral("Practice"), chinese, chinese, march5);
    // The limit is in UTF-8 bytes, not characters: 120 of these letters take 360 bytes, so player
    // and event together would need 720.
    EXPECT_LE(wide.toUtf8().size(), PdfSaver::kMaxNameBytes);
    EXPECT_TRUE(wide.startsWith(QString(20, QChar(0x5C04))));
    EXPECT_TRUE(wide.endsWith(QStringLiteral("-Practice-532025.pdf")));
}

TEST_F(ScreenToPdfTest, TheShareFolderIsMadeOnlyOnceAFileIsWritten)
{
    const QString base = temp.path() + QStringLiteral("/later");
    QDir().mkpath(base);
    // The folder is passed as a function because asking for it creates it. Building the capture
    // must not call it, which the empty base directory shows.
    ScreenToPDF later(clock, [&base] { return ensurePrivateTempFolder(base); });
    EXPECT_TRUE(QDir(base).isEmpty()) << "nothing made before a file is shared";
    source.pictures = {picture(30, 60)};
    const std::optional<QString> png = finish(later.captureCurrentPageAsPng(source), clock);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(QFileInfo(*png).absolutePath(), ensurePrivateTempFolder(base));
}

TEST_F(ScreenToPdfTest, AHostilePlayerNameStillWritesInsideTheShareFolder)
{
    source.pictures = {picture(100, 200)};
    const std::optional<QString> path = finish(
        capture.captureAndSavePDF(source, 1, QStringLiteral("Practice"), QString(), QStringLiteral("../../../etc/x"), start), clock);
    ASSERT_TRUE(path);
    // The canonical path has links and ".." resolved, so a file that had climbed out of the folder
    // would not match it.
    EXPECT_EQ(QFileInfo(*path).absolutePath(), QFileInfo(folder).canonicalFilePath());
    // This lists files lying directly in the parent directory; the share folder itself is a
    // directory and does not count.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 0);
}

TEST(PrivateTempFolder, OwnerOnlyFolderMadeOrNarrowedAndALinkRefused)
{
    QTemporaryDir base;
    const QString folder = ensurePrivateTempFolder(base.path());
    // lstat describes the entry itself rather than the target of a link, so a link in the folder's
    // place would show up as one.
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: 0700 is read, write and enter
    // for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::chmod(QFile::encodeName(folder).constData(), 0777);
    // The folder now exists with permissions open to everyone. The second call has to accept it,
    // return the same path and narrow it back to 0700.
    EXPECT_EQ(ensurePrivateTempFolder(base.path()), folder);
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A link planted in its place by someone else is never followed.
    QTemporaryDir other;
    QTemporaryDir planted;
    // The link takes the folder's own name, so it sits exactly where the next call looks. Its
    // target is a real directory, which means following it would have worked; the refusal is due
    // to the link alone.
    const QString name = QFileInfo(folder).fileName();
    ASSERT_TRUE(QFile::link(other.path(), planted.filePath(name)));
    EXPECT_THROW(ensurePrivateTempFolder(planted.path()), std::runtime_error);
}
