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

// The first line of "<file>.held": the mark, the count of entries missing, the system's error
// number of the failure, and the length of each held entry that follows.
constexpr char kHeldMark[] = "tarvex-held";

QByteArray heldHeader(qint64 missing, int error, const std::vector<QByteArray> &held)
{
    QByteArray header = QByteArray(kHeldMark) + ' ' + QByteArray::number(missing) + ' ' + QByteArray::number(error);
    for (const QByteArray &entry : held)
        header += ' ' + QByteArray::number(entry.size());
    return header + '\n';
}

// Writes all of `bytes` at `offset`, errno kept.
bool writeAt(int fd, const QByteArray &bytes, off_t offset)
{
    const int saved = errno;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), offset + written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    errno = saved;
    return written == bytes.size();
}

QString entriesText(qint64 count, const QString &kind)
{
    return count == 1 ? QStringLiteral("1 %1 entry").arg(kind) : QStringLiteral("%1 %2 entries").arg(count).arg(kind);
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
    m_held.clear();
    m_heldWritten = false;
}

void LogFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_heldFd >= 0)
        ::close(m_heldFd);
    m_heldFd = -1;
    m_heldRoom = 0;
}

LogFile::Outcome LogFile::append(const std::vector<Entry> &entries)
{
    Outcome outcome;
    if (m_path.isEmpty() || entries.empty())
        return outcome;
    const auto fail = [&](const Entry &entry) {
        ++outcome.dropped;
        outcome.error = errno;
        m_missingError = errno;
        if (entry.hold)
            m_held.push_back(entry.bytes);
        else
            ++m_missing;
        if (!m_failing)
            outcome.startsFailing = true;
        m_failing = true;
    };
    if (m_fd < 0 && !open()) {
        for (const Entry &entry : entries)
            fail(entry);
        keepHeld();
        return outcome;
    }
    // The entries preceded by what is missing and held before them, in one write.
    const auto writeNoted = [&](const QByteArray &bytes) {
        const bool late = m_missing > 0 || !m_held.empty();
        if (!writeWhole(late ? lateText() + bytes : bytes))
            return false;
        m_missing = 0;
        m_held.clear();
        m_failing = false;
        if (m_heldWritten && writeAt(m_heldFd, heldHeader(0, 0, {}), 0))
            m_heldWritten = false;
        return true;
    };
    // The whole batch in one write (a shot's entries cost one system call); when that fails,
    // entry by entry, so that as many whole entries as still fit are kept.
    if (entries.size() > 1) {
        QByteArray batch;
        qsizetype size = 0;
        for (const Entry &entry : entries)
            size += entry.bytes.size();
        batch.reserve(size);
        for (const Entry &entry : entries)
            batch += entry.bytes;
        if (writeNoted(batch))
            return outcome;
    }
    for (const Entry &entry : entries)
        if (!writeNoted(entry.bytes))
            fail(entry);
    if (outcome.dropped > 0)
        keepHeld();
    return outcome;
}

bool LogFile::open()
{
    // Read and write: the end of the file is read to find a cut line.
    m_fd = PrivateFiles::openDescriptor(m_path, O_RDWR | O_APPEND);
    if (m_fd < 0)
        return false;
    cutBackToLastWholeLine();
    openHeld();
    return true;
}

void LogFile::openHeld()
{
    m_heldFd = PrivateFiles::openDescriptor(m_path + QStringLiteral(".held"), O_RDWR);
    if (m_heldFd < 0)
        return;
    struct stat info {};
    if (::fstat(m_heldFd, &info) != 0)
        return;
    QByteArray record(qsizetype(std::min<qint64>(info.st_size, kHeldFileBytes)), '\0');
    if (!record.isEmpty() && ::pread(m_heldFd, record.data(), size_t(record.size()), 0) == ssize_t(record.size())) {
        const qsizetype end = record.indexOf('\n');
        const QList<QByteArray> fields = record.left(end).split(' ');
        bool whole = end > 0 && fields.size() >= 3 && fields[0] == kHeldMark;
        qint64 missing = 0;
        int error = 0;
        std::vector<QByteArray> held;
        if (whole) {
            bool read = false;
            missing = fields[1].toLongLong(&read);
            whole = read && missing >= 0;
            error = fields[2].toInt(&read);
            whole = whole && read;
        }
        for (qsizetype at = end + 1, i = 3; whole && i < fields.size(); ++i) {
            bool read = false;
            const qsizetype length = fields[i].toLongLong(&read);
            whole = read && length > 0 && at + length <= record.size();
            if (whole)
                held.push_back(record.mid(at, length));
            at += length;
        }
        if (whole && (missing > 0 || !held.empty())) {
            // What an earlier run could not write comes before what this one could not.
            m_missing += missing;
            if (m_missingError == 0)
                m_missingError = error;
            held.insert(held.end(), m_held.begin(), m_held.end());
            m_held = std::move(held);
            m_heldWritten = true;
        }
    }
    // Its room, taken while the disk has some: what it keeps later overwrites it in place.
    static const QByteArray zeros(4096, '\0');
    for (off_t size = info.st_size; size < kHeldFileBytes;) {
        const QByteArray piece = zeros.left(qsizetype(std::min<off_t>(zeros.size(), kHeldFileBytes - size)));
        if (!writeAt(m_heldFd, piece, size))
            break;
        size += piece.size();
    }
    m_heldRoom = ::fstat(m_heldFd, &info) == 0 ? std::min<qint64>(info.st_size, kHeldFileBytes) : 0;
}

void LogFile::keepHeld()
{
    // The record of `held` and `missing`; the oldest held entries that would make it longer than
    // `room` are counted as missing instead.
    const auto record = [this](std::vector<QByteArray> &held, qint64 &missing, qint64 room) {
        for (;;) {
            QByteArray bytes = heldHeader(missing, m_missingError, held);
            for (const QByteArray &entry : held)
                bytes += entry;
            if (bytes.size() <= room || held.empty())
                return bytes;
            held.erase(held.begin());
            ++missing;
        }
    };
    record(m_held, m_missing, kHeldFileBytes);
    if (m_heldFd < 0)
        return;
    std::vector<QByteArray> held = m_held;
    qint64 missing = m_missing;
    const QByteArray bytes = record(held, missing, m_heldRoom);
    if (bytes.size() <= m_heldRoom && writeAt(m_heldFd, bytes, 0))
        m_heldWritten = true;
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

QByteArray LogFile::lateText() const
{
    const QString error = qt_error_string(m_missingError);
    QByteArray text;
    if (m_missing > 0)
        text += logEntryText(QStringLiteral("%1 could not be written to this file (%2) and %3 missing here")
                                 .arg(entriesText(m_missing, QStringLiteral("log")),
                                      error, m_missing == 1 ? QStringLiteral("is") : QStringLiteral("are")),
                             {.level = LogLevel::warning})
                    .toUtf8();
    if (!m_held.empty()) {
        const bool one = m_held.size() == 1;
        text += logEntryText(QStringLiteral("%1 could not be written to this file (%2) when %3 logged and %4 here")
                                 .arg(entriesText(qint64(m_held.size()), QStringLiteral("error")), error,
                                      one ? QStringLiteral("it was") : QStringLiteral("they were"),
                                      one ? QStringLiteral("follows") : QStringLiteral("follow")),
                             {.level = LogLevel::warning})
                    .toUtf8();
        for (const QByteArray &entry : m_held)
            text += entry;
    }
    return text;
}
