// The Qt Quick platform layers under Xvfb: the save dialog and the share choice open, and their
// answers come back; the page capture moves a real view and renders it.

#include "core/clock.h"
#include "platform/desktop_share_sheet.h"
#include "platform/quick_save_location_chooser.h"
#include "review/quick_page_capture.h"
#include "wait.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts `task` and keeps its result once it is done.
template<typename T>
struct Running
{
    std::optional<T> result;
    bool done = false;
    std::exception_ptr error;
};

template<typename T>
QCoro::Task<> keep(QCoro::Task<T> task, Running<T> *running)
{
    try {
        running->result = co_await std::move(task);
    } catch (...) {
        running->error = std::current_exception();
    }
    running->done = true;
}

class QuickPlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
    }
    QQmlEngine engine;
    QQuickWindow window;
};

} // namespace

TEST_F(QuickPlatformTest, TheSaveDialogOpensWithTheRequestAndACancelGivesNothing)
{
    QTemporaryDir folder;
    QuickSaveLocationChooser chooser(engine);
    Running<std::optional<QString>> running;
    QCoro::Task<std::optional<QString>> choosing =
        chooser.chooseSaveLocation({QStringLiteral("Save PDF Report"), QStringLiteral("Anna - Practice.pdf"), folder.path(),
                                    QStringLiteral("PDF"), QStringLiteral("pdf"), true});
    QCoro::Task<> kept = keep(std::move(choosing), &running);
    ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() != nullptr || running.done; }));
    ASSERT_FALSE(running.done);
    QObject *dialog = chooser.openDialog();
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Save PDF Report"));
    EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), QStringLiteral("Anna - Practice.pdf"));
    EXPECT_EQ(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(folder.path()));
    QMetaObject::invokeMethod(dialog, "reject");
    ASSERT_TRUE(waitUntil([&] { return running.done; }));
    EXPECT_FALSE(running.error);
    ASSERT_TRUE(running.result);
    EXPECT_EQ(*running.result, std::nullopt);
}

TEST_F(QuickPlatformTest, TheShareChoiceListsTheActionsAndReturnsThePickedOne)
{
    QuickShareActionPicker picker(engine);
    Running<std::optional<DesktopShareAction>> running;
    QCoro::Task<std::optional<DesktopShareAction>> picking = picker.pickAction({QStringLiteral("/tmp/x/report.pdf"), QString(), QString()});
    QCoro::Task<> kept = keep(std::move(picking), &running);
    ASSERT_TRUE(waitUntil([&] { return picker.openWindow() != nullptr; }));
    QObject *button = picker.openWindow()->findChild<QObject *>(QStringLiteral("copyPath"));
    ASSERT_TRUE(button);
    QMetaObject::invokeMethod(button, "clicked");
    ASSERT_TRUE(waitUntil([&] { return running.done; }));
    ASSERT_TRUE(running.result);
    EXPECT_EQ(*running.result, DesktopShareAction::copyPath);
}

TEST(QuickPageCaptureTest, MovesTheViewAndRendersAtThreeTimesItsSize)
{
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData(R"(
import QtQuick
Item {
    width: 200; height: 100
    ListView {
        objectName: "pages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 0
        model: ["#ff0000", "#00ff00", "#0000ff"]
        delegate: Rectangle { width: 200; height: 100; color: modelData }
    }
}
)", QUrl());
    QScopedPointer<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *item = qobject_cast<QQuickItem *>(root.data());
    item->setParentItem(view.contentItem());
    view.resize(200, 100);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.isExposed(); }));

    VirtualClock clock;
    QObject *pages = root->findChild<QObject *>(QStringLiteral("pages"));
    QuickPageCapture capture(item, pages, clock);
    QCoro::Task<> moving = capture.animateToPage(2, 300);
    clock.advance(299);
    EXPECT_FALSE(moving.isReady());
    clock.advance(1);
    EXPECT_TRUE(moving.isReady());
    EXPECT_EQ(pages->property("currentIndex").toInt(), 2);
    ASSERT_TRUE(waitUntil([&] { return pages->property("contentX").toReal() >= 399; }));
    const QImage image = runTask(capture.grab(3.0));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(600, 300));
    EXPECT_EQ(QColor(image.pixel(300, 150)), QColor(0, 0, 255));
}
