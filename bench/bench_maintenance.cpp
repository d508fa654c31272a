// The command console left open through a long match: with 20,000 lines in its log and a filter
// set, the cost of one more line (read once, kept, shown or not, a card when it is a shot), as
// p50, p99 and the worst of 2,000 appends. The anchor, measured in the same run on the same log,
// is what a console that filters its whole log again per line would pay: one rebuild of the rows.

#include "bench_main.h"

#include "maintenance/console/command_console_state.h"
#include "maintenance/console/console_log_model.h"
#include "maintenance/console/shot_card_model.h"
#include "maintenance/operator_link.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

class SilentLink : public OperatorLink
{
public:
    bool isConnected() const override { return true; }
    bool sendSettings(const nlohmann::ordered_json &) override { return true; }
    bool sendRawCommand(const QString &) override { return true; }
    void log(const QString &) override {}
};

constexpr int kLogLines = 20000;
constexpr int kAppends = 2000;

// The log of a long match as the link writes it: per shot its JSON, its detection, a status line.
QString logLine(int i)
{
    switch (i % 3) {
    case 0:
        return QStringLiteral(R"(>> SHOT JSON: {"shot":%1,"x":%2,"y":-1.25,"N":1200,"E":1180,"S":1210,"W":1190})")
            .arg(i / 3 + 1)
            .arg(0.1 * (i % 40), 0, 'f', 2);
    case 1:
        return QStringLiteral(">> SHOT DETECTED: Score=10.%1 | x=1.00, y=-1.25 | distance=1.60").arg(i % 10);
    default:
        return QStringLiteral("Status update: series %1 in progress, timer running").arg(i / 30 + 1);
    }
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * p))];
}

void BM_ConsoleAppendWithTwentyThousandLinesFiltered(benchmark::State &state)
{
    SilentLink link;
    for (auto _ : state) {
        CommandConsoleState::Setup setup;
        setup.isConnected = true;
        for (int i = 0; i < kLogLines; ++i)
            setup.messages << logLine(i);
        CommandConsoleState console(std::move(setup), link);
        console.setGridView(false);
        console.setShotsOnly(true);
        console.setFilterText(QStringLiteral("score=10.4"));

        // Ready: every line is kept, the filter shows exactly the detections of 10.4, and every
        // shot became a card.
        int detectionsOf104 = 0;
        for (int i = 0; i < kLogLines; ++i)
            detectionsOf104 += (i % 3 == 1 && i % 10 == 4) ? 1 : 0;
        if (console.log()->lineCount() != kLogLines || console.log()->count() != detectionsOf104
            || console.shots()->count() != (kLogLines + 2) / 3) {
            state.SkipWithError("the console does not hold the log it was opened with");
            return;
        }

        std::vector<double> appends;
        appends.reserve(kAppends);
        QElapsedTimer timer;
        for (int i = 0; i < kAppends; ++i) {
            const QString line = logLine(kLogLines + i);
            timer.start();
            console.takeLine(line);
            appends.push_back(double(timer.nsecsElapsed()) / 1000.0);
        }
        if (console.log()->lineCount() != kLogLines + kAppends) {
            state.SkipWithError("appended lines were lost");
            return;
        }

        // The anchor: one whole re-filter of the same log (a console without the incremental
        // model pays this for every line).
        std::vector<double> refilters;
        for (int i = 0; i < 20; ++i) {
            timer.start();
            console.setFilterText(i % 2 ? QStringLiteral("score=10.4") : QStringLiteral("score=10.5"));
            refilters.push_back(double(timer.nsecsElapsed()) / 1000.0);
        }

        state.counters["append_p50_us"] = percentile(appends, 0.50);
        state.counters["append_p99_us"] = percentile(appends, 0.99);
        state.counters["append_max_us"] = *std::max_element(appends.begin(), appends.end());
        state.counters["anchor_refilter_p50_us"] = percentile(refilters, 0.50);
    }
}
BENCHMARK(BM_ConsoleAppendWithTwentyThousandLinesFiltered)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
