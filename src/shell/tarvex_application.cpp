#include "shell/tarvex_application.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"

namespace {

// The scene graph's texture atlas for small images is sized to the window (2048 x 1024 at
// 1280 x 800) and allocated whole when the first image is drawn: 8 MB that a software renderer
// clears byte by byte before the first screen can show (the check box's tick is such an image).
// A 512 x 512 atlas (1 MB) still takes every image up to 256 pixels, such as the controls' own;
// a larger one (a player's photo) gets a texture of its own, drawn the same. A size given in the
// environment wins.
void keepImageAtlasSmall()
{
    for (const char *variable : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"}) {
        if (!qEnvironmentVariableIsSet(variable))
            qputenv(variable, "512");
    }
}

} // namespace

TarvexApplication::TarvexApplication(int &argc, char **argv) : QGuiApplication(argc, argv)
{
    keepImageAtlasSmall();
    setApplicationName(QStringLiteral("Tarvex"));
    setOrganizationName(QStringLiteral("Tarvex"));
    setApplicationVersion(QStringLiteral(TARVEX_VERSION));
    // The installed desktop entry (tarvex.desktop): a desktop shows its name and icon for the window.
    setDesktopFileName(QStringLiteral("tarvex"));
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
