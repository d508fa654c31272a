/*
 * Presents a share as a choice of desktop actions and carries out the one picked. share() awaits
 * the picker, then passes the content to perform(), which works through the URL launcher or the
 * clipboard and raises ShareSheetError when its step fails. A dismissed choice is logged and ends
 * normally, so it does not count as an error.
 */
#include "platform/desktop_share_sheet.h"

#include "platform/log_category.h"
#include "platform/url_launcher.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

DesktopShareSheet::DesktopShareSheet(ShareActionPicker &picker, PlatformUrlLauncher &launcher, QClipboard *clipboard)
    : m_picker(picker), m_launcher(launcher), m_clipboard(clipboard)
{
}

QUrl DesktopShareSheet::mailUrl(const ShareContent &content)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), content.subject);
    QString body = content.text;
    if (!body.isEmpty())
        body += QStringLiteral("\n\n");
    body += QDir::toNativeSeparators(content.filePath);
    query.addQueryItem(QStringLiteral("body"), body);
    url.setQuery(query);
    return url;
}

QCoro::Task<> DesktopShareSheet::share(ShareContent content)
{
    // The picker gets a copy, because the content is still needed for perform() afterwards.
    const std::optional<DesktopShareAction> action = co_await m_picker.pickAction(content);
    if (!action) {
        qCInfo(lcPlatform) << "Share dismissed";
        co_return;
    }
    co_await perform(*action, std::move(content));
}

QCoro::Task<> DesktopShareSheet::perform(DesktopShareAction action, ShareContent content)
{
    const QFileInfo file(content.filePath);
    switch (action) {
    case DesktopShareAction::openFile:
        if (!co_await m_launcher.launch(QUrl::fromLocalFile(file.absoluteFilePath())))
            throw ShareSheetError(("No application could open " + file.fileName()).toStdString());
        co_return;
    case DesktopShareAction::showInFolder:
        // absolutePath() drops the file name, so /home/a/r.pdf opens /home/a.
        if (!co_await m_launcher.launch(QUrl::fromLocalFile(file.absolutePath())))
            throw ShareSheetError(("Could not open the folder " + QDir::toNativeSeparators(file.absolutePath())).toStdString());
        co_return;
    case DesktopShareAction::copyPath:
        if (!m_clipboard)
            throw ShareSheetError("The clipboard is not available");
        m_clipboard->setText(QDir::toNativeSeparators(file.absoluteFilePath()));
        co_return;
    case DesktopShareAction::mail: {
        const QUrl url = mailUrl(content);
        // Asked before launching so that a missing mail application and one that fails to start
        // give different messages.
        if (!co_await m_launcher.canLaunch(url))
            throw ShareSheetError("No mail application is set up");
        if (!co_await m_launcher.launch(url))
            throw ShareSheetError("The mail application could not be started");
        co_return;
    }
    }
}
