#pragma once

#include <QCoroTask>
#include <QString>

// Keeps the display awake while the application runs. On Linux this is the
// org.freedesktop.ScreenSaver Inhibit call on the session bus; where no session bus or no
// screen saver service answers, enabling fails with an error text and the caller goes on.
class WakeLock
{
public:
    // Empty on success, otherwise the reason it could not be enabled.
    static QCoro::Task<QString> enable();
    static void disable();
};
