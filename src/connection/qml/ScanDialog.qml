import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection

// "Network Scan": the scan's status in the header, why the automatic scan opened, the finds as
// they come with their default stars, the unreachable warning, and "Stop" while the scan runs or
// "Rescan" and "Close" after it. The cross, "Close", Escape or a press outside close it without a
// choice.
Dialog {
    id: dialog
    required property ScanDialogState scan
    property real pulse

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 5,
                    Responsive.buttonWidth * 5)
    height: Math.min(Responsive.buttonHeight * 12, parent ? parent.height - 2 * Responsive.mediumPadding : 600)
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: dialog.scan.isOpen
    onClosed: dialog.scan.close()
    // It opens on Close, or on Stop while a scan runs (Close shows only after it); Stop and Rescan,
    // gone as a scan ends or starts, leave the focus on the button that took their place.
    readonly property var focusSuccessor: [closeButton, stopButton, rescanButton, crossButton]
    onOpened: KeyboardNavigation.handOn(dialog.focusSuccessor)

    NumberAnimation {
        target: dialog
        property: "pulse"
        running: dialog.visible
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
    }

    background: Rectangle {
        color: Colors.connectionCard
        radius: Responsive.cardRadius
    }

    header: ColumnLayout {
        spacing: 0
        Rectangle {
            objectName: "scanReconnected"
            Layout.fillWidth: true
            visible: dialog.scan.showReconnectedBanner
            implicitHeight: reconnectedRow.implicitHeight + Responsive.smallPadding * 2
            color: Colors.startGreen
            radius: Responsive.cardRadius
            Row {
                id: reconnectedRow
                anchors.centerIn: parent
                spacing: Responsive.tinyPadding
                MaterialIcon { name: Icons.checkCircle; color: Colors.white; size: Responsive.smallIconSize }
                Label { text: "Reconnected!"; color: Colors.white; font.weight: Font.Bold; font.pixelSize: Responsive.bodySize }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Responsive.mediumPadding
            spacing: Responsive.smallPadding
            Item {
                Layout.preferredWidth: Responsive.iconSize
                Layout.preferredHeight: Responsive.iconSize
                Rectangle {
                    visible: dialog.scan.status === ScanDialogState.Scanning
                    anchors.centerIn: parent
                    width: parent.width * 0.55
                    height: width
                    radius: width / 2
                    color: Colors.liveGreen
                    opacity: 0.5 + 0.5 * dialog.pulse
                    border.width: 4 * dialog.pulse
                    border.color: Qt.rgba(0, 0.9, 0.46, 0.59 * dialog.pulse)
                }
                MaterialIcon {
                    visible: dialog.scan.status !== ScanDialogState.Scanning
                    anchors.centerIn: parent
                    name: dialog.scan.status === ScanDialogState.Completed ? Icons.checkCircle : Icons.radar
                    color: dialog.scan.status === ScanDialogState.Completed ? Colors.startGreen : Colors.grey300
                    size: Responsive.iconSize
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    text: "Network Scan"
                    color: Colors.white
                    font.weight: Font.Bold
                    font.pixelSize: Responsive.subtitleSize
                }
                Label {
                    objectName: "scanStatusLine"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: dialog.scan.statusLine
                    color: Colors.grey400
                    elide: Text.ElideRight
                    font.pixelSize: Responsive.smallTextSize
                }
            }
            ToolButton {
                id: crossButton
                objectName: "scanCross"
                Accessible.name: "Close"
                // Beside it: a tip above or below would cover the heading.
                PlacedToolTip { side: Qt.AlignLeft; text: crossButton.Accessible.name }
                FocusRing { shown: crossButton.visualFocus; inside: true }
                contentItem: MaterialIcon {
                    name: Icons.close
                    color: Colors.white
                    size: Responsive.smallIconSize
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: dialog.scan.close()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            visible: dialog.scan.showContextBanner
            implicitHeight: contextRow.implicitHeight + Responsive.smallPadding * 2
            color: Qt.rgba(1, 0.6, 0, 0.15)
            RowLayout {
                id: contextRow
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                spacing: Responsive.smallPadding
                MaterialIcon { name: Icons.info; color: Colors.warningOrange; size: Responsive.smallIconSize }
                Label {
                    objectName: "scanMessage"
                    Layout.fillWidth: true
                    text: dialog.scan.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Colors.white
                    font.pixelSize: Responsive.smallTextSize
                }
            }
        }
    }

    Item {
        anchors.fill: parent
        clip: true
        // Scanning, nothing found yet: the rings round the radar.
        Column {
            anchors.centerIn: parent
            visible: dialog.scan.body === ScanDialogState.ShowScanning
            spacing: Responsive.smallPadding
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Responsive.iconSize * 4
                height: width
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width * (0.8 + 0.2 * dialog.pulse)
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: Qt.rgba(0.23, 0.51, 0.96, 100 / 255 * (1 - dialog.pulse))
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width * 0.75 * (0.6 + 0.4 * dialog.pulse)
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: Qt.rgba(0.23, 0.51, 0.96, 150 / 255 * (1 - dialog.pulse))
                }
                MaterialIcon {
                    anchors.centerIn: parent
                    name: Icons.radar
                    color: Colors.modeDirect
                    size: Responsive.iconSize * 1.5
                }
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Scanning network..."
                color: Colors.white
                font.pixelSize: Responsive.bodySize
                font.weight: Font.DemiBold
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Looking for Tarvex devices"
                color: Colors.grey400
                font.pixelSize: Responsive.smallTextSize
            }
        }
        // The scan failed.
        Column {
            objectName: "scanErrorPanel"
            anchors.centerIn: parent
            width: parent.width - 2 * Responsive.mediumPadding
            visible: dialog.scan.body === ScanDialogState.ShowError
            spacing: Responsive.smallPadding
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: Icons.errorOutline
                color: Colors.danger
                size: Responsive.iconSize * 1.5
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Scan Failed"
                color: Colors.white
                font.weight: Font.Bold
                font.pixelSize: Responsive.bodySize
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: dialog.scan.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Colors.grey400
                font.pixelSize: Responsive.smallTextSize
            }
            Button {
                id: retryButton
                objectName: "scanRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                FocusRing { shown: retryButton.visualFocus; inside: true }
                text: "Retry"
                font.capitalization: Font.MixedCase
                icon.source: ""
                onClicked: dialog.scan.rescan()
            }
        }
        // Nothing found.
        Column {
            objectName: "scanEmptyPanel"
            anchors.centerIn: parent
            width: parent.width - 2 * Responsive.mediumPadding
            visible: dialog.scan.body === ScanDialogState.ShowEmpty
            spacing: Responsive.smallPadding
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: Icons.devices
                color: Colors.grey500
                size: Responsive.iconSize * 1.5
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "No Devices Found"
                color: Colors.white
                font.weight: Font.Bold
                font.pixelSize: Responsive.bodySize
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Make sure your device is powered on and connected to the same network"
                wrapMode: Text.Wrap
                color: Colors.grey400
                font.pixelSize: Responsive.smallTextSize
            }
            Rectangle {
                objectName: "scanQuickFix"
                visible: dialog.scan.isAuto
                width: parent.width
                implicitHeight: fixSteps.implicitHeight + Responsive.smallPadding * 2
                radius: Responsive.cardRadius / 2
                color: Qt.rgba(1, 1, 1, 0.06)
                Column {
                    id: fixSteps
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    spacing: Responsive.tinyPadding
                    Label { text: "Quick Fix Steps:"; color: Colors.white; font.weight: Font.DemiBold; font.pixelSize: Responsive.smallTextSize }
                    Label { text: "1. Check target WiFi connection"; color: Colors.grey300; font.pixelSize: Responsive.smallTextSize }
                    Label { text: "2. Restart WiFi on your device"; color: Colors.grey300; font.pixelSize: Responsive.smallTextSize }
                    Label { text: "3. Restart target hardware"; color: Colors.grey300; font.pixelSize: Responsive.smallTextSize }
                }
            }
        }
        // The finds, reachable first.
        ListView {
            id: list
            objectName: "scanList"
            anchors.fill: parent
            visible: dialog.scan.body === ScanDialogState.ShowResults
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Rows are updated in place, so the row the keyboard is on keeps its focus while the
            // scan adds, reorders or changes finds around it.
            model: dialog.scan.deviceRows
            keyNavigationEnabled: false
            onMovementStarted: dialog.scan.markInteracted()
            // Up and Down carry the focus to the neighbouring row; the shooter is at work then.
            function stepTo(row: int): bool {
                if (row < 0 || row >= list.count)
                    return false
                list.positionViewAtIndex(row, ListView.Contain)
                // The row takes the focus as from Tab, so its focus mark shows; then it is current.
                const item = list.itemAtIndex(row)
                if (item)
                    item.forceActiveFocus(Qt.TabFocusReason)
                list.currentIndex = row
                return true
            }
            delegate: ScanDeviceRow {
                id: deviceRow
                width: ListView.view ? ListView.view.width : 0
                onClicked: dialog.scan.choose(deviceRow.index) // qmllint disable unqualified
                onStarClicked: dialog.scan.toggleDefault(deviceRow.index) // qmllint disable unqualified
                onPressedChanged: if (deviceRow.pressed) dialog.scan.markInteracted() // qmllint disable unqualified
                onActiveFocusChanged: {
                    if (!deviceRow.activeFocus)
                        return
                    dialog.scan.markInteracted() // qmllint disable unqualified
                    list.currentIndex = deviceRow.index
                }
                Keys.onUpPressed: event => event.accepted = list.stepTo(deviceRow.index - 1)
                Keys.onDownPressed: event => event.accepted = list.stepTo(deviceRow.index + 1)
            }
            ScrollBar.vertical: ScrollBar {}
        }
        Rectangle {
            objectName: "scanNotice"
            visible: dialog.scan.notice !== ""
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottomMargin: Responsive.smallPadding
            width: Math.min(parent.width - 2 * Responsive.smallPadding, noticeText.implicitWidth + 2 * Responsive.mediumPadding)
            height: noticeText.implicitHeight + Responsive.smallPadding * 2
            radius: Responsive.cardRadius / 2
            color: dialog.scan.noticeKind === ScanDialogState.AddedNotice ? Colors.successGreen
                 : dialog.scan.noticeKind === ScanDialogState.RemovedNotice ? Colors.warningOrange
                 : dialog.scan.noticeKind === ScanDialogState.FailureNotice ? Colors.danger : Colors.noticeDark
            Label {
                id: noticeText
                anchors.centerIn: parent
                width: parent.width - 2 * Responsive.smallPadding
                horizontalAlignment: Text.AlignHCenter
                text: dialog.scan.notice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Colors.white
                font.pixelSize: Responsive.smallTextSize
            }
        }
    }

    footer: RowLayout {
        spacing: Responsive.smallPadding
        Item { Layout.preferredWidth: Responsive.smallPadding }
        BusyIndicator {
            visible: dialog.scan.isScanning
            running: dialog.scan.isScanning
            Layout.preferredWidth: Responsive.smallIconSize
            Layout.preferredHeight: Responsive.smallIconSize
        }
        Label {
            visible: dialog.scan.isScanning
            text: "Scanning..."
            color: Colors.grey300
            font.pixelSize: Responsive.smallTextSize
        }
        Item { Layout.fillWidth: true }
        Button {
            id: stopButton
            objectName: "scanStop"
            visible: dialog.scan.isScanning
            FocusRing { shown: stopButton.visualFocus; inside: true }
            text: "Stop"
            flat: true
            font.capitalization: Font.MixedCase
            onClicked: dialog.scan.stop()
        }
        Button {
            id: rescanButton
            objectName: "scanRescan"
            visible: !dialog.scan.isScanning
            FocusRing { shown: rescanButton.visualFocus; inside: true }
            text: "Rescan"
            flat: true
            font.capitalization: Font.MixedCase
            onClicked: dialog.scan.rescan()
        }
        Button {
            id: closeButton
            objectName: "scanClose"
            visible: !dialog.scan.isScanning
            FocusRing { shown: closeButton.visualFocus; inside: true }
            text: "Close"
            flat: true
            font.capitalization: Font.MixedCase
            onClicked: dialog.scan.close()
        }
        Item { Layout.preferredWidth: Responsive.smallPadding }
    }

    // A find on a network this computer cannot reach.
    Dialog {
        id: warning
        objectName: "scanUnreachableWarning"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 4,
                        Responsive.buttonWidth * 4)
        modal: true
        visible: dialog.scan.warningOpen
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: dialog.scan.dismissWarning()
        background: Rectangle { color: Colors.connectionCard; radius: Responsive.cardRadius }
        header: RowLayout {
            spacing: Responsive.smallPadding
            Item { Layout.preferredWidth: Responsive.smallPadding }
            MaterialIcon { name: Icons.warning; color: Colors.warningOrange; size: Responsive.iconSize }
            Label {
                Layout.fillWidth: true
                Layout.topMargin: Responsive.mediumPadding
                Layout.bottomMargin: Responsive.smallPadding
                text: "Not Reachable"
                color: Colors.white
                font.weight: Font.Bold
                font.pixelSize: Responsive.subtitleSize
            }
        }
        contentItem: Column {
            spacing: Responsive.smallPadding
            Label {
                width: parent.width
                text: dialog.scan.warningText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Colors.grey300
                font.pixelSize: Responsive.bodySize
            }
            Label {
                textFormat: Text.PlainText
                width: parent.width
                text: dialog.scan.warningStepsTitle
                color: Colors.white
                font.weight: Font.DemiBold
                font.pixelSize: Responsive.bodySize
            }
            Repeater {
                model: dialog.scan.warningSteps
                delegate: Label {
                    textFormat: Text.PlainText
                    required property string modelData
                    width: parent ? parent.width : 0
                    text: modelData
                    wrapMode: Text.Wrap
                    color: Colors.grey300
                    font.pixelSize: Responsive.smallTextSize
                }
            }
        }
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            Button {
                id: okButton
                objectName: "scanWarningOk"
                FocusRing { shown: okButton.visualFocus; inside: true }
                text: "OK"
                flat: true
                onClicked: dialog.scan.dismissWarning()
            }
            Button {
                id: tryButton
                objectName: "scanTryAnyway"
                FocusRing { shown: tryButton.visualFocus; inside: true }
                text: "Try Anyway"
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: dialog.scan.tryAnyway()
            }
            Item { Layout.preferredWidth: Responsive.smallPadding }
        }
    }
}
