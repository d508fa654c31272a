import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One event the connected target can run, offered in place of the session's.
Button {
    id: button
    required property string modelData
    required property int index
    objectName: "wrongTargetEvent" + index
    text: button.modelData
    font.capitalization: Font.MixedCase
    FocusRing { shown: button.visualFocus; inside: true }
}
