#pragma once

#include "test_environment.h"
#include "wait.h"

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

    QProcess m_app;
};
