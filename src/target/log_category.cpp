/*
 * Holds the one definition behind the lcTarget declaration in the header.
 */
#include "target/log_category.h"

Q_LOGGING_CATEGORY(lcTarget, "tarvex.target", QtInfoMsg)
