// Sharing one file: the entries' errors, what reaches the share facility, and the desktop facility.

#include "debug_console_sink.h"
#include "fake_share_sheet.h"
#include "platform/desktop_share_sheet.h"
#include "recording_url_launcher.h"
#include "review/social_media_share.h"
#include "wait.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Runs the task to its end and turns a thrown std::exception into its text, so a test can compare
// failures as strings. A task that finishes normally gives "<no error>", which keeps an unexpected
// success from matching an expected message. Exceptions of other types pass through to the caller.
QString errorText(QCoro::Task<> &&task)
{
    try {
        runTask(std::move(task));
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("<no error>");
}

class SocialMediaShareTest : public ::testing::Test
{
protected:
    // Only the existing path gets a file. The missing one is never created, which is what drives
    // the "not found" branches.
    void SetUp() override
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("pdf");
    }

    // Members initialise in declaration order: temp must precede the two paths built from it, and
    // sheet must precede share, which is constructed from it.
    QTemporaryDir temp;
    QString existing = temp.filePath(QStringLiteral("Anna-Practice-532025.pdf"));
    QString missing = temp.filePath(QStringLiteral("gone.pdf"));
    FakeShareSheet sheet;
    SocialMediaShare share{sheet};
};

} // namespace

TEST_F(SocialMediaShareTest, EachEntryHandsOnTheFileOrFailsWithItsOwnText)
{
    struct Entry
    {
        const char *name;
        // The lambdas capture share and message by reference, so the entries are usable only
        // inside this test body.
        std::function<QCoro::Task<>(const QString &)> run;
        QString missingText;
        QString failureText; // with the facility failing "sheet broke"
        QString subject;
    };
    const QString message = QStringLiteral("Anna's Practice session on 5/3/2025");
    const Entry entries[] = {
        {"system", [&](const QString &p) { return share.shareViaSystem(p, message); }, QStringLiteral("File not found: "),
         QStringLiteral("Failed to share via system: sheet broke"), QString()},
        {"whatsapp", [&](const QString &p) { return share.shareToWhatsApp(p, message); }, QStringLiteral("File not found: "),
         QStringLiteral("Failed to share to WhatsApp: sheet broke"), QString()},
        {"facebook", [&](const QString &p) { return share.shareToFacebook(p, message); }, QStringLiteral("File not found: "),
         QStringLiteral("Failed to share to Facebook: sheet broke"), QString()},
        {"image", [&](const QString &p) { return share.shareImage(p, message); }, QStringLiteral("Image file not found: "),
         QStringLiteral("Failed to share image: sheet broke"), QStringLiteral("Shooting Session Review")},
    };
    for (const Entry &entry : entries) {
        SCOPED_TRACE(entry.name);
        // All entries use the same sheet, and the previous round left its failure at "sheet
        // broke". Without both resets the next entry would fail in its success step or count old
        // shares.
        sheet.shared.clear();
        sheet.failure.clear();
        EXPECT_EQ(errorText(entry.run(missing)), entry.missingText + missing);
        EXPECT_TRUE(sheet.shared.isEmpty());

        runTask(entry.run(existing));
        // Stops the test here if nothing was shared, since the lines below index element 0.
        ASSERT_EQ(sheet.shared.size(), 1);
        EXPECT_EQ(sheet.shared[0].filePath, existing);
        EXPECT_EQ(sheet.shared[0].text, message);
        EXPECT_EQ(sheet.shared[0].subject, entry.subject);

        // The expected text is the entry's own prefix plus the sheet's message, for example
        // "Failed to share image: " and "sheet broke". The source file must survive the failure.
        sheet.failure = QStringLiteral("sheet broke");
        EXPECT_EQ(errorText(entry.run(existing)), entry.failureText);
        EXPECT_TRUE(QFile::exists(existing));
    }
}

TEST_F(SocialMediaShareTest, InstagramAlwaysFailsAndTheImageFailureIsLogged)
{
    // A missing file is reported ahead of the platform refusal, so the two calls give different
    // texts although neither can succeed.
    EXPECT_EQ(errorText(share.shareToInstagram(missing)), QStringLiteral("File not found: ") + missing);
    EXPECT_EQ(errorText(share.shareToInstagram(existing)), QStringLiteral("Instagram sharing is only supported on mobile platforms"));
    EXPECT_TRUE(sheet.shared.isEmpty());

    QStringList lines;
    setDebugConsoleSink([&](const QString &line) { lines << line; });
    sheet.failure = QStringLiteral("no handler");
    // Both calls fail with "no handler" and their texts are dropped here. Only the image failure
    // may reach the sink, hence one line rather than two.
    errorText(share.shareImage(existing, QString()));
    errorText(share.shareViaSystem(existing, QString()));
    // The sink holds a reference to the local lines, so it is removed before that list goes out of
    // scope.
    setDebugConsoleSink({});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Error sharing image: no handler")));
}

namespace {

// Answers with the preset choice and records each content it was asked about. An empty choice
// stands for a dismissed picker.
class FakePicker final : public ShareActionPicker
{
public:
    QCoro::Task<std::optional<DesktopShareAction>> pickAction(ShareContent content) override
    {
        asked.append(content);
        co_return choice;
    }
    QList<ShareContent> asked;
    std::optional<DesktopShareAction> choice;
};

} // namespace

TEST(DesktopShareSheet, EachActionReachesItsFacilityAndEachFailureHasItsText)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("review_session_page.png"));
    // The "&" in the text is deliberate: left unescaped in the mailto query it would end the body
    // after "Results " and start another item.
    const ShareContent content{path, QStringLiteral("Results & more"), QStringLiteral("Shooting Session Review")};
    FakePicker picker;
    RecordingUrlLauncher launcher;
    DesktopShareSheet sheet(picker, launcher, QGuiApplication::clipboard());

    // Dismissed: nothing happens and it is no error.
    picker.choice = std::nullopt;
    runTask(sheet.share(content));
    EXPECT_EQ(picker.asked.size(), 1);
    EXPECT_TRUE(launcher.launched.isEmpty());

    picker.choice = DesktopShareAction::openFile;
    runTask(sheet.share(content));
    ASSERT_EQ(launcher.launched.size(), 1);
    EXPECT_EQ(launcher.launched[0], QUrl::fromLocalFile(path));

    picker.choice = DesktopShareAction::showInFolder;
    runTask(sheet.share(content));
    // The launcher gets the directory holding the file, not the file itself.
    EXPECT_EQ(launcher.launched.last(), QUrl::fromLocalFile(temp.path()));

    picker.choice = DesktopShareAction::mail;
    runTask(sheet.share(content));
    const QUrl mail = launcher.launched.last();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), content.subject);
    // The body is the text, a blank line, then the full path.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("Results & more\n\n") + path);

    picker.choice = DesktopShareAction::copyPath;
    runTask(sheet.share(content));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);

    // From here perform is given the action directly instead of through picker.choice. The
    // launcher still counts as able, so mail reports a failed start.
    launcher.opened = false;
    EXPECT_EQ(errorText(sheet.perform(DesktopShareAction::openFile, content)),
              QStringLiteral("No application could open review_session_page.png"));
    EXPECT_EQ(errorText(sheet.perform(DesktopShareAction::showInFolder, content)),
              QStringLiteral("Could not open the folder ") + temp.path());
    EXPECT_EQ(errorText(sheet.perform(DesktopShareAction::mail, content)), QStringLiteral("The mail application could not be started"));
    // With opened still false as well, the differing text shows that the missing mail application
    // takes precedence over the failed start.
    launcher.able = false;
    EXPECT_EQ(errorText(sheet.perform(DesktopShareAction::mail, content)), QStringLiteral("No mail application is set up"));

    DesktopShareSheet noClipboard(picker, launcher, nullptr);
    EXPECT_EQ(errorText(noClipboard.perform(DesktopShareAction::copyPath, content)), QStringLiteral("The clipboard is not available"));
}
