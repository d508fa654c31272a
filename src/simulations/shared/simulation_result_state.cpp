/*
 * Runs the PDF export as a coroutine that the button starts and nobody awaits. The exporting flag
 * spans the whole run, and a standard exception ends in the log, so success and failure both reach
 * the same closing signals.
 */
#include "simulations/shared/simulation_result_state.h"

#include "core/app_logger.h"
#include "core/clock.h"

#include <QPointer>

SimulationResultState::SimulationResultState(PdfSaver &saver, Clock &clock, QString logTag, QString reportName,
                                             QObject *parent)
    : QObject(parent), m_saver(saver), m_clock(clock), m_logTag(std::move(logTag)), m_reportName(std::move(reportName))
{
}

void SimulationResultState::exportPdf()
{
    // A second press during an export is ignored, which keeps one save step open at a time.
    if (m_exporting)
        return;
    m_exporting = true;
    emit exportingChanged();
    runExport();
}

QCoro::Task<> SimulationResultState::runExport()
{
    QPointer<SimulationResultState> self(this);
    try {
        auto sharing = shareReport(m_saver, m_clock.now().date());
        co_await std::move(sharing);
    } catch (const std::exception &e) {
        AppLogger::log(QStringLiteral("Failed to export the %1 report: ").arg(m_reportName) + QString::fromUtf8(e.what()),
                       {.tag = m_logTag, .level = LogLevel::error});
    }
    // The screen may have closed during the await; the flag and the signals belong to an object
    // that is then gone.
    if (!self)
        co_return;
    m_exporting = false;
    emit exportingChanged();
    emit exportFinished();
}
