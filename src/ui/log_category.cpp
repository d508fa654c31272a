/*
 * Defines the category behind lcUi, with info messages and above enabled by default.
 */
#include "ui/log_category.h"

Q_LOGGING_CATEGORY(lcUi, "tarvex.ui", QtInfoMsg)
