// Qt's messages as the application routes them: debug and info lines to app.log alone, warnings
// and errors to app.log and standard error, each text once on standard error; the logger's own
// mirror of its entries to standard error alone.

#include "core/app_logger.h"
#include "core/log_category.h"
#include "core/message_routing.h"
#include "test_environment.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

Q_LOGGING_CATEGORY(lcRoutingTest, "tarvex.routingtest", QtDebugMsg)

class MessageRoutingTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_standardError.emplace();
        m_previous = qInstallMessageHandler(nullptr);
        routeQtMessages();
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        m_standardError.reset();
        TempHomeTest::TearDown();
    }

    std::string standardError() const { return m_standardError->text().toStdString(); }
    QString appLog()
    {
        AppLogger::waitForPendingWrites();
        return readTextFile(documentsPath() + QStringLiteral("/app.log"));
    }

private:
    std::optional<StandardErrorCapture> m_standardError;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

TEST_F(MessageRoutingTest, InfoGoesToTheLogAloneAndEachWarningOnceToStandardError)
{
    qCDebug(lcRoutingTest) << "a debug line";
    qCInfo(lcRoutingTest) << "an info line";
    qInfo() << "an uncategorised info line";
    for (int shot = 0; shot < 3; ++shot) {
        qWarning() << "a warning at every shot";
        qCCritical(lcRoutingTest) << "an error at every shot";
    }
    qCWarning(lcRoutingTest) << "another warning";

    EXPECT_EQ(standardError(), "a warning at every shot\n"
                                             "tarvex.routingtest: an error at every shot\n"
                                             "tarvex.routingtest: another warning\n");
    const QString log = appLog();
    EXPECT_EQ(log.count(QStringLiteral("[tarvex.routingtest] [DEBUG] a debug line\n")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("[tarvex.routingtest] [INFO] an info line\n")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[APP] [INFO] an uncategorised info line\n")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[APP] [WARNING] a warning at every shot\n")), 3);
    EXPECT_EQ(log.count(QStringLiteral("[tarvex.routingtest] [ERROR] an error at every shot\n")), 3);
    EXPECT_EQ(log.count(QStringLiteral("[tarvex.routingtest] [WARNING] another warning\n")), 1);
}

// The logger mirrors each entry on tarvex.core at debug: shown where it is switched on, never
// written back into the log (which would double every entry, and loop on a failing write).
TEST_F(MessageRoutingTest, TheLoggersOwnMirrorGoesToStandardErrorAlone)
{
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.core.debug=true"));
    AppLogger::log(QStringLiteral("an entry"), {.tag = QStringLiteral("MAIN")});
    qCInfo(lcRoutingTest) << "a routed line";

    const QString log = appLog();
    EXPECT_EQ(log.count(QStringLiteral("an entry")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("a routed line")), 1) << log.toStdString();
    // Both mirrors, the routed line's as Qt writes a message said inside a handler.
    EXPECT_EQ(standardError(), "tarvex.core: MAIN 100 an entry\n"
                                             "tarvex.routingtest 100 a routed line\n");
}
