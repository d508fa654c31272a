import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// The date-of-birth field: "Date of Birth" with the date and the age, on a light fill. A click,
// Enter or Space opens the calendar.
AbstractButton {
    id: field
    objectName: "dobField"

    required property DobPickerState dob

    focusPolicy: Qt.StrongFocus
    implicitHeight: Math.max(Responsive.buttonHeight, content.implicitHeight + 2 * Responsive.smallPadding)
    Accessible.name: "Date of Birth"

    onClicked: field.dob.openCalendar()
    Keys.onReturnPressed: field.dob.openCalendar()
    Keys.onEnterPressed: field.dob.openCalendar()

    background: Rectangle {
        color: Colors.fieldFill
        radius: Responsive.cardRadius / 2
        border.width: 1
        border.color: Colors.grey500
        FocusRing { shown: field.visualFocus; targetRadius: Responsive.cardRadius / 2 }
    }

    contentItem: RowLayout { // qmllint disable deferred-property-id
        id: content
        spacing: Responsive.smallPadding

        MaterialIcon {
            Layout.leftMargin: Responsive.smallPadding
            name: Icons.calendarToday
            size: Responsive.smallIconSize
            color: Colors.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                text: "Date of Birth"
                color: Colors.captionGrey
                font.pixelSize: Responsive.captionSize
            }
            Label {
                objectName: "dobText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: field.dob.displayText
                color: field.dob.hasDate ? Colors.textDark : Colors.grey500
                font.pixelSize: Responsive.bodySize
                elide: Text.ElideRight
            }
        }
    }

    DobCalendarDialog {
        dob: field.dob
        // The keyboard goes on from the field, marked, once the popup has handed the focus back.
        onClosed: refocus.restart()
    }

    Timer {
        id: refocus
        interval: 0
        // Already focused (the popup handed the focus back), the field takes it again: only a
        // new focus carries the reason that marks it.
        onTriggered: {
            field.focus = false
            field.forceActiveFocus(Qt.TabFocusReason)
        }
    }
}
