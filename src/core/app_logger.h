#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

enum class LogLevel { debug, info, warning, error, fatal };

// "DEBUG", "INFO", ...: the level's name in upper case.
QString logLevelText(LogLevel level);
// The marker that stands before the tag in a line (U+2139 U+FE0F for info, ...).
QString logLevelMarker(LogLevel level);
// The level for the developer diagnostic channel: the index times 100.
int logLevelDiagnostic(LogLevel level);

// The data of a session event, written in insertion order.
using LogData = QList<std::pair<QString, QVariant>>;
// The text form of a session event's data: "{key: value, key: value}".
QString logDataText(const LogData &data);

struct LogOptions
{
    QString tag;                       // "APP" when empty
    LogLevel level = LogLevel::info;
    std::optional<QString> error;      // text form of an error object
    std::optional<QString> stackTrace;
    // Written to standard error as well, at once: for what the user must learn although the log's
    // disk may be full (shots shown that the database does not hold).
    bool standardError = false;
};

// One ordinary entry as `log` writes it: the local time, the level's marker, "[tag] [LEVEL] ", the
// message, the error and stack-trace lines, and the line feed that ends it; secrets redacted.
QString logEntryText(const QString &message, const LogOptions &options = {});

// The process-wide logger: "app.log" and "session.log" in the documents folder. Callers only format
// a line; the appends run in order on a writer thread of their own, each entry whole or not at
// all (LogFile: a failed write is cut back, so the files hold whole lines only). An entry that
// cannot be written is said on the developer diagnostic channel ("Failed to write to log file:
// <error>"), the first of a run of failures on standard error too. Once the file takes entries
// again it says how many were lost, and the errors' entries among them follow, late: those are
// held, also over an end and the next start on the full disk. No call ever raises an error or
// waits for the disk.
class AppLogger
{
public:
    // Resolves the files and rotates a file over 5 MiB to "<name>.bak". Runs once per process;
    // later calls return at once. Never fails: a failure leaves the logger uninitialised, and the
    // next write tries again.
    static void initialize();

    static void log(const QString &message, const LogOptions &options = {});
    static void error(const QString &message, std::optional<QString> error = std::nullopt,
                      std::optional<QString> stackTrace = std::nullopt);
    // Mirrors the message to the developer diagnostic channel only; writes no file.
    static void logError(const QString &message, const QString &tag = QString());
    // A session event: to "session.log", then the same entry to "app.log".
    static void trackSession(const QString &category, const QString &message, const LogData &data = {});

    static QString appLogPath();
    static QString sessionLogPath();

    // Blocks until every append issued so far is on disk (benchmarks, tests, shut-down).
    static void waitForPendingWrites();
    // Drains the writer, closes the files and clears the initialised flag (tests).
    static void resetForTesting();

    static constexpr qint64 kRotateAboveBytes = 5 * 1024 * 1024;
};
