#include "core/log_file.h"

#include "core/app_logger.h"
#include "core/private_files.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Cuts the file to `size` bytes, errno kept; should it fail, the next open cuts the line.
void cutTo(int fd, off_t size)
{
    const int saved = errno;
    const int result = ::ftruncate(fd, size);
    Q_UNUSED(result);
    errno = saved;
}

} // namespace

LogFile::~LogFile()
{
    close();
}

void LogFile::setPath(const QString &path)
{
    close();
    m_path = path;
    m_missing = 0;
    m_failing = false;
}

void LogFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

LogFile::Outcome LogFile::append(const std::vector<QByteArray> &entries)
{
    Outcome outcome;
    if (m_path.isEmpty() || entries.empty())
        return outcome;
    const auto fail = [&](qint64 count) {
        outcome.dropped += count;
        outcome.error = errno;
        m_missing += count;
        m_missingError = errno;
        if (!m_failing)
            outcome.startsFailing = true;
        m_failing = true;
    };
    if (m_fd < 0 && !open()) {
        fail(qint64(entries.size()));
        return outcome;
    }
    // The entries preceded by the note of those missing before them, in one write.
    const auto writeNoted = [&](const QByteArray &bytes) {
        if (!writeWhole(m_missing > 0 ? missingEntriesNote() + bytes : bytes))
            return false;
        m_missing = 0;
        m_failing = false;
        return true;
    };
    // The whole batch in one write (a shot's entries cost one system call); when that fails,
    // entry by entry, so that as many whole entries as still fit are kept.
    if (entries.size() > 1) {
        QByteArray batch;
        qsizetype size = 0;
        for (const QByteArray &entry : entries)
            size += entry.size();
        batch.reserve(size);
        for (const QByteArray &entry : entries)
            batch += entry;
        if (writeNoted(batch))
            return outcome;
    }
    for (const QByteArray &entry : entries)
        if (!writeNoted(entry))
            fail(1);
    return outcome;
}

bool LogFile::open()
{
    // Read and write: the end of the file is read to find a cut line.
    m_fd = PrivateFiles::openDescriptor(m_path, O_RDWR | O_APPEND);
    if (m_fd < 0)
        return false;
    cutBackToLastWholeLine();
    return true;
}

void LogFile::cutBackToLastWholeLine()
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || info.st_size == 0)
        return;
    char last = 0;
    if (::pread(m_fd, &last, 1, info.st_size - 1) != 1 || last == '\n')
        return;
    char buffer[4096];
    const off_t floor = std::max<off_t>(0, info.st_size - kLongestCut);
    for (off_t end = info.st_size; end > floor;) {
        const off_t start = std::max<off_t>(floor, end - off_t(sizeof buffer));
        if (::pread(m_fd, buffer, size_t(end - start), start) != ssize_t(end - start))
            return;
        for (off_t i = end - start - 1; i >= 0; --i) {
            if (buffer[i] == '\n') {
                cutTo(m_fd, start + i + 1);
                return;
            }
        }
        end = start;
    }
    if (floor == 0) {
        cutTo(m_fd, 0);
        return;
    }
    // No line of ours is that long: whatever the file holds, it is not cut; the next entry starts
    // a line of its own all the same.
    writeWhole(QByteArrayLiteral("\n"));
}

bool LogFile::writeWhole(const QByteArray &bytes)
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        return false;
    const off_t before = info.st_size;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0) {
            written += n;
            continue;
        }
        const int error = n < 0 ? errno : EIO;
        // What part of it reached the file goes again; not when another writer appended
        // meanwhile (its entry would be cut).
        if (written > 0 && ::fstat(m_fd, &info) == 0 && info.st_size == before + written)
            cutTo(m_fd, before);
        errno = error;
        return false;
    }
    return true;
}

QByteArray LogFile::missingEntriesNote() const
{
    const QString count = m_missing == 1 ? QStringLiteral("1 log entry") : QStringLiteral("%1 log entries").arg(m_missing);
    return logEntryText(QStringLiteral("%1 could not be written to this file (%2) and %3 missing here")
                            .arg(count, qt_error_string(m_missingError), m_missing == 1 ? QStringLiteral("is")
                                                                                        : QStringLiteral("are")),
                        {.level = LogLevel::warning})
        .toUtf8();
}
