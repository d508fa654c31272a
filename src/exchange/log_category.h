#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the player data exchange (export, import, Orvane conversion):
// "tarvex.exchange", info and above shown by default.
Q_DECLARE_LOGGING_CATEGORY(lcExchange)
