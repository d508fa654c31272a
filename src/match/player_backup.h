#pragma once

#include <QCoroTask>

// The automatic player backup (subsystem 17), run when the application goes to the background.
// Does nothing by default.
class PlayerBackup
{
public:
    virtual ~PlayerBackup() = default;

    // Backs every player up unless the last backup is recent. Errors are the caller's to ignore.
    virtual QCoro::Task<> triggerBackupIfNeeded() { co_return; }

    static PlayerBackup &none();
};
