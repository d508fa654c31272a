import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The connection menus' notice on orange, shown while the menus hold one (four seconds).
Popup {
    id: notice
    required property ConnectionMenus menus
    objectName: "connectionNotice"

    parent: Overlay.overlay
    x: (parent ? parent.width - width : 0) / 2
    y: parent ? parent.height - height - Responsive.mediumPadding : 0
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 5)
    padding: Responsive.smallPadding
    closePolicy: Popup.NoAutoClose
    focus: false
    visible: notice.menus.notice !== ""

    background: Rectangle {
        radius: Responsive.cardRadius / 2
        color: Colors.warningOrange
    }
    contentItem: Label {
        objectName: "connectionNoticeText"
        text: notice.menus.notice
        color: Colors.white
        wrapMode: Text.Wrap
        font.pixelSize: Responsive.bodySize
    }
}
