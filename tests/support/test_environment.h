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
