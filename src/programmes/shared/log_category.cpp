/*
 * Gives the programmes' diagnostics a log category whose debug lines stay silent unless a logging
 * rule enables them.
 */
#include "programmes/shared/log_category.h"

#include "core/app_logger.h"
#include "core/secret_redaction.h"

Q_LOGGING_CATEGORY(lcProgrammes, "tarvex.programmes", QtInfoMsg)

void logProgrammeDiagnostic(const QString &source, const QString &message)
{
    qCDebug(lcProgrammes).noquote() << source << logLevelDiagnostic(LogLevel::error) << redactSecrets(message);
}
