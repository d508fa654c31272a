/*
 * Formats log entries on the calling thread and has one background thread append them to an
 * application log and a session log. log() feeds the first and trackSession() feeds both; each
 * also sends a line to the developer diagnostic channel and calls initialize() before it queues,
 * so the paths are normally set by the first entry. The LogWriter's queue, counters and paths are
 * shared under its mutex, while its file objects belong to the writer thread.
 */
#include "core/app_logger.h"

#include "core/log_category.h"
#include "core/log_file.h"
#include "core/private_files.h"
#include "core/secret_redaction.h"
#include "core/text_format.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace {

void diagnostic(const QString &source, int level, const QString &message)
{
    qCDebug(lcCore).noquote() << source << level << message;
}

// Appends entries in issue order on one thread of its own; each entry is written whole or not at
// all (LogFile).
class LogWriter
{
public:
    LogWriter() : m_thread([this] { run(); }) {}
    // The flag is set under the mutex so the writer cannot miss it between testing its condition
    // and going to sleep. run() returns only once the queue is empty, so the join also waits for
    // entries already queued.
    ~LogWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // Only records the paths: the files are in use on the writer thread, which takes the new paths
    // over before its next batch. Nothing is woken, as without entries there is nothing to write.
    void setPaths(const QString &app, const QString &session)
    {
        std::lock_guard lock(m_mutex);
        m_appPath = app;
        m_sessionPath = session;
        m_reopen = true;
    }

    QString path(LogFile::Kind file)
    {
        std::lock_guard lock(m_mutex);
        return file == LogFile::Kind::app ? m_appPath : m_sessionPath;
    }

    // Only a sleeping writer is woken: one busy with a batch takes the entry when it looks at the
    // queue again, and a shot's several entries cost the UI thread one wake, not one each.
    // `hold`: an error's entry, held when the file refuses it (LogFile).
    void enqueue(LogFile::Kind file, QByteArray entry, bool hold = false)
    {
        bool wake = false;
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back({file, {std::move(entry), hold}});
            ++m_issued;
            // Clearing the flag here, not in the writer, is what saves wakes: of three entries
            // queued in a row to a sleeping writer, the first reads true and notifies, the other
            // two read false.
            wake = m_writerAsleep;
            m_writerAsleep = false;
        }
        if (wake)
            m_wake.notify_one();
    }

    void waitIdle()
    {
        std::unique_lock lock(m_mutex);
        // The target is fixed at the call, so entries queued later by other threads cannot prolong
        // the wait. With 12 issued and 9 done, it returns once m_done reaches 12.
        const quint64 target = m_issued;
        m_idle.wait(lock, [&] { return m_done >= target; });
    }

    void reset()
    {
        // Entries already queued go to the old paths first. The lock is taken only afterwards
        // because waitIdle() locks the same non-recursive mutex.
        waitIdle();
        std::lock_guard lock(m_mutex);
        m_appPath.clear();
        m_sessionPath.clear();
        m_reopen = true;
    }

private:
    struct Job
    {
        LogFile::Kind file;
        LogFile::Entry entry;
    };

    // The mutex is held throughout except while a batch is being written, so callers that log
    // never wait for the disk.
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // The condition also records whether the writer is about to sleep. It runs under the
            // mutex, so enqueue() sees either an awake writer that will look at the queue again or
            // a sleeping one it must notify.
            m_wake.wait(lock, [&] {
                m_writerAsleep = !m_stopping && m_queue.empty();
                return !m_writerAsleep;
            });
            // Stopping alone is not enough to leave: what is still queued is written first.
            if (m_queue.empty() && m_stopping)
                return;
            // Done under the same lock as the swap below, so entries queued after setPaths()
            // cannot be written to the former paths.
            if (m_reopen) {
                m_app.setPath(m_appPath);
                m_session.setPath(m_sessionPath);
                m_reopen = false;
            }
            std::deque<Job> batch;
            batch.swap(m_queue);
            lock.unlock();

            // Splitting the batch lets each file be appended to in one call and keeps the issue
            // order within each file.
            std::vector<LogFile::Entry> app;
            std::vector<LogFile::Entry> session;
            for (Job &job : batch)
                (job.file == LogFile::Kind::app ? app : session).push_back(std::move(job.entry));
            report(m_session, m_session.append(session));
            report(m_app, m_app.append(app));

            lock.lock();
            // Dropped entries count as done too; otherwise waitIdle() would wait forever after a
            // failed write.
            m_done += batch.size();
            m_idle.notify_all();
        }
    }

    // Each entry lost on the developer diagnostic channel; the first of a run of failures on
    // standard error as well: the log itself may be on the full disk.
    static void report(const LogFile &file, const LogFile::Outcome &outcome)
    {
        if (outcome.dropped == 0)
            return;
        const QString error = qt_error_string(outcome.error);
        const QString line = (file.kind() == LogFile::Kind::app ? QStringLiteral("Failed to write to log file: ")
                                                                : QStringLiteral("Failed to write to session log file: "))
                             + error + QStringLiteral(" (") + file.path() + QLatin1Char(')');
        for (qint64 i = 0; i < outcome.dropped; ++i)
            diagnostic(QStringLiteral("AppLogger"), 1000, line);
        if (outcome.startsFailing) {
            const QByteArray notice = QStringLiteral("Tarvex: the log file %1 cannot be written (%2): its entries are lost "
                                                     "until it can be written again, but for errors, written then\n")
                                          .arg(file.path(), error)
                                          .toUtf8();
            std::fwrite(notice.constData(), 1, size_t(notice.size()), stderr);
            std::fflush(stderr);
        }
    }

    // Guards the queue, the counters, the flags and the two paths. It is never held together with
    // a wait for g_initMutex, which callers take first.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    // Running totals of entries queued and entries dealt with; reset() leaves them alone, and
    // m_done never passes m_issued.
    quint64 m_issued = 0;
    quint64 m_done = 0;
    bool m_stopping = false;
    bool m_writerAsleep = false; // waiting for entries; the next entry wakes it
    bool m_reopen = false;
    QString m_appPath;
    QString m_sessionPath;
    // Writer-thread state.
    LogFile m_app{LogFile::Kind::app};
    LogFile m_session{LogFile::Kind::session};
    std::thread m_thread; // last: starts after the members above exist
};

// Built on first use, which starts the thread; its destruction at process exit writes out the
// queue.
LogWriter &writer()
{
    static LogWriter instance;
    return instance;
}

// Guards g_initialized and is taken before the writer's own mutex, in initialize() and
// resetForTesting() alike. Keep that order, or two threads could block each other.
std::mutex g_initMutex;
bool g_initialized = false;

// Moves `path` to "<path>.bak" when it is larger than the limit.
void rotate(const QString &path)
{
    const QFileInfo info(path);
    // A file of exactly the limit stays; only a larger one is moved.
    if (!info.exists() || info.size() <= AppLogger::kRotateAboveBytes)
        return;
    const QString backup = path + QStringLiteral(".bak");
    // QFile::rename() does not overwrite an existing file, so the former backup has to go first.
    // One backup is kept per log.
    if (QFile::exists(backup) && !QFile::remove(backup))
        throw std::runtime_error("cannot remove " + backup.toStdString());
    if (!QFile::rename(path, backup))
        throw std::runtime_error("cannot rename " + path.toStdString());
}

// Declared ahead because lists and values render each other recursively.
QString valueText(const QVariant &value);

QString listText(const QVariantList &list)
{
    QStringList parts;
    for (const QVariant &v : list)
        parts << valueText(v);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Nested values are rendered in depth: a list of 1 and true becomes "[1, true]". Types without a
// case of their own use QVariant's string conversion, which gives an empty text where none exists.
QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return realText(value.toDouble());
    case QMetaType::QDateTime:
        return isoLocalText(value.toDateTime());
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return listText(value.toList());
    // Nested maps go through logDataText(), so secret names inside them are masked as at the top
    // level. Entries come out in key order, not insertion order.
    case QMetaType::QVariantMap: {
        LogData entries;
        // A named copy, so that begin() and end() belong to the same map.
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            entries.append({it.key(), it.value()});
        return logDataText(entries);
    }
    default:
        return value.toString();
    }
}

QString effectiveTag(const QString &tag)
{
    return tag.isEmpty() ? QStringLiteral("APP") : tag;
}

} // namespace

QString logLevelText(LogLevel level)
{
    switch (level) {
    case LogLevel::debug: return QStringLiteral("DEBUG");
    case LogLevel::info: return QStringLiteral("INFO");
    case LogLevel::warning: return QStringLiteral("WARNING");
    case LogLevel::error: return QStringLiteral("ERROR");
    case LogLevel::fatal: return QStringLiteral("FATAL");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("INFO");
}

QString logLevelMarker(LogLevel level)
{
    switch (level) {
    case LogLevel::debug: return QString::fromUtf8("\U0001F50D");
    case LogLevel::info: return QString::fromUtf8("\u2139\uFE0F");
    case LogLevel::warning: return QString::fromUtf8("\u26A0\uFE0F");
    case LogLevel::error: return QString::fromUtf8("\u274C");
    case LogLevel::fatal: return QString::fromUtf8("\U0001F480");
    }
    return {};
}

int logLevelDiagnostic(LogLevel level)
{
    // Depends on the enumerators' numeric values: one with value 2 gives 200. Reordering LogLevel
    // changes these numbers.
    return static_cast<int>(level) * 100;
}

// Keeps the order of the entries, as in "{count: 3, on: true}", and gives "{}" for none. The value
// under a secret name is replaced without being rendered; other values are still searched for
// secrets in their text.
QString logDataText(const LogData &data)
{
    QStringList parts;
    parts.reserve(data.size());
    for (const auto &[key, value] : data)
        parts << key + QStringLiteral(": ") + (isSecretName(key) ? QStringLiteral("***") : redactSecrets(valueText(value)));
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Safe to call before each entry: after a success it returns at once. A failure before
// g_initialized is set leaves the next call to try again, and no exception derived from
// std::exception reaches the code that logs.
void AppLogger::initialize()
{
    std::lock_guard lock(g_initMutex);
    if (g_initialized)
        return;
    try {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir().mkpath(folder))
            throw std::runtime_error("no documents folder");
        const QString app = folder + QStringLiteral("/app.log");
        const QString session = folder + QStringLiteral("/session.log");
        writer().setPaths(app, session);
        // Logs of an older version may be readable by other accounts: they are this user's alone.
        for (const QString &path : {app, session, app + QStringLiteral(".bak"), session + QStringLiteral(".bak")})
            PrivateFiles::restrict(path);
        g_initialized = true; // set before rotation: a failed rotation still leaves logging on
        rotate(app);
        rotate(session);
    } catch (const std::exception &e) {
        // Reported on the diagnostic channel, not through log(), which would call initialize()
        // again while g_initMutex is still held.
        diagnostic(QStringLiteral("AppLogger"), 1000,
                   QStringLiteral("Failed to initialize logger: ") + QString::fromUtf8(e.what()));
    }
}

// Builds one entry ending in a newline; an error or stack trace adds further lines. Without a tag,
// an info entry reads: local time, marker, "[APP] [INFO]", message.
QString logEntryText(const QString &message, const LogOptions &options)
{
    QString entry = isoLocalNow() + QLatin1Char(' ') + logLevelMarker(options.level) + QStringLiteral(" [") +
                    effectiveTag(options.tag) + QStringLiteral("] [") + logLevelText(options.level) +
                    QStringLiteral("] ") + redactSecrets(message);
    if (options.error)
        entry += QStringLiteral("\nError: ") + redactSecrets(*options.error);
    if (options.stackTrace)
        entry += QStringLiteral("\nStackTrace:\n") + *options.stackTrace;
    entry += QLatin1Char('\n');
    return entry;
}

void AppLogger::log(const QString &message, const LogOptions &options)
{
    // Built here, not on the writer thread, so the time is that of the call, however long the
    // entry queues.
    const QByteArray entry = logEntryText(message, options).toUtf8();
    diagnostic(effectiveTag(options.tag), logLevelDiagnostic(options.level), redactSecrets(message));
    // Written and flushed in the calling thread, so this copy does not depend on the writer or the
    // file.
    if (options.standardError) {
        std::fwrite(entry.constData(), 1, size_t(entry.size()), stderr);
        std::fflush(stderr);
    }
    initialize(); // once per process; a failed attempt is retried here
    // The comparison makes errors and fatal entries held ones, and relies on LogLevel ascending by
    // severity.
    writer().enqueue(LogFile::Kind::app, entry, options.level >= LogLevel::error);
}

void AppLogger::error(const QString &message, std::optional<QString> error, std::optional<QString> stackTrace)
{
    log(message, {.tag = {}, .level = LogLevel::error, .error = std::move(error), .stackTrace = std::move(stackTrace)});
}

// Goes to the diagnostic channel alone: nothing is queued and neither file is touched.
void AppLogger::logError(const QString &message, const QString &tag)
{
    diagnostic(tag.isEmpty() ? QStringLiteral("AppLogger") : tag, logLevelDiagnostic(LogLevel::error), redactSecrets(message));
}

// Writes the same entry to both logs. The data goes only to the files; the diagnostic line carries
// just the message.
void AppLogger::trackSession(const QString &category, const QString &message, const LogData &data)
{
    const QString safeMessage = redactSecrets(message);
    QString entry = isoLocalNow() + QString::fromUtf8(" \U0001F4CA [SESSION] [") + category + QStringLiteral("] ") + safeMessage;
    if (!data.isEmpty())
        entry += QStringLiteral("\nData: ") + logDataText(data);
    entry += QLatin1Char('\n');

    diagnostic(QStringLiteral("SESSION:") + category, logLevelDiagnostic(LogLevel::info), safeMessage);
    initialize(); // once per process; a failed attempt is retried here
    const QByteArray bytes = entry.toUtf8();
    // Two jobs for one event, so waitIdle() counts both. Neither asks to be held if its file
    // refuses it.
    writer().enqueue(LogFile::Kind::session, bytes);
    writer().enqueue(LogFile::Kind::app, bytes);
}

// Empty until initialize() has handed over the paths, and again after resetForTesting().
QString AppLogger::appLogPath()
{
    return writer().path(LogFile::Kind::app);
}

QString AppLogger::sessionLogPath()
{
    return writer().path(LogFile::Kind::session);
}

// Blocks the caller until the entries queued so far have been written or dropped.
void AppLogger::waitForPendingWrites()
{
    writer().waitIdle();
}

void AppLogger::resetForTesting()
{
    // Held across both steps, so no initialize() can set new paths between the clearing and the
    // flag. The next entry logged then initializes afresh.
    std::lock_guard lock(g_initMutex);
    writer().reset();
    g_initialized = false;
}
