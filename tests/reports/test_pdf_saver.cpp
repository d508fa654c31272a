// The PDF save step through a fake save dialog: save, cancel, replace, failures and safe names.

#include "fake_save_location_chooser.h"
#include "platform/user_folders.h"
#include "reports/pdf_saver.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file. The tests compare
// with non-empty contents, so a missing file still fails them.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The function returns void because ASSERT_TRUE needs a plain return. The file is closed when it
// goes out of scope, so the bytes are on disk before the saver runs.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every test gets its own temporary home, removed with the fixture, and a chooser whose answer or
// failure it sets before saving. The chooser also records the requests it receives.
class PdfSaverTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    FakeSaveLocationChooser chooser;

    QProcessEnvironment homeEnvironment() const
    {
        // Starts from an empty environment, not the system's, so HOME is the only variable the
        // saver sees and the real user's folders play no part.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), home.path());
        return environment;
    }
};

} // namespace

TEST_F(PdfSaverTest, SavesWhereTheUserChoseAfterAskingWithTheExactNameInDownloads)
{
    // The folder has to exist, since Downloads is offered as the starting folder only when it is
    // there.
    QDir(home.path()).mkpath(QStringLiteral("Downloads"));
    const QString target = home.filePath(QStringLiteral("Downloads/report.pdf"));
    // The chosen name differs from the suggested one, so the test can tell that the file goes
    // where the answer points and not under the suggestion.
    chooser.answer = target;
    PdfSaver pdfSaver(chooser, homeEnvironment());

    const std::optional<QString> saved = runTask(pdfSaver.save(QByteArray("%PDF-1.4 body"), QStringLiteral("Shooter_60_Shot_Match_05 Mar 2025.pdf")));

    ASSERT_EQ(saved, target);
    EXPECT_EQ(readFile(target), QByteArray("%PDF-1.4 body"));
    ASSERT_EQ(chooser.requests.size(), 1);
    const SaveLocationRequest &request = chooser.requests.first();
    EXPECT_EQ(request.title, QStringLiteral("Save PDF Report"));
    EXPECT_EQ(request.suggestedName, QStringLiteral("Shooter_60_Shot_Match_05 Mar 2025.pdf"));
    EXPECT_EQ(request.initialFolder, home.path() + QStringLiteral("/Downloads"));
    EXPECT_EQ(request.extension, QStringLiteral("pdf"));
    // The question about replacing a file is left to the dialog. The saver can then overwrite
    // whatever path comes back, as the replacement test below relies on.
    EXPECT_TRUE(request.confirmOverwrite);
}

TEST_F(PdfSaverTest, ACancelGivesNothingAndWritesNothing)
{
    chooser.answer = std::nullopt;
    PdfSaver pdfSaver(chooser, homeEnvironment());
    // A cancel is an empty result and not an exception, so a caller can tell it from a failed
    // write.
    EXPECT_EQ(runTask(pdfSaver.save(QByteArray("x"), QStringLiteral("a.pdf"))), std::nullopt);
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(PdfSaverTest, AConfirmedExistingFileIsReplacedWholeAndNoExtensionIsAdded)
{
    const QString target = home.filePath(QStringLiteral("report"));
    // The old contents are longer on purpose. Writing "new" over them without truncating would
    // leave "newolder and longer report", which the comparison below would catch.
    writeFile(target, QByteArray("an older and longer report"));
    chooser.answer = target;
    PdfSaver pdfSaver(chooser, homeEnvironment());
    EXPECT_EQ(runTask(pdfSaver.save(QByteArray("new"), QStringLiteral("report.pdf"))), target);
    EXPECT_EQ(readFile(target), QByteArray("new"));
    // The path is used exactly as answered. Adding ".pdf" would write to a name for which the user
    // had confirmed nothing.
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".pdf")));
}

TEST_F(PdfSaverTest, AFailedWriteRaisesItsTextAndLeavesTheOldFileAlone)
{
    PdfSaver pdfSaver(chooser, homeEnvironment());

    chooser.answer = home.filePath(QStringLiteral("missing/folder/report.pdf"));
    // Uses try and catch where the other cases use EXPECT_THROW, because the message is checked as
    // well: it must name the path that failed. What follows the path is left open.
    try {
        runTask(pdfSaver.save(QByteArray("x"), QStringLiteral("report.pdf")));
        FAIL() << "a write into a missing folder reported success";
    } catch (const PdfSaveError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Could not write ") + *chooser.answer));
    }

    // A folder where the file should be.
    const QString folderInTheWay = home.filePath(QStringLiteral("taken.pdf"));
    QDir().mkpath(folderInTheWay);
    chooser.answer = folderInTheWay;
    EXPECT_THROW(runTask(pdfSaver.save(QByteArray("x"), QStringLiteral("taken.pdf"))), PdfSaveError);

    // A folder the user may not write to: the file that was there stays as it was.
    const QString locked = home.filePath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    const QString target = locked + QStringLiteral("/report.pdf");
    writeFile(target, QByteArray("kept"));
    // The folder can still be read and entered but takes no new entries, while the file inside
    // keeps its own write permission. Writing straight into that file could succeed, so the
    // expected error holds only if the saver puts its data in a new file in the folder first and
    // then swaps it in.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    chooser.answer = target;
    if (QFileInfo(locked).isWritable())
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_THROW(runTask(pdfSaver.save(QByteArray("new"), QStringLiteral("report.pdf"))), PdfSaveError);
    // Write permission is given back so that the temporary home can be deleted at the end.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readFile(target), QByteArray("kept"));
}

TEST_F(PdfSaverTest, ADialogFailureReachesTheCaller)
{
    chooser.failure = QStringLiteral("no window");
    PdfSaver pdfSaver(chooser, homeEnvironment());
    // The dialog's own error type must come through unchanged and not be wrapped as a
    // PdfSaveError, which stands for a failed write.
    EXPECT_THROW(runTask(pdfSaver.save(QByteArray("x"), QStringLiteral("a.pdf"))), SaveLocationError);
}

TEST(PdfSaverNames, HostileNamesBecomeOneSafeComponentAndOrdinaryNamesStay)
{
    // Spaces, dots and hyphens inside a name and letters outside ASCII must come back untouched;
    // cleaning is not allowed to transliterate or tidy an ordinary name.
    const QString ordinary[] = {
        QStringLiteral("Shooter_60_Shot_Match_05 Mar 2025.pdf"),
        QStringLiteral("Anna Müller - 60 Shot Match - 05.03.2025.pdf"),
        QStringLiteral("Tarvex Report.pdf"),
        QStringLiteral("ShadowMatch_vs_Zoë_Ørsted.pdf"),
    };
    for (const QString &name : ordinary)
        EXPECT_EQ(PdfSaver::safeFileName(name), name);

    // One name for each kind of trouble: climbing out of the folder, characters reserved in paths,
    // control characters including a null, 304 bytes of length, and a leading dot that would hide
    // the file. The null is added as a QChar so that it really becomes part of the string.
    const QString hostile[] = {
        QStringLiteral("../../x.pdf"),
        QStringLiteral("a/b\\c:d*e?f\"g<h>i|j.pdf"),
        QStringLiteral("tab\there\nnull") + QChar(0) + QStringLiteral(".pdf"),
        QString(300, QLatin1Char('n')) + QStringLiteral(".pdf"),
        QStringLiteral(".hidden.pdf"),
    };
    for (const QString &name : hostile) {
        // Only the properties of the result are checked, not what replaces a bad character, so the
        // replacement may change as long as these hold.
        const QString safe = PdfSaver::safeFileName(name);
        SCOPED_TRACE(safe.toStdString());
        EXPECT_TRUE(safe.endsWith(QStringLiteral(".pdf")));
        EXPECT_FALSE(safe.startsWith(QLatin1Char('.')));
        EXPECT_LE(safe.toUtf8().size(), PdfSaver::kMaxNameBytes);
        for (const QChar c : safe) {
            EXPECT_FALSE(QStringLiteral("/\\:*?\"<>|").contains(c));
            // Everything below 0x20 is a control character, which covers the tab, the newline and
            // the null used above.
            EXPECT_GE(c.unicode(), 0x20);
        }
    }
}

// A name of letters outside Latin takes up to four bytes a letter: the offered name still fits the
// file system's 255-byte limit, so the file can be written under it.
TEST(PdfSaverNames, ALongNameInAnyScriptStaysWithinTheFileSystemsLimit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The limit counts bytes, not characters. The first name has 170 characters but 150 x 3 + 20 =
    // 470 bytes, the second 150 x 2 + 4 = 304, the third 80 x 4 + 4 = 324. All three would pass a
    // limit of 255 characters.
    const QString names[] = {
        QString(150, QChar(0x5C04)) + QStringLiteral(" - 60 Shot Match.pdf"), // Chinese
        QString(150, QChar(0x0416)) + QStringLiteral(".pdf"),                 // Cyrillic
        QStringLiteral("\U0001F3AF").repeated(80) + QStringLiteral(".pdf"),  // outside the basic plane
    };
    for (const QString &name : names) {
        const QString safe = PdfSaver::safeFileName(name);
        SCOPED_TRACE(safe.toStdString());
        EXPECT_LE(safe.toUtf8().size(), PdfSaver::kMaxNameBytes);
        EXPECT_TRUE(safe.endsWith(QStringLiteral(".pdf")));
        // With ".pdf" taken off, the rest must be a beginning of the original name. Shortening
        // therefore cuts at the end and keeps the extension, and replaces nothing on the way.
        EXPECT_TRUE(name.startsWith(safe.chopped(4))) << "cut between whole characters";
        // Creating a real file shows that the file system accepts the name, beyond what the byte
        // count says.
        QFile file(QDir(folder.path()).filePath(safe));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    }
}

TEST(DownloadsFolder, HomeFirstThenUserProfileOnlyWhenHomeIsUnset)
{
    QTemporaryDir withDownloads;
    QTemporaryDir withoutDownloads;
    QDir(withDownloads.path()).mkpath(QStringLiteral("Downloads"));

    struct Case
    {
        const char *name;
        std::optional<QString> home;
        std::optional<QString> profile;
        std::optional<QString> expected;
    };
    // A HOME that is set decides alone: in the second row it has no Downloads, and the result is
    // empty although the profile has one. The profile counts only when HOME is missing altogether.
    const Case cases[] = {
        {"home with Downloads", withDownloads.path(), std::nullopt, withDownloads.path() + QStringLiteral("/Downloads")},
        {"home without Downloads, profile with", withoutDownloads.path(), withDownloads.path(), std::nullopt},
        {"profile only", std::nullopt, withDownloads.path(), withDownloads.path() + QStringLiteral("/Downloads")},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        QProcessEnvironment environment;
        // A variable is inserted only when the case has a value, because an unset variable is what
        // the rule turns on and an empty string would not be the same.
        if (c.home)
            environment.insert(QStringLiteral("HOME"), *c.home);
        if (c.profile)
            environment.insert(QStringLiteral("USERPROFILE"), *c.profile);
        EXPECT_EQ(downloadsFolderFromEnvironment(environment), c.expected) << c.name;
    }
}
