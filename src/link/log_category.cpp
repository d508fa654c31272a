/*
 * Defines the category object behind lcLink, which the header only declares.
 */
#include "link/log_category.h"

Q_LOGGING_CATEGORY(lcLink, "tarvex.link", QtInfoMsg)
