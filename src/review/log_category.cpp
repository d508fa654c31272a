/*
 * The one definition behind the category that the header declares.
 */
#include "review/log_category.h"

Q_LOGGING_CATEGORY(lcReview, "tarvex.review", QtInfoMsg)
