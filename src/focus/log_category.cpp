/*
 * Defines the focus code's logging category, enabled from info level upwards.
 */
#include "focus/log_category.h"

Q_LOGGING_CATEGORY(lcFocus, "tarvex.focus", QtInfoMsg)
