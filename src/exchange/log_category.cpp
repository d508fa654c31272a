/*
 * Defines the logging category that the exchange code writes its lines to.
 */
#include "exchange/log_category.h"

Q_LOGGING_CATEGORY(lcExchange, "tarvex.exchange", QtInfoMsg)
