import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A Dialog's title read as plain text. The title label a Dialog makes for itself renders markup,
// so a dialog whose title comes from data (a player's name) takes this header instead:
//   header: DialogTitle { text: dialog.title }
// A Text works out its implicit size lazily, the first time it is read. Read inside the dialog's
// own size binding, that first layout changes the size being bound and Qt reports a binding loop
// (under load, in narrow windows); the title reads its size once, as soon as it is made.
Label {
    id: title
    visible: text.length > 0
    textFormat: Text.PlainText
    // A long title (a player's name) takes a second line before it is cut.
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Label.ElideRight
    padding: Responsive.largePadding
    bottomPadding: 0
    font.bold: true
    font.pixelSize: Responsive.subtitleSize
    Component.onCompleted: title.implicitHeight
}
