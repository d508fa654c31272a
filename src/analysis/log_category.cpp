/*
 * Defines the category at info level, so its debug messages stay off unless logging rules enable
 * them.
 */
#include "analysis/log_category.h"

Q_LOGGING_CATEGORY(lcAnalysis, "tarvex.analysis", QtInfoMsg)
