#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the UI foundation: "tarvex.ui", info and above shown by default;
// switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules ("tarvex.ui.info=false").
Q_DECLARE_LOGGING_CATEGORY(lcUi)
