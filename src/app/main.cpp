// The process entry: the guarded zone, the start-up step log, the logger, the error hooks, the
// keep-awake lock, the requests to end that come as signals, and finally the window with the error
// boundary around the root view.

#include "app/application_root.h"
#include "app/application_start.h"
#include "app/command_line.h"
#include "core/app_logger.h"
#include "core/guarded_zone.h"
#include "core/message_routing.h"
#include "core/startup_log.h"
#include "core/text_format.h"
#include "platform/termination_signals.h"
#include "platform/wake_lock.h"
#include "shell/tarvex_application.h"

#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QSysInfo>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The whole command line is read before any display is opened: --help and --version need
    // none, and a mistake is told the same with a display or without one.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = readCommandLine(arguments);
    if (commandLine.outcome == CommandLine::Outcome::answer) {
        std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (commandLine.outcome == CommandLine::Outcome::mistake) {
        std::fputs(commandLine.text.toLocal8Bit().constData(), stderr);
        return CommandLine::kMistakeStatus;
    }
    // From here on Qt's messages and the libraries' diagnostic lines go to app.log; the terminal
    // gets warnings and errors alone.
    routeQtMessages();
    pinLocalTimeZoneSource();
    try {
        TarvexApplication app(argc, argv);
        // Taken from the first moment the event loop can answer them to the end of the process:
        // made before, and gone after, everything the application's end runs through.
        TerminationSignals termination;
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // English (United States) is the one supported locale, whatever the host's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        initStartupLog();
        logStep(QStringLiteral("main() started (Platform: %1)").arg(QSysInfo::kernelType()));

        // The composition root: the services the screens work with, made once and handed to the
        // window's state factories. They outlive the engine that shows the screens.
        ApplicationRoot root(commandLine.startMatch);

        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        root.attachEngine(engine);
        QObject::connect(&termination, &TerminationSignals::received, &engine,
                         [&engine, &root](int signal) { endOnRequest(engine, root, signal); });
        GuardedZone::spawn(startApplication(&engine, &root));
        const int code = app.exec();
        // The application ends: a further Ctrl+C would only cut its end short.
        termination.ignoreFurther();
        WakeLock::disable();
        AppLogger::waitForPendingWrites();
        return code;
    } catch (...) {
        GuardedZone::reportUncaught(std::current_exception());
        return 1;
    }
}
