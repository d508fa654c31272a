// A sheet that lets go of what its rows show as it closes: its layouts lose their rows while its
// item is out of the window. The window's ClosedPopupLayouts brings them up to date before the
// window passes a new size on, so resizing the window afterwards lays out no destroyed row.

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

// Closing the sheet empties the model of the outer Repeater, so the ColumnLayout loses its rows
// just as the drawer goes out of view. The nested ColumnLayout and Flow give the rows layouts of
// their own. The height follows the body up to three quarters of the parent, so a parent 800 high
// caps it at 600.
const QByteArray kSheet = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
Item {
    id: root
    property var sections: [["Power", 3], ["Tests", 2], ["Setup", 4]]
    ClosedPopupLayouts {}
    Drawer {
        id: sheet
        objectName: "sheet"
        edge: Qt.BottomEdge
        width: parent ? parent.width : 0
        height: Math.min(body.implicitHeight + 20, parent ? parent.height * 0.75 : 500)
        onClosed: root.sections = []
        Flickable {
            anchors.fill: parent
            contentHeight: body.implicitHeight
            ColumnLayout {
                id: body
                width: parent.width
                Repeater {
                    model: root.sections
                    delegate: ColumnLayout {
                        id: section
                        required property var modelData
                        Layout.fillWidth: true
                        Label { text: section.modelData[0] }
                        Flow {
                            Layout.fillWidth: true
                            Repeater { model: section.modelData[1]; delegate: Button { text: "Command" } }
                        }
                    }
                }
            }
        }
    }
}
)";

TEST(ClosedPopupLayoutsTest, TheWindowResizesAfterASheetThatLetGoOfItsRowsClosed)
{
    QmlSmoke smoke;
    QObject *root = smoke.loadData(kSheet, QSize(1280, 800));
    ASSERT_NE(root, nullptr);
    // The problem list is known to be empty from here on, so whatever the last check finds came
    // from opening, closing or resizing.
    ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    QQuickWindow *window = smoke.window();
    QObject *sheet = smoke.find(QStringLiteral("sheet"));
    ASSERT_NE(sheet, nullptr);
    // The second round covers a sheet that is opened again after its rows were destroyed once.
    for (int round = 0; round < 2; ++round) {
        // Refilled in each round, because closing the sheet in the round before left the model
        // empty.
        root->setProperty("sections", QVariantList{QVariantList{QStringLiteral("Power"), 3}, QVariantList{QStringLiteral("Tests"), 2}});
        QMetaObject::invokeMethod(sheet, "open");
        // The property turns true only when the enter transition has ended, so the sheet is not
        // closed halfway through opening.
        ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
        ASSERT_TRUE(atRest(window));
        QMetaObject::invokeMethod(sheet, "close");
        ASSERT_TRUE(waitUntil([&] { return !sheet->property("visible").toBool(); }));
        // Objects released with deleteLater live on until their deferred delete event is handled.
        // Sending those events now makes sure the rows are really gone before the resize, which is
        // the state under test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each size differs from the one before it, so every step is a real resize. The last is
        // the starting size, which gives both rounds the same beginning.
        for (const QSize size : {QSize(400, 800), QSize(1920, 1080), QSize(1280, 800)}) {
            window->resize(size);
            ASSERT_TRUE(resized(window, size));
        }
    }
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

} // namespace
