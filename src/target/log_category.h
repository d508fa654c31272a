#pragma once

#include <QLoggingCategory>

// Diagnostic lines of scorers, painters and analyses: "tarvex.target", info and above shown by default;
// switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules ("tarvex.target.info=false").
Q_DECLARE_LOGGING_CATEGORY(lcTarget)
