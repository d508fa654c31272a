import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The red band across the screen while the session's saves fail: what keeps the shots from the
// disk ("Shots are not being saved: the disk is full") and what the shooter can do. It takes no
// room and shows nothing while the saves succeed. It has no control and so no focus stop: it is
// an alert that assistive technology reads out when it comes up.
Rectangle {
    id: banner
    objectName: "saveFailureBanner"
    required property SessionSaver saver

    visible: saver.failing
    implicitHeight: visible ? content.implicitHeight + 2 * Responsive.tinyPadding : 0
    color: Colors.danger

    Accessible.role: Accessible.AlertMessage
    Accessible.name: banner.saver.failureText
    Accessible.description: banner.saver.failureAdvice

    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Responsive.smallPadding
        anchors.rightMargin: Responsive.smallPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: Responsive.smallPadding

        MaterialIcon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.error
            size: Responsive.smallIconSize
            color: Colors.white
        }
        Column {
            width: content.width - icon.width - content.spacing
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "saveFailureText"
                width: parent.width
                textFormat: Text.PlainText
                text: banner.saver.failureText
                wrapMode: Text.Wrap
                color: Colors.white
                font.pixelSize: Responsive.bodySize
                font.weight: Font.Bold
            }
            Text {
                objectName: "saveFailureAdvice"
                width: parent.width
                textFormat: Text.PlainText
                text: banner.saver.failureAdvice
                wrapMode: Text.Wrap
                color: Colors.white
                font.pixelSize: Responsive.smallTextSize
            }
        }
    }
}
