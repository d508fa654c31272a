/*
 * Defines the logging category; debug lines stay off unless logging rules enable them.
 */
#include "scoring_screen/log_category.h"

Q_LOGGING_CATEGORY(lcScoringScreen, "tarvex.scoring_screen", QtInfoMsg)
