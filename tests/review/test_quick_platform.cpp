// The Qt Quick platform layers under Xvfb: the save dialog, the file dialogs and the share choice
// open, and their answers come back; the page capture moves a real view and renders it, also when
// the review's share is handed the view by QML.

#include "core/clock.h"
#include "fake_save_location_chooser.h"
#include "fake_share_sheet.h"
#include "platform/desktop_share_sheet.h"
#include "platform/user_folders.h"
#include "platform_quick/quick_file_picker.h"
#include "platform_quick/quick_save_location_chooser.h"
#include "platform_quick/quick_share_action_picker.h"
#include "poppler_support.h"
#include "reports/pdf_saver.h"
#include "review/quick_page_capture.h"
#include "review/review_exports.h"
#include "review/screen_to_pdf.h"
#include "review/social_media_share.h"
#include "wait.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <QCoroTask>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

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

// What the report's save step asks for: "Anna - Practice.pdf" in `folder`, PDF only.
SaveLocationRequest reportRequest(const QString &folder)
{
    return {QStringLiteral("Save PDF Report"), QStringLiteral("Anna - Practice.pdf"), folder, QStringLiteral("PDF"),
            QStringLiteral("pdf"), true};
}

class QuickPlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Where the application's own modules (the focus ring's) are found, as main() has it.
        engine.addImportPath(QStringLiteral("qrc:/"));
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
    QCoro::Task<std::optional<QString>> choosing = chooser.chooseSaveLocation(reportRequest(folder.path()));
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

namespace {

// The last folder in memory; a store that cannot be read or written raises, as the settings do.
struct FakeFolderMemory final : FolderMemory
{
    QString folder;
    bool broken = false;
    QString lastFolder() const override
    {
        if (broken)
            throw std::runtime_error("the settings store cannot be read");
        return folder;
    }
    void rememberFolder(const QString &chosen) override
    {
        if (broken)
            throw std::runtime_error("the settings store cannot be written");
        folder = chosen;
    }
};

} // namespace

// Each file dialog opens in the folder the last accepted one showed while that folder stands, else
// in the start folder it is given; it keeps the folder it is accepted in. A settings store that
// fails costs the remembering alone: the dialog opens and answers all the same.
TEST_F(QuickPlatformTest, TheFileDialogsOpenWhereTheLastOneWasAcceptedAndKeepThatFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("downloads")) && QDir(root.path()).mkpath(QStringLiteral("club")));
    for (const char *name : {"club/a.txplayer", "club/photo.png", "club/notes.txt"}) {
        QFile file(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString downloads = root.filePath(QStringLiteral("downloads")), club = root.filePath(QStringLiteral("club"));
    FakeFolderMemory memory;
    QuickFilePicker picker(engine, memory);
    window.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &window; }));
    const auto opened = [&] { return picker.openDialog() && picker.openDialog()->property("opened").toBool(); };

    struct Case
    {
        const char *what;
        QString remembered;
        bool broken;
        QString opensIn;
    };
    const Case cases[] = {
        {"nothing remembered", QString(), false, downloads},
        {"the remembered folder", club, false, club},
        {"a remembered folder that is gone", root.filePath(QStringLiteral("gone")), false, downloads},
        {"a store that cannot be read", club, true, downloads},
    };
    for (const Case &c : cases) {
        memory.folder = c.remembered;
        memory.broken = c.broken;
        Running<QStringList> running;
        QCoro::Task<> kept = keep(picker.pickFiles(QStringLiteral("Select Player Data Files"), downloads), &running);
        ASSERT_TRUE(waitUntil(opened)) << c.what;
        EXPECT_EQ(picker.openDialog()->property("folder").toString(), c.opensIn) << c.what;
        // In the club's folder Ctrl+A and Return answer its three files.
        picker.openDialog()->setProperty("folder", club);
        QMetaObject::invokeMethod(picker.openDialog()->findChild<QObject *>(QStringLiteral("filePickerList")), "forceActiveFocus");
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return running.done; })) << c.what;
        EXPECT_FALSE(running.error) << c.what;
        ASSERT_TRUE(running.result) << c.what;
        EXPECT_EQ(running.result->size(), 3) << c.what;
        EXPECT_EQ(memory.folder, c.broken ? c.remembered : club) << c.what;
        ASSERT_TRUE(waitUntil([&] { return !picker.openDialog() && !opened(); })) << c.what;
    }

    // One image: the first filter applies, and another may be chosen.
    memory = FakeFolderMemory{};
    Running<std::optional<QString>> image;
    QCoro::Task<> keptImage = keep(picker.pickFile(QStringLiteral("Select Image"), club, {QStringLiteral("Images (*.png *.jpg)"), QStringLiteral("All files (*)")}), &image);
    ASSERT_TRUE(waitUntil(opened));
    auto *list = picker.openDialog()->findChild<QObject *>(QStringLiteral("filePickerList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("count").toInt(), 1) << "the images alone";
    QMetaObject::invokeMethod(list, "forceActiveFocus");
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return image.done; }));
    ASSERT_TRUE(image.result && *image.result);
    EXPECT_EQ(**image.result, root.filePath(QStringLiteral("club/photo.png")));

    // A folder: with none selected, the one shown.
    Running<std::optional<QString>> folder;
    QCoro::Task<> keptFolder = keep(picker.pickFolder(QStringLiteral("Choose Export Folder"), downloads), &folder);
    ASSERT_TRUE(waitUntil(opened));
    EXPECT_EQ(picker.openDialog()->property("folder").toString(), club) << "where the image was chosen";
    QMetaObject::invokeMethod(picker.openDialog(), "answer", Q_ARG(QVariant, true));
    ASSERT_TRUE(waitUntil([&] { return folder.done; }));
    ASSERT_TRUE(folder.result && *folder.result);
    EXPECT_EQ(**folder.result, club);
}

// The save dialog's accept button reads "Save", and the keyboard starts in its file-name field
// with the name before the extension selected: Return takes the suggested name, a typed name takes
// the selection's place, and Return in an emptied field saves nothing.
TEST_F(QuickPlatformTest, TheSaveDialogTakesItsNameFromTheKeyboard)
{
    QTemporaryDir folder;
    QuickSaveLocationChooser chooser(engine);
    window.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));
    const struct
    {
        const char *name;
        QList<QKeyCombination> keys;
        std::optional<QString> chosen; // nothing: the dialog stays, and Escape then cancels it
    } cases[] = {
        {"suggested", {}, QStringLiteral("Anna - Practice.pdf")},
        {"typed", {Qt::Key_O, Qt::Key_K}, QStringLiteral("ok.pdf")},
        {"emptied", {QKeyCombination(Qt::ControlModifier, Qt::Key_A), Qt::Key_Backspace}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Running<std::optional<QString>> running;
        QCoro::Task<std::optional<QString>> choosing = chooser.chooseSaveLocation(reportRequest(folder.path()));
        QCoro::Task<> kept = keep(std::move(choosing), &running);
        ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() != nullptr || running.done; }));
        QQuickItem *field = window.activeFocusItem();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->objectName().toStdString(), "fileNameTextField");
        EXPECT_EQ(field->property("selectedText").toString().toStdString(), "Anna - Practice");
        QStringList buttons;
        for (QObject *dialog : window.findChildren<QObject *>())
            if (dialog->inherits("QQuickFileDialogImpl") && dialog->property("visible").toBool())
                for (QQuickItem *item : dialog->findChildren<QQuickItem *>())
                    if (item->inherits("QQuickAbstractButton") && item->isVisible())
                        buttons << item->property("text").toString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("Save"))) << buttons.join(QStringLiteral(", ")).toStdString();
        EXPECT_FALSE(buttons.contains(QStringLiteral("Open"))) << buttons.join(QStringLiteral(", ")).toStdString();

        for (const QKeyCombination key : c.keys)
            QTest::keyClick(&window, key.key(), key.keyboardModifiers());
        QTest::keyClick(&window, Qt::Key_Return);
        if (c.chosen) {
            ASSERT_TRUE(waitUntil([&] { return running.done; }));
            EXPECT_FALSE(running.error);
            ASSERT_TRUE(running.result);
            EXPECT_EQ(running.result->value_or(QString()).toStdString(), QDir(folder.path()).filePath(*c.chosen).toStdString());
        } else {
            QCoreApplication::processEvents();
            EXPECT_FALSE(running.done);
            QTest::keyClick(&window, Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return running.done; }));
            ASSERT_TRUE(running.result);
            EXPECT_EQ(*running.result, std::nullopt);
        }
        ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() == nullptr; }));
    }
}

// The share choice is a dialog inside the window that asked, drawn there (a window of its own
// showed black where no compositor draws it): its paper is white, its title its own.
TEST_F(QuickPlatformTest, TheShareChoiceIsADialogOfTheWindowAndReturnsThePickedOne)
{
    QuickShareActionPicker picker(engine);
    Running<std::optional<DesktopShareAction>> running;
    QCoro::Task<std::optional<DesktopShareAction>> picking = picker.pickAction({QStringLiteral("/tmp/x/report.pdf"), QString(), QString()});
    QCoro::Task<> kept = keep(std::move(picking), &running);
    ASSERT_TRUE(waitUntil([&] { return picker.openDialog() != nullptr && picker.openDialog()->property("opened").toBool(); }));
    QObject *dialog = picker.openDialog();
    EXPECT_EQ(QGuiApplication::topLevelWindows().size(), 1) << "the choice opened a window of its own";
    auto *paper = dialog->property("background").value<QQuickItem *>();
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->window(), &window);
    const QImage shown = window.grabWindow();
    const QRectF box = paper->mapRectToScene(QRectF(0, 0, paper->width(), paper->height())).adjusted(8, 8, -8, -8);
    qsizetype light = 0, all = 0;
    for (int y = int(box.top()); y < int(box.bottom()); y += 3)
        for (int x = int(box.left()); x < int(box.right()); x += 3, ++all)
            light += QColor(shown.pixel(x, y)).lightness() > 200;
    EXPECT_GT(light, all * 3 / 4) << "of " << all << " pixels of the dialog's paper only " << light << " are light";
    auto *title = dialog->findChild<QQuickItem *>(QStringLiteral("shareTitle"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Share"));
    auto *fileName = dialog->findChild<QQuickItem *>(QStringLiteral("shareFileName"));
    ASSERT_TRUE(fileName);
    EXPECT_EQ(fileName->property("text").toString(), QStringLiteral("report.pdf"));
    QObject *button = dialog->findChild<QObject *>(QStringLiteral("copyPath"));
    ASSERT_TRUE(button);
    QMetaObject::invokeMethod(button, "clicked");
    ASSERT_TRUE(waitUntil([&] { return running.done; }));
    ASSERT_TRUE(running.result);
    EXPECT_EQ(*running.result, DesktopShareAction::copyPath);
}

// The share choice by the keyboard alone, each time it opens: on its first choice with the focus
// ring shown, Escape is a cancel, and Return answers the choice Tab moved to (Cancel too).
TEST_F(QuickPlatformTest, TheShareChoiceIsAnsweredByTheKeyboard)
{
    QuickShareActionPicker picker(engine);
    window.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));
    const auto pick = [&](const QList<Qt::Key> &keys) {
        auto running = std::make_shared<Running<std::optional<DesktopShareAction>>>();
        QCoro::Task<> kept = keep(picker.pickAction({QStringLiteral("/tmp/x/report.pdf"), QString(), QString()}), running.get());
        QQuickItem *ring = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem *focused = window.activeFocusItem();
            ring = focused ? focused->findChild<QQuickItem *>(QStringLiteral("focusRing")) : nullptr;
            return picker.openDialog() && picker.openDialog()->property("opened").toBool() && focused
                   && focused->objectName() == QLatin1String("openFile") && ring && ring->isVisible();
        })) << "the first choice holds the keyboard with its ring; the focus is on "
            << (window.activeFocusItem() ? window.activeFocusItem()->metaObject()->className() + std::string(" ") + window.activeFocusItem()->objectName().toStdString() : std::string("nothing"))
            << (ring ? (ring->isVisible() ? " ring shown" : " ring hidden") : " no ring");
        for (const Qt::Key key : keys)
            QTest::keyClick(&window, key);
        EXPECT_TRUE(waitUntil([&] { return running->done; }));
        EXPECT_TRUE(waitUntil([&] { return !picker.openDialog(); }));
        return running->result ? *running->result : std::optional<DesktopShareAction>();
    };
    EXPECT_EQ(pick({Qt::Key_Escape}), std::nullopt);
    EXPECT_EQ(pick({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}), DesktopShareAction::copyPath);
    EXPECT_EQ(pick({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}), std::nullopt);
}

namespace {

// Three pages, red, green and blue, in a horizontal page view of 200 x 100 on a shown window.
class PagedViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        root.reset(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        item = qobject_cast<QQuickItem *>(root.data());
        item->setParentItem(view.contentItem());
        view.resize(200, 100);
        view.show();
        ASSERT_TRUE(waitUntil([&] { return view.isExposed(); }));
        pages = root->findChild<QQuickItem *>(QStringLiteral("pages"));
        ASSERT_TRUE(pages);
    }

    QQuickView view;
    QScopedPointer<QObject> root;
    QQuickItem *item = nullptr;
    QQuickItem *pages = nullptr;
    VirtualClock clock;
};

} // namespace

TEST_F(PagedViewTest, TheCaptureMovesTheViewAndRendersAtThreeTimesItsSize)
{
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

TEST_F(PagedViewTest, TheReviewsShareCapturesTheViewItWasHanded)
{
    QTemporaryDir shareBase;
    FakeSaveLocationChooser chooser;
    FakeShareSheet sheet;
    PdfSaver saver(chooser, QProcessEnvironment());
    ScreenToPDF screenToPdf(clock, [&shareBase] { return ensurePrivateTempFolder(shareBase.path()); });
    SocialMediaShare share(sheet);
    ReviewExports exports({{}, QString(), 3}, {&saver, &screenToPdf, &share, &clock});
    QStringList notices;
    QObject::connect(&exports, &ReviewExports::notice, &exports, [&](const QString &text) { notices << text; });
    // Answers the share dialog with `choice` and runs the share to its end on the virtual clock.
    const auto shareAs = [&](ReviewExports::ShareChoice choice) {
        QCoro::Task<> sharing = exports.runShare();
        return waitUntil(clock, 50, [&] {
            if (exports.shareDialogOpen())
                exports.chooseShareTarget(int(choice));
            return sharing.isReady();
        });
    };

    // Not yet shown: nothing to capture, and the share says so.
    ASSERT_TRUE(shareAs(ReviewExports::ShareChoice::General));
    EXPECT_EQ(notices.last(), QStringLiteral("Error sharing: Failed to capture the review: it is not shown"));
    exports.attachPages(nullptr, pages);
    ASSERT_TRUE(shareAs(ReviewExports::ShareChoice::Image));
    EXPECT_EQ(notices.last(), QStringLiteral("Error sharing: Failed to capture the review: it is not shown"));
    EXPECT_TRUE(sheet.shared.isEmpty());

    // Handed the view: the page on show as a picture at three times its size.
    exports.attachPages(item, pages);
    pages->setProperty("currentIndex", 1);
    ASSERT_TRUE(waitUntil([&] { return pages->property("contentX").toReal() >= 199; }));
    ASSERT_TRUE(shareAs(ReviewExports::ShareChoice::Image));
    ASSERT_EQ(sheet.shared.size(), 1) << notices.join(QLatin1Char('\n')).toStdString();
    const QImage picture(sheet.shared.last().filePath);
    ASSERT_EQ(picture.size(), QSize(600, 300));
    EXPECT_EQ(QColor(picture.pixel(300, 150)), QColor(0, 255, 0));

    // Every page into one document: the view turns through them and stays on the last.
    ASSERT_TRUE(shareAs(ReviewExports::ShareChoice::General));
    ASSERT_EQ(sheet.shared.size(), 2) << notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pages->property("currentIndex").toInt(), 2);
    QFile document(sheet.shared.last().filePath);
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    const std::unique_ptr<Poppler::Document> read = readPdf(document.readAll());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->numPages(), 3);
}
