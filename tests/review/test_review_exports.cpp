// The review's export and share actions: what each tells the user for a save, a cancel, an error
// and a closed review, and what the share captures and hands on.

#include "fake_page_capture.h"
#include "fake_save_location_chooser.h"
#include "fake_share_sheet.h"
#include "platform/user_folders.h"
#include "report_fixtures.h"
#include "reports/pdf_saver.h"
#include "review/review_export_values.h"
#include "review/review_exports.h"
#include "review/session_review_state.h"
#include "review/screen_to_pdf.h"
#include "review/social_media_share.h"
#include "wait.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Tone = ReviewExports::NoticeTone;
using Notice = std::pair<QString, Tone>;

QImage pagePicture()
{
    QImage image(400, 800, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// Runs the real export and share classes against a fake dialog, share sheet and page capture, and
// records each notice in order. The services are declared before exports, which holds plain
// pointers to them, so it is destroyed first.
class ReviewExportsTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QTemporaryDir shareBase;
    FakeSaveLocationChooser chooser;
    FakeShareSheet sheet;
    VirtualClock clock{QDateTime(QDate(2025, 3, 5), QTime(10, 0))};
    PdfSaver saver{chooser, QProcessEnvironment()};
    // The folder for shared files is made below shareBase, so it is removed together with that
    // temporary directory when the test ends.
    ScreenToPDF screenToPdf{clock, [this] { return ensurePrivateTempFolder(shareBase.path()); }};
    SocialMediaShare share{sheet};
    FakePageCapture pages{clock};
    std::unique_ptr<ReviewExports> exports;
    QList<Notice> notices;

    void make(SessionReportInput report, QString eventText = QString(), int totalPages = 6)
    {
        // Each call replaces the previous object, so the capture source and the notice connection
        // have to be set up again. The list of notices isn't cleared.
        exports = std::make_unique<ReviewExports>(ReviewExports::Values{std::move(report), std::move(eventText), totalPages},
                                                  ReviewExports::Services{&saver, &screenToPdf, &share});
        exports->setCaptureSource(&pages);
        // The exports object is also the context of the connection, so the connection goes away
        // with it and can't outlive a reset.
        QObject::connect(exports.get(), &ReviewExports::notice, exports.get(),
                         [this](const QString &text, Tone tone) { notices.append({text, tone}); });
    }

    // Runs an action that may wait on the virtual clock, answering the share dialog with `choice`
    // (a ShareChoice, or -1 to dismiss it) when it opens.
    void run(QCoro::Task<> task, std::optional<int> choice = std::nullopt)
    {
        // The condition below is tried many times while the dialog may still be open. This flag
        // lets the answer be given once only.
        bool answered = false;
        // The lambda needs a name: its coroutine reaches the captured task through the lambda
        // object, which must live until the coroutine ends. Calling a temporary lambda would leave
        // that reference dangling.
        auto settle = [&]() -> QCoro::Task<> { co_await std::move(task); };
        QCoro::Task<> running = settle();
        // Steps the virtual clock until the task ends, answering the dialog from inside the
        // condition. exports is checked first because a test may already have destroyed it. A
        // failed ASSERT here only leaves run(), and the calling test goes on.
        ASSERT_TRUE(waitUntil(clock, 50, [&] {
            if (choice && !answered && exports && exports->shareDialogOpen()) {
                answered = true;
                *choice < 0 ? exports->dismissShareDialog() : exports->chooseShareTarget(*choice);
            }
            return running.isReady();
        }));
    }
};

} // namespace

TEST_F(ReviewExportsTest, EachReportTellsItsSaveAndItsCancelApart)
{
    struct Case
    {
        // A pointer to member lets one loop drive all three actions through the same two steps, a
        // save and a cancel.
        QCoro::Task<> (ReviewExports::*action)();
        QString wait;
        QString saved;
        QString cancelled;
    };
    const Case cases[] = {
        {&ReviewExports::runExportPdf, QStringLiteral("Generating PDF, please wait..."), QStringLiteral("PDF saved: report.pdf"),
         QStringLiteral("PDF export cancelled")},
        {&ReviewExports::runExportSinglePagePdf, QStringLiteral("Generating single-page PDF, please wait..."),
         QStringLiteral("Single-page PDF generated successfully!"), QStringLiteral("Single-page PDF export cancelled")},
        {&ReviewExports::runExportPieChartPdf, QStringLiteral("Generating pie chart analysis PDF, please wait..."),
         QStringLiteral("Pie chart analysis PDF generated successfully!"), QStringLiteral("Pie chart analysis PDF export cancelled")},
    };
    // One object serves all six runs, so a finished or cancelled export must not stand in the way
    // of the next.
    make(ReportFixtures::final10m());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wait.toStdString());
        notices.clear();
        chooser.answer = folder.filePath(QStringLiteral("report.pdf"));
        run((exports.get()->*c.action)());
        // The whole list is compared, which fixes the order, the tones and the absence of any
        // further notice.
        EXPECT_EQ(notices, (QList<Notice>{{c.wait, Tone::Success}, {c.saved, Tone::Success}}));
        // Removing the file proves that it was written, and empties the folder so that the check
        // after the cancel means something.
        EXPECT_TRUE(QFile::remove(folder.filePath(QStringLiteral("report.pdf"))));

        notices.clear();
        // An empty answer stands for the user closing the save dialog. That must give a warning
        // and not an error, and leave no file behind.
        chooser.answer = std::nullopt;
        run((exports.get()->*c.action)());
        EXPECT_EQ(notices, (QList<Notice>{{c.wait, Tone::Success}, {c.cancelled, Tone::Warning}}));
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
    }
}

TEST_F(ReviewExportsTest, AFailedSaveIsToldWithItsMessage)
{
    make(ReportFixtures::match25m());
    // The failure stays set for both exports below. Each must turn it into a notice with its own
    // wording in front, and the task must still end normally.
    chooser.failure = QStringLiteral("The dialog could not be shown");
    run(exports->runExportPdf());
    // Stops the test here if notices are missing, since last() must not be called on an empty
    // list.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices.last(), Notice(QStringLiteral("Error generating PDF: The dialog could not be shown"), Tone::Error));
    notices.clear();
    run(exports->runExportPieChartPdf());
    EXPECT_EQ(notices.last(), Notice(QStringLiteral("Error generating pie chart PDF: The dialog could not be shown"), Tone::Error));
}

TEST_F(ReviewExportsTest, AReviewClosedWhileTheReportIsBuiltHearsNothingMore)
{
    make(ReportFixtures::match60());
    chooser.answer = folder.filePath(QStringLiteral("report.pdf"));
    // The task starts running when it is called and goes on until its first wait, so the "please
    // wait" notice is already there on the next line.
    QCoro::Task<> task = exports->runExportPdf();
    ASSERT_EQ(notices.size(), 1);
    // Destroys the exports object while its own task is suspended. When the task resumes it must
    // notice this and touch no member, while the saver, owned by the fixture, can still finish its
    // work.
    exports.reset();
    run(std::move(task));
    EXPECT_EQ(notices.size(), 1);
    // The save itself still happened.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("report.pdf"))));
}

TEST_F(ReviewExportsTest, FileNamesOfSavedPathsAndShareMessages)
{
    const std::pair<const char *, const char *> paths[] = {
        {"/home/a/Downloads/x.pdf", "x.pdf"}, {"C:\\Users\\a\\x y.pdf", "x y.pdf"}, {"/mixed/a\\b.pdf", "b.pdf"}, {"plain.pdf", "plain.pdf"}};
    // Both kinds of slash separate folders on every platform, and the last one of either kind
    // counts: "/mixed/a\b.pdf" gives "b.pdf". A path without any comes back whole.
    for (const auto &[path, name] : paths)
        EXPECT_EQ(ReviewExports::savedFileName(QString::fromLatin1(path)), QString::fromLatin1(name));

    SessionReportInput report = ReportFixtures::match60();
    make(report, QStringLiteral("AP 10m"));
    EXPECT_EQ(exports->shareMessage(), QStringLiteral("Ada Lovelace's AP 10m 60 Shot Match session on 5/3/2025"));
    // An empty event text must drop out together with its space, leaving no double space before
    // the match name.
    make(report, QString());
    EXPECT_EQ(exports->shareMessage(), QStringLiteral("Ada Lovelace's 60 Shot Match session on 5/3/2025"));
    // make() takes the report by value, so this copy can be changed and used again. Without a
    // player there is no name to build on, and a general sentence takes over.
    report.player.reset();
    make(report);
    EXPECT_EQ(exports->shareMessage(), QStringLiteral("Check out my shooting session results!"));
}

TEST_F(ReviewExportsTest, ADismissedShareDialogEndsTheShare)
{
    make(ReportFixtures::match60());
    run(exports->runShare(), -1);
    // A dismissed dialog ends silently: the "please wait" notice stays the only one, unlike a
    // cancelled save, which is told to the user. Capture starts after the choice, so no page has
    // been turned either.
    EXPECT_EQ(notices, (QList<Notice>{{QStringLiteral("Preparing to share, please wait..."), Tone::Success}}));
    EXPECT_FALSE(exports->shareDialogOpen());
    EXPECT_TRUE(pages.moves.isEmpty());
    EXPECT_TRUE(sheet.shared.isEmpty());
}

TEST_F(ReviewExportsTest, ASecondShareEndsTheFirstDialogAndOnlyItsChoiceIsShared)
{
    // Three pages and three pictures are enough for one capture run only.
    make(ReportFixtures::match60(), QStringLiteral("AP 10m"), 3);
    for (int i = 0; i < 3; ++i)
        pages.pictures.append(pagePicture());
    // All in one turn of the event loop: the first dialog is ended by the second share, and the
    // second is answered before the first wait has been handed its end.
    QCoro::Task<> first = exports->runShare();
    // Starting the second share ends the dialog of the first. The choice made next must therefore
    // reach the second share alone, even though the first task hasn't resumed yet.
    QCoro::Task<> second = exports->runShare();
    exports->chooseShareTarget(int(ReviewExports::ShareChoice::WhatsApp));
    run(std::move(second));
    // The first task must also come to an end and not hang on its closed dialog. It is awaited
    // separately because run() only follows the second.
    ASSERT_TRUE(waitUntil([&] { return first.isReady(); }));
    ASSERT_EQ(sheet.shared.size(), 1);
    EXPECT_TRUE(sheet.shared.first().filePath.endsWith(QStringLiteral(".pdf")));
    // Had the first share taken the choice too, there would be six page moves and two shared
    // files.
    EXPECT_EQ(pages.moves.size(), 3) << "the pages were captured once";
}

TEST_F(ReviewExportsTest, ASharedDocumentHoldsEveryPageAndTheMessage)
{
    make(ReportFixtures::match60(), QStringLiteral("AP 10m"), 3);
    for (int i = 0; i < 3; ++i)
        pages.pictures.append(pagePicture());
    run(exports->runShare(), int(ReviewExports::ShareChoice::WhatsApp));
    // A share that works adds no notice of its own, so only the "please wait" one is there.
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(pages.moves.size(), 3);
    ASSERT_EQ(sheet.shared.size(), 1);
    // Only the end of the path is compared because the folder is a temporary one. The name joins
    // player, event, label and unpadded date with hyphens, and the spaces within each part become
    // underscores.
    EXPECT_TRUE(sheet.shared.first().filePath.endsWith(QStringLiteral("Ada_Lovelace-AP_10m-60_Shot_Match-532025.pdf")));
    EXPECT_EQ(sheet.shared.first().text, QStringLiteral("Ada Lovelace's AP 10m 60 Shot Match session on 5/3/2025"));
}

TEST_F(ReviewExportsTest, InstagramAndFailedCapturesEndInTheShareErrorNotice)
{
    // There is a picture for each of the two pages, so the capture succeeds and the error can come
    // only from the chosen target.
    make(ReportFixtures::match60(), QString(), 2);
    pages.pictures = {pagePicture(), pagePicture()};
    run(exports->runShare(), int(ReviewExports::ShareChoice::Instagram));
    // Every page was captured before the refusal.
    EXPECT_EQ(pages.moves.size(), 2);
    EXPECT_EQ(notices.last(),
              Notice(QStringLiteral("Error sharing: Instagram sharing is only supported on mobile platforms"), Tone::Error));

    notices.clear();
    // With no pictures left, every capture fails. The same cause must give a message that fits the
    // choice: a PDF for the general share, an image for the image share.
    pages.pictures.clear();
    run(exports->runShare(), int(ReviewExports::ShareChoice::General));
    EXPECT_EQ(notices.last(), Notice(QStringLiteral("Error sharing: Failed to generate PDF"), Tone::Error));
    notices.clear();
    run(exports->runShare(), int(ReviewExports::ShareChoice::Image));
    EXPECT_EQ(notices.last(), Notice(QStringLiteral("Error sharing: Failed to capture image"), Tone::Error));
    // None of the three runs may hand anything to the share sheet.
    EXPECT_TRUE(sheet.shared.isEmpty());
}

TEST_F(ReviewExportsTest, AnImageShareCapturesThePageOnShow)
{
    SessionReportInput report = ReportFixtures::match60();
    report.player.reset();
    make(report);
    // One picture is enough although the review has six pages by default, because an image share
    // takes a single page.
    pages.pictures.append(pagePicture());
    run(exports->runShare(), int(ReviewExports::ShareChoice::Image));
    // The page on show is captured where it is, so the user's place in the review doesn't change.
    EXPECT_TRUE(pages.moves.isEmpty());
    ASSERT_EQ(sheet.shared.size(), 1);
    EXPECT_TRUE(sheet.shared.first().filePath.endsWith(QStringLiteral("review_session_page.png")));
    EXPECT_EQ(sheet.shared.first().text, QStringLiteral("Check out my shooting session results!"));
    EXPECT_EQ(sheet.shared.first().subject, QStringLiteral("Shooting Session Review"));
}

TEST(ReviewExportValues, AReviewHandsItsOwnValuesToTheReports)
{
    SessionReviewInput input;
    input.series = ReportFixtures::series({10, 10, 10}, true);
    input.matchTypeName = QStringLiteral("match60");
    input.player = ReportFixtures::player(QStringLiteral("Ada Lovelace"));
    input.eventType = EventType::airRifle10m;
    input.targetType = TargetType::airRifle;
    input.useDecimal = true;
    // The totals are fixed inputs, different for integer and decimal scoring, so a mix-up of the
    // two would show in the checks below.
    input.totalScore = 270;
    input.decimalScore = 281.4;
    input.requiredShots = 60;
    input.matchMode = MatchMode::match60;
    input.startTime = ReportFixtures::start();
    // An hour is far from the 145 s between the first and last shot, so it's plain which of the
    // two the report uses as its duration.
    input.elapsedTime = 3600;
    const SessionReviewState review(input);

    const ReviewExports::Values values = reviewExportValues(review, QStringLiteral("www.tarvex.example"));
    const SessionReportInput &report = values.report;
    EXPECT_EQ(report.series.size(), 3);
    EXPECT_EQ(report.label, QStringLiteral("match60"));
    EXPECT_EQ(report.eventType, EventType::airRifle10m);
    EXPECT_EQ(report.targetType, TargetType::airRifle);
    EXPECT_TRUE(report.useDecimal);
    EXPECT_TRUE(report.hasFocusData);
    EXPECT_DOUBLE_EQ(report.totalScore, 270);
    EXPECT_DOUBLE_EQ(report.decimalScore, 281.4);
    EXPECT_EQ(report.requiredShots, 60);
    EXPECT_EQ(report.startTime, ReportFixtures::start());
    EXPECT_EQ(report.webAddress, QStringLiteral("www.tarvex.example"));
    // First to last match shot (29 gaps of 5 s), not the elapsed hour.
    EXPECT_EQ(report.duration, std::chrono::seconds(145));
    // The player is named by the session's event (air rifle), not the one chosen since (air pistol).
    Player shotIn = *input.player;
    // Works on a copy, so input.player keeps its own event for the comparison two lines down.
    shotIn.activeEventType = EventType::airRifle10m;
    EXPECT_EQ(values.eventText, shotIn.eventDisplay());
    // Guards the check above: if both events had the same text, it would pass whichever event was
    // used.
    EXPECT_NE(values.eventText, input.player->eventDisplay());
    // The share turns this many pages, so the count has to come from the review itself.
    EXPECT_EQ(values.totalPages, review.totalPages());
    ASSERT_TRUE(report.player);
    EXPECT_EQ(report.player->name, QStringLiteral("Ada Lovelace"));
}
