/*
 * Follows a support link from its making to its launch: UrlLauncherUtil first, then the texts and
 * links SupportContact builds, then the rows of HelpScreenState and ContactInfoState that open
 * them. No test hands the FakeUrlLauncher to the code; it is constructed before the first launch,
 * told through its flags how to answer, and read afterwards for what was asked and launched.
 * UrlLauncherUtil reports failure by an exception from its task, which the direct tests turn into
 * text with errorOf(). The screen states return nothing to await, so their tests poll the fake or
 * the log.
 */
#include "shell/url_launcher_util.h"

#include "fake_shell_settings.h"
#include "fake_url_launcher.h"
#include "test_environment.h"
#include "wait.h"

#include "core/startup_log.h"
#include "shell/contact_info_state.h"
#include "shell/help_screen_state.h"
#include "shell/support_contact.h"
#include "ui/theme_service.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// The error a task ends with, caught inside a coroutine so the waiting loop always ends.
QCoro::Task<std::string> captureError(QCoro::Task<bool> task)
{
    try {
        // Awaiting rethrows what the task threw; only types derived from std::exception become
        // text here.
        co_await std::move(task);
    } catch (const std::exception &e) {
        co_return std::string(e.what());
    }
    co_return std::string("(no error)");
}

// The task is moved all the way through because a QCoro task cannot be copied.
std::string errorOf(QCoro::Task<bool> task)
{
    return runTask(captureError(std::move(task)));
}

} // namespace

TEST(UrlLauncherUtil, OpensTheLinkItWasGivenAndYieldsThePlatformsFlag)
{
    FakeUrlLauncher platform;
    // The link has a handler but opening it reports false: that comes back as the result, while
    // able = false in the next test raises an error.
    platform.opened = false;
    EXPECT_FALSE(runTask(UrlLauncherUtil::launchExternalUrl(QStringLiteral("https://www.tarvex.example"))));
    ASSERT_EQ(platform.launched.size(), 1);
    EXPECT_EQ(platform.launched[0], QUrl(QStringLiteral("https://www.tarvex.example")));
}

TEST(UrlLauncherUtil, ALinkNoHandlerCanOpenRaisesCouldNotLaunch)
{
    FakeUrlLauncher platform;
    platform.able = false;
    EXPECT_EQ(errorOf(UrlLauncherUtil::launchExternalUrl(QStringLiteral("tel:+442079460321"))),
              "Could not launch tel:+442079460321");
    // The mail launch has its own message, without the address, where the general one quotes the
    // link.
    EXPECT_EQ(errorOf(UrlLauncherUtil::launchSupportEmail()), "Could not launch email client");
    EXPECT_TRUE(platform.launched.isEmpty());
}

TEST(UrlLauncherUtil, AMalformedLinkRaisesItsParseErrorBeforeTheLauncherIsAsked)
{
    FakeUrlLauncher platform;
    // The space in the host makes the address invalid. The parser's wording is not pinned down,
    // only that an error came and that it is not the one for a missing handler.
    const std::string error = errorOf(UrlLauncherUtil::launchExternalUrl(QStringLiteral("http://exa mple.com")));
    EXPECT_NE(error, "(no error)");
    EXPECT_EQ(error.find("Could not launch"), std::string::npos) << error;
    EXPECT_TRUE(platform.asked.isEmpty());
}

TEST(UrlLauncherUtil, TheSupportMailCarriesTheSubjectAndAnEmptyBody)
{
    FakeUrlLauncher platform;
    // The address is static state shared by the whole test program, so it is reset right after the
    // launch, before an ASSERT could leave the test early.
    UrlLauncherUtil::setSupportEmail(QStringLiteral("help@tarvex.example"));
    EXPECT_TRUE(runTask(UrlLauncherUtil::launchSupportEmail()));
    UrlLauncherUtil::setSupportEmail(QString());
    ASSERT_EQ(platform.launched.size(), 1);
    const QUrl mail = platform.launched[0];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("help@tarvex.example"));
    const QUrlQuery query(mail);
    // Decoding fully turns an encoded space in the subject back into a plain one, so the
    // comparison does not depend on how the link was encoded.
    const auto items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], qMakePair(QStringLiteral("subject"), QStringLiteral("Tarvex Support Request")));
    EXPECT_EQ(items[1], qMakePair(QStringLiteral("body"), QString()));
}

TEST(SupportContact, PhoneLinksHoldNoSpacesAndTheWebRowNoScheme)
{
    SupportContact contact = SupportContact::defaults();
    // The tab in the third number shows that telLink() drops other whitespace too, while
    // contactLines() below keeps each number as it was typed.
    contact.phones = {QStringLiteral("+44 20 7946 0321"), QStringLiteral("+1 2025550143"), QStringLiteral("+61\t355501234")};
    contact.website = QStringLiteral("https://www.tarvex.example");
    EXPECT_EQ(SupportContact::telLink(contact.phones[0]), QStringLiteral("tel:+442079460321"));
    EXPECT_EQ(SupportContact::telLink(contact.phones[2]), QStringLiteral("tel:+61355501234"));
    EXPECT_EQ(contact.websiteWithoutScheme(), QStringLiteral("www.tarvex.example"));
    EXPECT_EQ(contact.contactLines().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Phone: +44 20 7946 0321"), QStringLiteral("Phone: +1 2025550143"),
                           QStringLiteral("Phone: +61\t355501234"), QStringLiteral("Email: ") + contact.email,
                           QStringLiteral("Website: www.tarvex.example")}));
}

// The reports print the stored web address alone: none while nothing is stored (or the store
// fails), where the help screen shows its default.
TEST(SupportContact, TheReportsWebAddressIsTheStoredOneAlone)
{
    FakeShellSettings settings;
    const SupportContact unset = runTask(SupportContact::load(&settings));
    EXPECT_TRUE(unset.reportWebsite.isEmpty());
    EXPECT_EQ(unset.website, SupportContact::defaults().website);

    settings.values.insert(QString::fromLatin1(ShellSettingKeys::supportWebsite), QStringLiteral("https://range.example.org"));
    const SupportContact stored = runTask(SupportContact::load(&settings));
    // The same stored address is kept in two forms: without its scheme for the reports, and whole
    // in website so that it can be opened.
    EXPECT_EQ(stored.reportWebsite, QStringLiteral("range.example.org"));
    EXPECT_EQ(stored.website, QStringLiteral("https://range.example.org"));

    // The address is still in values, so the empty result below comes from the failing read and
    // not from a missing entry.
    settings.failReads = true;
    EXPECT_TRUE(runTask(SupportContact::load(&settings)).reportWebsite.isEmpty());
}

class ContactRowTest : public TempHomeTest
{
};

TEST_F(ContactRowTest, TheHelpRowsOpenTheirLinksAndAMissingMailClientEndsInTheStepLog)
{
    QTemporaryDir logFolder;
    initStartupLog(logFolder.path());
    FakeUrlLauncher platform;
    SupportContact contact = SupportContact::defaults();
    contact.phones[0] = QStringLiteral("+44 20 7946 0321");
    FakeShellSettings settings;
    ThemeService theme(&settings);
    HelpScreenState help(contact, &theme);

    // Rows follow the order of contactLines(): 0 to 2 are the phones, 3 is the mail and 4 the
    // website.
    help.openContact(0);
    help.openContact(4);
    ASSERT_TRUE(waitUntil([&] { return platform.launched.size() == 2; }));
    EXPECT_EQ(platform.launched[0], QUrl(QStringLiteral("tel:+442079460321")));
    EXPECT_EQ(platform.launched[1], QUrl(contact.website));

    platform.able = false;
    // Nobody awaits the task behind a row, so its error surfaces as an UNCAUGHT ERROR line in the
    // startup log, which is what the wait looks for.
    help.openContact(3);
    ASSERT_TRUE(waitUntil([&] { return readTextFile(startupLogPath()).contains(QStringLiteral("UNCAUGHT ERROR")); }));
    const QStringList lines = readTextFile(startupLogPath()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("UNCAUGHT ERROR: Could not launch email client"));
    EXPECT_EQ(platform.launched.size(), 2);
}

TEST_F(ContactRowTest, TheSelectorsContactRowsAreWebMailAndPhonesWithoutBlanksAndEachOpensItsLink)
{
    FakeUrlLauncher platform;
    SupportContact contact = SupportContact::defaults();
    contact.website = QStringLiteral("https://support.example.org/help");
    contact.email = QStringLiteral("help@example.org");
    contact.phones = {QStringLiteral("+44 20 7946 0321"), QStringLiteral("+1 555 0100"), QStringLiteral("+49 30 1234")};
    // launchSupportEmail() takes no address and uses the one set here, so it must match
    // contact.email for the mail row to open what it shows.
    UrlLauncherUtil::setSupportEmail(contact.email);
    ContactInfoState info(contact);

    QStringList texts;
    QStringList icons;
    for (const QVariant &row : info.rows()) {
        texts << row.toMap().value(QStringLiteral("text")).toString();
        icons << row.toMap().value(QStringLiteral("icon")).toString();
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("https://support.example.org/help"), QStringLiteral("help@example.org"),
                                  QStringLiteral("+442079460321"), QStringLiteral("+15550100"), QStringLiteral("+49301234")}));
    EXPECT_EQ(icons, (QStringList{QStringLiteral("language"), QStringLiteral("email"), QStringLiteral("phone"),
                                  QStringLiteral("phone"), QStringLiteral("phone")}));

    // Here the website is row 0, the mail row 1 and the phones rows 2 to 4, unlike the help
    // screen, which starts with the phones.
    for (int row = 0; row < 5; ++row)
        info.open(row);
    info.open(5); // no such row: nothing
    ASSERT_TRUE(waitUntil([&] { return platform.launched.size() == 5; }));
    EXPECT_EQ(platform.launched[0], QUrl(contact.website));
    EXPECT_EQ(platform.launched[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(platform.launched[1].path(), contact.email);
    EXPECT_EQ(platform.launched[2], QUrl(QStringLiteral("tel:+442079460321")));
    EXPECT_EQ(platform.launched[4], QUrl(QStringLiteral("tel:+49301234")));
    // Handles events still queued, so that a late launch from the nonexistent row 5 would show up
    // as a sixth entry before the count is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(platform.launched.size(), 5);
}
