/*
 * Defines the reports logging category, silent below info level by default.
 */
#include "reports/log_category.h"

Q_LOGGING_CATEGORY(lcReports, "tarvex.reports", QtInfoMsg)
