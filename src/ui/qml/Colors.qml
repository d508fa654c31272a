pragma Singleton
import QtQuick

// The fixed colours the views share (the themed palette comes from ThemeService). A view names
// its colour here instead of repeating a literal.
QtObject {
    // Plain colours.
    readonly property color white: "white"
    readonly property color red: "red"
    readonly property color grey: "grey"

    // The dark slate of toolbars and sheets.
    readonly property color slate: "#374151"
    // The application frame behind every screen.
    readonly property color frame: "#212121"

    // Action and status colours.
    readonly property color startGreen: "#4CAF50"
    readonly property color stopRed: "#F44336"
    // A red for text on the dark dialogs.
    readonly property color exitRed: "#FFCDD2"
    readonly property color link: "#2563EB"
    readonly property color warningOrange: "#FF9800"

    // The focus headband's cards: purple without focus data, indigo with it.
    readonly property color focusPurple: "#9C27B0"
    readonly property color focusIndigo: "#3F51B5"
    // Its focus bands, lowest first (below 30, from 30, from 50, from 70), and its badge's tones
    // by the link's state ("idle", "busy", "found", "error"; "focus" takes the band's colour). The
    // busy blue and the error red are deep enough for the badge's white text.
    readonly property color focusAmber: highlightAmber
    readonly property var focusBands: [stopRed, warningOrange, focusAmber, startGreen]
    function headbandTone(tone: string, band: int): color {
        switch (tone) {
        case "idle": return "#64748B"
        case "busy": return "#1976D2"
        case "found": return focusAmber
        case "error": return "#D32F2F"
        default: return focusBands[band]
        }
    }
    // The text on a tone: dark on the amber of a headband found and on the light focus bands,
    // white on the others.
    function headbandToneText(tone: string): color {
        return tone === "found" || tone === "focus" ? "black" : white
    }

    // Greys of the Material palette.
    readonly property color grey300: "#E0E0E0"
    readonly property color grey400: "#BDBDBD"
    readonly property color grey500: "#9E9E9E"
    readonly property color grey600: "#757575"

    // An orange, a blue and a red dark enough under white text and as text on the light greys
    // (the lighter tones above are not).
    readonly property color deepOrange: "#C2410C"
    readonly property color deepBlue: "#1565C0"
    readonly property color deepRed: "#B91C1C"
    // The trophy's amber as text on white, and a purple that reads on the dark grounds.
    readonly property color deepAmber: "#92400E"
    readonly property color lightPurple: "#CE93D8"
    // The accent of a light sheet or page over the application's dark theme (its highlighted
    // buttons, sliders and switches): legible under white text and as text on white.
    readonly property color lightAccent: deepBlue

    // A tone (a category's, a stage's) as text on a ground of the theme: a bright shade of it on a
    // dark ground, a deep one on a light ground; the tones themselves are chosen to fill, and as
    // text are often too pale on white or too dark on black.
    function readableOn(tone: color, darkGround: bool): color {
        return darkGround ? Qt.lighter(tone, 1.35) : Qt.darker(tone, 2.1)
    }

    // The keyboard focus ring: amber with a dark edge, so it shows on light and dark screens alike.
    // Its amber marks the focus alone: a border, a badge or a row in it would read as the focus.
    readonly property color focusRing: "#FFC107"
    // The amber of everything else (trophies, a saved target's default mark, a level duel, the
    // shooter's own row, the headband's middle band): a deeper, more orange shade than the ring's.
    readonly property color highlightAmber: "#F59E0B"
    readonly property color focusRingEdge: "#111827"

    // The score sheet: the sighting card's band, the series totals, the direction arrows, the
    // rapid-fire column's panel and glow.
    // (A shade darker than steel blue: legible as text on white and under white text.)
    readonly property color steelBlue: "#3B6E9A"
    readonly property color shotGrey: "#6B7280"
    readonly property color directionArrow: "#CC6B7280"
    readonly property color darkPanel: "#B3000000"
    readonly property color faintFrame: "#4D9E9E9E"
    readonly property color discShadow: "#33000000"

    // The boxes of the match clock: the score sheet's grey.
    readonly property color clockGrey: shotGrey

    // Light neutrals of the safety guidelines' cards.
    readonly property color divider: "#D1D5DB"
    readonly property color disclaimerTop: "#F3F4F6"
    readonly property color disclaimerBottom: "#E5E7EB"

    // The player and match-setup screens: their grey accent (also the default avatar), the red of
    // destructive actions and error notices, the dark grey of success notices, their dark cards
    // and the light fill of the date field.
    readonly property color accent: "#6B7280"
    readonly property color danger: "#DC2626"
    readonly property color noticeDark: "#323232"
    readonly property color cardDark: "#2C2C2C"
    readonly property color fieldFill: "#F5F5F5"
    readonly property color textDark: "#1F2937"
    // Small grey captions on the light fills (the accent grey is too faint for text there).
    readonly property color captionGrey: "#4B5563"
    readonly property color pickerDark: "#2D3748"

    // The three-positions elements: the dimmed backdrop behind the position prompt, the light
    // boxes of a completed position and of the timer note with their borders and text, the dark
    // grey of the skip dialog's Cancel and the track of the progress bar's segments.
    readonly property color backdrop: "#8A000000"
    readonly property color successLight: "#E8F5E9"
    readonly property color successGreen: "#2E7D32"
    // A green for text and marks on the dark dialogs (the deep green above reads on light ones).
    readonly property color successOnDark: "#81C784"
    readonly property color infoLight: "#E3F2FD"
    readonly property color infoBlue: "#2196F3"
    readonly property color cancelGrey: "#616161"
    readonly property color trackGrey: grey300

    // The 25 m dialogs: their dark sheet, the free and custom rows' colours and the time chips' grey.
    readonly property color sheetDark: "#1F2937"
    readonly property color freeGreen: "#10B981"
    readonly property color customBlue: "#3B82F6"
    readonly property color chipGrey: "#4B5563"
    readonly property color stageGreen: "#16A34A"
    // The scoring screen's overlays: the match-complete cover (black at 80 %) with its dark card
    // and amber trophy, and the Rediz Id covers (black at alpha 179 and 204) in orange.
    readonly property color completeCover: "#CC000000"
    readonly property color trophyAmber: highlightAmber
    readonly property color playbackCover: "#B3000000"
    readonly property color challengeCover: "#CC000000"
    readonly property color challengeOrange: "#FF9800"
    readonly property color challengeHalo: "#26FF9800"
    // White at 15 %, 30 %, 70 % (alpha 179), 80 % (alpha 204) and 90 % on the dark overlays.
    readonly property color whiteGlass: "#26FFFFFF"
    readonly property color whiteEdge: "#4DFFFFFF"
    readonly property color white70: "#B3FFFFFF"
    readonly property color white80: "#CCFFFFFF"
    readonly property color white90: "#E6FFFFFF"
    // The scoring header's follow-through orange.
    readonly property color followThroughOrange: "#EF6C00"
    // The scoring screen's competition banner.
    readonly property color competitionOrange: "#EA580C"

    // The profile's marks and the merge's boxes.
    readonly property color keepGreen: "#059669"
    readonly property color checkGreen: "#16A34A"
    readonly property color successTint: "#DCFCE7"
    readonly property color pendingTint: "#FFEDD5"
    readonly property color warningTint: "#FEF3C7"
    readonly property color warningText: "#78350F"

    // The network modes wherever a connection control shows one, the default mark of a saved
    // target, the live dot of a connection and the dark card of the connection menus.
    // (Dark enough under white text.)
    readonly property color modeDirect: "#2563EB"
    readonly property color modeRange: freeGreen
    readonly property color modeLan: "#8B5CF6"
    readonly property color defaultAmber: highlightAmber
    readonly property color liveGreen: "#00E676"
    readonly property color connectionCard: "#2D3748"
    // The caption of the connection dropdown's discovered targets.
    readonly property color discoveredCyan: "#00BCD4"
    // The immersive info bar: dark green while connected (opaque: its white text stays legible
    // over the light theme), dark grey otherwise.
    readonly property color immersiveConnected: "#1B5E20"
    readonly property color immersiveDisconnected: "#4A4A4A"
    readonly property color settingsGrey: "#6B7280"

    // The match selector: the ground's lower grey, the academy card's gold badge, the light
    // divider of the event picker and the card shadow of a selected mode.
    readonly property color selectorBottom: slate
    readonly property color goldDeep: "#D4A017"
    readonly property color goldLight: "#F0C040"
    readonly property color dividerLight: "#EEEEEE"

    // The academy's fixed dark palette, whatever the theme (its hub, stage and simulation
    // screens): the page and its cards; VO Doridu's banner reds, its winners' pale amber and the
    // medal rings of its finalists.
    readonly property color academyPage: "#121212"
    readonly property color academyCard: "#1E1E1E"
    readonly property color finalsBannerTop: "#B71C1C"
    readonly property color finalsBannerBottom: "#7F0000"
    readonly property color winnerAmber: "#FFE082"
    readonly property color medalGold: "#FBBF24"
    readonly property color medalSilver: "#C0C0C0"
    readonly property color medalBronze: "#CD7F32"

    // The focus analysis' dark pages.
    readonly property color focusPage: "#121212"
    readonly property color focusCard: "#1E1E1E"
    readonly property color focusTile: "#262626"
    readonly property color focusLightRed: "#EF9A9A"
}
