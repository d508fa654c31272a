// The process entry: the guarded zone, the start-up step log, the logger, the error hooks, the
// keep-awake lock, and finally the window with the error boundary around the root view.

#include "core/app_logger.h"
#include "core/guarded_zone.h"
#include "core/startup_log.h"
#include "data/database_helper.h"
#include "platform/wake_lock.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"
#include "shell/shell_context.h"
#include "ui/shell_settings.h"
#include "shell/startup_database_adapter.h"
#include "shell/startup_services.h"
#include "shell/tarvex_application.h"
#include "ui/theme_service.h"
#include "shell/url_launcher_util.h"
#include "shell/window_placement.h"

#include <QLocale>
#include <QQmlApplicationEngine>
#include <QScreen>
#include <QWindow>
#include <QQuickStyle>
#include <QSysInfo>
#include <QtQml/qqmlextensionplugin.h>

#include <sqlite3.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Tarvex_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

QCoro::Task<> startApplication(QQmlApplicationEngine *engine)
{
    AppLogger::initialize();
    AppLogger::log(QStringLiteral("Application starting"), {.tag = QStringLiteral("MAIN")});
    AppLogger::log(QStringLiteral("Initializing FFI database implementation for desktop platform"),
                   {.tag = QStringLiteral("DATABASE")});

    if (sqlite3_initialize() != SQLITE_OK)
        throw std::runtime_error("SQLite library could not be initialised");

    // Errors escaping event handlers are caught by TarvexApplication::notify; views that fail to
    // build report through their GuardedLoader; the boundary takes the engine's warnings.
    AppErrorBoundary::forEngine(engine);

    const QString wakeLockError = co_await WakeLock::enable();
    if (!wakeLockError.isEmpty())
        std::printf("Wakelock error: %s\n", qPrintable(wakeLockError));

    AppFonts::registerApplicationFonts();
    ShellContext &context = ShellContext::current();
    context.contact = co_await SupportContact::load(context.settings);
    UrlLauncherUtil::setSupportEmail(context.contact.email);

    const QScreen *screen = QGuiApplication::primaryScreen();
    const WindowPlacement placement =
        co_await WindowPlacement::load(*context.settings, screen ? screen->availableGeometry() : QRect());

    logStep(QStringLiteral("before runApp"));
    engine->load(QUrl(QStringLiteral("qrc:/Tarvex/Shell/qml/Main.qml")));
    if (engine->rootObjects().isEmpty())
        throw std::runtime_error("the main window could not be created");
    if (auto *window = qobject_cast<QWindow *>(engine->rootObjects().constFirst()))
        WindowPlacement::keep(*window, *context.settings, placement);
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        TarvexApplication app(argc, argv);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // English (United States) is the one supported locale, whatever the host's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        initStartupLog();
        logStep(QStringLiteral("main() started (Platform: %1)").arg(QSysInfo::kernelType()));

        // The composition root: the services the screens work with, made once and handed out
        // through the shell context. They outlive the engine that shows the screens.
        QSettingsShellSettings settings;
        DatabaseHelper database;
        DatabaseHelper::setInstance(&database);
        StartupDatabaseAdapter startupDatabase(database);
        NoBackupDataExchange dataExchange; // until the player data exchange arrives
        ThemeService theme(&settings);
        ThemeService::setInstance(&theme);
        ShellContext &context = ShellContext::current();
        context.settings = &settings;
        context.database = &startupDatabase;
        context.dataExchange = &dataExchange;
        context.theme = &theme;

        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        GuardedZone::spawn(startApplication(&engine));
        const int code = app.exec();
        WakeLock::disable();
        AppLogger::waitForPendingWrites();
        return code;
    } catch (...) {
        GuardedZone::reportUncaught(std::current_exception());
        return 1;
    }
}
