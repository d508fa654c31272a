/*
 * Keeps one process-wide log file behind a mutex. initStartupLog chooses the folder and opens the
 * file, logStep appends to it, and closeStartupLog goes back to the off state. A null g_file means
 * logging is off, and g_path is filled only while a file is open. The public functions take the
 * lock themselves; openLog takes none and relies on its caller holding it.
 */
#include "core/startup_log.h"

#include "core/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <mutex>

namespace {

std::mutex g_mutex;
std::FILE *g_file = nullptr;
QString g_path;

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object applicationDirPath cannot answer, so the kernel's link to the
    // running binary is resolved instead.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// Opens the log in `dir` and writes its header; false when the folder cannot take it.
bool openLog(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    const QString path = QDir(dir).filePath(QStringLiteral("startup_log.txt"));
    std::FILE *file = PrivateFiles::open(path, "wb");
    if (!file)
        return false;
    // A header that cannot be written out, as on a full disk, counts as failure before the globals
    // are touched, so the caller can try another folder.
    if (std::fprintf(file, "%s\n", kStartupLogHeader) < 0 || std::fflush(file) != 0) {
        std::fclose(file);
        return false;
    }
    g_file = file;
    g_path = path;
    return true;
}

} // namespace

void initStartupLog(const QString &folder)
{
    std::lock_guard lock(g_mutex);
    if (g_file) {
        std::fclose(g_file);
        g_file = nullptr;
        g_path.clear();
    }
    // An explicit folder has no fallback: if it fails, logging stays off.
    if (!folder.isEmpty()) {
        openLog(folder);
        return;
    }
    // An installed application's folder is not the user's to write: the log then goes to the
    // application-support folder.
    if (openLog(executableFolder()))
        return;
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!support.isEmpty() && QDir().mkpath(support))
        openLog(support);
}

void logStep(const QString &entry)
{
    std::lock_guard lock(g_mutex);
    if (!g_file)
        return;
    const QByteArray line = entry.toUtf8() + '\n';
    // Flushing after each entry keeps it even if the process crashes in the next step.
    if (std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), g_file) == static_cast<size_t>(line.size()))
        std::fflush(g_file);
}

QString startupLogPath()
{
    std::lock_guard lock(g_mutex);
    return g_path;
}

void closeStartupLog()
{
    std::lock_guard lock(g_mutex);
    if (g_file)
        std::fclose(g_file);
    g_file = nullptr;
    g_path.clear();
}
