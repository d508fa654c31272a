#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command line's own answers, given before any window or display is needed: `--help` (or -h)
// and `--version` print their text and end, as command-line programs do. Every other command line
// starts the application. `arguments` are the program's, without its own name.
std::optional<QString> commandLineAnswer(const QStringList &arguments);
