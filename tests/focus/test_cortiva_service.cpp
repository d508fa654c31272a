// The headband's service over a scripted Bluetooth LE central on the virtual clock: the scan and
// its end states, the link, the recording in 2-second batches, the per-shot answers, the running
// statistics and the alerts; and the overlay's own arithmetic.

#include "focus/cortiva_service.h"

#include "core/clock.h"
#include "focus/floating_focus_state.h"
#include "focus/focus_session_metrics.h"
#include "focus/headband_reading.h"

#include "fake_ble_central.h"
#include "wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using State = CortivaConnectionState;

// Runs the headband service against a scripted central, a recording writer and a virtual clock, so
// a batch, a blink window or a cooldown passes only when a test advances the time. A test brings
// up the link, sends readings through the central, then looks at the service's answers, its
// signals and the rows that reached the writer. The service is built on the other three members,
// so they are declared before it and destroyed after it. The last tests leave this fixture and
// check the overlay's state and the reading's byte layout as plain values.
class CortivaServiceTest : public ::testing::Test
{
protected:
    ScopedVirtualClock clock;
    FakeBleCentral ble;
    RecordingSampleWriter writer;
    CortivaService service{ble, writer, clock.clock()};

    // Readings at 10 a second for `ms` of virtual time: one now, then one every 100 ms.
    void stream(int ms, double focus = 60.0)
    {
        // Sending comes before advancing: stream(1000) sends at 0, 100 ... 900 ms and leaves the
        // clock at 1000. A timer due at the end therefore fires after the last reading, and a
        // following stream() never reuses a timestamp.
        for (int t = 0; t < ms; t += 100) {
            ble.send(focus);
            clock->advance(100);
        }
        // Work posted to the event loop runs here, before the caller counts what the writer
        // received.
        QCoreApplication::processEvents();
    }
};

// Each case breaks one condition of a scan and leaves the others good. All three must end alike,
// in the error state and with no platform scan counted as started.
TEST_F(CortivaServiceTest, AScanThatCannotRunEndsInTheErrorStateAndTellsWhy)
{
    struct Case
    {
        const char *name;
        bool supported;
        bool adapterOn;
        const char *startError;
    };
    for (const Case &c : {Case{"no Bluetooth LE", false, true, ""}, Case{"adapter off", true, false, ""},
                          Case{"platform error", true, true, "org.bluez.Error.NotReady"}}) {
        // A fresh central and service for each case keep the counters at zero and the state free
        // of the case before.
        FakeBleCentral central;
        central.supported = c.supported;
        central.adapterOn = c.adapterOn;
        central.scanStartError = QString::fromLatin1(c.startError);
        CortivaService headband(central, writer, clock.clock());
        headband.startScan();
        EXPECT_EQ(headband.connectionState(), State::error) << c.name;
        EXPECT_EQ(central.scansStarted, 0) << c.name;
        // stopScan in the error state stops the platform's scan but keeps the state.
        headband.stopScan();
        EXPECT_EQ(central.scansStopped, 1) << c.name;
        EXPECT_EQ(headband.connectionState(), State::error) << c.name;
    }
}

// A result is kept when it offers the headband's service, has a name that fits and is not in the
// list yet. The state at the end of the scan depends only on whether the list is empty.
TEST_F(CortivaServiceTest, AScanKeepsOnlyHeadbandsOnceAndEndsByWhatItFound)
{
    service.startScan();
    ASSERT_EQ(service.connectionState(), State::scanning);
    EXPECT_EQ(ble.lastScanService, QLatin1String(CortivaService::kServiceUuid));
    // The spy starts after startScan(), so it counts only changes made by results.
    QSignalSpy added(&service, &CortivaService::devicesChanged);
    BleScanResult otherService = FakeBleCentral::headband(QStringLiteral("BB"));
    otherService.serviceUuids = {QStringLiteral("0000180d-0000-1000-8000-00805f9b34fb")};
    // Of these three only AA stays: BB has a different service, and CC has the right service but a
    // foreign name.
    ble.deliver({FakeBleCentral::headband(QStringLiteral("AA")), otherService,
                 FakeBleCentral::headband(QStringLiteral("CC"), QStringLiteral("Band of another maker"))});
    ble.deliver({});
    ble.deliver({FakeBleCentral::headband(QStringLiteral("AA")), FakeBleCentral::headband(QStringLiteral("DD"), QStringLiteral("CortBand 9"))});
    EXPECT_EQ(service.deviceNames(), (QStringList{QStringLiteral("CortBand 7"), QStringLiteral("CortBand 9")}));
    // Three deliveries give two signals. The empty one changes nothing, and the last one signals
    // for DD although AA, which comes with it, is a duplicate.
    EXPECT_EQ(added.count(), 2);

    // A second scan over a running one does nothing: the list stays, no second platform scan.
    service.startScan();
    EXPECT_EQ(ble.scansStarted, 1);
    EXPECT_EQ(service.devices().size(), 2);

    // Two devices are in the list at this point, so the end of the scan gives "deviceFound".
    ble.endScan();
    EXPECT_EQ(service.connectionState(), State::deviceFound);
    // A new scan empties the list first; one that ends empty leaves "disconnected".
    service.startScan();
    EXPECT_TRUE(service.devices().isEmpty());
    ble.endScan();
    EXPECT_EQ(service.connectionState(), State::disconnected);
    // Results after the scan ended are not taken.
    ble.deliver({FakeBleCentral::headband(QStringLiteral("EE"))});
    EXPECT_TRUE(service.devices().isEmpty());
}

// Walks the link through both outcomes of a connect and then through a loss. The second half also
// shows that the error state is no dead end: a new scan starts from it.
TEST_F(CortivaServiceTest, ConnectingGoesThroughConnectingAndAFailedLinkEndsInError)
{
    // The central now holds the link pending until failLink() or bringUp(), which makes the
    // connecting state visible to the test.
    ble.connectsAtOnce = false;
    service.startScan();
    ble.deliver({FakeBleCentral::headband(QStringLiteral("AA"))});
    // The argument is an index into the list of found devices, so a result has to be delivered
    // first.
    service.connectToDevice(0);
    EXPECT_EQ(service.connectionState(), State::connecting);
    EXPECT_EQ(ble.scansStopped, 1) << "the scan ends before the link is made";
    EXPECT_FALSE(service.isConnected()) << "connecting is not connected";
    EXPECT_FALSE(service.focusLevel().has_value());
    ble.failLink(QStringLiteral("le-connection-abort-by-local"));
    EXPECT_EQ(service.connectionState(), State::error);

    service.startScan();
    ble.deliver({FakeBleCentral::headband(QStringLiteral("AA"))});
    service.connectToDevice(0);
    ble.bringUp();
    EXPECT_EQ(service.connectionState(), State::connected);
    EXPECT_EQ(ble.connectedId, QStringLiteral("AA"));

    // A link that drops by itself stops the recording and leaves "disconnected".
    service.startRecording(QStringLiteral("s1"));
    // One reading at the start of a batch is far from the 2-second flush, so only the loss of the
    // link can write it.
    ble.send(50);
    emit ble.linkLost();
    EXPECT_EQ(service.connectionState(), State::disconnected);
    EXPECT_FALSE(service.isRecording());
    EXPECT_EQ(writer.rows().size(), 1) << "what was buffered is written";
}

// The readings run from 0 to 4400 ms. The flush at 2000 ms takes those of 0 to 1900, the one at
// 4000 ms those of 2000 to 3900, and the stop takes the last five: 20 + 20 + 5 = 45.
TEST_F(CortivaServiceTest, RecordingWritesEveryReadingOnceInTwoSecondBatchesWithItsSessionAndSeries)
{
    connectHeadband(service, ble);
    service.startRecording(QStringLiteral("s1"));
    stream(1000);
    // The series changes in the middle of the first batch. Its first ten rows must stay without
    // one, so a row takes its series when the reading arrives and not when the batch is written.
    service.setCurrentSeries(QStringLiteral("series-a"));
    stream(3000);
    ASSERT_EQ(writer.batches.size(), 2) << "a flush at 2 s and at 4 s";
    EXPECT_EQ(writer.batches[0].size(), 20);
    EXPECT_EQ(writer.batches[1].size(), 20);

    stream(500);
    service.stopRecording();
    QCoreApplication::processEvents();
    ASSERT_EQ(writer.batches.size(), 3) << "the final flush takes the rest";
    const QList<QVariantMap> rows = writer.rows();
    ASSERT_EQ(rows.size(), 45);
    // Readings are 100 ms apart, so timestamps are unique and a row written twice would make this
    // set smaller than the list.
    QSet<qint64> times;
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantMap &row = rows[i];
        EXPECT_EQ(row.value(QStringLiteral("session_id")), QStringLiteral("s1"));
        EXPECT_EQ(row.value(QStringLiteral("series_id")).isNull(), i < 10) << "no series before the first: null";
        if (i >= 10) {
            EXPECT_EQ(row.value(QStringLiteral("series_id")), QStringLiteral("series-a"));
        }
        EXPECT_DOUBLE_EQ(row.value(QStringLiteral("focus")).toDouble(), 60.0);
        EXPECT_FALSE(row.contains(QStringLiteral("id")));
        times.insert(row.value(QStringLiteral("timestamp")).toLongLong());
    }
    EXPECT_EQ(times.size(), rows.size()) << "one row per reading";

    // Nothing more after the stop: the timer is gone and an empty buffer writes nothing.
    stream(4000);
    service.stopRecording();
    EXPECT_EQ(writer.batches.size(), 3);
    // A flush timer left behind would go on firing after the recording has ended, even with
    // nothing to write.
    EXPECT_EQ(clock->pendingTimers(), 0);
}

// Starting again while recording must flush the old rows under their own session and replace the
// timer. A write that fails must not stop the batches after it.
TEST_F(CortivaServiceTest, ASecondStartKeepsTheRowsOfTheFirstSessionAndAFailedBatchCostsOnlyThatBatch)
{
    connectHeadband(service, ble);
    service.startRecording(QStringLiteral("s1"));
    stream(1500);
    service.startRecording(QStringLiteral("s2"));
    QCoreApplication::processEvents();
    ASSERT_EQ(writer.rows().size(), 15) << "the buffered rows of s1 are written, not dropped";
    EXPECT_EQ(writer.rows().last().value(QStringLiteral("session_id")), QStringLiteral("s1"));

    // The timer restarts with s2 at 1500 ms, so the failing batch is the full 20 rows flushed at
    // 3500. Had the first timer gone on, it would flush at 2000 ms and the failure would cost only
    // 5 rows.
    writer.failNext = 1;
    stream(2000); // this batch fails
    stream(2000);
    service.stopRecording();
    QCoreApplication::processEvents();
    const QList<QVariantMap> rows = writer.rows();
    ASSERT_EQ(rows.size(), 15 + 20) << "the failed batch is lost alone; the next one is written";
    EXPECT_EQ(rows.last().value(QStringLiteral("session_id")), QStringLiteral("s2"));
    EXPECT_EQ(clock->pendingTimers(), 0) << "one timer ran, and it is gone";
}

// Covers what a shot asks for at its moment: the focus level, and whether a blink was seen in the
// last 500 ms, with the limit itself included.
TEST_F(CortivaServiceTest, PerShotAnswersFollowTheLinkAndTheBlinkWindow)
{
    EXPECT_FALSE(service.wasBlinkWithin());
    connectHeadband(service, ble);
    ble.send(72.5, 10, true);
    EXPECT_EQ(service.focusLevel(), 72.5);
    EXPECT_EQ(service.blinkCount(), 1);
    clock->advance(500);
    EXPECT_TRUE(service.wasBlinkWithin()) << "500 ms after the blink is within the window";
    clock->advance(1);
    EXPECT_FALSE(service.wasBlinkWithin());
    // A blink that spans several readings counts once.
    ble.send(70, 10, false);
    ble.send(70, 10, true);
    ble.send(70, 10, true);
    ble.send(70, 10, false);
    EXPECT_EQ(service.blinkCount(), 2);

    // No time has passed since the last blink, so the false answer below comes from the missing
    // link and not from the window.
    service.disconnect();
    EXPECT_FALSE(service.isConnected());
    EXPECT_FALSE(service.focusLevel().has_value());
    EXPECT_FALSE(service.wasBlinkWithin());
    EXPECT_EQ(service.currentFocus(), 70) << "disconnect keeps the last values";
}

// Readings come at 1, 2, 3 and 4 s after the reset. A reading counts for the time until the next
// one, so the first second adds to the duration but not to the high-focus time.
TEST_F(CortivaServiceTest, ARunningSessionIsMeasuredReadingByReadingAndAResetStartsAgain)
{
    EXPECT_EQ(FocusSessionMetrics::initial().toString(),
              QStringLiteral("FocusSessionMetrics(avg: 0.0%, high: 0.0%, low: 100.0%, stability: 0.0%, blinks: 0)"));
    connectHeadband(service, ble);
    service.resetSession();
    for (double focus : {80.0, 60.0, 80.0, 60.0}) {
        clock->advance(1000);
        ble.send(focus);
    }
    const FocusSessionMetrics metrics = service.sessionMetrics();
    EXPECT_DOUBLE_EQ(metrics.averageFocus, 70.0);
    EXPECT_DOUBLE_EQ(metrics.highestFocus, 80.0);
    EXPECT_DOUBLE_EQ(metrics.lowestFocus, 60.0);
    // The mean is 70 and every reading lies 10 away from it, so the standard deviation is
    // sqrt(100) = 10.
    EXPECT_DOUBLE_EQ(metrics.stability, 90.0) << "100 minus the spread of 10";
    EXPECT_EQ(metrics.highFocusSeconds, 2) << "two seconds after a reading of 80";
    EXPECT_EQ(metrics.durationSeconds, 4);

    service.resetSession();
    EXPECT_EQ(service.sessionMetrics(), FocusSessionMetrics::initial());
    ble.send(55);
    EXPECT_DOUBLE_EQ(service.sessionMetrics().highestFocus, 55.0) << "the first reading sets both extremes";
    EXPECT_DOUBLE_EQ(service.sessionMetrics().lowestFocus, 55.0);
}

// Both bad payloads must be dropped before they touch the current value or the recording: one is
// too short, the other has a focus beyond the range.
TEST_F(CortivaServiceTest, AReadingThatCannotBeReadIsSkippedAndChangesNothing)
{
    connectHeadband(service, ble);
    service.startRecording(QStringLiteral("s1"));
    ble.send(64);
    emit ble.reading(QByteArray("\x01\x02", 2));
    // A valid payload gets 65535 tenths as its focus, so its length is right and only the range
    // check can refuse it.
    emit ble.reading(encodeHeadbandReading({.focus = 0}).replace(0, 2, QByteArray("\xff\xff", 2)));
    EXPECT_EQ(service.currentFocus(), 64);
    service.stopRecording();
    QCoreApplication::processEvents();
    EXPECT_EQ(writer.rows().size(), 1);
}

// Two things are kept apart: focusAlertActive() follows each reading against the threshold, while
// the signal is held back until the cooldown has passed.
TEST_F(CortivaServiceTest, AnAlertIsInForceBelowTheThresholdAndGivenOncePerCooldown)
{
    connectHeadband(service, ble);
    QSignalSpy given(&service, &CortivaService::focusAlert);
    // Sent while alerts are off, this low reading must not signal either: the count of one further
    // down would otherwise be two.
    ble.send(20);
    EXPECT_FALSE(service.focusAlertActive()) << "alerts are off by default";
    service.configureFocusAlerts(true, 40, FocusAlertMode::tone, 5000);
    ble.send(39.9);
    EXPECT_TRUE(service.focusAlertActive());
    ASSERT_EQ(given.count(), 1);
    EXPECT_EQ(given.at(0).at(0).value<FocusAlertMode>(), FocusAlertMode::tone);
    clock->advance(4900);
    ble.send(30);
    EXPECT_EQ(given.count(), 1) << "within the cooldown";
    // Exactly 5000 ms after the first alert the cooldown is over, so the limit itself already
    // allows the next one.
    clock->advance(100);
    ble.send(30);
    EXPECT_EQ(given.count(), 2);
    ble.send(40);
    EXPECT_FALSE(service.focusAlertActive()) << "back at the threshold";
}

TEST(FloatingFocusStateTest, TheShownValuesEaseATenthOfTheWayAndRestWithinOne)
{
    FloatingFocusState overlay;
    EXPECT_FALSE(overlay.easing());
    overlay.setTargets(50, 0);
    EXPECT_TRUE(overlay.easing()) << "a new reading asks for frames";
    QList<double> shown;
    // Each tick covers a tenth of what is left, so after n ticks 50 x 0.9^n remains. That is 1.01
    // after 37 ticks and 0.91 after 38, where the easing ends.
    while (overlay.tick())
        shown << overlay.displayFocus();
    EXPECT_FALSE(overlay.easing()) << "the values at rest ask for none";
    overlay.setTargets(50, 0);
    EXPECT_FALSE(overlay.easing()) << "nor does the same reading again";
    overlay.setTargets(60, 0);
    EXPECT_TRUE(overlay.easing());
    ASSERT_GE(shown.size(), 3);
    EXPECT_NEAR(shown[0], 5.0, 1e-9);
    EXPECT_NEAR(shown[1], 9.5, 1e-9);
    EXPECT_NEAR(shown[2], 13.55, 1e-9);
    EXPECT_LE(50 - shown.last(), 1.0);
    EXPECT_GT(50 - shown[shown.size() - 2], 1.0) << "it stops at the first value within 1.0";
}

TEST(FloatingFocusStateTest, EachFocusValueFallsInOneBandFromItsLowerEdgeUp)
{
    const struct { double focus; int band; } cases[] = {
        {0, 0}, {29.9, 0}, {30, 1}, {49.99, 1}, {50, 2}, {69.6, 2}, {70, 3}, {100, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(focusBand(c.focus), c.band) << c.focus;
    FloatingFocusState overlay;
    overlay.setTargets(100, 0);
    // The shown value goes 10, 19, 27.1, 34.39 on its way to 100, so the loop stops in band 1
    // while the target lies in band 3.
    while (overlay.displayFocus() < 30)
        overlay.tick();
    EXPECT_EQ(overlay.displayBand(), 1) << "the band follows the value shown, not the target";
}

// Dragging changes the stored place without a limit; the limit is applied when the place is asked
// for with a window's size. The same overlay thus fits windows of different sizes.
TEST(FloatingFocusStateTest, TheOverlayIsDrawnInsideTheWindowWhateverItsStoredPlaceAndSize)
{
    FloatingFocusState overlay;
    overlay.place(20, 100, 320, 420);
    overlay.dragBy(2000, 0);
    EXPECT_EQ(overlay.shownPosition(1280, 800), QPointF(960, 100)) << "held at the right edge";
    // The stored x goes from 2020 to 1520, still past the bound of 1280 - 320 = 960, so the
    // overlay does not move yet.
    overlay.dragBy(-500, 0);
    EXPECT_EQ(overlay.shownPosition(1280, 800).x(), 960) << "the excess is taken up first";
    overlay.setMinimized(true);
    overlay.dragBy(0, 5000);
    EXPECT_EQ(overlay.shownPosition(1280, 800).y(), 380) << "a bar keeps the expanded size's bound";
    // The bound would be 300 - 320 = -20 here; the left edge wins and x is 0.
    EXPECT_EQ(overlay.shownPosition(300, 800).x(), 0) << "a window narrower than the overlay";

    overlay.resizeBy(1000, 1000);
    EXPECT_EQ(overlay.size(), QSizeF(500, 600));
    // The size, unlike the place, is limited when it is stored. An unlimited width would return to
    // 320 + 1000 - 1000 = 320 and never reach the minimum of 280.
    overlay.resizeBy(-1000, -1000);
    EXPECT_EQ(overlay.size(), QSizeF(280, 300));
}

// Focus and distraction travel as tenths, so values with one decimal come back unchanged. A
// reading needs at least five bytes.
TEST(HeadbandReadingTest, TheProvisionalLayoutRoundTripsAndRejectsWhatIsNotAReading)
{
    const auto reading = decodeHeadbandReading(encodeHeadbandReading({.focus = 69.6, .distraction = 12.3, .blink = true}));
    ASSERT_TRUE(reading);
    EXPECT_DOUBLE_EQ(reading->focus, 69.6);
    EXPECT_DOUBLE_EQ(reading->distraction, 12.3);
    EXPECT_TRUE(reading->blink);
    EXPECT_FALSE(decodeHeadbandReading(QByteArray(4, '\0')));
    EXPECT_FALSE(decodeHeadbandReading(QByteArray("\xe9\x03\x00\x00\x00", 5))) << "1001 tenths is above 100 %";
    // The focus is 1000 tenths, the highest value accepted, and the sixth byte is ignored.
    EXPECT_TRUE(decodeHeadbandReading(QByteArray("\xe8\x03\x00\x00\x00\x07", 6))) << "longer payloads are read";
}
