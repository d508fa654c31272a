#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the match selector and the other places screens are opened from:
// "tarvex.navigation", info and above shown by default; switch with QT_LOGGING_RULES or
// QLoggingCategory::setFilterRules.
Q_DECLARE_LOGGING_CATEGORY(lcNavigation)
