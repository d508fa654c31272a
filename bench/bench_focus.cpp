// The headband's two hot paths on the scoring screen's thread: one reading in (decoded, the live
// values and the session's statistics updated, the sample buffered for recording), and one shot's
// question to it (connected, the focus now, a blink in the last half second). Each is reported
// beside its anchor from the same run: the reading's decode alone, and a plain read of the focus.

#include "bench_main.h"

#include "core/clock.h"
#include "focus/cortiva_service.h"
#include "focus/headband_reading.h"

#include "fake_ble_central.h"

#include <QList>

#include <memory>

namespace {

// A recording, connected service fed over the fake central on the virtual clock.
struct ConnectedHeadband
{
    ScopedVirtualClock clock;
    FakeBleCentral ble;
    RecordingSampleWriter writer;
    CortivaService service{ble, writer, clock.clock()};

    ConnectedHeadband()
    {
        service.startScan();
        ble.deliver({FakeBleCentral::headband(QStringLiteral("band-1"))});
        ble.endScan();
        service.connectToDevice(0);
        service.startRecording(QStringLiteral("session-1"));
    }
};

// A minute of readings as the headband sends them: focus wandering, a blink every 4 seconds.
QList<QByteArray> readings()
{
    QList<QByteArray> payloads;
    for (int i = 0; i < 600; ++i)
        payloads << encodeHeadbandReading({.focus = 40.0 + (i * 7) % 55, .distraction = double(i % 30), .blink = i % 40 == 0});
    return payloads;
}

void BM_HeadbandReadingIn(benchmark::State &state)
{
    ConnectedHeadband headband;
    if (!headband.service.isConnected() || !headband.service.isRecording()) {
        state.SkipWithError("the headband did not connect and record");
        return;
    }
    const QList<QByteArray> payloads = readings();
    qsizetype i = 0;
    for (auto _ : state) {
        headband.service.handleReading(payloads[i++ % payloads.size()]);
        headband.clock->advance(100); // 10 readings a second, as the headband sends them
    }
    // Every reading counted in the session's statistics, none skipped as unreadable.
    const double seconds = headband.service.sessionMetrics().durationSeconds;
    if (seconds < (double(state.iterations()) - 1) / 10.0 - 1.0)
        state.SkipWithError("readings were not taken into the session");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadbandReadingIn);

// The anchor: the decode of the same readings alone.
void BM_HeadbandReadingDecodeOnly(benchmark::State &state)
{
    const QList<QByteArray> payloads = readings();
    qsizetype i = 0;
    for (auto _ : state) {
        const std::optional<HeadbandReading> reading = decodeHeadbandReading(payloads[i++ % payloads.size()]);
        if (!reading) {
            state.SkipWithError("a reading did not decode");
            break;
        }
        benchmark::DoNotOptimize(reading->focus);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadbandReadingDecodeOnly);

void BM_PerShotAnswer(benchmark::State &state)
{
    ConnectedHeadband headband;
    // Ten minutes of readings before the shot, blinks among them.
    for (const QByteArray &payload : readings()) {
        headband.service.handleReading(payload);
        headband.clock->advance(1000);
    }
    headband.ble.send(55.0, 5.0, true);
    if (!headband.service.focusLevel() || !headband.service.wasBlinkWithin()) {
        state.SkipWithError("the headband did not answer: no focus or no recent blink");
        return;
    }
    for (auto _ : state) {
        const bool connected = headband.service.isConnected();
        const std::optional<double> focus = headband.service.focusLevel();
        const bool blink = headband.service.wasBlinkWithin();
        benchmark::DoNotOptimize(connected);
        benchmark::DoNotOptimize(focus);
        benchmark::DoNotOptimize(blink);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PerShotAnswer);

// The anchor: the focus value read as a plain member.
void BM_PerShotAnswerPlainRead(benchmark::State &state)
{
    ConnectedHeadband headband;
    headband.ble.send(55.0);
    for (auto _ : state) {
        const double focus = headband.service.currentFocus();
        benchmark::DoNotOptimize(focus);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PerShotAnswerPlainRead);

} // namespace

int main(int argc, char **argv) { return runBenchmarks(argc, argv); }
