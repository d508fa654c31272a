import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// What the focus analysis offers, shown for a session without focus data. Nothing here reacts
// to a tap.
KeyScrollFlickable {
    id: promo
    objectName: "focusPromoPage"
    contentHeight: column.implicitHeight + 2 * Responsive.mediumPadding

    ColumnLayout {
        id: column
        y: Responsive.mediumPadding
        width: Math.min(promo.width - 2 * Responsive.mediumPadding, 720)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Responsive.mediumPadding

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 120
            Layout.preferredHeight: 120
            radius: 60
            gradient: Gradient {
                GradientStop { position: 0.0; color: Colors.focusIndigo }
                GradientStop { position: 1.0; color: Colors.focusPurple }
            }
            MaterialIcon {
                anchors.centerIn: parent
                name: Icons.psychology
                size: 64
                color: Colors.white
            }
        }
        Label {
            Layout.fillWidth: true
            text: "EEG Focus Tracking\nfor Competitive Shooters"
            color: Colors.white
            font.bold: true
            font.pixelSize: Responsive.titleSize
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Repeater {
            model: [
                { icon: Icons.speed, text: "Real-time focus % at every shot" },
                { icon: Icons.timeline, text: "Full series timeline graphs with shot markers" },
                { icon: Icons.zoomIn, text: "Pre-shot focus buildup analysis (10s window)" },
                { icon: Icons.visibilityOff, text: "Blink detection at critical moments" },
                { icon: Icons.insights, text: "Focus-score correlation insights" }
            ]
            delegate: Rectangle {
                id: feature
                required property var modelData
                Layout.fillWidth: true
                implicitHeight: featureRow.implicitHeight + 2 * Responsive.smallPadding
                color: Colors.focusCard
                radius: Responsive.cardRadius
                RowLayout {
                    id: featureRow
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    spacing: Responsive.smallPadding
                    MaterialIcon { name: feature.modelData.icon; size: Responsive.smallIconSize; color: Colors.focusIndigo }
                    Label {
                        Layout.fillWidth: true
                        text: feature.modelData.text
                        textFormat: Text.PlainText
                        color: Colors.white
                        font.pixelSize: Responsive.bodySize
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 160
            color: Colors.focusCard
            radius: Responsive.cardRadius
            FocusChart {
                objectName: "mockupGraph"
                anchors.fill: parent
                kind: FocusChart.Mockup
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: connectRow.implicitHeight + 2 * Responsive.smallPadding
            radius: Responsive.cardRadius
            color: Qt.rgba(Colors.focusIndigo.r, Colors.focusIndigo.g, Colors.focusIndigo.b, 0.15)
            border.color: Colors.focusIndigo
            RowLayout {
                id: connectRow
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                spacing: Responsive.smallPadding
                MaterialIcon { name: Icons.bluetooth; size: Responsive.smallIconSize; color: Colors.focusIndigo }
                Label {
                    Layout.fillWidth: true
                    text: "Connect a Cortiva headband to unlock this analysis"
                    color: Colors.white
                    font.pixelSize: Responsive.bodySize
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
