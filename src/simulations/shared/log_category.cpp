/*
 * Defines the simulations' logging category, with debug messages off by default.
 */
#include "simulations/shared/log_category.h"

Q_LOGGING_CATEGORY(lcSimulations, "tarvex.simulations", QtInfoMsg)
