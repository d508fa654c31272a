#include "ui/app_error_boundary.h"

#include "qml_smoke.h"
#include "test_environment.h"
#include "wait.h"

#include "core/app_logger.h"
#include "shell/shell_states.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarvex_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

class ErrorBoundaryTest : public TempHomeTest
{
protected:
    QUrl writeQml(const QString &name, const QByteArray &content)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return QUrl::fromLocalFile(file.fileName());
    }

    // A window with one GuardedLoader of `view`, under the engine's boundary.
    AppErrorBoundary *loadGuarded(QmlSmoke &smoke, const QUrl &view)
    {
        AppErrorBoundary *boundary = AppErrorBoundary::forEngine(&smoke.engine());
        smoke.loadData("import QtQuick\nimport Tarvex.Ui\nItem { GuardedLoader { anchors.fill: parent; source: \"" +
                       view.toString().toUtf8() + "\" } }\n");
        return boundary;
    }

    QString appLog()
    {
        AppLogger::waitForPendingWrites();
        return readTextFile(documentsPath() + QStringLiteral("/app.log"));
    }

    QTemporaryDir m_dir;
};

bool isShown(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    return item && item->isVisible();
}

QString panelText(QObject *panel)
{
    return panel->findChild<QQuickItem *>()->property("text").toString();
}

} // namespace

TEST_F(ErrorBoundaryTest, AViewThatFailsToBuildShowsTheErrorPanelInItsPlace)
{
    const QUrl broken = writeQml(QStringLiteral("Broken.qml"), "import QtQuick\nNoSuchElement {}\n");
    QmlSmoke smoke;
    AppErrorBoundary *boundary = loadGuarded(smoke, broken);

    auto *panel = smoke.find(QStringLiteral("errorPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(isShown(panel));
    const QString text = panelText(panel);
    EXPECT_TRUE(text.startsWith(QStringLiteral("An error occurred: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NoSuchElement"))) << text.toStdString();
    EXPECT_TRUE(boundary->hasError());
    EXPECT_TRUE(appLog().contains(QStringLiteral("\u274C [APP] [ERROR] Widget error caught")));
}

TEST_F(ErrorBoundaryTest, AViewThatCompilesButCannotBeCreatedAlsoShowsTheErrorPanel)
{
    const QUrl unfinished = writeQml(QStringLiteral("Unfinished.qml"), "import QtQuick\nItem { required property int lane }\n");
    QmlSmoke smoke;
    AppErrorBoundary *boundary = loadGuarded(smoke, unfinished);

    QObject *panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return isShown(panel = smoke.find(QStringLiteral("errorPanel"))); }));
    const QString text = panelText(panel);
    EXPECT_TRUE(text.startsWith(QStringLiteral("An error occurred: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("lane"))) << text.toStdString();
    EXPECT_TRUE(boundary->hasError());
    const QString log = appLog();
    EXPECT_EQ(log.count(QStringLiteral("\u274C [APP] [ERROR] Widget error caught")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[APP] [ERROR] Error boundary caught a toolkit error")), 1) << "reported once";
}

TEST_F(ErrorBoundaryTest, AThrowingViewReplacesTheWindowAndTryAgainRebuildsTheRoot)
{
    const QUrl thrower = writeQml(QStringLiteral("Thrower.qml"),
                                  "import QtQuick\nItem { Component.onCompleted: { throw new Error(\"kaboom\") } }\n");
    QmlSmoke smoke;
    AppErrorBoundary *boundary = AppErrorBoundary::forEngine(&smoke.engine());
    boundary->setRootSource(thrower);
    ShellStates states{AppServices{}}; // no services: the root view's start-up fails on its own page
    QObject *window = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Shell/qml/Main.qml")), QSize(1280, 800),
                                 {{QStringLiteral("states"), QVariant::fromValue(&states)}});
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(waitUntil([&] { return boundary->hasError(); }));
    EXPECT_TRUE(boundary->summary().contains(QStringLiteral("kaboom"))) << boundary->summary().toStdString();
    smoke.settle(50);
    EXPECT_TRUE(isShown(smoke.find(QStringLiteral("boundaryErrorPage"))));
    EXPECT_TRUE(appLog().contains(QStringLiteral("[APP] [ERROR] Error boundary caught a toolkit error")));

    // "Try Again" with a healthy root: the root view is built from scratch and the page goes away.
    boundary->setRootSource(QUrl()); // the application's own root view
    auto *button = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("tryAgainButton")));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(smoke.window(), Qt::LeftButton, {}, button->mapToScene(button->boundingRect().center()).toPoint());
    ASSERT_TRUE(waitUntil([&] { return !boundary->hasError(); }));
    EXPECT_EQ(boundary->generation(), 1);
    ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("myApp"))); }));
    EXPECT_FALSE(isShown(smoke.find(QStringLiteral("boundaryErrorPage"))));
}

TEST_F(ErrorBoundaryTest, TheShellViewsLoadWithoutWarnings)
{
    for (const char *view : {"Shell/qml/LoadingPage.qml", "Shell/qml/BoundaryErrorPage.qml", "Ui/qml/ErrorPanel.qml"}) {
        for (const QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
            QmlSmoke smoke;
            AppErrorBoundary::forEngine(&smoke.engine());
            smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/") + QString::fromLatin1(view)), size);
            EXPECT_TRUE(smoke.problems().isEmpty()) << view << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();
        }
    }
}
