// The recorded final on the scoring screen, from the fake target on the wire through the 10 m
// final's controller on the virtual clock: the standings after each series against the recorded
// scores summed here, the break's dialog closing itself, the shooter out after the 22nd shot
// (one result, no dialog after it) and the shooter winning.

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/finals_controller.h"
#include "match/match_flow.h"
#include "rules/target_scorer.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"
#include "simulations/shared/simulation_match.h"
#include "simulations/tx_finals/tx_finals_live.h"
#include "simulations/tx_finals/tx_finals_programme.h"
#include "simulations/tx_finals/tx_finals_service.h"

#include "../match/finals_test_support.h"
#include "../match/match_test_support.h"
#include "fake_target.h"
#include "screen_services.h"

#include <QSignalSpy>

#include <cmath>

namespace {

// Every shot of the shooter lands here (mm, y upward as the target sends it).
const QPointF kShot(0.6, 0.4);

double shooterScore()
{
    const auto scorer = TargetScorerFactory::createScorer(EventType::airRifle10m);
    return scoreDistance(*scorer, std::hypot(kShot.x(), kShot.y())).decimalScore;
}

// A finalist of real rank `rank` whose recorded shot i scores `base` + 0.1 * (i % 3).
FinalsEntry finalist(int rank, double base)
{
    FinalsEntry f;
    f.name = QStringLiteral("Finalist %1").arg(rank);
    f.nation = QStringLiteral("N%1").arg(rank);
    f.rank = rank;
    f.competition = QStringLiteral("World Cup");
    f.city = QStringLiteral("Lima");
    for (int i = 0; i < 24; ++i)
        f.shots << CompetitionShot{base + 0.1 * (i % 3), false, 0.0, 0.0};
    return f;
}

double recordedSum(const FinalsEntry &f, int count)
{
    double sum = 0;
    for (int i = 0; i < count && i < f.shots.size(); ++i)
        sum += f.shots[i].score;
    return sum;
}

// What the dialog showed when it opened.
struct Shown
{
    QString title;
    QString banner;
    QString button;
    QString autoContinue;
    QList<QVariantMap> rows;
};

class TXFinalsLiveTest : public FinalsClockTest
{
protected:
    DeviceDetectionService detection;

    void SetUp() override
    {
        FinalsClockTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        announcer->setAnnounceScores(false);
        ASSERT_TRUE(target.listen(QHostAddress::LocalHost));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 4")"), QByteArrayLiteral("Lane 4"));
        addTXFinalsProgramme(registry, service);
    }
    void TearDown() override
    {
        state.reset();
        DeviceDetectionService::setInstance(nullptr);
        FinalsClockTest::TearDown();
    }

    void open(const QList<FinalsEntry> &finalists)
    {
        Player shooter(QStringLiteral("Ada Berg"), 30, false, true, QString());
        shooter.activeEventType = EventType::airRifle10m;
        shooter.announcementPreferences.announceScores = false;
        MatchConfig config = simulationMatchConfig(MatchMode::txFinalsComp, shooter, QStringLiteral("ARM"));
        config.txFinalsOpponents = finalists;
        state = std::make_unique<HomeScreenState>(
            config, std::nullopt,
            withStandIns({.store = &store, .transports = &transports, .announcer = announcer.get(), .programmes = &registry}));
        state->initState();
        LinkSupervision &link = *state->linkSupervision();
        link.setIpAddress(QStringLiteral("127.0.0.1"));
        link.setPort(target.port());
        runTask(link.connectToTarget(TargetType::airRifle, EventType::airRifle10m));
        ASSERT_TRUE(link.isConnected());
        live = qobject_cast<TXFinalsLive *>(state->programme()->state());
        ASSERT_NE(live, nullptr);
        QObject::connect(live, &TXFinalsLive::dialogChanged, live, [this] {
            if (live->dialogOpen())
                shown << Shown{live->dialogTitle(), live->bannerText(), live->buttonText(), live->autoContinueText(),
                               live->standings()->rows()};
        });
    }

    // Runs the final second by second, firing one shot a second while a firing time runs (a
    // first-stage series' 250 s, or an elimination shot's 50 s), until it is complete. The range's
    // START lights the fire command only for the first shot of a series, so the shooter goes on
    // firing by the running series time, not by that command. `onDialog` runs once for each
    // dialog that opened.
    void shootTheFinal(const std::function<void(const Shown &)> &onDialog)
    {
        FinalsController &controller = *state->finals()->finalsController();
        MatchFlow &flow = *state->matchFlow();
        qsizetype seen = 0;
        for (int second = 0; second < 2000 && !controller.isComplete(); ++second) {
            clock->advance(1000);
            deliver();
            const QString timer = controller.activeTimerType();
            if (!controller.isBreak() && (timer == QStringLiteral("series") || timer == QStringLiteral("shot"))) {
                const int before = flow.book()->matchShotsFired();
                target.sendShot(kShot.x(), kShot.y());
                ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == before + 1; })) << "second " << second;
                deliver();
            }
            while (seen < shown.size())
                onDialog(shown[seen++]);
        }
        ASSERT_TRUE(controller.isComplete());
        EXPECT_EQ(flow.book()->matchShotsFired(), 24);
    }

    TXFinalsService service;
    ProgrammeRegistry registry;
    FakeTarget target;
    TcpLinkTransportFactory transports;
    FakeMatchStore store;
    std::unique_ptr<HomeScreenState> state;
    TXFinalsLive *live = nullptr;
    QList<Shown> shown;
};

// The row of `name` in a dialog's standings.
QVariantMap rowOf(const QList<QVariantMap> &rows, const QString &name)
{
    for (const QVariantMap &row : rows) {
        if (row.value("name").toString() == name)
            return row;
    }
    return {};
}

} // namespace

TEST_F(TXFinalsLiveTest, AShooterOutAfterTheTwentySecondShotFinishesThirdWithOneResultAndNoLaterDialog)
{
    const double d = shooterScore();
    // Rank 2 always above the shooter, ranks 3 to 7 always below, rank 1 far above.
    QList<FinalsEntry> finalists{finalist(1, d + 0.6), finalist(2, d + 0.3)};
    for (int rank = 3; rank <= 7; ++rank)
        finalists << finalist(rank, d - 0.5);
    open(finalists);
    QSignalSpy results(state->programme(), &ProgrammeModes::resultReady);
    const QList<int> consumed{5, 10, 12, 14, 16, 18, 20, 22};

    int dialogs = 0;
    shootTheFinal([&](const Shown &dialog) {
        const int k = dialogs++;
        EXPECT_EQ(dialog.title, QStringLiteral("Standings after Series %1").arg(k + 1));
        // Each finalist's total: its recorded scores summed up to the shots consumed by now, or
        // up to its elimination (rank 7 goes out in round 1, after series 3, and so on).
        for (const FinalsEntry &f : finalists) {
            const int outAfterDialog = 9 - f.rank; // rank 7 -> dialog index 2
            const int upTo = f.rank >= 3 && k > outAfterDialog ? consumed[outAfterDialog] : consumed[k];
            EXPECT_NEAR(rowOf(dialog.rows, f.name).value("total").toDouble(), recordedSum(f, upTo), 0.051)
                << f.name.toStdString() << " after series " << k + 1;
        }
        EXPECT_NEAR(rowOf(dialog.rows, QStringLiteral("Ada Berg")).value("total").toDouble(), d * consumed[k], 0.051);
        if (k < 7) {
            EXPECT_EQ(dialog.button, QStringLiteral("Continue"));
            EXPECT_EQ(dialog.autoContinue, k < 2 ? QStringLiteral("Auto-continuing in 60s...") : QStringLiteral("Auto-continuing in 30s..."));
            if (k >= 2) {
                EXPECT_EQ(dialog.banner, QStringLiteral("Finalist %1 ELIMINATED \u2014 %2 Place").arg(9 - k).arg(TXFinalsLive::ordinal(10 - k)));
            }
        } else {
            EXPECT_EQ(dialog.banner, QStringLiteral("YOU HAVE BEEN ELIMINATED"));
            EXPECT_EQ(dialog.button, QStringLiteral("View Results"));
            EXPECT_TRUE(dialog.autoContinue.isEmpty());
            // The shooter looks at the standings, then asks for the result.
            clock->advance(45000);
            EXPECT_TRUE(live->dialogOpen()) << "no timer closes the elimination";
            live->closeDialog();
            ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
        }
    });
    EXPECT_EQ(dialogs, 8) << "no dialog after the shooter went out";
    QCoreApplication::processEvents();
    EXPECT_EQ(results.size(), 1) << "the end of the match asks for no second result";
    const TXFinalsResult result = results[0][0].value<TXFinalsResult>();
    EXPECT_EQ(result.placement, 3);
    EXPECT_EQ(result.medalText(), QStringLiteral("BRONZE"));
    // The result is built when the shooter asks for it after going out: the 22 shots fired by
    // then, none of the two the final's controller still takes afterwards.
    EXPECT_NEAR(result.userTotal, d * 22, 0.051);
    EXPECT_EQ(result.competitionName, QStringLiteral("World Cup"));
    EXPECT_EQ(result.city, QStringLiteral("Lima"));
    EXPECT_EQ(result.standings.size(), 8);
    state->dispose();
    EXPECT_FALSE(service.isActive()) << "the screen's final goes with the screen";
}

TEST_F(TXFinalsLiveTest, AShooterAboveEveryFinalistWinsAndEachBreakClosesItsOwnDialog)
{
    const double d = shooterScore();
    QList<FinalsEntry> finalists;
    for (int rank = 1; rank <= 7; ++rank)
        finalists << finalist(rank, d - 0.3);
    open(finalists);
    QSignalSpy results(state->programme(), &ProgrammeModes::resultReady);
    int dialogs = 0;
    shootTheFinal([&](const Shown &) { ++dialogs; });
    EXPECT_EQ(dialogs, 8) << "one after each of series 1 to 8; series 9 ends the final";
    EXPECT_FALSE(live->dialogOpen()) << "each break's end closed its dialog";
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    const TXFinalsResult result = results[0][0].value<TXFinalsResult>();
    EXPECT_EQ(result.placement, 1);
    EXPECT_EQ(result.medalText(), QStringLiteral("GOLD"));
    EXPECT_EQ(result.standings.first().name, QStringLiteral("Ada Berg"));
    EXPECT_TRUE(state->messageLog()->messages().contains(QStringLiteral("Match complete - no more shots will be counted")));
}

TEST_F(TXFinalsLiveTest, AFinalWithTooFewFinalistsRunsAsAPlainFinalAndLeavesAnEarlierFinalAlone)
{
    const double d = shooterScore();
    QList<FinalsEntry> seven;
    for (int rank = 1; rank <= 7; ++rank)
        seven << finalist(rank, d);
    ASSERT_TRUE(service.startSession(seven, QStringLiteral("Earlier"), QString()));
    open(seven.mid(0, 6));
    EXPECT_FALSE(live->started());
    QSignalSpy results(state->programme(), &ProgrammeModes::resultReady);
    shootTheFinal([](const Shown &) { ADD_FAILURE() << "no standings without a final of this screen"; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(results.isEmpty());
    state->dispose();
    EXPECT_TRUE(service.isActive()) << "what this screen did not start it does not clear";
    EXPECT_EQ(service.userName(), QStringLiteral("Earlier"));
}
