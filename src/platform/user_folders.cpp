/*
 * Derives a downloads folder from the environment passed in and prepares a private temporary
 * folder. The latter creates first and inspects afterwards, so a new folder and one left from an
 * earlier run pass the same checks.
 */
#include "platform/user_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

std::optional<QString> downloadsFolderFromEnvironment(const QProcessEnvironment &environment)
{
    QString home;
    // Presence decides, not content: a HOME that is set but empty still wins over USERPROFILE.
    if (environment.contains(QStringLiteral("HOME")))
        home = environment.value(QStringLiteral("HOME"));
    else if (environment.contains(QStringLiteral("USERPROFILE")))
        home = environment.value(QStringLiteral("USERPROFILE"));
    else
        return std::nullopt;
    const QString candidate = home + QStringLiteral("/Downloads");
    if (!QFileInfo(candidate).isDir())
        return std::nullopt;
    return candidate;
}

QString ensurePrivateTempFolder(const QString &base)
{
    const QString root = base.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation) : base;
    if (root.isEmpty())
        throw std::runtime_error("There is no temporary folder");
#ifdef Q_OS_UNIX
    // The user id keeps users who share one temporary location apart: id 1000 gets "tarvex-1000".
    const QString path = QDir(root).filePath(QStringLiteral("tarvex-") + QString::number(getuid()));
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is let through because the checks below decide whether the existing entry will do.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error(("Could not create " + path + ": " + QString::fromLocal8Bit(strerror(errno))).toStdString());
    struct stat info {};
    // lstat does not follow links, so a link to a folder fails here as well.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw std::runtime_error(("Not a folder: " + path).toStdString());
    if (info.st_uid != getuid())
        throw std::runtime_error(("The folder " + path + " belongs to another user").toStdString());
    // The mask picks the group and other bits: 0755 leaves 055 and is narrowed, while 0700 leaves
    // 0 and needs no chmod.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        throw std::runtime_error(("Could not restrict " + path).toStdString());
    return path;
#else
    // The temporary location is already the user's own on this platform.
    const QString path = QDir(root).filePath(QStringLiteral("tarvex"));
    if (!QDir().mkpath(path))
        throw std::runtime_error(("Could not create " + path).toStdString());
    return path;
#endif
}
