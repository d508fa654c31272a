/*
 * Renders a finished championship result and its leaderboard rows as a PDF list and passes it to
 * the save step. shareQualificationPdf runs build on a worker thread, waits for the bytes, then
 * names and saves the file. build works only from its arguments, the date included, so it touches
 * no shared state.
 */
#include "simulations/championship_sim/championship_pdf_generator.h"

#include "core/pending_work.h"
#include "core/text_format.h"
#include "reports/pdf_saver.h"
#include "simulations/shared/qualification_list_report.h"
#include "simulations/shared/score_text.h"
#include "simulations/shared/simulation_report_frame.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

QByteArray ChampionshipPdfGenerator::build(const QList<LeaderboardPdfEntry> &entries, const ChampSimResult &result, const QDate &today)
{
    const QualificationListReport::Heading heading{result.competitionName, result.competitionCity, result.eventName,
                                                   QStringLiteral("Qualification"), QStringLiteral("Results")};
    QList<QualificationListReport::Row> rows;
    // Rows keep the order and ranks of the entries; nothing is sorted or ranked here, so the
    // caller must pass a ranked list.
    for (const LeaderboardPdfEntry &e : entries) {
        QStringList series;
        for (double s : e.series)
            series << simulationScoreText(s, result.isIntegerScoring);
        // The mark follows the rank, not the row number: two entries sharing rank 8 both get "Q",
        // so nine rows can carry it.
        rows << QualificationListReport::Row{QString::number(e.rank), e.name,  e.nation,
                                             series,  e.totalDisplay, e.rank <= 8 ? QStringLiteral("Q") : QString(),
                                             e.isUser};
    }
    return QualificationListReport::build(heading, rows, true, today);
}

QString ChampionshipPdfGenerator::fileName(const ChampSimResult &result)
{
    return SimulationReportFrame::fileName(QStringLiteral("Championship_") + sanitizeFileNameComponent(result.competitionCity, 60) +
                                               QLatin1Char('_'),
                                           result.eventName);
}

QCoro::Task<> ChampionshipPdfGenerator::shareQualificationPdf(QList<LeaderboardPdfEntry> entries, ChampSimResult result, PdfSaver &saver,
                                                              QDate today)
{
    // The lambda captures copies because it runs on another thread.
    auto building = QtConcurrent::run([entries, result, today] { return build(entries, result, today); });
    const QByteArray bytes = co_await PendingWork::awaited(std::move(building));
    auto saving = saver.save(bytes, fileName(result));
    co_await std::move(saving);
}
