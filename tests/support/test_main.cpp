// The main of every test executable: a GUI application object (offscreen when no display is
// present, so unit tests also run outside Xvfb), standard paths in test mode, then GoogleTest.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!std::getenv("QT_QPA_PLATFORM"))
        // A test that cannot reach the X server (busy or restarting) still runs, offscreen.
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder and complains on every start without one.
        const QByteArray runtime = QDir::tempPath().toUtf8() + "/tarvex-test-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromUtf8(runtime));
        QFile::setPermissions(QString::fromUtf8(runtime), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tarvex"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tarvex"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
