pragma Singleton
import QtQuick

// The one table of Material Icons glyphs the views show, by the icon's own name. Views write
// `MaterialIcon { name: Icons.close }` and never a raw code point.
QtObject {
    readonly property string arrowBack: "\ue5c4"
    readonly property string arrowForward: "\ue5c8"
    readonly property string chevronLeft: "\ue5cb"
    readonly property string chevronRight: "\ue5cc"
    readonly property string close: "\ue5cd"
    readonly property string errorOutline: "\ue001"
    readonly property string expandLess: "\ue5ce"
    readonly property string expandMore: "\ue5cf"
    readonly property string help: "\ue887"
    readonly property string nightlightRound: "\uef5e"
    readonly property string openInNew: "\ue89e"
    readonly property string playArrow: "\ue037"
    readonly property string search: "\ue8b6"
    readonly property string searchOff: "\uea76"
    readonly property string visibility: "\ue8f4"
    readonly property string volumeOff: "\ue04f"
    readonly property string volumeUp: "\ue050"
    readonly property string wbSunny: "\ue430"
}
