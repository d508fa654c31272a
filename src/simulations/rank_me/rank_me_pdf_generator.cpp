/*
 * Renders a finished ranking result as a PDF list and passes it to the save step. The result
 * already carries ranked entries, so build only turns them into text, in the order given.
 * shareRankMePdf does that on a worker thread and continues to naming and saving once the bytes
 * are ready.
 */
#include "simulations/rank_me/rank_me_pdf_generator.h"

#include "core/pending_work.h"
#include "reports/pdf_saver.h"
#include "simulations/shared/qualification_list_report.h"
#include "simulations/shared/score_text.h"
#include "simulations/shared/simulation_report_frame.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

QByteArray RankMePdfGenerator::build(const RankMeResult &result, const QDate &today)
{
    const QualificationListReport::Heading heading{
        QStringLiteral("Zuda Ra \u2014 ") + result.difficultyLevel + QStringLiteral(" Tier"), result.eventName,
        QStringLiteral("Rank #%1 of %2").arg(result.userRank).arg(result.totalAthletes), SimulationReportFrame::dateText(today),
        QStringLiteral("Qualification Results")};
    QList<QualificationListReport::Row> rows;
    for (const RankMeEntry &e : result.entries) {
        QStringList series;
        // The air pistol flag picks the number form here, in the place where the championship
        // report passes its integer-scoring flag.
        for (double s : e.series)
            series << simulationScoreText(s, result.isAirPistol);
        // The qualifier text is empty for every row, whatever its rank.
        rows << QualificationListReport::Row{QString::number(e.rank), e.name, e.country, series, e.totalDisplay, QString(), e.isUser};
    }
    return QualificationListReport::build(heading, rows, false, today);
}

QString RankMePdfGenerator::fileName(const RankMeResult &result)
{
    return SimulationReportFrame::fileName(QStringLiteral("RankMe_"), result.difficultyLevel + QLatin1Char('_') + result.eventName);
}

QCoro::Task<> RankMePdfGenerator::shareRankMePdf(RankMeResult result, PdfSaver &saver, QDate today)
{
    // Works on its own copy of the result, as it runs on another thread.
    auto building = QtConcurrent::run([result, today] { return build(result, today); });
    const QByteArray bytes = co_await PendingWork::awaited(std::move(building));
    auto saving = saver.save(bytes, fileName(result));
    co_await std::move(saving);
}
