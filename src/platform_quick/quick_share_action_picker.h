#pragma once

#include "platform/desktop_share_sheet.h"

#include <QPointer>

class QQuickWindow;

class QQmlEngine;

// The desktop share sheet's picker as a dialog inside the application's window, in the view kit's
// look like every other choice: the title "Share", the file's name, the four actions and "Cancel".
// It opens with the keyboard on its first action; Escape, a press outside or "Cancel" dismiss it,
// and the focus goes back, marked, to the control that asked.
class QuickShareActionPicker final : public ShareActionPicker
{
public:
    explicit QuickShareActionPicker(QQmlEngine &engine);
    ~QuickShareActionPicker() override;
    QCoro::Task<std::optional<DesktopShareAction>> pickAction(ShareContent content) override;

    // The dialog on show (a Qt Quick popup), for tests.
    QObject *openDialog() const { return m_open; }

private:
    // The window's dialog, made on its first use and kept (a child of the window's content): it
    // lives on after an answer while it closes and gives the focus back.
    QObject *dialogIn(QQuickWindow &window);

    QQmlEngine &m_engine;
    QPointer<QObject> m_dialog;
    QPointer<QObject> m_open;
};
