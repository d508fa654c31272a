/*
 * Creates and narrows files and folders: on Unix, narrow() strips group and other rights by path,
 * and openDescriptor() does so on an open descriptor, which open() then wraps in a stdio stream.
 * Whole-file writes go through QSaveFile instead, and copy() feeds them the bytes
 * RegularFile::read returns. The path helpers report failure as false, the openers as -1 or null,
 * the writers by throwing.
 */
#include "core/private_files.h"

#include "core/regular_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace PrivateFiles {

namespace {

#ifdef Q_OS_UNIX
constexpr mode_t kFileMode = 0600;

bool narrow(const QByteArray &native)
{
    struct stat info {};
    // lstat looks at a link itself rather than its target; a path that does not exist counts as
    // success.
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT;
    if (S_ISLNK(info.st_mode))
        return true; // a link's own permissions mean nothing; its target is not ours to change
    // Only the group's and the others' rights go: the owner's stay as they are, so a file made
    // read-only on purpose stays read-only.
    if ((info.st_mode & 077) == 0)
        return true;
    // The mask turns 0644 into 0600 and 0755 into 0700; setuid, setgid and sticky bits stay in the
    // requested mode.
    return ::chmod(native.constData(), info.st_mode & 07700) == 0;
}
#endif

} // namespace

bool ensureFolder(const QString &path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    return restrict(path);
}

bool restrict(const QString &path)
{
#ifdef Q_OS_UNIX
    return narrow(QFile::encodeName(path));
#else
    Q_UNUSED(path);
    return true;
#endif
}

void restrictTree(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    restrict(folder);
    // Without Hidden, dot files would be passed over and keep their wide permissions.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        restrict(entries.next());
}

bool prepareFile(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, kFileMode);
    // A file set to 0400 can refuse writing and still be narrowed; exists() is needed because
    // narrow() also returns true for a missing path.
    if (fd < 0)
        return narrow(native) && QFile::exists(path);
    ::close(fd);
    return narrow(native);
#else
    QFile file(path);
    return file.open(QIODevice::Append);
#endif
}

int openDescriptor(const QString &path, int flags)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CREAT | O_CLOEXEC, kFileMode);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0)
        ::fchmod(fd, info.st_mode & 07700); // an existing file keeps its old permissions otherwise
    return fd;
#else
    Q_UNUSED(path);
    Q_UNUSED(flags);
    errno = ENOSYS;
    return -1;
#endif
}

std::FILE *open(const QString &path, const char *mode)
{
#ifdef Q_OS_UNIX
    const bool append = std::strchr(mode, 'a') != nullptr;
    const int fd = openDescriptor(path, O_WRONLY | (append ? O_APPEND : O_TRUNC));
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor, and the caller's fclose closes both.
    std::FILE *file = ::fdopen(fd, mode);
    if (!file)
        ::close(fd);
    return file;
#else
    return std::fopen(QFile::encodeName(path).constData(), mode);
#endif
}

void writeWhole(const QString &path, const std::function<void(QIODevice &)> &writeContent)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
    // Comes before writeContent so that no content sits in the temporary file under wider rights.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::runtime_error(QStringLiteral("Cannot restrict %1 to its owner").arg(path).toStdString());
    // An exception from here skips commit(), and QSaveFile's destructor then discards the
    // temporary file.
    writeContent(file);
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    writeWhole(path, [&bytes](QIODevice &device) {
        if (device.write(bytes) != bytes.size())
            throw std::runtime_error(device.errorString().toStdString());
    });
}

void copy(const QString &from, const QString &to, qint64 maxBytes)
{
    // The source is read in full before the target is opened, so a refused source leaves `to`
    // untouched.
    writeWhole(to, RegularFile::read(from, maxBytes));
}

} // namespace PrivateFiles
