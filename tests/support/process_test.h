#pragma once

#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

// A test that starts a program of its own (the application's executable) with the test's fresh
// home folder: the program still running when the test ends is killed.
class ProcessTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished(kPatienceMs);
        }
        TempHomeTest::TearDown();
    }

    // The environment the program gets: this test's home folder, and the offscreen platform where
    // there is no display.
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), homePath());
        if (!env.contains(QStringLiteral("DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // The program's user has accepted the safety guidelines before (a match given on its command
    // line then opens at once): the settings store as the program finds it in the home folder.
    void acceptSafetyGuidelines() const
    {
        const QString folder = homePath() + QStringLiteral("/.local/share/Tarvex/Tarvex");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/settings.ini"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("[General]\nsafety_guidelines_accepted=true\n");
    }

    QProcess m_app;
};
