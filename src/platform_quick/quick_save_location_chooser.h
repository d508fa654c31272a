#pragma once

#include "platform/save_location_chooser.h"

#include <QPointer>

class QQmlEngine;

// The desktop's save dialog: the Qt Quick file dialog (native where the platform offers one),
// parented to the application's window. It never replaces a file silently: when the chosen file
// exists, a confirmation dialog of our own asks first (the same on every platform, so the user is
// asked exactly once). It opens on Cancel, which keeps the file and shows the save dialog again on
// the chosen name, for another one; Cancel there ends the save with nothing written.
class QuickSaveLocationChooser final : public SaveLocationChooser
{
public:
    explicit QuickSaveLocationChooser(QQmlEngine &engine);
    ~QuickSaveLocationChooser() override;

    QCoro::Task<std::optional<QString>> chooseSaveLocation(SaveLocationRequest request) override;

    // The dialog on show (the file dialog, then the replace confirmation), for tests.
    QObject *openDialog() const { return m_open; }

private:
    QQmlEngine &m_engine;
    QPointer<QObject> m_open;
};
