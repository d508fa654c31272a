#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Gives each test a fresh, empty HOME (and with it fresh documents, settings and application
// data folders), so no test ever touches real user files. The logger and the start-up log are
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
};

// Reads a whole text file (UTF-8); empty when missing.
QString readTextFile(const QString &path);

// Makes a file read-only (a folder: one that takes no new file), or writable again, for every
// account the tests may run as: its immutable flag for the administrator (whom no permission bit
// stops), its permissions for anyone else. False when the file system refuses.
bool setFileWritable(const QString &path, bool writable);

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
