#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <sys/types.h>

// Gives each test a fresh, empty HOME (and with it fresh documents, settings and application
// data folders, and a temporary folder TMPDIR inside it), so no test ever touches real user files
// and what it leaves goes with it. The logger and the start-up log are
// reset around each test.
class TempHomeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString homePath() const;
    QString documentsPath() const;   // where the logs go
    QString appDataPath() const;     // the application-support folder

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_oldHome;
    QByteArray m_oldTemporary;
};

// Reads a whole text file (UTF-8); empty when missing.
QString readTextFile(const QString &path);

// Makes a file read-only (a folder: one that takes no new file), or writable again, for every
// account the tests may run as: its immutable flag for the administrator (whom no permission bit
// stops), its permissions for anyone else. False when the file system refuses.
bool setFileWritable(const QString &path, bool writable);

// A database at `path` (the application's own when empty) created and closed, as the application
// leaves it.
void makeDatabase(const QString &path = QString());
// What a version that opened the read-only database at `path` for reading left beside it: the
// journal files SQLite made then, read-only as the file was. The file is writable again.
void leaveReadOnlyJournals(const QString &path);

// A file made read-only (setFileWritable) for as long as the guard lives.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(QString path) : m_path(std::move(path)), m_done(setFileWritable(m_path, false)) {}
    ~ReadOnlyFile() { setFileWritable(m_path, true); }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;
    // The file is read-only now.
    bool done() const { return m_done; }
    // Writable again before the guard ends.
    bool makeWritable() { return setFileWritable(m_path, true); }

private:
    QString m_path;
    bool m_done;
};

// The test's process as an ordinary account for as long as the guard lives, for whom file modes
// hold (the administrator passes every permission bit, and CI runs as the administrator). An
// administrator's process becomes the account "nobody": its real and effective user and group, in
// every thread (glibc changes them for all), with no further groups; it keeps the administrator as
// its saved user, so that the guard's end gives it back. `folder` and everything in it are given
// to that account first. Another account's process stays as it is: file modes hold for it already.
// `reason()` says why the guard could not be had (an administrator of a user namespace that maps
// no other account), for the test to skip with.
class OrdinaryUser
{
public:
    explicit OrdinaryUser(const QString &folder);
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

    bool ready() const { return m_reason.isEmpty(); }
    const QString &reason() const { return m_reason; }
    // Gives `path` to the administrator, as a file another account made (false when this process
    // is no administrator: then no other account can be had), and back to the ordinary account.
    bool handToAnotherAccount(const QString &path);
    void takeBack(const QString &path);

private:
    // Runs `work` as the administrator again, then becomes the ordinary account once more.
    bool administer(const std::function<bool()> &work);
    bool become();
    bool comeBack();

    bool m_changed = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    std::vector<gid_t> m_groups;
    QString m_reason;
};

// A small file system of its own at `folder` (a tmpfs of `bytes`, hiding what the folder held), for
// a disk that fills up: SQLite, the logger and every other writer meet a real full disk
// ("No space left on device"). Only inside the mount namespace of scripts/netns-run.sh, where a
// mount is the test run's alone and goes with it; `reason()` says why it could not be had (outside
// it, or without the right to mount), for the test to skip with. Unmounted when the guard ends
// (lazily: the application may still hold files on it).
class SmallDisk
{
public:
    SmallDisk(QString folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ready() const { return m_reason.isEmpty(); }
    const QString &reason() const { return m_reason; }
    // Takes all the free room with a file of its own; true when not one block is left.
    bool fill();
    // Gives that room back.
    void makeRoom();
    qint64 bytesFree() const;

private:
    QString m_folder;
    QString m_reason;
};

// What the process writes to standard error while the guard lives: descriptor 2 goes to a file of
// its own meanwhile.
class StandardErrorCapture
{
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    // Everything written so far (UTF-8).
    QString text() const;

private:
    QTemporaryDir m_folder;
    int m_saved = -1;
};
