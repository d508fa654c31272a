/*
 * Holds the single definition behind the category that log_category.h declares.
 */
#include "match/log_category.h"

Q_LOGGING_CATEGORY(lcMatch, "tarvex.match", QtInfoMsg)
