/*
 * Runs a review's exports and its share as coroutines that report back through notices. The three
 * PDF reports differ only in generator and texts and go through runReport, while the CSV export
 * and the share have tasks of their own. Each task holds the object through a QPointer and tests
 * it after a wait, since the review may be closed meanwhile. Running reports share one list and
 * one poll timer, which drive busy, progress and progressText. The share opens a dialog, waits for
 * the answer that closeShareDialog delivers, then captures the pages and passes them on.
 */
#include "review/review_exports.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/one_showing.h"
#include "data/write_fault.h"
#include "reports/pdf_saver.h"
#include "review/pie_chart_report.h"
#include "review/quick_page_capture.h"
#include "review/screen_to_pdf.h"
#include "review/session_resume_state.h"
#include "review/session_review_pdf_generator.h"
#include "review/single_page_pdf_generator.h"
#include "review/social_media_share.h"


#include <stdexcept>
#include <utility>

// The session screens show both kinds of notice through one notice view, by the same tone numbers.
static_assert(int(ReviewExports::NoticeTone::Error) == int(SessionResumeState::NoticeTone::Error)
              && int(ReviewExports::NoticeTone::Success) == int(SessionResumeState::NoticeTone::Success)
              && int(ReviewExports::NoticeTone::Warning) == int(SessionResumeState::NoticeTone::Warning));

namespace {

// How an error reads in a notice: what failed and, in plain words, why; the error's own text
// (its class name among it) goes to the log.
QString errorNotice(const QString &prefix, std::exception_ptr error)
{
    AppLogger::logError(prefix + GuardedZone::errorText(error), QStringLiteral("ReviewExports"));
    return prefix + plainErrorText(error);
}

} // namespace

// The values are this object's own copy; the services are plain pointers that it does not own.
ReviewExports::ReviewExports(Values values, Services services, QObject *parent)
    : QObject(parent), m_values(std::move(values)), m_services(services)
{
}

ReviewExports::~ReviewExports()
{
    // A report still being made goes on to its save; its task no longer tells anything.
    if (m_progressPoll)
        m_progressPoll->cancel();
    // A share still waiting for the dialog ends without a choice.
    if (OneShowing *showing = std::exchange(m_shareShowing, nullptr))
        showing->end(-1);
}

// Without a region, view or clock nothing changes, and a capture source set earlier stays in use.
void ReviewExports::attachPages(QQuickItem *region, QObject *pageView)
{
    if (!region || !pageView || !m_services.clock)
        return;
    // Replacing the owned source destroys the previous one, so m_pages must be moved to the new
    // one right away.
    m_ownPages = std::make_unique<QuickPageCapture>(region, pageView, *m_services.clock);
    m_pages = m_ownPages.get();
}

void ReviewExports::tell(const QString &text, NoticeTone tone)
{
    emit notice(text, tone, false);
}

void ReviewExports::tellWaiting(const QString &text)
{
    emit notice(text, NoticeTone::Success, true);
}

QString ReviewExports::savedFileName(const QString &path)
{
    // When no separator is found lastIndexOf gives -1, and the added 1 makes that 0, which keeps
    // the whole text. "C:\out\a.pdf" passes this line unchanged and the next one cuts it to
    // "a.pdf".
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString ReviewExports::shareMessage() const
{
    const SessionReportInput &report = m_values.report;
    if (!report.player)
        return QStringLiteral("Check out my shooting session results!");
    // The event text brings its own blank, so leaving it out does not leave two blanks in a row.
    QString message = report.player->name + QStringLiteral("'s ");
    if (!m_values.eventText.isEmpty())
        message += m_values.eventText + QLatin1Char(' ');
    return message + report.label + QStringLiteral(" session on ") + ReportTexts::reviewDate(report.startTime);
}

QVariantList ReviewExports::shareEntries() const
{
    // The choice travels to the view as a plain int and comes back in that form through
    // chooseShareTarget.
    const auto entry = [](const char *icon, const char *label, ShareChoice choice) {
        return QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("choice"), int(choice)}};
    };
    // The icons by their names in the UI foundation's icon table.
    return {entry("share", "General Share", ShareChoice::General), entry("chat", "WhatsApp", ShareChoice::WhatsApp),
            entry("facebook", "Facebook", ShareChoice::Facebook), entry("photoCamera", "Instagram", ShareChoice::Instagram),
            entry("image", "Share as Image", ShareChoice::Image)};
}

void ReviewExports::exportCSV()
{
    GuardedZone::spawn(runExportCsv());
}

void ReviewExports::dismissCsvSaved()
{
    if (m_csvSavedPath.isEmpty())
        return;
    m_csvSavedPath.clear();
    emit csvSavedPathChanged();
}

QCoro::Task<> ReviewExports::runExportCsv()
{
    return runCsvTask(this);
}

// Static with a QPointer, because a member coroutine would go on using `this` after the review is
// gone. Up to the first co_await the pointer is used untested, as no wait has yet given the object
// time to go.
QCoro::Task<> ReviewExports::runCsvTask(QPointer<ReviewExports> self)
{
    self->tellWaiting(QStringLiteral("Generating CSV export, please wait..."));
    // Copied before the wait, so the text and name are made from values that do not hang on this
    // object.
    const Values values = self->m_values;
    PdfSaver *saver = self->m_services.saver;
    std::optional<QString> path;
    try {
        // Thrown inside the try so that a missing saver ends in the same error notice as a failed
        // save.
        if (!saver)
            throw std::runtime_error("no save step");
        const QString text = CsvExport::generateCsvContent(values.report.series, values.report.startTime, values.csv);
        const QString name = CsvExport::fileName(values.report.startTime, values.report.label, values.eventText,
                                                 values.report.player ? values.report.player->name : QString());
        // The PDF saver writes the CSV too; these options give its dialog the CSV title, type and
        // extension.
        path = co_await saver->save(CsvExport::fileBytes(text), name,
                                    {.title = QStringLiteral("Export CSV"), .typeLabel = QStringLiteral("CSV"),
                                     .extension = QStringLiteral("csv")});
    } catch (...) {
        if (self)
            self->tell(errorNotice(QStringLiteral("Error exporting CSV: "), std::current_exception()), NoticeTone::Error);
        co_return;
    }
    if (!self)
        co_return;
    // A cancelled dialog wrote nothing and is no failure.
    if (!path) {
        self->tell(QStringLiteral("CSV export cancelled"), NoticeTone::Warning);
        co_return;
    }
    // A path that is not empty is what opens the "saved" dialog, so it is set only after a save
    // that gave one.
    self->m_csvSavedPath = *path;
    emit self->csvSavedPathChanged();
    self->tell(QStringLiteral("CSV exported successfully!"), NoticeTone::Success);
}

void ReviewExports::exportPDF()
{
    GuardedZone::spawn(runExportPdf());
}

void ReviewExports::exportSinglePagePDF()
{
    GuardedZone::spawn(runExportSinglePagePdf());
}

void ReviewExports::exportPieChartPDF()
{
    GuardedZone::spawn(runExportPieChartPdf());
}

void ReviewExports::shareMatchReport()
{
    GuardedZone::spawn(runShare());
}

// Not a coroutine itself: it copies the services and report values into runReport's parameters and
// returns that task, so nothing later reads them through `this`.
QCoro::Task<> ReviewExports::runExportPdf()
{
    return runReport(this, m_services, m_values.report, &SessionReviewPdfGenerator::generate,
                     QStringLiteral("Generating PDF, please wait..."), QStringLiteral("PDF saved: %1"),
                     QStringLiteral("PDF export cancelled"), QStringLiteral("Error generating PDF: "));
}

QCoro::Task<> ReviewExports::runExportSinglePagePdf()
{
    return runReport(this, m_services, m_values.report, &SinglePagePdfGenerator::showPdfPreview,
                     QStringLiteral("Generating single-page PDF, please wait..."),
                     QStringLiteral("Single-page PDF generated successfully!"), QStringLiteral("Single-page PDF export cancelled"),
                     QStringLiteral("Error generating single-page PDF: "));
}

QCoro::Task<> ReviewExports::runExportPieChartPdf()
{
    return runReport(this, m_services, m_values.report, &PieChartReport::generate,
                     QStringLiteral("Generating pie chart analysis PDF, please wait..."),
                     QStringLiteral("Pie chart analysis PDF generated successfully!"),
                     QStringLiteral("Pie chart analysis PDF export cancelled"), QStringLiteral("Error generating pie chart PDF: "));
}

// Shared course of the PDF reports: announce, register the progress, generate, unregister, tell
// the outcome. The texts are taken by value because they must survive the wait.
QCoro::Task<> ReviewExports::runReport(QPointer<ReviewExports> self, Services services, SessionReportInput input,
                                       Generate generate, QString wait, QString saved, QString cancelled, QString failed)
{
    self->tellWaiting(wait);
    const auto progress = std::make_shared<ReportProgress>();
    // Registered before generating, so that busy and cancelReports cover the report from its
    // start.
    self->reportStarted(progress);
    std::optional<QString> path;
    try {
        auto generating = generate(*services.saver, std::move(input), progress);
        path = co_await std::move(generating);
    } catch (...) {
        // With the review closed there is neither a list to clean up nor anyone to tell. Otherwise
        // the report leaves the list first, so busy is already up to date when the notice appears.
        if (self) {
            self->reportEnded(progress);
            self->tell(errorNotice(failed, std::current_exception()), NoticeTone::Error);
        }
        co_return;
    }
    if (!self)
        co_return;
    self->reportEnded(progress);
    // No path means a cancel, not an error. Only a text with a "%1" gets the file name: "PDF
    // saved: %1" becomes "PDF saved: a.pdf", and the other texts are shown as they are.
    if (!path)
        self->tell(cancelled, NoticeTone::Warning);
    else
        self->tell(saved.contains(QLatin1String("%1")) ? saved.arg(savedFileName(*path)) : saved, NoticeTone::Success);
}

void ReviewExports::reportStarted(std::shared_ptr<ReportProgress> progress)
{
    m_reports.append(std::move(progress));
    // The newest report is the one shown, so the display starts again at 0 even if an older one is
    // further on.
    m_shownProgress = 0.0;
    // One timer serves all running reports. Its callback captures `this`, which is why the
    // destructor cancels it.
    if (!m_progressPoll) {
        Clock &clock = m_services.clock ? *m_services.clock : Clock::instance();
        m_progressPoll = clock.periodic(kProgressPollMs, [this] { readProgress(); });
    }
    emit progressChanged();
}

void ReviewExports::reportEnded(const std::shared_ptr<ReportProgress> &progress)
{
    // Removed by identity, so reports may end in any order. If the latest ends at 0.2 while an
    // older one stands at 0.8, the shown progress moves to 0.8.
    m_reports.removeOne(progress);
    if (m_reports.isEmpty() && m_progressPoll) {
        m_progressPoll->cancel();
        m_progressPoll.reset();
    }
    readProgress();
    // Sent even if readProgress has just sent it: that call is silent when the number is
    // unchanged, yet busy and the text may have changed.
    emit progressChanged();
}

void ReviewExports::readProgress()
{
    const double now = m_reports.isEmpty() ? 0.0 : m_reports.last()->fraction();
    // The poll fires far more often than steps may complete, so bindings are woken only when the
    // number has moved.
    if (now == m_shownProgress)
        return;
    m_shownProgress = now;
    emit progressChanged();
}

QString ReviewExports::progressText() const
{
    if (m_reports.isEmpty())
        return QString();
    // Two of five steps give 0.4, shown as "40%"; the last percent sign is plain text, not a
    // marker.
    return QStringLiteral("Generating PDF... %1%").arg(qRound(100 * m_shownProgress));
}

// Only sets flags. Each report stays in the list, and busy stays true, until its build notices the
// cancel and its task reaches reportEnded.
void ReviewExports::cancelReports()
{
    for (const std::shared_ptr<ReportProgress> &report : std::as_const(m_reports))
        report->cancel();
}

QCoro::Task<> ReviewExports::runShare()
{
    return runShareTask(this);
}

void ReviewExports::chooseShareTarget(int choice)
{
    // The range test relies on General being the first and Image the last of ShareChoice. A number
    // outside it is ignored and the dialog stays open.
    if (choice >= int(ShareChoice::General) && choice <= int(ShareChoice::Image))
        closeShareDialog(choice);
}

void ReviewExports::dismissShareDialog()
{
    closeShareDialog(-1);
}

// The one way the dialog closes while the review lives: by a choice, a dismissal (-1) or a newer
// share (-1).
void ReviewExports::closeShareDialog(int choice)
{
    if (!m_shareDialogOpen)
        return;
    // Cleared before the signal, so a view that answers the change with dismissShareDialog is
    // turned away by the test above.
    m_shareDialogOpen = false;
    emit shareDialogOpenChanged();
    // The member is emptied before the showing ends, so a share woken by it finds no old showing
    // here and none is ended twice.
    if (OneShowing *showing = std::exchange(m_shareShowing, nullptr))
        showing->end(choice);
}

QCoro::Task<> ReviewExports::runShareTask(QPointer<ReviewExports> self)
{
    self->tellWaiting(QStringLiteral("Preparing to share, please wait..."));
    // A second share replaces the first: the earlier task is woken with -1 and stops without
    // sharing.
    if (self->m_shareDialogOpen)
        self->closeShareDialog(-1);
    // The wait is on this showing's own end, never on the dialog's signal: a dialog ended and
    // shown again before the wait was handed its end would otherwise wake it twice.
    self->m_shareShowing = new OneShowing(self.data());
    // The wait is taken before the dialog is announced, because a view may answer while the signal
    // is still being delivered.
    auto answering = self->m_shareShowing->ended();
    self->m_shareDialogOpen = true;
    emit self->shareDialogOpenChanged();
    const std::any reply = co_await std::move(answering);
    // A reply without a value counts as -1, the same as a dismissed dialog.
    const int answer = reply.has_value() ? OneShowing::resultAs<int>(reply) : -1;
    if (!self || answer < 0)
        co_return;

    const ShareChoice choice = ShareChoice(answer);
    // Services, message and values are copied while the object is known to exist; the captures
    // below wait again, and it may go during them.
    const Services services = self->m_services;
    const QString message = self->shareMessage();
    const Values values = self->m_values;
    PageCaptureSource *pages = self->m_pages;
    try {
        // The throws in this block are caught at its end and shown as an "Error sharing" notice.
        if (!pages)
            throw std::runtime_error("Failed to capture the review: it is not shown");
        if (!services.screenToPdf || !services.share)
            throw std::runtime_error("Sharing is not available: there is no private folder for shared files");
        // An image share captures just the page on show; the other choices capture all pages into
        // one PDF.
        if (choice == ShareChoice::Image) {
            auto capturing = services.screenToPdf->captureCurrentPageAsPng(*pages);
            const std::optional<QString> image = co_await std::move(capturing);
            if (!image)
                throw std::runtime_error("Failed to capture image");
            // If the review was closed during the capture, the finished image is not shared any
            // more.
            if (!self)
                co_return;
            auto sharing = services.share->shareImage(*image, message);
            co_await std::move(sharing);
            co_return;
        }
        const std::optional<QString> playerName = values.report.player ? std::optional<QString>(values.report.player->name) : std::nullopt;
        auto capturing = services.screenToPdf->captureAndSavePDF(*pages, values.totalPages, values.report.label, values.eventText,
                                                                 playerName, values.report.startTime);
        const std::optional<QString> document = co_await std::move(capturing);
        if (!document)
            throw std::runtime_error("Failed to generate PDF");
        if (!self)
            co_return;
        // The lambda is called on the spot and only picks the task, so its references stay valid
        // in this coroutine. Instagram is given no message, and General falls to the default, the
        // system share.
        QCoro::Task<> sharing = [&]() {
            switch (choice) {
            case ShareChoice::WhatsApp: return services.share->shareToWhatsApp(*document, message);
            case ShareChoice::Facebook: return services.share->shareToFacebook(*document, message);
            case ShareChoice::Instagram: return services.share->shareToInstagram(*document);
            default: return services.share->shareViaSystem(*document, message);
            }
        }();
        co_await std::move(sharing);
    } catch (...) {
        // Only a failure is told here; a share that goes through ends without a notice from this
        // task.
        if (self)
            self->tell(errorNotice(QStringLiteral("Error sharing: "), std::current_exception()), NoticeTone::Error);
    }
}
