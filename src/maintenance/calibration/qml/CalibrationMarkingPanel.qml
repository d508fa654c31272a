import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Maintenance
import Tarvex.Ui

// Step 3 of 4, beside the picture: the shot being marked, its positions and error, the fine
// adjustment, and the way between shots. It scrolls where its room is short (under the picture on
// a phone-sized window), the keyboard's focus bringing each control into view.
KeyScrollFlickable {
    id: panel
    objectName: "markingPanel"

    required property CalibrationMarkingState marking
    signal confirmRequested()

    contentHeight: column.height + 4 * Responsive.focusRingWidth
    clip: true

    component Dot: Rectangle {
        implicitWidth: Responsive.smallPadding * 1.5
        implicitHeight: implicitWidth
        radius: width / 2
    }
    // Moves the mark once per press, and every 100 ms while held.
    component NudgeButton: RoundButton {
        id: nudge
        required property CalibrationMarkingState marking
        property string glyph
        property real dx
        property real dy
        enabled: nudge.marking.currentIsMarked
        autoRepeat: true
        autoRepeatInterval: 100
        focusPolicy: Qt.TabFocus
        contentItem: MaterialIcon { name: nudge.glyph; size: Responsive.smallIconSize; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        onClicked: nudge.marking.nudgeMark(nudge.dx, nudge.dy)
        FocusRing { shown: nudge.visualFocus }
    }

    ColumnLayout {
        id: column
        // Clear of the view's edges by the reach of a focus ring drawn outside its control.
        x: 2 * Responsive.focusRingWidth
        y: 2 * Responsive.focusRingWidth
        width: panel.width - 4 * Responsive.focusRingWidth
        // The whole room while the content is shorter: the buttons stand at its foot.
        height: Math.max(implicitHeight, panel.height - 4 * Responsive.focusRingWidth)
        spacing: Responsive.smallPadding

        Label {
            objectName: "markingHeading"
            Layout.fillWidth: true
            text: panel.marking.markingHeading
            textFormat: Text.PlainText
            font.pixelSize: Responsive.subtitleSize
            font.bold: true
        }
        RowLayout {
            spacing: Responsive.smallPadding
            Label { text: panel.marking.currentLabel; textFormat: Text.PlainText; color: Colors.captionGrey; font.pixelSize: Responsive.bodySize }
            Rectangle {
                visible: panel.marking.currentIsDoppler
                implicitWidth: dopplerTag.implicitWidth + Responsive.smallPadding
                implicitHeight: dopplerTag.implicitHeight + Responsive.tinyPadding
                radius: height / 2
                color: Colors.focusPurple
                Label { id: dopplerTag; anchors.centerIn: parent; text: "DOPPLER"; color: Colors.white; font.pixelSize: Responsive.captionSize; font.bold: true }
            }
        }
        RowLayout {
            spacing: Responsive.smallPadding
            Dot { color: panel.marking.currentIsDoppler ? Colors.warningOrange : Colors.stopRed }
            Label { objectName: "electronicText"; text: "Electronic: " + panel.marking.electronicText; textFormat: Text.PlainText; font.pixelSize: Responsive.smallTextSize }
        }
        RowLayout {
            spacing: Responsive.smallPadding
            Dot { color: panel.marking.currentIsDoppler ? Colors.startGreen : Colors.infoBlue }
            Label {
                objectName: "markedText"
                text: "Marked: " + panel.marking.markedText
                textFormat: Text.PlainText
                // Still to mark: in the panel's grey for small text (the lighter greys read under AA
                // on its light ground).
                color: panel.marking.currentIsMarked ? Colors.textDark : Colors.captionGrey
                font.pixelSize: Responsive.smallTextSize
            }
        }
        Label {
            objectName: "errorText"
            visible: panel.marking.currentIsMarked
            text: panel.marking.errorText
            textFormat: Text.PlainText
            font.pixelSize: Responsive.smallTextSize
            font.bold: true
        }
        Label { text: "Fine Adjust (0.1mm per press)"; font.pixelSize: Responsive.smallTextSize; color: Colors.captionGrey }
        GridLayout {
            Layout.alignment: Qt.AlignHCenter
            columns: 3
            rowSpacing: 0
            columnSpacing: 0
            Item { implicitWidth: 1; implicitHeight: 1 }
            NudgeButton { marking: panel.marking; objectName: "nudgeUp"; glyph: Icons.arrowUpward; dx: 0; dy: -0.1 }
            Item { implicitWidth: 1; implicitHeight: 1 }
            NudgeButton { marking: panel.marking; objectName: "nudgeLeft"; glyph: Icons.arrowBack; dx: -0.1; dy: 0 }
            Item { implicitWidth: 1; implicitHeight: 1 }
            NudgeButton { marking: panel.marking; objectName: "nudgeRight"; glyph: Icons.arrowForward; dx: 0.1; dy: 0 }
            Item { implicitWidth: 1; implicitHeight: 1 }
            NudgeButton { marking: panel.marking; objectName: "nudgeDown"; glyph: Icons.arrowDownward; dx: 0; dy: 0.1 }
            Item { implicitWidth: 1; implicitHeight: 1 }
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                id: previous
                objectName: "previousShotButton"
                flat: true
                enabled: panel.marking.canGoPrevious
                text: "Previous Shot"
                FocusRing { shown: previous.visualFocus }
                onClicked: panel.marking.previousShot()
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: panel.marking.positionText
                textFormat: Text.PlainText
                font.pixelSize: Responsive.smallTextSize
            }
            Button {
                id: next
                objectName: "nextShotButton"
                flat: true
                enabled: panel.marking.canGoNext
                text: "Next Shot"
                FocusRing { shown: next.visualFocus }
                onClicked: panel.marking.nextShot()
            }
        }
        Item { Layout.fillHeight: true }
        GridLayout {
            Layout.fillWidth: true
            columns: panel.width < 300 ? 1 : 2
            columnSpacing: Responsive.smallPadding
            Button {
                id: redo
                objectName: "redoShotsButton"
                Layout.fillWidth: true
                flat: true
                text: "Redo Shots"
                FocusRing { shown: redo.visualFocus }
                onClicked: panel.marking.redoShots()
            }
            FilledButton {
                id: confirm
                ringInside: false
                objectName: "confirmMarkingsButton"
                Layout.fillWidth: true
                enabled: panel.marking.allMarked
                text: "Confirm Markings"
                onClicked: if (panel.marking.confirmMarkings()) panel.confirmRequested()
            }
        }
    }
}
