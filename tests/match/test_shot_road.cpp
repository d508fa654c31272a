// The shot road: drop rules in their order, filing into sighting and match series, totals,
// session events, series and match completion, misses and a final's zero shots.

#include "match_test_support.h"

#include "match/programme.h"
#include "target/group_analysis.h"

#include <QRegularExpression>

namespace {

// What holds target shots back: a programme's playback and a firing simulator.
struct BlockingProgrammes
{
    // Both flags start out false, so a fresh set holds nothing back. The programme and the tool
    // below keep a reference to this struct, so a flag flipped between two shots takes effect at
    // the next one without installing anything again.
    bool playback = false;
    bool devTool = false;
};

class PlaybackProgramme final : public Programme
{
public:
    // Takes a reference, not a copy: the struct has to stay alive for as long as shots are offered
    // to the flow that owns this programme.
    explicit PlaybackProgramme(const BlockingProgrammes &blocking) : m_blocking(blocking) {}
    // During playback a shot passes if it is marked virtual; with playback off the source does not
    // matter.
    bool admitsShot(const ShotSource &source) const override { return !m_blocking.playback || source.isVirtualShot; }

private:
    const BlockingProgrammes &m_blocking;
};

// The same scheme as the programme above, but hung on the road as a gate and keyed to the dev tool
// mark. The two sources of refusal can therefore be switched separately.
class FiringTool final : public ShotGate
{
public:
    explicit FiringTool(const BlockingProgrammes &blocking) : m_blocking(blocking) {}
    bool admitsShot(const ShotSource &source) const override { return !m_blocking.devTool || source.isDevToolShot; }

private:
    const BlockingProgrammes &m_blocking;
};

// A match flow whose programme and tool hold shots back as `blocking` says.
void holdBack(MatchFlow &flow, const BlockingProgrammes &blocking, FiringTool &tool)
{
    // The flow takes ownership of the programme, while the gate is handed over as a plain pointer.
    // The caller's tool must therefore outlive the shots it is to judge.
    flow.setProgramme(std::make_unique<PlaybackProgramme>(blocking));
    flow.road()->addShotGate(&tool);
}

} // namespace

// One row of the drop table: how to bring the rule about, the match it applies to, and the line
// expected in the log.
struct DropCase
{
    const char *name;
    // Runs after the flow is started and the programme, tool and final are installed, so a row can
    // change the state of any of them just before the shot.
    std::function<void(MatchFlow &, FakeFinal &, FakeTargetLink &, BlockingProgrammes &)> arrange;
    MatchMode mode;
    std::optional<EventType> event;
    QString logLine; // empty: the rule writes nothing to the log
};

// Each row starts a new match, brings about one reason to drop, fires one 9.5 and then checks the
// book, the store and the message list for traces of it.
TEST_F(MatchFlowTest, EachDropRuleDropsTheShotWithItsOwnLineAndFilesNothing)
{
    const QList<DropCase> cases = {
        {"virtual playback", [](auto &, auto &, auto &, auto &p) { p.playback = true; }, MatchMode::match60,
         EventType::airRifle10m, QString()},
        {"dev tool firing", [](auto &, auto &, auto &, auto &p) { p.devTool = true; }, MatchMode::match60,
         EventType::airRifle10m, QString()},
        {"stop break", [](auto &f, auto &, auto &, auto &) { f.clock()->setStopBreak(true); }, MatchMode::match60,
         EventType::airRifle10m, QStringLiteral("Shot ignored - STOP command in effect")},
        {"incompatible target", [](auto &, auto &, auto &l, auto &) { l.model = TargetModel::model1; },
         MatchMode::match60, EventType::sportsPistol25m,
         QStringLiteral("Shot ignored - device incompatible with sportsPistol25m")},
        {"final break", [](auto &, auto &fin, auto &, auto &) { fin.breakPeriod = true; }, MatchMode::finals,
         EventType::airRifle10m, QStringLiteral("Shot ignored - break period active")},
        {"final load", [](auto &, auto &fin, auto &, auto &) { fin.load = true; }, MatchMode::txFinalsComp,
         EventType::airRifle10m, QStringLiteral("Shot ignored - load command active")},
    };
    for (const DropCase &c : cases) {
        SCOPED_TRACE(c.name);
        BlockingProgrammes programmes;
        FiringTool tool(programmes);
        FakeFinal final;
        // The link and the message list belong to the fixture and outlast a row. Without this
        // reset the model1 set by the incompatible target row would still be there for the final
        // rows after it.
        link.model.reset();
        messages.clear();
        MatchFlow &f = start(configFor(c.mode, c.event));
        holdBack(f, programmes, tool);
        // The fake final is installed for the match60 rows too. Its flags are false there, so it
        // gives no reason of its own to drop the shot.
        f.setFinalsRules(&final);
        c.arrange(f, final, link, programmes);
        // Taken after the arrangement, so that a write made while setting up is not mistaken for
        // one caused by the shot.
        const int writesBefore = store.sessionWritesStarted;

        fire(hit(9.5));

        EXPECT_EQ(f.book()->matchShotsFired(), 0);
        // The fired count alone would not be enough: a match60 starts in sighting, where a wrongly
        // filed shot would land in this list and leave the match count at 0.
        EXPECT_TRUE(f.book()->series().first().sightingShots.isEmpty());
        EXPECT_EQ(store.sessionWritesStarted, writesBefore);
        // The two silent rules must leave the list empty. For the others the whole list is
        // compared, so a second line from a later rule would fail the row as well.
        if (c.logLine.isEmpty())
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        else
            EXPECT_EQ(messages, QStringList{c.logLine});
    }
}

// The counterpart of the drop table: with a block in force, a shot carrying the matching mark gets
// through and counts.
TEST_F(MatchFlowTest, TheVirtualAndDevToolFlagsLetTheirOwnShotsThrough)
{
    BlockingProgrammes programmes;
    FiringTool tool(programmes);
    MatchFlow &f = start(configFor(MatchMode::catchMe));
    holdBack(f, programmes, tool);
    // Puts both shots into the match, since a sighting shot would not raise the fired count
    // checked at the end.
    f.clock()->setCurrentPhase(MatchPhase::match);
    programmes.playback = true;
    fire(hit(9.0), {.isVirtualShot = true});
    // Playback has to end before the tool's shot: that shot is not marked virtual, so the
    // programme would refuse it.
    programmes.playback = false;
    programmes.devTool = true;
    fire(hit(8.0), {.isDevToolShot = true});
    EXPECT_EQ(f.book()->matchShotsFired(), 2);
}

// Two reasons to drop hold at once. Comparing the whole list shows that the completed match is
// reported and the STOP pause is not.
TEST_F(MatchFlowTest, AShotAfterMatchEndOnlyLogsThatTheMatchIsComplete)
{
    MatchFlow &f = start(configFor(MatchMode::match60));
    f.clock()->setCurrentPhase(MatchPhase::complete);
    f.clock()->setStopBreak(true); // rule 3 comes first
    fire(hit(10.0));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Shot ignored - match is already complete")});
}

// Walks through a whole match: three sighting shots, then sixty match shots whose series changes,
// totals, completion, store writes and log entries are checked.
TEST_F(MatchFlowTest, ASixtyShotMatchFilesSeriesByTenAndCompletesOnTheSixtiethShot)
{
    MatchFlow &f = start(configFor(MatchMode::match60));
    ASSERT_EQ(f.clock()->currentPhase(), MatchPhase::sighting);
    for (double s : {7.5, 8.1, 9.0})
        fire(hit(s));
    // The phase is set by hand, as the three sighting shots do not end the sighting time
    // themselves.
    f.clock()->setCurrentPhase(MatchPhase::match);

    fire(hit(10.4));
    EXPECT_EQ(f.book()->series()[0].shots.first().shotIndex, 0) << "the index counts per type";
    for (int i = 1; i < 10; ++i)
        fire(hit(9.9));
    // After ten shots the book still shows series 0 and has series 1 pending. The eleventh shot
    // makes the change and becomes shot 0 of series 1.
    EXPECT_EQ(f.book()->currentSeriesIndex(), 0) << "a full series stays on screen until the next shot";
    EXPECT_EQ(f.book()->pendingSeriesIndex(), 1);
    fire(hit(10.0));
    EXPECT_EQ(f.book()->currentSeriesIndex(), 1);
    EXPECT_EQ(f.book()->series()[1].shots.first().shotIndex, 0);

    // Adds 48 shots (i from 11 to 58) to the 11 already filed, which makes 59: one short of the
    // end, so the phase must not be complete yet.
    for (int i = 11; i < 59; ++i)
        fire(hit(10.0));
    EXPECT_NE(f.clock()->currentPhase(), MatchPhase::complete);
    fire(hit(10.9));

    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::complete);
    // The last full series stays the current one: sixty shots fill indexes 0 to 5, and the book
    // does not move on to a seventh.
    EXPECT_EQ(f.book()->currentSeriesIndex(), 5);
    EXPECT_EQ(f.book()->series()[0].sightingShots.size(), 3);
    EXPECT_EQ(f.book()->matchShotsFired(), 60);
    EXPECT_EQ(f.book()->shotsRemaining(), 0);
    // Whole points drop the decimals shot by shot, so 9.9 counts 9 and 10.9 counts 10: 10 + 81 +
    // 490 + 10 = 591. Rounding the decimal total of 600.4 would give another result.
    EXPECT_EQ(f.book()->totalScore(), 10 + 9 * 9 + 49 * 10 + 10);
    EXPECT_NEAR(f.book()->totalDecimalScore(), 10.4 + 9 * 9.9 + 49 * 10.0 + 10.9, 1e-9);
    // The first series holds 10.4 and nine times 9.9, so 91 points. Its three sighting shots lie
    // in the same series but add nothing.
    EXPECT_EQ(f.book()->series()[0].totalScore, 10 + 81);
    EXPECT_TRUE(messages.contains(QStringLiteral("Match complete - no more shots will be counted")));
    EXPECT_TRUE(f.end()->showMatchCompleteView());
    EXPECT_EQ(store.completed.size(), 1);
    ASSERT_FALSE(store.savedSessions.isEmpty());
    EXPECT_EQ(store.savedSessions.last().status, QStringLiteral("complete"));

    const QString log = sessionLog();
    // The bracket before the name ties the search to the start of an entry's name, so a longer
    // name that merely ends in the same words is not counted.
    EXPECT_EQ(log.count(QStringLiteral("] SIGHTING_SHOT")), 3);
    EXPECT_EQ(log.count(QStringLiteral("] MATCH_SHOT")), 60);
    // The first match shot is logged with index 0 although three sighting shots came before it,
    // and a 10.4 is not an inner ten.
    EXPECT_TRUE(log.contains(QStringLiteral("Data: {x: 1.0, y: 1.0, score: 10, decimalScore: 10.4, isInnerTen: false, "
                                            "seriesIndex: 0, shotIndex: 0}")))
        << log.left(2000).toStdString();
}

// Forty shots of 9.0 end the match. The session is completed in the store at once, while the
// certificate is asked for after a delay on the virtual clock.
TEST_F(MatchFlowTest, CompletionWithoutAPlayerCompletesThePracticeSessionAndOpensTheCertificateLater)
{
    MatchConfig config = configFor(MatchMode::match40);
    // Without sighting time the first shot already counts for the match, so the phase need not be
    // set by hand.
    config.includeSightingTime = false;
    MatchFlow &f = start(config);
    std::optional<CertificateRequest> certificate;
    QObject::connect(f.end(), &MatchEnd::certificateRequested, [&](const CertificateRequest &r) { certificate = r; });
    for (int i = 0; i < 40; ++i)
        fire(hit(9.0));
    ASSERT_EQ(f.clock()->currentPhase(), MatchPhase::complete);
    // The store's entry reads session id, player, whole points. With no player configured the
    // player is "practice", and 40 × 9 gives 360.
    EXPECT_EQ(store.completed, QStringList{f.sessionId() + QStringLiteral(" practice 360")});

    // Stopping one millisecond short and then adding it pins the delay from both sides: not
    // earlier, and not later either.
    clock->advance(MatchEnd::kCertificateDelayMs - 1);
    EXPECT_FALSE(certificate);
    clock->advance(1);
    ASSERT_TRUE(certificate);
    // The second number is the highest possible decimal score: 40 shots × 10.9 = 436.0.
    EXPECT_EQ(certificate->scoreText, QStringLiteral("360.0/436.0"));
    EXPECT_EQ(certificate->modeLabel, QStringLiteral("40 Shot Match"));
    EXPECT_EQ(certificate->shooterName, QStringLiteral("Shooter"));
    EXPECT_FALSE(f.end()->showMatchCompleteView());
}

// The practice starts with 6 series, room for 60 shots, and grows as it is shot: 75 shots fill
// seven series and put 5 into the eighth.
TEST_F(MatchFlowTest, PracticeGrowsSeriesAndRefusesTheShotBeyondItsTotal)
{
    MatchConfig config = configFor(MatchMode::practice);
    config.totalShots = 75;
    MatchFlow &f = start(config);
    ASSERT_EQ(f.book()->seriesCount(), 6);
    for (int i = 0; i < 75; ++i)
        fire(hit(8.0));
    EXPECT_EQ(f.book()->seriesCount(), 8);
    EXPECT_EQ(f.book()->series()[7].shots.size(), 5);
    // Reaching the total does not end a practice. The 76th shot does: it is refused, and its
    // refusal completes the match.
    EXPECT_NE(f.clock()->currentPhase(), MatchPhase::complete);

    fire(hit(8.0));
    EXPECT_TRUE(messages.contains(QStringLiteral("Match complete - no more shots will be counted")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Shot ignored - maximum shot count reached (75)")));
    EXPECT_EQ(f.book()->matchShotsFired(), 75);
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::complete);
}

// With a total of 3 the fourth shot is refused by the limit, and that same refusal ends the match.
TEST_F(MatchFlowTest, PracticeLimitIsRule8AndCompletesTheMatch)
{
    MatchConfig config = configFor(MatchMode::practice);
    config.totalShots = 3;
    MatchFlow &f = start(config);
    for (int i = 0; i < 3; ++i)
        fire(hit(8.0));
    f.clock()->setCurrentPhase(MatchPhase::match); // as if the completion had not happened yet
    messages.clear();
    fire(hit(8.0));
    // Completing the match can add a line of its own, so just the first one is compared: the
    // refusal is logged before anything else.
    EXPECT_EQ(messages.first(), QStringLiteral("Shot ignored - maximum shot count reached (3)"));
    EXPECT_EQ(f.book()->matchShotsFired(), 3);
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::complete);
}

// This event fills a series with 5 shots instead of 10, so six shots split into 5 and 1.
TEST_F(MatchFlowTest, RapidFireSeriesHoldFiveShots)
{
    MatchConfig config = configFor(MatchMode::match60, EventType::rapidFire25m);
    config.includeSightingTime = false;
    MatchFlow &f = start(config);
    for (int i = 0; i < 6; ++i)
        fire(hit(9.0));
    EXPECT_EQ(f.book()->series()[0].shots.size(), 5);
    EXPECT_EQ(f.book()->series()[1].shots.size(), 1);
}

// The 25 m mark on a shot has three states: false files it as a match shot, true as a sighting
// shot, and unset leaves the choice to the clock's phase.
TEST_F(MatchFlowTest, A25mHitIsTypedByItsSeriesAndPassesTheClocksStopPause)
{
    MatchFlow &f = start(configFor(MatchMode::match60, EventType::standardPistol25m));
    f.clock()->changePhase(MatchPhase::sighting);
    fire(hit(9.0), {.sightingSeries25m = false});
    fire(hit(8.0), {.sightingSeries25m = true});
    fire(hit(7.0)); // any other shot follows the clock
    EXPECT_EQ(f.book()->series()[0].shots.size(), 1) << "a match series' hit in the clock's sighting time";
    EXPECT_EQ(f.book()->series()[0].sightingShots.size(), 2);

    f.clock()->setStopBreak(true);
    // Without the mark the STOP pause applies and the shot is dropped. The same hit with the mark
    // passes, which brings the match count from 1 to 2.
    fire(hit(10.0));
    EXPECT_TRUE(messages.contains(QStringLiteral("Shot ignored - STOP command in effect")));
    fire(hit(10.0), {.sightingSeries25m = false});
    EXPECT_EQ(f.book()->matchShotsFired(), 2) << "the target's series is timed by its lights, not the clock";
}

// Asking for a series does not move the book at once: the request waits for the next shot and then
// skips whatever room the current series has left.
TEST_F(MatchFlowTest, AShortSeriesHandsTheNextShotToTheSeriesAsked)
{
    MatchFlow &f = start(configFor(MatchMode::match60, EventType::standardPistol25m));
    f.clock()->changePhase(MatchPhase::match);
    for (int i = 0; i < 3; ++i)
        fire(hit(9.0));
    f.book()->startSeriesAtNextShot(1);
    EXPECT_EQ(f.book()->currentSeriesIndex(), 0) << "the screen stays until the next shot";
    fire(hit(9.5));
    EXPECT_EQ(f.book()->currentSeriesIndex(), 1);
    EXPECT_EQ(f.book()->series()[1].shots.size(), 1);
    f.book()->startSeriesAtNextShot(1); // at or before the current one: nothing
    fire(hit(9.5));
    EXPECT_EQ(f.book()->series()[1].shots.size(), 2);
    f.book()->startSeriesAtNextShot(8); // beyond the series there are: added up to it
    fire(hit(9.5));
    // Index 8 needs nine series. The assertion stops the test here if they were not added, before
    // the next line would read past the end of the list.
    ASSERT_GE(f.book()->series().size(), 9);
    EXPECT_EQ(f.book()->series()[8].shots.size(), 1);
}

// The miss is filed like the other shots, in its place in the series, but the group is measured
// without it.
TEST_F(MatchFlowTest, ATargetMissIsFiledAsAMissAndKeptOutOfTheGroup)
{
    MatchConfig config = configFor(MatchMode::practice);
    MatchFlow &f = start(config);
    fire(hit(10.0, 1.0, 0.0));
    fire(hit(10.0, -1.0, 0.0));
    Shot miss = hit(0.0, 0.0, 5.0);
    miss.miss = true;
    fire(miss);
    const QList<Shot> &shots = f.book()->series()[0].shots;
    ASSERT_EQ(shots.size(), 3);
    EXPECT_TRUE(shots[2].miss);
    EXPECT_FALSE(shots[0].miss);
    // The hits lie at x = 1 and x = -1, so they are 2.0 apart. Had the miss at (0, 5) been
    // included, the widest distance would be about 5.1.
    EXPECT_DOUBLE_EQ(GroupAnalysis::calculateGroupSize(shots, false), 2.0);
}

// The zero shots name their series in the source, and that is what carries them past the break and
// load rules that stop a target shot.
TEST_F(MatchFlowTest, AFinalsZeroShotPassesBreakAndLoadIntoItsSeriesAsAMissWithoutCountingAsFired)
{
    MatchFlow &f = start(configFor(MatchMode::finals));
    FakeFinal final;
    f.setFinalsRules(&final);
    fire(hit(10.1));
    ASSERT_EQ(final.shotsCompleted, 1);

    final.load = true;
    final.breakPeriod = true;
    Shot zero = hit(0.0, 0.0, 0.0);
    fire(zero, {.finalsZeroShotSeries = 0});
    fire(zero, {.finalsZeroShotSeries = 0});
    fire(hit(9.0)); // a target shot in the same moment is still dropped

    const QList<Shot> &shots = f.book()->series()[0].shots;
    ASSERT_EQ(shots.size(), 3);
    // The test sets no miss flag on the zero shots it fires, yet both are filed as misses.
    EXPECT_TRUE(shots[1].miss && shots[2].miss);
    EXPECT_EQ(shots[1].shotIndex, 1);
    EXPECT_EQ(final.shotsCompleted, 1) << "zero shots are not fired shots";
    EXPECT_EQ(f.book()->totalDecimalScore(), 10.1);
    // Load and break are both on, and the break is the one reported, so it is checked first.
    EXPECT_EQ(messages.last(), QStringLiteral("Shot ignored - break period active"));
    EXPECT_DOUBLE_EQ(GroupAnalysis::calculateMEC(shots, false).radius, 0.0) << "one hit, two misses";
}

// The score is zeroed in the filed shot, while the session log keeps the 10.3 the target reported,
// so the real value can still be looked up.
TEST_F(MatchFlowTest, ALateShotInAFinalScoresZeroWhileItsEventKeepsTheRealScore)
{
    MatchFlow &f = start(configFor(MatchMode::finals));
    FakeFinal final;
    f.setFinalsRules(&final);
    final.timeUp = true;
    fire(hit(10.3));
    const Shot &filed = f.book()->series()[0].shots.first();
    EXPECT_EQ(filed.decimalScore, 0.0);
    EXPECT_EQ(filed.score, 0);
    EXPECT_TRUE(messages.contains(QStringLiteral("Late shot - scored as zero")));
    EXPECT_TRUE(sessionLog().contains(QStringLiteral("decimalScore: 10.3")));
}

// Five match shots come first, so the final is well under way when its sighting flag goes up. The
// 8.0 must still go to series 0 and leave the final's count at 5.
TEST_F(MatchFlowTest, AFinalsSightingShotGoesToSeriesZeroWhateverTheCurrentSeries)
{
    MatchFlow &f = start(configFor(MatchMode::finals));
    FakeFinal final;
    f.setFinalsRules(&final);
    for (int i = 0; i < 5; ++i)
        fire(hit(9.0));
    final.sighting = true;
    final.load = true; // no drop rule applies during the final's sighting
    fire(hit(8.0));
    EXPECT_EQ(f.book()->series()[0].sightingShots.size(), 1);
    EXPECT_EQ(final.shotsCompleted, 5);
}

// A shot is taken as a sign that shooting goes on: it lifts the pause, and the message tells why
// the timer runs again.
TEST_F(MatchFlowTest, APausedClockResumesOnAShotWhileConnected)
{
    MatchFlow &f = start(configFor(MatchMode::match60));
    f.clock()->setPaused(true);
    fire(hit(9.0));
    EXPECT_FALSE(f.clock()->isPaused());
    EXPECT_TRUE(messages.contains(QStringLiteral("Timer automatically resumed - shot detected")));
}

// The programme's completion can come by two ways, after the last shot's hook or by a timer. The
// calls are noted in order to show that one match uses just one of them.
TEST_F(MatchFlowTest, AProgrammeCompletesOnceAfterItsLastShotOrByTheFallbackWithoutOne)
{
    struct Calls
    {
        QStringList calls;
    } programmes;
    struct CountingProgramme final : Programme
    {
        // Notes into a list outside the programme, because the flow owns the programme and the
        // test has to read the calls from its own side.
        explicit CountingProgramme(Calls &calls) : calls(calls.calls) {}
        QStringList &calls;
        QCoro::Task<> matchShotFiled(Shot, bool) override
        {
            calls << QStringLiteral("shot");
            co_return;
        }
        // Returning true puts the completion off until the last shot's hook has run; if no such
        // shot comes, the fallback timer completes the programme.
        bool matchEnded() override { return true; }
        QCoro::Task<> complete(ProgrammeCompletion) override
        {
            calls << QStringLiteral("complete");
            co_return;
        }
    };
    MatchConfig config = configFor(MatchMode::txAcademy);
    config.player = Player(QStringLiteral("Ada"), 30, false, false, QString());
    config.totalShots = 10;
    config.includeSightingTime = false;
    start(config).setProgramme(std::make_unique<CountingProgramme>(programmes));
    for (int i = 0; i < 10; ++i)
        fire(hit(9.0));
    // Ten shot hooks and one completion make 11 calls. Letting the fallback time pass afterwards
    // must not add a second completion.
    EXPECT_EQ(programmes.calls.size(), 11);
    EXPECT_EQ(programmes.calls.last(), QStringLiteral("complete")) << "after the last shot's own hook";
    clock->advance(MatchEnd::kCompletionFallbackMs);
    EXPECT_EQ(programmes.calls.count(QStringLiteral("complete")), 1);

    // A match that ends without a shot (the clock ran out) completes by the fallback.
    programmes.calls.clear();
    MatchFlow &g = start(config);
    g.setProgramme(std::make_unique<CountingProgramme>(programmes));
    runTask(g.handleMatchComplete());
    // Still empty: the match is over, but with no last shot to follow the completion waits for the
    // timer.
    EXPECT_TRUE(programmes.calls.isEmpty());
    clock->advance(MatchEnd::kCompletionFallbackMs);
    EXPECT_EQ(programmes.calls, QStringList{QStringLiteral("complete")});
}
