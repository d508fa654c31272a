// A whole 10 m air-rifle match with the headband streaming at 10 readings a second on the virtual
// clock: the fake target fires over TCP, the screen records the session's focus samples through
// its part, and the database holds every sample once, with its session and the series being shot,
// and every match shot with the focus and the blink of its moment. No QML.

#include "scoring_screen/home_screen_state.h"

#include "scoring_screen/link_supervision.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/focus_store.h"
#include "focus/cortiva_service.h"
#include "focus/focus_sample_writer.h"
#include "focus/headband_part.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "match/match_store.h"
#include "scoring_screen/screen_part.h"

#include "fake_ble_central.h"
#include "fake_target.h"
#include "screen_services.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

constexpr int kReadingsPerShot = 6; // 600 ms: a blink before one shot is out of the next one's window

// The focus of the readings before shot i, and whether the last of them saw a blink.
double focusBefore(int i) { return 40.0 + (i % 50); }
bool blinkBefore(int i) { return i % 10 == 9; }

} // namespace

class HeadbandMatchTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        ASSERT_TRUE(target.listen(QHostAddress::LocalHost));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 4")"), QByteArrayLiteral("Lane 4"));
        database = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        store = std::make_unique<DatabaseMatchStore>(database->sessions());
        writer = std::make_unique<StoreFocusSampleWriter>(database->focus());
        headband = std::make_unique<CortivaService>(ble, *writer, clock.clock());
        parts.add([this] { return std::make_unique<HeadbandPart>(*headband, nullptr, clock.clock()); });
    }
    void TearDown() override
    {
        state.reset();
        headband.reset();
        writer.reset();
        store.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    // Readings at 10 a second up to the next shot; the last one may see a blink.
    void streamBeforeShot(int i)
    {
        for (int r = 0; r < kReadingsPerShot; ++r) {
            advanceAfterWork(clock.clock(), 100);
            ble.send(focusBefore(i), 15.0, blinkBefore(i) && r == kReadingsPerShot - 1);
            ++streamed;
        }
    }

    qint64 storedSamples()
    {
        return runTask(database->focus().getFocusSamplesForSession(state->matchFlow()->sessionId())).size();
    }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    FakeTarget target;
    TcpLinkTransportFactory transports;
    FakeBleCentral ble;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<DatabaseMatchStore> store;
    std::unique_ptr<StoreFocusSampleWriter> writer;
    std::unique_ptr<CortivaService> headband;
    ScreenPartRegistry parts;
    std::unique_ptr<HomeScreenState> state;
    int streamed = 0;
};

TEST_F(HeadbandMatchTest, EverySampleIsStoredOnceWithItsSeriesAndEveryShotCarriesItsFocus)
{
    connectHeadband(*headband, ble);
    ASSERT_TRUE(headband->isConnected());
    MatchConfig config = MatchConfig::fromMode(MatchMode::match60, std::nullopt);
    config.eventType = EventType::airRifle10m;
    state = std::make_unique<HomeScreenState>(config, std::nullopt,
                                              withStandIns(HomeScreenState::Services{.store = store.get(),
                                                                        .transports = &transports,
                                                                        .parts = &parts}));
    state->initState();
    ASSERT_TRUE(headband->isRecording()) << "a screen opened with the headband up records at once";
    MatchFlow &flow = *state->matchFlow();
    LinkSupervision &link = *state->linkSupervision();
    link.setIpAddress(QStringLiteral("127.0.0.1"));
    link.setPort(target.port());
    runTask(link.connectToTarget(TargetType::airRifle, EventType::airRifle10m));
    ASSERT_TRUE(link.isConnected());

    // Sighting: samples without a series.
    for (int r = 0; r < 20; ++r) {
        advanceAfterWork(clock.clock(), 100);
        ble.send(55.0);
        ++streamed;
    }
    const int sightingSamples = streamed;
    flow.clock()->setCurrentPhase(MatchPhase::match);

    for (int i = 0; i < 60; ++i) {
        streamBeforeShot(i);
        target.sendShot(((i * 7) % 11 - 5) * 0.37, ((i * 3) % 9 - 4) * 0.29);
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "shot " << i;
    }
    ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::complete);
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }));
    const QList<Series> series = flow.book()->series();
    const QString sessionId = flow.sessionId();

    state->dispose(); // stops the recording: the last rows are flushed
    ASSERT_TRUE(waitUntil([&] { return storedSamples() == streamed; })) << storedSamples() << " of " << streamed;

    const QList<QVariantMap> rows = runTask(database->focus().getFocusSamplesForSession(sessionId));
    QHash<QString, int> perSeries;
    QSet<qint64> times;
    for (const QVariantMap &row : rows) {
        EXPECT_EQ(row.value(QStringLiteral("session_id")).toString(), sessionId);
        perSeries[row.value(QStringLiteral("series_id")).toString()] += 1;
        times.insert(row.value(QStringLiteral("timestamp")).toLongLong());
    }
    EXPECT_EQ(times.size(), rows.size()) << "no sample stored twice";
    EXPECT_EQ(perSeries.value(QString()), sightingSamples) << "sighting samples carry no series";
    ASSERT_EQ(series.size(), 6);
    for (const Series &s : series)
        EXPECT_EQ(perSeries.value(s.id), 10 * kReadingsPerShot) << "series " << s.seriesIndex;

    const std::optional<Session> stored = runTask(database->sessions().getSessionById(sessionId));
    ASSERT_TRUE(stored);
    int k = 0;
    for (const Series &s : stored->series) {
        for (const Shot &shot : s.shots) {
            ASSERT_TRUE(shot.focusLevel.has_value()) << "shot " << k;
            EXPECT_DOUBLE_EQ(*shot.focusLevel, focusBefore(k)) << "shot " << k;
            EXPECT_EQ(shot.eyeBlinkDetected, blinkBefore(k)) << "shot " << k;
            ++k;
        }
    }
    EXPECT_EQ(k, 60);
}
