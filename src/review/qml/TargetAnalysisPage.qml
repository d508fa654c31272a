import QtQuick
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// The review's second page: every match shot on one target with the mean point of impact and the
// enclosing circle, beside the shot analysis. The two cards share the width; a portrait phone
// window stacks them.
Item {
    id: page
    objectName: "targetAnalysisPage"

    required property SessionReviewState review

    GridLayout {
        anchors.fill: parent
        columns: Responsive.isPhone && !Responsive.isLandscape ? 1 : 2
        columnSpacing: Responsive.smallPadding
        rowSpacing: Responsive.smallPadding

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: 1
            radius: Responsive.cardRadius
            color: Colors.white
            border.width: 1
            border.color: Colors.divider
            clip: true

            ReviewTargetItem {
                objectName: "sessionTarget"
                anchors.centerIn: parent
                width: Math.min(parent.width, parent.height) - 2 * Responsive.tinyPadding
                height: width
                review: page.review
                seriesPosition: -1
                showGroup: true
            }
        }

        ReviewSection {
            objectName: "shotAnalysis"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            title: "Shot Analysis"
            tiles: page.review.shotAnalysis
        }
    }
}
