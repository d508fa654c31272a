// Whole 25 m matches through the scoring screen's state against the fake 25 m target over TCP, on
// the virtual clock, into a real database: every series started from the start dialog, the
// target's phases, hits and stage changes, the spoken texts and cues, the commands on the wire
// with their spacing, and the stored session.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "announce/announcement_service.h"
#include "announce/announcement_texts.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/series_total_text.h"
#include "link/device_detection_service.h"
#include "link/firmware_protocol_25m.h"
#include "link/tcp_link_transport.h"
#include "match/match_clock.h"
#include "match/match_flow.h"
#include "match/match_store.h"
#include "platform/haptic_feedback.h"
#include "platform/recording_speech_engine.h"
#include "events_25m/events_25m.h"
#include "events_25m/stage_transition_25m.h"
#include "events_25m/start_dialog_25m.h"
#include "events_25m/timer_25m.h"
#include "rules/match_format.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "scoring_screen/finals_display.h"

#include "../match/match_test_support.h"
#include "events_25m_fixture.h"
#include "fake_target.h"
#include "series_25m_road.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using series_25m_road::hitPosition;
using series_25m_road::seriesHits;

class Match25mTest : public TempHomeTest
{
protected:
    DeviceDetectionService detection;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        ASSERT_TRUE(target.listen(QHostAddress::LocalHost));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":2,"NAME":"Lane 7")"), QByteArrayLiteral("Lane 7"));
        target.play25mTarget();
        database = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        store = std::make_unique<DatabaseMatchStore>(database->sessions());
        announcer = recordingAnnouncer(engine);
    }
    void TearDown() override
    {
        state.reset();
        store.reset();
        database.reset();
        announcer.reset();
        TempHomeTest::TearDown();
    }

    Events25m &open(MatchMode mode, EventType event)
    {
        MatchConfig config = MatchConfig::fromMode(mode, std::nullopt);
        config.eventType = event;
        return open(config);
    }
    // The screen of `config`, resuming `session` when given, connected to the target.
    Events25m &open(const MatchConfig &config, std::optional<Session> session = std::nullopt)
    {
        const EventType event = *config.eventType;
        state = std::make_unique<HomeScreenState>(config, std::move(session),
                                                  withStandIns(HomeScreenState::Services{.store = store.get(),
                                                                            .transports = &transports,
                                                                            .announcer = announcer.get(),
                                                                            .haptics = &haptics}));
        state->initState();
        LinkSupervision &link = *state->linkSupervision();
        link.setIpAddress(QStringLiteral("127.0.0.1"));
        link.setPort(target.port());
        runTask(link.connectToTarget(TargetType::airPistol, event));
        EXPECT_TRUE(link.isConnected());
        connectedAt = clock->now();
        return *state->events25m();
    }

    Events25m &events() { return *state->events25m(); }
    MatchFlow &match() { return *state->matchFlow(); }

    // Moves the virtual clock on and waits until the screen has seen what the target sent by then.
    void advanceUntil(qint64 ms, const std::function<bool()> &seen, const char *what)
    {
        advanceAfterWork(clock.clock(), ms);
        ASSERT_TRUE(waitUntil(seen)) << what;
    }

    // Runs the series the target has just been told to start, as the fake target times it, with
    // `hits` fired in its green phase; ends when the screen has seen its end.
    void runSeries(int greenSeconds, int hitCount)
    {
        ASSERT_TRUE(series_25m_road::runSeries(clock.clock(), events(), greenSeconds, hitCount));
    }

    // The 25 m commands the target received, with the virtual time since the connection.
    QList<std::pair<qint64, QString>> commands() const
    {
        static const char *const keys[] = {"EVENT", "START_SERIES", "START_SIGHTING", "LOAD", "STOP", "COURSE_CHANGE",
                                           "STAGE_CHANGE"};
        QList<std::pair<qint64, QString>> out;
        for (const FakeTarget::Received &m : target.receivedMessages()) {
            const nlohmann::json object = nlohmann::json::parse(m.data.toStdString(), nullptr, false);
            for (const char *key : keys) {
                if (object.is_object() && object.contains(key)) {
                    out.append({connectedAt.msecsTo(m.time), QString::fromUtf8(m.data)});
                    break;
                }
            }
        }
        return out;
    }

    void startFromDialog(bool sighting)
    {
        Events25m &e = events();
        ASSERT_TRUE(e.startDialog()->isVisible());
        ASSERT_EQ(e.startDialog()->sighting(), sighting);
        e.startDialog()->start();
    }

    QStringList spoken() const
    {
        QCoreApplication::processEvents();
        return engine->spoken();
    }

    ScopedVirtualClock clock;
    FakeTarget target;
    TcpLinkTransportFactory transports;
    RecordingHapticFeedback haptics;
    RecordingSpeechEngine *engine = nullptr;
    std::unique_ptr<AnnouncementService> announcer;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<DatabaseMatchStore> store;
    std::unique_ptr<HomeScreenState> state;
    QDateTime connectedAt;
};

TEST_F(Match25mTest, AStandardPistolMatchRunsFromTheStartDialogToTheMatchEnd)
{
    Events25m &e = open(MatchMode::match60, EventType::standardPistol25m);
    advanceUntil(Events25m::kEventCommandDelayMs, [&] { return commands().size() == 1; }, "EVENT");

    // A sighting series before the first match series.
    EXPECT_EQ(e.timer()->startButtonText(), "SIGHT");
    target.queue25mHits({{4.0, -3.0}, {-6.0, 2.0}, {1.0, 1.0}});
    e.startPressed();
    startFromDialog(true);
    runSeries(150, 3);
    EXPECT_EQ(match().book()->series()[0].sightingShots.size(), 3);
    EXPECT_EQ(e.timer()->series25m(), 1);
    EXPECT_EQ(e.timer()->startButtonText(), "S1");

    double expectedTotal = 0.0;
    QList<double> expectedScores;
    for (int series = 1; series <= 12; ++series) {
        SCOPED_TRACE("series " + std::to_string(series));
        const StageType25m stage = series <= 4 ? StageType25m::precision150s
                                   : series <= 8 ? StageType25m::timed20s
                                                 : StageType25m::rapid10s;
        ASSERT_EQ(e.timer()->stage25m(), stage);
        ASSERT_EQ(e.timer()->series25m(), series);
        ASSERT_TRUE(e.timer()->startButtonVisible());
        const QList<QPointF> hits = seriesHits(series);
        for (const QPointF &p : hits) {
            expectedScores << FirmwareProtocol25m::calculateScore(p.x(), p.y());
            expectedTotal += expectedScores.last();
        }
        target.queue25mHits(hits);
        if (e.stageTransition()->isVisible())
            e.stageTransition()->chooseStart();
        else
            e.startPressed();
        startFromDialog(false);
        runSeries(StageType25mExtension::greenTimeSeconds(stage), 5);
        if (series == 4 || series == 8) {
            EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::stageComplete);
            EXPECT_TRUE(e.stageTransition()->isVisible());
        } else if (series < 12) {
            EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::seriesComplete);
        }
    }
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::matchComplete);
    ASSERT_TRUE(waitUntil([&] { return match().clock()->currentPhase() == MatchPhase::complete; }));
    // The target's own MATCH_COMPLETE half a second later changes nothing.
    advanceAfterWork(clock.clock(), 500);
    ASSERT_TRUE(waitUntil([&] { return !match().saver().isSaving() && !match().saver().hasUnsavedChanges(); }));

    // The wire: the EVENT command 2 s after connecting; LOAD and the sighting together; each
    // series when its start was pressed; the stage changes at the end of series 4 and 8.
    QStringList expectedWire{R"({"EVENT":"STANDARD_25M","MODE":"MATCH60"})", R"({"LOAD":60})",
                             R"({"START_SIGHTING":true,"TIME":150,"RED_TIME":7})"};
    for (int series = 1; series <= 12; ++series) {
        const int green = series <= 4 ? 150 : series <= 8 ? 20 : 10;
        expectedWire << QStringLiteral(R"({"START_SERIES":true,"SERIES_NUM":%1,"RED_TIME":7,"GREEN_TIME":%2,"MODE":"SERIES"})")
                            .arg(series)
                            .arg(green);
        if (series == 4)
            expectedWire << R"({"STAGE_CHANGE":"20SEC"})";
        if (series == 8)
            expectedWire << R"({"STAGE_CHANGE":"10SEC"})";
    }
    const auto wire = commands();
    QStringList texts;
    for (const auto &[at, text] : wire)
        texts << text;
    EXPECT_EQ(texts, expectedWire);
    ASSERT_EQ(wire.size(), expectedWire.size());
    EXPECT_EQ(wire[0].first, 2000);
    EXPECT_EQ(wire[1].first, wire[2].first);
    // A series lasts 1 s ready + 7 s red + its green time; the next starts when it ends.
    EXPECT_EQ(wire[3].first - wire[2].first, 1000 + 7000 + 150000);
    EXPECT_EQ(wire[4].first - wire[3].first, 1000 + 7000 + 150000);
    const qint64 endOfSeries4 = wire[6].first + 1000 + 7000 + 150000;
    EXPECT_EQ(wire[7].first, endOfSeries4) << "the stage change goes out as series 4 ends";

    // Spoken: "Attention" on each red, "Stop" and the total of each series, the stage totals and the match.
    const QStringList said = spoken();
    EXPECT_EQ(said.count(attentionText()), 13);
    EXPECT_EQ(said.count(stopText()), 13);
    double stage150 = 0.0;
    double stage20 = 0.0;
    for (int i = 0; i < 20; ++i)
        stage150 += expectedScores[i];
    for (int i = 20; i < 40; ++i)
        stage20 += expectedScores[i];
    EXPECT_TRUE(said.contains(stageCompleteText(QStringLiteral("150 Seconds"), stage150)));
    EXPECT_TRUE(said.contains(stageCompleteText(QStringLiteral("20 Seconds"), stage20)));
    EXPECT_TRUE(said.contains(matchCompleteText(match().book()->totalDecimalScore())));
    double series12 = 0.0;
    for (int i = 55; i < 60; ++i)
        series12 += expectedScores[i];
    EXPECT_TRUE(said.contains(SeriesTotalText::spoken(series12)));
    EXPECT_EQ(haptics.calls().count(QStringLiteral("mediumImpact")), 13) << "the start cue on each green";
    EXPECT_EQ(haptics.calls().count(QStringLiteral("heavyImpact")), 13) << "the stop cue at each end";

    // The stored session holds every hit with its score on the precision face.
    const std::optional<Session> stored = runTask(database->sessions().getSessionById(match().sessionId()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, QStringLiteral("complete"));
    ASSERT_GE(stored->series.size(), 12);
    EXPECT_EQ(stored->series[0].sightingShots.size(), 3);
    int k = 0;
    for (int s = 0; s < 12; ++s) {
        ASSERT_EQ(stored->series[s].shots.size(), 5) << "series " << s << "\n"
                                                     << state->messageLog()->messages().join(u'\n').toStdString();
        for (int i = 0; i < 5; ++i, ++k) {
            const Shot &shot = stored->series[s].shots[i];
            const QPointF p = hitPosition(s + 1, i);
            EXPECT_DOUBLE_EQ(shot.decimalScore, expectedScores[k]) << "shot " << k;
            EXPECT_NEAR(shot.x, p.x(), 1e-9);
            EXPECT_NEAR(shot.y, p.y(), 1e-9) << "as the target sent it";
        }
    }
    EXPECT_NEAR(stored->totalDecimalScore, expectedTotal, 1e-6);
}

TEST_F(Match25mTest, ASportPistolsRapidStageIsShotInCyclesOnTheRapidFireFace)
{
    Events25m &e = open(MatchMode::match40, EventType::sportsPistol25m);
    advanceUntil(Events25m::kEventCommandDelayMs, [&] { return commands().size() == 1; }, "EVENT");
    EXPECT_EQ(commands()[0].second, R"({"EVENT":"SPORTS_25M","MODE":"MATCH30"})");

    for (int series = 1; series <= 3; ++series) {
        target.queue25mHits(seriesHits(series));
        e.startPressed();
        if (series == 1) { // the first press opens the sighting form; cancel it and start the series
            e.startDialog()->cancel();
            e.start25mSeries();
        }
        startFromDialog(false);
        runSeries(240, 5);
    }
    ASSERT_EQ(e.timer()->phase25m(), CompetitionPhase25m::stageComplete);
    ASSERT_EQ(e.timer()->stage25m(), StageType25m::rapid3s);
    ASSERT_TRUE(waitUntil([&] { return target.receivedBytes().contains(R"({"COURSE_CHANGE":"RAPID"})"); }));

    // Sighting on the rapid-fire face before the rapid stage, then its three series.
    e.stageTransition()->chooseSighting();
    target.queue25mHits({{0.0, 40.0}});
    startFromDialog(true);
    runSeries(3, 1);
    ASSERT_EQ(match().book()->series()[3].sightingShots.size(), 1) << "filed with the next series";
    EXPECT_DOUBLE_EQ(match().book()->series()[3].sightingShots[0].decimalScore, 10.3) << "on the rapid-fire face";
    for (int series = 4; series <= 6; ++series) {
        target.queue25mHits(seriesHits(series));
        e.startPressed();
        startFromDialog(false);
        runSeries(3, 5);
    }
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::matchComplete);
    ASSERT_TRUE(waitUntil([&] { return match().clock()->currentPhase() == MatchPhase::complete; }));
    ASSERT_TRUE(waitUntil([&] { return !match().saver().isSaving() && !match().saver().hasUnsavedChanges(); }));

    QStringList texts;
    for (const auto &[at, text] : commands())
        texts << text;
    EXPECT_EQ(texts.mid(4, 5), (QStringList{R"({"STAGE_CHANGE":"3SEC"})", R"({"COURSE_CHANGE":"RAPID"})", R"({"LOAD":60})",
                                            R"({"START_SIGHTING":true,"TIME":3,"RED_TIME":7})",
                                            R"({"START_SERIES":true,"SERIES_NUM":4,"RED_TIME":7,"GREEN_TIME":3,"MODE":"CYCLE"})"}));
    EXPECT_EQ(texts.size(), 11);

    const std::optional<Session> stored = runTask(database->sessions().getSessionById(match().sessionId()));
    ASSERT_TRUE(stored);
    for (int s = 0; s < 6; ++s) {
        ASSERT_EQ(stored->series[s].shots.size(), 5) << "series " << s;
        for (int i = 0; i < 5; ++i) {
            const QPointF p = hitPosition(s + 1, i);
            const double expected = s < 3 ? FirmwareProtocol25m::calculateScore(p.x(), p.y())
                                          : FirmwareProtocol25m::calculateRapidFireScore(p.x(), p.y());
            EXPECT_DOUBLE_EQ(stored->series[s].shots[i].decimalScore, expected) << "series " << s << " shot " << i;
        }
    }
    EXPECT_TRUE(spoken().contains(stageCompleteText(QStringLiteral("Precision (4 min)"), [&] {
        double total = 0.0;
        for (int s = 0; s < 3; ++s)
            for (const Shot &shot : stored->series[s].shots)
                total += shot.decimalScore;
        return total;
    }())));
}

// A 25 m match stopped after its third series and resumed goes on at the fourth series, on the
// stage of the fourth, and ends with its twelfth rather than twelve series later.
TEST_F(Match25mTest, AMatchResumedAfterItsThirdSeriesGoesOnAtTheFourthOnItsStage)
{
    MatchConfig config = MatchConfig::fromMode(MatchMode::match60, std::nullopt);
    config.eventType = EventType::rapidFire25m;
    config.includePrepTime = false;
    config.includeSightingTime = false;
    // Three full series filed and saved, then the screen goes.
    open(config);
    const QString sessionId = match().sessionId();
    for (int i = 0; i < 15; ++i)
        runTask(match().road()->handleShot(hit(9.0 + (i % 10) / 10.0)));
    ASSERT_TRUE(waitUntil([&] { return !match().saver().isSaving() && !match().saver().hasUnsavedChanges(); }));
    state.reset();
    const std::optional<Session> stored = runTask(database->sessions().getSessionById(sessionId));
    ASSERT_TRUE(stored);
    ASSERT_GE(stored->series.size(), 3);
    ASSERT_EQ(stored->series[2].shots.size(), 5);

    Events25m &e = open(config, *stored);
    EXPECT_EQ(e.timer()->series25m(), 4);
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::rapidFire6s) << "the rapid-fire event shoots series 3 and 4 at 6 s";
    EXPECT_EQ(e.timer()->shots25m(), 0);
    EXPECT_EQ(e.timer()->startButtonText(), "S4");

    // Series 4 goes out as series 4 at 6 s, and its hits fill the fourth series.
    advanceUntil(Events25m::kEventCommandDelayMs, [&] { return !commands().isEmpty(); }, "EVENT");
    target.queue25mHits(seriesHits(4));
    e.startPressed();
    startFromDialog(false);
    runSeries(6, 5);
    const auto wire = commands();
    ASSERT_FALSE(wire.isEmpty());
    EXPECT_TRUE(std::any_of(wire.begin(), wire.end(), [](const auto &command) {
        return command.second.contains(QStringLiteral(R"("SERIES_NUM":4)")) &&
               command.second.contains(QStringLiteral(R"("GREEN_TIME":6)"));
    })) << "the fourth series is started";
    ASSERT_GE(match().book()->series().size(), 4);
    EXPECT_EQ(match().book()->series()[3].shots.size(), 5);
    EXPECT_EQ(e.timer()->series25m(), 5);
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::rapidFire4s);
}

// A 30-shot sport pistol match whose application dies after its third series (one hit of series 2
// never came) goes on, resumed from what was saved, at series 4 on the rapid stage: the target is
// told the stage and course after the EVENT command, and the match ends with series 6.
TEST_F(Match25mTest, AMatchKilledAfterItsPrecisionStageResumesOnItsRapidStage)
{
    MatchConfig config = MatchConfig::fromMode(MatchMode::match40, std::nullopt);
    config.eventType = EventType::sportsPistol25m;
    Events25m &first = open(config);
    advanceUntil(Events25m::kEventCommandDelayMs, [&] { return commands().size() == 1; }, "EVENT");
    for (int series = 1; series <= 3; ++series) {
        QList<QPointF> hits = seriesHits(series);
        if (series == 2)
            hits.removeLast();
        target.queue25mHits(hits);
        first.start25mSeries();
        startFromDialog(false);
        runSeries(240, int(hits.size()));
    }
    ASSERT_EQ(first.timer()->phase25m(), CompetitionPhase25m::stageComplete);
    ASSERT_TRUE(waitUntil([&] { return !match().saver().isSaving() && !match().saver().hasUnsavedChanges(); }));
    // What a killed application leaves: the session as saved after its last hit.
    const std::optional<Session> stored = runTask(database->sessions().getSessionById(match().sessionId()));
    ASSERT_TRUE(stored);
    ASSERT_GE(stored->series.size(), 3);
    ASSERT_EQ(stored->series[1].shots.size(), 4);
    ASSERT_EQ(stored->series[2].shots.size(), 5);
    state.reset();
    target.clearReceived();

    Events25m &e = open(config, *stored);
    EXPECT_EQ(e.timer()->series25m(), 4);
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::rapid3s);
    EXPECT_EQ(e.timer()->shots25m(), 0);
    EXPECT_EQ(e.timer()->startButtonText(), "S4");
    advanceUntil(Events25m::kEventCommandDelayMs, [&] { return commands().size() == 3; }, "EVENT and stage");
    for (int series = 4; series <= 6; ++series) {
        target.queue25mHits(seriesHits(series));
        e.startPressed();
        startFromDialog(false);
        runSeries(3, 5);
    }
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::matchComplete);
    ASSERT_TRUE(waitUntil([&] { return match().clock()->currentPhase() == MatchPhase::complete; }));
    ASSERT_TRUE(waitUntil([&] { return !match().saver().isSaving() && !match().saver().hasUnsavedChanges(); }));

    QStringList texts;
    for (const auto &[at, text] : commands())
        texts << text;
    EXPECT_EQ(texts.mid(0, 4), (QStringList{R"({"EVENT":"SPORTS_25M","MODE":"MATCH30"})", R"({"STAGE_CHANGE":"3SEC"})",
                                            R"({"COURSE_CHANGE":"RAPID"})",
                                            R"({"START_SERIES":true,"SERIES_NUM":4,"RED_TIME":7,"GREEN_TIME":3,"MODE":"CYCLE"})"}));
    EXPECT_EQ(texts.size(), 6) << texts.join(u'\n').toStdString();

    const std::optional<Session> resumed = runTask(database->sessions().getSessionById(match().sessionId()));
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->status, QStringLiteral("complete"));
    ASSERT_GE(resumed->series.size(), 6);
    for (int s = 3; s < 6; ++s) {
        ASSERT_EQ(resumed->series[s].shots.size(), 5) << "series " << s;
        const QPointF p = hitPosition(s + 1, 0);
        EXPECT_DOUBLE_EQ(resumed->series[s].shots[0].decimalScore,
                         FirmwareProtocol25m::calculateRapidFireScore(p.x(), p.y()))
            << "on the rapid-fire face";
    }
}

// Every 25 m final runs its own course on the target, without the 10 m final's sighting, breaks
// or LOAD: six series of five at its stage (twelve in rapid fire), every hit filed however long
// the shooter waits between series, to its end on the hit that fills the last series. Hits the
// target sends after that are dropped: the stored session holds the course's shots exactly, with
// no shot remaining below zero.
TEST_F(Match25mTest, EveryTwentyFiveMetreFinalRunsItsOwnCourseAndEndsOnTheHitThatFillsItsLastSeries)
{
    struct Case
    {
        EventType event;
        StageType25m stage;
        int series;
    };
    const Case cases[] = {
        {EventType::sportsPistol25m, StageType25m::rapid3s, 6},
        {EventType::centreFire25m, StageType25m::rapid3s, 6},
        {EventType::standardPistol25m, StageType25m::rapid10s, 6},
        {EventType::rapidFire25m, StageType25m::rapidFire4s, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.event)));
        target.clearReceived();
        // The final as the match selector opens it for a shooter of the event.
        MatchConfig config = MatchConfig::fromMode(MatchMode::finals, std::nullopt);
        static_cast<MatchFormat &>(config) = matchFormat(MatchMode::finals, c.event);
        config.eventType = c.event;
        Events25m &e = open(config);
        const int total = 5 * c.series;
        EXPECT_EQ(match().config().totalShots, total);
        EXPECT_EQ(state->finals()->finalsController(), nullptr) << "no 10 m final runs beside it";
        EXPECT_FALSE(state->finals()->finalsDisplay()->finalsPanelVisible());
        EXPECT_FALSE(state->finals()->finalsDisplay()->finalsSkipVisible());
        advanceUntil(Events25m::kEventCommandDelayMs, [&] { return commands().size() == 1; }, "EVENT");
        EXPECT_EQ(e.timer()->stage25m(), c.stage);

        // The moment the match ended: how many hits were in, and what the target was showing.
        std::optional<std::pair<int, CompetitionPhase25m>> endedAt;
        QObject::connect(match().clock(), &MatchClock::currentPhaseChanged, state.get(), [&] {
            if (match().clock()->currentPhase() == MatchPhase::complete && !endedAt)
                endedAt = {match().book()->matchShotsFired(), e.timer()->phase25m()};
        });
        for (int series = 1; series <= c.series; ++series) {
            SCOPED_TRACE("series " + std::to_string(series));
            ASSERT_EQ(e.timer()->series25m(), series);
            target.queue25mHits(seriesHits(series));
            e.start25mSeries();
            startFromDialog(false);
            runSeries(StageType25mExtension::greenTimeSeconds(c.stage), 5);
            ASSERT_EQ(match().book()->matchShotsFired(), 5 * series) << "every hit of the series is filed";
            if (series == 1) {
                // Longer than the 10 m final's sighting and a break together, the target's status
                // reaching the screen meanwhile as a live target's does.
                for (int waited = 0; waited < 400; waited += 20) {
                    const int lines = state->messageLog()->count();
                    target.send(FakeTarget::statusMessage("IDLE"));
                    ASSERT_TRUE(waitUntil([&] { return state->messageLog()->count() > lines; }));
                    advanceAfterWork(clock.clock(), 20'000);
                }
                ASSERT_TRUE(state->linkSupervision()->isConnected());
            }
        }
        ASSERT_TRUE(endedAt.has_value());
        EXPECT_EQ(endedAt->first, total);
        EXPECT_EQ(endedAt->second, CompetitionPhase25m::green) << "on its last hit, before the target's end of series";
        EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::matchComplete);
        EXPECT_EQ(match().book()->shotsRemaining(), 0);

        // A series more from the target: its hits are dropped.
        const int lines = state->messageLog()->count();
        for (int i = 0; i < 5; ++i)
            target.send(FakeTarget::shot25mMessage(i + 1, 10.0 * i, 5.0));
        ASSERT_TRUE(waitUntil([&] {
            return state->messageLog()->messages().mid(lines).count(QStringLiteral("Shot ignored - match is already complete")) == 5;
        }));
        EXPECT_EQ(match().book()->matchShotsFired(), total);
        EXPECT_EQ(match().book()->shotsRemaining(), 0);

        ASSERT_TRUE(waitUntil([&] { return !match().saver().isSaving() && !match().saver().hasUnsavedChanges(); }));
        const std::optional<Session> stored = runTask(database->sessions().getSessionById(match().sessionId()));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->status, QStringLiteral("complete"));
        EXPECT_EQ(stored->shotsRemaining, 0);
        ASSERT_EQ(stored->series.size(), c.series);
        for (const Series &series : stored->series)
            EXPECT_EQ(series.shots.size(), 5);
        EXPECT_FALSE(runTask(database->sessions().loadFinalsState(match().sessionId())).has_value())
            << "no 10 m finals state beside it";
        state.reset();
    }
}
