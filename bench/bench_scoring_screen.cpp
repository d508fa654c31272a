// The scoring screen on a real window (run under Xvfb inside scripts/netns-run.sh): the time from
// the fake target's write of a shot to the first frame presented whose scene holds it (a target
// page on show drawing the match flow's newest shot), over 200 shots of a practice (p50, p99,
// worst), against a bare Qt Quick window fed the same bytes that moves a dot to the shot, shot by
// shot in turn in the same run; and the process's memory (RSS) on the screen after a whole 60-shot
// match from the wire. The application as main() starts it is timed by bench_wire_to_pixel.

#include "bench_failures.h"

#include "scoring_screen/link_supervision.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_helper.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "match/match_store.h"
#include "scoring_screen/home_screen_state.h"
#include "screen_services.h"
#include "target/target_page_item.h"
#include "ui/theme_service.h"

#include "dot_window.h"
#include "newest_shot_drawn.h"
#include "presented_frame.h"

#include "fake_target.h"
#include "wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)

namespace {

const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen
ApplicationWindow {
    id: window
    required property HomeScreenState screen
    width: 1280
    height: 800
    visible: true
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    HomeScreen { anchors.fill: parent; screen: window.screen }
}
)";

// One scoring screen over the real database, the real TCP link and the fake target on the
// target's own address, shown in a window.
struct Screen
{
    QTemporaryDir folder;
    DatabaseHelper database{QDir(folder.path()).filePath(QStringLiteral("tarvex.db"))};
    DatabaseMatchStore store{database.sessions()};
    TcpLinkTransportFactory transports;
    FakeTarget target;
    std::unique_ptr<HomeScreenState> state;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;

    bool open(MatchConfig config)
    {
        if (!target.listen(QHostAddress(QString::fromLatin1(LinkSupervision::kDefaultAddress)),
                           LinkSupervision::kDefaultPort))
            return false;
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Bench")"), QByteArrayLiteral("Bench"));
        state = std::make_unique<HomeScreenState>(
            config, std::nullopt, withStandIns(HomeScreenState::Services{.store = &store, .transports = &transports}));
        state->initState();
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(state.get())}});
        engine.loadData(kHost);
        if (engine.rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        runTask(state->linkSupervision()->connectToTarget(state->matchFlow()->targetType(), config.eventType));
        return state->linkSupervision()->isConnected() && window;
    }

    // Sends one shot and returns the nanoseconds from the write to the first frame presented whose
    // scene held it: a target page on show holding the match flow's newest shot; -1 when no such
    // frame came within 5 s.
    qint64 shotToFrame(double x, double y)
    {
        MatchFlow &flow = *state->matchFlow();
        const int before = flow.book()->matchShotsFired();
        PresentedFrame frame(*window, [&] { return newestShotDrawn(*window, flow, before); });
        const auto sent = PresentedFrame::Clock::now();
        target.sendShot(x, y);
        const auto presented = frame.wait(5000);
        if (!presented)
            return -1;
        return std::chrono::duration_cast<std::chrono::nanoseconds>(*presented - sent).count();
    }

    // The anchor's window, with its own target on another loopback port.
    FakeTarget anchorTarget;
    DotWindow anchor;

    bool openAnchor()
    {
        return anchorTarget.listen() && anchor.open(anchorTarget) && anchorTarget.waitForClient();
    }

    // The same for the anchor: the write of the same bytes to the first frame presented with its
    // dot where they put it; -1 when none came within 5 s.
    qint64 anchorShotToFrame(double x, double y)
    {
        const QPointF expected = anchor.expectShot(x, y);
        PresentedFrame frame(*anchor.window, [&] { return anchor.dot->position() == expected; });
        const auto sent = PresentedFrame::Clock::now();
        anchorTarget.send(FakeTarget::shotMessage(x, y));
        const auto presented = frame.wait(5000);
        if (!presented)
            return -1;
        return std::chrono::duration_cast<std::chrono::nanoseconds>(*presented - sent).count();
    }

    ~Screen()
    {
        if (state)
            state->dispose();
        // Let the last saves reach the database before it closes.
        QElapsedTimer timer;
        timer.start();
        while (state && state->matchFlow()->saver().isSaving() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

QPointF shotPosition(int i)
{
    return {((i * 7) % 11 - 5) * 1.9, ((i * 3) % 9 - 4) * 1.6};
}

double percentile(std::vector<qint64> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return double(values[index]) / 1e6;
}

void BM_ShotToFrame200Shots(benchmark::State &state)
{
    MatchConfig config = MatchConfig::fromMode(MatchMode::practice, std::nullopt);
    config.eventType = EventType::airPistol10m;
    for (auto _ : state) {
        Screen screen;
        if (!screen.open(config)) {
            state.SkipWithError("the screen did not open (run inside scripts/netns-run.sh under xvfb-run)");
            return;
        }
        if (!screen.openAnchor()) {
            state.SkipWithError("the anchor's window or its target did not open");
            return;
        }
        std::vector<qint64> latencies;
        std::vector<qint64> anchorLatencies;
        for (int i = 0; i < 200; ++i) {
            const QPointF p = shotPosition(i);
            const qint64 ns = screen.shotToFrame(p.x(), p.y());
            if (ns < 0) {
                const std::string why = "shot " + std::to_string(i + 1) + " was not drawn within 5 s (the flow holds "
                                        + std::to_string(screen.state->matchFlow()->book()->matchShotsFired()) + " shots)";
                state.SkipWithError(why.c_str());
                return;
            }
            latencies.push_back(ns);
            const qint64 anchorNs = screen.anchorShotToFrame(p.x(), p.y());
            if (anchorNs < 0) {
                state.SkipWithError("the anchor's dot was not drawn within 5 s");
                return;
            }
            anchorLatencies.push_back(anchorNs);
        }
        state.SetIterationTime(double(std::accumulate(latencies.begin(), latencies.end(), qint64(0))) / 1e9 / 200.0);
        state.counters["p50_ms"] = percentile(latencies, 0.50);
        state.counters["p99_ms"] = percentile(latencies, 0.99);
        state.counters["max_ms"] = percentile(latencies, 1.0);
        state.counters["bare_p50_ms"] = percentile(anchorLatencies, 0.50);
        state.counters["bare_p99_ms"] = percentile(anchorLatencies, 0.99);
        state.counters["bare_max_ms"] = percentile(anchorLatencies, 1.0);
        state.counters["ratio_p99"] = percentile(latencies, 0.99) / percentile(anchorLatencies, 0.99);
        state.counters["shots"] = double(latencies.size());
    }
}
BENCHMARK(BM_ShotToFrame200Shots)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

void BM_MemoryAfterA60ShotMatch(benchmark::State &state)
{
    MatchConfig config = MatchConfig::fromMode(MatchMode::match60, std::nullopt);
    config.eventType = EventType::airRifle10m;
    for (auto _ : state) {
        Screen screen;
        if (!screen.open(config)) {
            state.SkipWithError("the screen did not open (run inside scripts/netns-run.sh under xvfb-run)");
            return;
        }
        screen.state->matchFlow()->skipPhase();
        for (int i = 0; i < 60; ++i) {
            const QPointF p = shotPosition(i);
            if (screen.shotToFrame(p.x() * 0.2, p.y() * 0.2) < 0) {
                state.SkipWithError("a shot was not drawn within 5 s");
                return;
            }
        }
        state.counters["match_shots"] = screen.state->matchFlow()->book()->matchShotsFired();
        state.counters["rss_MiB"] = residentMiB();
    }
}
BENCHMARK(BM_MemoryAfterA60ShotMatch)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZoneSource();
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
    DeviceDetectionService detection;
    DeviceDetectionService::setInstance(&detection);
    ThemeService theme(nullptr);
    ThemeService::setInstance(&theme);
    benchmark::Initialize(&argc, argv);
    const int code = runBenchmarksCountingFailures();
    ThemeService::setInstance(nullptr);
    DeviceDetectionService::setInstance(nullptr);
    return code;
}
