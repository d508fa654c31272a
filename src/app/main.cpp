// The process entry: the guarded zone, the start-up step log, the logger, the error hooks, the
// keep-awake lock, the requests to end that come as signals, and finally the window with the error
// boundary around the root view.

#include "app/application_root.h"
#include "app/application_start.h"
#include "app/command_line.h"
#include "core/app_logger.h"
#include "core/guarded_zone.h"
#include "core/startup_log.h"
#include "core/text_format.h"
#include "platform/termination_signals.h"
#include "platform/wake_lock.h"
#include "scoring_screen/scoring_screen_states.h"
#include "shell/tarvex_application.h"

#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QSysInfo>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

namespace {

// "--scoring-screen=<mode>[:<event>]" opens the scoring screen with that match at start.
std::optional<MatchConfig> startMatchOption(const QStringList &arguments)
{
    const QString prefix = QStringLiteral("--scoring-screen=");
    for (const QString &argument : arguments) {
        if (!argument.startsWith(prefix))
            continue;
        const std::optional<MatchConfig> config = ScoringScreenStates::matchFromOption(argument.mid(prefix.size()));
        if (!config)
            std::fprintf(stderr, "Unknown match \"%s\": give <mode>[:<event>], such as match60:airPistol10m\n",
                         qPrintable(argument.mid(prefix.size())));
        return config;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer before any display is opened (they need none) and end.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<QString> answer = commandLineAnswer(arguments)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return 0;
    }
    pinLocalTimeZoneSource();
    try {
        TarvexApplication app(argc, argv);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // English (United States) is the one supported locale, whatever the host's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        initStartupLog();
        logStep(QStringLiteral("main() started (Platform: %1)").arg(QSysInfo::kernelType()));

        // The composition root: the services the screens work with, made once and handed to the
        // window's state factories. They outlive the engine that shows the screens.
        ApplicationRoot root(startMatchOption(app.arguments()));

        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        root.attachEngine(engine);
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::received, &engine,
                         [&engine, &root](int signal) { endOnRequest(engine, root, signal); });
        GuardedZone::spawn(startApplication(&engine, &root));
        const int code = app.exec();
        WakeLock::disable();
        AppLogger::waitForPendingWrites();
        return code;
    } catch (...) {
        GuardedZone::reportUncaught(std::current_exception());
        return 1;
    }
}
