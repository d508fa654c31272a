import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// The merge wizard's pages: choose a player, its PIN, the preview, the merge, done.
Page {
    id: screen
    objectName: "profileMergeScreen"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.frame }

    required property ProfileMergeState merge

    signal backRequested()
    signal done()

    // The keyboard starts on the back arrow: from there Tab runs through the step's controls.
    Component.onCompleted: back.forceActiveFocus()
    Keys.onEscapePressed: screen.backRequested()

    Connections {
        target: screen.merge
        function onNotice(text, isError) { notice.show(text, isError) }
        function onFinished() { screen.done() }
    }

    header: ToolBar {
        Material.background: Colors.slate
        RowLayout {
            anchors.fill: parent
            ToolButton {
                id: back
                objectName: "mergeBackButton"
                PlacedToolTip { text: back.Accessible.name }
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Back"
                onClicked: screen.backRequested()
                Keys.onReturnPressed: screen.backRequested()
                contentItem: MaterialIcon { name: Icons.arrowBack; size: Responsive.smallIconSize; color: Colors.white; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                // Inside: the bar sits at the window's top-left edge.
                FocusRing { shown: back.visualFocus; inside: true }
            }
            Label { Layout.fillWidth: true; text: "Merge Profiles"; color: Colors.white; font.bold: true; font.pixelSize: Responsive.titleSize }
        }
    }

    readonly property real pagePadding: Responsive.mediumPadding
    // A readable column in wide windows.
    readonly property real columnWidth: Math.min(screen.width - 2 * screen.pagePadding, Responsive.buttonWidth * 8)

    // The select page.
    Item {
        objectName: "mergeSelectPage"
        anchors.fill: parent
        visible: screen.merge.step === ProfileMergeState.SelectPlayer
        // Back from the PIN: the keyboard starts over from the back arrow.
        onVisibleChanged: if (visible && !back.activeFocus) back.forceActiveFocus()

        BusyIndicator { anchors.centerIn: parent; running: screen.merge.loading; visible: screen.merge.loading }

        ColumnLayout {
            objectName: "noCandidates"
            anchors.centerIn: parent
            visible: !screen.merge.loading && screen.merge.candidates.count === 0
            MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: Icons.people; size: Responsive.iconSize * 2; color: Colors.grey500 }
            Label { text: "No other players to merge with"; color: Colors.grey500; font.pixelSize: Responsive.bodySize }
        }

        ColumnLayout {
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.topMargin: screen.pagePadding
            anchors.bottomMargin: screen.pagePadding
            width: screen.columnWidth
            visible: !screen.merge.loading && screen.merge.candidates.count > 0
            Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: screen.merge.selectHeading; font.bold: true; font.pixelSize: Responsive.subtitleSize; wrapMode: Text.Wrap }
            ListView {
                objectName: "candidateList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: Responsive.tinyPadding
                model: screen.merge.candidates
                delegate: ItemDelegate {
                    id: candidate
                    required property int index
                    required property string name
                    required property string category
                    required property string eventName
                    required property string photoSource
                    required property bool isMale
                    objectName: "candidate_" + candidate.name
                    width: ListView.view.width
                    focusPolicy: Qt.StrongFocus
                    onClicked: screen.merge.selectCandidate(candidate.index) // qmllint disable unqualified
                    Keys.onReturnPressed: screen.merge.selectCandidate(candidate.index) // qmllint disable unqualified
                    background: Rectangle { radius: Responsive.cardRadius; color: Colors.cardDark }
                    // Inside: the list clips at the card's edges.
                    FocusRing { shown: candidate.visualFocus; inside: true; targetRadius: Responsive.cardRadius }
                    contentItem: RowLayout { // qmllint disable deferred-property-id
                        spacing: Responsive.smallPadding
                        PlayerPhoto { size: Math.max(40, Math.min(64, screen.width * 0.12)); source: candidate.photoSource; isMale: candidate.isMale } // qmllint disable unqualified
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: candidate.name; font.bold: true; elide: Text.ElideRight }
                            Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: candidate.category; color: Colors.grey500; font.pixelSize: Responsive.smallTextSize; elide: Text.ElideRight }
                            Label {
                                textFormat: Text.PlainText
                                text: candidate.eventName
                                font.pixelSize: Responsive.captionSize
                                padding: Responsive.tinyPadding / 2
                                background: Rectangle { radius: Responsive.cardRadius / 2; color: Colors.slate }
                            }
                        }
                        MaterialIcon { name: Icons.chevronRight; size: Responsive.smallIconSize; color: Colors.grey500 }
                    }
                }
            }
        }
    }

    // The PIN page.
    ColumnLayout {
        objectName: "mergePinPage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * screen.pagePadding, Responsive.buttonWidth * 5)
        visible: screen.merge.step === ProfileMergeState.VerifyPin
        spacing: Responsive.smallPadding
        onVisibleChanged: if (visible) { mergePin.text = ""; mergePin.forceActiveFocus() }

        PlayerPhoto {
            Layout.alignment: Qt.AlignHCenter
            size: Math.max(64, Math.min(120, screen.width * 0.18))
            source: screen.merge.selected.length > 1 ? screen.merge.selected[1] : ""
            isMale: screen.merge.selectedIsMale
        }
        Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignHCenter; text: screen.merge.selected.length > 0 ? screen.merge.selected[0] : ""; font.bold: true; font.pixelSize: Responsive.subtitleSize }
        Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignHCenter; text: screen.merge.selected.length > 2 ? screen.merge.selected[2] : ""; color: Colors.grey500 }
        Label { Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; text: "Enter this player's PIN to authorize the merge"; wrapMode: Text.Wrap }
        LegibleTextField {
            id: mergePin
            objectName: "mergePinField"
            Layout.fillWidth: true
            placeholderText: "PIN"
            echoMode: screen.merge.obscurePin ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            leftPadding: Responsive.iconSize
            rightPadding: Responsive.iconSize
            onAccepted: screen.merge.verifyPin(mergePin.text)
            MaterialIcon { anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; name: Icons.lock; size: Responsive.smallIconSize; color: Colors.grey500 }
            ToolButton {
                id: eye
                objectName: "mergePinEye"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.StrongFocus
                onClicked: screen.merge.toggleObscurePin()
                FocusRing { shown: eye.visualFocus; inside: true }
                contentItem: MaterialIcon { name: screen.merge.obscurePin ? Icons.visibilityOff : Icons.visibility; size: Responsive.smallIconSize; color: Colors.grey500; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            }
        }
        Label {
            objectName: "mergePinError"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: screen.merge.pinError !== ""
            text: screen.merge.pinError
            color: Colors.danger
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.smallTextSize
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                id: pinBack
                objectName: "mergePinBack"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Back"
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: screen.merge.back()
                FocusRing { shown: pinBack.visualFocus; targetRadius: 2 }
            }
            FilledButton {
                id: verify
                ringInside: false
                objectName: "mergePinVerify"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Verify"
                // The dark theme's light accent is too pale under the white label.
                fill: Colors.deepBlue
                enabled: !screen.merge.checking
                font.capitalization: Font.MixedCase
                onClicked: screen.merge.verifyPin(mergePin.text)
            }
        }
    }

    // One profile column of the preview.
    component ProfileColumn: ColumnLayout {
        id: col
        property var values: []
        property bool isMale: true
        property string label
        property color labelColor
        spacing: Responsive.tinyPadding / 2
        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: col.label
            color: col.labelColor
            font.bold: true
            padding: Responsive.tinyPadding / 2
            background: Rectangle { radius: Responsive.cardRadius / 2; color: Qt.rgba(col.labelColor.r, col.labelColor.g, col.labelColor.b, 0.15) }
        }
        PlayerPhoto { Layout.alignment: Qt.AlignHCenter; size: Math.max(48, Math.min(80, screen.width * 0.14)); source: col.values.length > 1 ? col.values[1] : ""; isMale: col.isMale } // qmllint disable unqualified
        Label { textFormat: Text.PlainText; Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; text: col.values.length > 0 ? col.values[0] : ""; font.bold: true; maximumLineCount: 2; elide: Text.ElideRight; wrapMode: Text.Wrap }
        Label { textFormat: Text.PlainText; Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; text: col.values.length > 3 ? col.values[3] : ""; color: Colors.grey500; font.pixelSize: Responsive.smallTextSize; wrapMode: Text.Wrap }
        Repeater {
            model: [["Sessions", 4], ["Best", 5], ["Average", 6]]
            delegate: RowLayout {
                id: figure
                required property var modelData
                Layout.fillWidth: true
                Label { textFormat: Text.PlainText; text: figure.modelData[0]; color: Colors.grey500; font.pixelSize: Responsive.smallTextSize }
                Label { textFormat: Text.PlainText; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight; text: col.values.length > 6 ? col.values[figure.modelData[1]] : ""; font.bold: true; font.pixelSize: Responsive.smallTextSize } // qmllint disable unqualified
            }
        }
        Label { textFormat: Text.PlainText; visible: text !== ""; Layout.alignment: Qt.AlignHCenter; text: col.values.length > 7 ? col.values[7] : ""; font.pixelSize: Responsive.smallTextSize }
    }

    // The preview page.
    ScrollView {
        objectName: "mergePreviewPage"
        anchors.fill: parent
        anchors.margins: screen.pagePadding
        contentWidth: availableWidth
        visible: screen.merge.step === ProfileMergeState.Preview
        // The keyboard lands on Cancel, not on the merge that cannot be undone.
        onVisibleChanged: if (visible) cancelMerge.forceActiveFocus()

        ColumnLayout {
            x: (parent.width - width) / 2
            width: Math.min(parent.width, screen.columnWidth)
            spacing: Responsive.smallPadding
            RowLayout {
                Layout.fillWidth: true
                ProfileColumn { Layout.fillWidth: true; Layout.preferredWidth: 1; Layout.alignment: Qt.AlignTop; label: "KEEP"; labelColor: Colors.keepGreen; values: screen.merge.keptColumn; isMale: screen.merge.keptIsMale }
                MaterialIcon { name: Icons.arrowBack; size: Responsive.iconSize; color: Colors.grey500 }
                ProfileColumn { Layout.fillWidth: true; Layout.preferredWidth: 1; Layout.alignment: Qt.AlignTop; label: "MERGE"; labelColor: Colors.danger; values: screen.merge.selected; isMale: screen.merge.selectedIsMale }
            }
            Pane {
                Layout.fillWidth: true
                background: Rectangle { radius: Responsive.cardRadius; color: Colors.cardDark }
                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    Label { text: "What will happen"; font.bold: true; font.pixelSize: Responsive.subtitleSize }
                    Repeater {
                        model: screen.merge.effects
                        delegate: RowLayout {
                            id: effect
                            required property string modelData
                            Layout.fillWidth: true
                            MaterialIcon { name: Icons.check; size: Responsive.smallIconSize; color: Colors.grey500 }
                            Label { objectName: "mergeEffect"; textFormat: Text.PlainText; Layout.fillWidth: true; text: effect.modelData; wrapMode: Text.Wrap; font.pixelSize: Responsive.bodySize }
                        }
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                text: "This action cannot be undone. The merged player's profile will be permanently deleted and all their data will be transferred."
                wrapMode: Text.Wrap
                color: Colors.warningText
                padding: Responsive.smallPadding
                background: Rectangle { radius: Responsive.cardRadius; color: Colors.warningTint }
            }
            RowLayout {
                Layout.fillWidth: true
                Button {
                    id: cancelMerge
                    objectName: "mergeCancelButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Cancel"
                    flat: true
                    font.capitalization: Font.MixedCase
                    onClicked: screen.merge.cancelPreview()
                    FocusRing { shown: cancelMerge.visualFocus; inside: true; targetRadius: 2 }
                }
                Button {
                    id: confirmMerge
                    objectName: "confirmMergeButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Confirm Merge"
                    font.capitalization: Font.MixedCase
                    Material.background: Colors.danger
                    onClicked: screen.merge.confirmMerge()
                    FocusRing { shown: confirmMerge.visualFocus; inside: true; targetRadius: 2 }
                }
            }
        }
    }

    // The merging page.
    ColumnLayout {
        objectName: "mergeMergingPage"
        anchors.centerIn: parent
        visible: screen.merge.step === ProfileMergeState.Merging
        BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: parent.visible }
        Label { Layout.alignment: Qt.AlignHCenter; text: "Merging profiles..."; font.bold: true }
        Label { Layout.alignment: Qt.AlignHCenter; text: "Please wait while sessions and data are transferred."; color: Colors.grey500 }
    }

    // The done page.
    ColumnLayout {
        objectName: "mergeDonePage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * screen.pagePadding, Responsive.buttonWidth * 5)
        visible: screen.merge.step === ProfileMergeState.Done
        onVisibleChanged: if (visible) doneButton.forceActiveFocus()
        spacing: Responsive.smallPadding
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: Responsive.iconSize * 2.5
            implicitHeight: implicitWidth
            radius: width / 2
            color: Colors.successTint
            MaterialIcon { anchors.centerIn: parent; name: Icons.check; size: Responsive.iconSize * 1.5; color: Colors.checkGreen }
        }
        Label { Layout.alignment: Qt.AlignHCenter; text: "Merge Complete"; font.bold: true; font.pixelSize: Responsive.titleSize }
        Label { objectName: "mergeDoneText"; textFormat: Text.PlainText; Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; text: screen.merge.doneText; wrapMode: Text.Wrap }
        FilledButton {
            id: doneButton
            ringInside: false
            objectName: "mergeDoneButton"
            Layout.fillWidth: true
            text: "Done"
            fill: Colors.deepBlue
            font.capitalization: Font.MixedCase
            onClicked: screen.merge.finish()
        }
    }

    Notice {
        id: notice
    }
}
