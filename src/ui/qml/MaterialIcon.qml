import QtQuick

// One glyph of the Material Icons font, by code point.
Text {
    textFormat: Text.PlainText
    property string name
    property real size: 24

    text: name
    font.family: "Material Icons"
    font.pixelSize: Math.floor(size)
}
