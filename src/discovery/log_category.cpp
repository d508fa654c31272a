/*
 * Defines the logging category; its debug lines are off by default.
 */
#include "discovery/log_category.h"

Q_LOGGING_CATEGORY(lcDiscovery, "tarvex.discovery", QtInfoMsg)
