/*
 * Gives tests controlled surroundings: a throwaway home, file permissions that also hold for the
 * administrator, a small file system that can be filled, and a captured standard error. Much of
 * this alters state of the whole process, such as environment variables, user ids and descriptor
 * 2, and is put back by TearDown or a destructor. OrdinaryUser and SmallDisk record in m_reason
 * why they could not be set up.
 */
#include "test_environment.h"

#include "wait.h"

#include "core/app_logger.h"
#include "core/startup_log.h"
#include "data/database_helper.h"
#include "data/sqlite_db.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

void TempHomeTest::SetUp()
{
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", m_home->path().toUtf8());
    // The XDG config, data and cache variables take precedence over paths derived from HOME, so
    // leaving them set would lead out of the temporary home.
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        qunsetenv(var);
    QDir(m_home->path()).mkpath(QStringLiteral("Documents"));
    // The temporary folder too: what the application keeps there (the pictures and PDF files it
    // shares) goes with the home.
    m_oldTemporary = qgetenv("TMPDIR");
    const QString temporary = m_home->path() + QStringLiteral("/tmp");
    QDir().mkpath(temporary);
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TMPDIR", temporary.toUtf8());
    AppLogger::resetForTesting();
    closeStartupLog();
}

void TempHomeTest::TearDown()
{
    // Log writes must finish and the logs be let go before the home folder is deleted below.
    AppLogger::waitForPendingWrites();
    AppLogger::resetForTesting();
    closeStartupLog();
    qputenv("HOME", m_oldHome);
    // An unset variable was read as an empty value, so empty means removing TMPDIR rather than
    // defining it as an empty string.
    if (m_oldTemporary.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_oldTemporary);
    m_home.reset();
}

QString TempHomeTest::homePath() const
{
    return m_home->path();
}

QString TempHomeTest::documentsPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString TempHomeTest::appDataPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool setFileWritable(const QString &path, bool writable)
{
    const QByteArray native = QFile::encodeName(path);
    // Mode bits bind an ordinary user but not the administrator, for whom the immutable flag is
    // used instead. Folders also need the execute bit, or their entries could not be reached.
    if (::geteuid() != 0) {
        const bool folder = QFileInfo(path).isDir();
        return ::chmod(native.constData(), writable ? (folder ? 0700 : 0600) : (folder ? 0500 : 0400)) == 0;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes. A file system
    // without such flags makes the function return false.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = writable ? flags & ~FS_IMMUTABLE_FL : flags | FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

void makeDatabase(const QString &path)
{
    DatabaseHelper database(path);
    runTask(database.checks().ensureDatabaseReady());
}

void leaveReadOnlyJournals(const QString &path)
{
    // SQLite gives the -shm file the permissions of the database file, so the database is
    // read-only while the query makes SQLite create it, and writable again afterwards.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    SqliteDb reader;
    reader.openReadOnly(path);
    reader.scalar(QStringLiteral("SELECT COUNT(*) FROM players"));
    reader.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QFileInfo index(path + QStringLiteral("-shm"));
    ASSERT_TRUE(index.exists());
    ASSERT_FALSE(index.permissions() & QFileDevice::WriteOwner);
}

namespace {

QString systemError()
{
    // errno must be read before another call overwrites it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

OrdinaryUser::OrdinaryUser(const QString &folder)
{
    // File modes already hold for an ordinary user, so nothing is changed, and administer will
    // refuse to run work.
    if (::geteuid() != 0)
        return;
    const struct passwd *nobody = ::getpwnam("nobody");
    m_uid = nobody ? nobody->pw_uid : 65534;
    m_gid = nobody ? nobody->pw_gid : 65534;
    // lchown changes a symbolic link itself, not its target, which may lie outside the folder.
    const auto hand = [&](const QString &path) { return ::lchown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0; };
    if (!hand(folder)) {
        m_reason = QStringLiteral("the administrator cannot give %1 to an ordinary account (%2): file modes cannot be "
                                  "made to hold")
                       .arg(folder, systemError());
        return;
    }
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        hand(entries.next());
    // The first call only asks for the number of groups; the list is kept so that comeBack can
    // restore it.
    m_groups.resize(std::size_t(std::max(0, ::getgroups(0, nullptr))));
    if (::getgroups(int(m_groups.size()), m_groups.data()) < 0)
        m_groups.clear();
    if (!become()) {
        m_reason = QStringLiteral("this administrator cannot become an ordinary account (%1; a user namespace that "
                                  "maps no other account): file modes cannot be made to hold")
                       .arg(systemError());
        // become may have failed halfway, with the groups already dropped, so its partial effect
        // is undone.
        comeBack();
        return;
    }
    m_changed = true;
}

OrdinaryUser::~OrdinaryUser()
{
    if (m_changed && !comeBack())
        ADD_FAILURE() << "the administrator could not be had back: " << systemError().toStdString();
}

bool OrdinaryUser::administer(const std::function<bool()> &work)
{
    // A false result can mean that the switch failed or that the work itself returned false.
    if (!m_changed || !comeBack())
        return false;
    const bool done = work();
    if (!become()) {
        ADD_FAILURE() << "the ordinary account could not be had again: " << systemError().toStdString();
        return false;
    }
    return done;
}

bool OrdinaryUser::handToAnotherAccount(const QString &path)
{
    return administer([&] { return ::chown(QFile::encodeName(path).constData(), 0, 0) == 0; });
}

void OrdinaryUser::takeBack(const QString &path)
{
    EXPECT_TRUE(administer([&] { return ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0; }))
        << path.toStdString();
}

bool OrdinaryUser::become()
{
    // Groups first, while still the administrator; the saved user stays the administrator.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(m_gid, m_gid, 0) == 0 && ::setresuid(m_uid, m_uid, 0) == 0;
}

bool OrdinaryUser::comeBack()
{
    // The user id comes first: regaining it from the saved id brings back the privilege that
    // setgroups needs.
    return ::setresuid(0, 0, 0) == 0 && ::setresgid(0, 0, 0) == 0 && ::setgroups(m_groups.size(), m_groups.data()) == 0;
}

SmallDisk::SmallDisk(QString folder, qint64 bytes) : m_folder(std::move(folder))
{
    if (qgetenv("TARVEX_PRIVATE_MOUNTS") != "1") {
        m_reason = QStringLiteral("a file system of its own is mounted only inside scripts/netns-run.sh");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700,uid=" + QByteArray::number(::geteuid())
                               + ",gid=" + QByteArray::number(::getegid());
    if (::mount("tarvex-small-disk", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0)
        m_reason = QStringLiteral("a small disk cannot be mounted at %1: %2").arg(m_folder, systemError());
}

SmallDisk::~SmallDisk()
{
    // Detaching lets the unmount succeed even while files on the disk are still open.
    if (ready())
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(m_folder + QStringLiteral("/.room-taken")).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Large pieces first, then ever smaller ones, down to a byte.
    static const char zeros[1 << 16] = {};
    // The size halves from 65536 down to 1, and integer division then gives 0 and ends the loop.
    // Each size repeats until a write fails, so a gap too small for one piece is filled by the
    // next.
    for (std::size_t piece = sizeof zeros; piece > 0; piece /= 2) {
        for (;;) {
            const ssize_t n = ::write(fd, zeros, piece);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
        }
    }
    ::close(fd);
    return bytesFree() == 0;
}

void SmallDisk::makeRoom()
{
    QFile::remove(m_folder + QStringLiteral("/.room-taken"));
}

qint64 SmallDisk::bytesFree() const
{
    struct statvfs info {};
    // A failed query gives -1, distinct from a full disk's 0, so fill does not mistake it for
    // success.
    if (::statvfs(QFile::encodeName(m_folder).constData(), &info) != 0)
        return -1;
    // Blocks are counted in units of f_frsize: 16 free blocks of 4096 bytes make 65536.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

StandardErrorCapture::StandardErrorCapture()
{
    const int fd = ::open(QFile::encodeName(m_folder.filePath(QStringLiteral("stderr"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        ADD_FAILURE() << "standard error cannot be caught: " << systemError().toStdString();
        return;
    }
    // Text buffered earlier must reach the old destination before descriptor 2 is redirected.
    std::fflush(stderr);
    m_saved = ::dup(2);
    ::dup2(fd, 2);
    ::close(fd);
}

StandardErrorCapture::~StandardErrorCapture()
{
    if (m_saved < 0)
        return;
    // Flushed while descriptor 2 still points at the file, so late captured text does not spill
    // onto the restored stream.
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
}

QString StandardErrorCapture::text() const
{
    std::fflush(stderr);
    return readTextFile(m_folder.filePath(QStringLiteral("stderr")));
}
