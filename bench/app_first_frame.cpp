// The application's side of the start-up benchmark (cold_start.sh): the application started as
// main() starts it (its composition root and start), which prints the wall-clock time, in
// nanoseconds since the epoch, of the first frame presented whose scene holds the first screen of
// a new user (the safety guidelines with their heading and rules), then quits. Exits 1 when no
// such frame came within 30 s.

#include "presented_frame.h"

#include "app/application_root.h"
#include "app/application_start.h"
#include "core/guarded_zone.h"
#include "core/startup_log.h"
#include "core/text_format.h"
#include "shell/tarvex_application.h"

#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>


Q_IMPORT_QML_PLUGIN(Tarvex_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ReviewPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_AnalysisPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

int main(int argc, char *argv[])
{
    pinLocalTimeZoneSource();
    TarvexApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    initStartupLog();
    ApplicationRoot root;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    root.attachEngine(engine);
    GuardedZone::spawn(startApplication(&engine, &root));

    // The window appears during the start; the wait for its frame begins then.
    QElapsedTimer started;
    started.start();
    while (engine.rootObjects().isEmpty() && started.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) {
        std::fprintf(stderr, "the application made no window within 30 s\n");
        return 1;
    }
    PresentedFrame frame(*window, [window] {
        QObject *content = window; // the items declared in the window are its children
        QQuickItem *rules = shownItem(content, QStringLiteral("safetyRules"));
        return shownItem(content, QStringLiteral("safetyGuidelinesScreen")) && rules
            && rules->property("contentHeight").toDouble() > 0
            && showsText(shownItem(content, QStringLiteral("safetyHeading")), QStringLiteral("SAFETY GUIDELINES"));
    });
    reportPresentedFrameAndExit(frame, "the safety guidelines");
}
