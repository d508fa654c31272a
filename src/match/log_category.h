#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the match flow: "tarvex.match", info and above shown by default; the
// per-shot lines are debug lines. Switch with QT_LOGGING_RULES ("tarvex.match.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcMatch)
