/*
 * Shows a file dialog built from inline QML and turns its accepted or rejected signal into a
 * coroutine's result. pickImage() creates the dialog, ties both signals to one DialogAnswer, opens
 * the dialog and sleeps until that object emits settled. Dialog and answer are held by the
 * coroutine, which releases them when it ends. Setup failures raise, while a rejected dialog
 * yields nothing.
 */
#include "players/image_picker.h"

#include <QCoroSignal>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QWindow>

#include <memory>
#include <stdexcept>

namespace {

// Where the dialog's answer meets the waiting picker.
class DialogAnswer : public QObject
{
    Q_OBJECT

public:
    bool accepted = false;

public slots:
    void onAccepted()
    {
        // Set before the signal: the emission may resume pickImage() at once, and it reads this
        // flag next.
        accepted = true;
        emit settled();
    }
    void onRejected() { emit settled(); }

signals:
    void settled();
};

// Connects the dialog's answer signal `signal` to the answer's slot `slot`.
void connectAnswer(QObject *dialog, const char *signal, DialogAnswer *answer, const char *slot)
{
    // The dialog's type comes from QML, so its signals are looked up by their signature at run
    // time; indexOfSignal gives -1 for one that is absent.
    const QMetaObject *from = dialog->metaObject();
    const QMetaObject *to = answer->metaObject();
    const int signalIndex = from->indexOfSignal(signal);
    if (signalIndex < 0)
        throw std::runtime_error("the file dialog has no answer signals");
    QObject::connect(dialog, from->method(signalIndex), answer, to->method(to->indexOfSlot(slot)));
}

constexpr const char *kDialogSource = R"qml(import QtQuick
import QtQuick.Dialogs
FileDialog {
    title: "Select Image"
    fileMode: FileDialog.OpenFile
    nameFilters: ["Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)", "All files (*)"]
}
)qml";

} // namespace

FileDialogImagePicker::FileDialogImagePicker(QQmlEngine *engine, QObject *owner) : m_engine(engine), m_owner(owner) {}

QCoro::Task<std::optional<QString>> FileDialogImagePicker::pickImage()
{
    if (!m_engine)
        throw std::runtime_error("no window to show the image picker in");
    QQmlComponent component(m_engine.data());
    component.setData(kDialogSource, QUrl());
    std::unique_ptr<QObject> dialog(component.create());
    // create() gives null when the source cannot be loaded, for instance without the
    // QtQuick.Dialogs module; the component then holds the reason.
    if (!dialog)
        throw std::runtime_error(component.errorString().toStdString());
    // The owner may be gone or not be in a window; the dialog then opens with no parent window set
    // here.
    if (auto *item = qobject_cast<QQuickItem *>(m_owner.data()); item && item->window())
        dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow *>(item->window())));
    auto answer = std::make_shared<DialogAnswer>();
    connectAnswer(dialog.get(), "accepted()", answer.get(), "onAccepted()");
    connectAnswer(dialog.get(), "rejected()", answer.get(), "onRejected()");
    QMetaObject::invokeMethod(dialog.get(), "open");
    co_await qCoro(answer.get(), &DialogAnswer::settled);
    if (!answer->accepted)
        co_return std::nullopt;
    const QUrl file = dialog->property("selectedFile").toUrl();
    // toLocalFile() gives an empty string for any other kind of URL, which a caller would take for
    // a path.
    if (!file.isLocalFile())
        co_return std::nullopt;
    co_return file.toLocalFile();
}

#include "image_picker.moc"
