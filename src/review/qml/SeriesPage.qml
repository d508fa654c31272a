import QtQuick
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// A series page: two series cards sharing the width, or one over the whole width when the
// second series does not exist. A portrait phone window stacks them.
GridLayout {
    id: page

    required property SessionReviewState review
    required property int pageIndex

    objectName: "seriesPage_" + page.pageIndex
    columns: Responsive.isPhone && !Responsive.isLandscape ? 1 : 2
    columnSpacing: Responsive.smallPadding
    rowSpacing: Responsive.smallPadding

    Repeater {
        model: page.review.seriesOnPage(page.pageIndex)
        delegate: SeriesCard {
            required property int modelData
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: 1
            Layout.columnSpan: page.review.seriesOnPage(page.pageIndex).length === 1 ? page.columns : 1 // qmllint disable unqualified
            review: page.review // qmllint disable unqualified
            position: modelData
        }
    }
}
