#pragma once

#include "platform/desktop_share_sheet.h"

#include <QPointer>

class QQmlEngine;

// The desktop share sheet's picker as a small Qt Quick window listing the four actions and
// "Cancel", parented to the application's window.
class QuickShareActionPicker final : public ShareActionPicker
{
public:
    explicit QuickShareActionPicker(QQmlEngine &engine);
    QCoro::Task<std::optional<DesktopShareAction>> pickAction(ShareContent content) override;

    // The window on show, for tests.
    QObject *openWindow() const { return m_open; }

private:
    QQmlEngine &m_engine;
    QPointer<QObject> m_open;
};
