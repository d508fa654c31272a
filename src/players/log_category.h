#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the player screens: "tarvex.players", info and above shown by default;
// switch with QT_LOGGING_RULES or QLoggingCategory::setFilterRules ("tarvex.players.info=false").
// No line ever carries a PIN.
Q_DECLARE_LOGGING_CATEGORY(lcPlayers)
