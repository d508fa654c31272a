#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the settings store, database and stores: "tarvex.data", info and above shown by default;
// switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules ("tarvex.data.info=false").
Q_DECLARE_LOGGING_CATEGORY(lcData)
