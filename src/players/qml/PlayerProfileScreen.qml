import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// The player profile: header with the photo, the save bar of a chosen photo, then one scrolling
// list whose header holds the statistics, personal data, events and the merge button, and whose
// rows are the sessions grouped by mode (rows are made only as they scroll into view).
Page {
    id: screen
    objectName: "playerProfileScreen"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.frame }

    required property PlayerProfileState profile

    signal backRequested()
    signal mergeRequested()

    // The keyboard starts on Back, marked: the page's root shows no focus.
    Component.onCompleted: backButton.forceActiveFocus(Qt.TabFocusReason)
    Keys.onEscapePressed: screen.backRequested()
    // The scroll keys move the page wherever the focus stands on it (a button keeps Space).
    Keys.onPressed: event => event.accepted = KeyboardNavigation.scroll(body, event.key, event.modifiers)

    Connections {
        target: screen.profile
        function onNotice(text, isError) { notice.show(text, isError) }
        function onMergeRequested() { screen.mergeRequested() }
    }

    readonly property real photoSize: Math.max(80, Math.min(150, screen.width * 0.15))

    header: ToolBar {
        Material.background: Colors.accent
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            spacing: Responsive.tinyPadding
            ToolButton {
                id: backButton
                objectName: "profileBackButton"
                Accessible.name: "Back"
                PlacedToolTip { text: backButton.Accessible.name }
                onClicked: screen.backRequested()
                contentItem: MaterialIcon { name: Icons.arrowBack; size: Responsive.smallIconSize; color: Colors.white; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                FocusRing { shown: backButton.visualFocus; inside: true }
            }
            Label {
                Layout.fillWidth: true
                text: "Player Profile"
                color: Colors.white
                font.bold: true
                font.pixelSize: Responsive.titleSize
                elide: Text.ElideRight
            }
            ToolButton {
                id: pinButton
                objectName: "changePinButton"
                Accessible.name: "Change PIN"
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Change PIN"
                onClicked: screen.profile.showChangePinDialog()
                contentItem: MaterialIcon { name: Icons.shield; size: Responsive.smallIconSize; color: Colors.white; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                FocusRing { shown: pinButton.visualFocus; inside: true }
            }
            ToolButton {
                id: exitButton
                objectName: "profileExitButton"
                Accessible.name: "Exit App"
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Exit App"
                onClicked: exitDialog.open()
                contentItem: MaterialIcon { name: Icons.close; size: Responsive.smallIconSize; color: Colors.white; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                background: Rectangle { implicitWidth: Responsive.buttonHeight * 0.7; implicitHeight: implicitWidth; color: "transparent"; radius: Responsive.cardRadius / 2; border.width: 1; border.color: Colors.white }
                FocusRing { shown: exitButton.visualFocus; inside: true }
            }
        }
    }

    BusyIndicator {
        objectName: "profileLoading"
        anchors.centerIn: parent
        running: screen.profile.loading
        visible: screen.profile.loading
        Material.accent: Colors.accent
    }

    // A card with an icon, a title, an optional action and a divider over its rows.
    component ProfileCard: Pane {
        id: card
        property string glyph
        property string title
        default property alias rows: body.data
        property alias action: actionSlot.data
        Layout.fillWidth: true
        padding: Responsive.smallPadding
        background: Rectangle { radius: Responsive.cardRadius; color: Colors.cardDark }
        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: Responsive.tinyPadding
            RowLayout {
                spacing: Responsive.tinyPadding
                MaterialIcon { name: card.glyph; size: Responsive.smallIconSize; color: Colors.grey500 }
                Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: card.title; font.bold: true; font.pixelSize: Responsive.subtitleSize; color: Colors.grey300 }
                Item { id: actionSlot; implicitWidth: childrenRect.width; implicitHeight: childrenRect.height }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Colors.grey600 }
            ColumnLayout { id: body; Layout.fillWidth: true; spacing: Responsive.tinyPadding }
        }
    }

    // A label on the left and its value, bold, on the right; a value longer than the room the
    // label leaves takes more lines rather than lose its start (anchored, so that its width is
    // known when its height is).
    component StatRow: Item {
        id: statRow
        property string label
        property string value
        property string valueName
        Layout.fillWidth: true
        implicitHeight: Math.max(statLabel.implicitHeight, statValue.implicitHeight)
        Label {
            id: statLabel
            anchors.left: parent.left
            anchors.top: parent.top
            textFormat: Text.PlainText
            text: statRow.label
            color: Colors.grey500
            font.pixelSize: Responsive.bodySize
        }
        Label {
            id: statValue
            objectName: statRow.valueName
            anchors.left: statLabel.right
            anchors.leftMargin: Responsive.smallPadding
            anchors.right: parent.right
            anchors.top: parent.top
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            text: statRow.value
            font.bold: true
            font.pixelSize: Responsive.bodySize
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !screen.profile.loading
        spacing: 0

        // The header band.
        Rectangle {
            objectName: "profileHeader"
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 2 * Responsive.mediumPadding
            color: Colors.accent
            radius: Responsive.largePadding
            // Square upper corners: the band hangs from the app bar.
            Rectangle { anchors.top: parent.top; width: parent.width; height: parent.radius; color: Colors.accent }

            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.margins: Responsive.mediumPadding
                spacing: Responsive.mediumPadding

                AbstractButton {
                    id: photoButton
                    objectName: "profilePhotoButton"
                    implicitWidth: screen.photoSize
                    implicitHeight: screen.photoSize
                    Accessible.name: "Change photo"
                    ToolTip.visible: photoButton.visualFocus || photoButton.hovered
                    ToolTip.text: photoButton.Accessible.name
                    onClicked: screen.profile.requestPhotoChange()
                    Keys.onReturnPressed: screen.profile.requestPhotoChange()
                    contentItem: Item {
                        Rectangle { anchors.fill: parent; anchors.margins: -3; radius: width / 2; color: Colors.white }
                        PlayerPhoto { anchors.fill: parent; size: screen.photoSize; source: screen.profile.photoSource; isMale: screen.profile.details.isMale }
                        Rectangle {
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            width: screen.photoSize * 0.28
                            height: width
                            radius: width / 2
                            color: Colors.white
                            MaterialIcon { anchors.centerIn: parent; name: Icons.cameraAlt; size: parent.width * 0.6; color: Colors.accent }
                        }
                        // Over the photo's white border, which would hide a ring drawn beneath it.
                        FocusRing {
                            shown: photoButton.visualFocus
                            // Clear of the white border, whole on the band's grey.
                            anchors.margins: -3 - 2 * Responsive.focusRingWidth
                            targetRadius: screen.photoSize / 2 + 3
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Responsive.tinyPadding
                    Label {
                        objectName: "profileName"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: screen.profile.details.name
                        color: Colors.white
                        font.bold: true
                        font.pixelSize: Responsive.titleSize * 1.2
                        font.letterSpacing: 0.5
                        wrapMode: Text.Wrap
                    }
                    Label {
                        id: categoryChip
                        objectName: "profileCategory"
                        textFormat: Text.PlainText
                        Layout.maximumWidth: headerRow.width - screen.photoSize - headerRow.spacing
                        text: screen.profile.details.categoryLine
                        color: Colors.white
                        font.pixelSize: Responsive.smallTextSize
                        // Read whole: on a phone the line takes a second one.
                        wrapMode: Text.Wrap
                        padding: Responsive.tinyPadding
                        background: Rectangle {
                            radius: categoryChip.lineCount > 1 ? Responsive.cardRadius : height / 2
                            color: Colors.grey600
                        }
                    }
                }
            }
        }

        // The save bar of a chosen photo.
        Rectangle {
            objectName: "saveBar"
            Layout.fillWidth: true
            visible: screen.profile.hasChanges
            implicitHeight: saveRow.implicitHeight + 2 * Responsive.smallPadding
            color: Colors.white
            RowLayout {
                id: saveRow
                anchors.centerIn: parent
                spacing: Responsive.largePadding
                Button {
                    objectName: "saveChangesButton"
                    text: "Save Changes"
                    icon.source: ""
                    font.capitalization: Font.MixedCase
                    Material.foreground: Colors.textDark
                    flat: true
                    onClicked: screen.profile.saveChanges()
                }
                Button {
                    objectName: "cancelChangesButton"
                    text: "Cancel"
                    font.capitalization: Font.MixedCase
                    Material.foreground: Colors.danger
                    flat: true
                    onClicked: screen.profile.cancelChanges()
                }
            }
        }

        ListView {
            id: body
            objectName: "profileBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Responsive.tinyPadding
            model: screen.profile.sessions
            // A readable column in wide windows: the header, the group chips and the cards stand
            // in it.
            readonly property real sideMargin: Math.max(Responsive.smallPadding, (width - Responsive.buttonWidth * 8) / 2)
            readonly property real columnWidth: width - 2 * sideMargin
            topMargin: Responsive.smallPadding
            bottomMargin: Responsive.smallPadding
            ScrollBar.vertical: ScrollBar {}

            header: ColumnLayout {
                x: body.sideMargin // qmllint disable unqualified
                width: body.columnWidth // qmllint disable unqualified
                spacing: Responsive.smallPadding

                ProfileCard {
                    glyph: Icons.analytics
                    title: "Player Stats"
                    StatRow { label: "Total Sessions"; value: screen.profile.details.totalSessions; valueName: "statTotalSessions" } // qmllint disable unqualified
                    StatRow { label: "Best Score"; value: screen.profile.details.bestScore; valueName: "statBestScore" } // qmllint disable unqualified
                    StatRow { label: "Average Score"; value: screen.profile.details.averageScore; valueName: "statAverageScore" } // qmllint disable unqualified
                    StatRow { label: "Total Training Time"; value: screen.profile.details.trainingTime; valueName: "statTrainingTime" } // qmllint disable unqualified
                }

                ProfileCard {
                    glyph: Icons.person
                    title: "Personal Info"
                    StatRow { label: "Date of Birth"; value: screen.profile.details.dateOfBirth; valueName: "infoDob" } // qmllint disable unqualified
                    StatRow { label: "Age"; value: screen.profile.details.age; valueName: "infoAge" } // qmllint disable unqualified
                    StatRow { label: "Gender"; value: screen.profile.details.gender; valueName: "infoGender" } // qmllint disable unqualified
                    StatRow { label: "Mobile"; value: screen.profile.details.mobile; valueName: "infoMobile" } // qmllint disable unqualified
                    StatRow { label: "Email"; value: screen.profile.details.email; valueName: "infoEmail" } // qmllint disable unqualified
                    StatRow { label: "Club"; value: screen.profile.details.club; valueName: "infoClub" } // qmllint disable unqualified
                    StatRow { label: "Location"; value: screen.profile.details.location; valueName: "infoLocation" } // qmllint disable unqualified
                    Button {
                        id: addContactButton
                        objectName: "addContactButton"
                        visible: screen.profile.details.showAddContact // qmllint disable unqualified
                        text: "Add Contact Info"
                        font.capitalization: Font.MixedCase
                        flat: true
                        onClicked: screen.profile.editContactInfo() // qmllint disable unqualified
                        FocusRing { shown: addContactButton.visualFocus; inside: true }
                    }
                }

                ProfileCard {
                    glyph: Icons.sports
                    title: "Events"
                    action: Button {
                        id: addEventButton
                        objectName: "addEventButton"
                        text: "+ Add"
                        font.capitalization: Font.MixedCase
                        flat: true
                        onClicked: screen.profile.showAddEventDialog() // qmllint disable unqualified
                        FocusRing { shown: addEventButton.visualFocus; inside: true }
                    }
                    Repeater {
                        model: screen.profile.events // qmllint disable unqualified
                        delegate: RowLayout {
                            id: eventRow
                            required property int eventType
                            required property string name
                            required property string figures
                            required property bool legacy
                            objectName: "eventRow_" + eventRow.name
                            Layout.fillWidth: true
                            spacing: Responsive.smallPadding
                            EventBadge { eventType: eventRow.eventType }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: eventRow.name; font.weight: Font.DemiBold; font.pixelSize: Responsive.bodySize; elide: Text.ElideRight }
                                Label {
                                    objectName: "eventFigures"
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    visible: !eventRow.legacy
                                    text: eventRow.figures
                                    color: Colors.grey500
                                    font.pixelSize: Responsive.smallTextSize
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }

                Button {
                    id: mergeButton
                    objectName: "mergeProfilesButton"
                    Layout.fillWidth: true
                    text: "Merge Profiles"
                    font.capitalization: Font.MixedCase
                    flat: true
                    background: Rectangle { implicitHeight: Responsive.buttonHeight; radius: Responsive.cardRadius; color: "transparent"; border.width: 1; border.color: Colors.grey500 }
                    onClicked: screen.profile.requestMerge() // qmllint disable unqualified
                    FocusRing { shown: mergeButton.visualFocus; targetRadius: Responsive.cardRadius }
                }

                RowLayout {
                    spacing: Responsive.tinyPadding
                    MaterialIcon { name: Icons.history; size: Responsive.smallIconSize; color: Colors.grey500 }
                    Label { text: "Recent Sessions"; font.bold: true; font.pixelSize: Responsive.subtitleSize }
                }

                Rectangle {
                    objectName: "noSessions"
                    Layout.fillWidth: true
                    visible: body.count === 0 // qmllint disable unqualified
                    implicitHeight: noSessionsText.implicitHeight + 2 * Responsive.mediumPadding
                    radius: Responsive.cardRadius
                    color: Colors.cardDark
                    Label { id: noSessionsText; anchors.centerIn: parent; text: "No sessions found"; color: Colors.grey500; font.pixelSize: Responsive.bodySize }
                }
                Item { implicitHeight: Responsive.tinyPadding }
            }

            section.property: "group"
            section.delegate: Label {
                textFormat: Text.PlainText
                required property string section
                x: body.sideMargin // qmllint disable unqualified
                objectName: "sessionGroup_" + section
                text: section
                font.bold: true
                font.pixelSize: Responsive.smallTextSize
                padding: Responsive.tinyPadding
                topInset: 0
                background: Rectangle { radius: Responsive.cardRadius / 2; color: Colors.slate }
            }

            delegate: Rectangle {
                id: sessionCard
                required property string title
                required property string subtitle
                required property bool complete
                objectName: "sessionCard"
                x: body.sideMargin // qmllint disable unqualified
                width: body.columnWidth // qmllint disable unqualified
                implicitHeight: sessionRow.implicitHeight + 2 * Responsive.smallPadding
                radius: Responsive.cardRadius
                color: Colors.cardDark
                // Read by the keyboard too: Tab stops on each card, and the list scrolls to it.
                activeFocusOnTab: true
                FocusRing { shown: sessionCard.activeFocus; inside: true; targetRadius: sessionCard.radius }
                RowLayout {
                    id: sessionRow
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label { objectName: "sessionTitle"; textFormat: Text.PlainText; Layout.fillWidth: true; text: sessionCard.title; font.bold: true; font.pixelSize: Responsive.bodySize }
                        Label { objectName: "sessionSubtitle"; textFormat: Text.PlainText; Layout.fillWidth: true; text: sessionCard.subtitle; color: Colors.grey500; font.pixelSize: Responsive.smallTextSize }
                    }
                    Rectangle {
                        implicitWidth: Responsive.iconSize
                        implicitHeight: implicitWidth
                        radius: width / 2
                        color: sessionCard.complete ? Colors.successTint : Colors.pendingTint
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: sessionCard.complete ? Icons.checkCircle : Icons.schedule
                            size: Responsive.smallIconSize
                            color: sessionCard.complete ? Colors.startGreen : Colors.warningOrange
                        }
                    }
                }
            }
        }
    }

    PinDialog {
        pin: screen.profile.pinDialog
    }

    ProfileEditDialogs {
        profile: screen.profile
    }

    Dialog {
        id: exitDialog
        objectName: "profileExitDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 4)
        modal: true
        closePolicy: Popup.CloseOnEscape
        title: "Exit Tarvex"
        header: DialogTitle { text: exitDialog.title }
        // The text wraps inside the width the dialog gives it; its natural width never feeds back.
        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: exitText.implicitHeight
            // Set only while shown: a wrapping text in a closed popup loops over its size.
            Label { id: exitText; textFormat: Text.PlainText; width: parent.width; text: exitDialog.visible ? "Are you sure you want to exit the app?" : ""; wrapMode: Text.Wrap; font.pixelSize: Responsive.bodySize }
        }
        footer: ConfirmationButtons {
            question: exitDialog
            cancelName: "profileExitCancel"
            confirmName: "profileExitConfirm"
            confirmText: "Exit"
            onConfirmed: Qt.quit()
        }
    }

    Popup {
        objectName: "profileProgress"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: screen.profile.busy
        background: Rectangle { radius: Responsive.cardRadius; color: Colors.cardDark }
        contentItem: BusyIndicator { running: true; Material.accent: Colors.accent }
    }

    Notice {
        id: notice
    }
}
