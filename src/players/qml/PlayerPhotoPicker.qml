import QtQuick
import QtQuick.Controls
import Tarvex.Players
import Tarvex.Ui

// The photo picker: the photo circle with a camera badge; a click, Enter or Space picks an image.
AbstractButton {
    id: picker
    objectName: "photoPicker"

    required property PhotoPickerState photoPicker
    property string photoSource
    property bool isMale: true
    property real size: Responsive.iconSize * 3

    implicitWidth: size
    implicitHeight: size
    focusPolicy: Qt.StrongFocus
    // Stays enabled while the file dialog shows (a second pick is ignored), so that it keeps the
    // keyboard; it takes it back with its ring when the dialog has closed.
    Accessible.name: "Choose photo"
    // A photo alone: its name shows in a tip on focus or hover, beside it rather than over the
    // dialog's heading above it.
    PlacedToolTip { side: Qt.AlignLeft; text: picker.Accessible.name }

    property bool keysBeforePick: false
    Connections {
        target: picker.photoPicker
        function onBusyChanged() {
            if (picker.photoPicker.busy)
                picker.keysBeforePick = picker.activeFocus
            else if (picker.keysBeforePick)
                picker.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    onClicked: picker.photoPicker.pickImage()
    Keys.onReturnPressed: picker.photoPicker.pickImage()
    Keys.onEnterPressed: picker.photoPicker.pickImage()

    contentItem: Item {
        PlayerPhoto {
            anchors.fill: parent
            size: picker.size
            source: picker.photoSource
            isMale: picker.isMale
            // Clear of the badge, also in a phone's small circle.
            figureScale: 0.46
        }

        Rectangle {
            readonly property real iconSide: Math.min(20, picker.size * 0.15)
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: iconSide + 8
            height: width
            radius: width / 2
            color: Colors.accent

            MaterialIcon {
                anchors.centerIn: parent
                name: Icons.cameraAlt
                size: parent.iconSide
                color: Colors.white
            }
        }
    }
    background: Item {
        FocusRing { shown: picker.visualFocus; targetRadius: picker.size / 2 }
    }
}
