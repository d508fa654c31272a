#pragma once

#include "analysis/analysis_records.h"
#include "analysis/analysis_report_tables.h"
#include "analysis/focus_score.h"
#include "data/enums.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class PdfSaver;

// The analysis reports: the full performance report of what the dashboard has loaded, and the
// one-page comparison of chosen sessions. A report is built from plain values (its inputs are
// copies), off the UI thread, and handed to the save step.
namespace analysis {

struct FullReportInputs
{
    QString playerName;
    QString eventName; // the event's short name, "AP 10m"
    EventType eventType = EventType::airPistol10m;
    std::optional<QString> photoPath;
    QList<SessionDataPoint> sessions; // oldest first
    AnalysisSummary summary;
    bool useDecimal = true;
    std::optional<RingDistribution> ringDistribution;
    std::optional<ClockPositionData> clockData;
    std::optional<FatigueAnalysis> fatigue;
    std::optional<ReportTables::NotablePair> notableSeries;
    std::optional<QList<FocusScorePoint>> focusPoints;
    std::optional<FocusScoreCorrelation> focusCorrelation;
    // "avg_focus", "total_blinks", "high_focus_samples", "total_samples".
    std::optional<QMap<QString, double>> focusStats;
    QString webAddress; // printed on the right of every footer; empty: none
};

struct ComparisonReportInputs
{
    QString playerName;
    QString eventName;
    EventType eventType = EventType::airPistol10m;
    std::optional<QString> photoPath;
    QList<SessionDataPoint> sessions; // in the comparison's order, newest first
    bool useDecimal = true;
    QString webAddress; // printed on the right of every footer; empty: none
};

struct ReportFile
{
    QByteArray bytes;
    QString fileName;
};

namespace AnalysisPdfService {

// "<name>-<kind>-<ddMMyyyy>.pdf", the name without anything but letters and digits of any script
// and "_", shortened so that the whole keeps within PdfSaver::kMaxNameBytes.
QString buildFilename(const QString &playerName, const QString &kind, const QDate &date);

// The player's photo for a report header, or none. Only a regular file inside the application's
// own folders (see PlayerPhotos' rule: the application-support folder, or the application's photo
// files in the documents folder), of at most kMaxPhotoBytes, decoded within an allocation limit;
// anything else (a link out, a device, a FIFO, a huge or broken file) gives none.
inline constexpr qint64 kMaxPhotoBytes = 16 * 1024 * 1024;
std::optional<QImage> loadPhoto(const std::optional<QString> &photoPath);
// The same rule for a path given with the folders it may lie in (for tests).
std::optional<QImage> loadPhotoWithin(const QString &path, const QStringList &allowedFolders,
                                      const QString &documentsFolder);

// "Spread: 12.3mm" of all scoring shots of the sessions; empty under two.
QString heatmapSpreadText(const QList<SessionDataPoint> &sessions);

// The whole document and its file name. `now` gives the footer's date and the name's. Raises
// PdfDocumentError when the document cannot be written.
ReportFile buildFullReport(const FullReportInputs &inputs, const QDateTime &now);
ReportFile buildComparisonReport(const ComparisonReportInputs &inputs, const QDateTime &now);

// Builds the report on a worker thread, then offers it to the save step. Completes with the
// saved path, or none when the user cancelled. A failure to build or write raises (PdfDocumentError,
// PdfSaveError, SaveLocationError), so the caller can tell the user.
QCoro::Task<std::optional<QString>> shareFullReport(FullReportInputs inputs, PdfSaver &saver, QDateTime now);
QCoro::Task<std::optional<QString>> shareComparisonReport(ComparisonReportInputs inputs, PdfSaver &saver, QDateTime now);

} // namespace AnalysisPdfService

} // namespace analysis
