/*
 * Supplies the help screen's content and the search over it. A constant table holds the fixed
 * topics; items() turns it into HelpItem values and adds the contact topic, whose text comes from
 * the support contact. HelpScreenState keeps that list and passes it to filter() with each new
 * query or category. Topics are tied to categories by name alone, so the names in the table, in
 * items() and in categories() must agree letter for letter. Nothing here changes after it is
 * built.
 */
#include "shell/help_topics.h"

#include "shell/support_contact.h"

namespace {

// One fixed topic as plain pointers to string literals, which last as long as the program, so the
// table needs no allocation until items() converts it. The fields are filled by position, and
// items() passes them on in the same order.
struct TopicRow
{
    // One UTF-16 unit, because HelpScreenState::data() makes a single QChar of it; a code point
    // above 0xFFFF would not fit. Icons may repeat: 0xe425 serves both "Match Timer" and "Follow
    // Through".
    char16_t icon;
    // Must be unique in the table and differ from kContactSupport: the help screen remembers open
    // cards by title and finds the contact topic by it.
    const char *title;
    // May be empty, as in the troubleshooting topics; an empty subtitle never matches a search
    // text.
    const char *subtitle;
    // Must be spelled exactly like an entry of categories(). A topic with another name would show
    // only while no category is selected, in the fallback colour.
    const char *category;
    // Line breaks are part of the text, and the search sees them: a phrase typed with a space does
    // not match words that a line break separates.
    const char *body;
};

// The topic table, in the order the screen lists it.
const TopicRow kTopics[] = {
    {0xe7fd /* person */, "Player Profiles", "Create and manage shooter profiles", "Getting Started", "Each player stores event type, training preferences, LED brightness, and announcement settings. Auto-loads last active player. Tap player name on Match Selector for View Profile or Change Player."},
    {0xe1c4 /* play_circle */, "Starting a Match", "How to begin shooting", "Getting Started", "1. Select or create a player profile\n2. Choose event type in player profile\n3. Select match mode (Practice, 40-Shot, 60-Shot, Finals, RO Devuzir)\n4. Tap START to enter shooting screen\n5. Connect to target from toolbar\n6. Begin sighting, then end sighting to start match"},
    {0xe1b1 /* devices */, "Target Models", "Which hardware supports which events", "Getting Started", "Model 1 (10m): Air Pistol, Air Rifle\nModel 2 (Pro): All 25m & 50m events\nModel 3 (Rifle): 50m Rifle Prone, 50m Rifle 3P\nLegacy: Older firmware, 10m only\n\nApp detects target model automatically on connection."},
    {0xe897 /* lock */, "Player PIN", "Protect player profiles", "Getting Started", "4-20 character PIN. Protects profile editing and deletion. Set in player profile under Security Settings. PIN is required when accessing protected actions."},
    {0xe871 /* dashboard */, "Screen Layout", "Understanding the shooting screen", "Shooting Screen", "AppBar (top): Mode switch, logo, connection badge, theme, help, clock, battery, exit\n\nToolbar:\n  Left: Fullscreen / Auto-zoom / Speaker\n  Center: System / LED / Paper / Training / Review\n  Right: Connection Status / Cortiva\n\nMain: Target (left) + Score panel (right)\nFloating: Shot info, Cortiva focus, Tabata timer"},
    {0xe3ec /* grid_on */, "Series Grid", "Score display and shot tracking", "Shooting Screen", "10-shot series. Color-coded score cells. Inner tens marked *. Series totals + running total. RO Devuzir modes: green/amber/red coding."},
    {0xf1ce /* open_in_full */, "Fullscreen Target", "Enlarged target view", "Shooting Screen", "Tap Full button. Swipe between series. Pinch to zoom, drag to pan."},
    {0xe56b /* zoom_out_map */, "Auto-Zoom", "Auto zoom to shot group", "Shooting Screen", "When green, target auto-zooms to shot group after each shot. Toggle with Auto button."},
    {0xea5c /* hourglass_bottom */, "Sighting Period", "Unlimited practice before match", "Shooting Screen", "Unlimited shots before match begins. Sighters are not scored and don't count toward match total. Tap End Sighting to start the scored match."},
    {0xe425 /* timer */, "Match Timer", "Timer and time warnings", "Shooting Screen", "Timer runs per ISSF rules for timed events. Manual start/pause for practice mode. Time warnings announced at 5min, 2min, and 30s remaining. 25m events use firmware-driven timing."},
    {0xe429 /* tune */, "Scoring Toggles", "Integer, Decimal, and Totals", "Shooting Screen", "Integer: Show whole number scores (0-10).\nDecimal: Show scores to 0.1 precision (0.0-10.9).\nTotals: Toggle running total display per series.\n\nToggles are in the horizontal row above the score panel."},
    {0xe88f /* info_outline */, "Floating Shot Info", "Draggable shot detail card", "Shooting Screen", "Shows last shot details (score, coordinates, time). Tap to expand full info. Drag to reposition anywhere on screen. Stays visible across series."},
    {0xea30 /* sports */, "10m Events", "Air Pistol and Air Rifle", "Events & Modes", "Air Pistol: Integer scoring (max 10), 60 shots, 1h15min\nAir Rifle: Decimal scoring (max 10.9), 60 shots, 1h15min\nRequire Model 1 or Legacy target."},
    {0xe192 /* access_time */, "25m Events", "Sports/Standard/Centre Fire/Rapid Fire", "Events & Modes", "Firmware-driven timing (PREPARE/GREEN/RED/STOP).\nStandard Pistol: 3 stages (150s/20s/10s per shot)\nSports/Centre Fire: Precision + Rapid stages\nRapid Fire: 5-bay display, timed series\nRequire Model 2 (Pro)."},
    {0xe3f7 /* landscape */, "50m Events", "Free Pistol, Rifle Prone, 3P", "Events & Modes", "Free Pistol: 60 shots, no Finals\nRifle Prone: 60 shots, no Finals\nRifle 3P: 120 shots (40K+40P+40S)\nRequire Model 2/3."},
    {0xe040 /* repeat */, "Practice Mode", "Unlimited, no timer", "Events & Modes", "Free shooting. No constraints. All shots recorded for analysis."},
    {0xea23 /* emoji_events */, "Finals Mode", "ISSF Finals format", "Events & Modes", "5min sighting > 2x5 shots (250s each) > 14 singles (50s each)\n24 total shots. Not for 50m Free Pistol or Rifle Prone."},
    {0xea3c /* construction */, "System Controls", "Admin tools", "Toolbar", "RESET, ECHO, Paper Test\nSet Target Name/Lane\nFactory Reset (admin pwd)\nOTA Firmware Update\nCommand Console (long-press 10s)"},
    {0xe3ab /* brightness_6 */, "LED Brightness", "LED control", "Toolbar", "Slider 0-100% + presets. Auto-saves to player profile, pushed on connect."},
    {0xef6e /* receipt_long */, "Paper Controls", "Paper timing", "Toolbar", "V1 DC Motor: time in ms\nV2 Stepper: Fast(10)/Standard(15)/Slow(30)/Very Slow(50) presets"},
    {0xef3e /* analytics */, "Review", "Session review & analysis", "Toolbar", "Current Session: Page-by-page review\nPerformance History: Analysis Dashboard with charts & trends"},
    {0xef49 /* campaign */, "Announcements", "Voice feedback", "Toolbar", "Welcome, phase changes, time warnings, scores, completion, 25m commands. Toggle with Speaker. Customize voice & types. Auto-saves per player."},
    {0xe425 /* timer_outlined */, "Follow Through", "Shot hold time", "Training", "Off / 3s / 5s / Custom. How long shot stays on target. Auto-saves to profile."},
    {0xe405 /* music_note */, "Rhythm Timing", "REST/READY/FIRE cycle", "Training", "REST (Grey, 25s) > GET READY (Orange, 1s) > FIRE (Red, 12s)\nAll configurable. Cannot run with Stamina active."},
    {0xeb43 /* fitness_center */, "Stamina Training", "Holding endurance", "Training", "Rest > Warning > Holding > Blink > Fire > Repeat\nFocused: Fixed hold\nProgressive: Min>Max>reset\nPyramid: Min>Max>Min\nConfigure: Min/Max Hold, Step, Alert, Fire, Rest"},
    {0xe80c /* school */, "RO Devuzir", "Training hub", "RO Devuzir", "3 games for 10m Air only.\nBeginner(1)>Amateur(3)>Pro(5)>Champion(10)\nFailure resets streak, not level. Certificates at each stage."},
    {0xea4a /* psychology */, "ZA Rezoruvevi", "Per-shot discipline", "RO Devuzir", "Every shot >= threshold. ONE bad shot = FAIL.\nAR: 8.0/9.0/10.0/10.0+632\nAP: 7/8/9/9+585\n60 shots. Champion: dual criteria."},
    {0xe1b3 /* gps_fixed */, "TX Spread", "Grouping consistency", "RO Devuzir", "Group spread must stay below threshold. Exceeding = INSTANT GAME OVER.\nAP: 60/45/30/20mm\nAR: 15/10/3.5/2.2mm\n60 shots, 6 series. All must pass."},
    {0xe9e4 /* speed */, "Rediz Id", "Score recovery", "RO Devuzir", "Virtual deficit shots at start (3-12), scoring below pace.\nWatch deficit build (5s per shot, timer burns 50-70s each).\nTap START, shoot remaining shots.\nTracker: combined total vs target.\nGreen/amber/red per shot.\nWIN if total >= target.\nBeginner/Amateur: 7-12 virtual\nPro/Champion: 3-7 virtual\nTarget varies +/-5."},
    {0xe8f7 /* card_membership */, "Certificates", "Stage completion rewards", "RO Devuzir", "Earned when completing each stage in any RO Devuzir game. View from the RO Devuzir screen. Share certificates as images. Separate certificates for ZA Rezoruvevi, TX Spread, and Rediz Id."},
    {0xe8e5 /* trending_up */, "Score Trends", "Timeline & ring analysis", "Analysis", "Score Timeline, Ring Distribution, Heatmap, Spread (MEC), Group Size Trend, Clock Position"},
    {0xe8b5 /* schedule */, "Timing Analysis", "Pace analysis", "Analysis", "Shot Interval per Session\nShot Interval vs Score (scatter plot)"},
    {0xe19c /* battery_alert */, "Fatigue Analysis", "Performance over time", "Analysis", "Avg by Series Position, 1st vs 2nd Half, Notable Series, Avg per Shot, Group Size & Timing"},
    {0xe915 /* compare_arrows */, "Session Comparison", "Compare sessions", "Analysis", "Select 2+ sessions. Time Filter + Match Type Filter."},
    {0xe415 /* picture_as_pdf */, "PDF Export", "Generate reports", "Analysis", "Shot data, target images, series breakdown, charts."},
    {0xe889 /* history */, "Session History", "Access past sessions", "Analysis", "Access from Review > Performance History. Filter by date and match type. View detailed analysis for any past session. Swipe to delete sessions."},
    {0xf8ea /* psychology_alt */, "Cortiva Setup", "Connect headband", "Cortiva", "Power on > Place on forehead > Tap Cortiva in toolbar > Auto BLE connect > Floating widget appears > Recording during match"},
    {0xe8f4 /* visibility */, "Focus Tracking", "Real-time focus", "Cortiva", "Floating widget: color-coded focus %\nFo column in review: focus at shot moment\nBlink detection: within 500ms of shot"},
    {0xe922 /* timeline */, "Focus Analysis", "Post-match review", "Cortiva", "Full Timeline: Continuous graph + shot markers\nTrimmed: 10s before + 5s after each shot"},
    {0xe322 /* memory */, "Headband Specs", "Hardware details", "Cortiva", "ESP32-C6/C3, 500Hz, 3ch (EEG/ECG/EMG)\nFront LEDs: channels | Back LEDs: battery\nAuto sleep after 5min disconnect"},
    {0xe869 /* build */, "Calibration", "Target calibration", "Hardware", "Wizard guides through verification shots. Access from System controls."},
    {0xe62a /* system_update */, "OTA Update", "Firmware update", "Hardware", "Wireless over WiFi. System > OTA. Do not power off during update."},
    {0xe1e2 /* wifi_tethering */, "Direct Mode", "WiFi AP", "Connection", "Target hotspot TX-LANE###\nMax 4 simultaneous clients.\nSimplest setup for individual practice."},
    {0xe328 /* router */, "Range Mode", "WiFi STA", "Connection", "Target and tablet on same WiFi router.\nUse Scan Network to discover targets.\nMax 10 simultaneous clients."},
    {0xeb2f /* lan */, "LAN Mode", "Ethernet", "Connection", "Ethernet cable to competition network.\nUse Scan Network to discover target.\nMax 5 clients. Most reliable."},
    {0xe8b6 /* search */, "Network Scan", "Find targets", "Connection", "Quick menu: Scan / Saved Devices / Disconnect\nAuto-Connect: reconnect to last target"},
    {0xe648 /* wifi_off */, "Can't Find Target", "", "Troubleshooting", "Check same network. Try Scan. Verify target powered on."},
    {0xe16f /* link_off */, "Connection Drops", "", "Troubleshooting", "Move closer. DIRECT: max 4 clients. Check battery/signal."},
    {0xe001 /* error_outline */, "No Scores", "", "Troubleshooting", "Check connection green. Verify event type. Try RESET. End sighting."},
    {0xe1a9 /* bluetooth_disabled */, "Cortiva Issues", "", "Troubleshooting", "Power on (LEDs). Enable BT. Within 5m. Wait 30s to stabilize."},
    {0xe8f5 /* visibility_off */, "Training Hidden", "", "Troubleshooting", "Only for 10m events. Hidden for 25m/50m and competition mode."},
    {0xe898 /* lock_open */, "Academy Locked", "", "Troubleshooting", "10m Air Pistol/Rifle only. Change event type in profile."},
};

} // namespace

namespace HelpTopics {

// The categories in the order the screen offers them, each with its colour. The first entry has a
// second role, as the fallback of categoryColor(), so it must stay first and the list must not be
// empty.
const QList<HelpCategory> &categories()
{
    // Built on the first call and kept until the program ends, which is what makes returning a
    // reference valid. Building it here also keeps the strings and colours out of the program's
    // static initialisation.
    static const QList<HelpCategory> list = {
        {QStringLiteral("All"), QColor(0x37, 0x41, 0x51)},
        {QStringLiteral("Getting Started"), QColor(0x3B, 0x82, 0xF6)},
        {QStringLiteral("Shooting Screen"), QColor(0x10, 0xB9, 0x81)},
        {QStringLiteral("Events & Modes"), QColor(0x8B, 0x5C, 0xF6)},
        {QStringLiteral("Toolbar"), QColor(0x63, 0x66, 0xF1)},
        {QStringLiteral("Training"), QColor(0xF5, 0x9E, 0x0B)},
        {QStringLiteral("RO Devuzir"), QColor(0xEF, 0x44, 0x44)},
        {QStringLiteral("Analysis"), QColor(0x06, 0xB6, 0xD4)},
        {QStringLiteral("Cortiva"), QColor(0xEC, 0x48, 0x99)},
        {QStringLiteral("Hardware"), QColor(0x78, 0x71, 0x6C)},
        {QStringLiteral("Connection"), QColor(0x22, 0xC5, 0x5E)},
        {QStringLiteral("Troubleshooting"), QColor(0xEA, 0x58, 0x0C)},
    };
    return list;
}

// Looks the colour up by exact, case-sensitive name. It runs each time a view asks a topic for its
// colour, which a plain scan of this short list serves well enough.
QColor categoryColor(const QString &category)
{
    for (const HelpCategory &c : categories()) {
        if (c.name == category)
            return c.color;
    }
    // An unknown name gets the first entry's dark grey, so a caller has a valid colour in every
    // case.
    return categories().first().color;
}

// Builds a new list on each call: the table's topics in table order, then the contact topic. The
// contact is read only here, so a list already built does not follow a later change of the
// contact.
QList<HelpItem> items(const SupportContact &contact)
{
    QList<HelpItem> list;
    // Room for the table and the one contact topic added after it, so the list grows without
    // moving its items.
    list.reserve(std::size(kTopics) + 1);
    for (const TopicRow &row : kTopics) {
        // The table's text is read as UTF-8, so a new topic may use characters outside ASCII if
        // the source file is saved as UTF-8.
        list.append({row.icon, QString::fromUtf8(row.title), QString::fromUtf8(row.subtitle),
                     QString::fromUtf8(row.category), QString::fromUtf8(row.body)});
    }
    // Kept out of the table because its body depends on the contact. Being last in the list, it
    // also ends the "Troubleshooting" category. HelpScreenState reports a topic with this title as
    // the contact one, so the title comes from the shared constant and not from a second literal.
    list.append({0xf0e2 /* support_agent */, QString::fromLatin1(kContactSupport), QStringLiteral("Get in touch"),
                 QStringLiteral("Troubleshooting"), contact.contactLines()});
    return list;
}

// Keeps the topics that pass both tests, in their given order, and leaves the input list alone.
// For "PIN" under "Getting Started" the topic "Player PIN" passes; with kAll, "Fullscreen Target"
// passes too, because its body has "Pinch to zoom". A category that no topic has gives an empty
// list.
QList<HelpItem> filter(const QList<HelpItem> &items, const QString &query, const QString &category)
{
    // Lowered once here, and each text is lowered before comparing, so case does not matter. The
    // query is not trimmed: a single space counts as a search text and matches any topic with a
    // space in it.
    const QString needle = query.toLower();
    // kAll stands for no category test; it is not a category that topics carry.
    const bool all = category == QLatin1String(kAll);
    QList<HelpItem> passed;
    for (const HelpItem &item : items) {
        // The cheap comparison comes first, so topics of other categories are dropped before any
        // text is lowered.
        if (!all && item.category != category)
            continue;
        // One match in the title, the subtitle or the body is enough, and an empty query passes
        // every topic. The query is looked for as one piece: "10m air" finds "RO Devuzir" through
        // "10m Air only", but "air 10m" does not, as the words are not tried one by one. The
        // category name is not searched, so typing one finds only topics that have it in their own
        // text.
        if (!needle.isEmpty() && !item.title.toLower().contains(needle) && !item.subtitle.toLower().contains(needle) &&
            !item.body.toLower().contains(needle))
            continue;
        // Appending in input order keeps the contact topic last whenever it passes.
        passed.append(item);
    }
    return passed;
}

} // namespace HelpTopics
