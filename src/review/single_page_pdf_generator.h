#pragma once

#include "review/report_values.h"

#include <QByteArray>
#include <QCoroTask>

#include <optional>

class PdfSaver;

// The single-page session report: header, the whole target with every match shot, the summary
// cards and a breakdown of every series with a small picture and its shots five to a row, on one
// A4 page with 20-point margins. A breakdown taller than the page is drawn smaller, down to a
// limit; the series beyond that are left out and counted in a closing "+N more" line.
class SinglePagePdfGenerator
{
public:
    // Builds the report and saves it through `saver`; completes with the saved path, or nullopt
    // when the user cancelled the save dialog. Errors reach the caller.
    static QCoro::Task<std::optional<QString>> showPdfPreview(PdfSaver &saver, SessionReportInput input,
                                                              std::shared_ptr<ReportProgress> progress = nullptr);

    static QByteArray build(const SessionReportInput &input, ReportProgress *progress = nullptr);
    static QString fileName(const SessionReportInput &input);

    // The smallest scale the series breakdown is drawn at before series are left out.
    static constexpr double kMinimumScale = 0.6;
};
