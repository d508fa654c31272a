/*
 * Runs the start sequence of MyAppState against fakes of the database, the settings and the backup
 * exchange, with a real ThemeService on top, and checks the page, the notices, the restore offer,
 * the database calls and the logs. A test sets the fakes first; start() then builds the state,
 * which begins its run by itself, and finished() waits until that run has settled. The fakes
 * belong to the fixture, so a second start in the same test sees what the first one left: recorded
 * calls, repaired health, player count, step log. Tests that look into a running recovery hold it
 * open with a delay on a virtual clock.
 */
#include "shell/my_app_state.h"

#include "fake_data_exchange.h"
#include "fake_shell_settings.h"
#include "test_environment.h"
#include "wait.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/startup_log.h"
#include "debug_console_sink.h"
#include "shell/startup_services.h"
#include "ui/theme_service.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// A database owner whose health verdict, reset and player count the test chooses. With a delay
// set, the reset waits that long on the clock seam.
class FakeStartupDatabase final : public StartupDatabase
{
public:
    QCoro::Task<> ensureDatabaseReady() override
    {
        calls << QStringLiteral("ensureDatabaseReady");
        co_return;
    }
    QCoro::Task<> checkAndFixDatabaseSchema() override
    {
        calls << QStringLiteral("checkAndFixDatabaseSchema");
        co_return;
    }
    QCoro::Task<bool> verifyDataIntegrity() override
    {
        calls << QStringLiteral("verifyDataIntegrity");
        co_return intact;
    }
    QCoro::Task<Health> checkHealth() override
    {
        calls << QStringLiteral("checkHealth");
        co_return health;
    }
    QCoro::Task<QString> storageProblem() override
    {
        calls << QStringLiteral("storageProblem");
        co_return storage;
    }
    // The call is recorded before the wait, so a test can see that the recovery has begun while it
    // is still held at the delay.
    QCoro::Task<DatabaseRecoveryOutcome> resetDatabase() override
    {
        calls << QStringLiteral("resetDatabase");
        if (resetDelayMs > 0)
            co_await Clock::instance().sleep(resetDelayMs);
        // Thrown before health and players change: the database stays damaged, and the next run
        // has to recover it again.
        if (failReset)
            throw std::runtime_error("Failed to reset database");
        // Later runs find a healthy database, so a test that wants another recovery must set
        // fileDamaged again. The player count follows the outcome: with playersRecovered = 1,
        // playerCount() then answers 1.
        health = Health::healthy;
        players = outcome.playersRecovered;
        co_return outcome;
    }
    // Leaves no entry in calls, so lists compared with calls don't name it.
    QCoro::Task<int> playerCount() override
    {
        if (failPlayers)
            throw std::runtime_error("players unreadable");
        co_return players;
    }

    // In call order, and never cleared between starts: a count covers all runs of the test.
    QStringList calls;
    QString storage;
    Health health = Health::healthy;
    bool intact = true;
    bool failReset = false;
    bool failPlayers = false;
    int resetDelayMs = 0;
    int players = 0;
    DatabaseRecoveryOutcome outcome;
};

class StartupSequenceTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(m_logFolder.isValid());
        // A folder of this test's own, set before any start, so stepLog() holds no lines of other
        // tests.
        initStartupLog(m_logFolder.path());
        m_previousSink = setDebugConsoleSink([this](const QString &line) { console << line; });
        theme = std::make_unique<ThemeService>(&settings);
    }
    void TearDown() override
    {
        // The sink set in SetUp() captures this fixture, so it must be replaced before the fixture
        // is destroyed.
        setDebugConsoleSink(m_previousSink);
        TempHomeTest::TearDown();
    }

    // Each call builds a new state over the same fakes. The services are passed as plain pointers
    // into the fixture; the caller owns the state and must not keep it longer than the fixture.
    std::unique_ptr<MyAppState> start()
    {
        return std::make_unique<MyAppState>(MyAppState::Services{
            .database = &database, .settings = &settings, .dataExchange = &exchange, .theme = theme.get()});
    }

    // Both conditions are needed. During a recovery the page is already Error while the run goes
    // on, so the page alone would end the wait too early; the second condition rules out a state
    // that has not yet left the loading page.
    static bool finished(MyAppState &app) { return waitUntil([&] { return !app.isRunning() && app.page() != MyAppState::Page::Loading; }); }

    QStringList stepLog() const { return readTextFile(startupLogPath()).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QString appLog()
    {
        // Log lines may still be on their way to the file; reading without this wait could miss
        // the latest ones.
        AppLogger::waitForPendingWrites();
        return readTextFile(documentsPath() + QStringLiteral("/app.log"));
    }

    FakeStartupDatabase database;
    FakeShellSettings settings;
    FakeDataExchange exchange;
    // Holds a pointer to settings; being declared after it, it is destroyed first.
    std::unique_ptr<ThemeService> theme;
    QStringList console;

private:
    QTemporaryDir m_logFolder;
    DebugConsoleSink m_previousSink;
};

} // namespace

TEST_F(StartupSequenceTest, ACleanStartShowsLoadingThenTheSafetyGuidelines)
{
    auto app = start();
    EXPECT_EQ(app->page(), MyAppState::Page::Loading) << "the first frame is the loading page";
    ASSERT_TRUE(finished(*app));

    EXPECT_EQ(app->page(), MyAppState::Page::Frame);
    EXPECT_FALSE(app->safetyAccepted());
    EXPECT_FALSE(app->restoreOfferVisible());
    // The whole list is compared, which fixes the order of the steps and also shows that a healthy
    // database is not reset.
    EXPECT_EQ(database.calls, (QStringList{QStringLiteral("ensureDatabaseReady"), QStringLiteral("checkAndFixDatabaseSchema"),
                                           QStringLiteral("verifyDataIntegrity"), QStringLiteral("storageProblem"),
                                           QStringLiteral("checkHealth")}));
    // Three lines, not the five of a full program start: those about main() and runApp don't come
    // from MyAppState, which is built directly here.
    EXPECT_EQ(stepLog(), (QStringList{QString::fromLatin1(kStartupLogHeader), QStringLiteral("before ensureDatabaseReady"),
                                      QStringLiteral("after ensureDatabaseReady")}));
    const QString log = appLog();
    for (const char *line : {"[MAIN] [INFO] Application starting", "[MAIN] [INFO] Database initialized successfully",
                             "[MAIN] [INFO] Database schema verified and fixed if needed",
                             "[MAIN] [INFO] Database integrity check: PASSED", "[MAIN] [INFO] Export directory initialized",
                             "[MAIN] [INFO] Initializing platform-specific implementation for desktop"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    // This line is not bound to the end of the run, so it gets a wait of its own, while the lines
    // above must be there already.
    EXPECT_TRUE(waitUntil([&] { return appLog().contains(QStringLiteral("[MAIN] [INFO] Theme service initialized")); }));
    EXPECT_TRUE(theme->isInitialized());
}

TEST_F(StartupSequenceTest, AStoredAcceptanceOpensThePlayerListAndAFailedIntegrityCheckOnlyLogs)
{
    settings.values.insert(QString::fromLatin1(ShellSettingKeys::safetyGuidelinesAccepted), true);
    // Health stays healthy: a failed integrity check alone leads neither to the error page nor to
    // a reset.
    database.intact = false;
    auto app = start();
    ASSERT_TRUE(finished(*app));
    EXPECT_EQ(app->page(), MyAppState::Page::Frame);
    EXPECT_TRUE(app->safetyAccepted());
    EXPECT_TRUE(appLog().contains(QStringLiteral("[MAIN] [INFO] Database integrity check: FAILED")));
}

// The settings store is no part of the database: the guidelines accepted before stay accepted,
// and the backups are offered right after the recovery's notice, though the rebuild kept players.
TEST_F(StartupSequenceTest, ADamagedFileShowsTheErrorWhileItIsRebuiltThenItsNoticeAndTheBackups)
{
    // Must be in place before the start, so that the 1000 ms of the reset pass only when the test
    // advances the clock.
    ScopedVirtualClock clock;
    settings.values.insert(QString::fromLatin1(ShellSettingKeys::safetyGuidelinesAccepted), true);
    exchange.files = {QStringLiteral("/b/anna.txplayer"), QStringLiteral("/b/ben.txplayer")};
    // One recovered player makes the count 1 after the reset. In an ordinary start a count above
    // zero means a backup and no offer; after a recovery the offer is made all the same.
    database.outcome = {.playersRecovered = 1, .sessionsRecovered = 4, .recordsLost = 2};
    database.health = StartupDatabase::Health::fileDamaged;
    database.resetDelayMs = 1000;
    auto app = start();

    // From here until the clock advances, the recovery is suspended in its delay and the page can
    // be examined.
    ASSERT_TRUE(waitUntil([&] { return database.calls.contains(QStringLiteral("resetDatabase")); }));
    EXPECT_EQ(app->page(), MyAppState::Page::Error);
    EXPECT_EQ(app->errorMessage(), QStringLiteral("Database health check failed"));
    EXPECT_TRUE(console.contains(QStringLiteral("Fatal initialization error: AppDatabaseException: Database health check failed")));
    // "Retry" while the recovery runs does nothing.
    app->initializeApp();
    EXPECT_EQ(database.calls.count(QStringLiteral("ensureDatabaseReady")), 1);

    clock->advance(1000);
    ASSERT_TRUE(finished(*app));
    EXPECT_EQ(app->page(), MyAppState::Page::Frame);
    EXPECT_TRUE(app->safetyAccepted());
    EXPECT_FALSE(app->recoveryNotice().isEmpty());
    EXPECT_FALSE(app->restoreOfferVisible()) << "the notice is read first";
    QSignalSpy offered(app.get(), &MyAppState::restoreOfferVisibleChanged);
    app->dismissRecoveryNotice();
    EXPECT_EQ(offered.count(), 1);
    EXPECT_TRUE(app->restoreOfferVisible());
    EXPECT_EQ(app->backupFiles(), exchange.files);
    EXPECT_EQ(app->restoreDialogText(),
              QStringLiteral("Found 2 profile(s) in the automatic backups of Tarvex.\n\nRestore them? A restored profile "
                             "takes the place of the recovered one of the same player."));
    EXPECT_EQ(exchange.backupsTriggered, 0) << "no backup of the rebuilt database replaces the files on offer";

    // Nothing recovered: nothing for a restored profile to take the place of.
    database.outcome = {.startedEmpty = true};
    database.health = StartupDatabase::Health::fileDamaged;
    // The virtual clock is still installed and nobody advances it again, so a delay would keep
    // this start from finishing.
    database.resetDelayMs = 0;
    auto empty = start();
    ASSERT_TRUE(finished(*empty));
    empty->dismissRecoveryNotice();
    EXPECT_EQ(empty->restoreDialogText(), QStringLiteral("Found 2 profile(s) in the automatic backups of Tarvex.\n\nRestore them?"));

    // Without backups the rebuilt database's players are backed up as at any start.
    database.outcome = {.playersRecovered = 1};
    database.health = StartupDatabase::Health::fileDamaged;
    exchange.files.clear();
    auto next = start();
    ASSERT_TRUE(finished(*next));
    next->dismissRecoveryNotice();
    EXPECT_FALSE(next->restoreOfferVisible());
    // The counter runs over all three starts, so 1 also means that the two starts with files on
    // offer triggered none.
    EXPECT_TRUE(waitUntil([&] { return exchange.backupsTriggered == 1; }));
}

TEST_F(StartupSequenceTest, ARebuiltDatabaseTellsWhatWasRecoveredAndWhereTheOriginalIsKept)
{
    struct Case
    {
        DatabaseRecoveryOutcome outcome;
        QString text;
    };
    const QString kept = QStringLiteral("/home/u/.local/share/Tarvex/tarvex.db.broken-20260301-101500");
    const QString keptLine = QStringLiteral("\n\nThe damaged original is kept at:\n") + kept;
    const QString rebuilt = QStringLiteral("The database was damaged. Tarvex built a new one from everything that could still be read.");
    // The cases cover the wording: 12 takes the plural, 1 the singular, 0 the plural again. No
    // lost records gives "Nothing was lost.", lossUncounted adds "and some more" to the count, and
    // startedEmpty changes the opening sentence and drops the line about losses.
    const Case cases[] = {
        {{.playersRecovered = 12, .sessionsRecovered = 340, .recordsLost = 13, .originalKeptAt = kept},
         rebuilt + QStringLiteral("\n\nRecovered: 12 players and 340 sessions.\nCould not be read: 13 records.") + keptLine},
        {{.playersRecovered = 1, .sessionsRecovered = 1, .originalKeptAt = kept},
         rebuilt + QStringLiteral("\n\nRecovered: 1 player and 1 session.\nNothing was lost.") + keptLine},
        {{.playersRecovered = 3, .sessionsRecovered = 0, .recordsLost = 1, .lossUncounted = true, .originalKeptAt = kept},
         rebuilt + QStringLiteral("\n\nRecovered: 3 players and 0 sessions.\nCould not be read: 1 record and some more.") + keptLine},
        {{.startedEmpty = true, .originalKeptAt = kept},
         QStringLiteral("The database was damaged and nothing in it could be read, so Tarvex starts with an empty one."
                        "\n\nRecovered: 0 players and 0 sessions.")
             + keptLine},
    };
    for (const Case &c : cases) {
        // The reset of the previous case left the database healthy, so the damage is set anew for
        // each one.
        database.health = StartupDatabase::Health::fileDamaged;
        database.outcome = c.outcome;
        auto app = start();
        ASSERT_TRUE(finished(*app));
        ASSERT_EQ(app->page(), MyAppState::Page::Frame);
        EXPECT_EQ(app->recoveryNotice(), c.text);
        // Attached once the notice is up, so it counts only the change made by the dismissal.
        QSignalSpy changed(app.get(), &MyAppState::recoveryNoticeChanged);
        app->dismissRecoveryNotice();
        EXPECT_TRUE(app->recoveryNotice().isEmpty());
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST_F(StartupSequenceTest, AnUnreachableDatabaseIsNeverRecreatedAndRetryRunsAgain)
{
    database.health = StartupDatabase::Health::unavailable;
    auto app = start();
    ASSERT_TRUE(finished(*app));
    EXPECT_EQ(app->page(), MyAppState::Page::Error);
    EXPECT_EQ(app->errorMessage(), QStringLiteral("Database health check failed"));
    EXPECT_FALSE(database.calls.contains(QStringLiteral("resetDatabase")));

    // The other instance has gone: "Retry" runs the whole sequence again and succeeds.
    database.health = StartupDatabase::Health::healthy;
    // Takes effect because the first run has ended; during a run the same call is ignored.
    app->initializeApp();
    // Waits for the frame page itself, which the error page left by the first run cannot satisfy.
    ASSERT_TRUE(waitUntil([&] { return app->page() == MyAppState::Page::Frame; }));
    EXPECT_EQ(database.calls.count(QStringLiteral("ensureDatabaseReady")), 2);
    EXPECT_FALSE(database.calls.contains(QStringLiteral("resetDatabase")));
    // The step log is appended to, so it holds the lines of both runs.
    EXPECT_EQ(stepLog().count(QStringLiteral("before ensureDatabaseReady")), 2);
    EXPECT_EQ(stepLog().count(QStringLiteral("after ensureDatabaseReady")), 2);
}

TEST_F(StartupSequenceTest, AnUnreadableSettingsStoreShowsTheErrorWithoutTouchingTheDatabase)
{
    settings.failReads = true;
    auto app = start();
    ASSERT_TRUE(finished(*app));
    EXPECT_EQ(app->page(), MyAppState::Page::Error);
    // The text of the exception reaches the page unchanged, without the health check's message.
    EXPECT_EQ(app->errorMessage(), QStringLiteral("settings store unreadable"));
    EXPECT_FALSE(database.calls.contains(QStringLiteral("resetDatabase")));
}

TEST_F(StartupSequenceTest, AFailedRecoveryKeepsTheErrorPageAndRetryRecoversLater)
{
    database.health = StartupDatabase::Health::fileDamaged;
    database.failReset = true;
    auto app = start();
    ASSERT_TRUE(finished(*app));
    EXPECT_EQ(app->page(), MyAppState::Page::Error);
    // The exception's text follows a prefix, which differs between the page and the console.
    EXPECT_EQ(app->errorMessage(), QStringLiteral("Database recovery failed: Failed to reset database"));
    EXPECT_TRUE(console.contains(QStringLiteral("Recovery failed: Failed to reset database")));

    database.failReset = false;
    app->initializeApp();
    ASSERT_TRUE(waitUntil([&] { return app->page() == MyAppState::Page::Frame; }));
    EXPECT_EQ(database.calls.count(QStringLiteral("resetDatabase")), 2);
}

TEST_F(StartupSequenceTest, AnEmptyDatabaseWithBackupsOffersTheRestore)
{
    // With no players in the database, the files found decide the offer. Both count, whatever the
    // case of their extension, hence the 2 in the text.
    exchange.files = {QStringLiteral("/b/anna.txplayer"), QStringLiteral("/b/ben.TXPLAYER")};
    auto app = start();
    ASSERT_TRUE(finished(*app));
    EXPECT_TRUE(app->restoreOfferVisible());
    EXPECT_EQ(app->restoreDialogText(),
              QStringLiteral("Found 2 profile(s) from a previous install of Tarvex.\n\nRestore them?"));
    EXPECT_EQ(exchange.backupsTriggered, 0);

    // Attached before restore(), so the signal can't be missed.
    QSignalSpy replaced(app.get(), &MyAppState::replaceWithPlayerList);
    app->restore();
    ASSERT_TRUE(waitUntil([&] { return replaced.count() == 1; }));
    EXPECT_EQ(exchange.restored, exchange.files);
    EXPECT_FALSE(app->restoreOfferVisible());
    EXPECT_TRUE(appLog().contains(QStringLiteral("[MAIN] [INFO] Auto-restore completed: 2 player(s) restored")));
}

TEST_F(StartupSequenceTest, SkippingRestoresNothingAndTheOfferComesBackAtTheNextStart)
{
    exchange.files = {QStringLiteral("/b/anna.txplayer")};
    {
        // The inner block destroys this state before the next start, so the second offer can't be
        // a leftover of the first.
        auto app = start();
        ASSERT_TRUE(finished(*app));
        app->skipRestore();
        EXPECT_FALSE(app->restoreOfferVisible());
        EXPECT_TRUE(exchange.restored.isEmpty());
    }
    auto next = start();
    ASSERT_TRUE(finished(*next));
    // The settings fake is shared by both starts, so skipping has stored nothing there that
    // suppresses the offer.
    EXPECT_TRUE(next->restoreOfferVisible());
}

TEST_F(StartupSequenceTest, AnOfferPendingWhenTheRootIsRebuiltIsMadeAgain)
{
    exchange.files = {QStringLiteral("/b/anna.txplayer")};
    auto app = start();
    ASSERT_TRUE(finished(*app));
    ASSERT_TRUE(app->restoreOfferVisible());
    app.reset(); // the error boundary discards the root view with the offer still pending

    auto rebuilt = start();
    ASSERT_TRUE(finished(*rebuilt));
    EXPECT_TRUE(rebuilt->restoreOfferVisible());
    EXPECT_EQ(rebuilt->backupFiles(), exchange.files);
}

TEST_F(StartupSequenceTest, WithPlayersABackgroundBackupStartsAndNoOfferIsMade)
{
    // A count above zero turns the same backup file from an offer into a reason to leave it alone
    // and back up instead.
    database.players = 3;
    exchange.files = {QStringLiteral("/b/anna.txplayer")};
    auto app = start();
    ASSERT_TRUE(finished(*app));
    EXPECT_FALSE(app->restoreOfferVisible());
    EXPECT_TRUE(waitUntil([&] { return exchange.backupsTriggered == 1; }));
}

TEST_F(StartupSequenceTest, AFailedBackupCheckIsLoggedAndStartUpGoesOn)
{
    // playerCount() throws, so neither offer nor backup can be decided; the error goes to the
    // console and the frame page still opens.
    database.failPlayers = true;
    exchange.files = {QStringLiteral("/b/anna.txplayer")};
    auto app = start();
    ASSERT_TRUE(finished(*app));
    EXPECT_EQ(app->page(), MyAppState::Page::Frame);
    EXPECT_FALSE(app->restoreOfferVisible());
    EXPECT_TRUE(console.contains(QStringLiteral("Auto-backup/restore check failed: players unreadable")));
}

TEST_F(StartupSequenceTest, ARootDiscardedDuringRecoveryLetsTheRunStopQuietly)
{
    ScopedVirtualClock clock;
    database.health = StartupDatabase::Health::fileDamaged;
    database.resetDelayMs = 1000;
    auto app = start();
    ASSERT_TRUE(waitUntil([&] { return database.calls.contains(QStringLiteral("resetDatabase")); }));
    // Destroys the state while its run is suspended in the reset. The database fake belongs to the
    // fixture and outlives it, so the reset can still resume.
    app.reset();
    clock->advance(1000);
    // The fake sets this only after its delay, so it proves that the reset ran on after the state
    // was gone.
    EXPECT_EQ(database.health, StartupDatabase::Health::healthy) << "the recovery itself completes";
}
