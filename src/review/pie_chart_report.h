#pragma once

#include "review/report_values.h"

#include <QByteArray>
#include <QCoroTask>

#include <optional>

class PdfSaver;

// The pie-chart analysis report of a reviewed session: one A4 page with a header band, the match
// summary, and the score and clock-position charts with their legends, 20-point margins.
class PieChartReport
{
public:
    // Builds the report and saves it through `saver` under fileName(); the saved path, or nullopt
    // when the user cancelled. Errors reach the caller.
    static QCoro::Task<std::optional<QString>> generate(PdfSaver &saver, SessionReportInput input,
                                                        std::shared_ptr<ReportProgress> progress = nullptr);

    static QByteArray build(const SessionReportInput &input, ReportProgress *progress = nullptr);
    static QString fileName(const SessionReportInput &input);

    // The counts of the report: every match shot with a score of 0 or more, by score (keys 0..10)
    // and by clock hour (keys 1..12). A shot with a negative score is in neither.
    static QMap<int, int> scoreCounts(const QList<Shot> &shots);
    static QMap<int, int> clockCounts(const QList<Shot> &shots);
};
