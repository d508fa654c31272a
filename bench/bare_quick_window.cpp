// The yardstick of the start-up benchmark (cold_start.sh): a bare Qt Quick window started the way
// the application starts (GUI application, Material style, QML engine loading one window), timed
// the same way: it prints the wall-clock time, in nanoseconds since the epoch, of the first frame
// presented whose scene holds its one label, then quits. Exits 1 when no such frame came within
// 30 s.

#include "presented_frame.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>


int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 1280; height: 800; visible: true;"
                    " Label { objectName: \"hello\"; anchors.centerIn: parent; text: \"Hello\" } }\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    PresentedFrame frame(*window, [window] {
        return showsText(shownItem(window, QStringLiteral("hello")), QStringLiteral("Hello"));
    });
    reportPresentedFrameAndExit(frame, "the label");
}
