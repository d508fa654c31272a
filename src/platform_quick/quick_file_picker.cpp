#include "platform_quick/quick_file_picker.h"

#include "platform_quick/quick_dialog_support.h"

#include <QCoroSignal>
#include <QPointer>
#include <QDir>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace {

const QByteArray kOpenFilesDialog = R"(
import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.OpenFiles
}
)";

const QByteArray kOpenFileDialog = R"(
import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.OpenFile
}
)";

const QByteArray kFolderDialog = R"(
import QtQuick
import QtQuick.Dialogs
FolderDialog {
}
)";

} // namespace

QuickFilePicker::QuickFilePicker(QQmlEngine &engine) : m_engine(engine) {}

QObject *QuickFilePicker::makeDialog(const QByteArray &qml, const QString &title, const QString &startFolder)
{
    QWindow *parent = dialogParentWindow();
    if (!parent)
        throw FilePickerError("There is no window to show the dialog in");
    QObject *dialog = nullptr;
    try {
        dialog = createQmlObject(m_engine, qml);
    } catch (const std::exception &error) {
        throw FilePickerError(std::string("The dialog could not be made: ") + error.what());
    }
    dialog->setProperty("parentWindow", QVariant::fromValue(parent));
    dialog->setProperty("title", title);
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(startFolder.isEmpty() ? QDir::homePath() : startFolder));
    return dialog;
}

QCoro::Task<bool> QuickFilePicker::runWithKeyboard(QObject *dialog, const char *implementation)
{
    QPointer<QWindow> window(dialog->property("parentWindow").value<QWindow *>());
    const QList<QObject *> earlier = window ? quickDialogImplementations(window, implementation) : QList<QObject *>();
    std::function<void()> opened = [window, earlier, implementation] {
        if (window)
            keyboardForFileDialog(window, quickDialogImplementation(window, implementation, earlier));
    };
    return runQuickDialog(dialog, m_open, std::move(opened));
}

QCoro::Task<QStringList> QuickFilePicker::pickFiles(QString title, QString startFolder)
{
    std::unique_ptr<QObject, DeleteLater> dialog(makeDialog(kOpenFilesDialog, title, startFolder));
    QStringList paths;
    if (!co_await runWithKeyboard(dialog.get(), "QQuickFileDialogImpl"))
        co_return paths;
    const QList<QUrl> chosen = dialog->property("selectedFiles").value<QList<QUrl>>();
    for (const QUrl &url : chosen) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    co_return paths;
}

QCoro::Task<std::optional<QString>> QuickFilePicker::pickFile(QString title, QString startFolder, QStringList nameFilters)
{
    std::unique_ptr<QObject, DeleteLater> dialog(makeDialog(kOpenFileDialog, title, startFolder));
    dialog->setProperty("nameFilters", nameFilters);
    if (!co_await runWithKeyboard(dialog.get(), "QQuickFileDialogImpl"))
        co_return std::nullopt;
    const QUrl chosen = dialog->property("selectedFile").toUrl();
    if (!chosen.isLocalFile())
        co_return std::nullopt;
    co_return chosen.toLocalFile();
}

QCoro::Task<std::optional<QString>> QuickFilePicker::pickFolder(QString title, QString startFolder)
{
    std::unique_ptr<QObject, DeleteLater> dialog(makeDialog(kFolderDialog, title, startFolder));
    if (!co_await runWithKeyboard(dialog.get(), "QQuickFolderDialogImpl"))
        co_return std::nullopt;
    const QUrl chosen = dialog->property("selectedFolder").toUrl();
    if (!chosen.isLocalFile())
        throw FilePickerError(("Not a local folder: " + chosen.toDisplayString()).toStdString());
    co_return chosen.toLocalFile();
}
