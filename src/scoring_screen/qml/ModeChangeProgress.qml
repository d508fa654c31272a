import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// "Saving session..." while the mode change saves; it cannot be dismissed, and it closes when the
// screen's state says the save is over (at the latest after four seconds). A failed mode change
// shows its red notice for three seconds.
Item {
    id: progress
    required property HomeScreenState screen

    Popup {
        id: saving
        objectName: "modeChangeSavingDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: progress.screen.modeChanging
        padding: Responsive.mediumPadding
        background: Rectangle {
            color: Colors.white
            radius: Responsive.cardRadius
        }
        contentItem: Row {
            spacing: Responsive.mediumPadding
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                running: saving.visible
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Saving session..."
                font.pixelSize: Responsive.bodySize
            }
        }
    }

    Notice {
        id: notice
        objectName: "modeChangeErrorNotice"
    }

    Connections {
        target: progress.screen
        function onErrorNoticeChanged() {
            if (progress.screen.errorNotice !== "")
                notice.show(progress.screen.errorNotice, true, 3000)
            else
                notice.close()
        }
    }
}
