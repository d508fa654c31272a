#pragma once

#include <QLoggingCategory>

// Diagnostic lines of target discovery and the saved targets: "tarvex.discovery", info and above
// shown by default; switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules.
Q_DECLARE_LOGGING_CATEGORY(lcDiscovery)
