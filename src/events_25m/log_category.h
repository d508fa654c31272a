#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the 25 m events: "tarvex.events_25m", info and above shown by default.
Q_DECLARE_LOGGING_CATEGORY(lcEvents25m)
