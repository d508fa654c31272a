/*
 * Chooses the title, subtitle and icon of a match mode card, and the modes a player's event
 * offers. A mode is first reduced to one of five kinds, then the event's distance picks the table
 * of texts: 25 m, 50 m, or the 10 m texts for everything else. The functions keep no state, so the
 * same mode and event give the same card each time.
 */
#include "navigation/match_mode_cards.h"

#include "data/player.h"
#include "rules/mode_traits.h"

namespace MatchModeCards {

namespace {

MatchModeIcon iconOf(MatchMode mode)
{
    switch (mode) {
    case MatchMode::practice:
        return MatchModeIcon::target;
    case MatchMode::match40:
        return MatchModeIcon::medal;
    case MatchMode::match60:
        return MatchModeIcon::trophy;
    case MatchMode::finals:
        return MatchModeIcon::stars;
    // Every mode not named above shares the school icon, in step with the default of kindOf; a new
    // mode with its own card needs a case in both.
    default:
        return MatchModeIcon::school;
    }
}

// The mode as one of the five card kinds: the academy's texts stand for every other mode.
enum class Kind { practice, match40, match60, finals, academy };

// The text tables and isAcademyMode both rest on this mapping, so a mode added to the enum without
// a case here is treated as an academy mode.
Kind kindOf(MatchMode mode)
{
    switch (mode) {
    case MatchMode::practice:
        return Kind::practice;
    case MatchMode::match40:
        return Kind::match40;
    case MatchMode::match60:
        return Kind::match60;
    case MatchMode::finals:
        return Kind::finals;
    default:
        return Kind::academy;
    }
}

// Titles that read the same at more than one distance. The 40-shot card has none, because its
// title changes with the event.
const QString kPractice = QStringLiteral("Practice Mode");
const QString kMatch60 = QStringLiteral("60 Shot Match");
const QString kFinals = QStringLiteral("Finals Mode");
const QString kAcademy = QStringLiteral("Tarvex Academy");

MatchModeConfig tenMetre(Kind kind, MatchModeIcon icon)
{
    switch (kind) {
    case Kind::practice:
        return {kPractice, QStringLiteral("Unlimited Shots\nNo Time Limit"), icon};
    case Kind::match40:
        return {QStringLiteral("40 Shot Match"), QStringLiteral("Standard Match\n50 Minutes"), icon};
    case Kind::match60:
        return {kMatch60, QStringLiteral("ISSF Competition\n1h 15min"), icon};
    case Kind::finals:
        return {kFinals, QStringLiteral("ISSF Finals Format\n2 x 5 shots + 2-shot series"), icon};
    // The academy leaves the switch for the return below it, which also gives the function a
    // result on every path. The 25 m and 50 m tables are built the same way.
    case Kind::academy:
        break;
    }
    return {kAcademy, QStringLiteral("Performance Development Hub\nZA Rezoruvevi \u2022 TX Spread \u2022 Rediz Id"), icon};
}

// Subtitles of the 25 m events, by kind: practice, 40, 60, finals.
struct Subtitles25m
{
    // These point at string literals, which live as long as the program, so the struct can be
    // returned and copied freely.
    const char *practice;
    const char *match40;
    const char *match60;
    const char *finals;
};

Subtitles25m subtitles25m(EventType event)
{
    switch (event) {
    case EventType::sportsPistol25m:
        return {"5 Shots per Series\nSelect Precision/Rapid", "Sports Pistol Half\n15 Precision + 15 Rapid",
                "Sports Pistol Full\n30 Precision + 30 Rapid", "Sports Pistol Finals\nRapid Fire Only (3s)"};
    case EventType::standardPistol25m:
        return {"5 Shots per Series\nSelect 150s/20s/10s", "Standard Pistol Half\n10+10+10 All Stages",
                "Standard Pistol Full\n20+20+20 All Stages", "25m Finals\nEvent-Specific Format"};
    case EventType::centreFire25m:
        return {"5 Shots per Series\nSelect Precision/Rapid", "Centre Fire Half\n15 Precision + 15 Rapid",
                "Centre Fire Full\n30 Precision + 30 Rapid", "Centre Fire Finals\nRapid Fire Only (3s)"};
    // Any event not named above gets the rapid fire texts. getMatchModeConfig calls this only for
    // events that is25mEvent accepts, so a new 25 m event would show them until it has its own
    // case.
    default:
        return {"5 Shots per Series\nSelect 8s/6s/4s", "Rapid Fire Half\n1 Round - 8s/6s/4s",
                "Rapid Fire Full\n2 Rounds - 8s/6s/4s", "Rapid Fire Finals\n4s Stage"};
    }
}

MatchModeConfig twentyFiveMetre(Kind kind, EventType event, MatchModeIcon icon)
{
    const Subtitles25m texts = subtitles25m(event);
    switch (kind) {
    case Kind::practice:
        return {kPractice, QString::fromUtf8(texts.practice), icon};
    case Kind::match40:
        // The title is asked of matchLabel for the event, since a half course need not be 40
        // shots: the sports pistol subtitle gives 15 + 15, which is 30.
        return {matchLabel(MatchMode::match40, event), QString::fromUtf8(texts.match40), icon};
    case Kind::match60:
        return {kMatch60, QString::fromUtf8(texts.match60), icon};
    case Kind::finals:
        return {kFinals, QString::fromUtf8(texts.finals), icon};
    case Kind::academy:
        break;
    }
    return {kAcademy, QStringLiteral("Performance Development\nTraining Programs"), icon};
}

MatchModeConfig fiftyMetre(Kind kind, EventType event, MatchModeIcon icon)
{
    switch (kind) {
    case Kind::practice:
        return {kPractice, QStringLiteral("Unlimited Shots\nNo Time Limit"), icon};
    case Kind::match40:
        // Three positions and free pistol have their own lines; every other 50 m event reads as
        // prone. The full match below splits the same way.
        switch (event) {
        case EventType::rifle3P50m:
            // The escape takes exactly four hex digits, so the text after it is the number 10 and
            // the card reads 3×10, that is 30 shots.
            return {matchLabel(MatchMode::match40, event), QStringLiteral("3P Half (3\u00d710)\n15min Sight + 45min Match"), icon};
        case EventType::freePistol50m:
            return {matchLabel(MatchMode::match40, event), QStringLiteral("Free Pistol Half\n30 Shots - 45min"), icon};
        default:
            return {matchLabel(MatchMode::match40, event), QStringLiteral("Rifle Prone\n15min Sight + 35min Match"), icon};
        }
    case Kind::match60:
        switch (event) {
        case EventType::rifle3P50m:
            return {kMatch60, QStringLiteral("3P Match (3\u00d720)\n15min Sight + 90min Match"), icon};
        case EventType::freePistol50m:
            return {kMatch60, QStringLiteral("Free Pistol\n1h 30min (ISSF EST)"), icon};
        default:
            return {kMatch60, QStringLiteral("Rifle Prone\n15min Sight + 50min Match"), icon};
        }
    case Kind::finals:
        // Offered to three-positions shooters only; the others never see this card.
        return {kFinals, QStringLiteral("3P Finals (35 Shots)\n10K + 10P + 10S + Elim"), icon};
    case Kind::academy:
        break;
    }
    return {kAcademy, QStringLiteral("Performance Development\n10m Events Only"), icon};
}

} // namespace

// The event is tested for presence before it is read. With no event both tests fail and the 10 m
// texts are used, as they are for an event that neither distance test accepts.
MatchModeConfig getMatchModeConfig(MatchMode mode, std::optional<EventType> event)
{
    const Kind kind = kindOf(mode);
    const MatchModeIcon icon = iconOf(mode);
    if (event && is25mEvent(*event))
        return twentyFiveMetre(kind, *event, icon);
    if (event && is50mEvent(*event))
        return fiftyMetre(kind, *event, icon);
    return tenMetre(kind, icon);
}

QList<MatchMode> availableMatchModes(std::optional<EventType> event)
{
    QList<MatchMode> modes{MatchMode::practice, MatchMode::match40, MatchMode::match60};
    // An empty event differs from both values, so finals stays on offer without a player. That
    // gives five cards, against four for prone: practice, 40, 60 and academy.
    if (event != EventType::rifleProne50m && event != EventType::freePistol50m)
        modes << MatchMode::finals;
    // Added for every event, even where the academy cannot be opened; the selector shows the card
    // as unavailable instead of hiding it.
    modes << MatchMode::txAcademy;
    return modes;
}

bool isTXAcademyAvailable(const std::optional<Player> &player)
{
    // Without a player the answer is false, and the event is not read.
    return player && is10mEvent(player->currentEventType());
}

bool isAcademyMode(MatchMode mode)
{
    // Wider than a test for txAcademy: it holds for every mode that kindOf does not name.
    return kindOf(mode) == Kind::academy;
}

QString iconName(MatchModeIcon icon)
{
    switch (icon) {
    case MatchModeIcon::target:
        return QStringLiteral("trackChanges");
    case MatchModeIcon::medal:
        return QStringLiteral("militaryTech");
    case MatchModeIcon::trophy:
        return QStringLiteral("emojiEvents");
    case MatchModeIcon::stars:
        return QStringLiteral("stars");
    // School shares the final return, so a value outside the enum would also get a valid icon
    // name.
    case MatchModeIcon::school:
        break;
    }
    return QStringLiteral("school");
}

} // namespace MatchModeCards
