/*
 * Works out the figures, texts, file names and pictures that session reports are made from, and
 * runs a report's build away from the calling thread. The figures are derived once, in the
 * constructor, and the text helpers keep no state. buildAndSave hands the build to the global
 * thread pool, gets the outcome back as a value and then passes the bytes to the saver.
 * ReportProgress is shared between the threads: its atomics let the build count steps while
 * another thread reads them or asks for a cancel.
 */
#include "review/report_values.h"

#include "core/pending_work.h"
#include "core/text_format.h"
#include "target/clock_position_analyzer.h"
#include "target/group_analysis.h"
#include "target/target_auto_zoom.h"
#include "target/target_painter_factory.h"

#include "reports/pdf_report_document.h"
#include "reports/pdf_saver.h"
#include "review/review_texts.h"

#include <QCoroFuture>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>
#include <QPainter>

#include <cmath>

SessionReportFigures::SessionReportFigures(const SessionReportInput &input)
{
    for (const Series &series : input.series)
        allShots.append(series.shots);
    shotCount = int(allShots.size());
    for (const Shot &shot : std::as_const(allShots)) {
        if (shot.isInnerTen)
            ++innerTens;
        // A ten is judged by the decimal score alone, apart from the inner-ten flag: 10.0 counts,
        // 9.9 does not.
        if (shot.decimalScore >= 10.0)
            ++tens;
    }
    // The flag picks which total is averaged: a decimal total of 98.6 over 10 shots gives 9.86.
    // Without shots the average is 0.0, so nothing is divided by zero.
    const double total = input.useDecimal ? input.decimalScore : input.totalScore;
    average = shotCount > 0 ? total / shotCount : 0.0;
    if (shotCount > 0) {
        mpi = GroupAnalysis::calculateMPI(allShots);
        meanRadius = GroupAnalysis::calculateMeanRadius(allShots);
        const GroupDimensions spread = GroupAnalysis::calculateGroupDimensions(allShots);
        spreadWidth = spread.width;
        spreadHeight = spread.height;
    }
    // A single shot has no extent between shots, so the group size keeps its 0.0 below two shots.
    if (shotCount >= 2)
        groupSize = GroupAnalysis::calculateGroupSize(allShots);
    // Every score gets its entry first, so one that was not shot is still present with 0. The
    // counting loop only raises existing keys, so a score outside 0..10 adds no entry.
    for (int score = 0; score <= 10; ++score)
        scoreCounts.insert(score, 0);
    for (const Shot &shot : std::as_const(allShots)) {
        if (scoreCounts.contains(shot.score))
            ++scoreCounts[shot.score];
    }
    clockCounts = ClockPositionAnalyzer::analyzeClockPositions(allShots);
}

namespace ReportTexts {

QString fixed(double value, int decimals)
{
    return fixedText(value, decimals);
}

QString formatInterval(std::chrono::microseconds span)
{
    // Zero is tested before the cut to whole seconds: a span of 400 ms is not zero and reads "0s",
    // not "-".
    if (span.count() == 0)
        return QStringLiteral("-");
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    if (seconds < 60)
        return QStringLiteral("%1s").arg(seconds);
    // Hours are not split off: 3725 s gives 62 and 5, so "62m 5s".
    return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
}

QString clockShort(double x, double y)
{
    return QStringLiteral("%1'o").arg(ClockPositionAnalyzer::getClockPosition(x, y));
}

QString reportDate(const QDateTime &time)
{
    // The locale is named outright so that the month names do not follow the user's system
    // language.
    return QLocale(QLocale::English).toString(time, QStringLiteral("dd MMM yyyy"));
}

QString reportTime(const QDateTime &time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

QString dottedDate(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy"));
}

QString reviewDate(const QDateTime &time)
{
    return ReviewTexts::date(time);
}

QString reviewTime(const QDateTime &time)
{
    return ReviewTexts::timeOfDay(time);
}

QString compactDate(const QDateTime &time)
{
    const QDate date = time.date();
    return QStringLiteral("%1%2%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString eventLongName(EventType event)
{
    return displayName(event);
}

QString shooterName(const std::optional<Player> &player)
{
    return player ? player->name : QStringLiteral("Shooter");
}

namespace {

QString underscoredValue(QString text)
{
    return text.replace(QLatin1Char(' '), QLatin1Char('_'));
}

} // namespace

QString multiPageFileName(const std::optional<Player> &player, const QString &label, const QDateTime &start)
{
    // The three values go into one arg call, which fills all markers in one pass; with chained
    // calls a "%2" inside a name would be taken for a marker. The date keeps its blanks:
    // "Shooter_60_Shot_Match_05 Mar 2025.pdf".
    return QStringLiteral("%1_%2_%3.pdf").arg(underscoredValue(shooterName(player)), underscoredValue(label), reportDate(start));
}

QString singlePageFileName(const std::optional<Player> &player, const QString &label, const QDateTime &start)
{
    if (!player)
        return QStringLiteral("Tarvex Report.pdf");
    return QStringLiteral("%1 - %2 - %3.pdf").arg(player->name, label, dottedDate(start));
}

QString pieChartFileName(const std::optional<Player> &player, const QString &label, const QDateTime &start)
{
    const QString name = player ? player->name : QStringLiteral("Player");
    return QStringLiteral("%1-%2-%3-Analysis.pdf").arg(underscoredValue(name), underscoredValue(label), compactDate(start));
}

QColor focusColor(std::optional<double> level)
{
    if (!level)
        return QColor(0x99, 0x99, 0x99);
    // The bounds are tried from the top on the unrounded level, so 70 is green and 69.6 is amber.
    if (*level >= 70)
        return QColor(0x16, 0xA3, 0x4A);
    if (*level >= 50)
        return QColor(0xD9, 0x77, 0x06);
    return QColor(0xDC, 0x26, 0x26);
}

QString focusText(std::optional<double> level, const QString &none)
{
    return level ? QStringLiteral("%1%").arg(std::llround(*level)) : none;
}

} // namespace ReportTexts

namespace ReportPictures {

std::optional<QImage> renderTarget(const QList<Shot> &shots, TargetType targetType, std::optional<EventType> event,
                                   int size, double maxZoom)
{
    try {
        // The automatic zoom needs both an event and at least one shot; otherwise the face is
        // drawn at 1.0.
        const double zoom = event && !shots.isEmpty() ? TargetAutoZoom::calculate(shots, *event, maxZoom) : 1.0;
        std::unique_ptr<TargetPainter> painter;
        if (event) {
            TargetPainterOptions options;
            options.isConnected = true;
            painter = TargetPainterFactory::createPainter(*event, shots, zoom, options);
        } else {
            painter = TargetPainterFactory::createLegacyPainterFromMatchEnums(true, shots, targetType, zoom);
        }
        if (!painter)
            return std::nullopt;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared first; transparent keeps what lies
        // under the picture visible around the face.
        image.fill(Qt::transparent);
        QPainter canvas(&image);
        canvas.setRenderHint(QPainter::Antialiasing);
        painter->paint(canvas, QSizeF(size, size));
        // Painting has to be finished before the image is handed out, because the return value is
        // made before the painter's destructor runs.
        canvas.end();
        return image;
    } catch (...) {
        // Whatever painting throws becomes "no picture", so it does not end the build that asked
        // for it.
        return std::nullopt;
    }
}

std::optional<QImage> logo()
{
    QImage image(QStringLiteral(":/assets/logotransparent.png"));
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace ReportPictures

// At least one step is kept, so fraction() has a divisor once the build has begun. A cancel asked
// for earlier is not cleared and still stops the first advance().
void ReportProgress::begin(int steps)
{
    m_done = 0;
    m_steps = std::max(1, steps);
}

// The cancel is looked at before the step is counted, and only here, so a build can be stopped
// only as often as it calls this.
void ReportProgress::advance()
{
    if (m_cancelled)
        throw ReportCancelled();
    if (m_done < m_steps)
        ++m_done;
}

double ReportProgress::fraction() const
{
    // Read once, so that the test and the division use the same number even if begin() runs on the
    // other thread in between.
    const int steps = m_steps;
    return steps > 0 ? std::min(1.0, double(m_done) / steps) : 0.0;
}

namespace {

// A report built off the UI thread: its bytes, or the text of the error that stopped it.
struct ReportBuild
{
    QByteArray bytes;
    QString error;
    bool cancelled = false;
};

// Runs on the pool thread and turns each way a build can end into a value, which buildAndSave
// sorts out after the wait.
ReportBuild buildCatching(ReportBuilder build, const SessionReportInput &input, ReportProgress *progress)
{
    try {
        return {build(input, progress), QString()};
    } catch (const ReportCancelled &) {
        // ReportCancelled is itself a std::exception, so this handler must stay ahead of the
        // general one, or a cancel would be told as an error.
        return {QByteArray(), QString(), true};
    } catch (const std::exception &error) {
        return {QByteArray(), QString::fromUtf8(error.what())};
    } catch (...) {
        return {QByteArray(), QStringLiteral("the report could not be made")};
    }
}

} // namespace

// The input, file name and progress live in the coroutine or the pool's lambda, but the saver is
// held by reference and must outlive the task.
QCoro::Task<std::optional<QString>> buildAndSave(PdfSaver &saver, ReportBuilder build, SessionReportInput input,
                                                 QString fileName, std::shared_ptr<ReportProgress> progress)
{
    // The build runs on a thread of the global pool and must never wait there for further work of
    // that pool: with every thread of the pool busy (one core, or other work) it would wait for ever.
    QFuture<ReportBuild> building = QtConcurrent::run(
        [build, input = std::move(input), progress] { return buildCatching(build, input, progress.get()); });
    ReportBuild built = co_await PendingWork::awaited(std::move(building));
    // The flag is asked again after the build: a cancel that came after the last step still
    // prevents the save.
    if (built.cancelled || (progress && progress->isCancelled()))
        co_return std::nullopt;
    if (!built.error.isEmpty())
        throw PdfDocumentError(built.error.toStdString());
    co_return co_await saver.save(std::move(built.bytes), fileName);
}
