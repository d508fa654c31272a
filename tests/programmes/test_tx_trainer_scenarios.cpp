// TX Trainer matches through the scoring screen's state as the application registers them: the
// fake target on the wire, a real database file, the virtual clock; no QML.

#include "scoring_screen/home_screen_state.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/programme_store.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "match/match_store.h"
#include "programmes/shared/certificate_screen_state.h"
#include "programmes/shared/certificate_sharing.h"
#include "programmes/tx_trainer/tx_trainer_programme.h"
#include "programmes/tx_trainer/tx_trainer_service.h"
#include "rules/target_scorer.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/scoring_header.h"

#include "database_test_access.h"
#include "fake_share_sheet.h"
#include "fake_target.h"
#include "programmes/tx_trainer/tx_trainer_certificates.h"
#include "screen_services.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Positions (mm, as the target sends them) that score high (10.x on the 10 m rifle face) and low.
constexpr double kCentre = 0.05;
constexpr double kWide = 15.0;

class TXTrainerScenarioTest : public TempHomeTest
{
protected:
    DeviceDetectionService detection;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        ASSERT_TRUE(target.listen(QHostAddress::LocalHost));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 4")"), QByteArrayLiteral("Lane 4"));
        QDir().mkpath(appDataPath());
        database = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        runTask(DatabaseTestAccess(*database).run([](SqliteDb &d) {
            d.execute(QStringLiteral("INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, "
                                     "updatedAt, lastActive, pin) VALUES ('p1', 'Alex', 30, 0, 'airRifle10m', 'male', "
                                     "'x', 'x', 'x', '!')"));
        }));
        store = std::make_unique<DatabaseMatchStore>(database->sessions());
        service = &addTXTrainerProgramme(registry, database->programmes());
        player.id = QStringLiteral("p1");
        player.eventType = EventType::airRifle10m;
    }
    void TearDown() override
    {
        // A save the last shot started may still wait for the database's worker: it ends before
        // the store and the database go (its coroutine would go on in the next test, into freed
        // memory).
        EXPECT_TRUE(realWorkDone());
        state.reset();
        store.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    // A TX Trainer match on the scoring screen, connected and in match time.
    // `settled`: and wait until its start has opened the attempt.
    void open(std::optional<Session> resumed = std::nullopt, bool settled = true)
    {
        MatchConfig config = MatchConfig::fromMode(MatchMode::txAcademy, player);
        state = std::make_unique<HomeScreenState>(
            config, resumed,
            withStandIns({.store = store.get(), .transports = &transports, .programmes = &registry}));
        state->initState();
        LinkSupervision &link = *state->linkSupervision();
        link.setIpAddress(QStringLiteral("127.0.0.1"));
        link.setPort(target.port());
        runTask(link.connectToTarget(TargetType::airRifle, EventType::airRifle10m));
        ASSERT_TRUE(link.isConnected());
        flow().clock()->setCurrentPhase(MatchPhase::match);
        if (settled) {
            ASSERT_TRUE(waitUntil([&] { return programmeState() && !programmeState()->opening(); }));
        }
    }

    MatchFlow &flow() { return *state->matchFlow(); }
    TXTrainerProgrammeState *programmeState() { return qobject_cast<TXTrainerProgrammeState *>(state->programme()->state()); }
    TXTrainerResultDialogState &result() { return *programmeState()->result(); }

    // Fires `count` shots at `x` and waits until each is filed and judged.
    void fire(int count, double x = kCentre)
    {
        for (int i = 0; i < count; ++i) {
            const int before = flow().book()->matchShotsFired();
            target.sendShot(x, 0.0);
            ASSERT_TRUE(waitUntil([&] { return flow().book()->matchShotsFired() == before + 1; })) << "shot " << before + 1;
        }
        ASSERT_TRUE(waitUntil([&] { return attemptRow(QStringLiteral("totalShots")).toInt() >= flow().book()->matchShotsFired() || result().shown(); }));
    }

    QVariant attemptRow(const QString &column)
    {
        const QString id = flow().sessionId() + QStringLiteral("_tx_trainer");
        return runTask(DatabaseTestAccess(*database).run([column, id](SqliteDb &d) {
            return d.scalar(QStringLiteral("SELECT %1 FROM tx_trainer_sessions WHERE id = ?").arg(column), {id});
        }));
    }
    void exec(const QString &sql)
    {
        runTask(DatabaseTestAccess(*database).run([sql](SqliteDb &d) { d.execute(sql); }));
    }
    // A shooter at the champion stage, every stage unlocked, on `streak` wins in a row.
    void seedChampion(int streak)
    {
        TXTrainerProgress seeded = TXTrainerProgress::newPlayer(EventType::airRifle10m, QStringLiteral("p1"));
        TXTrainerProgressChanges changes;
        StageDates<TXTrainerStage> unlocked = seeded.stageUnlockedAt;
        for (TXTrainerStage stage : allStages<TXTrainerStage>())
            unlocked[stage] = clock->now();
        changes.currentStage = TXTrainerStage::champion;
        changes.currentStreak = streak;
        changes.stageUnlockedAt = unlocked;
        runTask(database->programmes().insert(seeded.copyWith(changes)));
    }
    std::optional<TXTrainerProgress> progress()
    {
        return runTask(database->programmes().getProgress<TXTrainerProgress>(QStringLiteral("p1"), EventType::airRifle10m));
    }
    int certificates()
    {
        return runTask(DatabaseTestAccess(*database).run([](SqliteDb &d) {
            return d.scalar(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_certificates")).toInt();
        }));
    }


    // Runs the match clock out, the target's keep-alive going out meanwhile as a live target's does
    // (a silent target is reported lost, and a lost link stops the match clock).
    void runOutTheClock()
    {
        while (flow().clock()->remainingTime() > 0) {
            target.send(FakeTarget::keepAliveMessage());
            handleEvents(); // the link reads it
            ASSERT_TRUE(state->linkSupervision()->isConnected());
            advanceAfterWork(clock.clock(), 30'000);
        }
        advanceAfterWork(clock.clock(), 2000);
    }

    // Waits, moving the clock on in small steps, until the result dialog shows.
    bool resultShows()
    {
        return waitUntil(clock.clock(), 20, [&] { return result().shown(); });
    }

    QStringList rowTexts()
    {
        QStringList texts;
        for (const TXTrainerResultTexts::Row &row : result().content().rows)
            texts << (row.figure.isEmpty() ? row.text : row.text + QLatin1Char(' ') + row.figure);
        return texts;
    }

    ScopedVirtualClock clock;
    FakeTarget target;
    TcpLinkTransportFactory transports;
    ProgrammeRegistry registry;
    TXTrainerService *service = nullptr;
    Player player{QStringLiteral("Alex"), 30, false, true, QStringLiteral("!")};
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<DatabaseMatchStore> store;
    std::unique_ptr<HomeScreenState> state;
};

// A clean beginner attempt of 60 shots advances the stage, stores the certificate and shows the
// win; the shooter's acknowledgement drops the attempt and leaves the screen.
TEST_F(TXTrainerScenarioTest, ACleanBeginnerAttemptAdvancesTheStage)
{
    open();
    fire(60);
    ASSERT_TRUE(resultShows());
    EXPECT_EQ(result().content().title, QStringLiteral("LEVEL COMPLETE!"));
    EXPECT_TRUE(rowTexts().contains(QStringLiteral("Streak: 1/1 → Amateur")));
    EXPECT_EQ(attemptRow(QStringLiteral("isSuccess")).toInt(), 1);
    EXPECT_EQ(attemptRow(QStringLiteral("totalShots")).toInt(), 60);
    ASSERT_TRUE(progress());
    EXPECT_EQ(progress()->currentStage, TXTrainerStage::amateur);
    EXPECT_EQ(certificates(), 1);

    QSignalSpy leaving(state->programme(), &ProgrammeModes::leaveRequested);
    result().acknowledge();
    EXPECT_EQ(leaving.size(), 1);
    EXPECT_FALSE(result().shown());
}

// The first failed shot ends the attempt and shows why; the rest of the match and its end change
// nothing: one loss.
TEST_F(TXTrainerScenarioTest, AFailedShotIsOneLossWhateverFollows)
{
    open();
    fire(4);
    fire(1, kWide);
    ASSERT_TRUE(resultShows());
    EXPECT_EQ(result().content().title, QStringLiteral("GAME OVER"));
    EXPECT_EQ(rowTexts().first(), QStringLiteral("Shot #5 failed to meet Beginner requirement"));
    fire(55);
    ASSERT_EQ(flow().clock()->currentPhase(), MatchPhase::complete);
    advanceAfterWork(clock.clock(), 1000);
    ASSERT_TRUE(waitUntil([&] { return !flow().saver().hasUnsavedChanges(); }));
    EXPECT_EQ(result().content().title, QStringLiteral("GAME OVER"));
    EXPECT_EQ(progress()->totalLosses, 1);
    EXPECT_EQ(progress()->totalSessions, 1);
    EXPECT_EQ(attemptRow(QStringLiteral("totalShots")).toInt(), 5);
    EXPECT_EQ(attemptRow(QStringLiteral("failureReason")).toString(), QStringLiteral("Session completed with failures"));
}

// The clock runs out after 42 shots: the attempt ends as a loss through the service.
TEST_F(TXTrainerScenarioTest, TheClockRunningOutIsALoss)
{
    open();
    fire(42);
    runOutTheClock();
    ASSERT_TRUE(resultShows());
    EXPECT_EQ(result().content().title, QStringLiteral("Time Expired"));
    EXPECT_TRUE(rowTexts().contains(QStringLiteral("• Shots fired: 42/60")));
    EXPECT_EQ(progress()->totalLosses, 1);
    EXPECT_EQ(progress()->currentStreak, 0);
    EXPECT_EQ(attemptRow(QStringLiteral("isSuccess")).toInt(), 0);
    EXPECT_EQ(attemptRow(QStringLiteral("failureReason")).toString(), QStringLiteral("Timer expired with unfired shots"));
}

// A champion attempt whose every shot reaches 10.0 but whose total falls short of 632.0.
TEST_F(TXTrainerScenarioTest, AChampionAttemptWithAShortTotal)
{
    seedChampion(3);

    // Where the rifle face scores 10.3.
    const auto scorer = TargetScorerFactory::createScorer(EventType::airRifle10m);
    double x = 0.0;
    while (scoreDistance(*scorer, x).decimalScore > 10.3)
        x += 0.005;
    open();
    fire(60, x);
    ASSERT_TRUE(resultShows());
    EXPECT_EQ(result().content().title, QStringLiteral("TOTAL TOO LOW"));
    EXPECT_TRUE(rowTexts().contains(QStringLiteral("Your Total: 618.0/654.0"))) << rowTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rowTexts().contains(QStringLiteral("Streak Reset: 3 → 0")));
    EXPECT_EQ(progress()->totalLosses, 1);
    EXPECT_EQ(progress()->currentStage, TXTrainerStage::champion);
}

// The champion win that brings the streak to 10 earns the olympic certificate: no win dialog, the
// certificate goes to the views with the match for its review, and leaving it drops the attempt.
TEST_F(TXTrainerScenarioTest, TheTenthChampionWinShowsTheOlympicCertificateInPlaceOfTheDialog)
{
    seedChampion(9);

    open();
    QSignalSpy results(state->programme(), &ProgrammeModes::resultReady);
    const QDateTime start = flow().clock()->matchStartTime();
    fire(60);
    ASSERT_TRUE(waitUntil(clock.clock(), 20, [&] { return !results.isEmpty(); }));
    EXPECT_FALSE(result().shown()) << "no win dialog";
    EXPECT_FALSE(flow().end()->showMatchCompleteView());
    EXPECT_EQ(progress()->currentStreak, 10);
    const QVariant shown = results.at(0).at(0);
    ASSERT_TRUE(shown.canConvert<EarnedCertificate>());
    const EarnedCertificate earned = shown.value<EarnedCertificate>();
    EXPECT_EQ(earned.certificate.certificateType, TXTrainerCertificates::kOlympicCompletion);
    EXPECT_EQ(earned.certificate.playerId, QStringLiteral("p1"));
    EXPECT_EQ(certificates(), 1);
    EXPECT_EQ(earned.session.series.size(), 6);
    EXPECT_EQ(earned.session.integerTotal, double(flow().book()->totalScore()));
    EXPECT_EQ(earned.session.matchStartTime, start);
    ASSERT_TRUE(earned.session.player);
    EXPECT_EQ(earned.session.player->id, QStringLiteral("p1"));

    FakeShareSheet sheet;
    CertificateSharing sharing(sheet, [] { return QString(); });
    CertificateScreenState screen(earned, sharing, registry.certificates());
    ASSERT_TRUE(screen.reviewInput());
    EXPECT_EQ(screen.reviewInput()->matchTypeName, QStringLiteral("ZA Rezoruvevi - Champion"));
    ASSERT_TRUE(service->session());
    screen.leave();
    EXPECT_FALSE(service->session());
    EXPECT_EQ(progress()->currentStreak, 10);
}

// Shots 5 ms apart are both judged, in the order they came: the second one, wide, is the failed
// shot #2 and the attempt keeps the first one's pass.
TEST_F(TXTrainerScenarioTest, ShotsInQuickSuccessionAreJudgedInTheirOrder)
{
    open();
    target.sendShot(kCentre, 0.0);
    advanceAfterWork(clock.clock(), 5);
    target.sendShot(kWide, 0.0);
    ASSERT_TRUE(waitUntil([&] { return flow().book()->matchShotsFired() == 2; }));
    ASSERT_TRUE(resultShows());
    EXPECT_EQ(rowTexts().first(), QStringLiteral("Shot #2 failed to meet Beginner requirement"));
    EXPECT_EQ(attemptRow(QStringLiteral("totalShots")).toInt(), 2);
    EXPECT_EQ(attemptRow(QStringLiteral("shotResults")).toString(), QStringLiteral("true,false"));
    EXPECT_EQ(progress()->totalLosses, 1);
}

// A shot filed while the screen's start is still opening the attempt (the database is held busy
// meanwhile) waits for it and is judged against it; the header then shows the badge.
TEST_F(TXTrainerScenarioTest, AShotDuringTheStartIsJudgedOnceTheAttemptIsOpen)
{
    // The database's worker is held until the shot has been filed, and let go however the test ends.
    auto held = std::make_shared<QSemaphore>();
    const auto letGo = qScopeGuard([held] { held->release(); });
    auto busy = DatabaseTestAccess(*database).run([held](SqliteDb &) { held->acquire(); });
    open(std::nullopt, false);
    target.sendShot(kCentre, 0.0);
    ASSERT_TRUE(waitUntil([&] { return flow().book()->matchShotsFired() == 1; }));
    ASSERT_TRUE(programmeState()->opening()) << "the shot came before the attempt";
    EXPECT_FALSE(state->header()->badgeVisible());
    held->release();
    // The virtual clock stands still until the attempt is open, so the shot's wait cannot run out.
    ASSERT_TRUE(waitUntil([&] { return !programmeState()->opening(); }));
    ASSERT_TRUE(waitUntil(clock.clock(), 100, [&] { return attemptRow(QStringLiteral("totalShots")).toInt() == 1; }));
    runTask(std::move(busy));
    EXPECT_EQ(attemptRow(QStringLiteral("successfulShots")).toInt(), 1);
    EXPECT_FALSE(result().shown());
    EXPECT_TRUE(state->header()->badgeVisible());
    EXPECT_EQ(programmeState()->badge()->streakText(), QStringLiteral("0/1"));
}

// A match killed at shot 31 and resumed goes on in the same attempt row, to a win.
TEST_F(TXTrainerScenarioTest, AResumedMatchContinuesItsOwnAttempt)
{
    open();
    fire(31);
    ASSERT_TRUE(waitUntil([&] { return !flow().saver().isSaving() && !flow().saver().hasUnsavedChanges(); }));
    const QString sessionId = flow().sessionId();
    state.reset();
    // A new process: a new registry, a new service.
    registry = ProgrammeRegistry();
    addTXTrainerProgramme(registry, database->programmes());

    const std::optional<Session> stored = runTask(database->sessions().getSessionById(sessionId));
    ASSERT_TRUE(stored);
    open(stored);
    ASSERT_EQ(flow().sessionId(), sessionId);
    ASSERT_EQ(flow().book()->matchShotsFired(), 31);
    fire(29);
    ASSERT_TRUE(resultShows());
    EXPECT_EQ(result().content().title, QStringLiteral("LEVEL COMPLETE!"));
    EXPECT_EQ(attemptRow(QStringLiteral("totalShots")).toInt(), 60);
    EXPECT_EQ(runTask(DatabaseTestAccess(*database).run([](SqliteDb &d) {
                  return d.scalar(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_sessions")).toInt();
              })),
              1);
}

// A completion that fails takes the match-complete view away: at champion the total-fail dialog
// takes its place, below champion (the attempt's end could not be stored) nothing does, and the
// screen stays with its match complete.
TEST_F(TXTrainerScenarioTest, AFailedCompletionSwitchesTheMatchCompleteViewOff)
{
    struct Case {
        const char *name;
        bool champion;
        const char *title; // empty: no dialog
    };
    const Case cases[] = {{"champion total too low", true, "TOTAL TOO LOW"}, {"end not stored", false, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM tx_trainer_progress"));
        exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_end"));
        double x = kCentre;
        if (c.champion) {
            seedChampion(3);
            // Where the rifle face scores 10.3: every shot passes, the total stays below 632.0.
            const auto scorer = TargetScorerFactory::createScorer(EventType::airRifle10m);
            x = 0.0;
            while (scoreDistance(*scorer, x).decimalScore > 10.3)
                x += 0.005;
        } else {
            exec(QStringLiteral("CREATE TRIGGER refuse_end BEFORE UPDATE ON tx_trainer_sessions WHEN NEW.isSuccess = 1 "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        }
        open();
        fire(60, x);
        // The clock moves only while no database work is pending.
        ASSERT_TRUE(waitUntil(clock.clock(), 20, [&] { return !service->session() || result().shown(); }));
        EXPECT_EQ(flow().clock()->currentPhase(), MatchPhase::complete);
        EXPECT_FALSE(flow().end()->showMatchCompleteView());
        EXPECT_EQ(result().shown() ? result().content().title : QString(), QString::fromUtf8(c.title));
        state.reset();
    }
}

// A shot that finds no attempt (its start could not be stored) shows the failure dialog of shot
// #0 at the player's stage; the message log says why.
TEST_F(TXTrainerScenarioTest, AShotWithoutAnAttemptShowsTheFailureOfShotZero)
{
    exec(QStringLiteral("CREATE TRIGGER refuse_attempt BEFORE INSERT ON tx_trainer_sessions "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    open();
    ASSERT_FALSE(service->session());
    fire(1, kWide);
    ASSERT_TRUE(resultShows());
    EXPECT_EQ(result().content().title, QStringLiteral("GAME OVER"));
    EXPECT_EQ(rowTexts().first(), QStringLiteral("Shot #0 failed to meet Beginner requirement"));
    EXPECT_TRUE(rowTexts().contains(QStringLiteral("Streak Reset: 0 → 0")));
    EXPECT_EQ(result().content().closing, QStringLiteral("Failed early - Focus on your fundamentals! 💪"));
    EXPECT_TRUE(state->messageLog()->messages().contains(
        QStringLiteral("ZA Rezoruvevi: Session initialization failed. Please restart the match.")));
    EXPECT_EQ(progress()->totalLosses, 0);
}

// A match resumed while its player's progress cannot be read: the service let go of the progress
// it held (another shooter's) and the stored attempt is not made current, so the header shows no
// badge and a failed shot writes into neither the other shooter's progress nor the attempt.
TEST_F(TXTrainerScenarioTest, AResumeWhoseProgressCannotBeReadTouchesNoOtherShooter)
{
    open();
    fire(3);
    ASSERT_TRUE(waitUntil([&] { return !flow().saver().isSaving() && !flow().saver().hasUnsavedChanges(); }));
    const QString sessionId = flow().sessionId();
    state.reset();

    // Another shooter's ZA Rezoruvevi screen was open in between: the service holds her progress.
    exec(QStringLiteral("INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, updatedAt, "
                        "lastActive, pin) VALUES ('p2', 'Bea', 30, 0, 'airRifle10m', 'female', 'x', 'x', 'x', '!')"));
    ASSERT_TRUE(runTask(service->initializeForPlayer(QStringLiteral("p2"), EventType::airRifle10m)));
    ASSERT_EQ(service->progress()->playerId, QStringLiteral("p2"));
    exec(QStringLiteral("UPDATE tx_trainer_progress SET totalWins = 'many' WHERE playerId = 'p1'"));

    const std::optional<Session> stored = runTask(database->sessions().getSessionById(sessionId));
    ASSERT_TRUE(stored);
    open(stored);
    EXPECT_FALSE(service->session());
    EXPECT_FALSE(service->progress());
    EXPECT_FALSE(programmeState()->badge()->shown());
    EXPECT_FALSE(state->header()->badgeVisible());

    fire(1, kWide);
    ASSERT_TRUE(resultShows());
    EXPECT_EQ(result().content().title, QStringLiteral("GAME OVER"));
    const std::optional<TXTrainerProgress> other =
        runTask(database->programmes().getProgress<TXTrainerProgress>(QStringLiteral("p2"), EventType::airRifle10m));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->totalLosses, 0);
    EXPECT_EQ(other->totalSessions, 0);
    EXPECT_EQ(attemptRow(QStringLiteral("totalShots")).toInt(), 3);
    EXPECT_EQ(attemptRow(QStringLiteral("isSuccess")).toInt(), 0);
    EXPECT_EQ(attemptRow(QStringLiteral("failedShots")).toInt(), 0);
}

} // namespace
