// The analysis dashboard over 1,000 sessions (600 practices of 90 shots in 9 series, 400 matches
// of 60 shots): the time from making its state and view to the first frame that shows the data,
// in a real window (run under Xvfb), set against a bare Qt Quick window listing 1,000 plain text
// rows timed the same way in the same iteration (bench/bare_list_window.h); and the time to write
// the full report of 1,000, 5,000 and 10,000 such sessions, set in the same iteration against a
// plain PDF writer of the same pages: the same pictures drawn at their sizes and the same legend
// labels and table rows written as text, with nothing computed.

#include "quick_bench_main.h"
#include "bare_list_window.h"
#include "bench_database_setup.h"
#include "presented_frame.h"
#include "analysis/analysis_dashboard_state.h"
#include "analysis/analysis_pdf_service.h"
#include "analysis/analysis_service.h"
#include "analysis/chart_images.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_helper.h"

#include <QCoroTask>
#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

Q_IMPORT_QML_PLUGIN(Tarvex_AnalysisPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

using namespace analysis;

namespace {

constexpr int kSessions = 1000;

// `count` sessions grouped around the centre with sigma `sigma` mm; the rings are as wide as the
// spread, so that the scores do not depend on it.
QList<Session> makeHistory(int count = kSessions, double sigma = 4.0)
{
    std::mt19937 random(7);
    std::normal_distribution<double> normal(0.0, sigma);
    const double ring = 2.5 * sigma / 4.0;
    QList<Session> sessions;
    const QDateTime start(QDate(2023, 1, 1), QTime(9, 0));
    for (int i = 0; i < count; ++i) {
        const bool practice = i % 5 < 3;
        Session session;
        session.id = QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0'));
        session.playerId = QStringLiteral("p1");
        session.matchType = practice ? MatchMode::practice : MatchMode::match60;
        session.status = QStringLiteral("complete");
        session.startTime = start.addSecs(qint64(i) * 20 * 3600);
        qint64 t = session.startTime.toMSecsSinceEpoch();
        const int shots = practice ? 90 : 60;
        for (int k = 0; k < shots; ++k) {
            if (k % 10 == 0)
                session.series.append(Series(k / 10, QString(), session.id));
            Shot shot;
            shot.x = normal(random);
            shot.y = normal(random);
            const double r = std::hypot(shot.x, shot.y);
            shot.score = std::clamp(int(11 - r / ring), 0, 10);
            shot.decimalScore = std::clamp(10.9 - r / ring, 0.0, 10.9);
            shot.isInnerTen = r < 0.25;
            shot.timestamp = QDateTime::fromMSecsSinceEpoch(t += 40000 + k * 100);
            shot.shotIndex = k;
            session.series.last().shots << shot;
            session.series.last().totalScore += shot.score;
            session.series.last().decimalTotalScore += shot.decimalScore;
            session.totalScore += shot.score;
            session.totalDecimalScore += shot.decimalScore;
        }
        sessions << session;
    }
    return sessions;
}

DatabaseHelper &database()
{
    static DatabaseHelper *helper = [] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
        auto *db = new DatabaseHelper(QDir(folder).filePath(QStringLiteral("tarvex.db")));
        addBenchPlayer(*db, QStringLiteral("airRifle10m"));
        for (const Session &session : makeHistory())
            runTask(db->sessions().saveSession(session));
        return db;
    }();
    return *helper;
}

Player benchPlayer()
{
    Player player(QStringLiteral("Bench Shooter"), 30, false, true, QStringLiteral("!"));
    player.id = QStringLiteral("p1");
    player.eventType = EventType::airRifle10m;
    return player;
}

// From before the QML engine exists to the first frame presented whose scene shows the finished
// dashboard: the data body with its summary cards, the first session rows and the button that
// lists all 1,000 sessions.
void BM_OpenDashboard1000Sessions(benchmark::State &state)
{
    DatabaseHelper &db = database();
    SystemClock clock;
    std::vector<double> anchor, ratio;
    for (auto _ : state) {
        const auto started = PresentedFrame::Clock::now();
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(1280, 800);
        auto *dashboard = new AnalysisDashboardState({&db.sessions(), &clock, nullptr}, benchPlayer(), MatchTypeFilter::all);
        dashboard->reload();
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tarvex/Analysis/qml/AnalysisDashboardScreen.qml")));
        std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{QStringLiteral("dashboard"), QVariant::fromValue(dashboard)}}));
        if (!view) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        dashboard->setParent(view.get());
        auto *item = qobject_cast<QQuickItem *>(view.get());
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        PresentedFrame frame(window, [&] {
            if (dashboard->body() != AnalysisDashboardState::Body::Data || dashboard->sessions()->rowCount() != kSessions)
                return false;
            QQuickItem *list = shownItem(item, QStringLiteral("sessionList"));
            return shownItem(item, QStringLiteral("dataBody")) && shownItem(item, QStringLiteral("summaryCards")) && list
                && list->property("count").toInt() == kSessions && shownItem(item, QStringLiteral("sessionRow"))
                && showsText(shownItem(item, QStringLiteral("showAllSessions")), dashboard->showAllText());
        });
        window.show();
        const auto presented = frame.wait();
        window.hide();
        if (!presented) {
            state.SkipWithError("no frame showed the dashboard's data within 30 s");
            return;
        }
        const double seconds = std::chrono::duration<double>(*presented - started).count();
        state.SetIterationTime(seconds);
        const std::optional<double> bare = bareListToFrame(kSessions); // its own engine, as the dashboard's
        if (!bare) {
            state.SkipWithError("the anchor's list showed no row within 30 s");
            return;
        }
        anchor.push_back(*bare);
        ratio.push_back(seconds / *bare);
    }
    state.counters["sessions"] = kSessions;
    state.counters["anchor_ms"] = 1000 * medianOf(anchor);
    state.counters["ratio"] = medianOf(ratio);
}
BENCHMARK(BM_OpenDashboard1000Sessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The full report's inputs over `count` sessions of the history, with the statistics the
// dashboard computes after its load.
FullReportInputs reportInputs(int count, double sigma)
{
    FullReportInputs in;
    in.playerName = benchPlayer().name;
    in.eventType = EventType::airRifle10m;
    in.eventName = shortName(in.eventType);
    in.sessions = AnalysisService::selectSessions(makeHistory(count, sigma), TimeFilter::allTime, std::nullopt, std::nullopt,
                                                  MatchTypeFilter::all, QDateTime(QDate(2100, 1, 1), QTime(0, 0)));
    in.summary = AnalysisService::computeSummary(in.sessions, in.useDecimal);
    in.ringDistribution = AnalysisService::computeRingDistribution(in.sessions);
    in.clockData = AnalysisService::computeClockPositions(in.sessions);
    in.fatigue = AnalysisService::computeFatigueAnalysis(in.sessions, in.useDecimal);
    in.notableSeries = AnalysisService::findNotableSeries(in.sessions, in.useDecimal);
    return in;
}

int pageCount(const QByteArray &pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
}

// What the report's pages hold, made before the anchor's clock starts: its eight pictures and
// the texts that grow with the history (a legend label per match session on each of the two
// overlay pages, the 30 latest sessions' rows).
struct PlainPages
{
    QList<QImage> pictures;
    QStringList texts;
};

PlainPages plainPages(const FullReportInputs &in)
{
    QList<ShotPoint> pool;
    QList<SessionDataPoint> matches;
    for (const SessionDataPoint &s : in.sessions) {
        pool += s.shots;
        if (s.matchMode != MatchMode::practice)
            matches << s;
    }
    PlainPages pages;
    pages.pictures = ChartImages::renderHeatmaps(pool, in.eventType, {1.0, 3.0});
    for (const std::optional<QImage> &image :
         {ChartImages::renderGroupSizeTrend(in.sessions), ChartImages::renderClockRadar(*in.clockData),
          ChartImages::renderSessionOverlay(matches, in.eventType), ChartImages::renderSessionOverlay(matches, in.eventType, 3.0),
          ChartImages::renderSpreadOverlay(matches, in.eventType), ChartImages::renderSpreadOverlay(matches, in.eventType, 3.0)}) {
        if (image)
            pages.pictures << *image;
    }
    for (int copy = 0; copy < 2; ++copy) {
        for (const SessionDataPoint &s : matches)
            pages.texts << shortDateText(s.date) + QStringLiteral(" 3.2mm");
    }
    for (qsizetype i = std::max<qsizetype>(0, in.sessions.size() - 30); i < in.sessions.size(); ++i)
        pages.texts << in.sessions[i].formattedDate() + QStringLiteral("  Match  ") + QString::number(in.sessions[i].decimalScore, 'f', 1);
    return pages;
}

// The anchor: a plain PDF writer (A4, 32 pt margins) writing those pictures two to a page at
// 320 pt and the texts in lines of 9 pt, then blank pages up to `pages`. Returns the bytes and
// the pages written.
std::pair<QByteArray, int> writePlainPages(const PlainPages &content, int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(32, 32, 32, 32), QPageLayout::Point);
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Roboto"), 9));
    const QRectF area = writer.pageLayout().paintRect(QPageLayout::Point);
    int written = 1;
    auto newPage = [&] {
        writer.newPage();
        ++written;
    };
    for (qsizetype i = 0; i < content.pictures.size(); ++i) {
        if (i > 0 && i % 2 == 0)
            newPage();
        painter.drawImage(QRectF(0, (i % 2) * 340.0, 320, 320), content.pictures[i]);
    }
    newPage();
    const QFontMetricsF metrics(painter.font());
    QPointF at(0, metrics.ascent());
    for (const QString &text : content.texts) {
        const qreal width = metrics.horizontalAdvance(text) + 24;
        if (at.x() + width > area.width())
            at = QPointF(0, at.y() + 14);
        if (at.y() > area.height()) {
            newPage();
            at = QPointF(0, metrics.ascent());
        }
        painter.drawText(at, text);
        at.rx() += width;
    }
    while (written < pages)
        newPage();
    painter.end();
    return {bytes, written};
}

// The full report of 1,000, 5,000 and 10,000 sessions (78, 390 and 780 thousand shots), and in
// the same iteration the plain writer of the same pages. Arg 1: at a fixed density (sigma 4 mm at
// 1,000 sessions, growing with the square root of the count); arg 0: at a fixed spread (sigma
// 4 mm: a longer history of one shooter, where each shot has ever more neighbours in reach).
void BM_WriteFullReport(benchmark::State &state)
{
    SystemClock clock;
    const double sigma = state.range(1) == 1 ? 4.0 * std::sqrt(double(state.range(0)) / kSessions) : 4.0;
    const FullReportInputs inputs = reportInputs(int(state.range(0)), sigma);
    const PlainPages plain = plainPages(inputs);
    qsizetype bytes = 0;
    int pages = 0, anchorPageCount = 0;
    std::vector<double> anchor, ratio;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const ReportFile file = AnalysisPdfService::buildFullReport(inputs, clock.now());
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        bytes = file.bytes.size();
        pages = pageCount(file.bytes);
        timer.restart();
        const auto [anchorBytes, anchorPages] = writePlainPages(plain, pages);
        const double anchorSeconds = double(timer.nsecsElapsed()) / 1e9;
        // Its texts may need more pages than the report's layout does, never fewer.
        if (pages < 8 || anchorPages < pages || anchorBytes.isEmpty()) {
            state.SkipWithError("the report or its anchor lacks pages");
            return;
        }
        anchorPageCount = anchorPages;
        anchor.push_back(anchorSeconds);
        ratio.push_back(seconds / anchorSeconds);
    }
    state.counters["sessions"] = double(inputs.sessions.size());
    state.counters["sigma_mm"] = sigma;
    state.counters["pages"] = pages;
    state.counters["anchor_pages"] = anchorPageCount;
    state.counters["pdf_KiB"] = double(bytes) / 1024.0;
    state.counters["anchor_ms"] = 1000 * medianOf(anchor);
    state.counters["ratio"] = medianOf(ratio);
}
BENCHMARK(BM_WriteFullReport)
    ->ArgsProduct({{1000, 5000, 10000}, {1, 0}})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runQuickBenchmarks(argc, argv);
}
