#include "platform_quick/quick_share_action_picker.h"

#include "platform_quick/quick_dialog_support.h"

#include <QCoroSignal>
#include <QFileInfo>
#include <QWindow>

#include <memory>

namespace {

// The window emits chosen(n): 0 for "Cancel" or closing, 1 + the action's number otherwise.
const QByteArray kPickerWindow = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
Window {
    id: window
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
    component Choice: Button {
        id: choice
        required property int value
        Layout.fillWidth: true
        onClicked: window.answer(value)
        // Return and Enter answer as Space does; the window has no keyboard support of its own.
        Keys.onReturnPressed: window.answer(value)
        Keys.onEnterPressed: window.answer(value)
        FocusRing { shown: choice.visualFocus; inside: true }
    }
    title: qsTr("Share")
    modality: Qt.WindowModal
    flags: Qt.Dialog
    width: content.implicitWidth + 2 * content.anchors.margins
    height: content.implicitHeight + 2 * content.anchors.margins
    onClosing: answer(0)
    // The first choice holds the keyboard, its ring shown, from the moment the window shows.
    onActiveChanged: if (active && !content.activeFocusWithin) first.forceActiveFocus(Qt.TabFocusReason)
    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        readonly property bool activeFocusWithin: window.activeFocusItem !== null && window.activeFocusItem !== window.contentItem
        Keys.onEscapePressed: window.answer(0)
        // The window's title shows only where a window manager draws one: the picker names itself.
        Label { objectName: "shareTitle"; text: window.title; font.bold: true; font.pixelSize: Responsive.titleSize }
        Label { text: window.fileName; textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideMiddle }
        Choice { id: first; objectName: "openFile"; text: qsTr("Open file"); value: 1 }
        Choice { objectName: "showInFolder"; text: qsTr("Show in folder"); value: 2 }
        Choice { objectName: "copyPath"; text: qsTr("Copy path"); value: 3 }
        Choice { objectName: "mail"; text: qsTr("Send by e-mail"); value: 4 }
        Choice { objectName: "cancel"; text: qsTr("Cancel"); flat: true; value: 0 }
    }
}
)";

} // namespace

QuickShareActionPicker::QuickShareActionPicker(QQmlEngine &engine) : m_engine(engine) {}

QCoro::Task<std::optional<DesktopShareAction>> QuickShareActionPicker::pickAction(ShareContent content)
{
    std::unique_ptr<QObject, DeleteLater> window;
    try {
        window.reset(createQmlObject(m_engine, kPickerWindow));
    } catch (const std::exception &error) {
        throw ShareSheetError(std::string("The share choice could not be shown: ") + error.what());
    }
    auto *quickWindow = qobject_cast<QWindow *>(window.get());
    const QPointer<QWindow> parent = dialogParentWindow();
    if (parent && quickWindow)
        quickWindow->setTransientParent(parent);
    window->setProperty("fileName", QFileInfo(content.filePath).fileName());
    DialogOutcome outcome;
    QObject::connect(window.get(), SIGNAL(chosen(int)), &outcome, SLOT(choose(int)));
    m_open = window.get();
    if (quickWindow) {
        quickWindow->show();
        quickWindow->requestActivate();
    }
    const int choice = co_await qCoro(&outcome, &DialogOutcome::finished);
    m_open = nullptr;
    // The keyboard goes back to the window that asked (without a window manager nothing would
    // hand it back, and the window's keys would reach nothing).
    if (parent && parent->isVisible())
        parent->requestActivate();
    switch (choice) {
    case 1: co_return DesktopShareAction::openFile;
    case 2: co_return DesktopShareAction::showInFolder;
    case 3: co_return DesktopShareAction::copyPath;
    case 4: co_return DesktopShareAction::mail;
    default: co_return std::nullopt;
    }
}

