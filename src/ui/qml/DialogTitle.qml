import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A Dialog's title read as plain text. The title label a Dialog makes for itself renders markup,
// so a dialog whose title comes from data (a player's name) takes this header instead:
//   header: DialogTitle { text: dialog.title }
Label {
    visible: text.length > 0
    textFormat: Text.PlainText
    elide: Label.ElideRight
    padding: Responsive.largePadding
    bottomPadding: 0
    font.bold: true
    font.pixelSize: Responsive.subtitleSize
}
