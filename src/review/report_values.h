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

#include <chrono>
#include <optional>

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

// Builds a report with `build` off the UI thread and saves its bytes through `saver` under
// `fileName`: the saved path, or nullopt when the user cancelled. An error of the build is raised
// again here as a PdfDocumentError with its text.
QCoro::Task<std::optional<QString>> buildAndSave(PdfSaver &saver, QByteArray (*build)(const SessionReportInput &),
                                                 SessionReportInput input, QString fileName);
