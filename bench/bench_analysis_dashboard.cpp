// The analysis dashboard over 1,000 sessions (600 practices of 90 shots in 9 series, 400 matches
// of 60 shots): the time from making its state and view to the first frame that shows the data,
// in a real window (run under Xvfb), set against a bare Qt Quick window listing 1,000 plain text
// rows timed the same way in the same iteration (bench/bare_list_window.h); and the time to write
// the full report of all of them.

#include "quick_bench_main.h"
#include "bare_list_window.h"
#include "bench_database_setup.h"
#include "presented_frame.h"
#include "analysis/analysis_dashboard_state.h"
#include "analysis/analysis_pdf_service.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_helper.h"

#include <QCoroTask>
#include <QDir>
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

QList<Session> makeHistory()
{
    std::mt19937 random(7);
    std::normal_distribution<double> normal(0.0, 4.0);
    QList<Session> sessions;
    const QDateTime start(QDate(2023, 1, 1), QTime(9, 0));
    for (int i = 0; i < kSessions; ++i) {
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
            shot.score = std::clamp(int(11 - r / 2.5), 0, 10);
            shot.decimalScore = std::clamp(10.9 - r / 2.5, 0.0, 10.9);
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

void BM_WriteFullReport1000Sessions(benchmark::State &state)
{
    SystemClock clock;
    AnalysisDashboardState dashboard({&database().sessions(), &clock, nullptr}, benchPlayer(), MatchTypeFilter::all);
    runTask(dashboard.loadData());
    const FullReportInputs inputs = dashboard.fullReportInputs();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const ReportFile file = AnalysisPdfService::buildFullReport(inputs, clock.now());
        bytes = file.bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["sessions"] = double(inputs.sessions.size());
    state.counters["pdf_KiB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_WriteFullReport1000Sessions)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runQuickBenchmarks(argc, argv);
}
