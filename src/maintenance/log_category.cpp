/*
 * Defines the maintenance log category, with debug messages off by default.
 */
#include "maintenance/log_category.h"

Q_LOGGING_CATEGORY(lcMaintenance, "tarvex.maintenance", QtInfoMsg)
