// Opening the session list over 1,000 stored 60-shot matches of one player (database read, cards
// built, first frame that shows them), and opening the review of a 999-shot practice session
// (statistics, page count, first frame of the overview), in a real window (run under Xvfb). Each
// is set against a bare Qt Quick window listing as many plain text rows (1,000 sessions; the
// review's 53 pages), timed the same way in the same iteration (bench/bare_list_window.h).

#include "quick_bench_main.h"
#include "bare_list_window.h"
#include "presented_frame.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "review/session_archive.h"
#include "review/session_resume_state.h"
#include "review/session_review_state.h"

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

Q_IMPORT_QML_PLUGIN(Tarvex_ReviewPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

constexpr int kSessions = 1000;
const QDateTime kStart(QDate(2025, 3, 5), QTime(9, 0));

template<typename T>
T await(QCoro::Task<T> &&task)
{
    std::optional<T> value;
    bool done = false;
    auto drive = [](QCoro::Task<T> work, std::optional<T> *out, bool *finished) -> QCoro::Task<> {
        out->emplace(co_await std::move(work));
        *finished = true;
    };
    QCoro::Task<> driver = drive(std::move(task), &value, &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return std::move(*value);
}

void await(QCoro::Task<> &&task)
{
    bool done = false;
    auto drive = [](QCoro::Task<> work, bool *finished) -> QCoro::Task<> {
        co_await std::move(work);
        *finished = true;
    };
    QCoro::Task<> driver = drive(std::move(task), &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// `count` series of `perSeries` shots, spread over the ten ring, ten seconds apart.
QList<Series> shotSeries(int count, int perSeries)
{
    QList<Series> result;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        Series series(i);
        series.id.clear();
        for (int k = 0; k < perSeries; ++k, ++n) {
            Shot shot;
            shot.x = 6.0 * std::cos(n * 0.7);
            shot.y = 6.0 * std::sin(n * 1.3);
            shot.decimalScore = 9.0 + (n % 19) / 10.0;
            shot.score = int(shot.decimalScore);
            shot.isInnerTen = n % 11 == 0;
            shot.timestamp = kStart.addSecs(10 * n);
            series.shots.append(shot);
            series.totalScore += shot.score;
            series.decimalTotalScore += shot.decimalScore;
        }
        result.append(series);
    }
    return result;
}

Player benchPlayer()
{
    Player player(QStringLiteral("Anna Berg"), 30, true, true, QStringLiteral("4827"));
    player.id = QStringLiteral("anna");
    player.eventType = EventType::airPistol10m;
    return player;
}

DatabaseHelper &database()
{
    static DatabaseHelper *helper = [] {
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        auto *db = new DatabaseHelper(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                          .filePath(QStringLiteral("tarvex.db")));
        await(db->players().insertPlayer(benchPlayer()));
        const QList<Series> match = shotSeries(6, 10);
        for (int i = 0; i < kSessions; ++i) {
            Session session;
            session.id = QStringLiteral("s%1").arg(i);
            session.playerId = QStringLiteral("anna");
            session.matchType = MatchMode::match60;
            session.status = i % 10 == 0 ? QStringLiteral("in_progress") : QStringLiteral("complete");
            session.startTime = kStart.addDays(-i);
            session.series = match;
            session.totalScore = 570;
            session.totalDecimalScore = 590.4;
            await(db->sessions().saveSession(session));
        }
        return db;
    }();
    return *helper;
}

// Shows `root` (made from `url` with `properties`) in a window and returns the time from `timer`'s
// start to the first frame presented whose scene held what `shows(view)` checks; skips with an
// error when no such frame came within 30 s.
template<typename Shows>
double timeToFrame(QQmlApplicationEngine &engine, const QUrl &url, const QVariantMap &properties, Shows shows,
                   const QElapsedTimer &timer, std::unique_ptr<QObject> &view, benchmark::State &state)
{
    const auto started = PresentedFrame::Clock::now() - std::chrono::nanoseconds(timer.nsecsElapsed());
    QQuickWindow window;
    window.resize(1280, 800);
    QQmlComponent component(&engine, url);
    view.reset(component.createWithInitialProperties(properties));
    if (!view) {
        state.SkipWithError(qPrintable(component.errorString()));
        return 0;
    }
    auto *item = qobject_cast<QQuickItem *>(view.get());
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    PresentedFrame frame(window, [&] { return shows(item); });
    window.show();
    const auto presented = frame.wait();
    window.hide();
    item->setParentItem(nullptr);
    if (!presented) {
        state.SkipWithError("no frame showed the content within 30 s");
        return 0;
    }
    return std::chrono::duration<double>(*presented - started).count();
}

// The anchor of one iteration: a bare window listing `rows` rows on the same engine, its time kept
// in `anchor` and the screen's `seconds` over it in `ratio`; false (the run skipped) when it never
// showed its first row.
bool timeAnchor(int rows, QQmlEngine &engine, double seconds, std::vector<double> &anchor, std::vector<double> &ratio,
                benchmark::State &state)
{
    const std::optional<double> bare = bareListToFrame(rows, &engine);
    if (!bare) {
        state.SkipWithError("the anchor's list showed no row within 30 s");
        return false;
    }
    anchor.push_back(*bare);
    ratio.push_back(seconds / *bare);
    return true;
}

void BM_OpenSessionListOf1000Sessions(benchmark::State &state)
{
    DatabaseSessionArchive archive(database().sessions());
    int cards = 0;
    std::vector<double> anchor, ratio;
    for (auto _ : state) {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QElapsedTimer timer;
        timer.start();
        auto *list = new SessionResumeState({.archive = &archive}, benchPlayer(), MatchMode::match60);
        std::unique_ptr<QObject> view;
        const double seconds = timeToFrame(
            engine, QUrl(QStringLiteral("qrc:/Tarvex/Review/qml/SessionResumeScreen.qml")),
            {{QStringLiteral("list"), QVariant::fromValue(list)}},
            [&](QQuickItem *root) {
                // The list read, and its first session card on show.
                return !list->loading() && list->completed()->count() + list->inProgress()->count() == kSessions
                    && shownItem(root, QStringLiteral("sessionCard_0"));
            },
            timer, view, state);
        state.SetIterationTime(seconds);
        cards = list->inProgress()->count() + list->completed()->count();
        view.reset();
        delete list;
        if (!timeAnchor(kSessions, engine, seconds, anchor, ratio, state))
            return;
    }
    state.counters["sessions"] = cards;
    state.counters["anchor_ms"] = 1000 * medianOf(anchor);
    state.counters["ratio"] = medianOf(ratio);
}
BENCHMARK(BM_OpenSessionListOf1000Sessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenReviewOf999ShotPractice(benchmark::State &state)
{
    QList<Series> practice = shotSeries(100, 10);
    practice.last().shots.removeLast(); // 999 shots
    int pages = 0;
    double stateSeconds = 0;
    std::vector<double> anchor, ratio;
    for (auto _ : state) {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QElapsedTimer timer;
        timer.start();
        SessionReviewInput input;
        input.sessionId = QStringLiteral("practice");
        input.series = practice;
        input.useDecimal = true;
        input.startTime = kStart;
        input.player = benchPlayer();
        input.matchTypeName = QStringLiteral("practice");
        input.requiredShots = 999;
        input.eventType = EventType::airPistol10m;
        auto *review = new SessionReviewState(std::move(input));
        QString shotsTile;
        for (const QVariant &tile : review->scoreSummary())
            if (tile.toMap().value(QStringLiteral("label")).toString() == QLatin1String("Shots"))
                shotsTile = tile.toMap().value(QStringLiteral("value")).toString();
        if (!shotsTile.contains(QLatin1String("999"))) {
            state.SkipWithError("the review does not count 999 shots");
            return;
        }
        stateSeconds += double(timer.nsecsElapsed()) / 1e9;
        std::unique_ptr<QObject> view;
        const double seconds =
            timeToFrame(engine, QUrl(QStringLiteral("qrc:/Tarvex/Review/qml/SessionReviewScreen.qml")),
                        {{QStringLiteral("review"), QVariant::fromValue(review)}},
                        [&](QQuickItem *root) {
                            // The overview page on show with the session's shot count in its summary.
                            return shownItem(root, QStringLiteral("overviewPage"))
                                && showsText(shownItem(root, QStringLiteral("tile_Shots")), shotsTile);
                        },
                        timer, view, state);
        state.SetIterationTime(seconds);
        pages = review->totalPages();
        view.reset();
        delete review;
        if (!timeAnchor(pages, engine, seconds, anchor, ratio, state))
            return;
    }
    state.counters["pages"] = pages;
    state.counters["anchor_ms"] = 1000 * medianOf(anchor);
    state.counters["ratio"] = medianOf(ratio);
    state.counters["state_ms"] = 1000 * stateSeconds / double(state.iterations());
}
BENCHMARK(BM_OpenReviewOf999ShotPractice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runQuickBenchmarks(argc, argv);
}
