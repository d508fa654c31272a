/*
 * Captures review pages as images and writes them to the share folder as one PDF or a PNG. The PDF
 * path shows, settles and grabs each page in turn, then names the file, builds the document in
 * memory and writes it; the PNG path grabs only the current page. Both get their target from
 * pathInFolder and catch standard exceptions at the end, so the steps before report failure by
 * throwing.
 */
#include "review/screen_to_pdf.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "review/log_category.h"
#include "reports/pdf_report_document.h"
#include "reports/pdf_saver.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>

#include <stdexcept>

namespace {

QString filePart(const QString &text, int maxBytes)
{
    // The copy is needed because QString::replace edits in place.
    return sanitizeFileNameComponent(QString(text).replace(QLatin1Char(' '), QLatin1Char('_')), maxBytes);
}

} // namespace

ScreenToPDF::ScreenToPDF(Clock &clock, std::function<QString()> shareFolder)
    : m_clock(clock), m_folder(std::move(shareFolder))
{
}

QString ScreenToPDF::captureFileName(const QString &label, const QString &eventText,
                                     const std::optional<QString> &playerName, const QDateTime &startTime)
{
    // The date is read in the time's own zone, and day and month are unpadded: 5 March 2025 ends
    // the name in -532025.pdf.
    const QDate date = startTime.date();
    const QString tail = QLatin1Char('-') + QString::number(date.day()) + QString::number(date.month()) +
                         QString::number(date.year()) + QStringLiteral(".pdf");
    // The whole name keeps within the limit: each part before the date gets an equal share of it.
    const int count = eventText.isEmpty() ? 2 : 3;
    // The 1 taken off leaves room for the hyphens between parts. With a limit of 255, say, and an
    // 11-byte tail, three parts get 244 / 3 - 1 = 80 bytes each, and 240 + 2 + 11 = 253 fits.
    const int share = (PdfSaver::kMaxNameBytes - int(tail.toUtf8().size())) / count - 1;
    QStringList parts;
    parts << (playerName ? filePart(*playerName, share) : QStringLiteral("Player"));
    if (!eventText.isEmpty())
        parts << filePart(eventText, share);
    parts << filePart(label, share);
    return parts.join(QLatin1Char('-')) + tail;
}

QByteArray ScreenToPDF::captureDocument(const QList<QImage> &images)
{
    PdfReportDocument document(PdfPageSetup::portrait(0));
    for (const QImage &image : images) {
        // A square capture counts as portrait.
        const PdfPageSetup setup = image.width() > image.height() ? PdfPageSetup::landscape(0) : PdfPageSetup::portrait(0);
        document.newPage(setup);
        // The whole page (no margins): the picture is fitted and centred in it.
        const QSizeF page = QPageSize(QPageSize::A4).size(QPageSize::Point);
        // QPageSize gives A4 upright, so its sides are swapped to match a landscape page.
        const QSizeF box = setup.orientation == QPageLayout::Landscape ? page.transposed() : page;
        document.add(std::make_unique<PdfImage>(image, box));
    }
    return document.toBytes();
}

QString ScreenToPDF::pathInFolder(const QString &name) const
{
    const QString shareFolder = m_folder();
    const QDir folder(shareFolder);
    if (!folder.exists())
        throw std::runtime_error(("The share folder does not exist: " + shareFolder).toStdString());
    // filePath returns an absolute name unchanged and keeps any ".." in a relative one, hence the
    // check that follows. It compares canonical paths, so a share folder reached through a
    // symbolic link still matches.
    const QString path = folder.filePath(name);
    // The name is one component: the file must land directly in the share folder.
    if (QFileInfo(path).absoluteDir().canonicalPath() != QFileInfo(shareFolder).canonicalFilePath())
        throw std::runtime_error(("Refusing to write outside the share folder: " + name).toStdString());
    return path;
}

// The source is held by reference across the waits and must outlive the task, as must this object;
// the texts are taken by value so that they last as long as the coroutine.
QCoro::Task<std::optional<QString>> ScreenToPDF::captureAndSavePDF(PageCaptureSource &source, int pageCount, QString label,
                                                                    QString eventText, std::optional<QString> playerName,
                                                                    QDateTime startTime)
{
    try {
        QList<QImage> images;
        for (int index = 0; index < pageCount; ++index) {
            co_await source.animateToPage(index, kAnimationMs);
            co_await m_clock.sleep(kSettleMs);
            QImage image = co_await source.grab(kPixelRatio);
            // One unrendered page abandons the whole PDF, before the share folder is even asked
            // for.
            if (image.isNull())
                throw std::runtime_error(("Page " + QString::number(index + 1) + " could not be rendered").toStdString());
            images.append(std::move(image));
        }
        const QString path = pathInFolder(captureFileName(label, eventText, playerName, startTime));
        PdfSaver::writeWhole(path, captureDocument(images));
        co_return path;
    } catch (const std::exception &error) {
        qCWarning(lcReview).noquote() << "[ScreenToPDF] Error generating PDF:" << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ScreenToPDF::captureCurrentPageAsPng(PageCaptureSource &source)
{
    try {
        const QImage image = co_await source.grab(kPixelRatio);
        if (image.isNull())
            throw std::runtime_error("The page could not be rendered");
        // Encoding goes to memory first, so a failed encode leaves the previous PNG untouched.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            throw std::runtime_error("The page could not be encoded as PNG");
        const QString path = pathInFolder(QString::fromLatin1(kPngName));
        PdfSaver::writeWhole(path, png);
        co_return path;
    } catch (const std::exception &error) {
        qCWarning(lcReview).noquote() << "[ScreenToPDF] Error capturing PNG:" << error.what();
    }
    co_return std::nullopt;
}
