#pragma once

#include "data/enums.h"
#include "data/player.h"
#include "data/series.h"

#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

// What every session report is made from: the values of the reviewed session as the review
// screen holds them.
struct SessionReportInput
{
    QList<Series> series;
    std::optional<EventType> eventType;
    bool hasFocusData = false;
    std::chrono::microseconds duration{0};
    QString label; // the mode label, "60 Shot Match"
    std::optional<Player> player;
    double decimalScore = 0.0;
    double totalScore = 0.0;
    int requiredShots = 0;
    QDateTime startTime;
    TargetType targetType = TargetType::airPistol;
    bool useDecimal = false;
    // The web address printed at the right of every footer (a setting; empty prints nothing).
    QString webAddress;
};

// The figures of a session every report shows, worked out once from its input. Only match shots
// count; sighting shots are not part of any report.
struct SessionReportFigures
{
    explicit SessionReportFigures(const SessionReportInput &input);

    QList<Shot> allShots;
    int shotCount = 0;
    int innerTens = 0;
    int tens = 0;
    double average = 0.0; // the session total of the report's kind over the shot count
    QPointF mpi;
    double groupSize = 0.0;
    double meanRadius = 0.0;
    double spreadWidth = 0.0;
    double spreadHeight = 0.0;
    QMap<int, int> scoreCounts; // every score 0..10
    QMap<int, int> clockCounts; // every hour 1..12
};

// The texts, names and colours the session reports share.
namespace ReportTexts {

// Fixed-point text with `decimals` decimals ("98", "98.6").
QString fixed(double value, int decimals);
// "-" for a zero span; "45s" under a minute; "1m 5s" from a minute on (whole seconds, unpadded).
QString formatInterval(std::chrono::microseconds span);
// "3'o": the hour of a position on the clock face laid over the target.
QString clockShort(double x, double y);
// "05 Mar 2025" and "09:07" (24-hour), with English month names.
QString reportDate(const QDateTime &time);
QString reportTime(const QDateTime &time);
// "05.03.2025" and "09:07".
QString dottedDate(const QDateTime &time);
// "5/3/2025" and "09:07": the review screen's own date and time texts (ReviewTexts), in reports.
QString reviewDate(const QDateTime &time);
QString reviewTime(const QDateTime &time);
// "532025": day, month and year without leading zeros run together.
QString compactDate(const QDateTime &time);
// The event's long name ("10m Air Pistol").
QString eventLongName(EventType event);

// The shooter's name in headings: the player's name, or "Shooter".
QString shooterName(const std::optional<Player> &player);

// "<name|Shooter>_<label>_<dd MMM yyyy>.pdf", blanks of name and label replaced by "_".
QString multiPageFileName(const std::optional<Player> &player, const QString &label, const QDateTime &start);
// "<name> - <label> - DD.MM.YYYY.pdf", or "Tarvex Report.pdf" without a player.
QString singlePageFileName(const std::optional<Player> &player, const QString &label, const QDateTime &start);
// "<name|Player>-<label>-<dmy>-Analysis.pdf", blanks replaced by "_".
QString pieChartFileName(const std::optional<Player> &player, const QString &label, const QDateTime &start);

// Colour of a shot's focus level in the reports: grey without one, green from 70, amber from 50,
// red below 50.
QColor focusColor(std::optional<double> level);
// "70%", or "-" without a level.
QString focusText(std::optional<double> level, const QString &none = QStringLiteral("-"));

} // namespace ReportTexts

// The pictures of the reports, drawn off-screen at a fixed pixel size.
namespace ReportPictures {

// The session's target face with `shots` on it, `size` pixels square, zoomed to the group (up to
// `maxZoom`) when the event is known, else the target type's face at zoom 1. None when painting
// fails.
std::optional<QImage> renderTarget(const QList<Shot> &shots, TargetType targetType, std::optional<EventType> event,
                                   int size, double maxZoom = 4.0);

// The logo of the report headers; none when the asset cannot be read.
std::optional<QImage> logo();

} // namespace ReportPictures

class PdfSaver;

// Raised inside a report's build when the user asked it to stop.
class ReportCancelled : public std::runtime_error
{
public:
    ReportCancelled() : std::runtime_error("the report was cancelled") {}
};

// How far the build of a report has come, shared between the thread that builds it and the one
// that shows the progress; a cancel stops the build at its next step.
class ReportProgress
{
public:
    // The build has `steps` steps in all.
    void begin(int steps);
    // One step done; raises ReportCancelled when a cancel was asked for.
    void advance();
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    int done() const { return m_done; }
    int steps() const { return m_steps; }
    // 0..1 of the steps done; 0 before the build has begun.
    double fraction() const;

private:
    std::atomic<int> m_done{0};
    std::atomic<int> m_steps{0};
    std::atomic<bool> m_cancelled{false};
};

// A report's build: its document's bytes, advancing `progress` (when given) as it goes.
using ReportBuilder = QByteArray (*)(const SessionReportInput &, ReportProgress *);

// Builds a report with `build` off the UI thread and saves its bytes through `saver` under
// `fileName`: the saved path, or nullopt when the user cancelled the build (through `progress`)
// or the save dialog. An error of the build is raised again here as a PdfDocumentError with its
// text.
QCoro::Task<std::optional<QString>> buildAndSave(PdfSaver &saver, ReportBuilder build, SessionReportInput input,
                                                 QString fileName, std::shared_ptr<ReportProgress> progress = nullptr);
