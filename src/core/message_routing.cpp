#include "core/message_routing.h"

#include "core/app_logger.h"

#include <QLoggingCategory>
#include <QSet>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Texts said on standard error so far; past this many, further texts are said without being kept.
constexpr qsizetype kRememberedTexts = 4096;

LogLevel levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return LogLevel::debug;
    case QtInfoMsg: return LogLevel::info;
    case QtWarningMsg: return LogLevel::warning;
    case QtCriticalMsg: return LogLevel::error;
    case QtFatalMsg: return LogLevel::fatal;
    }
    return LogLevel::info;
}

void writeToStandardError(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// True the first time `line` is seen in this run.
bool firstTime(const QString &line)
{
    static std::mutex mutex;
    static QSet<QString> said;
    std::lock_guard lock(mutex);
    if (said.contains(line))
        return false;
    if (said.size() < kRememberedTexts)
        said.insert(line);
    return true;
}

void route(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message said while this one is routed (the logger's mirror of it) Qt itself writes to
    // standard error: a handler is never entered twice on one thread.
    const char *category = context.category ? context.category : "default";
    if (type == QtDebugMsg && std::strcmp(category, "tarvex.core") == 0) {
        writeToStandardError(qFormatLogMessage(type, context, message));
    } else {
        // Uncategorised messages get the logger's default tag.
        const QString tag = std::strcmp(category, "default") == 0 ? QString() : QString::fromUtf8(category);
        AppLogger::log(message, {.tag = tag, .level = levelOf(type)});
        if (type != QtDebugMsg && type != QtInfoMsg) {
            const QString line = qFormatLogMessage(type, context, message);
            if (type == QtFatalMsg || firstTime(line))
                writeToStandardError(line);
        }
    }
}

} // namespace

void routeQtMessages()
{
    qInstallMessageHandler(route);
}
