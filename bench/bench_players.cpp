// Opening the player list over a database of 1,000 players with three events each: the time from
// making the list's state and view to the first frame that shows the list, and the memory the
// open list takes (resident set growth), in a real window (run under Xvfb).

#include "quick_bench_main.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/pin_hasher.h"
#include "players/player_directory.h"
#include "players/player_management_state.h"
#include "players/player_states.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

constexpr int kPlayers = 1000;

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

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

DatabaseHelper &database()
{
    static DatabaseHelper *helper = [] {
        auto *db = new DatabaseHelper(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                          .filePath(QStringLiteral("tarvex.db")));
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        const QString pin = PinHasher::hash(QStringLiteral("4827")); // stored as given: hashed once
        const EventType events[] = {EventType::airPistol10m, EventType::airRifle10m, EventType::rifleProne50m};
        for (int i = 0; i < kPlayers; ++i) {
            Player player(QStringLiteral("Player %1").arg(i, 4, 10, QLatin1Char('0')), 20 + i % 50, true, i % 2 == 0, pin);
            player.id = QStringLiteral("p%1").arg(i);
            player.eventType = EventType::airPistol10m;
            player.dob = QDate(1970 + i % 50, 1 + i % 12, 1 + i % 28);
            player.bestScore = 500 + i % 100;
            for (EventType type : events) {
                PlayerEvent event;
                event.eventType = type;
                player.events.append(event);
            }
            await(db->insertPlayer(player));
        }
        return db;
    }();
    return *helper;
}

void BM_OpenPlayerList(benchmark::State &state)
{
    DatabasePlayerDirectory directory(database());
    PlayerStates states({.directory = &directory, .clock = &Clock::instance()});
    double memory = 0;
    for (auto _ : state) {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        const double before = residentMiB();
        QElapsedTimer timer;
        timer.start();

        QQuickWindow window;
        window.resize(1280, 800);
        PlayerManagementState *list = states.createPlayerManagementState(nullptr);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tarvex/Players/qml/PlayerManagementScreen.qml")));
        std::unique_ptr<QObject> view(component.createWithInitialProperties({{QStringLiteral("list"), QVariant::fromValue(list)}}));
        if (!view) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        list->setParent(view.get());
        auto *item = qobject_cast<QQuickItem *>(view.get());
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        bool listFrame = false;
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
            if (list->body() == PlayerManagementState::Body::List)
                listFrame = true;
        });
        window.show();
        while (!listFrame)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        memory = std::max(memory, residentMiB() - before);
        benchmark::DoNotOptimize(list->players()->count());
        window.hide();
    }
    state.counters["players"] = kPlayers;
    state.counters["rss_growth_MiB"] = memory;
}
BENCHMARK(BM_OpenPlayerList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runQuickBenchmarks(argc, argv);
}
