#pragma once

#include "review/csv_export.h"
#include "review/page_capture_source.h"
#include "review/report_values.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clock;
class PdfSaver;
class TimerHandle;
class ScreenToPDF;
class SocialMediaShare;

// The session review's actions that make something leave the application: the CSV file, the
// multi-page, single-page and pie-chart reports and the share of the review's pages. Each action shows a
// "please wait" notice, does its work and tells how it went in a notice; once the review is closed
// (this object gone) an action still running shows nothing more. A cancelled save dialog is told
// as a cancel, never as a success.
class OneShowing;

class ReviewExports : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the session review")

    // The "Share to" dialog is asked for: the view shows it and answers with chooseShareTarget or
    // dismissShareDialog.
    Q_PROPERTY(bool shareDialogOpen READ shareDialogOpen NOTIFY shareDialogOpenChanged)
    // The dialog's entries in order: {icon (a name of the UI foundation's Icons), label, choice}.
    Q_PROPERTY(QVariantList shareEntries READ shareEntries CONSTANT)
    // A report is being made: how far it has come (0..1) and its text ("Generating PDF... 40%");
    // cancelReports stops it.
    Q_PROPERTY(bool busy READ busy NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    // Where the last CSV export was saved, while its "CSV Export Successful" dialog is to show
    // (empty otherwise); dismissCsvSaved closes it.
    Q_PROPERTY(QString csvSavedPath READ csvSavedPath NOTIFY csvSavedPathChanged)

public:
    static constexpr int kProgressPollMs = 100;

    enum class NoticeTone { Error, Success, Warning };
    Q_ENUM(NoticeTone)
    enum class ShareChoice { General, WhatsApp, Facebook, Instagram, Image };
    Q_ENUM(ShareChoice)

    // Collaborators from the composition root; they outlive every review.
    struct Services
    {
        PdfSaver *saver = nullptr;
        ScreenToPDF *screenToPdf = nullptr;
        SocialMediaShare *share = nullptr;
        Clock *clock = nullptr; // paces the capture of the review's pages
    };

    // What a review needs to make its exports: the services and the reports' footer web address
    // (from the settings; none is built in).
    struct Setup
    {
        Services services;
        QString webAddress;
    };

    // What the actions read of the review: the report values (with the footer's web address), the
    // player's compact event label ("" without a player), the number of review pages and the CSV
    // file's header values.
    struct Values
    {
        SessionReportInput report;
        QString eventText;
        int totalPages = 0;
        CsvMatchInfo csv;
    };

    ReviewExports(Values values, Services services, QObject *parent = nullptr);
    ~ReviewExports() override;

    // The review's paged view, which the share captures; set by the view once it is shown.
    void setCaptureSource(PageCaptureSource *source) { m_pages = source; }
    // The same from the view: `region` is the item whose pixels are captured, `pageView` the view
    // with the `currentIndex` the capture moves.
    Q_INVOKABLE void attachPages(QQuickItem *region, QObject *pageView);

    Q_INVOKABLE void exportCSV();
    Q_INVOKABLE void dismissCsvSaved();
    Q_INVOKABLE void exportPDF();
    Q_INVOKABLE void exportSinglePagePDF();
    Q_INVOKABLE void exportPieChartPDF();
    Q_INVOKABLE void shareMatchReport();
    Q_INVOKABLE void chooseShareTarget(int choice);
    Q_INVOKABLE void dismissShareDialog();
    // Stops the reports being made: each ends as a cancelled export, with nothing written.
    Q_INVOKABLE void cancelReports();

    // The same actions as tasks that complete when the action is done.
    QCoro::Task<> runExportCsv();
    QCoro::Task<> runExportPdf();
    QCoro::Task<> runExportSinglePagePdf();
    QCoro::Task<> runExportPieChartPdf();
    QCoro::Task<> runShare();

    bool shareDialogOpen() const { return m_shareDialogOpen; }
    QString csvSavedPath() const { return m_csvSavedPath; }
    bool busy() const { return !m_reports.isEmpty(); }
    double progress() const { return m_shownProgress; }
    QString progressText() const;
    QVariantList shareEntries() const;

    // "<name>'s [<event> ]<label> session on <d/m/yyyy>", or the general line without a player.
    QString shareMessage() const;
    // The last part of a path, after its last "/" and then after its last "\".
    static QString savedFileName(const QString &path);

signals:
    // `untilNext`: a "please wait" notice, shown only until the work's outcome replaces it.
    void notice(const QString &text, ReviewExports::NoticeTone tone, bool untilNext);
    void shareDialogOpenChanged();
    void progressChanged();
    void csvSavedPathChanged();

private:
    using Generate = QCoro::Task<std::optional<QString>> (*)(PdfSaver &, SessionReportInput, std::shared_ptr<ReportProgress>);
    static QCoro::Task<> runReport(QPointer<ReviewExports> self, Services services, SessionReportInput input, Generate generate,
                                   QString wait, QString saved, QString cancelled, QString failed);
    // A report begins or ends; while any runs, its progress is read every kProgressPollMs.
    void reportStarted(std::shared_ptr<ReportProgress> progress);
    void reportEnded(const std::shared_ptr<ReportProgress> &progress);
    void readProgress();
    static QCoro::Task<> runShareTask(QPointer<ReviewExports> self);
    static QCoro::Task<> runCsvTask(QPointer<ReviewExports> self);
    void closeShareDialog(int choice);
    void tell(const QString &text, NoticeTone tone);
    void tellWaiting(const QString &text);

    Values m_values;
    Services m_services;
    std::unique_ptr<PageCaptureSource> m_ownPages;
    PageCaptureSource *m_pages = nullptr;
    bool m_shareDialogOpen = false;
    QString m_csvSavedPath;
    // The share dialog's showing that a share waits on, while it is open.
    OneShowing *m_shareShowing = nullptr;
    // The reports being made, the latest last, and the progress shown of the latest.
    QList<std::shared_ptr<ReportProgress>> m_reports;
    std::unique_ptr<TimerHandle> m_progressPoll;
    double m_shownProgress = 0.0;
};
