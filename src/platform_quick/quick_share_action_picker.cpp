/*
 * Asks the user what to do with a shared file and returns the action to the awaiting coroutine, or
 * nullopt when the question is dismissed. The question is inline QML, made once per window and
 * reused while the same window asks. pickAction() fills it in, clears its `answered` flag, opens
 * it and suspends; the QML answer() function then emits one number, which a DialogOutcome passes
 * on and the final switch maps to an action. The `value` of each Choice and the cases of that
 * switch must therefore be changed together.
 */
#include "platform_quick/quick_share_action_picker.h"

#include "platform_quick/quick_dialog_support.h"

#include <QCoroSignal>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>


namespace {

// The dialog emits chosen(n): 0 for "Cancel" or a dismissal, 1 + the action's number otherwise.
// A separate window would depend on the desktop to draw and to hand it the keyboard (without a
// compositor's help it showed black): the choice is a popup of the window that asked.
const QByteArray kPickerDialog = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
LightDialog {
    id: dialog
    objectName: "shareChoice"
    signal chosen(int choice)
    property string fileName
    property bool answered: false
    function answer(choice) {
        if (answered)
            return
        answered = true
        chosen(choice)
        close()
    }
    component Choice: ItemDelegate {
        id: choice
        required property int value
        required property string glyph
        Layout.fillWidth: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: choice.text
        onClicked: dialog.answer(choice.value)
        Keys.onReturnPressed: dialog.answer(choice.value)
        Keys.onEnterPressed: dialog.answer(choice.value)
        contentItem: RowLayout {
            spacing: Responsive.smallPadding
            MaterialIcon { name: choice.glyph; size: Responsive.smallIconSize; color: Colors.slate }
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: choice.text
                font.pixelSize: Responsive.bodySize
                elide: Text.ElideRight
            }
        }
        FocusRing { shown: choice.visualFocus; inside: true }
    }
    title: "Share"
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 3)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    focus: true
    // The first action holds the keyboard, its ring shown, once the dialog stands (also when it
    // opens again: the entry the popup gives its focus back to takes it anew, as by Tab).
    onOpened: {
        first.focus = false
        first.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: answer(0)
    FocusReturn { popup: dialog }
    header: DialogTitle {
        objectName: "shareTitle"
        text: dialog.title
        padding: Responsive.mediumPadding
        bottomPadding: Responsive.tinyPadding
    }
    contentItem: ColumnLayout {
        spacing: 0
        Label {
            objectName: "shareFileName"
            Layout.fillWidth: true
            Layout.leftMargin: Responsive.smallPadding
            Layout.bottomMargin: Responsive.tinyPadding
            textFormat: Text.PlainText
            text: dialog.fileName
            elide: Text.ElideMiddle
            color: Colors.captionGrey
            font.pixelSize: Responsive.smallTextSize
        }
        Choice { id: first; objectName: "openFile"; text: "Open file"; glyph: Icons.openInNew; value: 1 }
        Choice { objectName: "showInFolder"; text: "Show in folder"; glyph: Icons.folderOpen; value: 2 }
        Choice { objectName: "copyPath"; text: "Copy path"; glyph: Icons.contentCopy; value: 3 }
        Choice { objectName: "mail"; text: "Send by e-mail"; glyph: Icons.email; value: 4 }
    }
    footer: RowLayout {
        Item { Layout.fillWidth: true }
        DialogButton {
            objectName: "cancel"
            Layout.rightMargin: Responsive.smallPadding
            Layout.bottomMargin: Responsive.tinyPadding
            text: "Cancel"
            onClicked: dialog.answer(0)
            Keys.onReturnPressed: dialog.answer(0)
            Keys.onEnterPressed: dialog.answer(0)
        }
    }
}
)";

} // namespace

// The engine is kept by reference and used whenever a dialog has to be made, so it must outlive
// the picker.
QuickShareActionPicker::QuickShareActionPicker(QQmlEngine &engine) : m_engine(engine) {}

QuickShareActionPicker::~QuickShareActionPicker()
{
    // The dialog may already be gone with its window, in which case the QPointer is null.
    // Otherwise deletion waits for the event loop, as the dialog may still be closing.
    if (m_dialog)
        m_dialog->deleteLater();
}

QObject *QuickShareActionPicker::dialogIn(QQuickWindow &window)
{
    QQuickItem *place = window.contentItem();
    // The dialog is reused only while its QObject parent is this window's content item. When
    // another window asks, the old dialog is scheduled for deletion and a new one is made there.
    if (m_dialog && m_dialog->parent() == place)
        return m_dialog;
    if (m_dialog)
        m_dialog->deleteLater();
    try {
        // The new object has no owner until setParent below hands it to the window's content. A
        // QML error is rethrown as ShareSheetError, so that callers meet one error type.
        m_dialog = createQmlObject(m_engine, kPickerDialog);
    } catch (const std::exception &error) {
        throw ShareSheetError(std::string("The share choice could not be shown: ") + error.what());
    }
    // Placed and centred on the window's content, it shows in the window's popup layer above
    // everything else, and goes with the window.
    m_dialog->setParent(place);
    // This is the popup's visual parent, separate from the QObject parent set above. The QML also
    // takes its width from it, and that width is 0 while there is no parent.
    m_dialog->setProperty("parent", QVariant::fromValue(place));
    return m_dialog;
}

QCoro::Task<std::optional<DesktopShareAction>> QuickShareActionPicker::pickAction(ShareContent content)
{
    auto *window = qobject_cast<QQuickWindow *>(dialogParentWindow());
    // The cast gives null both when no window is shown and when the window is not a Qt Quick one,
    // so both end in this error.
    if (!window)
        throw ShareSheetError("There is no window to show the share choice in");
    QObject *dialog = dialogIn(*window);
    // Only the last part of the path is shown: "/data/report.pdf" appears as "report.pdf".
    dialog->setProperty("fileName", QFileInfo(content.filePath).fileName());
    // The flag is still true from the last use of a kept dialog, and answer() returns at once
    // while it is set: without this reset a second question would never report a choice. Within
    // one question it stops onClosed from sending 0 after an action was chosen.
    dialog->setProperty("answered", false);
    DialogOutcome outcome;
    // The signal exists only in the QML text, so it is matched by name at run time, and a change
    // to its signature there must be repeated here. The connection ends with `outcome` when the
    // coroutine finishes, so a reused dialog does not gather old receivers.
    QObject::connect(dialog, SIGNAL(chosen(int)), &outcome, SLOT(choose(int)));
    // A window closed under the open choice takes it along: that is a dismissal.
    QObject::connect(dialog, &QObject::destroyed, &outcome, &DialogOutcome::reject);
    m_open = dialog;
    QMetaObject::invokeMethod(dialog, "open");
    const int choice = co_await qCoro(&outcome, &DialogOutcome::finished);
    // `dialog` may have been destroyed during the wait, so it is not touched from here on; the
    // number alone decides the result.
    m_open = nullptr;
    // "Copy path" has value 3 and gives copyPath. Cancel, Escape, a press outside and a destroyed
    // dialog all arrive as 0 and fall to the default.
    switch (choice) {
    case 1: co_return DesktopShareAction::openFile;
    case 2: co_return DesktopShareAction::showInFolder;
    case 3: co_return DesktopShareAction::copyPath;
    case 4: co_return DesktopShareAction::mail;
    default: co_return std::nullopt;
    }
}
