#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the performance analysis ("tarvex.analysis").
Q_DECLARE_LOGGING_CATEGORY(lcAnalysis)
