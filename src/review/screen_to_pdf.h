#pragma once

#include "review/page_capture_source.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Clock;

// Turns what the session review shows into files for sharing, in the user's private share folder
// (an owner-only folder under the temporary location): every page captured into one A4 PDF, or
// the page on show into "review_session_page.png". A failure of any step is written to the
// diagnostic log and gives nullopt.
class ScreenToPDF
{
public:
    // `shareFolder` gives the folder the files go to (see ensurePrivateTempFolder), asked for each
    // file, so that it is made only once a file is to be written there; it may raise.
    ScreenToPDF(Clock &clock, std::function<QString()> shareFolder);

    // Captures pages 0 .. pageCount - 1 one after the other (each animated to over 300 ms, then
    // 500 ms for it to finish drawing, then rendered at three times its size) into one page each:
    // A4 portrait, or landscape for a capture wider than tall, the picture fitted and centred
    // with no margins. The view stays on the last page. Completes with the file's path.
    QCoro::Task<std::optional<QString>> captureAndSavePDF(PageCaptureSource &source, int pageCount, QString label,
                                                          QString eventText, std::optional<QString> playerName,
                                                          QDateTime startTime);
    // Captures the page on show into "review_session_page.png", replacing the previous one.
    QCoro::Task<std::optional<QString>> captureCurrentPageAsPng(PageCaptureSource &source);

    // "<player>[-<event>]-<label>-<d><m><yyyy>.pdf": blanks become "_", "Player" without a name, no
    // event part for an empty event text; each part is made safe as a file name component and
    // shortened to an equal share, so that the whole name keeps within PdfSaver::kMaxNameBytes.
    static QString captureFileName(const QString &label, const QString &eventText,
                                   const std::optional<QString> &playerName, const QDateTime &startTime);
    // The capture document of `images`, one per page as above.
    static QByteArray captureDocument(const QList<QImage> &images);

    static constexpr int kAnimationMs = 300;
    static constexpr int kSettleMs = 500;
    static constexpr qreal kPixelRatio = 3.0;
    static inline const char *kPngName = "review_session_page.png";

private:
    QString pathInFolder(const QString &name) const;

    Clock &m_clock;
    std::function<QString()> m_folder;
};
