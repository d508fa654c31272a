import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Programmes

// The frame of a programme's stage screen: the app bar (back, the title with its PRO badge), the
// spinner while the progress loads, the error view with "Go Back", or the content in a scrolling
// column that fades in and slides up. The back arrow, Escape and "Go Back" leave the screen.
Page {
    id: frame
    required property ProgrammeStageScreenState screenState
    property string heading
    // The content's items, top to bottom.
    default property alias body: column.data
    // The first item Tab reaches after the back arrow.
    property Item firstFocus: null
    readonly property alias backButton: back

    // The progress has arrived without an error: the content shows.
    readonly property bool contentReady: screenState !== null && !screenState.loading && screenState.errorMessage === ""
    // The content slides in once, when it first shows: one animation started here, not behaviours
    // on the content's position, which would also move it on every later change (a resize, the
    // page hidden before it goes) and could run on after the page is gone.
    onContentReadyChanged: if (contentReady) entry.start()

    signal backRequested()

    Material.theme: Material.Dark
    background: Rectangle { color: "#121212" }
    Keys.onEscapePressed: frame.backRequested()
    Component.onCompleted: {
        if (contentReady)
            entry.start()
        back.forceActiveFocus(Qt.TabFocusReason)
    }

    header: ToolBar {
        Material.background: "#212121"
        Material.foreground: Colors.white
        RowLayout {
            anchors.fill: parent
            spacing: Responsive.tinyPadding
            IconButton {
                id: back
                objectName: "stageBackButton"
                Accessible.name: "Back"
                KeyNavigation.tab: frame.firstFocus
                glyph: Icons.arrowBack
                glyphColor: Colors.white
                onClicked: frame.backRequested()
            }
            Label {
                objectName: "stageScreenTitle"
                textFormat: Text.PlainText
                text: frame.heading
                color: Colors.white
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
                Layout.maximumWidth: frame.width - 4 * Responsive.iconSize
            }
            ProBadge { fontSize: Responsive.smallSize }
            Item { Layout.fillWidth: true }
        }
    }

    BusyIndicator {
        objectName: "stageLoading"
        anchors.centerIn: parent
        running: frame.screenState !== null && frame.screenState.loading
        visible: running
    }

    ColumnLayout {
        objectName: "stageError"
        anchors.centerIn: parent
        width: parent.width - 2 * Responsive.mediumPadding
        visible: frame.screenState !== null && !frame.screenState.loading && frame.screenState.errorMessage !== ""
        spacing: Responsive.smallPadding
        onVisibleChanged: if (visible) goBack.forceActiveFocus(Qt.TabFocusReason)
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: Icons.errorOutline
            size: 2 * Responsive.iconSize
            color: "#EF9A9A"
        }
        Text {
            objectName: "stageErrorText"
            Layout.fillWidth: true
            text: frame.screenState ? frame.screenState.errorMessage : ""
            textFormat: Text.PlainText
            color: Colors.white
            font.pixelSize: Responsive.bodySize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        FilledButton {
            id: goBack
            objectName: "stageGoBackButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Go Back"
            font.capitalization: Font.MixedCase
            onClicked: frame.backRequested()
            Keys.onReturnPressed: frame.backRequested()
        }
    }

    KeyScrollFlickable {
        id: flick
        objectName: "stageContent"
        anchors.fill: parent
        visible: frame.contentReady
        contentHeight: column.implicitHeight + 2 * Responsive.mediumPadding
        clip: true

        ColumnLayout {
            id: column
            // How far below its place the content still is while it slides in.
            property real entryShift: 0
            x: Math.max(Responsive.mediumPadding, (flick.width - width) / 2)
            y: Responsive.mediumPadding + entryShift
            width: Math.min(flick.width - 2 * Responsive.mediumPadding, 760)
            spacing: Responsive.smallPadding
        }
    }

    ParallelAnimation {
        id: entry
        NumberAnimation { target: flick; property: "opacity"; from: 0; to: 1; duration: 800; easing.type: Easing.InOutQuad }
        NumberAnimation {
            target: column
            property: "entryShift"
            from: 0.3 * Math.min(column.implicitHeight, flick.height)
            to: 0
            duration: 1000
            easing.type: Easing.OutBack
        }
    }

    // Keeps the focused card in view.
    function reveal(item) {
        const p = item.mapToItem(column, 0, 0)
        const top = column.y + p.y
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top - Responsive.smallPadding)
        else if (top + item.height > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, top + item.height - flick.height + Responsive.smallPadding)
    }
}
