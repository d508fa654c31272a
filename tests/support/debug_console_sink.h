#pragma once

#include <QString>

#include <functional>

// The diagnostic console as a test sees it: while a sink is set, every message of our logging
// categories ("tarvex.*") goes to it instead of to the message handler that was installed before;
// other messages pass through. Returns the previous sink; an empty function restores the output.
using DebugConsoleSink = std::function<void(const QString &)>;
DebugConsoleSink setDebugConsoleSink(DebugConsoleSink sink);
