#pragma once

#include <QLoggingCategory>

// The match flow's developer diagnostics ("tarvex.match"; debug lines off unless enabled).
Q_DECLARE_LOGGING_CATEGORY(lcMatch)
