#include "app/command_line.h"

#include "data/enums.h"

namespace {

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
    return QStringLiteral(
               "Usage: tarvex [--scoring-screen=<mode>[:<event>]]\n"
               "\n"
               "The Tarvex desktop companion: live scoring of the shots the Tarvex electronic target reports.\n"
               "\n"
               "Options:\n"
               "  --scoring-screen=<mode>[:<event>]  open the scoring screen on that match at start,\n"
               "                                     such as --scoring-screen=match60:airRifle10m\n"
               "  -h, --help                         print this help and end\n"
               "  --version                          print the version and end\n"
               "\n"
               "Modes: %1\n"
               "Events: %2\n")
        .arg(optionNames(allMatchModes()), optionNames(allEventTypes()));
}

} // namespace

std::optional<QString> commandLineAnswer(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return commandLineHelp();
        if (argument == QLatin1String("--version"))
            return QStringLiteral("tarvex %1\n").arg(QStringLiteral(TARVEX_VERSION));
    }
    return std::nullopt;
}
