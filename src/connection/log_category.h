#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the connection controls, the link's supervision and target discovery on the
// scoring screen: logged under the screen's own name, "tarvex.scoring_screen", info and above
// shown by default.
Q_DECLARE_LOGGING_CATEGORY(lcConnection)
