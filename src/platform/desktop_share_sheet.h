#pragma once

#include "platform/share_sheet.h"

#include <optional>

class PlatformUrlLauncher;
class QClipboard;

// What a desktop offers in place of a phone's share sheet.
enum class DesktopShareAction {
    openFile,      // open the file in its default application
    showInFolder,  // open the folder that holds it
    copyPath,      // put the file's path on the clipboard
    mail,          // start a mail with the message, the subject and the file's path
};

// Asks the user which of the desktop actions to take; nullopt when the user dismissed the choice.
// The application's is the Qt Quick window of platform_quick (QuickShareActionPicker).
class ShareActionPicker
{
public:
    virtual ~ShareActionPicker() = default;
    virtual QCoro::Task<std::optional<DesktopShareAction>> pickAction(ShareContent content) = 0;
};

// The share facility of this desktop: the user picks an action and it is carried out through the
// link launcher and the clipboard. Each failure raises its own text.
class DesktopShareSheet final : public ShareSheet
{
public:
    // `clipboard` may be nullptr where the platform has none.
    DesktopShareSheet(ShareActionPicker &picker, PlatformUrlLauncher &launcher, QClipboard *clipboard);

    QCoro::Task<> share(ShareContent content) override;
    // Carries out one action without asking.
    QCoro::Task<> perform(DesktopShareAction action, ShareContent content);

    // The mail link: "mailto:?subject=<subject>&body=<text>, a blank line and the path".
    static QUrl mailUrl(const ShareContent &content);

private:
    ShareActionPicker &m_picker;
    PlatformUrlLauncher &m_launcher;
    QClipboard *m_clipboard;
};
