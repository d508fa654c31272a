import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Connection

// The connection menus' notice at the foot of the window, shown while the menus hold one (four
// seconds each): green for a success, orange for a removal or a warning, red for a failure; the
// text white, dark on the orange, which white does not read on.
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
        color: notice.menus.noticeKind === ConnectionMenus.SuccessNotice ? Colors.successGreen
             : notice.menus.noticeKind === ConnectionMenus.FailureNotice ? Colors.danger : Colors.warningOrange
    }
    contentItem: Label {
        objectName: "connectionNoticeText"
        text: notice.menus.notice
        textFormat: Text.PlainText
        color: notice.menus.noticeKind === ConnectionMenus.WarningNotice ? Colors.textDark : Colors.white
        wrapMode: Text.Wrap
        font.pixelSize: Responsive.bodySize
    }
}
