#pragma once

#include "platform/share_sheet.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

#include <functional>

class QQuickItem;

// How a certificate leaves the application as a picture: the view captured, the PNG written whole
// (a QSaveFile: a failed write leaves no half picture) into this user's private temporary folder,
// and handed to the share facility.
class CertificateSharing
{
public:
    // `privateFolder` answers the per-user temporary folder (0700), raising when there is none;
    // `picturesFolder` where the user keeps pictures (by default the platform's Pictures folder,
    // or the home folder where there is none).
    CertificateSharing(ShareSheet &sheet, std::function<QString()> privateFolder,
                       std::function<QString()> picturesFolder = {});

    // The item's pixels at `pixelRatio` image pixels per logical pixel; raises when nothing can
    // be captured.
    static QCoro::Task<QImage> capture(QQuickItem *region, qreal pixelRatio);
    // Writes `image` as PNG to `path`, whole or not at all; raises with the reason.
    static void writePng(const QImage &image, const QString &path);
    // Writes `image` as PNG into `folder` under `name` ("x.png"), or "x_2.png", "x_3.png", ...
    // where that name is taken: a file there is never replaced. The name is taken by creating the
    // file exclusively, so a file that appears meanwhile is not replaced either. Whole or not at
    // all; gives the path written, raises with the reason.
    static QString writeNewPng(const QImage &image, const QString &folder, const QString &name);
    // `name` in the private folder.
    QString privatePath(const QString &name) const;
    QString privateFolder() const { return m_privateFolder(); }
    QString picturesFolder() const { return m_picturesFolder(); }
    // Hands the file on; raises ShareSheetError when the facility could not.
    QCoro::Task<> share(ShareContent content);

private:
    ShareSheet &m_sheet;
    std::function<QString()> m_privateFolder;
    std::function<QString()> m_picturesFolder;
};
