import QtQuick
import Tarvex.Connection
import Tarvex.ScoringScreen

// The connection wing's menus and dialogs over the scoring screen, each opening and closing with
// its state: the dropdown under the app bar's badge, the quick menu at the toolbar's status box,
// the notices, the wrong-target prompt, the scan dialog, the choice among several default
// targets (which auto-connect waits for), the access code and the connection settings, and the
// troubleshooting dialog of a silent target.
Item {
    id: overlay
    required property ConnectionWing part
    property var screen: null

    Connections {
        target: overlay.part
        function onDropdownRequested(anchor) { connectionDropdown.openAt(anchor) }
        function onQuickMenuRequested(anchor) { quickMenu.openAt(anchor) }
    }
    ConnectionDropdown {
        id: connectionDropdown
        objectName: "connectionDropdown"
        menus: overlay.part.menus
    }
    ConnectionQuickMenu {
        id: quickMenu
        objectName: "connectionQuickMenu"
        link: overlay.part.link
        menus: overlay.part.menus
        onSavedTargetsRequested: connectionDropdown.openAt(overlay.part.badge)
    }
    ConnectionNotice {
        objectName: "connectionNotice"
        menus: overlay.part.menus
    }
    // Answered, the prompt leaves the focus on the target's status box (or the badge) for the
    // next step.
    WrongTargetPrompt {
        objectName: "wrongTargetPrompt"
        dialog: overlay.part.menus.wrongTarget
        focusSuccessor: [overlay.part.statusBox, overlay.part.badge]
    }
    // The wing's own scan dialog (none when the dialogs were handed in).
    Loader {
        active: overlay.part.scanDialog !== null
        sourceComponent: ScanDialog {
            objectName: "scanDialog"
            scan: overlay.part.scanDialog // qmllint disable unqualified
        }
    }
    DefaultTargetPickerDialog {
        objectName: "defaultTargetPicker"
        picker: overlay.part.link.defaultTargetPicker
    }
    ConnectionAccessDialog {
        objectName: "connectionAccessDialog"
        controls: overlay.part.menus.controls
    }
    ConnectionSettingsDialog {
        objectName: "connectionSettingsDialog"
        menus: overlay.part.menus
        anchorItem: overlay.part.statusBox
    }
    TroubleshootingDialog {
        objectName: "troubleshootingDialog"
        link: overlay.part.link
    }
}
