/*
 * Opens a path without blocking, checks kind and size on that same descriptor, then hands it to a
 * QFile that reads the content in one go. Failures throw Refused with the bare file name, not the
 * whole path.
 */
#include "core/regular_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

QString kindText(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

} // namespace

QByteArray read(const QString &path, qint64 maxBytes)
{
    const QString name = QFileInfo(path).fileName();
    // O_NONBLOCK: opening a named pipe returns at once instead of waiting for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Refused(QStringLiteral("Cannot read %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat facts {};
    // When fstat fails, the struct is still zeroed and kindText falls through to its general
    // wording.
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        const QString kind = kindText(facts.st_mode);
        ::close(fd);
        throw Refused(QStringLiteral("%1 is %2, not a file that can be imported").arg(name, kind));
    }
    // A file of exactly maxBytes passes.
    if (facts.st_size > maxBytes) {
        ::close(fd);
        throw Refused(QStringLiteral("%1 is larger than %2 MB").arg(name).arg(maxBytes / (1024 * 1024)));
    }
    QFile file;
    // With AutoCloseHandle the QFile closes the descriptor when it goes out of scope, also on the
    // throw after readAll.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Refused(QStringLiteral("Cannot read %1: %2").arg(name, file.errorString()));
    }
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got without reporting a failure, so error() tells a broken read
    // from a short or empty file.
    if (file.error() != QFileDevice::NoError)
        throw Refused(QStringLiteral("Cannot read %1: %2").arg(name, file.errorString()));
    return bytes;
}

} // namespace RegularFile
