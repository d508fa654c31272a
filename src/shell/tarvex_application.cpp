#include "shell/tarvex_application.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"

TarvexApplication::TarvexApplication(int &argc, char **argv) : QGuiApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tarvex"));
    setOrganizationName(QStringLiteral("Tarvex"));
    setApplicationVersion(QStringLiteral(TARVEX_VERSION));
}

bool TarvexApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        reportPlatformError(std::current_exception());
        return true;
    }
}

void TarvexApplication::reportPlatformError(std::exception_ptr error)
{
    AppLogger::log(QStringLiteral("Platform error caught"),
                   {.tag = {}, .level = LogLevel::fatal, .error = GuardedZone::errorText(error),
                    .stackTrace = GuardedZone::currentStackTrace()});
}
