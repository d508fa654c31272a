/*
 * Gives the announcer's and the countdown's traces their shared category.
 */
#include "announce/log_category.h"

Q_LOGGING_CATEGORY(lcAnnounce, "tarvex.announce", QtInfoMsg)
