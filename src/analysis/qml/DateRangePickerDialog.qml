import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// The custom range picker: a month grid between the first and last selectable day. The first
// pick is the start, the second the end. Keys: arrows move the focused day (Up/Down a week),
// Page Up/Page Down the month, Space or Enter picks, Escape dismisses.
LightDialog {
    id: dialog
    objectName: "dateRangePicker"

    required property DateRangePickerState picker

    signal rangeConfirmed()

    onOpened: grid.forceActiveFocus()

    title: "Select date range"
    width: Math.min(Overlay.overlay ? Overlay.overlay.width - 2 * Responsive.smallPadding : 360, Responsive.buttonWidth * 3.2)
    padding: Responsive.smallPadding
    closePolicy: Popup.CloseOnEscape

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Responsive.tinyPadding

        Label {
            objectName: "rangeText"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: dialog.picker.rangeText
            font.pixelSize: Responsive.bodySize
            font.bold: true
            color: Colors.slate
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            IconButton {
                objectName: "previousMonth"
                enabled: dialog.picker.canGoBack
                glyph: Icons.chevronLeft
                onClicked: dialog.picker.previousMonth()
                Accessible.name: "Previous month"
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: dialog.picker.monthTitle
                font.pixelSize: Responsive.bodySize
                color: Colors.slate
            }
            IconButton {
                objectName: "nextMonth"
                enabled: dialog.picker.canGoForward
                glyph: Icons.chevronRight
                onClicked: dialog.picker.nextMonth()
                Accessible.name: "Next month"
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            delegate: Label {
                textFormat: Text.PlainText
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Responsive.captionSize
                color: Colors.shotGrey
            }
        }
        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            // Six weeks of day cells.
            Layout.preferredHeight: 6 * Responsive.buttonHeight * 0.8 + 5 * spacing
            month: dialog.picker.month
            year: dialog.picker.year
            focus: true
            activeFocusOnTab: true
            onClicked: date => dialog.picker.pickDay(date.getFullYear(), date.getMonth(), date.getDate())

            Keys.onPressed: event => {
                const steps = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7 }
                if (steps[event.key] !== undefined) {
                    dialog.picker.moveFocus(steps[event.key])
                } else if (event.key === Qt.Key_PageUp) {
                    dialog.picker.previousMonth()
                } else if (event.key === Qt.Key_PageDown) {
                    dialog.picker.nextMonth()
                } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    dialog.picker.pickFocused()
                } else {
                    return
                }
                event.accepted = true
            }

            delegate: Rectangle {
                id: day
                required property var model
                readonly property int dayState: dialog.picker.dayState(day.model.year, day.model.month, day.model.day, grid.month, dialog.picker.revision) // qmllint disable unqualified
                readonly property bool focused: grid.activeFocus && dialog.picker.focusYear === day.model.year && dialog.picker.focusMonth === day.model.month && dialog.picker.focusDay === day.model.day // qmllint disable unqualified
                implicitHeight: Responsive.buttonHeight * 0.8
                implicitWidth: implicitHeight
                // A day outside the selectable span cannot be picked or focused: disabled, and
                // drawn dim as disabled.
                enabled: day.dayState !== DateRangePickerState.Disabled
                radius: Math.min(width, height) / 2
                color: dayState === DateRangePickerState.Start || dayState === DateRangePickerState.End ? Colors.slate
                     : dayState === DateRangePickerState.InRange ? Colors.grey300 : "transparent"
                // The ring inside the day: the days stand edge to edge.
                FocusRing { shown: day.focused; inside: true; targetRadius: day.radius }
                Label {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: day.model.day
                    font.pixelSize: Responsive.captionSize
                    visible: day.dayState !== DateRangePickerState.Outside
                    color: day.dayState === DateRangePickerState.Start || day.dayState === DateRangePickerState.End ? Colors.white
                         : day.dayState === DateRangePickerState.Disabled ? Colors.grey500 : Colors.slate
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                id: cancelButton
                objectName: "cancelRange"
                text: "Cancel"
                flat: true
                onClicked: dialog.reject()
                FocusRing { shown: cancelButton.visualFocus }
            }
            FilledButton {
                id: okButton
                ringInside: false
                objectName: "confirmRange"
                text: "OK"
                enabled: dialog.picker.complete
                fill: Colors.slate
                onClicked: {
                    dialog.rangeConfirmed()
                    dialog.accept()
                }
            }
        }
    }
}
