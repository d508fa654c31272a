import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// The calendar of the date-of-birth field, in light colours, allowing only ages 8 to 100.
// Keys: arrows move the day, Page Up/Down the month, Shift+Page Up/Down the year, Enter or Space
// picks the day, Escape closes without a change.
LightDialog {
    id: calendar
    objectName: "dobCalendar"

    required property DobPickerState dob

    width: Math.min(parent ? parent.width - 2 * Responsive.smallPadding : 0, Responsive.buttonWidth * 3.2)
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Responsive.smallPadding
    title: "Select Date of Birth"

    onAboutToHide: calendar.dob.closeCalendar()
    FocusReturn { popup: calendar }
    onOpened: grid.forceActiveFocus()

    // Follows the state; a binding on `visible` would be broken by the popup closing itself.
    Connections {
        target: calendar.dob
        function onCalendarOpenChanged() {
            if (calendar.dob.calendarOpen)
                calendar.open()
            else
                calendar.close()
        }
    }

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Responsive.tinyPadding

        RowLayout {
            Layout.fillWidth: true
            IconButton {
                objectName: "previousYearButton"
                Accessible.name: "Previous year"
                glyph: Icons.firstPage
                onClicked: calendar.dob.moveFocusYears(-1)
            }
            IconButton {
                objectName: "previousMonthButton"
                Accessible.name: "Previous month"
                glyph: Icons.chevronLeft
                onClicked: calendar.dob.showPreviousMonth()
            }
            Label {
                objectName: "calendarMonthTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: calendar.dob.shownMonthTitle
                font.pixelSize: Responsive.bodySize
                font.bold: true
                // Between the four buttons of a phone's narrow dialog it shrinks rather than
                // run under them.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(0.8 * Responsive.captionSize)
            }
            IconButton {
                objectName: "nextMonthButton"
                Accessible.name: "Next month"
                glyph: Icons.chevronRight
                onClicked: calendar.dob.showNextMonth()
            }
            IconButton {
                objectName: "nextYearButton"
                Accessible.name: "Next year"
                glyph: Icons.lastPage
                onClicked: calendar.dob.moveFocusYears(1)
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            font.pixelSize: Responsive.captionSize
        }

        MonthGrid {
            id: grid
            objectName: "calendarGrid"
            Layout.fillWidth: true
            month: calendar.dob.shownMonthIndex
            year: calendar.dob.shownYear
            focus: true
            activeFocusOnTab: true
            font.pixelSize: Responsive.bodySize
            Accessible.name: calendar.dob.focusDateText

            Keys.onLeftPressed: calendar.dob.moveFocusDays(-1)
            Keys.onRightPressed: calendar.dob.moveFocusDays(1)
            Keys.onUpPressed: calendar.dob.moveFocusDays(-7)
            Keys.onDownPressed: calendar.dob.moveFocusDays(7)
            Keys.onReturnPressed: calendar.dob.pickFocused()
            Keys.onEnterPressed: calendar.dob.pickFocused()
            Keys.onSpacePressed: calendar.dob.pickFocused()
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                    const step = event.key === Qt.Key_PageUp ? -1 : 1
                    if (event.modifiers & Qt.ShiftModifier)
                        calendar.dob.moveFocusYears(step)
                    else
                        calendar.dob.moveFocusMonths(step)
                    event.accepted = true
                }
            }

            Layout.preferredHeight: 6 * Responsive.buttonHeight * 0.8
            delegate: Rectangle {
                id: day
                required property var model
                readonly property bool inMonth: day.model.month === grid.month
                readonly property bool selectable: calendar.dob.isSelectable(day.model.year, day.model.month, day.model.day) // qmllint disable unqualified
                readonly property bool focused: day.model.day === calendar.dob.focusDay
                                                && day.model.month === calendar.dob.focusMonthIndex
                                                && day.model.year === calendar.dob.focusYear
                implicitHeight: Responsive.buttonHeight * 0.8
                implicitWidth: implicitHeight
                radius: height / 2
                color: day.focused ? Colors.accent : "transparent"
                // The ring inside the day: the days stand edge to edge.
                FocusRing { shown: day.focused && grid.activeFocus; inside: true; targetRadius: day.radius } // qmllint disable unqualified

                Label {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: day.model.day
                    font.pixelSize: Responsive.bodySize
                    // The neighbouring months' days take a click too: grey, still legible. Only a
                    // day outside the allowed ages, which takes none, is faded.
                    color: day.focused ? Colors.white : day.inMonth ? Colors.textDark : Colors.grey600
                    opacity: day.selectable ? 1 : 0.3
                }

                TapHandler {
                    onTapped: calendar.dob.pick(day.model.year, day.model.month, day.model.day) // qmllint disable unqualified
                }
            }
        }

        Label {
            objectName: "calendarFocusText"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: calendar.dob.focusDateText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Responsive.captionSize
            color: Colors.accent
        }
    }

    footer: RowLayout {
        spacing: Responsive.tinyPadding
        Item { Layout.fillWidth: true }
        DialogButton {
            objectName: "calendarCancelButton"
            text: "Cancel"
            onClicked: calendar.dob.closeCalendar()
        }
        DialogButton {
            objectName: "calendarOkButton"
            text: "OK"
            onClicked: calendar.dob.pickFocused()
        }
    }
}
