import QtQuick
import Tarvex.Ui
import Tarvex.Connection

// The connection menus' notice at the foot of the window, shown while the menus hold one (four
// seconds each): green for a success, orange for a removal or a warning, red for a failure; the
// text white, dark on the orange, which white does not read on.
Notice {
    id: notice
    required property ConnectionMenus menus
    objectName: "connectionNotice"

    text: notice.menus.notice
    ink: notice.menus.noticeKind === ConnectionMenus.WarningNotice ? Colors.textDark : Colors.white
    visible: notice.menus.notice !== ""

    background: Rectangle {
        radius: Responsive.cardRadius / 2
        color: notice.menus.noticeKind === ConnectionMenus.SuccessNotice ? Colors.successGreen
             : notice.menus.noticeKind === ConnectionMenus.FailureNotice ? Colors.danger : Colors.warningOrange
    }
}
