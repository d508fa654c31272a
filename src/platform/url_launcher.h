#pragma once

#include <QCoroTask>
#include <QUrl>

// The platform's link launcher: whether a link can be opened, and opening it in the system's
// handler for its scheme (never inside the application).
class PlatformUrlLauncher
{
public:
    virtual ~PlatformUrlLauncher() = default;
    virtual QCoro::Task<bool> canLaunch(QUrl url) = 0;
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};

// The desktop launcher: asks the desktop's handler registry (xdg-mime on freedesktop systems)
// whether the scheme has a handler, and opens through QDesktopServices.
class DesktopUrlLauncher final : public PlatformUrlLauncher
{
public:
    QCoro::Task<bool> canLaunch(QUrl url) override;
    QCoro::Task<bool> launch(QUrl url) override;
};
