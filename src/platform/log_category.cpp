/*
 * Defines the logging category to which platform code writes diagnostics.
 */
#include "platform/log_category.h"

Q_LOGGING_CATEGORY(lcPlatform, "tarvex.platform", QtInfoMsg)
