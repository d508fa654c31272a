#pragma once

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class Clock;
class PdfSaver;

// What every simulation's result screen does with its report: "Export PDF" builds the report,
// dated by the clock's day, and offers it to the save step, one at a time. A failure is logged
// under the simulation's tag; nothing is shown either way.
class SimulationResultState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the result screens' states")
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

public:
    bool exporting() const { return m_exporting; }
    Q_INVOKABLE void exportPdf();

signals:
    void exportingChanged();
    // The report's save step has returned (saved, cancelled or failed).
    void exportFinished();

protected:
    // `logTag` and `reportName` name the simulation in the log line of a failed export.
    SimulationResultState(PdfSaver &saver, Clock &clock, QString logTag, QString reportName,
                          QObject *parent = nullptr);
    // Builds the report and awaits the save step.
    virtual QCoro::Task<> shareReport(PdfSaver &saver, QDate today) = 0;

private:
    QCoro::Task<> runExport();

    PdfSaver &m_saver;
    Clock &m_clock;
    QString m_logTag;
    QString m_reportName;
    bool m_exporting = false;
};
