#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Reading a file a user picked, or one found in a folder others may write to. Only a regular file
// is read: opening a named pipe for reading waits for a writer, and a device or a socket never
// ends, so anything else is refused before a read starts. The file is opened without waiting and
// its kind taken from the open file itself, so a name swapped after a look cannot slip through.
namespace RegularFile {

// The file cannot be read as a regular file; the text says why, in the user's words.
class Refused : public std::runtime_error
{
public:
    explicit Refused(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// The whole content of the regular file at `path`, at most `maxBytes` long. Raises Refused for a
// missing or unreadable file, a folder, a named pipe, a device, a socket, or one that is too large.
QByteArray read(const QString &path, qint64 maxBytes);

} // namespace RegularFile
