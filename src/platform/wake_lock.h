#pragma once

#include <QCoroTask>
#include <QString>

// Keeps the display awake while the application runs. On Linux this is the
// org.freedesktop.ScreenSaver Inhibit call on the session bus; where no session bus or no
// screen saver service answers, enabling fails with an error text and the caller goes on.
// The request runs on a worker thread: connecting to the session bus (which may first try to
// launch one) and asking the service block for tens of milliseconds, which the UI thread spends
// on the start instead.
class WakeLock
{
public:
    // Empty on success, otherwise the reason it could not be enabled. A request already under way
    // is shared, not repeated.
    static QCoro::Task<QString> enable();
    // Releases the lock; a request still under way releases it as soon as it is granted.
    static void disable();
};
