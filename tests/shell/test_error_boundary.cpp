/*
 * Loads QML views into a live engine, makes them fail in different ways, and checks whether the
 * failure replaces one guarded view, replaces the whole window or is only logged. The QML sources
 * are written to a temporary folder by the fixture, and the boundary is attached to the engine
 * before anything is loaded. What the window shows is then compared with the state of the boundary
 * and, in most tests, with the lines in app.log. Errors often surface through the event loop, so
 * many checks poll instead of looking once.
 */
#include "ui/app_error_boundary.h"

#include "qml_smoke.h"
#include "test_environment.h"
#include "wait.h"

#include "core/app_logger.h"
#include "shell/shell_states.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// A linker may drop a statically linked QML module that nothing refers to; these lines provide the
// reference. They stay outside any namespace because the macro declares global symbols of the
// plugins.
Q_IMPORT_QML_PLUGIN(Tarvex_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

// Gives each test its own folder for QML files, kept until the test ends so that the engine can
// still load from it when a view is built late.
class ErrorBoundaryTest : public TempHomeTest
{
protected:
    QUrl writeQml(const QString &name, const QByteArray &content)
    {
        // The check here is an EXPECT because an ASSERT cannot be used in a function that returns
        // a value. The file is closed when this local goes out of scope, so its content is on disk
        // before the caller hands the URL to the engine.
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return QUrl::fromLocalFile(file.fileName());
    }

    // A window with one GuardedLoader of `view`, under the engine's boundary.
    AppErrorBoundary *loadGuarded(QmlSmoke &smoke, const QUrl &view)
    {
        // Attached before loading, so that it is already in place for a failure raised while the
        // view is being built.
        AppErrorBoundary *boundary = AppErrorBoundary::forEngine(&smoke.engine());
        smoke.loadData("import QtQuick\nimport Tarvex.Ui\nItem { GuardedLoader { anchors.fill: parent; source: \"" +
                       view.toString().toUtf8() + "\" } }\n");
        return boundary;
    }

    QString appLog()
    {
        // Log lines may still be waiting to be written, so they are flushed first; reading
        // straight away could miss a line that was already logged.
        AppLogger::waitForPendingWrites();
        return readTextFile(documentsPath() + QStringLiteral("/app.log"));
    }

    QTemporaryDir m_dir;
};

// Null, or an object that is not an item, counts as not shown, so the result of a find can be
// passed in unchecked and polled until the object exists. isVisible also takes the ancestors into
// account, so an item inside a hidden page is not shown.
bool isShown(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    return item && item->isVisible();
}

// Reads the first item found below the panel, so the panel must have a child item and that item
// must carry the message in its text property. Callers make sure that the panel exists first.
QString panelText(QObject *panel)
{
    return panel->findChild<QQuickItem *>()->property("text").toString();
}

} // namespace

TEST_F(ErrorBoundaryTest, AViewThatFailsToBuildShowsTheErrorPanelInItsPlace)
{
    // An unknown type stops the file from compiling, so no object of the view is ever created.
    const QUrl broken = writeQml(QStringLiteral("Broken.qml"), "import QtQuick\nNoSuchElement {}\n");
    QmlSmoke smoke;
    AppErrorBoundary *boundary = loadGuarded(smoke, broken);

    // Looked up without waiting: the panel is expected to be there as soon as loading returns.
    auto *panel = smoke.find(QStringLiteral("errorPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(isShown(panel));
    const QString text = panelText(panel);
    EXPECT_TRUE(text.startsWith(QStringLiteral("An error occurred: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NoSuchElement"))) << text.toStdString();
    // A view that fails to build also sets the error state of the boundary, unlike an error thrown
    // later by a live panel, as the tests below show.
    EXPECT_TRUE(boundary->hasError());
    EXPECT_TRUE(appLog().contains(QStringLiteral("\u274C [APP] [ERROR] Widget error caught")));
}

TEST_F(ErrorBoundaryTest, AViewThatCompilesButCannotBeCreatedAlsoShowsTheErrorPanel)
{
    // The file compiles, but nothing supplies a value for lane, so the failure comes only when the
    // object is created.
    const QUrl unfinished = writeQml(QStringLiteral("Unfinished.qml"), "import QtQuick\nItem { required property int lane }\n");
    QmlSmoke smoke;
    AppErrorBoundary *boundary = loadGuarded(smoke, unfinished);

    QObject *panel = nullptr;
    // The lambda stores each lookup in panel, so after the wait it points at the object that was
    // found to be visible.
    ASSERT_TRUE(waitUntil([&] { return isShown(panel = smoke.find(QStringLiteral("errorPanel"))); }));
    const QString text = panelText(panel);
    EXPECT_TRUE(text.startsWith(QStringLiteral("An error occurred: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("lane"))) << text.toStdString();
    EXPECT_TRUE(boundary->hasError());
    const QString log = appLog();
    // Counted rather than searched for, because a failure reported twice would still pass a
    // contains check. One line comes from the widget report and one from the boundary.
    EXPECT_EQ(log.count(QStringLiteral("\u274C [APP] [ERROR] Widget error caught")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[APP] [ERROR] Error boundary caught a toolkit error")), 1) << "reported once";
}

TEST_F(ErrorBoundaryTest, AThrowingViewReplacesTheWindowAndTryAgainRebuildsTheRoot)
{
    // The throw happens in Component.onCompleted, so the object has already been created when the
    // view fails.
    const QUrl thrower = writeQml(QStringLiteral("Thrower.qml"),
                                  "import QtQuick\nItem { Component.onCompleted: { throw new Error(\"kaboom\") } }\n");
    QmlSmoke smoke;
    AppErrorBoundary *boundary = AppErrorBoundary::forEngine(&smoke.engine());
    // Set before Main.qml is loaded, so the first root view built is the one that throws.
    boundary->setRootSource(thrower);
    ShellStates states{AppServices{}}; // no services: the root view's start-up fails on its own page
    QObject *window = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Shell/qml/Main.qml")), QSize(1280, 800),
                                 {{QStringLiteral("states"), QVariant::fromValue(&states)}});
    ASSERT_NE(window, nullptr);

    // The state of the boundary is awaited first, because the summary read next is filled in by
    // the error.
    ASSERT_TRUE(waitUntil([&] { return boundary->hasError(); }));
    EXPECT_TRUE(boundary->summary().contains(QStringLiteral("kaboom"))) << boundary->summary().toStdString();
    EXPECT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("boundaryErrorPage"))); }));
    EXPECT_TRUE(appLog().contains(QStringLiteral("[APP] [ERROR] Error boundary caught a toolkit error")));

    // "Try Again" with a healthy root: the root view is built from scratch and the page goes away.
    boundary->setRootSource(QUrl()); // the application's own root view
    // The retry button is fetched from the error page, which is still showing; changing the root
    // source has not taken it away.
    auto *button = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("tryAgainButton")));
    ASSERT_NE(button, nullptr);
    // A real mouse click is sent, so event delivery is covered too. The centre is mapped from item
    // to scene coordinates: a button of 100 by 40 placed at (590, 500) would be clicked at (640,
    // 520).
    QTest::mouseClick(smoke.window(), Qt::LeftButton, {}, button->mapToScene(button->boundingRect().center()).toPoint());
    ASSERT_TRUE(waitUntil([&] { return !boundary->hasError(); }));
    // The root source has been set twice but the button clicked once, so a value of 1 shows that
    // the count follows the rebuild and not the change of source.
    EXPECT_EQ(boundary->generation(), 1);
    // The new root view may appear some time after the error is cleared, hence a second wait.
    ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("myApp"))); }));
    EXPECT_FALSE(isShown(smoke.find(QStringLiteral("boundaryErrorPage"))));
}

TEST_F(ErrorBoundaryTest, TheShellViewsLoadWithoutWarnings)
{
    for (const char *view : {"Shell/qml/LoadingPage.qml", "Shell/qml/BoundaryErrorPage.qml", "Ui/qml/ErrorPanel.qml"}) {
        for (const QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
            // A fresh engine for each of the nine combinations of view and size, so that problems
            // from one load cannot be counted against the next.
            QmlSmoke smoke;
            AppErrorBoundary::forEngine(&smoke.engine());
            smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/") + QString::fromLatin1(view)), size);
            EXPECT_TRUE(smoke.problems().isEmpty()) << view << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A live screen with one guarded panel, under the window's boundary, as the application shows it.
class LiveScreenTest : public ErrorBoundaryTest
{
protected:
    // Builds the whole window with the screen as its root view and returns the boundary. Main.qml
    // may fail to load, so callers check m_window before they go on.
    AppErrorBoundary *showScreen(QmlSmoke &smoke)
    {
        // The panel can fail in two ways. Setting feed to null makes the text binding raise a
        // TypeError, which the engine reports as a warning; emitting poked runs a handler that
        // throws an Error.
        const QUrl panel = writeQml(QStringLiteral("Panel.qml"), "import QtQuick\n"
                                              "Item {\n"
                                              "    id: panel\n"
                                              "    objectName: \"panel\"\n"
                                              "    property var feed: ({ label: \"ready\" })\n"
                                              "    signal poked()\n"
                                              "    onPoked: { throw new Error(\"jammed\") }\n"
                                              "    Text { objectName: \"panelText\"; text: panel.feed.label.toUpperCase() }\n"
                                              "}\n");
        // The screen has a binding of its own on clock, outside the GuardedLoader, so a test can
        // cause a warning that belongs to the screen and not to the panel.
        const QUrl screen = writeQml(QStringLiteral("Screen.qml"),
                                     "import QtQuick\n"
                                     "import Tarvex.Ui\n"
                                     "Item {\n"
                                     "    id: screen\n"
                                     "    objectName: \"liveScreen\"\n"
                                     "    property var clock: ({ seconds: 1 })\n"
                                     "    Text { text: screen.clock.seconds.toFixed(0) }\n"
                                     "    GuardedLoader { objectName: \"panelGuard\"; anchors.fill: parent; source: \"" +
                                         panel.toString().toUtf8() + "\" }\n"
                                     "}\n");
        AppErrorBoundary *boundary = AppErrorBoundary::forEngine(&smoke.engine());
        // Must come before the load below, so that Main.qml builds this screen and not the
        // application's own root view.
        boundary->setRootSource(screen);
        m_window = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Shell/qml/Main.qml")), QSize(1280, 800),
                              {{QStringLiteral("states"), QVariant::fromValue(&m_states)}});
        return boundary;
    }

    // A member, so that it outlives the QmlSmoke that each test keeps as a local and whose window
    // refers to it.
    ShellStates m_states{AppServices{}};
    QObject *m_window = nullptr;
};

TEST_F(LiveScreenTest, AWarningInAPanelOrTheScreenIsLoggedAndTheScreenStaysUp)
{
    QmlSmoke smoke;
    AppErrorBoundary *boundary = showScreen(smoke);
    ASSERT_NE(m_window, nullptr);
    QObject *panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return isShown(panel = smoke.find(QStringLiteral("panel"))); }));
    QObject *guard = smoke.find(QStringLiteral("panelGuard"));
    ASSERT_NE(guard, nullptr);
    // Nothing has warned yet, so the warnings awaited below can only come from the values set to
    // null.
    EXPECT_EQ(boundary->lastWarning(), QString());

    // The panel's binding meets null: a TypeError while the match goes on.
    panel->setProperty("feed", QVariant::fromValue(nullptr));
    // The guard around the panel keeps the warning as well, which ties it to this panel.
    ASSERT_TRUE(waitUntil([&] { return guard->property("lastWarning").toString().contains(QStringLiteral("TypeError")); }));
    // The screen's own binding meets null too.
    smoke.find(QStringLiteral("liveScreen"))->setProperty("clock", QVariant::fromValue(nullptr));
    // The file name matters here: the boundary may already hold the warning from the panel, so
    // waiting for any text at all could end too early.
    ASSERT_TRUE(waitUntil([&] { return boundary->lastWarning().contains(QStringLiteral("Screen.qml:")); }))
        << "the boundary keeps the last warning, wherever it came from: " << boundary->lastWarning().toStdString();

    EXPECT_FALSE(boundary->hasError());
    EXPECT_FALSE(isShown(smoke.find(QStringLiteral("boundaryErrorPage"))));
    EXPECT_TRUE(isShown(smoke.find(QStringLiteral("liveScreen"))));
    EXPECT_TRUE(isShown(smoke.find(QStringLiteral("panel")))) << "a warning leaves the panel in place";
    EXPECT_FALSE(guard->property("failed").toBool());
    const QString log = appLog();
    // Two properties were set to null and each breaks one binding, which makes two warnings, each
    // logged once.
    EXPECT_EQ(log.count(QStringLiteral("[APP] [WARNING] Error boundary caught a toolkit warning")), 2) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Error boundary caught a toolkit error")));
}

TEST_F(LiveScreenTest, AnErrorThrownByALivePanelReplacesOnlyThatPanel)
{
    QmlSmoke smoke;
    AppErrorBoundary *boundary = showScreen(smoke);
    ASSERT_NE(m_window, nullptr);
    QObject *panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return isShown(panel = smoke.find(QStringLiteral("panel"))); }));

    // Emitting the signal by name runs onPoked, whose throw happens in a panel that has long been
    // built and shown.
    QMetaObject::invokeMethod(panel, "poked");
    QObject *errorPanel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return isShown(errorPanel = smoke.find(QStringLiteral("errorPanel"))); }));
    EXPECT_TRUE(panelText(errorPanel).contains(QStringLiteral("jammed"))) << panelText(errorPanel).toStdString();
    // The old panel may be waiting for a deferred delete, so each poll sends those events before
    // looking for it again. Without this the lookup could keep finding an object that is already
    // on its way out.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return smoke.find(QStringLiteral("panel")) == nullptr;
    })) << "the failed panel is gone";

    // The guard deals with the error alone: the boundary stays clear and the screen around the
    // panel remains visible.
    EXPECT_FALSE(boundary->hasError());
    EXPECT_FALSE(isShown(smoke.find(QStringLiteral("boundaryErrorPage"))));
    EXPECT_TRUE(isShown(smoke.find(QStringLiteral("liveScreen"))));
    EXPECT_TRUE(appLog().contains(QStringLiteral("\u274C [APP] [ERROR] Widget error caught")));
}

// A part of a panel in a file of its own, whose whole file is the one object that throws.
TEST_F(ErrorBoundaryTest, AnErrorThrownInAFileThePanelIsMadeOfReplacesOnlyThatPanel)
{
    // Written to the same folder as PartedPanel.qml, because QML finds the type PanelPart by its
    // file name in the folder of the file that uses it. It has to exist before the panel is
    // loaded.
    const QUrl part = writeQml(QStringLiteral("PanelPart.qml"), "import QtQuick\n"
                                                               "Item {\n"
                                                               "    signal poked()\n"
                                                               "    onPoked: { throw new Error(\"part jammed\") }\n"
                                                               "}\n");
    const QUrl panel = writeQml(QStringLiteral("PartedPanel.qml"), "import QtQuick\n"
                                                                  "Item {\n"
                                                                  "    objectName: \"partedPanel\"\n"
                                                                  "    PanelPart { objectName: \"panelPart\" }\n"
                                                                  "}\n");
    QmlSmoke smoke;
    AppErrorBoundary *boundary = loadGuarded(smoke, panel);
    QObject *partObject = nullptr;
    // Existence is enough here; the part only has to be there to receive the signal.
    ASSERT_TRUE(waitUntil([&] { return (partObject = smoke.find(QStringLiteral("panelPart"))) != nullptr; }));
    // Only the file on disk is needed, not its URL.
    Q_UNUSED(part);

    // The error is raised in PanelPart.qml, not in the file that the guard loads, so comparing it
    // with the source of the guard alone would not lead to the right panel.
    QMetaObject::invokeMethod(partObject, "poked");
    QObject *errorPanel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return isShown(errorPanel = smoke.find(QStringLiteral("errorPanel"))); }));
    EXPECT_TRUE(panelText(errorPanel).contains(QStringLiteral("part jammed"))) << panelText(errorPanel).toStdString();
    EXPECT_FALSE(boundary->hasError()) << "the page stays up";
}
