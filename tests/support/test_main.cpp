// The main of every test executable: a GUI application object (offscreen when no display is
// present, so unit tests also run outside Xvfb), standard paths in test mode, then GoogleTest.

#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tarvex"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tarvex"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
