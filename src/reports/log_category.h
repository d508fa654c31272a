#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the PDF kit (fonts, saved files): "tarvex.reports", info and above shown by
// default; switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules.
Q_DECLARE_LOGGING_CATEGORY(lcReports)
