#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the platform layers: "tarvex.platform", info and above shown by default;
// switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules ("tarvex.platform.info=false").
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
