import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Focus

// The floating focus overlay over the target: the live focus and distraction as two bars, the
// session's statistics and the blinks; dragged by its header (or as a bar), resized by its handle,
// minimised to a bar and closed. It opens the focus-alert settings. Its border turns red while a
// focus alert is in force. Readings only move the targets; each frame eases the shown values.
Item {
    id: widget
    objectName: "floatingFocusWidget"
    required property CortivaService service
    required property HeadbandScreenState part
    property real areaWidth: parent ? parent.width : 0
    property real areaHeight: parent ? parent.height : 0

    signal closeRequested()

    FloatingFocusState {
        id: overlay
        Component.onCompleted: overlay.place(20, 100, 320, 420)
    }

    readonly property point shown: {
        overlay.position; overlay.size
        return overlay.shownPosition(widget.areaWidth, widget.areaHeight)
    }
    readonly property var metrics: widget.service.sessionMetricsView

    x: widget.shown.x
    y: widget.shown.y
    width: overlay.minimized ? 200 : overlay.size.width
    height: overlay.minimized ? 48 : overlay.size.height
    Behavior on width { NumberAnimation { duration: 150 } }
    Behavior on height { NumberAnimation { duration: 150 } }

    function durationText(seconds) {
        return Math.floor(seconds / 60) + "m " + (seconds % 60) + "s"
    }

    Connections {
        target: widget.service
        function onFocusLevelChanged() { overlay.setTargets(widget.service.focusLevel, widget.service.distractionLevel) }
        function onDistractionLevelChanged() { overlay.setTargets(widget.service.focusLevel, widget.service.distractionLevel) }
    }
    Component.onCompleted: overlay.setTargets(widget.service.focusLevel, widget.service.distractionLevel)

    // One easing step a frame, while a step still moves a shown value: a steady reading asks
    // for no frames.
    FrameAnimation {
        running: overlay.easing
        onTriggered: overlay.tick()
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        color: "#F0121212"
        border.width: widget.service.focusAlertActive ? 2 : 1
        border.color: widget.service.focusAlertActive ? Colors.stopRed : Qt.alpha(Colors.infoBlue, 0.3)
        clip: true

        // The bar: the brain, the name, the shown focus in its band colour and the expand button.
        RowLayout {
            objectName: "focusMinimizedBar"
            visible: overlay.minimized
            anchors.fill: parent
            anchors.leftMargin: Responsive.smallPadding
            anchors.rightMargin: Responsive.tinyPadding
            spacing: Responsive.tinyPadding
            MaterialIcon { name: Icons.psychology; color: Colors.infoBlue; size: Responsive.smallIconSize }
            Label { text: "Cortiva"; color: Colors.white; font.weight: Font.Bold; font.pixelSize: Responsive.smallTextSize }
            Item { Layout.fillWidth: true }
            Label {
                textFormat: Text.PlainText
                objectName: "focusMinimizedValue"
                text: Math.round(overlay.displayFocus) + "%"
                color: Colors.focusBands[overlay.displayBand]
                font.weight: Font.Bold
                font.pixelSize: Responsive.bodySize
            }
            ToolButton {
                objectName: "focusExpand"
                Accessible.name: "Expand"
                contentItem: MaterialIcon { name: Icons.openInFull; color: Colors.white; size: Responsive.smallIconSize; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: overlay.minimized = false
            }
        }
        DragHandler {
            enabled: overlay.minimized
            target: null
            property point last
            onActiveChanged: last = centroid.position
            onCentroidChanged: if (active) { overlay.dragBy(centroid.position.x - last.x, centroid.position.y - last.y); last = centroid.position }
        }
        TapHandler {
            enabled: overlay.minimized
            onTapped: overlay.minimized = false
        }

        ColumnLayout {
            visible: !overlay.minimized
            anchors.fill: parent
            spacing: 0

            // The header: dragging it moves the overlay.
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                color: Qt.alpha(Colors.infoBlue, 0.15)
                DragHandler {
                    target: null
                    property point last
                    onActiveChanged: last = centroid.position
                    onCentroidChanged: if (active) { overlay.dragBy(centroid.position.x - last.x, centroid.position.y - last.y); last = centroid.position }
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Responsive.smallPadding
                    spacing: Responsive.tinyPadding
                    MaterialIcon { name: Icons.psychology; color: Colors.infoBlue; size: Responsive.smallIconSize }
                    Label {
                        Layout.fillWidth: true
                        text: "Cortiva Focus Tracker"
                        elide: Text.ElideRight
                        color: Colors.white
                        font.weight: Font.Bold
                        font.pixelSize: Responsive.smallTextSize
                    }
                    ToolButton {
                        objectName: "focusSettingsButton"
                        Accessible.name: "Focus alert settings"
                        contentItem: MaterialIcon { name: Icons.settings; color: Colors.grey300; size: Responsive.smallIconSize; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                        onClicked: settingsDialog.open()
                    }
                    ToolButton {
                        objectName: "focusMinimize"
                        Accessible.name: "Minimise"
                        contentItem: MaterialIcon { name: Icons.remove; color: Colors.grey300; size: Responsive.smallIconSize; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                        onClicked: overlay.minimized = true
                    }
                    ToolButton {
                        objectName: "focusClose"
                        Accessible.name: "Close"
                        contentItem: MaterialIcon { name: Icons.close; color: Colors.grey300; size: Responsive.smallIconSize; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                        onClicked: widget.closeRequested()
                    }
                }
            }

            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: body.implicitHeight + 2 * Responsive.smallPadding
                ScrollBar.vertical: ScrollBar {}
                ColumnLayout {
                    id: body
                    x: Responsive.smallPadding
                    y: Responsive.smallPadding
                    width: parent.width - 2 * Responsive.smallPadding
                    spacing: Responsive.smallPadding

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 180
                        radius: 8
                        color: "#66000000"
                        FocusBarPainter {
                            objectName: "focusBars"
                            anchors.fill: parent
                            focusValue: overlay.displayFocus
                            distractionValue: overlay.displayDistraction
                            labelSize: Responsive.captionSize
                            valueSize: Responsive.bodySize
                            titleSize: Responsive.smallTextSize
                        }
                    }

                    // The session's statistics.
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: metricsColumn.implicitHeight + 2 * Responsive.smallPadding
                        radius: 8
                        color: "#1AFFFFFF"
                        ColumnLayout {
                            id: metricsColumn
                            anchors.fill: parent
                            anchors.margins: Responsive.smallPadding
                            spacing: Responsive.tinyPadding
                            Label { text: "Session Metrics"; color: Colors.white; font.weight: Font.Bold; font.pixelSize: Responsive.smallTextSize }
                            GridLayout {
                                objectName: "focusMetrics"
                                Layout.fillWidth: true
                                columns: 2
                                rowSpacing: Responsive.tinyPadding
                                MetricItem { label: "Highest"; value: widget.metrics.highestFocus.toFixed(1) + "%"; tint: Colors.startGreen }
                                MetricItem { label: "Lowest"; value: widget.metrics.lowestFocus.toFixed(1) + "%"; tint: Colors.stopRed }
                                MetricItem { label: "Average"; value: widget.metrics.averageFocus.toFixed(1) + "%"; tint: Colors.infoBlue }
                                MetricItem { label: "Stability"; value: widget.metrics.stability.toFixed(1) + "%"; tint: Colors.focusPurple }
                                MetricItem { label: "High Focus"; value: widget.metrics.highFocusSeconds + "s"; tint: Colors.focusAmber }
                                MetricItem { label: "Duration"; value: widget.durationText(widget.metrics.durationSeconds); tint: "#00BCD4" }
                            }
                        }
                    }

                    // The blinks, and the reset of the session's statistics.
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: blinkRow.implicitHeight + 2 * Responsive.smallPadding
                        radius: 8
                        color: "#1AFFFFFF"
                        RowLayout {
                            id: blinkRow
                            anchors.fill: parent
                            anchors.margins: Responsive.smallPadding
                            spacing: Responsive.smallPadding
                            Rectangle {
                                Layout.preferredWidth: Responsive.iconSize * 1.3
                                Layout.preferredHeight: Responsive.iconSize * 1.3
                                radius: 6
                                color: Qt.alpha(Colors.focusAmber, 0.2)
                                MaterialIcon { anchors.centerIn: parent; name: Icons.visibility; color: Colors.focusAmber; size: Responsive.smallIconSize }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Label { text: "Eye Blinks Detected"; color: Colors.grey400; font.pixelSize: Responsive.captionSize }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "focusBlinkCount"
                                    text: widget.service.blinkCount
                                    color: Colors.focusAmber
                                    font.weight: Font.Bold
                                    font.pixelSize: Responsive.titleSize
                                }
                            }
                            ToolButton {
                                id: resetButton
                                objectName: "focusResetSession"
                                Accessible.name: "Reset Session"
                                ToolTip.visible: resetButton.hovered
                                ToolTip.text: "Reset Session"
                                contentItem: MaterialIcon { name: Icons.refresh; color: Colors.grey300; size: Responsive.smallIconSize; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                                onClicked: widget.service.resetSession()
                            }
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "focusAlertCue"
                        visible: widget.part.alertCue.length > 0
                        Layout.fillWidth: true
                        text: widget.part.alertCue
                        color: Colors.stopRed
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }

            // The resize handle.
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 20
                MaterialIcon {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 4
                    name: Icons.openInFull
                    size: 14
                    color: overlay.resizing ? Colors.infoBlue : Colors.grey500
                }
                DragHandler {
                    target: null
                    property point last
                    onActiveChanged: {
                        overlay.resizing = active
                        last = centroid.position
                    }
                    onCentroidChanged: if (active) { overlay.resizeBy(centroid.position.x - last.x, centroid.position.y - last.y); last = centroid.position }
                }
            }
        }
    }

    component MetricItem: ColumnLayout {
        property string label
        property string value
        property color tint
        Layout.fillWidth: true
        spacing: 0
        Label { textFormat: Text.PlainText; text: parent.label; color: Colors.grey400; font.pixelSize: Responsive.captionSize }
        Label { textFormat: Text.PlainText; text: parent.value; color: parent.tint; font.weight: Font.Bold; font.pixelSize: Responsive.bodySize }
    }

    Popup {
        id: settingsDialog
        objectName: "focusAlertSettings"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Item {}
        width: Math.min(400, Responsive.windowWidth - 2 * Responsive.mediumPadding)
        onOpened: card.forceActiveFocus(Qt.TabFocusReason)
        FocusSettingsCard {
            id: card
            width: settingsDialog.width
            alertEnabled: widget.part.alertEnabled
            threshold: widget.part.alertThreshold
            mode: widget.part.alertMode
            cooldownMs: widget.part.alertCooldownMs
            onSettingsChanged: (alertOn, threshold, mode, cooldownMs) => widget.part.changeFocusAlerts(alertOn, threshold, mode, cooldownMs)
        }
    }
}
