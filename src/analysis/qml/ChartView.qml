import QtQuick
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// One chart of a section at the full width and a height from the window's height, or a centred
// square of a side from the window's width.
AnalysisChart {
    id: chart

    property bool square: false
    property real heightFraction: 0.25
    property real minHeight: 160
    property real maxHeight: 360

    Layout.fillWidth: !square
    Layout.alignment: Qt.AlignHCenter
    Layout.preferredWidth: square ? Responsive.responsiveWidth(0.55, 360, 180) : -1
    Layout.preferredHeight: square ? Responsive.responsiveWidth(0.55, 360, 180)
                                   : Responsive.responsiveHeight(heightFraction, maxHeight, minHeight)
    labelSize: Responsive.captionSize
}
