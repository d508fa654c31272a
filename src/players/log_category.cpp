/*
 * Defines the category behind lcPlayers, with debug lines off by default.
 */
#include "players/log_category.h"

Q_LOGGING_CATEGORY(lcPlayers, "tarvex.players", QtInfoMsg)
