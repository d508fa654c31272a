/*
 * Defines the logging category, with debug messages off by default.
 */
#include "connection/log_category.h"

Q_LOGGING_CATEGORY(lcConnection, "tarvex.scoring_screen", QtInfoMsg)
