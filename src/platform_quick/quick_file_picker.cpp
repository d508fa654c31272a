/*
 * Lets a coroutine ask the user for several files, one file or a folder through one QML dialog
 * that is reused between calls. The public pick methods all go through run(), which gets the
 * window's dialog, sets it up, opens it and suspends until a DialogOutcome reports the end. An
 * accepted answer also updates the folder memory that startIn() reads for the next call. A cancel
 * comes back as an empty list, which the single-choice methods turn into nullopt.
 */
#include "platform_quick/quick_file_picker.h"

#include "platform/log_category.h"
#include "platform_quick/quick_dialog_support.h"

#include <QAbstractItemModel>
#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

namespace {

// The application's file dialog, in the UI kit's module.
QUrl filePickerDialogView()
{
    return QUrl(QStringLiteral("qrc:/Tarvex/Ui/qml/FilePickerDialog.qml"));
}

// The dialog's mode by its name in the listing's `Mode`.
bool setFileDialogMode(QObject *dialog, const char *mode)
{
    // The mode's number is looked up by name in the listing model's meta-object, so it is not
    // repeated here. A missing model, enum or key gives false, and the property is then left as it
    // was.
    const auto *listing = dialog->findChild<QAbstractItemModel *>();
    if (!listing)
        return false;
    const QMetaObject *meta = listing->metaObject();
    const int enumerator = meta->indexOfEnumerator("Mode");
    bool known = false;
    const int value = enumerator < 0 ? 0 : meta->enumerator(enumerator).keyToValue(mode, &known);
    return known && dialog->setProperty("mode", value);
}

} // namespace

QuickFilePicker::QuickFilePicker(QQmlEngine &engine, FolderMemory &folders) : m_engine(engine), m_folders(folders) {}

QuickFilePicker::~QuickFilePicker()
{
    // The QPointer is null once a closing window has destroyed its child dialog, so nothing is
    // deleted twice.
    if (m_dialog)
        m_dialog->deleteLater();
}

QObject *QuickFilePicker::dialogIn(QQuickWindow &window)
{
    QQuickItem *place = window.contentItem();
    // The QObject parent tells which window the dialog was made for. For another window the old
    // dialog is dropped and a new one made.
    if (m_dialog && m_dialog->parent() == place)
        return m_dialog;
    if (m_dialog)
        m_dialog->deleteLater();
    try {
        m_dialog = createQmlObject(m_engine, filePickerDialogView());
    } catch (const std::exception &error) {
        throw FilePickerError(std::string("The file dialog could not be made: ") + error.what());
    }
    // Placed and centred on the window's content, it shows in the window's popup layer above
    // everything else, and goes with the window.
    m_dialog->setParent(place);
    // setParent settles ownership and the reuse test above; this QML property settles where the
    // popup shows.
    m_dialog->setProperty("parent", QVariant::fromValue(place));
    return m_dialog;
}

QString QuickFilePicker::startIn(const QString &startFolder) const
{
    QString remembered;
    try {
        remembered = m_folders.lastFolder();
    } catch (const std::exception &error) {
        qCWarning(lcPlatform) << "File dialog: the last folder could not be read:" << error.what();
    }
    // A remembered folder that has since been removed, or whose path is now a file, is passed
    // over.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return startFolder.isEmpty() ? QDir::homePath() : startFolder;
}

QCoro::Task<QStringList> QuickFilePicker::run(Kind kind, QString title, QString startFolder, QStringList nameFilters)
{
    auto *window = qobject_cast<QQuickWindow *>(dialogParentWindow());
    if (!window)
        throw FilePickerError("There is no window to show the dialog in");
    QObject *dialog = dialogIn(*window);
    const char *mode = kind == Kind::files ? "OpenFiles" : kind == Kind::file ? "OpenFile" : "ChooseFolder";
    if (!setFileDialogMode(dialog, mode))
        throw FilePickerError(std::string("The file dialog has no mode ") + mode);
    dialog->setProperty("title", title);
    dialog->setProperty("nameFilters", nameFilters);
    dialog->setProperty("folder", startIn(startFolder));
    DialogOutcome outcome;
    // Connected by name because the signal is declared in QML. `outcome` lives in the coroutine's
    // frame, so its connections end with this call and do not pile up on the reused dialog.
    QObject::connect(dialog, SIGNAL(finished(bool)), &outcome, SLOT(finish(bool)));
    // A window closed under the open dialog takes it along: that is a cancel.
    QObject::connect(dialog, &QObject::destroyed, &outcome, &DialogOutcome::reject);
    m_open = dialog;
    QMetaObject::invokeMethod(dialog, "open");
    const int chosen = co_await qCoro(&outcome, &DialogOutcome::finished);
    m_open = nullptr;
    // When the window took the dialog along, `dialog` dangles and m_dialog is null: this test must
    // come before the properties are read.
    if (chosen != 1 || !m_dialog)
        co_return QStringList();
    const QStringList paths = dialog->property("chosenPaths").toStringList();
    try {
        // A failure here costs only the next start folder; the chosen paths are still returned.
        m_folders.rememberFolder(dialog->property("folder").toString());
    } catch (const std::exception &error) {
        qCWarning(lcPlatform) << "File dialog: the last folder could not be kept:" << error.what();
    }
    co_return paths;
}

QCoro::Task<QStringList> QuickFilePicker::pickFiles(QString title, QString startFolder)
{
    return run(Kind::files, std::move(title), std::move(startFolder), {});
}

QCoro::Task<std::optional<QString>> QuickFilePicker::pickFile(QString title, QString startFolder, QStringList nameFilters)
{
    const QStringList chosen = co_await run(Kind::file, std::move(title), std::move(startFolder), std::move(nameFilters));
    if (chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.first();
}

QCoro::Task<std::optional<QString>> QuickFilePicker::pickFolder(QString title, QString startFolder)
{
    const QStringList chosen = co_await run(Kind::folder, std::move(title), std::move(startFolder), {});
    if (chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.first();
}
