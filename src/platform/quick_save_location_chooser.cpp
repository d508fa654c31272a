/*
 * Asks for a save path with a QML file dialog and checks the answer before returning it.
 * chooseSaveLocation() fills in the dialog, awaits it through run(), rejects unusable choices with
 * SaveLocationError, and puts a second dialog in front of an existing file when the request wants
 * that. Cancelling either dialog gives nullopt. No file is written here.
 */
#include "platform/quick_save_location_chooser.h"

#include "platform/log_category.h"
#include "platform/quick_dialog_support.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace {

// The dialog's own overwrite question is turned off because chooseSaveLocation() asks it, and only
// when the request wants it; otherwise the user could be asked twice.
const QByteArray kFileDialog = R"(
import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.SaveFile
    options: FileDialog.DontConfirmOverwrite
}
)";

const QByteArray kReplaceDialog = R"(
import QtQuick
import QtQuick.Dialogs
MessageDialog {
    buttons: MessageDialog.Ok | MessageDialog.Cancel
}
)";

} // namespace

QuickSaveLocationChooser::QuickSaveLocationChooser(QQmlEngine &engine) : m_engine(engine) {}

QuickSaveLocationChooser::~QuickSaveLocationChooser() = default;

QCoro::Task<bool> QuickSaveLocationChooser::run(QObject *dialog)
{
    return runQuickDialog(dialog, m_open);
}

QCoro::Task<std::optional<QString>> QuickSaveLocationChooser::chooseSaveLocation(SaveLocationRequest request)
{
    QWindow *parent = dialogParentWindow();
    if (!parent)
        throw SaveLocationError("There is no window to show the save dialog in");
    std::unique_ptr<QObject, DeleteLater> dialog;
    // Translates the general runtime_error from createQmlObject() into the error type this
    // interface promises.
    try {
        dialog.reset(createQmlObject(m_engine, kFileDialog));
    } catch (const std::exception &error) {
        throw SaveLocationError(std::string("The save dialog could not be made: ") + error.what());
    }
    dialog->setProperty("parentWindow", QVariant::fromValue(parent));
    dialog->setProperty("title", request.title);
    if (!request.extension.isEmpty()) {
        // Label "PDF" with extension "pdf" gives the filter "PDF (*.pdf)".
        dialog->setProperty("nameFilters", QStringList{request.typeLabel + QStringLiteral(" (*.") + request.extension + QLatin1Char(')')});
    }
    // An empty start folder becomes the home folder, because the suggested name needs a folder to
    // be joined to: /home/a and r.pdf preselect /home/a/r.pdf.
    const QString folder = request.initialFolder.isEmpty() ? QDir::homePath() : request.initialFolder;
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(QDir(folder).filePath(request.suggestedName)));

    if (!co_await run(dialog.get()))
        co_return std::nullopt;
    const QUrl chosen = dialog->property("selectedFile").toUrl();
    // A dialog can return a URL on a remote location, which has no local path to hand back.
    if (!chosen.isLocalFile())
        throw SaveLocationError(("Not a local file: " + chosen.toDisplayString()).toStdString());
    const QString path = chosen.toLocalFile();
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw SaveLocationError(("The folder does not exist: " + info.absolutePath()).toStdString());
    // Checked before the replace question, since exists() is also true for a folder and the user
    // would be asked to replace it.
    if (info.isDir())
        throw SaveLocationError(("A folder of that name exists: " + path).toStdString());

    if (request.confirmOverwrite && info.exists()) {
        std::unique_ptr<QObject, DeleteLater> confirm(createQmlObject(m_engine, kReplaceDialog));
        confirm->setProperty("parentWindow", QVariant::fromValue(parent));
        confirm->setProperty("title", QStringLiteral("Replace file?"));
        confirm->setProperty("text", QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(info.fileName()));
        if (!co_await run(confirm.get())) {
            qCInfo(lcPlatform).noquote() << "Save cancelled: the user kept the existing" << path;
            co_return std::nullopt;
        }
    }
    co_return path;
}
