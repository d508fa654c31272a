#include "app/application_start.h"

#include "app/application_root.h"
#include "core/app_logger.h"
#include "core/private_files.h"
#include "core/startup_log.h"
#include "platform/wake_lock.h"
#include "shell/shell_states.h"
#include "shell/url_launcher_util.h"
#include "shell/window_placement.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"

#include <QDebug>
#include <QGuiApplication>
#include <QImageReader>
#include <QQmlApplicationEngine>
#include <QScreen>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWindow>

#include <sqlite3.h>

#include <csignal>
#include <stdexcept>
#include <utility>

namespace {

// The first image a screen shows (a check box's tick) makes Qt Quick ask for the supported image
// formats, which loads every image format plugin of the installation, on the UI thread, in the
// middle of building that screen. Asked here on a worker thread, the plugins are loaded while the
// window is made; the later question finds them loaded.
void preloadImageFormats()
{
    QThreadPool::globalInstance()->start([] { QImageReader::supportedImageFormats(); });
}

} // namespace

QCoro::Task<> startApplication(QQmlApplicationEngine *engine, ApplicationRoot *root)
{
    // Asked for first and waited for last: the session bus answers on a worker thread while the
    // window is made, and the first frame does not wait for it.
    QCoro::Task<QString> wakeLock = WakeLock::enable();
    preloadImageFormats();

    // The database, the settings and the players' files are this user's alone; an older version
    // left them readable by every account of the computer.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    PrivateFiles::ensureFolder(dataFolder);
    PrivateFiles::restrictTree(dataFolder);
    AppLogger::initialize();
    AppLogger::log(QStringLiteral("Application starting"), {.tag = QStringLiteral("MAIN")});
    AppLogger::log(QStringLiteral("Initializing FFI database implementation for desktop platform"),
                   {.tag = QStringLiteral("DATABASE")});

    if (sqlite3_initialize() != SQLITE_OK)
        throw std::runtime_error("SQLite library could not be initialised");

    // Errors escaping event handlers are caught by TarvexApplication::notify; views that fail to
    // build report through their GuardedLoader; the boundary takes the engine's warnings.
    AppErrorBoundary::forEngine(engine);

    AppFonts::registerApplicationFonts();
    AppServices &services = root->services();
    services.contact = co_await SupportContact::load(services.settings);
    UrlLauncherUtil::setSupportEmail(services.contact.email);

    const QScreen *screen = QGuiApplication::primaryScreen();
    const WindowPlacement placement =
        co_await WindowPlacement::load(*services.settings, screen ? screen->availableGeometry() : QRect());

    logStep(QStringLiteral("before runApp"));
    engine->setInitialProperties({{QStringLiteral("states"), QVariant::fromValue(&root->states())}});
    engine->load(QUrl(QStringLiteral("qrc:/Tarvex/Shell/qml/Main.qml")));
    if (engine->rootObjects().isEmpty())
        throw std::runtime_error("the main window could not be created");
    if (auto *window = qobject_cast<QWindow *>(engine->rootObjects().constFirst()))
        WindowPlacement::keep(*window, *services.settings, placement);

    const QString wakeLockError = co_await std::move(wakeLock);
    // Said to the log: a machine without a desktop session (the virtual display of a server)
    // never has the lock, and nothing blanks there.
    if (!wakeLockError.isEmpty())
        qInfo().noquote() << QStringLiteral("Wakelock error: ") + wakeLockError;
}

void endOnRequest(QQmlApplicationEngine &engine, ApplicationRoot &root, int signal)
{
    AppLogger::log(QStringLiteral("%1 received: ending the application")
                       .arg(signal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")),
                   {.tag = QStringLiteral("MAIN")});
    if (root.services().scoringScreens->takeEndRequest())
        return;
    const QList<QObject *> roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QWindow *>(roots.constFirst());
    if (!window || window->close())
        QCoreApplication::quit();
}
