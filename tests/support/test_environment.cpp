#include "test_environment.h"

#include "core/app_logger.h"
#include "core/startup_log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

void TempHomeTest::SetUp()
{
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", m_home->path().toUtf8());
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        qunsetenv(var);
    QDir(m_home->path()).mkpath(QStringLiteral("Documents"));
    AppLogger::resetForTesting();
    closeStartupLog();
}

void TempHomeTest::TearDown()
{
    AppLogger::waitForPendingWrites();
    AppLogger::resetForTesting();
    closeStartupLog();
    qputenv("HOME", m_oldHome);
    m_home.reset();
}

QString TempHomeTest::homePath() const
{
    return m_home->path();
}

QString TempHomeTest::documentsPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString TempHomeTest::appDataPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
