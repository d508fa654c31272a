#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the logger, clock and guarded zone: "tarvex.core", info and above shown by default;
// switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules ("tarvex.core.info=false").
Q_DECLARE_LOGGING_CATEGORY(lcCore)
