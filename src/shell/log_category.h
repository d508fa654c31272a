#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the application shell and start-up: "tarvex.shell", info and above shown by default;
// switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules ("tarvex.shell.info=false").
Q_DECLARE_LOGGING_CATEGORY(lcShell)
