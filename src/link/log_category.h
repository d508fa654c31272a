#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the target link: "tarvex.link", info and above shown by default;
// switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules ("tarvex.link.info=false").
Q_DECLARE_LOGGING_CATEGORY(lcLink)
