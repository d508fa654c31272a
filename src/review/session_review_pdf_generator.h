#pragma once

#include "review/report_values.h"

#include <QByteArray>
#include <QCoroTask>

#include <optional>

class PdfSaver;

// The multi-page session report: the summary page (header, all shots on the face, group
// analysis, score card, series summary and the two progression charts), one series detail page
// for every three series, and the analysis page (distributions, heatmap, clock radar, endurance,
// timing and, with focus data, the focus summary). A4 portrait with 30-point margins. Content
// longer than a page (a long practice's series summary) continues on the following page.
class SessionReviewPdfGenerator
{
public:
    // Builds the report and saves it through `saver` under fileName(); completes with the saved
    // path, or nullopt when the user cancelled. Errors of building and saving reach the caller.
    // The document is built off the UI thread.
    static QCoro::Task<std::optional<QString>> generate(PdfSaver &saver, SessionReportInput input,
                                                        std::shared_ptr<ReportProgress> progress = nullptr);

    // The document's bytes; raises PdfDocumentError when it cannot be written.
    static QByteArray build(const SessionReportInput &input, ReportProgress *progress = nullptr);
    static QString fileName(const SessionReportInput &input);
};
