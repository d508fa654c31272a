// Opening the player list over a database of 1,000 players with three events each, and opening
// the profile of a player with 1,000 sessions of 60 shots: the time from making the screen's state
// and view to the first frame that shows the list or the profile, and the memory the open screen
// takes (resident set growth), in a real window (run under Xvfb).

#include "quick_bench_main.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "database_test_access.h"
#include "data/pin_hasher.h"
#include "players/player_directory.h"
#include "players/player_management_state.h"
#include "players/player_profile_state.h"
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

// Statically linked QML plugins are dropped by the linker unless something refers to them. These
// macros do so, which lets the engine load the screens from qrc:/Tarvex.
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

constexpr int kPlayers = 1000;

// Runs a task to its end from ordinary code by turning the event loop until a small driver
// coroutine raises a flag. The result goes through an optional, so T needs no default constructor.
template<typename T>
T await(QCoro::Task<T> &&task)
{
    std::optional<T> value;
    bool done = false;
    // The lambda captures nothing and takes everything as parameters, because parameters are kept
    // in the coroutine's frame while captures would belong to the lambda object. The value is
    // stored before the flag is set, so the loop below never ends with an empty optional.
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
    // The second field of statm is the resident size in pages. With 4096-byte pages, 25600 pages
    // give 100 MiB. An unreadable file counts as 0.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

DatabaseHelper &database()
{
    // The first call fills the database and later calls return the same helper, which is kept
    // until the process ends. Callers must make that first call before their timer starts, or the
    // inserts would be measured too.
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
            // Days stop at 28, so the date is valid in every month. Player 999 gets 20 April 2019.
            player.dob = QDate(1970 + i % 50, 1 + i % 12, 1 + i % 28);
            player.bestScore = 500 + i % 100;
            for (EventType type : events) {
                PlayerEvent event;
                event.eventType = type;
                player.events.append(event);
            }
            await(db->players().insertPlayer(player));
        }
        return db;
    }();
    return *helper;
}

// Each iteration makes a screen's state (`make`) and its view from `url` in a 1280x800 window and
// times until the first frame for which `ready(state)` holds; `ready` may skip with an error by
// returning nothing. Reports the largest resident-set growth.
template<typename State, typename Make, typename Ready>
void openScreen(benchmark::State &state, Make make, const char *url, const char *property, Ready ready)
{
    double memory = 0;
    for (auto _ : state) {
        // A new engine for each iteration keeps one opening from reusing the components the
        // previous engine had cached. It is built before the baseline and the timer, so its own
        // cost is in neither figure.
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        const double before = residentMiB();
        QElapsedTimer timer;
        timer.start();

        QQuickWindow window;
        window.resize(1280, 800);
        State *screenState = make();
        QQmlComponent component(&engine, QUrl(QString::fromLatin1(url)));
        // The state is handed over during creation, so the view's bindings do not first run
        // without it.
        std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{QString::fromLatin1(property), QVariant::fromValue(screenState)}}));
        if (!view) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        // The state was made without a parent. From here the view owns it, and both go at the end
        // of the iteration, before the window and the engine, which were declared earlier.
        screenState->setParent(view.get());
        auto *item = qobject_cast<QQuickItem *>(view.get());
        // The root is an item and not a window, so it is drawn only once it hangs under the
        // window's content item, and nothing else gives it a size.
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        bool shown = false;
        // Frames may be shown while the data is still loading. The condition is therefore asked
        // again at each swap, and only a frame for which it holds ends the wait.
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
            if (ready(screenState))
                shown = true;
        });
        window.show();
        while (!shown)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The time is taken before the memory is read, so reading statm is not part of it. Manual
        // time is in seconds: 250,000,000 ns become 0.25.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Read while the screen is still open. As the maximum starts at 0, a shrinking resident
        // set is reported as 0 and not as a negative growth.
        memory = std::max(memory, residentMiB() - before);
        window.hide();
    }
    state.counters["rss_growth_MiB"] = memory;
}

void BM_OpenPlayerList(benchmark::State &state)
{
    // Filling the database happens here on first use, ahead of the timer in openScreen.
    DatabasePlayerDirectory directory(database().players(), database().sessions());
    PlayerStates states({.directory = &directory, .clock = &Clock::instance()});
    openScreen<PlayerManagementState>(
        state, [&] { return states.createPlayerManagementState(nullptr); }, "qrc:/Tarvex/Players/qml/PlayerManagementScreen.qml",
        "list", [](PlayerManagementState *list) { return list->body() == PlayerManagementState::Body::List; });
    state.counters["players"] = kPlayers;
}
// The reported time is what openScreen sets by hand. The count is fixed because the library would
// otherwise choose it from the measured time, which leaves out the set-up.
BENCHMARK(BM_OpenPlayerList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int kSessions = 1000;
// Must stay a multiple of ten, since the shots are written in whole series: 60 / 10 = 6 series per
// session.
constexpr int kShotsPerSession = 60;

// One player with 1,000 complete sessions of six series of ten shots, written in one transaction.
DatabaseHelper &historyDatabase()
{
    // Kept in a file of its own, so this player's long history does not weigh on the list
    // benchmark's database.
    static DatabaseHelper *helper = [] {
        auto *db = new DatabaseHelper(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                          .filePath(QStringLiteral("history.db")));
        Player player(QStringLiteral("Anna Berg"), 30, true, false, PinHasher::hash(QStringLiteral("4827")));
        player.id = QStringLiteral("anna");
        player.eventType = EventType::airPistol10m;
        await(db->players().insertPlayer(player));
        auto fill = [](SqliteDb &d) {
            const QDateTime first(QDate(2020, 1, 1), QTime(9, 0));
            for (int s = 0; s < kSessions; ++s) {
                const QString id = QStringLiteral("s%1").arg(s);
                // Sessions start one day apart, so no two share a start time: session 0 falls on 1
                // January 2020 and session 999 on 26 September 2022.
                const QString start = first.addSecs(qint64(s) * 86400).toString(Qt::ISODateWithMs);
                // Cycles through the first four modes, so allMatchModes() must hold at least four.
                const MatchMode mode = allMatchModes()[std::size_t(s) % 4];
                d.execute(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, eventType, status, totalScore, "
                                         "totalDecimalScore, startTime, currentPhase, lastUpdated, createdAt, updatedAt) "
                                         "VALUES (?, 'anna', ?, 'airPistol10m', 'complete', ?, ?, ?, 'MatchPhase.completed', ?, ?, ?)"),
                          {id, storedForm(mode), 560 + s % 40, 580.5 + s % 40, start, start, start, start});
                for (int r = 0; r < kShotsPerSession / 10; ++r) {
                    const QString series = id + QStringLiteral("_%1").arg(r);
                    // The series row goes in before the shots that refer to its id, such as s5_2
                    // for the third series of session 5.
                    d.execute(QStringLiteral("INSERT INTO series (id, sessionId, seriesIndex) VALUES (?, ?, ?)"), {series, id, r});
                    // The shot index runs through the whole session, 0 to 59, so the fifth shot of
                    // the fourth series has 3 * 10 + 4 = 34. The timestamp column gets k and
                    // starts again at 0 in each series.
                    for (int k = 0; k < 10; ++k)
                        d.execute(QStringLiteral("INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
                                                 "VALUES (?, 1.5, -2.0, 9, 9.7, 0, ?, ?)"),
                                  {series, k, r * 10 + k});
                }
            }
        };
        bool done = false;
        // Only completion matters here, so a flag replaces the stored result of await(). The
        // helper and the flag are passed by pointer and outlive the coroutine, because the loop
        // below does not leave before it has finished.
        auto write = [](DatabaseHelper *h, std::function<void(SqliteDb &)> work, bool *finished) -> QCoro::Task<> {
            co_await DatabaseTestAccess(*h).runTransaction(std::move(work));
            *finished = true;
        };
        QCoro::Task<> writing = write(db, fill, &done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return db;
    }();
    return *helper;
}

void BM_OpenPlayerProfile(benchmark::State &state)
{
    DatabasePlayerDirectory directory(historyDatabase().players(), historyDatabase().sessions());
    PlayerStates states({.directory = &directory, .clock = &Clock::instance()});
    int listed = 0;
    openScreen<PlayerProfileState>(
        state, [&] { return states.createPlayerProfileState(nullptr, QStringLiteral("anna"), true); },
        "qrc:/Tarvex/Players/qml/PlayerProfileScreen.qml", "profile", [&](PlayerProfileState *profile) {
            // The count is refreshed at each frame, so after openScreen it holds what the last
            // iteration listed. The check below compares that one with the 1,000 sessions written.
            listed = profile->sessions()->rowCount();
            return !profile->loading();
        });
    if (listed != kSessions)
        state.SkipWithError("not every session was listed");
    state.counters["sessions"] = kSessions;
    state.counters["shots_per_session"] = kShotsPerSession;
}
BENCHMARK(BM_OpenPlayerProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

// Each database is filled on first use inside its benchmark, so running just one of the two
// benchmarks does not pay for the other's data.
int main(int argc, char **argv)
{
    return runQuickBenchmarks(argc, argv);
}
