#include "platform_quick/quick_save_location_chooser.h"

#include "platform/log_category.h"
#include "platform_quick/quick_dialog_support.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace {

const QByteArray kFileDialog = R"(
import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.SaveFile
    options: FileDialog.DontConfirmOverwrite
    acceptLabel: "Save"
}
)";

const QByteArray kReplaceDialog = R"(
import QtQuick
import QtQuick.Dialogs
MessageDialog {
    buttons: MessageDialog.Ok | MessageDialog.Cancel
}
)";

// Return in the file-name field saves under the name there; an empty field saves nothing.
class NameFieldReturn : public QObject
{
    Q_OBJECT
public:
    NameFieldReturn(QQuickItem *field, QObject *dialog) : QObject(field), m_field(field), m_dialog(dialog) {}

public slots:
    void save()
    {
        if (m_dialog && !m_field->property("text").toString().trimmed().isEmpty())
            QMetaObject::invokeMethod(m_dialog, "accept");
    }

private:
    QQuickItem *m_field;
    QPointer<QObject> m_dialog;
};

// The Qt Quick implementations of the file dialog (used where the platform has no native one)
// living in `window`.
QList<QObject *> quickFileDialogs(QWindow *window)
{
    QList<QObject *> found;
    for (QObject *child : window->findChildren<QObject *>())
        if (child->inherits("QQuickFileDialogImpl"))
            found << child;
    return found;
}

// The Qt Quick file dialog opens with the keyboard in its file list, where Return saves nothing,
// and Return in its file-name field does nothing either. A save is about the name: the field
// takes the keyboard with the name before its extension selected, and Return there saves. A
// native dialog (no implementation of ours in the window) does this itself.
void prepareNameField(QWindow *window, const QList<QObject *> &before)
{
    // The one this opening made; else (an implementation kept from an earlier opening) the one on show.
    const QList<QObject *> now = quickFileDialogs(window);
    QObject *implementation = nullptr;
    for (QObject *candidate : now)
        if (!before.contains(candidate))
            implementation = candidate;
    for (QObject *candidate : now)
        if (!implementation && candidate->property("visible").toBool())
            implementation = candidate;
    if (!implementation) {
        qCDebug(lcPlatform) << "Save dialog: no Qt Quick file dialog in the window (a native one shows)";
        return;
    }
    auto *field = implementation->findChild<QQuickItem *>(QStringLiteral("fileNameTextField"));
    if (!field) {
        qCWarning(lcPlatform) << "Save dialog: the file dialog has no file-name field";
        return;
    }
    if (!field->findChild<NameFieldReturn *>())
        QObject::connect(field, SIGNAL(accepted()), new NameFieldReturn(field, implementation), SLOT(save()));
    field->forceActiveFocus(Qt::PopupFocusReason);
    const QString name = field->property("text").toString();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, 0), Q_ARG(int, int(dot > 0 ? dot : name.size())));
}

// The file the dialog chose. The Qt Quick dialog gives a typed name as a URL without a scheme
// (its path alone); that is a local file too.
QUrl chosenFile(const QUrl &selected)
{
    if (selected.scheme().isEmpty() && QDir::isAbsolutePath(selected.path()))
        return QUrl::fromLocalFile(selected.path());
    return selected;
}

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
    try {
        dialog.reset(createQmlObject(m_engine, kFileDialog));
    } catch (const std::exception &error) {
        throw SaveLocationError(std::string("The save dialog could not be made: ") + error.what());
    }
    dialog->setProperty("parentWindow", QVariant::fromValue(parent));
    dialog->setProperty("title", request.title);
    if (!request.extension.isEmpty()) {
        dialog->setProperty("nameFilters", QStringList{request.typeLabel + QStringLiteral(" (*.") + request.extension + QLatin1Char(')')});
    }
    const QString folder = request.initialFolder.isEmpty() ? QDir::homePath() : request.initialFolder;
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(QDir(folder).filePath(request.suggestedName)));

    const QList<QObject *> earlierDialogs = quickFileDialogs(parent);
    QPointer<QWindow> window(parent);
    std::function<void()> opened = [window, earlierDialogs] {
        if (window)
            prepareNameField(window, earlierDialogs);
    };
    if (!co_await runQuickDialog(dialog.get(), m_open, std::move(opened)))
        co_return std::nullopt;
    const QUrl chosen = chosenFile(dialog->property("selectedFile").toUrl());
    if (!chosen.isLocalFile())
        throw SaveLocationError(("Not a local file: " + chosen.toDisplayString()).toStdString());
    const QString path = chosen.toLocalFile();
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw SaveLocationError(("The folder does not exist: " + info.absolutePath()).toStdString());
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

#include "quick_save_location_chooser.moc"
