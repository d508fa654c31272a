/*
 * Defines the lcCore category, whose debug output is off by default.
 */
#include "core/log_category.h"

Q_LOGGING_CATEGORY(lcCore, "tarvex.core", QtInfoMsg)
