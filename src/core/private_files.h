#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <functional>

class QIODevice;

// The application's own files hold players' personal data (birth dates, e-mail addresses, phone
// numbers, PIN hashes) and its logs: no other account of the computer may read them. The folders
// the application keeps them in are made 0700 and the files 0600, and files and folders an older
// version left wider are narrowed to that. Where the file system has no such permissions these
// calls do nothing and report success.
namespace PrivateFiles {

// Makes the folder (and any missing folder above it) and narrows the folder itself to its owner.
// False when it cannot be made or narrowed.
bool ensureFolder(const QString &path);
// Takes every right of the group and the others from an existing file or folder (the owner's
// rights stay: a read-only file stays read-only); true for a missing path.
bool restrict(const QString &path);
// Narrows the folder and everything below it (links are not followed).
void restrictTree(const QString &folder);
// Makes an empty file with owner-only permissions when none exists, else narrows the existing one.
// False when it can be neither made nor narrowed.
bool prepareFile(const QString &path);
// std::fopen for a file of this user alone: a new file is made 0600, an existing one is narrowed.
// Modes "ab" and "wb"; null on failure, with errno set.
std::FILE *open(const QString &path, const char *mode);
// ::open for a file of this user alone, as `open` above: `flags` as ::open takes them (O_CREAT and
// O_CLOEXEC are added). The descriptor, or -1 with errno set.
int openDescriptor(const QString &path, int flags);
// Writes a file only its owner can read (0600) through a temporary file renamed into place: a
// failed or killed write leaves the file that was there before. `writeContent` writes the content
// to the device it is given and raises on failure; a failure raises std::runtime_error.
void writeWhole(const QString &path, const std::function<void(QIODevice &)> &writeContent);
void writeWhole(const QString &path, const QByteArray &bytes);
// Copies the regular file `from` (at most `maxBytes`) to an owner-only `to`, replacing a file
// there; raises std::runtime_error (RegularFile::Refused for a source that cannot be read).
void copy(const QString &from, const QString &to, qint64 maxBytes);

} // namespace PrivateFiles
