/*
 * Defines the shell's logging category; debug lines start out disabled.
 */
#include "shell/log_category.h"

Q_LOGGING_CATEGORY(lcShell, "tarvex.shell", QtInfoMsg)
