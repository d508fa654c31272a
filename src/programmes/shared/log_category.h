#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcProgrammes)

// A programme's line on the developer diagnostic channel, in the form AppLogger::logError gives
// one ("<source> 1000 <message>", secrets masked), under the programmes' category at debug level.
void logProgrammeDiagnostic(const QString &source, const QString &message);
