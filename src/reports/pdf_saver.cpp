/*
 * Puts finished bytes into a file the user picks. The two-argument save fills in the PDF dialog
 * texts and hands over to the three-argument one, which cleans the suggested name, waits for the
 * dialog and passes the chosen path to writeWhole. Cancelling ends the task before the disk is
 * touched.
 */
#include "reports/pdf_saver.h"

#include "core/text_format.h"
#include "platform/user_folders.h"
#include "reports/log_category.h"

#include <QFileInfo>
#include <QSaveFile>

PdfSaver::PdfSaver(SaveLocationChooser &chooser, QProcessEnvironment environment)
    : m_chooser(chooser), m_environment(std::move(environment))
{
}

QString PdfSaver::safeFileName(const QString &fileName)
{
    // A dot starts an extension when it is not the first character and at most four characters
    // follow it. "report.pdf" has 10 - 6 = 4 and splits; "notes.backup" has 12 - 5 = 7 and stays
    // whole as the stem.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && fileName.size() - dot <= 5;
    const QString extension = hasExtension ? QLatin1Char('.') + sanitizeFileNameComponent(fileName.mid(dot + 1), 4) : QString();
    const QString stem = hasExtension ? fileName.left(dot) : fileName;
    return sanitizeFileNameComponent(stem, kMaxNameBytes - int(extension.toUtf8().size())) + extension;
}

void PdfSaver::writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PdfSaveError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()).toStdString());
    if (file.write(bytes) != bytes.size()) {
        // Read before cancelWriting, so the message gives the reason of the failed write.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw PdfSaveError(QStringLiteral("Could not write %1: %2").arg(path, reason).toStdString());
    }
    if (!file.commit())
        throw PdfSaveError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()).toStdString());
}

QCoro::Task<std::optional<QString>> PdfSaver::save(QByteArray bytes, QString fileName)
{
    return save(std::move(bytes), std::move(fileName),
                Kind{.title = QString::fromLatin1(kDialogTitle), .typeLabel = QStringLiteral("PDF"), .extension = QStringLiteral("pdf")});
}

QCoro::Task<std::optional<QString>> PdfSaver::save(QByteArray bytes, QString fileName, Kind kind)
{
    SaveLocationRequest request;
    request.title = kind.title;
    request.suggestedName = safeFileName(fileName);
    request.initialFolder = downloadsFolderFromEnvironment(m_environment).value_or(QString());
    request.typeLabel = kind.typeLabel;
    request.extension = kind.extension;
    request.confirmOverwrite = true;

    // The bytes and kind are by-value parameters, so the coroutine keeps its own copies while the
    // dialog is open.
    const std::optional<QString> path = co_await m_chooser.chooseSaveLocation(request);
    if (!path)
        co_return std::nullopt;
    writeWhole(*path, bytes);
    qCInfo(lcReports).noquote() << kind.typeLabel << "saved to:" << *path;
    co_return path;
}
