import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// The player list: search, security settings, help and exit in the bar; the players as cards;
// the add button. Everything it shows comes from its state.
Page {
    id: screen
    objectName: "playerManagementScreen"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.frame }

    required property PlayerManagementState list

    signal helpRequested()
    signal securitySettingsRequested()
    // The player was chosen: `player` is the value the match selector is made with.
    signal playerChosen(string playerId, string playerName, string eventName, var player)
    // The profile of the player is to be shown; its PIN has just passed.
    signal profileRequested(string playerId)
    // The selection asks for the profile completion form.
    signal upgradeRequested()
    // The event picker's "Merge Another Profile": the merge is to be shown on top of the list.
    signal selectionMergeRequested()

    Component.onCompleted: screen.forceActiveFocus()
    // Back from the security settings: the PIN setting may have changed.
    StackView.onActivated: {
        screen.list.loadSettings()
        arrival.restart()
    }

    // While the screen itself holds the keyboard (it has just come), or the list whose card had it
    // (the list was loaded again after a delete), the card in the place of the one that had it
    // last, else the first, or the add button while there is none, takes it with its ring, so that
    // a keyboard user sees where Tab goes on.
    property int keyboardRow: 0
    // The keyboard handed to the list itself: the card that had it went with a load (a question
    // over it may have closed after that).
    readonly property Item keyboardHolder: Window.activeFocusItem
    onKeyboardHolderChanged: if (keyboardHolder === playerList) arrival.restart()
    Timer {
        id: arrival
        interval: 0
        onTriggered: screen.focusOnArrival()
    }
    function focusOnArrival() {
        const holder = screen.Window.activeFocusItem
        if (!screen.visible || (holder !== screen && holder !== playerList))
            return
        playerList.forceLayout()
        const row = Math.min(screen.keyboardRow, playerList.count - 1)
        const card = playerList.visible && row >= 0 ? playerList.itemAtIndex(row) : null
        if (card)
            card.forceActiveFocus(Qt.TabFocusReason)
        else if (addButton.visible)
            addButton.forceActiveFocus(Qt.TabFocusReason)
    }

    Connections {
        target: screen.list
        function onNotice(text, isError) { notice.show(text, isError) }
        function onPlayerSelected(playerId, playerName, event, eventName, player) { screen.playerChosen(playerId, playerName, eventName, player) }
        function onSelectionMergeRequested() { screen.selectionMergeRequested() }
        function onProfileRequested(playerId) { screen.profileRequested(playerId) }
        function onUpgradeRequested() { screen.upgradeRequested() }
    }

    // A tool button of the bar with an icon from the icon table and a tooltip.
    component BarButton: ToolButton {
        id: barButton
        property string glyph
        property string tip
        // Narrower on a phone, where the bar holds six of them beside the title.
        Layout.preferredWidth: Responsive.isPhone ? Responsive.smallIconSize * 1.6 : implicitWidth
        focusPolicy: Qt.StrongFocus
        Accessible.name: barButton.tip
        ToolTip.visible: barButton.tip !== "" && (barButton.hovered || barButton.visualFocus)
        ToolTip.text: barButton.tip
        contentItem: MaterialIcon {
            name: barButton.glyph
            size: Responsive.smallIconSize
            color: Colors.white
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        // Inside the button: the bar stands at the window's top edge, where a ring drawn outside
        // would lose its top line.
        FocusRing { shown: barButton.visualFocus; inside: true; targetRadius: Math.min(barButton.width, barButton.height) / 2 }
    }

    // A framed button with an icon and, outside phone-sized windows, a word.
    component FramedButton: Button {
        id: framed
        property string glyph
        property string word
        focusPolicy: Qt.StrongFocus
        flat: true
        Accessible.name: framed.word
        ToolTip.visible: Responsive.isPhone && (framed.hovered || framed.visualFocus)
        ToolTip.text: framed.word
        background: Rectangle {
            implicitHeight: Responsive.buttonHeight * 0.7
            radius: Responsive.cardRadius / 2
            color: framed.down ? Colors.slate : "transparent"
            border.width: 1
            border.color: Colors.grey500
        }
        // Inside: the button is as tall as the bar, and a ring outside it lost its top.
        FocusRing { shown: framed.visualFocus; inside: true; targetRadius: Responsive.cardRadius / 2 }
        contentItem: RowLayout {
            spacing: Responsive.tinyPadding
            MaterialIcon {
                name: framed.glyph
                size: Responsive.smallIconSize
                color: Colors.white
            }
            Label {
                textFormat: Text.PlainText
                visible: !Responsive.isPhone
                text: framed.word
                font.pixelSize: Responsive.smallTextSize
            }
        }
    }

    header: ToolBar {
        implicitHeight: Responsive.buttonHeight
        Material.background: Colors.slate

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Responsive.smallPadding
            anchors.rightMargin: Responsive.smallPadding
            spacing: Responsive.tinyPadding

            Label {
                objectName: "playerListTitle"
                Layout.fillWidth: true
                visible: !screen.list.search.active
                Layout.fillHeight: true
                text: "Player Management"
                // A phone's bar is full of buttons: there the title takes two lines in a smaller
                // size before it is cut.
                font.pixelSize: Responsive.isPhone ? Responsive.bodySize : Responsive.subtitleSize
                font.bold: true
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            LegibleTextField {
                id: searchField
                objectName: "searchField"
                Layout.fillWidth: true
                visible: screen.list.search.active
                placeholderText: "Search players..."
                text: screen.list.search.query
                font.pixelSize: Responsive.bodySize
                background: Item { }
                Accessible.name: "Search players"
                onTextEdited: screen.list.search.query = searchField.text
                onVisibleChanged: if (visible) searchField.forceActiveFocus()
                Keys.onEscapePressed: screen.list.search.active = false
                // The search put away, the keyboard goes back to the button that brought it.
                readonly property Item focusSuccessor: searchButton
            }
            BarButton {
                objectName: "securitySettingsButton"
                glyph: Icons.shield
                tip: "Security Settings"
                onClicked: screen.securitySettingsRequested()
            }
            BarButton {
                id: searchButton
                objectName: "searchButton"
                visible: !screen.list.exchange.isSelectionMode
                glyph: screen.list.search.active ? Icons.searchOff : Icons.search
                tip: screen.list.search.active ? "Close Search" : "Search Players"
                onClicked: screen.list.search.active = !screen.list.search.active
            }
            BarButton {
                objectName: "importPlayersButton"
                visible: screen.list.exchange.available && !screen.list.exchange.isSelectionMode
                glyph: Icons.fileUpload
                tip: "Import Players"
                onClicked: screen.list.exchange.importPlayers()
            }
            BarButton {
                objectName: "selectAllButton"
                visible: screen.list.exchange.isSelectionMode
                glyph: screen.list.exchange.allSelected ? Icons.checkBoxOutlineBlank : Icons.selectAll
                tip: screen.list.exchange.allSelected ? "Deselect All" : "Select All"
                onClicked: screen.list.exchange.selectAllPlayers()
            }
            BarButton {
                objectName: "exportSelectedButton"
                visible: screen.list.exchange.isSelectionMode
                glyph: Icons.fileDownload
                tip: "Export Selected"
                onClicked: screen.list.exchange.exportSelected()
            }
            BarButton {
                objectName: "selectionModeButton"
                visible: screen.list.exchange.available
                glyph: screen.list.exchange.isSelectionMode ? Icons.close : Icons.playlistAddCheck
                tip: screen.list.exchange.isSelectionMode ? "Cancel Selection" : "Select Multiple"
                onClicked: screen.list.exchange.toggleSelectionMode()
            }
            FramedButton {
                objectName: "openHelpButton"
                glyph: Icons.menuBook
                word: "Help"
                onClicked: screen.helpRequested()
            }
            FramedButton {
                objectName: "exitAppButton"
                glyph: Icons.close
                word: "Exit App"
                onClicked: exitDialog.open()
            }
        }
    }

    BusyIndicator {
        objectName: "playerListLoading"
        anchors.centerIn: parent
        running: screen.list.body === PlayerManagementState.Loading
        visible: running
    }

    ColumnLayout {
        objectName: "playerListError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 5)
        visible: screen.list.body === PlayerManagementState.Error
        spacing: Responsive.smallPadding

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: Icons.error
            size: Responsive.iconSize * 2
            color: Colors.danger
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Error loading players"
            font.pixelSize: 24
            font.bold: true
        }
        Label {
            objectName: "playerListErrorText"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: screen.list.errorMessage
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Responsive.bodySize
        }
        Button {
            id: tryAgain
            objectName: "tryAgainButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Try Again"
            font.capitalization: Font.MixedCase
            onClicked: screen.list.loadPlayers()
            Keys.onReturnPressed: screen.list.loadPlayers()
            FocusRing { shown: tryAgain.visualFocus }
        }
    }

    Rectangle {
        objectName: "playerListEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 4)
        height: emptyColumn.implicitHeight + 2 * Responsive.largePadding
        visible: screen.list.body === PlayerManagementState.Empty
        radius: Responsive.cardRadius
        color: Colors.cardDark

        ColumnLayout {
            id: emptyColumn
            anchors.fill: parent
            anchors.margins: Responsive.largePadding
            spacing: Responsive.smallPadding

            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: Icons.personAdd
                size: Responsive.iconSize * 3
                color: Colors.grey500
            }
            Label {
                objectName: "emptyTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: screen.list.search.emptyTitle
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.titleSize
                font.bold: true
            }
            Label {
                objectName: "emptyLine"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: screen.list.search.emptyLine
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Colors.grey500
                font.pixelSize: Responsive.bodySize
            }
            Button {
                id: clearSearch
                objectName: "clearSearchButton"
                Layout.alignment: Qt.AlignHCenter
                visible: screen.list.search.canClear
                text: "Clear Search"
                font.capitalization: Font.MixedCase
                onClicked: screen.list.search.clear()
                Keys.onReturnPressed: screen.list.search.clear()
                FocusRing { shown: clearSearch.visualFocus }
            }
        }
    }

    ListView {
        id: playerList
        objectName: "playerList"
        anchors.fill: parent
        anchors.margins: Responsive.smallPadding
        visible: screen.list.body === PlayerManagementState.List
        model: screen.list.players
        spacing: Responsive.smallPadding
        clip: true
        bottomMargin: Responsive.buttonHeight * 1.5
        onCountChanged: arrival.restart()
        ScrollBar.vertical: ScrollBar { }
        delegate: PlayerCard {
            width: ListView.view.width
            canExport: screen.list.exchange.available // qmllint disable unqualified
            selectionMode: screen.list.exchange.isSelectionMode // qmllint disable unqualified
            selected: screen.list.exchange.selectedIds.indexOf(playerId) >= 0 // qmllint disable unqualified
            onSelectionToggled: (playerId) => screen.list.exchange.togglePlayerSelection(playerId)
            onExportRequested: (playerId) => screen.list.exchange.exportPlayer(playerId)
            onChosen: (playerId) => screen.list.selectPlayer(playerId)
            onDeleteRequested: (playerId) => screen.list.deletePlayer(playerId)
            onEditRequested: (playerId) => screen.list.editPlayerProfile(playerId)
            // The card, or a button of it, has the keyboard.
            readonly property bool holdsKeys: activeFocus
            onHoldsKeysChanged: if (holdsKeys) screen.keyboardRow = index // qmllint disable unqualified
        }
    }

    // How far a batch export has come, beside the add button's spinner.
    Label {
        objectName: "exportProgressText"
        anchors.right: addButton.left
        anchors.rightMargin: Responsive.smallPadding
        anchors.verticalCenter: addButton.verticalCenter
        visible: screen.list.exchange.isExporting && text.length > 0
        textFormat: Text.PlainText
        text: screen.list.exchange.progressText
        padding: Responsive.tinyPadding
        font.pixelSize: Responsive.smallTextSize
        background: Rectangle { radius: Responsive.cardRadius / 2; color: Colors.cardDark }
    }

    RoundButton {
        id: addButton
        objectName: "addPlayerButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Responsive.mediumPadding
        width: Responsive.buttonHeight * 1.2
        height: width
        focusPolicy: Qt.StrongFocus
        Material.background: Colors.accent
        Material.foreground: Colors.white
        Accessible.name: "Add Player"
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Add Player"
        // While an export runs it shows a spinner and does nothing.
        onClicked: if (!screen.list.exchange.isExporting) screen.list.openAddPlayer()
        Keys.onReturnPressed: if (!screen.list.exchange.isExporting) screen.list.openAddPlayer()
        contentItem: Item {
            MaterialIcon {
                anchors.fill: parent
                visible: !screen.list.exchange.isExporting
                name: Icons.add
                size: Responsive.iconSize
                color: Colors.white
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            BusyIndicator {
                objectName: "exportingIndicator"
                anchors.centerIn: parent
                width: parent.width * 0.8
                height: width
                running: screen.list.exchange.isExporting
                visible: running
                Material.accent: Colors.white
            }
        }
        FocusRing { shown: addButton.visualFocus; targetRadius: addButton.width / 2 }
    }

    PinDialog {
        pin: screen.list.pinDialog
    }

    AddPlayerDialog {
        form: screen.list.addPlayer
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 4)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: "Delete Player"
        header: DialogTitle { text: deleteDialog.title }
        focus: true
        // Left by Escape, a tap outside or Cancel: answered No once closed. Delete answers Yes
        // as the question starts closing, before its closing transition ends.
        onClosed: screen.list.answerDelete(false)

        Connections {
            target: screen.list
            function onDeleteConfirmOpenChanged() {
                if (screen.list.deleteConfirmOpen)
                    deleteDialog.open()
                else
                    deleteDialog.close()
            }
        }

        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: deleteText.implicitHeight
            Label {
                id: deleteText
                objectName: "deleteDialogText"
                textFormat: Text.PlainText
                width: parent.width
                text: screen.list.deleteConfirmText
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
        }
        // Opens on Cancel: the delete cannot be undone.
        footer: ConfirmationButtons {
            question: deleteDialog
            cancelName: "deleteCancelButton"
            confirmName: "deleteConfirmButton"
            confirmText: "Delete"
            onConfirmed: screen.list.answerDelete(true)
        }
    }

    // "Profile Update Required": "Continue" or a tap outside goes on to the completion form.
    Dialog {
        id: updateDialog
        objectName: "updateRequiredDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 4)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: "Profile Update Required"
        header: DialogTitle { text: updateDialog.title }
        focus: true
        onOpened: updateContinue.forceActiveFocus(Qt.TabFocusReason)
        onAboutToHide: screen.list.continueUpdate()

        Connections {
            target: screen.list
            function onUpdateRequiredOpenChanged() {
                if (screen.list.updateRequiredOpen)
                    updateDialog.open()
                else
                    updateDialog.close()
            }
        }

        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: updateText.implicitHeight
            Label {
                id: updateText
                textFormat: Text.PlainText
                width: parent.width
                // Set only while open: a long wrapping text in a closed popup loops over its size.
                text: !screen.list.updateRequiredOpen ? "" : "We need a few more details to unlock future features like certificates, notifications, and multi-event support.\n\nThis is a one-time update."
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
        }
        footer: RowLayout {
            spacing: Responsive.tinyPadding
            Item { Layout.fillWidth: true }
            Button {
                id: updateContinue
                objectName: "updateContinueButton"
                text: "Continue"
                font.capitalization: Font.MixedCase
                flat: true
                onClicked: screen.list.continueUpdate()
                Keys.onReturnPressed: screen.list.continueUpdate()
            }
        }
    }

    Dialog {
        id: exitDialog
        objectName: "exitDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 4)
        modal: true
        closePolicy: Popup.CloseOnEscape
        title: "Exit Tarvex"
        header: DialogTitle { text: exitDialog.title }
        focus: true

        // The text wraps inside the width the dialog gives it; its natural width never feeds back.
        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: exitText.implicitHeight
            Label {
                id: exitText
                width: parent.width
                text: "Are you sure you want to exit the app?"
                elide: Text.ElideRight
                font.pixelSize: Responsive.bodySize
            }
        }
        footer: ConfirmationButtons {
            question: exitDialog
            cancelName: "exitCancelButton"
            confirmName: "exitConfirmButton"
            confirmText: "Exit"
            onConfirmed: Qt.quit()
        }
    }

    // While a PIN check or a write runs: only a progress indicator, not closed by a click outside.
    Popup {
        objectName: "progressDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: screen.list.busy
        background: Rectangle { radius: Responsive.cardRadius; color: Colors.cardDark }
        contentItem: BusyIndicator { running: true }
    }

    ExchangeDialogs {
        exchange: screen.list.exchange
    }

    Notice {
        id: notice
    }

    EventPickerSheet {
        picker: screen.list.eventPicker
    }
}
