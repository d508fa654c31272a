// TX Spread and Rediz Id on the whole scoring screen in its window: the programmes as the
// application registers them, on a real database, on the virtual clock. A breach that is one loss
// and one dialog, a clean attempt that wins, a read error that changes nothing; the virtual shots'
// playback, the target closed in the 2 seconds before it, the Challenge Set prompt, the chase to a
// win, elimination at the first certain shot and a failed write that is no elimination.

#include "../scoring_screen/home_screen_view_fixture.h"

#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/random_source.h"
#include "data/database_helper.h"
#include "data/player_variant.h"
#include "data/programme_store.h"
#include "database_test_access.h"
#include "fake_share_sheet.h"
#include "programmes/rediz_id/catch_me_certificates.h"
#include "programmes/rediz_id/catch_me_overlays.h"
#include "programmes/rediz_id/catch_me_programme.h"
#include "programmes/rediz_id/catch_me_service.h"
#include "programmes/shared/attempt_programme.h"
#include "programmes/shared/certificate_screen_state.h"
#include "programmes/shared/certificate_sharing.h"
#include "programmes/tx_spread/tx_spread_certificates.h"
#include "programmes/tx_spread/tx_spread_programme.h"
#include "programmes/tx_spread/tx_spread_service.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/score_sheet.h"
#include "scoring_screen/scoring_header.h"
#include "target/series_grid_model.h"
#include "target/shot_details_model.h"
#include "target/target_display_state.h"
#include "wait.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ProgrammesPlugin)

namespace {

Player shooter(EventType event)
{
    Player p(QStringLiteral("Ada"), 30, event == EventType::airPistol10m, true, QStringLiteral("1234"));
    p.id = QStringLiteral("p1");
    p.activeEventType = event;
    return p;
}

class ProgrammeFlowTest : public HomeScreenViewsTest
{
protected:
    void SetUp() override
    {
        HomeScreenViewsTest::SetUp();
        QDir().mkpath(appDataPath());
        database = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        spread = std::make_unique<TXSpreadService>(database->programmes());
        chase = std::make_unique<CatchMeService>(database->programmes(), random);
        addTXSpreadProgramme(registry, *spread);
        addCatchMeProgramme(registry, *chase, random);
        programmes = &registry;
    }
    void TearDown() override
    {
        smoke.reset();
        state.reset();
        chase.reset();
        spread.reset();
        database.reset();
        HomeScreenViewsTest::TearDown();
    }

    HomeScreenState &open(MatchMode mode, EventType event)
    {
        MatchConfigChanges sixty;
        sixty.totalShots = 60;
        HomeScreenState &s = make(MatchConfig::fromMode(mode, shooter(event)).copyWith(event, sixty));
        // The start opens the attempt on the database's worker; the shots come once it is done.
        auto *programme = dynamic_cast<AttemptProgramme *>(&s.matchFlow()->programme());
        EXPECT_TRUE(programme);
        EXPECT_TRUE(waitUntil([&] { return programme && !programme->opening(); }));
        return s;
    }
    // Files one shot on the scoring screen's shot road and waits until it has been handled.
    void fire(double x, double y, double decimal)
    {
        Shot shot = hit(decimal, x, y);
        runTask(state->matchFlow()->road()->handleShot(shot));
        waitUntil([this] { return !state->matchFlow()->saver().isSaving(); });
    }
    // Lets the next virtual shot of the playback come and waits until it is filed and its time
    // cost taken: the playback sleeps on the clock again only after that.
    void playVirtualShot()
    {
        MatchFlow &flow = *state->matchFlow();
        const int filed = flow.book()->matchShotsFired();
        const int before = flow.clock()->remainingTime();
        advanceAfterWork(clock.clock(), CatchMeProgramme::kVirtualShotIntervalMs);
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == filed + 1 && flow.clock()->remainingTime() < before; }));
    }
    // "Back to Academy" by the keyboard (Enter or Escape) once the dialog is open (its button has
    // the focus from the end of its enter transition); the dialog closes.
    void acknowledgeResult(const char *dialog, Qt::Key k = Qt::Key_Return)
    {
        ASSERT_TRUE(isOpen(dialog));
        key(k);
        EXPECT_FALSE(result().shown());
    }
    // Rediz Id's covers over the screen.
    CatchMeOverlays &covers() const
    {
        return *qobject_cast<CatchMeProgrammeState *>(state->programme()->state())->overlays();
    }
    TXTrainerResultDialogState &result() const
    {
        QObject *programme = state->programme()->state();
        return *programme->property("result").value<TXTrainerResultDialogState *>();
    }
    QString scalar(const QString &sql)
    {
        return runTask(DatabaseTestAccess(*database).run([sql](SqliteDb &d) { return d.scalar(sql); })).toString();
    }
    void exec(const QString &sql)
    {
        runTask(DatabaseTestAccess(*database).run([sql](SqliteDb &d) { d.execute(sql); }));
    }
    // The olympic certificate the views were handed in place of the win dialog: of `type`, the
    // shooter's and the only one stored, with the match that earned it (its six series, its start
    // and the time since, its player). None when the first result is no certificate.
    std::optional<EarnedCertificate> earnedOlympic(const QSignalSpy &results, const CertificateType &type, const QDateTime &start)
    {
        EXPECT_FALSE(result().shown()) << "no win dialog";
        const QVariant shown = results.at(0).at(0);
        if (!shown.canConvert<EarnedCertificate>())
            return std::nullopt;
        const EarnedCertificate earned = shown.value<EarnedCertificate>();
        EXPECT_EQ(earned.certificate.certificateType, type);
        EXPECT_EQ(earned.certificate.playerId, QStringLiteral("p1"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(certificateType) FROM tx_trainer_certificates")),
                  type.name);
        const CertificateSession &session = earned.session;
        EXPECT_EQ(session.series.size(), 6);
        EXPECT_EQ(session.integerTotal, double(state->matchFlow()->book()->totalScore()));
        EXPECT_EQ(session.matchStartTime, start);
        EXPECT_EQ(session.durationSeconds, start.secsTo(Clock::instance().now()));
        EXPECT_TRUE(session.player && session.player->id == QStringLiteral("p1"));
        return earned;
    }

    std::unique_ptr<DatabaseHelper> database;
    RandomSource random{77};
    std::unique_ptr<TXSpreadService> spread;
    std::unique_ptr<CatchMeService> chase;
    ProgrammeRegistry registry;
};

} // namespace

// A breach at shot 17 is one loss and one dialog; the match runs to its end, no later shot reaches
// the attempt, and the sixtieth shot is no win. "Back to Academy" leaves the screen.
TEST_F(ProgrammeFlowTest, ATXSpreadBreachIsOneLossAndOneDialog)
{
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        exec(QStringLiteral("DELETE FROM tx_spread_progress"));
        HomeScreenState &s = open(MatchMode::txSpread, EventType::airRifle10m);
        ASSERT_TRUE(waitUntil([&] { return spread->session() && spread->session()->sessionId == s.matchFlow()->sessionId(); }));
        show(size);
        s.matchFlow()->skipPhase();
        int dialogs = 0;
        QObject::connect(&result(), &TXTrainerResultDialogState::shownChanged, [&] { dialogs += result().shown(); });
        for (int i = 0; i < 16; ++i)
            fire(i % 2 ? 5.0 : -5.0, 0.0, 10.4);
        // The group against the limit in the header, in place of the total; no totals in the grid,
        // no rings on the faces, the spread in the shot column.
        EXPECT_EQ(s.header()->scoreLine(), QStringLiteral("10.0 / 15mm"));
        EXPECT_EQ(s.header()->scoreTone(), ScoringHeader::Tone::Primary);
        EXPECT_EQ(s.header()->scoreCaption(), QStringLiteral("Spread / Threshold"));
        EXPECT_FALSE(s.scoreSheet()->display()->shotDetails()->showScores());
        EXPECT_EQ(s.scoreSheet()->grid()->data(s.scoreSheet()->grid()->index(0), SeriesGridModel::TotalTextRole).toString(),
                  QString());
        screenshot(QStringLiteral("txspread-header-%1").arg(sizeName(size)));
        fire(0.0, 14.0, 9.9);
        advanceAfterWork(clock.clock(), 300);
        ASSERT_TRUE(waitUntil([&] { return isOpen("txSpreadResultDialog"); }));
        const auto &dialog = result().content();
        EXPECT_EQ(dialog.title, QStringLiteral("GAME OVER"));
        EXPECT_EQ(dialog.rows.at(0).text, QStringLiteral("Spread exceeded threshold at Series 2, Shot 7"));
        EXPECT_EQ(dialog.rows.at(1).figure, QStringLiteral("15.8mm"));
        EXPECT_EQ(dialog.rows.at(2).figure, QStringLiteral("15mm"));
        EXPECT_EQ(dialog.closing, QStringLiteral("Good start! Tighten your group!"));
        // The score sheet's discs of the second series: green while its group held, red at the breach.
        SeriesGridModel &grid = *s.scoreSheet()->grid();
        const QVariantList second = grid.data(grid.index(1), SeriesGridModel::CellsRole).toList();
        ASSERT_EQ(second.size(), 10);
        EXPECT_EQ(second.at(5).toMap().value(QStringLiteral("background")).value<QColor>(), QColor(0x4C, 0xAF, 0x50));
        EXPECT_EQ(second.at(6).toMap().value(QStringLiteral("background")).value<QColor>(), QColor(0xF4, 0x43, 0x36));
        screenshot(QStringLiteral("txspread-gameover-%1").arg(sizeName(size)));

        for (int i = 17; i < 60; ++i)
            fire(40.0, 40.0, 5.0);
        EXPECT_EQ(s.matchFlow()->clock()->currentPhase(), MatchPhase::complete);
        EXPECT_EQ(spread->session()->totalShots, 17);
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(spread->progress()->totalLosses, 1);
        EXPECT_EQ(spread->progress()->totalWins, 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(isSuccess || '/' || totalShots) FROM tx_spread_sessions")),
                  QStringLiteral("0/17"));

        acknowledgeResult("txSpreadResultDialog");
        EXPECT_FALSE(spread->session());
        // The screen leaves in steps on its clock.
        ASSERT_TRUE(waitUntil(clock.clock(), 100, [&] { return s.modeChanging() || s.matchFlow()->isDisposed(); }));
        expectNoProblems();
        exec(QStringLiteral("DELETE FROM tx_spread_sessions"));
    }
}

// Sixty clean shots win: the match-complete view gives way to the win dialog, which says the stage
// was completed only because it advanced; the certificate carries the attempt's duration.
TEST_F(ProgrammeFlowTest, SixtyCleanTXSpreadShotsWinAndAdvance)
{
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        exec(QStringLiteral("DELETE FROM tx_spread_progress"));
        HomeScreenState &s = open(MatchMode::txSpread, EventType::airPistol10m);
        ASSERT_TRUE(waitUntil([&] { return spread->session().has_value(); }));
        show(size);
        s.matchFlow()->skipPhase();
        advanceAfterWork(clock.clock(), 120000);
        for (int i = 0; i < 60; ++i)
            fire(i % 5, 0.0, 10.0);
        ASSERT_TRUE(waitUntil([&] { return result().shown(); }));
        EXPECT_FALSE(s.matchFlow()->end()->showMatchCompleteView());
        const auto &dialog = result().content();
        EXPECT_EQ(dialog.title, QStringLiteral("LEVEL COMPLETE!"));
        EXPECT_EQ(dialog.rows.at(0).text, QStringLiteral("All 6 series stayed under 60mm spread!"));
        EXPECT_EQ(dialog.rows.at(2).text, QStringLiteral("Streak: 1/1 → Amateur"));
        EXPECT_EQ(dialog.rows.at(3).text, QStringLiteral("Amateur UNLOCKED! 3 wins with ≤45mm"));
        EXPECT_EQ(spread->progress()->currentStage, TXSpreadStage::amateur);
        EXPECT_EQ(scalar(QStringLiteral("SELECT sessionDurationSeconds FROM tx_trainer_certificates")), QStringLiteral("120"));
        screenshot(QStringLiteral("txspread-win-%1").arg(sizeName(size)));
        acknowledgeResult("txSpreadResultDialog");
        expectNoProblems();
        exec(QStringLiteral("DELETE FROM tx_trainer_certificates"));
    }
}

// At champion every clean attempt is a win; the tenth in a row earns the Olympic Grouper
// certificate. That win shows no dialog: the certificate goes to the views with the match for its
// review (series, totals, start, time since the start, player), and leaving it drops the attempt.
// The win before it still shows the dialog.
TEST_F(ProgrammeFlowTest, TheTenthChampionWinShowsTheOlympicCertificateInPlaceOfTheDialog)
{
    struct Case
    {
        int streakBefore;
        bool olympic;
    };
    for (const Case c : {Case{8, false}, Case{9, true}}) {
        SCOPED_TRACE(c.streakBefore);
        exec(QStringLiteral("DELETE FROM tx_spread_progress"));
        TXSpreadProgress champion = TXSpreadProgress::newPlayer(EventType::airRifle10m, QStringLiteral("p1"));
        for (TXSpreadStage stage : allStages<TXSpreadStage>())
            champion.stageUnlockedAt.insert(stage, Clock::instance().now());
        champion.currentStage = TXSpreadStage::champion;
        champion.currentStreak = c.streakBefore;
        runTask(database->programmes().insert(champion));

        HomeScreenState &s = open(MatchMode::txSpread, EventType::airRifle10m);
        ASSERT_TRUE(waitUntil([&] { return spread->session().has_value(); }));
        EXPECT_EQ(spread->session()->spreadThreshold, 2.2);
        show(QSize(1280, 800));
        QSignalSpy results(s.programme(), &ProgrammeModes::resultReady);
        s.matchFlow()->skipPhase();
        const QDateTime start = s.matchFlow()->clock()->matchStartTime();
        advanceAfterWork(clock.clock(), 300000);
        for (int i = 0; i < 60; ++i)
            fire(i % 2 ? 1.0 : 0.0, 0.0, 10.5);
        ASSERT_TRUE(waitUntil([&] { return spread->progress()->currentStreak == c.streakBefore + 1; }));
        EXPECT_FALSE(s.matchFlow()->end()->showMatchCompleteView());
        if (!c.olympic) {
            ASSERT_TRUE(waitUntil([&] { return result().shown(); }));
            EXPECT_EQ(result().content().title, QStringLiteral("CHAMPION WIN!"));
            EXPECT_EQ(result().content().rows.at(2).text, QStringLiteral("Streak: 9/10 → Olympic Grouper"));
            ASSERT_TRUE(smoke->nextFrame());
            EXPECT_TRUE(results.isEmpty());
            acknowledgeResult("txSpreadResultDialog");
            continue;
        }

        ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
        const std::optional<EarnedCertificate> olympic =
            earnedOlympic(results, TXSpreadCertificates::kOlympicCompletion, start);
        ASSERT_TRUE(olympic);
        const EarnedCertificate &earned = *olympic;
        const CertificateSession &session = earned.session;
        EXPECT_EQ(session.integerTotal, 600.0);
        EXPECT_NEAR(session.decimalTotal, 630.0, 1e-6);
        EXPECT_GE(session.durationSeconds, 300);

        // The certificate's screen: its review is this match's, labelled as the academy's; its
        // back action drops the attempt, once.
        FakeShareSheet sheet;
        CertificateSharing sharing(sheet, [] { return QString(); });
        CertificateScreenState screen(earned, sharing, registry.certificates());
        EXPECT_EQ(playerFromVariant(screen.sessionPlayer())->id, QStringLiteral("p1"));
        const std::optional<SessionReviewInput> review = screen.reviewInput();
        ASSERT_TRUE(review);
        EXPECT_EQ(review->matchTypeName, QStringLiteral("ZA Rezoruvevi - Champion"));
        EXPECT_EQ(review->matchMode, MatchMode::txAcademy);
        EXPECT_EQ(review->targetType, TargetType::airRifle);
        EXPECT_EQ(review->requiredShots, 600);
        EXPECT_EQ(review->series.size(), 6);
        EXPECT_EQ(review->elapsedTime, session.durationSeconds);
        QSignalSpy reviewAsked(&screen, &CertificateScreenState::reviewRequested);
        screen.reviewSession();
        EXPECT_EQ(reviewAsked.size(), 1);
        EXPECT_TRUE(screen.notice().isEmpty());
        ASSERT_TRUE(spread->session());
        screen.leave();
        EXPECT_FALSE(spread->session());
        EXPECT_EQ(spread->progress()->currentStreak, 10);
        expectNoProblems();
    }
}

// Rediz Id's olympic certificate: the champion win that brings the streak to 10 shows it over the
// screen in place of the dialog, with the match for its review; leaving it keeps the attempt in
// the service. The win before it still shows the dialog.
TEST_F(ProgrammeFlowTest, TheTenthRedizIdChampionWinShowsTheOlympicCertificateInPlaceOfTheDialog)
{
    struct Case
    {
        int streakBefore;
        bool olympic;
    };
    for (const Case c : {Case{8, false}, Case{9, true}}) {
        SCOPED_TRACE(c.streakBefore);
        exec(QStringLiteral("DELETE FROM catch_me_progress"));
        CatchMeProgress champion = CatchMeProgress::newPlayer(EventType::airPistol10m, QStringLiteral("p1"));
        for (CatchMeStage stage : allStages<CatchMeStage>())
            champion.stageUnlockedAt.insert(stage, Clock::instance().now());
        champion.currentStage = CatchMeStage::champion;
        champion.currentStreak = c.streakBefore;
        ASSERT_TRUE(runTask(database->programmes().createProgress(champion)));

        HomeScreenState &s = open(MatchMode::catchMe, EventType::airPistol10m);
        ASSERT_TRUE(waitUntil([&] { return chase->session().has_value(); }));
        ASSERT_EQ(chase->session()->stage, CatchMeStage::champion);
        const int virtualShots = chase->session()->virtualShotCount;
        show(QSize(1280, 800));
        QSignalSpy results(s.programme(), &ProgrammeModes::resultReady);
        MatchFlow &flow = *s.matchFlow();
        flow.skipPhase();
        const QDateTime start = flow.clock()->matchStartTime();
        advanceAfterWork(clock.clock(), CatchMeProgramme::kPlaybackDelayMs);
        for (int i = 0; i < virtualShots; ++i)
            playVirtualShot();
        ASSERT_TRUE(waitUntil([&] { return covers().awaitingStart(); }));
        covers().startChallenge();
        while (flow.clock()->currentPhase() != MatchPhase::complete)
            fire(0.0, 0.0, 10.9);
        ASSERT_TRUE(waitUntil([&] { return chase->progress()->currentStreak == c.streakBefore + 1; }));
        EXPECT_FALSE(flow.end()->showMatchCompleteView());
        if (!c.olympic) {
            ASSERT_TRUE(waitUntil([&] { return result().shown(); }));
            EXPECT_EQ(result().content().title, QStringLiteral("CHAMPION WIN!"));
            EXPECT_EQ(result().content().rows.at(2).text, QStringLiteral("Streak: 9/10 → Olympic"));
            ASSERT_TRUE(smoke->nextFrame());
            EXPECT_TRUE(results.isEmpty());
            acknowledgeResult("catchMeResultDialog");
            continue;
        }

        ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
        const std::optional<EarnedCertificate> earned =
            earnedOlympic(results, CatchMeCertificates::kOlympicCompletion, start);
        ASSERT_TRUE(earned);

        FakeShareSheet sheet;
        CertificateSharing sharing(sheet, [] { return QString(); });
        CertificateScreenState screen(*earned, sharing, registry.certificates());
        ASSERT_TRUE(screen.reviewInput());
        EXPECT_EQ(screen.reviewInput()->matchTypeName, QStringLiteral("ZA Rezoruvevi - Champion"));
        EXPECT_EQ(screen.reviewInput()->targetType, TargetType::airPistol);
        const std::optional<CatchMeSession> ended = chase->endedSession();
        ASSERT_TRUE(ended);
        screen.leave();
        EXPECT_EQ(chase->endedSession(), ended) << "the attempt is not cleared";
        EXPECT_EQ(chase->progress()->currentStreak, 10);
        expectNoProblems();
    }
}

// A progress row that cannot be read opens no attempt and is left exactly as stored; the match's
// shots count for the match only.
TEST_F(ProgrammeFlowTest, AnUnreadableTXSpreadProgressOpensNoAttemptAndStaysAsStored)
{
    exec(QStringLiteral("INSERT INTO tx_spread_progress (id, playerId, eventType, currentStage, currentStreak, "
                        "lastPlayed, createdAt, updatedAt) VALUES ('p1_airRifle10m_spread', 'p1', 'airRifle10m', 'pro', "
                        "4, '2026-02-01T09:00:00.000', 'garbled', '2026-02-01T09:00:00.000')"));
    const QString row = QStringLiteral("SELECT id || currentStage || currentStreak || createdAt || stageWins FROM tx_spread_progress");
    const QString before = scalar(row);
    HomeScreenState &s = open(MatchMode::txSpread, EventType::airRifle10m);
    advanceAfterWork(clock.clock(), 4000);
    s.matchFlow()->skipPhase();
    fire(0.0, 0.0, 10.0);
    EXPECT_EQ(s.matchFlow()->book()->matchShotsFired(), 1);
    EXPECT_FALSE(spread->session());
    EXPECT_EQ(s.header()->scoreLine(), QStringLiteral("0.0 / 0mm")) << "no attempt, no limit";
    EXPECT_EQ(scalar(row), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tx_spread_sessions")), QStringLiteral("0"));
}

// Rediz Id from the start of match time: the clock stops and the target is closed in the same
// step, the virtual shots play with their time cost, the prompt waits for START, the shooter's
// tens reach the target and the match ends in the win dialog.
TEST_F(ProgrammeFlowTest, ARedizIdChaseFromThePlaybackToTheWinDialog)
{
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        exec(QStringLiteral("DELETE FROM catch_me_progress"));
        HomeScreenState &s = open(MatchMode::catchMe, EventType::airPistol10m);
        ASSERT_TRUE(waitUntil([&] { return chase->session().has_value(); }));
        const int virtualShots = chase->session()->virtualShotCount;
        show(size);
        MatchFlow &flow = *s.matchFlow();
        flow.skipPhase();
        const int startTime = flow.clock()->remainingTime();
        EXPECT_TRUE(flow.clock()->isPaused());
        // A target shot in the 2 seconds before the playback is not the shooter's.
        fire(1.0, 1.0, 10.0);
        EXPECT_EQ(flow.book()->matchShotsFired(), 0);
        advanceAfterWork(clock.clock(), CatchMeProgramme::kPlaybackDelayMs);
        ASSERT_TRUE(covers().playing());
        playVirtualShot();
        ASSERT_EQ(flow.book()->matchShotsFired(), 1);
        EXPECT_LE(flow.clock()->remainingTime(), startTime - 50);
        EXPECT_GE(flow.clock()->remainingTime(), startTime - 70);
        EXPECT_TRUE(waitUntil([&] { return item("catchMePlaybackOverlay")->isVisible(); }));
        EXPECT_EQ(item("playbackShotText")->property("text").toString(), QStringLiteral("Shot 2 of %1").arg(virtualShots))
            << "the shot being played";
        EXPECT_FALSE(item("catchMeChallengeSetOverlay")->isVisible());
        EXPECT_TRUE(item("catchMeTracker")->isVisible());
        // The target in the header's caption, in the score form shown.
        const CatchMeSession &attempt = *chase->session();
        EXPECT_EQ(s.header()->scoreCaption(), CatchMeTexts::targetCaption(attempt.targetScore, s.matchFlow()->book()->showDecimalScores()));
        EXPECT_EQ(s.header()->captionTone(), ScoringHeader::Tone::Warning);
        screenshot(QStringLiteral("catchme-live-playback-%1").arg(sizeName(size)));
        fire(1.0, 1.0, 10.0); // during the playback: dropped
        for (int i = 1; i < virtualShots; ++i)
            playVirtualShot();
        ASSERT_TRUE(waitUntil([&] { return covers().awaitingStart(); }));
        EXPECT_EQ(flow.book()->matchShotsFired(), virtualShots);
        EXPECT_TRUE(flow.clock()->isPaused());
        ASSERT_TRUE(waitUntil([&] { return item("catchMeChallengeSetOverlay")->isVisible(); }));
        EXPECT_FALSE(item("catchMePlaybackOverlay")->isVisible());
        EXPECT_EQ(item("challengeScoreText")->property("text").toString(),
                  CatchMeTexts::challengeScore(chase->session()->virtualTotalAll(), chase->session()->targetScore, EventType::airPistol10m));
        EXPECT_EQ(item("catchUpText")->property("text").toString(), QStringLiteral("%1 shots to catch up").arg(60 - virtualShots));
        expectInside({"challengeStartButton"});
        screenshot(QStringLiteral("catchme-live-challenge-%1").arg(sizeName(size)));
        click(item("challengeStartButton"));
        EXPECT_FALSE(item("catchMeChallengeSetOverlay")->isVisible());
        EXPECT_FALSE(flow.clock()->isPaused());
        EXPECT_TRUE(s.messageLog()->messages().contains(QStringLiteral("Your turn! Fire %1 shots to catch up.").arg(60 - virtualShots)));
        AppLogger::waitForPendingWrites();
        EXPECT_TRUE(readTextFile(AppLogger::appLogPath()).contains(QStringLiteral("Shooter started — Challenge accepted, timer resumed")));

        // Tens until the shooter's total passes the target, before the match's end.
        while (s.header()->captionTone() != ScoringHeader::Tone::Good && flow.book()->matchShotsFired() < 59)
            fire(1.0, 1.0, 10.0);
        ASSERT_LT(flow.book()->matchShotsFired(), 60);
        EXPECT_TRUE(waitUntil([&] { return item("catchMeTrackerMiddle")->property("text").toString() == QStringLiteral("TARGET REACHED!"); }))
            << item("catchMeTrackerMiddle")->property("text").toString().toStdString();
        screenshot(QStringLiteral("catchme-tracker-%1").arg(sizeName(size)));
        while (flow.clock()->currentPhase() != MatchPhase::complete)
            fire(1.0, 1.0, 10.0);
        EXPECT_EQ(flow.book()->matchShotsFired(), 60);
        ASSERT_TRUE(waitUntil([&] { return result().shown(); }));
        EXPECT_EQ(result().content().title, QStringLiteral("LEVEL COMPLETE!"));
        EXPECT_EQ(result().content().rows.at(3).text, QStringLiteral("Amateur UNLOCKED! 3 wins with target ~500"));
        EXPECT_EQ(chase->progress()->currentStage, CatchMeStage::amateur);
        EXPECT_EQ(scalar(QStringLiteral("SELECT certificateType FROM tx_trainer_certificates")),
                  QStringLiteral("catchMeStageCompletion"));
        screenshot(QStringLiteral("catchme-win-%1").arg(sizeName(size)));
        acknowledgeResult("catchMeResultDialog");
        expectNoProblems();
        exec(QStringLiteral("DELETE FROM tx_trainer_certificates"));
    }
}

// The shooter's miss that makes the target unreachable ends the match at once with one loss and
// the fail dialog; before it, a write that fails is reported and ends nothing.
TEST_F(ProgrammeFlowTest, RedizIdEliminationComesAtTheFirstCertainShotAndAFailedWriteIsNoOutcome)
{
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        exec(QStringLiteral("DELETE FROM catch_me_progress"));
        HomeScreenState &s = open(MatchMode::catchMe, EventType::airPistol10m);
        ASSERT_TRUE(waitUntil([&] { return chase->session().has_value(); }));
        const int virtualShots = chase->session()->virtualShotCount;
        show(size);
        MatchFlow &flow = *s.matchFlow();
        flow.skipPhase();
        advanceAfterWork(clock.clock(), CatchMeProgramme::kPlaybackDelayMs);
        for (int i = 0; i < virtualShots; ++i)
            playVirtualShot();
        ASSERT_TRUE(waitUntil([&] { return covers().awaitingStart(); }));
        covers().startChallenge();

        exec(QStringLiteral("CREATE TRIGGER fail_attempt BEFORE UPDATE ON catch_me_sessions "
                            "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        fire(40.0, 40.0, 0.0);
        EXPECT_EQ(flow.clock()->currentPhase(), MatchPhase::match);
        EXPECT_TRUE(s.messageLog()->messages().contains(QStringLiteral("Rediz Id: this shot could not be counted")));
        EXPECT_EQ(chase->session()->shooterShots, 0);
        exec(QStringLiteral("DROP TRIGGER fail_attempt"));

        const double deficit = chase->session()->targetScore - chase->session()->virtualTotalAll();
        while (flow.clock()->currentPhase() != MatchPhase::complete) {
            // Before each shot the target is still within reach of tens.
            ASSERT_TRUE(chase->session());
            ASSERT_LE(deficit, 10.0 * (60 - chase->session()->totalShots));
            fire(40.0, 40.0, 0.0);
        }
        ASSERT_TRUE(chase->endedSession());
        const int counted = chase->endedSession()->totalShots;
        EXPECT_LT(counted, 60);
        EXPECT_GT(deficit, 10.0 * (60 - counted)) << "eliminated when the rest could not reach the target";
        EXPECT_TRUE(s.messageLog()->messages().contains(QStringLiteral("Rediz Id: Game Over - Mathematically eliminated")));
        ASSERT_TRUE(waitUntil([&] { return result().shown(); }));
        EXPECT_EQ(result().content().title, QStringLiteral("NOT THIS TIME"));
        EXPECT_EQ(result().content().rows.at(2).text, QStringLiteral("Streak Reset: 0 → 0"));
        EXPECT_EQ(chase->progress()->totalLosses, 1);
        screenshot(QStringLiteral("catchme-fail-%1").arg(sizeName(size)));
        acknowledgeResult("catchMeResultDialog", Qt::Key_Escape);
        expectNoProblems();
    }
}
