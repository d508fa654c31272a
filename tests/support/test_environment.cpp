#include "test_environment.h"

#include "core/app_logger.h"
#include "core/startup_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool setFileWritable(const QString &path, bool writable)
{
    const QByteArray native = QFile::encodeName(path);
    if (::geteuid() != 0) {
        const bool folder = QFileInfo(path).isDir();
        return ::chmod(native.constData(), writable ? (folder ? 0700 : 0600) : (folder ? 0500 : 0400)) == 0;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = writable ? flags & ~FS_IMMUTABLE_FL : flags | FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
