/*
 * Copies the manifest and the image out of the program's Qt resources into a folder, then reads
 * the image back from there, so the caller gets the bytes as placed.
 */
#include "firmware_release.h"

#include <QDir>
#include <QFile>

namespace firmware_release {

QByteArray place(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return {};
    for (const char *name : {"manifest.json", "tarvex-target-1.1.0.bin"}) {
        const QString target = QDir(folder).filePath(QString::fromLatin1(name));
        // QFile::copy does not overwrite, so a file left from before must go first.
        QFile::remove(target);
        if (!QFile::copy(QStringLiteral(":/TarvexTests/firmware/") + QString::fromLatin1(name), target))
            return {};
        // Copies out of the resources are read-only; a test may overwrite them.
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QFile image(QDir(folder).filePath(QStringLiteral("tarvex-target-1.1.0.bin")));
    return image.open(QIODevice::ReadOnly) ? image.readAll() : QByteArray();
}

} // namespace firmware_release
