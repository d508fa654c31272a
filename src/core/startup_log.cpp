#include "core/startup_log.h"

#include "core/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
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
    const QString dir = folder.isEmpty() ? executableFolder() : folder;
    if (dir.isEmpty())
        return;
    const QString path = QDir(dir).filePath(QStringLiteral("startup_log.txt"));
    std::FILE *file = PrivateFiles::open(path, "wb");
    if (!file)
        return;
    if (std::fprintf(file, "%s\n", kStartupLogHeader) < 0 || std::fflush(file) != 0) {
        std::fclose(file);
        return;
    }
    g_file = file;
    g_path = path;
}

void logStep(const QString &entry)
{
    std::lock_guard lock(g_mutex);
    if (!g_file)
        return;
    const QByteArray line = entry.toUtf8() + '\n';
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
