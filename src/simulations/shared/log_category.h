#pragma once

#include <QLoggingCategory>

// Trace lines of the match simulations on the developer console: "tarvex.simulations".
Q_DECLARE_LOGGING_CATEGORY(lcSimulations)
