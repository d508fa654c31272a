#include "platform_quick/quick_save_location_chooser.h"

#include "platform/log_category.h"
#include "platform_quick/quick_dialog_support.h"

#include <QColor>
#include <QCoroSignal>
#include <QDir>
#include <QQmlContext>
#include <QQmlProperty>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QWindow>

#include <algorithm>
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

// Keeps the keyboard on `holder` while `dialog` shows and until the user presses a key: wherever
// the dialog's own steps move it meanwhile, `give` hands it back once each step has ended (a
// queued look: the dialog's own handling runs to its end first).
class FocusKeeper : public QObject
{
    Q_OBJECT
public:
    FocusKeeper(QQuickWindow *window, QQuickItem *holder, QObject *dialog) : QObject(holder), m_window(window), m_holder(holder), m_dialog(dialog)
    {
        window->installEventFilter(this);
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusKeeper::lookAgain);
        connect(dialog, SIGNAL(visibleChanged()), this, SLOT(endWhenHidden()));
    }
    ~FocusKeeper() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

protected slots:
    void lookAgain() { QMetaObject::invokeMethod(this, &FocusKeeper::keep, Qt::QueuedConnection); }

private slots:
    void endWhenHidden()
    {
        if (!m_dialog || !m_dialog->property("visible").toBool())
            deleteLater();
    }

protected:
    // Gives `holder` the keyboard back.
    virtual void give(QQuickItem *holder) = 0;

    void keep()
    {
        if (m_userActed || !m_window || !m_dialog || !m_dialog->property("visible").toBool() || !m_holder->isVisible()
            || m_holder->hasActiveFocus())
            return;
        give(m_holder);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::KeyPress) {
            m_window->removeEventFilter(this);
            m_userActed = true;
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QQuickWindow> m_window;
    QQuickItem *m_holder;
    QPointer<QObject> m_dialog;
    bool m_userActed = false;
};

// The file list takes the keyboard by itself once it has read the folder and found the suggested
// file there (a file of that name exists already), in steps of its own. Until the user presses a
// key, the keyboard goes back to the name field, with the name before its extension selected.
class NameFieldKeeper final : public FocusKeeper
{
public:
    NameFieldKeeper(QQuickWindow *window, QQuickItem *field, QObject *dialog) : FocusKeeper(window, field, dialog)
    {
        if (QObject *list = dialog->findChild<QObject *>(QStringLiteral("fileDialogListView"))) {
            connect(list, SIGNAL(countChanged()), this, SLOT(lookAgain()));
            connect(list, SIGNAL(currentIndexChanged()), this, SLOT(lookAgain()));
            // The window does not tell every move of the focus into the list; the list does.
            connect(list, SIGNAL(activeFocusChanged(bool)), this, SLOT(lookAgain()));
        }
        keep();
    }

private:
    void give(QQuickItem *field) override
    {
        field->forceActiveFocus(Qt::PopupFocusReason);
        const QString name = field->property("text").toString();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        QMetaObject::invokeMethod(field, "select", Q_ARG(int, 0), Q_ARG(int, int(dot > 0 ? dot : name.size())));
    }
};

// The replace question hands the keyboard to its accepting button by itself once it stands (after
// this code has given it to Cancel): Cancel takes it back until the user presses a key.
class CancelKeeper final : public FocusKeeper
{
public:
    using FocusKeeper::FocusKeeper;

private:
    void give(QQuickItem *cancel) override { cancel->forceActiveFocus(Qt::TabFocusReason); }
};

// The Qt Quick file dialog opens with the keyboard in its file list, where Return saves nothing,
// and Return in its file-name field does nothing either. A save is about the name: the field
// takes the keyboard with the name before its extension selected, and Return there saves. A
// native dialog (no implementation of ours in the window) does this itself.
void prepareNameField(QWindow *window, const QList<QObject *> &before)
{
    QObject *implementation = quickDialogImplementation(window, "QQuickFileDialogImpl", before);
    if (!implementation) {
        qCDebug(lcPlatform) << "Save dialog: no Qt Quick file dialog in the window (a native one shows)";
        return;
    }
    keyboardForFileDialog(window, implementation);
    auto *field = implementation->findChild<QQuickItem *>(QStringLiteral("fileNameTextField"));
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    if (!field || !quickWindow) {
        qCWarning(lcPlatform) << "Save dialog: the file dialog has no file-name field";
        return;
    }
    // The field shares its column with the filter box, beside the buttons' wide column, and shows
    // only the start of a report's name: it takes the buttons' column too (they sit in the row
    // below it).
    // That column ends at the dialog's edge; the buttons keep their margin from it, and so does
    // the field (its focus ring would stand on the edge).
    if (QQmlProperty span(field, QStringLiteral("Layout.columnSpan"), qmlContext(field)); span.isValid())
        span.write(2);
    if (QQmlProperty margin(field, QStringLiteral("Layout.rightMargin"), qmlContext(field)); margin.isValid())
        margin.write(20);
    // The focus ring is drawn just inside the field, which draws its text from its very edge: the
    // name starts clear of the ring, as in the application's own fields.
    if (QQmlEngine *engine = qmlEngine(field)) {
        try {
            const std::unique_ptr<QObject> inset(createQmlObject(
                *engine, QByteArrayLiteral("import QtQml\nimport Tarvex.Ui\nQtObject { readonly property real pad: 2 * Responsive.focusRingWidth + Responsive.tinyPadding / 2 }\n")));
            const qreal pad = inset->property("pad").toReal();
            field->setProperty("leftPadding", std::max(field->property("leftPadding").toReal(), pad));
            field->setProperty("rightPadding", std::max(field->property("rightPadding").toReal(), pad));
        } catch (const std::exception &error) {
            qCWarning(lcPlatform) << "Save dialog: the file name keeps the style's padding:" << error.what();
        }
    }
    if (!field->findChild<NameFieldReturn *>())
        QObject::connect(field, SIGNAL(accepted()), new NameFieldReturn(field, implementation), SLOT(save()));
    new NameFieldKeeper(quickWindow, field, implementation);
}

// The replace question opens on its safe answer, Cancel, holding the keyboard: a Return that only
// meant to go on replaces nothing (Tab reaches OK). Its buttons show the keyboard's focus with the
// focus ring (the style's own mark is a faint tint), and are written in the dialog's own text
// colour: the style's accent reads under 4.5:1 on the dialog in either theme, and on a focused
// button's tint.
void focusReplaceCancel(QWindow *window, const QList<QObject *> &before)
{
    QObject *implementation = quickDialogImplementation(window, "QQuickMessageDialogImpl", before);
    if (!implementation)
        return;
    inkDialogButtons(implementation);
    if (QQmlEngine *engine = qmlEngine(implementation)) {
        for (QQuickItem *button : implementation->findChildren<QQuickItem *>()) {
            if (!button->inherits("QQuickAbstractButton") || button->findChild<QQuickItem *>(QStringLiteral("focusRing")))
                continue;
            try {
                auto *ring = qobject_cast<QQuickItem *>(createQmlObject(
                    *engine, QByteArrayLiteral("import Tarvex.Ui\nFocusRing { inside: true; shown: parent ? parent.visualFocus : false }\n")));
                if (ring) {
                    ring->setParent(button);
                    ring->setParentItem(button);
                }
            } catch (const std::exception &error) {
                qCWarning(lcPlatform) << "Replace question: no focus ring:" << error.what();
                break;
            }
        }
    }
    if (QQuickItem *cancel = dialogButton(implementation, QStringLiteral("Cancel"))) {
        cancel->forceActiveFocus(Qt::TabFocusReason);
        if (auto *quickWindow = qobject_cast<QQuickWindow *>(window))
            new CancelKeeper(quickWindow, cancel, implementation);
    }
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

QCoro::Task<std::optional<QString>> QuickSaveLocationChooser::chooseSaveLocation(SaveLocationRequest request)
{
    QWindow *parent = dialogParentWindow();
    if (!parent)
        throw SaveLocationError("There is no window to show the save dialog in");
    QPointer<QWindow> window(parent);
    const QString initialFolder = request.initialFolder.isEmpty() ? QDir::homePath() : request.initialFolder;
    // The file the dialog opens on: the suggested name in the initial folder, and after a declined
    // replacement the file the user had chosen, so that only the name needs changing.
    QString start = QDir(initialFolder).filePath(request.suggestedName);
    for (;;) {
        std::unique_ptr<QObject, DeleteLater> dialog;
        try {
            dialog.reset(createQmlObject(m_engine, kFileDialog));
        } catch (const std::exception &error) {
            throw SaveLocationError(std::string("The save dialog could not be made: ") + error.what());
        }
        if (!window)
            throw SaveLocationError("The window of the save dialog has closed");
        dialog->setProperty("parentWindow", QVariant::fromValue(window.data()));
        dialog->setProperty("title", request.title);
        if (!request.extension.isEmpty()) {
            dialog->setProperty("nameFilters", QStringList{request.typeLabel + QStringLiteral(" (*.") + request.extension + QLatin1Char(')')});
        }
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(start).absolutePath()));
        dialog->setProperty("selectedFile", QUrl::fromLocalFile(start));

        const QList<QObject *> earlierDialogs = quickDialogImplementations(window, "QQuickFileDialogImpl");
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
        if (!request.confirmOverwrite || !info.exists())
            co_return path;

        std::unique_ptr<QObject, DeleteLater> confirm(createQmlObject(m_engine, kReplaceDialog));
        confirm->setProperty("parentWindow", QVariant::fromValue(window.data()));
        confirm->setProperty("title", QStringLiteral("Replace file?"));
        confirm->setProperty("text", QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(info.fileName()));
        const QList<QObject *> earlierQuestions = quickDialogImplementations(window, "QQuickMessageDialogImpl");
        std::function<void()> questionOpened = [window, earlierQuestions] {
            if (window)
                focusReplaceCancel(window, earlierQuestions);
        };
        if (co_await runQuickDialog(confirm.get(), m_open, std::move(questionOpened)))
            co_return path;
        // The user keeps the file that is there: the save dialog asks again, on that file.
        qCInfo(lcPlatform).noquote() << "Replace declined: asking again for where to save instead of" << path;
        start = path;
    }
}

#include "quick_save_location_chooser.moc"
