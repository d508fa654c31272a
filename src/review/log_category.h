#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the session review and its reports: "tarvex.review", info and above shown by
// default; switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules.
Q_DECLARE_LOGGING_CATEGORY(lcReview)
