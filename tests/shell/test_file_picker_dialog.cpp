// The application's file dialog in a real window, worked through the window's own key and pointer
// events: it opens with the keyboard on its list, Tab goes round inside it, the wheel and the keys
// scroll the list, a typed path opens its folder, Shift+click and Ctrl+A select several files, and
// Escape closes it with the focus back, marked, on the control that opened it.

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "screen_audit.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

const QByteArray kOpener = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
Item {
    Button {
        id: opener
        objectName: "opener"
        x: 20
        y: 20
        text: "Import Players"
        onClicked: picker.open()
        FocusRing { shown: opener.visualFocus }
    }
    FilePickerDialog {
        id: picker
        objectName: "picker"
        title: "Select Player Data Files"
    }
}
)";

class FilePickerDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("club")));
        for (int i = 1; i <= 30; ++i) {
            QFile file(folder.filePath(QStringLiteral("player-%1.txplayer").arg(i, 2, 10, QLatin1Char('0'))));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_NE(smoke.loadData(kOpener, QSize(1280, 800)), nullptr);
        ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
        window = smoke.window();
        ASSERT_TRUE(activated(smoke));
        picker = smoke.find(QStringLiteral("picker"));
        opener = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("opener")));
        ASSERT_TRUE(picker && opener);
    }

    // Opens the dialog on the fixture's folder from the opener by the keyboard.
    void open()
    {
        picker->setProperty("folder", folder.path());
        opener->forceActiveFocus(Qt::TabFocusReason);
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("picker")) && noPopupMoving(window) && focusIsIn(window, QStringLiteral("filePickerList")); }))
            << describe(focused(window));
    }

    QStringList chosenNames() const
    {
        QStringList names;
        for (const QString &path : picker->property("chosenPaths").toStringList())
            names << QDir(folder.path()).relativeFilePath(path);
        return names;
    }

    QTemporaryDir folder;
    QmlSmoke smoke;
    QQuickWindow *window = nullptr;
    QObject *picker = nullptr;
    QQuickItem *opener = nullptr;
};

TEST_F(FilePickerDialogTest, TabGoesRoundInsideTheDialogAndEscapeGivesTheFocusBackMarked)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
    // Nothing is selected yet: the accepting button waits, and Tab passes it by.
    QStringList chain;
    for (int i = 0; i < 8; ++i) {
        press(window, Qt::Key_Tab);
        QQuickItem *now = focused(window);
        const QString name = now ? (now->objectName().startsWith(QLatin1String("fileRow_")) ? QStringLiteral("filePickerList") : now->objectName()) : QString();
        chain << name;
        if (name == QLatin1String("filePickerList"))
            break;
    }
    EXPECT_EQ(chain, QStringList({"filePickerCancel", "filePickerUp", "filePickerPath", "filePickerList"}));
    press(window, Qt::Key_Down);
    press(window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("filePickerPath"))) << "Shift+Tab goes back: " << describe(focused(window));
    press(window, Qt::Key_Tab);
    press(window, Qt::Key_Tab);
    press(window, Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("filePickerAccept"))) << "with a file selected Open is a stop: " << describe(focused(window));

    QSignalSpy finished(picker, SIGNAL(finished(bool)));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("picker")) && noPopupMoving(window); }));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_TRUE(waitUntil([&] { return opener->hasActiveFocus() && opener->property("visualFocus").toBool(); })) << describe(focused(window));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FilePickerDialogTest, TheWheelAndTheKeysScrollTheListAndATypedPathOpensItsFolder)
{
    ASSERT_NO_FATAL_FAILURE(open());
    auto *list = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("filePickerList")));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->property("contentHeight").toReal(), list->height()) << "the fixture's folder fills more than the list";
    EXPECT_GT(list->height(), window->height() / 2) << "the list takes the dialog's height";

    const QPointF centre = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    QWheelEvent wheel(centre, window->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
    EXPECT_TRUE(waitUntil([&] { return list->property("contentY").toReal() > 0; })) << "the wheel scrolls the list";

    press(window, Qt::Key_End);
    EXPECT_TRUE(waitUntil([&] { return list->property("atYEnd").toBool(); }));
    EXPECT_EQ(chosenNames(), QStringList({"player-30.txplayer"}));
    press(window, Qt::Key_Home);
    EXPECT_TRUE(waitUntil([&] { return list->property("atYBeginning").toBool(); }));

    // Shift+click from the anchor: a range of files in one go.
    press(window, Qt::Key_Down);
    QQuickItem *row = findShown(window, QStringLiteral("fileRow_player-04.txplayer"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    EXPECT_EQ(chosenNames(), QStringList({"player-01.txplayer", "player-02.txplayer", "player-03.txplayer", "player-04.txplayer"}));
    press(window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(chosenNames().size(), 30);

    // A folder typed into the path field opens; the field keeps the keyboard.
    ASSERT_TRUE(tabTo(window, QStringLiteral("filePickerPath"), 6));
    press(window, Qt::Key_A, Qt::ControlModifier);
    type(window, QStringLiteral("club"));
    press(window, Qt::Key_Return);
    EXPECT_EQ(picker->property("folder").toString(), folder.filePath(QStringLiteral("club")));
    EXPECT_EQ(smoke.find(QStringLiteral("filePickerPath"))->property("text").toString(), folder.filePath(QStringLiteral("club")));
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("filePickerPath")));
    // Backspace in the field edits the text; in the list it goes up.
    ASSERT_TRUE(tabTo(window, QStringLiteral("filePickerList"), 6));
    press(window, Qt::Key_Backspace);
    EXPECT_EQ(picker->property("folder").toString(), QDir::cleanPath(folder.path()));

    // Return on a selected file chooses the selection.
    QSignalSpy finished(picker, SIGNAL(finished(bool)));
    press(window, Qt::Key_Down);
    press(window, Qt::Key_Down, Qt::ShiftModifier);
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(chosenNames(), QStringList({"player-01.txplayer", "player-02.txplayer"}));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

} // namespace
