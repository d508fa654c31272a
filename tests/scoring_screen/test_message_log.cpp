// The message log model (limit, masking, publishing, closing) and the data-activity indicator.

#include "scoring_screen/message_log.h"
#include "core/clock.h"
#include "ip_mask_cases.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// Checks the message log both as a list model and as a source of published lines. The tests that
// look at signals attach a collector or spy first, feed messages in, and then compare the kept
// rows with what was emitted. Keeping and publishing are separate results, since a closed log
// still keeps a line. The last test drives the data indicator on a virtual clock, so its limits
// are checked to the millisecond.
TEST(MessageLog, KeepsTheNewestThousandLinesByRemovingTheOldestRowNeverResetting)
{
    MessageLog log;
    QStringList published;
    QObject::connect(&log, &MessageLog::lineAdded, [&](const QString &line) { published << line; });
    QSignalSpy resets(&log, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&log, &QAbstractItemModel::rowsRemoved);
    QSignalSpy counts(&log, &MessageLog::countChanged);

    for (int i = 1; i <= MessageLog::kMaxLines + 1; ++i)
        log.addMessage(QStringLiteral("line %1").arg(i));

    EXPECT_EQ(log.rowCount(), MessageLog::kMaxLines);
    EXPECT_EQ(log.messages().first(), QStringLiteral("line 2"));
    EXPECT_EQ(log.data(log.index(MessageLog::kMaxLines - 1), MessageLog::TextRole).toString(), QStringLiteral("line 1001"));
    EXPECT_EQ(published.size(), MessageLog::kMaxLines + 1) << "every line is published, also the one that pushed another out";
    EXPECT_EQ(resets.count(), 0);
    // The loop adds 1001 lines, so exactly one row has to leave. Argument 1 of rowsRemoved is the
    // first removed row, and 0 means the oldest line went.
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.first().at(1).toInt(), 0);
    EXPECT_EQ(counts.count(), MessageLog::kMaxLines) << "the count stays at 1000 when a line pushes one out";
}

TEST(MessageLog, KeepsAndPublishesEveryLineMaskedByTheOneAddressRule)
{
    MessageLog log;
    QStringList published;
    QObject::connect(&log, &MessageLog::lineAdded, [&](const QString &line) { published << line; });
    for (const IpMaskCase &c : kIpMaskCases) {
        log.addMessage(QString::fromUtf8(c.text));
        EXPECT_EQ(log.messages().last(), QString::fromUtf8(c.masked)) << c.text << ": " << c.why;
        ASSERT_FALSE(published.isEmpty());
        EXPECT_EQ(published.last(), QString::fromUtf8(c.masked)) << "published as kept: " << c.text;
    }
}

TEST(MessageLog, AfterClosingNoLineIsPublished)
{
    MessageLog log;
    QSignalSpy published(&log, &MessageLog::lineAdded);
    log.addMessage(QStringLiteral("before"));
    log.close();
    log.addMessage(QStringLiteral("after"));
    EXPECT_EQ(published.count(), 1);
    // Closing ends only the publishing: the line added afterwards is still kept, which makes two.
    EXPECT_EQ(log.count(), 2);
}

TEST(MessageLog, TheDataIndicatorGoesDark300msAfterTheLastTrafficAndStaysDarkWhileTheLinkIsDown)
{
    ScopedVirtualClock clock;
    MessageLog log;
    log.flashDataIndicator();
    EXPECT_FALSE(log.isDataActive()) << "no indicator while disconnected";

    log.setLinkUp(true);
    log.flashDataIndicator();
    EXPECT_TRUE(log.isDataActive());
    clock->advance(MessageLog::kDataIndicatorMs - 1);
    log.flashDataIndicator(); // traffic keeps it lit
    // The second flash restarts the full period. By now 2 * kDataIndicatorMs - 2 ms have passed
    // since the first flash, so a period counted from there would already have ended.
    clock->advance(MessageLog::kDataIndicatorMs - 1);
    EXPECT_TRUE(log.isDataActive());
    clock->advance(1);
    EXPECT_FALSE(log.isDataActive());
}
