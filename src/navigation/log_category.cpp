/*
 * Defines the navigation log category, whose debug messages start switched off.
 */
#include "navigation/log_category.h"

Q_LOGGING_CATEGORY(lcNavigation, "tarvex.navigation", QtInfoMsg)
