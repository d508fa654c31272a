/*
 * Defines the logging category once, so that debug lines stay off until enabled.
 */
#include "events_25m/log_category.h"

Q_LOGGING_CATEGORY(lcEvents25m, "tarvex.events_25m", QtInfoMsg)
