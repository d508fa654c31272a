/*
 * Converts the enums to text and back through constant name tables indexed by the enum's integer
 * value. valueName gives the bare name, and textForm puts the enum's name and a dot before it, as
 * in "ShotType.match". The parse functions accept that dotted form and report unknown text as
 * nullopt, while the matching FromText functions replace it with a fixed default. The table order
 * therefore ties both directions together: moving an entry changes what is written as well as how
 * existing text is read.
 */
#include "data/enums.h"

#include "rules/mode_traits.h"

#include <iterator>
#include <span>

namespace {

struct EventTexts {
    const char *name;
    const char *shortName;
    const char *displayName;
};

// Row i belongs to EventType(i), so the rows must stand in the enum's order. The assertion below
// catches a missing or extra row, but not two rows that changed places.
constexpr EventTexts kEventTexts[] = {
    {"airPistol10m", "AP 10m", "10m Air Pistol"},
    {"airRifle10m", "AR 10m", "10m Air Rifle"},
    {"sportsPistol25m", "SP 25m", "25m Sports Pistol"},
    {"standardPistol25m", "STP 25m", "25m Standard Pistol"},
    {"centreFire25m", "CFP 25m", "25m Centre Fire Pistol"},
    {"rapidFire25m", "RFP 25m", "25m Rapid Fire Pistol"},
    {"rifleProne50m", "R 50m Prone", "50m Rifle Prone"},
    {"rifle3P50m", "R 50m 3P", "50m Rifle 3P"},
    {"freePistol50m", "FP 50m", "50m Free Pistol"},
};
static_assert(std::size(kEventTexts) == kEventTypeCount);

// The stored names are the values' names in the mode table.
#define TARVEX_MATCH_MODE_NAME(value, ...) #value,
constexpr const char *kMatchModeNames[] = {TARVEX_MATCH_MODES(TARVEX_MATCH_MODE_NAME)};
#undef TARVEX_MATCH_MODE_NAME
static_assert(std::size(kMatchModeNames) == kMatchModeCount);

// In these tables too, the position is the enum value: "match" at index 2 is read back as
// MatchPhase(2).
constexpr const char *kMatchPhaseNames[] = {"preparation", "sighting", "match", "complete"};
constexpr const char *kShotTypeNames[] = {"sighting", "match"};
constexpr const char *kTargetTypeNames[] = {"airPistol", "airRifle", "smallbore", "custom"};
constexpr const char *kTimerModeNames[] = {"countUp", "countDown"};
constexpr const char *kFocusAlertModeNames[] = {"voice", "tone", "vibrate"};

// One function for every table rather than a template per table size: at -O3 g++ folds the
// identical template copies into one and then reports the largest table's bounds against the
// smaller ones (-Warray-bounds).
QString nameAt(std::span<const char *const> names, int index)
{
    // An index outside the table gives a null string instead of reading past the end; textForm
    // would then yield just the prefix and its dot.
    if (index < 0 || std::size_t(index) >= names.size())
        return {};
    return QString::fromLatin1(names[std::size_t(index)]);
}

// The position of the value whose "<prefix>.<name>" equals text exactly, or -1.
template <std::size_t N>
int findTextForm(const char *const (&names)[N], QStringView prefix, QStringView text)
{
    // The length test comes first because it makes text[prefix.size()] a valid access. It also
    // demands at least one character after the dot: with the 10-character prefix "MatchPhase", the
    // 11 characters of "MatchPhase." are refused.
    if (text.size() <= prefix.size() + 1 || !text.startsWith(prefix) || text[prefix.size()] != u'.')
        return -1;
    // Skips the prefix and the dot, so "MatchPhase.match" leaves "match", found at index 2. The
    // comparison is case-sensitive and takes the whole rest, so trailing spaces make it fail.
    const QStringView rest = text.mid(prefix.size() + 1);
    for (std::size_t i = 0; i < N; ++i) {
        if (rest == QLatin1String(names[i]))
            return int(i);
    }
    return -1;
}

// As findTextForm, but for a bare name without prefix; also -1 when nothing matches.
template <std::size_t N>
int findName(const char *const (&names)[N], QStringView text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(names[i]))
            return int(i);
    }
    return -1;
}

QString dotted(const char *enumName, const QString &value)
{
    return QString::fromLatin1(enumName) + u'.' + value;
}

} // namespace

const std::array<EventType, kEventTypeCount> &allEventTypes()
{
    // Built once, on the first call, and shared by later callers through the reference. The casts
    // from 0 upwards rely on the enum's values being contiguous and starting at zero.
    static const std::array<EventType, kEventTypeCount> values = [] {
        std::array<EventType, kEventTypeCount> a{};
        for (int i = 0; i < kEventTypeCount; ++i)
            a[i] = EventType(i);
        return a;
    }();
    return values;
}

const std::array<MatchMode, kMatchModeCount> &allMatchModes()
{
    static const std::array<MatchMode, kMatchModeCount> values = [] {
        std::array<MatchMode, kMatchModeCount> a{};
        for (int i = 0; i < kMatchModeCount; ++i)
            a[i] = MatchMode(i);
        return a;
    }();
    return values;
}

// Indexes the table directly, without nameAt's range check, so the value must be a real EventType;
// shortName and displayName have the same precondition.
QString valueName(EventType value) { return QString::fromLatin1(kEventTexts[int(value)].name); }
QString valueName(MatchMode value) { return nameAt(kMatchModeNames, int(value)); }
QString valueName(MatchPhase value) { return nameAt(kMatchPhaseNames, int(value)); }
QString valueName(ShotType value) { return nameAt(kShotTypeNames, int(value)); }
QString valueName(TargetType value) { return nameAt(kTargetTypeNames, int(value)); }
QString valueName(TimerMode value) { return nameAt(kTimerModeNames, int(value)); }
// Shares the table of TargetType, so both enums must keep the same order of values.
QString valueName(LegacyTargetType value) { return nameAt(kTargetTypeNames, int(value)); }
// The argument is ignored: every value gives the same name.
QString valueName(MatchMode25m) { return QStringLiteral("rapidFire"); }
QString valueName(FocusAlertMode value) { return nameAt(kFocusAlertModeNames, int(value)); }

QString textForm(EventType value) { return dotted("EventType", valueName(value)); }
QString textForm(MatchMode value) { return dotted("MatchMode", valueName(value)); }
QString textForm(MatchPhase value) { return dotted("MatchPhase", valueName(value)); }
QString textForm(ShotType value) { return dotted("ShotType", valueName(value)); }
QString textForm(TargetType value) { return dotted("TargetType", valueName(value)); }
QString textForm(TimerMode value) { return dotted("TimerMode", valueName(value)); }
// The prefix is "TargetType", not the enum's own name, so parseTargetType can read this text back
// as a TargetType.
QString textForm(LegacyTargetType value) { return dotted("TargetType", valueName(value)); }
QString textForm(MatchMode25m value) { return dotted("MatchMode25m", valueName(value)); }
QString textForm(FocusAlertMode value) { return dotted("FocusAlertMode", valueName(value)); }

std::optional<EventType> eventTypeFromName(QStringView name)
{
    for (int i = 0; i < kEventTypeCount; ++i) {
        if (name == QLatin1String(kEventTexts[i].name))
            return EventType(i);
    }
    return std::nullopt;
}

// Expects the bare name as valueName writes it: "tone" gives FocusAlertMode(1), while
// "FocusAlertMode.tone" gives nullopt.
std::optional<FocusAlertMode> focusAlertModeFromName(QStringView name)
{
    const int i = findName(kFocusAlertModeNames, name);
    return i < 0 ? std::nullopt : std::optional(FocusAlertMode(i));
}

std::optional<MatchMode> parseMatchMode(QStringView text)
{
    const int i = findTextForm(kMatchModeNames, u"MatchMode", text);
    return i < 0 ? std::nullopt : std::optional(MatchMode(i));
}

std::optional<TargetType> parseTargetType(QStringView text)
{
    const int i = findTextForm(kTargetTypeNames, u"TargetType", text);
    return i < 0 ? std::nullopt : std::optional(TargetType(i));
}

std::optional<MatchPhase> parseMatchPhase(QStringView text)
{
    const int i = findTextForm(kMatchPhaseNames, u"MatchPhase", text);
    return i < 0 ? std::nullopt : std::optional(MatchPhase(i));
}

// Empty or unknown text silently becomes practice; a caller that must tell bad text from a real
// practice value needs parseMatchMode.
MatchMode matchModeFromText(const QString &text)
{
    return parseMatchMode(text).value_or(MatchMode::practice);
}

TargetType targetTypeFromText(const QString &text)
{
    return parseTargetType(text).value_or(TargetType::airPistol);
}

MatchPhase matchPhaseFromText(const QString &text)
{
    return parseMatchPhase(text).value_or(MatchPhase::preparation);
}

// Only the exact text "ShotType.sighting" gives sighting; anything else, empty text included,
// counts as a match shot.
ShotType shotTypeFromText(const QString &text)
{
    return text == u"ShotType.sighting" ? ShotType::sighting : ShotType::match;
}

QString shortName(EventType value) { return QString::fromLatin1(kEventTexts[int(value)].shortName); }

QString modeLabel(MatchMode value)
{
    return modeTraits(value).label;
}

QString displayName(EventType value) { return QString::fromLatin1(kEventTexts[int(value)].displayName); }

TargetType targetFamily(EventType value)
{
    // Having no default label lets the compiler warn when a new event is not handled here. The
    // free pistol belongs to custom, although the other two 50m events are smallbore.
    switch (value) {
    case EventType::airPistol10m:
        return TargetType::airPistol;
    case EventType::airRifle10m:
        return TargetType::airRifle;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return TargetType::smallbore;
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
        return TargetType::custom;
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an
    // out-of-range integer.
    return TargetType::custom;
}
