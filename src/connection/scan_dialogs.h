#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// A target chosen in a scan dialog.
struct ScanChoice
{
    QString address;
    int port = 0;
};

// The scan dialogs of target discovery as the screen opens them: the manual scan and the automatic
// scan that recovery shows last. Each completes with the chosen target, or none when closed
// without a choice. The default closes both at once without one.
class ScanDialogs
{
public:
    virtual ~ScanDialogs() = default;

    virtual QCoro::Task<std::optional<ScanChoice>> show() { co_return std::nullopt; }
    virtual QCoro::Task<std::optional<ScanChoice>> showAutoScan(QString message)
    {
        (void)message;
        co_return std::nullopt;
    }
    // The automatic scan's reason no longer holds (something answers at the address it names):
    // it closes without a choice, unless the operator is at work in it.
    virtual void closeAutoScan() {}

    static ScanDialogs &none();
};
