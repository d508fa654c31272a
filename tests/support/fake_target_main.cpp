// The fake target as a program of its own, for runs of the application by hand inside the test
// network namespace: it listens, identifies itself as the chosen model, and once a client is
// connected fires the sighting shots, then (after Enter on standard input, or a set delay) the
// match shots. Test equipment, not part of the application.

#include "fake_shot_series.h"
#include "fake_target.h"

#include "data/enums.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// parse() overwrites these defaults with the parser's own, which repeat them as strings, so a
// changed default has to be changed there too. Only matchDelayMs keeps its value here when its
// option is not given.
struct Options
{
    QHostAddress address{QString::fromLatin1(FakeTarget::kDefaultAddress)};
    quint16 port = FakeTarget::kDefaultPort;
    int model = 1;
    QByteArray name = "Lane 1";
    int sighting = 3;
    int match = 60;
    int intervalMs = 1000;
    int startDelayMs = 3000;
    // < 0: the match shots wait for Enter on standard input.
    int matchDelayMs = -1;
    EventType event = EventType::airRifle10m;
};

// The flush makes each line appear at once even when standard output is a pipe or a file, which
// would otherwise be buffered in blocks.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Fires `count` shots from `position`, one every `intervalMs`, then calls `done`.
void fireSeries(FakeTarget &target, const QString &kind, int count, int intervalMs, QPointF (*position)(int),
                std::function<void()> done, int i = 0)
{
    // A count of 0 calls `done` straight away. Otherwise `done` comes one interval after the last
    // shot, because that shot also starts the timer below.
    if (i >= count) {
        done();
        return;
    }
    const QPointF p = position(i);
    target.sendShot(p.x(), p.y());
    say(QStringLiteral("%1 shot %2/%3 at x=%4 y=%5").arg(kind).arg(i + 1).arg(count).arg(p.x()).arg(p.y()));
    // Everything but the target is captured by value, since this call has returned when the timer
    // fires. Each shot is a fresh call from the event loop, so a long series does not deepen the
    // stack.
    QTimer::singleShot(intervalMs, &target, [&target, kind, count, intervalMs, position, done, i] {
        fireSeries(target, kind, count, intervalMs, position, done, i + 1);
    });
}

// Gathers every check in `ok` and reports once at the end; an empty result tells main to stop.
std::optional<Options> parse(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays an electronic target for manual runs inside the test network namespace (scripts/netns-run.sh)."));
    parser.addHelpOption();
    const QCommandLineOption address({QStringLiteral("a"), QStringLiteral("address")}, QStringLiteral("Address to listen on."),
                                     QStringLiteral("ip"), QString::fromLatin1(FakeTarget::kDefaultAddress));
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QStringLiteral("Port to listen on."),
                                  QStringLiteral("port"), QString::number(FakeTarget::kDefaultPort));
    const QCommandLineOption model(QStringLiteral("model"),
                                   QStringLiteral("Model number the target reports (1: 10 m, 2: 25/50 m pistol and rifle, 3: 50 m rifle)."),
                                   QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Name the target reports."), QStringLiteral("name"),
                                  QStringLiteral("Lane 1"));
    const QCommandLineOption sighting(QStringLiteral("sighting"), QStringLiteral("Number of sighting shots."), QStringLiteral("n"),
                                      QStringLiteral("3"));
    const QCommandLineOption match(QStringLiteral("match"), QStringLiteral("Number of match shots."), QStringLiteral("n"),
                                   QStringLiteral("60"));
    const QCommandLineOption interval(QStringLiteral("interval-ms"), QStringLiteral("Time between two shots."),
                                      QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption startDelay(QStringLiteral("start-delay-ms"),
                                        QStringLiteral("Wait after a client connects before the first sighting shot."),
                                        QStringLiteral("ms"), QStringLiteral("3000"));
    // Has no default value: whether it was set decides between the timed start and waiting for
    // Enter.
    const QCommandLineOption matchDelay(QStringLiteral("match-delay-ms"),
                                        QStringLiteral("Fire the match shots this long after the last sighting shot "
                                                       "instead of waiting for Enter."),
                                        QStringLiteral("ms"));
    const QCommandLineOption event(QStringLiteral("event"),
                                   QStringLiteral("Event whose face the printed expected total is scored on (airRifle10m, airPistol10m, ...)."),
                                   QStringLiteral("event"), QStringLiteral("airRifle10m"));
    parser.addOptions({address, port, model, name, sighting, match, interval, startDelay, matchDelay, event});
    // Ends the program itself for --help and for unknown options, so the code below sees only
    // options that were parsed.
    parser.process(app);

    Options options;
    bool ok = options.address.setAddress(parser.value(address));
    // Writes `out` even when the check fails: "abc" stores 0 and clears `ok`. The values may
    // therefore be used only after `ok` has been tested at the end.
    const auto number = [&](const QCommandLineOption &option, int low, int high, int &out) {
        bool good = false;
        const int value = parser.value(option).toInt(&good);
        ok = ok && good && value >= low && value <= high;
        out = value;
    };
    // The helper writes to an int, so the port passes through one; the range up to 65535 makes the
    // cast to 16 bits lossless.
    int portValue = 0;
    number(port, 1, 65535, portValue);
    options.port = quint16(portValue);
    number(model, 0, 99, options.model);
    number(sighting, 0, 1000, options.sighting);
    number(match, 0, 1000, options.match);
    number(interval, 1, 3'600'000, options.intervalMs);
    number(startDelay, 0, 3'600'000, options.startDelayMs);
    // The range starts at 0, so a negative value cannot be given by hand and -1 keeps its one
    // meaning.
    if (parser.isSet(matchDelay))
        number(matchDelay, 0, 3'600'000, options.matchDelayMs);
    options.name = parser.value(name).toUtf8();
    // The name goes into a JSON string: only plain printable characters.
    for (const char c : options.name)
        ok = ok && c >= 0x20 && c != '"' && c != '\\';
    const std::optional<EventType> chosen = eventTypeFromName(parser.value(event));
    ok = ok && chosen.has_value();
    if (!ok) {
        std::fprintf(stderr, "Invalid option value; see --help.\n");
        return std::nullopt;
    }
    // An unknown event name has already cleared `ok`, so `chosen` holds a value here.
    options.event = *chosen;
    return options;
}

} // namespace

// Returns 2 for bad options and 1 when the address cannot be listened on. The handlers below
// capture main's locals by reference, which holds because they run inside app.exec(), while those
// locals still exist.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("fake_target"));
    const std::optional<Options> options = parse(app);
    if (!options)
        return 2;

    FakeTarget target;
    if (!target.listen(options->address, options->port)) {
        std::fprintf(stderr, "Cannot listen on %s:%u (run inside scripts/netns-run.sh).\n",
                     qPrintable(options->address.toString()), unsigned(options->port));
        return 1;
    }
    // The name is put between the quotes unescaped, which is why parse() refuses quotes,
    // backslashes and control characters.
    target.answerIdentification("\"MODEL\":" + QByteArray::number(options->model) + ",\"NAME\":\"" + options->name + "\"",
                                options->name);
    say(QStringLiteral("Fake target model %1 \"%2\" listening on %3:%4")
            .arg(options->model)
            .arg(QString::fromUtf8(options->name), options->address.toString())
            .arg(options->port));
    // The chosen event affects only the printed lines; the shots come from position functions that
    // take nothing but the shot's index.
    const FakeShotSeries::Totals totals = FakeShotSeries::matchTotals(options->event, options->match);
    say(QStringLiteral("The %1 match shots score %2 (%3 in decimals) on the %4 face")
            .arg(options->match)
            .arg(totals.total)
            .arg(totals.decimalTotal, 0, 'f', 1)
            .arg(displayName(options->event)));

    // A notifier is enabled when constructed, so it is switched off until the sighting shots are
    // done. A line typed earlier stays waiting on the descriptor and sets it off as soon as it is
    // enabled.
    QSocketNotifier input(0, QSocketNotifier::Read);
    input.setEnabled(false);
    bool started = false;
    const auto fireMatch = [&] {
        fireSeries(target, QStringLiteral("Match"), options->match, options->intervalMs, &FakeShotSeries::matchShot,
                   [] { say(QStringLiteral("All shots fired. Ctrl+C ends the fake target.")); });
    };
    QObject::connect(&input, &QSocketNotifier::activated, &target, [&] {
        char line[256];
        // At end of input the descriptor stays readable and would activate the notifier over and
        // over, so it is switched off and no match is fired.
        if (!std::fgets(line, sizeof line, stdin)) {
            input.setEnabled(false);
            return;
        }
        // Switched off before firing, so that a second Enter cannot start a second match series
        // alongside the first.
        input.setEnabled(false);
        fireMatch();
    });
    QObject::connect(&target, &FakeTarget::clientConnected, &target, [&] {
        say(QStringLiteral("Client connected"));
        if (started)
            return; // a reconnect: the series goes on where it is
        // Never reset, so the sighting and match shots run once per start of the program, however
        // often clients connect.
        started = true;
        QTimer::singleShot(options->startDelayMs, &target, [&] {
            fireSeries(target, QStringLiteral("Sighting"), options->sighting, options->intervalMs, &FakeShotSeries::sightingShot,
                       [&] {
                           // This runs one interval after the last sighting shot, and the delay is
                           // added to that: with an interval of 1000 ms and a match delay of 5000
                           // ms, the first match shot falls 6000 ms after the last sighting shot.
                           if (options->matchDelayMs >= 0) {
                               QTimer::singleShot(options->matchDelayMs, &target, fireMatch);
                           } else {
                               say(QStringLiteral("Sighting shots fired. Press Enter here once the match time has begun."));
                               input.setEnabled(true);
                           }
                       });
        });
    });
    return app.exec();
}
