/*
 * Sorts the program's arguments into an answer, a mistake or a start, without printing or ending
 * anything itself. One pass over the list gathers an answer, the first mistake and the match to
 * open with; only after the last argument does it choose among them, so a mistake ahead of --help
 * does not hide the help. Qt's own options are recognised by name, only to be let through along
 * with their values.
 */
#include "app/command_line.h"

#include "data/enums.h"
#include "scoring_screen/scoring_screen_states.h"

#include <array>

namespace {

const QString kScoringScreen = QStringLiteral("--scoring-screen");
const QString kHint = QStringLiteral("Try \"tarvex --help\" for the options it takes.\n");

// The options of every Qt application (QGuiApplication's and the X11 platform's), which Qt takes
// from the command line itself when the application object is made. Qt reads them with one dash
// or two.
constexpr std::array kQtOptionsWithValue = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                            "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                            "display", "geometry", "title", "icon", "name"};
constexpr std::array kQtFlags = {"reverse", "nograb", "dograb", "sync"};

// The Qt option `argument` names without its dashes ("platform" for -platform and --platform);
// empty for anything else.
QString qtOptionName(const QString &argument)
{
    if (!argument.startsWith(QLatin1Char('-')))
        return {};
    // Two dashes are tested for first, since a double dash also starts with a single one: --sync
    // and -sync both give "sync".
    return argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
}

template<std::size_t N>
bool among(const std::array<const char *, N> &names, const QString &name)
{
    // Whole names are compared, case included, so -Platform finds no match, and neither does the
    // empty name of an argument without a dash.
    for (const char *candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

// The stored names a `--scoring-screen=` option takes, from the mode table and the event list.
template<typename Values>
QString optionNames(const Values &values)
{
    QStringList list;
    for (const auto value : values)
        list.append(valueName(value));
    return list.join(QStringLiteral(", "));
}

QString commandLineHelp()
{
    // Both lists are built at each call from allMatchModes and allEventTypes, so a mode or event
    // added there shows up in the help without an edit here.
    return QStringLiteral(
               "Usage: tarvex [--scoring-screen=<mode>[:<event>]]\n"
               "\n"
               "The Tarvex desktop companion: live scoring of the shots the Tarvex electronic target reports.\n"
               "\n"
               "Options:\n"
               "  --scoring-screen=<mode>[:<event>]  open the scoring screen on that match at start (after the\n"
               "                                     safety guidelines, until they are accepted), such as\n"
               "                                     --scoring-screen=match60:airRifle10m\n"
               "  -h, --help                         print this help and end\n"
               "  --version                          print the version and end\n"
               "\n"
               "The options of every Qt application (-platform <name>, -display <name>, ...) go to Qt.\n"
               "\n"
               "Modes: %1\n"
               "Events: %2\n")
        .arg(optionNames(allMatchModes()), optionNames(allEventTypes()));
}

QString mistake(const QString &what)
{
    return QStringLiteral("tarvex: ") + what + QLatin1Char('\n') + kHint;
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    std::optional<QString> answer;
    std::optional<QString> firstMistake;
    std::optional<MatchConfig> startMatch;
    bool matchGiven = false;
    // Later mistakes are dropped: the user is told of the leftmost one alone, and the loop still
    // runs on because a --help may follow.
    const auto note = [&firstMistake](const QString &what) {
        if (!firstMistake)
            firstMistake = mistake(what);
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            if (!answer)
                answer = commandLineHelp();
        } else if (argument == QLatin1String("--version")) {
            if (!answer)
                answer = QStringLiteral("tarvex %1\n").arg(QStringLiteral(TARVEX_VERSION));
        } else if (argument == kScoringScreen || argument.startsWith(kScoringScreen + QLatin1Char('='))) {
            // Without the equals sign there is no value, and the next argument is not taken for
            // one: "--scoring-screen match60" notes this mistake and then reads match60 as an
            // unexpected argument, which goes unreported.
            if (argument == kScoringScreen) {
                note(QStringLiteral("--scoring-screen needs a match: --scoring-screen=<mode>[:<event>], such as "
                                    "--scoring-screen=match60:airPistol10m"));
                continue;
            }
            if (matchGiven) {
                note(QStringLiteral("--scoring-screen is given more than once"));
                continue;
            }
            // Set before the value is read, so a second option counts as a repeat even when the
            // first named no known match.
            matchGiven = true;
            const QString value = argument.mid(kScoringScreen.size() + 1);
            startMatch = ScoringScreenStates::matchFromOption(value);
            if (!startMatch)
                note(QStringLiteral("unknown match \"%1\" for --scoring-screen: give <mode>[:<event>], such as "
                                    "match60:airPistol10m")
                         .arg(value));
        } else if (argument.startsWith(QLatin1String("-qmljsdebugger=")) ||
                   argument.startsWith(QLatin1String("--qmljsdebugger=")) || among(kQtFlags, qtOptionName(argument))) {
            // Qt's.
        } else if (among(kQtOptionsWithValue, qtOptionName(argument))) {
            // The value is skipped unread, whatever it looks like: in "-platform --help" the
            // --help belongs to -platform and prints nothing. As the last argument, -platform is a
            // mistake, and the increment just ends the loop.
            if (i + 1 >= arguments.size())
                note(argument + QStringLiteral(" needs a value"));
            ++i; // Qt's, with its value.
        } else if (argument.startsWith(QLatin1Char('-'))) {
            note(QStringLiteral("unknown option \"%1\"").arg(argument));
        } else {
            note(QStringLiteral("unexpected argument \"%1\" (it takes options only)").arg(argument));
        }
    }

    if (answer)
        return {.outcome = CommandLine::Outcome::answer, .text = *answer, .startMatch = std::nullopt};
    if (firstMistake)
        return {.outcome = CommandLine::Outcome::mistake, .text = *firstMistake, .startMatch = std::nullopt};
    // startMatch is empty unless the option was given and understood, since a match that could not
    // be read has already left above as a mistake.
    return {.outcome = CommandLine::Outcome::start, .text = QString(), .startMatch = std::move(startMatch)};
}
