/*
 * Defines the logging category that the data code writes to.
 */
#include "data/log_category.h"

Q_LOGGING_CATEGORY(lcData, "tarvex.data", QtInfoMsg)
