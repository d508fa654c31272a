import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A Dialog's title read as plain text. The title label a Dialog makes for itself renders markup,
// so a dialog whose title comes from data (a player's name) takes this header instead:
//   header: DialogTitle { text: dialog.title }
// A long title wraps, never cut, so its height follows its width. The dialog
// learns that height a turn after the label has laid itself out, never inside the resize that
// changed the width: there a new height resizes the dialog again, which sets the width of its
// wrapping text once more while the dialog's own size binding is still running (Qt reports that
// as a binding loop when the window is resized).
Item {
    id: title

    property alias text: label.text
    property alias padding: label.padding
    property alias bottomPadding: label.bottomPadding
    property alias font: label.font
    readonly property alias textFormat: label.textFormat
    readonly property alias contentWidth: label.contentWidth

    visible: label.text.length > 0
    implicitWidth: label.implicitWidth
    implicitHeight: 0

    function settle() {
        title.implicitHeight = label.implicitHeight
    }
    Timer { id: settleLater; interval: 0; onTriggered: title.settle() }

    Label {
        id: label
        objectName: "dialogTitleLabel"
        width: title.width
        textFormat: Text.PlainText
        // Read whole: a long name (one word too) takes the lines it needs.
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        padding: Responsive.largePadding
        bottomPadding: 0
        font.bold: true
        font.pixelSize: Responsive.subtitleSize
        onImplicitHeightChanged: settleLater.restart()
        Component.onCompleted: title.settle()
    }
}
