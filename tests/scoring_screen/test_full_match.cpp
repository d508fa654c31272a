// A whole 10 m air-rifle match through the scoring screen's state, from the fake target on the
// wire to the stored session: sighting shots, the STOP pause, 60 match shots and completion.
// Virtual clock, real TCP on loopback, real database file; no QML.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "match/match_store.h"
#include "rules/target_scorer.h"

#include "fake_target.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QPointF>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Where the fake target puts match shot i (mm, y upward as the target sends it).
QPointF matchShotPosition(int i)
{
    // The position depends on i alone, so the checks at the end can work it out again instead of
    // keeping a list. x stays within 1.85 mm and y within 1.16 mm of the centre; shot 0 lands at
    // (-1.85, -1.16).
    return {((i * 7) % 11 - 5) * 0.37, ((i * 3) % 9 - 4) * 0.29};
}

} // namespace

class FullMatchTest : public TempHomeTest
{
protected:
    DeviceDetectionService detection;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection); // the shared one the composition root makes
        // No port is named here; the test asks the target for the one it got. A failed assertion
        // in SetUp keeps the test body from running.
        ASSERT_TRUE(target.listen(QHostAddress::LocalHost));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 4")"), QByteArrayLiteral("Lane 4"));
        database = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        store = std::make_unique<DatabaseMatchStore>(database->sessions());
    }
    void TearDown() override
    {
        // Users go before what they use: the state holds a plain pointer to the store, and the
        // store was built on the database's sessions.
        state.reset();
        store.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    ScopedVirtualClock clock;
    FakeTarget target;
    TcpLinkTransportFactory transports;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<DatabaseMatchStore> store;
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(FullMatchTest, ATenMetreRifleMatchFromTheWireEndsCompleteInTheDatabase)
{
    // The mode is given without an event, so the event is filled in separately before the state is
    // built.
    MatchConfig config = MatchConfig::fromMode(MatchMode::match60, std::nullopt);
    config.eventType = EventType::airRifle10m;
    state = std::make_unique<HomeScreenState>(config, std::nullopt,
                                              withStandIns(HomeScreenState::Services{.store = store.get(), .transports = &transports}));
    state->initState();
    MatchFlow &flow = *state->matchFlow();
    LinkSupervision &link = *state->linkSupervision();
    link.setIpAddress(QStringLiteral("127.0.0.1"));
    link.setPort(target.port());
    runTask(link.connectToTarget(TargetType::airRifle, EventType::airRifle10m));
    ASSERT_TRUE(link.isConnected());
    ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::sighting);

    // Each shot is awaited before the next is sent, so a lost or doubled one fails at its own
    // step.
    auto sightingCount = [&] { return int(flow.book()->series()[0].sightingShots.size()); };
    for (int i = 0; i < 3; ++i) {
        target.sendShot(4.0 + i, -3.0);
        ASSERT_TRUE(waitUntil([&] { return sightingCount() == i + 1; }));
    }

    // The STOP pause between sighting and match: a shot now is dropped.
    flow.clock()->setStopBreak(true);
    // A dropped shot changes no count, so the message is the only sign that it has arrived.
    // Without this wait the pause could be lifted while the shot is still on the wire, and it
    // would then be counted.
    target.sendShot(0.5, 0.5);
    ASSERT_TRUE(waitUntil([&] { return state->messageLog()->messages().contains(QStringLiteral("Shot ignored - STOP command in effect")); }));
    flow.clock()->setStopBreak(false);
    flow.clock()->setCurrentPhase(MatchPhase::match);

    // The expected scores come from a scorer of the test's own, fed with the distance from the
    // centre. The distance is the same whichever way y points.
    const auto scorer = TargetScorerFactory::createScorer(EventType::airRifle10m);
    int expectedTotal = 0;
    double expectedDecimal = 0.0;
    QList<ScoredDistance> expected;
    for (int i = 0; i < 60; ++i) {
        const QPointF p = matchShotPosition(i);
        const ScoredDistance scored = scoreDistance(*scorer, std::hypot(p.x(), p.y()));
        expected << scored;
        expectedTotal += scored.score;
        expectedDecimal += scored.decimalScore;
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "shot " << i;
    }
    // The test never sets this phase itself: the sixtieth shot has to bring it about.
    ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::complete);
    // Both conditions are needed. Not saving could also mean that the save has yet to start, and
    // the database would then be read too early.
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }));

    const std::optional<Session> stored = runTask(database->sessions().getSessionById(flow.sessionId()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, QStringLiteral("complete"));
    EXPECT_EQ(stored->currentPhase, MatchPhase::complete);
    EXPECT_EQ(int(stored->totalScore), expectedTotal);
    EXPECT_NEAR(stored->totalDecimalScore, expectedDecimal, 1e-6);
    ASSERT_EQ(stored->series.size(), 6);
    EXPECT_EQ(stored->series[0].sightingShots.size(), 3);
    // k runs on across the series, so shot 23 is the fourth of the third series; this ties the
    // stored order to the order of sending.
    int k = 0;
    for (const Series &series : stored->series) {
        ASSERT_EQ(series.shots.size(), 10);
        double seriesDecimal = 0.0;
        for (const Shot &shot : series.shots) {
            const QPointF p = matchShotPosition(k);
            EXPECT_DOUBLE_EQ(shot.decimalScore, expected[k].decimalScore) << "shot " << k;
            EXPECT_EQ(shot.score, expected[k].score) << "shot " << k;
            EXPECT_NEAR(shot.x, p.x(), 1e-9);
            // The y axis is turned over on the way in: shot 0 is sent with y = -1.16 and stored
            // with +1.16.
            EXPECT_NEAR(shot.y, -p.y(), 1e-9) << "stored with +y downward";
            seriesDecimal += shot.decimalScore;
            ++k;
        }
        EXPECT_NEAR(series.decimalTotalScore, seriesDecimal, 1e-6);
    }

    // Log lines may still be waiting to be written, and counting before they reach the file would
    // come up short.
    AppLogger::waitForPendingWrites();
    const QString sessionLog = readTextFile(AppLogger::sessionLogPath());
    // The session id is escaped so that its characters match literally. A single digit for
    // shotIndex, closed by the brace, means the index has to start again in each series; a running
    // index would fail from the eleventh shot on.
    const QRegularExpression matchShot(
        QStringLiteral(R"(\[SESSION\] \[%1\] MATCH_SHOT\nData: \{x: [-0-9.]+, y: [-0-9.]+, score: \d+, decimalScore: [0-9.]+, )"
                       R"(isInnerTen: (true|false), seriesIndex: [0-5], shotIndex: \d\})")
            .arg(QRegularExpression::escape(flow.sessionId())));
    EXPECT_EQ(sessionLog.count(matchShot), 60);
    // Three, not four: the shot dropped in the pause must not be logged as a sighting shot either.
    EXPECT_EQ(sessionLog.count(QStringLiteral("] SIGHTING_SHOT")), 3);
}
