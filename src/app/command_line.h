#pragma once

#include "data/match_config.h"

#include <QString>
#include <QStringList>

#include <optional>

// The command line, read whole before any window or display is made (a mistake is told the same
// with a display or without one):
// - `--help` (or -h) and `--version` are answered on standard output, and the program ends with
//   status 0, whatever else the line holds;
// - an option the program does not take, an option without the value it needs, a value it cannot
//   read, or an argument that is no option is a mistake: said on standard error with the hint
//   to `--help`, and the program ends with kMistakeStatus;
// - otherwise the application starts with the options read. The options every Qt application takes
//   (-platform <name>, -display <name>, ...) are let through, with their values, for Qt to take.
struct CommandLine
{
    enum class Outcome
    {
        start,
        answer,
        mistake,
    };
    // The status of a mistaken command line (the shells' and getopt's "incorrect usage").
    static constexpr int kMistakeStatus = 2;

    Outcome outcome = Outcome::start;
    // The answer or the mistake, whole lines ending in a line feed; empty for a start.
    QString text;
    // `--scoring-screen=<mode>[:<event>]`: the match the scoring screen opens with at start, once
    // the safety guidelines are accepted.
    std::optional<MatchConfig> startMatch;
};

// `arguments` are the program's, without its own name.
CommandLine readCommandLine(const QStringList &arguments);
