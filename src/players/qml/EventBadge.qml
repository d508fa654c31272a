import QtQuick
import QtQuick.Controls
import Tarvex.Players
import Tarvex.Ui

// The small chip naming an event by its short name, in the colours of the event's distance.
Label {
    id: badge
    objectName: "eventBadge"
    textFormat: Text.PlainText

    // The event (an EventType value).
    required property int eventType

    text: EventBadges.text(badge.eventType)
    color: EventBadges.textColor(badge.eventType)
    font.pixelSize: Responsive.captionSize
    font.weight: Font.Medium
    leftPadding: Responsive.tinyPadding
    rightPadding: Responsive.tinyPadding
    topPadding: 0.25 * Responsive.tinyPadding
    bottomPadding: 0.25 * Responsive.tinyPadding
    background: Rectangle {
        radius: 0.25 * Responsive.cardRadius
        color: EventBadges.background(badge.eventType)
    }
}
