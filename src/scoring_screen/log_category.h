#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the scoring screen: "tarvex.scoring_screen", info and above shown by default.
Q_DECLARE_LOGGING_CATEGORY(lcScoringScreen)
