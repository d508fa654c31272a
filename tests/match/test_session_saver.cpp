// Saving the live session: the change counter, one save in flight plus one pending, time-outs and
// failures that keep the session unsaved, and the autosave.

#include "match_test_support.h"

#include <QSignalSpy>

TEST_F(MatchFlowTest, AChangeDuringASaveStaysUnsavedAndThePendingSaveWritesIt)
{
    MatchFlow &f = start(configFor(MatchMode::practice));
    f.setSessionMetadata(SessionMetadata{f.sessionId() + QStringLiteral("_meta"), f.sessionId()});
    store.holdWrites = true;
    runTask(f.road()->handleShot(hit(9.0)));
    ASSERT_EQ(store.sessionWritesStarted, 1);

    // Four more shots while the first save waits: they share one pending save.
    for (int i = 0; i < 4; ++i)
        runTask(f.road()->handleShot(hit(10.0)));
    EXPECT_TRUE(f.saver().hasPendingSave());
    EXPECT_EQ(store.sessionWritesStarted, 1);

    store.release();
    ASSERT_TRUE(waitUntil([&] { return store.savedSessions.size() == 2 && !f.saver().isSaving(); }));
    EXPECT_EQ(store.sessionWritesStarted, 2) << "one in flight plus one pending, never a queue";
    EXPECT_EQ(store.savedSessions[0].series[0].shots.size(), 1) << "the first save kept its own state";
    EXPECT_EQ(store.savedSessions[1].series[0].shots.size(), 5) << "the pending save took the newest state";
    EXPECT_FALSE(f.saver().hasUnsavedChanges());
    ASSERT_EQ(store.savedMetadata.size(), 2);
    EXPECT_EQ(store.savedMetadata.last().shotsFired, 5);
    EXPECT_EQ(f.sessionMetadata()->shotsFired, 5);

    // Nothing changed since: a save writes nothing.
    runTask(f.saveSessionState());
    EXPECT_EQ(store.sessionWritesStarted, 2);
}

TEST_F(MatchFlowTest, ASaveThatStartedBeforeAChangeDoesNotClearIt)
{
    MatchFlow &f = start(configFor(MatchMode::practice));
    store.holdWrites = true;
    f.saveSessionState();
    f.saver().markChanged(); // a change the running save never saw
    store.holdWrites = false;
    emit store.gate.opened();
    // The running save succeeded, yet the later change stays until the pending save ran. Without
    // a pending save asked for, it stays unsaved.
    ASSERT_TRUE(waitUntil([&] { return !f.saver().isSaving(); }));
    EXPECT_TRUE(f.saver().hasUnsavedChanges());
    runTask(f.saveSessionState());
    EXPECT_FALSE(f.saver().hasUnsavedChanges());
}

TEST_F(MatchFlowTest, ASaveThatTimesOutIsLoggedAsATimeOutAndLeavesTheSessionUnsaved)
{
    MatchFlow &f = start(configFor(MatchMode::practice));
    store.holdWrites = true; // never released: the database hangs
    runTask(f.road()->handleShot(hit(9.0)));
    clock->advance(SessionSaver::kWriteTimeoutMs - 1);
    EXPECT_TRUE(f.saver().isSaving());
    clock->advance(1);
    settle();

    EXPECT_TRUE(f.saver().hasUnsavedChanges());
    EXPECT_EQ(f.saver().failureText(), QStringLiteral("Shots are not being saved: the database does not answer"));
    const QString log = sessionLog();
    EXPECT_TRUE(log.contains(QStringLiteral("SAVE_STATE_ERROR\nData: {error: Session save timeout}"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("SAVE_STATE_SUCCESS")));
    EXPECT_TRUE(log.contains(QStringLiteral("SAVE_METADATA_ERROR")))
        << "the resume record is still attempted (and reports its own absence)";
}

// After a save that fails, and after one that hangs past the time-out and finishes late, the saver
// goes on: every later shot reaches the store once, in order, and the saver comes to rest clean.
TEST_F(MatchFlowTest, AfterAFailedAndALateSaveEveryLaterShotReachesTheStoreOnce)
{
    MatchFlow &f = start(configFor(MatchMode::practice));
    int fired = 0;
    const auto shoot = [&] { runTask(f.road()->handleShot(hit(9.5, ++fired))); };
    // The shots' positions as the store's newest copy of the session holds them.
    const auto stored = [&] {
        QList<double> positions;
        for (const Series &series : store.savedSessions.last().series)
            for (const Shot &shot : series.shots)
                positions << shot.x;
        return positions;
    };
    const auto allFired = [&] {
        QList<double> positions;
        for (int i = 1; i <= fired; ++i)
            positions << i;
        return positions;
    };
    const auto expectAtRestWithEveryShot = [&] {
        settle();
        EXPECT_FALSE(f.saver().isSaving());
        EXPECT_FALSE(f.saver().hasPendingSave());
        EXPECT_FALSE(f.saver().hasUnsavedChanges());
        EXPECT_EQ(stored(), allFired());
    };

    // One save fails; the next shots are saved, each with everything before it.
    store.failWrites = true;
    shoot();
    settle();
    EXPECT_TRUE(f.saver().hasUnsavedChanges());
    store.failWrites = false;
    for (int i = 0; i < 2; ++i) {
        shoot();
        expectAtRestWithEveryShot();
    }
    EXPECT_EQ(store.sessionWritesStarted, 3);

    // One save hangs; a shot arrives meanwhile and waits as the pending save; the time runs out.
    store.holdWrites = true;
    shoot();
    store.holdWrites = false;
    shoot();
    EXPECT_TRUE(f.saver().hasPendingSave());
    EXPECT_EQ(store.sessionWritesStarted, 4);
    clock->advance(SessionSaver::kWriteTimeoutMs);
    expectAtRestWithEveryShot(); // the pending save ran after the time-out
    EXPECT_EQ(store.sessionWritesStarted, 5);
    shoot();
    expectAtRestWithEveryShot();

    // The hung save finishes late with its older state; the shots after it are still saved whole.
    emit store.gate.opened();
    ASSERT_TRUE(waitUntil([&] { return store.savedSessions.last().series[0].shots.size() == 4; }));
    EXPECT_FALSE(f.saver().hasUnsavedChanges());
    shoot();
    expectAtRestWithEveryShot();
    EXPECT_EQ(store.sessionWritesStarted, 7) << "one write per save, none repeated";
}

TEST_F(MatchFlowTest, WithTheDatabaseDownEveryShotIsStillFiledAndEverySaveLogsItsError)
{
    MatchFlow &f = start(configFor(MatchMode::practice));
    store.failWrites = true;
    fire(hit(9.0));
    fire(hit(8.0));
    EXPECT_EQ(f.book()->matchShotsFired(), 2);
    EXPECT_TRUE(f.saver().hasUnsavedChanges());
    EXPECT_EQ(sessionLog().count(QStringLiteral("SAVE_STATE_ERROR\nData: {error: DatabaseException: CRITICAL: Failed to save session after 3 attempts}")), 2);
}

TEST_F(MatchFlowTest, TheAutosaveWritesWhatIsUnsavedOnceItIsStarted)
{
    MatchFlow &f = start(configFor(MatchMode::practice));
    fire(hit(9.0));
    f.saver().markChanged();
    clock->advance(MatchFlow::kAutoSaveIntervalMs); // no autosave before it is started
    EXPECT_TRUE(f.saver().hasUnsavedChanges());
    f.startAutoSave();
    clock->advance(MatchFlow::kAutoSaveIntervalMs);
    settle();
    EXPECT_FALSE(f.saver().hasUnsavedChanges());
    EXPECT_EQ(store.savedSessions.size(), 2);
}

// A session write that fails is said at once and stays said until one succeeds; the saver tries
// again every five seconds without waiting for a shot, and once the disk has room again the next
// try stores every shot filed meanwhile. Nothing more is written after that without a change.
TEST_F(MatchFlowTest, AFailedSaveIsShownUntilOneSucceedsAndIsTriedAgainUntilThen)
{
    MatchFlow &f = start(configFor(MatchMode::practice));
    QSignalSpy shown(&f.saver(), &SessionSaver::failureChanged);
    store.failWrites = true;
    store.failFault = WriteFault::diskFull;
    fire(hit(9.0));
    EXPECT_TRUE(f.saver().isFailing());
    EXPECT_EQ(f.saver().failureText(), QStringLiteral("Shots are not being saved: the disk is full"));
    EXPECT_TRUE(f.saver().failureAdvice().startsWith(QStringLiteral("Free some space on the disk.")));
    fire(hit(8.0));
    EXPECT_EQ(shown.count(), 1) << "a second failure of the same kind changes nothing shown";
    EXPECT_EQ(messages.count(QStringLiteral("Shots are not being saved: the disk is full")), 1);
    const int writes = store.sessionWritesStarted;
    ASSERT_EQ(writes, 2);

    // Tried again on its own while the disk stays full.
    clock->advance(SessionSaver::kRetryDelayMs - 1);
    EXPECT_EQ(store.sessionWritesStarted, writes);
    clock->advance(1);
    settle();
    EXPECT_EQ(store.sessionWritesStarted, writes + 1);
    EXPECT_TRUE(f.saver().isFailing());

    // Room again: the next try stores both shots and the notice goes.
    store.failWrites = false;
    clock->advance(SessionSaver::kRetryDelayMs);
    settle();
    EXPECT_FALSE(f.saver().isFailing());
    EXPECT_TRUE(f.saver().failureText().isEmpty());
    EXPECT_EQ(shown.count(), 2);
    ASSERT_EQ(store.savedSessions.size(), 1);
    EXPECT_EQ(store.savedSessions.last().series[0].shots.size(), 2);
    EXPECT_EQ(messages.last(), QStringLiteral("Shots are saved again"));
    clock->advance(10 * SessionSaver::kRetryDelayMs);
    EXPECT_EQ(store.sessionWritesStarted, writes + 2) << "no save without a change";
}

// What the notice says comes from what kept the write from the file (a save that does not answer
// in time: ASaveThatTimesOut...).
TEST_F(MatchFlowTest, TheNoticeSaysWhatKeptTheShotsFromTheFile)
{
    MatchFlow &f = start(configFor(MatchMode::practice));
    struct Case
    {
        WriteFault fault;
        const char *text;
    };
    const Case cases[] = {{WriteFault::diskFull, "Shots are not being saved: the disk is full"},
                          {WriteFault::notWritable, "Shots are not being saved: the database cannot be written"},
                          {WriteFault::unanswered, "Shots are not being saved: the database does not answer"},
                          {WriteFault::unknown, "Shots are not being saved: the database reported an error"}};
    store.failWrites = true;
    for (const Case &c : cases) {
        store.failFault = c.fault;
        fire(hit(9.0));
        EXPECT_EQ(f.saver().failureText(), QString::fromUtf8(c.text));
        EXPECT_EQ(messages.last(), QString::fromUtf8(c.text)) << "the log says each change";
    }
}

// A way out that ends while the saves fail says how many shots shown the database does not hold:
// counted shot by shot against the session last written, so the shots a reset cleared and those a
// resumed session was read back with count right.
TEST_F(MatchFlowTest, TheShotsNotStoredAreThoseTheSessionLastWrittenLacks)
{
    MatchFlow &f = start(configFor(MatchMode::practice));
    double x = 0.0;
    const auto shoot = [&] { fire(hit(9.0, x += 0.5)); };
    shoot();
    shoot();
    EXPECT_EQ(f.saver().shotsNotStored(), 0);
    const Session written = store.savedSessions.last();
    store.failWrites = true;
    store.failFault = WriteFault::diskFull;
    for (int i = 0; i < 3; ++i)
        shoot();
    EXPECT_EQ(f.saver().shotsNotStored(), 3);

    // The reset clears all five; of the two after it the database holds neither.
    f.resetMatch();
    shoot();
    shoot();
    EXPECT_EQ(f.saver().shotsNotStored(), 2);
    runTask(f.saveOnLeaving());
    AppLogger::waitForPendingWrites();
    const QString log = readTextFile(AppLogger::appLogPath());
    EXPECT_TRUE(log.contains(QStringLiteral("Leaving the match with 2 shots shown on the screen not stored (Shots are "
                                            "not being saved: the disk is full)")))
        << log.toStdString();

    // Resumed on a full disk: the shots it was read back with are stored, the next one is not.
    flow = std::make_unique<MatchFlow>(configFor(MatchMode::practice), store, link, MatchDisplay::none(), nullptr,
                                       PlayerBackup::none());
    runTask(flow->initializeFromSession(written));
    settle();
    EXPECT_EQ(flow->saver().shotsNotStored(), 0);
    shoot();
    EXPECT_EQ(flow->saver().shotsNotStored(), 1);
}

// A screen that is left stops trying: no write of a disposed flow comes after it.
TEST_F(MatchFlowTest, ALeftScreenNoLongerTriesAFailedSaveAgain)
{
    MatchFlow &f = start(configFor(MatchMode::practice));
    store.failWrites = true;
    fire(hit(9.0));
    ASSERT_TRUE(f.saver().isFailing());
    const int writes = store.sessionWritesStarted;
    f.dispose();
    clock->advance(3 * SessionSaver::kRetryDelayMs);
    EXPECT_EQ(store.sessionWritesStarted, writes);
}

TEST_F(MatchFlowTest, TheSavedSessionMirrorsTheLiveMatch)
{
    MatchConfig config = configFor(MatchMode::match60);
    MatchFlow &f = start(config);
    fire(hit(9.5));
    const Session &saved = store.savedSessions.last();
    EXPECT_EQ(saved.id, f.sessionId());
    EXPECT_EQ(saved.playerId, QStringLiteral("practice"));
    EXPECT_EQ(saved.matchType, MatchMode::match60);
    EXPECT_EQ(saved.currentPhase, MatchPhase::sighting);
    EXPECT_EQ(saved.remainingTime, 900);
    EXPECT_EQ(saved.status, QStringLiteral("in_progress"));
    EXPECT_EQ(saved.series.size(), 6);
    EXPECT_EQ(saved.series[0].sightingShots.size(), 1);
    const QString log = sessionLog();
    EXPECT_TRUE(log.contains(QStringLiteral("SAVE_STATE_ATTEMPT\nData: {phase: MatchPhase.sighting, shotsRemaining: 60, "
                                            "seriesCount: 6, totalScore: 0}")))
        << log.toStdString();
}

TEST_F(MatchFlowTest, AFinalSavesItsStateBesideTheSession)
{
    MatchFlow &f = start(configFor(MatchMode::finals));
    FakeFinal final;
    f.setFinalsRules(&final);
    fire(hit(10.0));
    ASSERT_EQ(store.savedFinals.size(), 1);
    EXPECT_EQ(store.savedFinals[0].value(QStringLiteral("playerId")).toString(), QStringLiteral("practice"));
}

TEST_F(MatchFlowTest, GoingToTheBackgroundSavesAndAsksForABackup)
{
    struct CountingBackup final : PlayerBackup
    {
        int calls = 0;
        QCoro::Task<> triggerBackupIfNeeded() override
        {
            ++calls;
            throw std::runtime_error("backup folder missing"); // ignored
            co_return;
        }
    } backup;
    MatchFlow &f = start(configFor(MatchMode::practice), nullptr, backup);
    runTask(f.didChangeAppLifecycleState(AppLifecycleState::paused));
    settle();
    EXPECT_EQ(backup.calls, 1);
    EXPECT_EQ(store.savedSessions.size(), 1);
    runTask(f.didChangeAppLifecycleState(AppLifecycleState::hidden));
    EXPECT_EQ(backup.calls, 1);
}
