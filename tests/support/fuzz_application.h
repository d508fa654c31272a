#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

// The one application object of a libFuzzer target, made on its first input: the logger's files go
// to a scratch home of the target's name, and the application's log categories are quiet.
inline QCoreApplication *fuzzApplication(const char *name)
{
    static int argc = 1;
    static QByteArray program(name);
    static char *argv[] = {program.data(), nullptr};
    static QCoreApplication *app = [] {
        const QString home = QDir::tempPath() + QStringLiteral("/tarvex-fuzz-") + QString::fromLatin1(program);
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
        return new QCoreApplication(argc, argv);
    }();
    return app;
}
