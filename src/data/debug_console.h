#pragma once

#include <QString>

#include <functional>

// Diagnostic lines that no user sees: written to standard output, one line each.
void debugConsole(const QString &line);

// Tests install a sink to see the lines; an empty function restores standard output.
// Returns the previous sink.
using DebugConsoleSink = std::function<void(const QString &)>;
DebugConsoleSink setDebugConsoleSink(DebugConsoleSink sink);
