#include "data/database_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What the holder writes: its process number, the name of its executable (as QLockFile compares
// it with the name of the process that has the number) and its host.
QByteArray holderLines()
{
    const QString executable = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
    return QByteArray::number(qint64(::getpid())) + '\n' + executable.toUtf8() + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n';
}

bool writeWhole(int fd, const QByteArray &bytes)
{
    if (::ftruncate(fd, 0) != 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), off_t(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// The descriptor and the path name the same file: a holder that released the lock between our
// open and our flock removed the file we hold, and the next instance would make a new one.
bool stillNamed(int fd, const QByteArray &path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
           && held.st_ino == named.st_ino;
}

} // namespace

DatabaseLock::DatabaseLock(QString path) : m_path(std::move(path)) {}

DatabaseLock::~DatabaseLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no one takes a file that is about to go.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

DatabaseLock::Outcome DatabaseLock::tryLock()
{
    if (m_fd >= 0)
        return Outcome::taken;
    m_error.clear();
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_error = systemError(errno);
            return Outcome::failed;
        }
        int rc;
        do
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Outcome::heldByAnother;
            m_error = systemError(error);
            return Outcome::failed;
        }
        if (!stillNamed(fd, path)) {
            ::close(fd);
            continue;
        }
        if (!writeWhole(fd, holderLines())) {
            m_error = systemError(errno);
            ::unlink(path.constData());
            ::close(fd);
            return Outcome::failed;
        }
        m_fd = fd;
        return Outcome::taken;
    }
    m_error = QStringLiteral("the lock file was replaced while it was being taken");
    return Outcome::failed;
}

qint64 DatabaseLock::holder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    qint64 pid = 0;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
    } else if (errno == EWOULDBLOCK) {
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        bool ok = false;
        const qint64 read = n > 0 ? QByteArray(text, int(n)).split('\n').constFirst().trimmed().toLongLong(&ok) : 0;
        pid = ok && read > 0 ? read : -1;
    }
    ::close(fd);
    return pid;
}
