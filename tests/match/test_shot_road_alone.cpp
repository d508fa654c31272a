// The shot road on its own, over a series book, a clock and a match end without a flow: which shot
// is taken and which refused (a refusal files nothing), the bounds of a final's late-shot rule,
// the order of the programme's moments around filing, an error on the road, and a disposal.

#include "match_test_support.h"

#include "match/focus_source.h"
#include "match/match_clock.h"
#include "match/match_display.h"
#include "match/match_end.h"
#include "match/series_book.h"
#include "match/shot_road.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Notes each moment it is given into the test's list; refuses or throws on demand.
class NotingProgramme final : public Programme
{
public:
    // Keeps a reference to the test's list, which the gate and the qualification rules share. One
    // list for all of them is what makes their order comparable.
    explicit NotingProgramme(QStringList &moments) : m_moments(moments) {}

    bool refuses = false;
    bool throwsOnHook = false;
    bool waitsForLastShot = false;
    // Lets a test add what it can see at the moment of the hook. The default returns an empty
    // text, because calling an empty std::function would throw.
    std::function<QString()> seenAtHook = [] { return QString(); };

    // Notes the question before answering, so a refused shot leaves its "asked" entry too.
    bool admitsShot(const ShotSource &) const override
    {
        m_moments << QStringLiteral("programme asked");
        return !refuses;
    }
    QCoro::Task<> matchShotFiled(Shot, bool) override
    {
        m_moments << QStringLiteral("programme told ") + seenAtHook();
        // The throw happens inside a coroutine, so it reaches the road when the road awaits the
        // task, after the moment has been noted.
        if (throwsOnHook)
            throw std::runtime_error("the programme's session is gone");
        co_return;
    }
    // True makes the match end leave the completion to the road, which brings it after the last
    // shot's hook.
    bool matchEnded() override { return waitsForLastShot; }
    QCoro::Task<> complete(ProgrammeCompletion how) override
    {
        // Other ways to complete leave no entry, so the note in the list proves that the
        // completion followed the last shot.
        if (how == ProgrammeCompletion::afterLastShot)
            m_moments << QStringLiteral("programme completed after the last shot");
        co_return;
    }

private:
    QStringList &m_moments;
};

// Stands in for a tool on the road. Its entry in the shared list shows whether the gate was asked
// at all, and whether before or after the programme.
class NotingGate final : public ShotGate
{
public:
    explicit NotingGate(QStringList &moments) : m_moments(moments) {}
    bool refuses = false;
    bool admitsShot(const ShotSource &) const override
    {
        m_moments << QStringLiteral("gate asked");
        return !refuses;
    }

private:
    QStringList &m_moments;
};

class NotingQualification final : public QualificationShotRules
{
public:
    explicit NotingQualification(QStringList &moments) : m_moments(moments) {}
    bool inSighting() const override { return false; }
    bool onShotReceived(double decimalScore) override
    {
        // The score is written in Qt's short number form, so 10.5 stays "10.5" and 9.0 becomes
        // "9"; the expected texts below are spelled that way.
        m_moments << QStringLiteral("qualification told %1").arg(decimalScore);
        return false;
    }

private:
    QStringList &m_moments;
};

// Counts instead of drawing: a filed shot is shown at once, whereas the zoom follows after a
// delay, so the two need separate counters.
class CountingDisplay final : public MatchDisplay
{
public:
    int shown = 0;
    int zooms = 0;
    void updateShotDisplay(const Shot &) override { ++shown; }
    void applyAutoZoom() override { ++zooms; }
};

} // namespace

// Public: the cases' arrangements reach into it.
class ShotRoadAloneTest : public TempHomeTest
{
public:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
    }

    // A road over a new match of `config`, its moments and log lines noted.
    ShotRoad &make(MatchConfig config)
    {
        // Torn down in the reverse order of building, since the road is constructed over the book,
        // the clock and the end. Replacing the book first would leave the old road pointing at a
        // destroyed one.
        road.reset();
        end.reset();
        matchClock.reset();
        book.reset();
        moments.clear();
        messages.clear();
        book = std::make_unique<SeriesBook>(SeriesFormat::of(config));
        book->setSessionId(QStringLiteral("s1"));
        // Creates the series the match starts with; the road files into these, so the book has to
        // begin before a shot is taken.
        book->begin(config.totalSeries(), config.totalShots);
        matchClock = std::make_unique<MatchClock>(config, nullptr);
        matchClock->beginMatch();
        end = std::make_unique<MatchEnd>(config, store, nullptr, [] { return MatchEnd::FinalScore{}; });
        // The match end and the road get the same programme: the road calls its shot hook, and the
        // completion must reach the same object for the order in the list to mean anything.
        end->setProgramme(&programme);
        road = std::make_unique<ShotRoad>(config, *book, *matchClock, *end, link, display, nullptr);
        road->setSessionId(QStringLiteral("s1"));
        road->setProgramme(&programme);
        road->addShotGate(&gate);
        // Installed whatever the mode, so that the cases outside a final show the mode deciding,
        // not a missing controller. A case that wants no controller takes it away again.
        road->setFinalsRules(&final);
        ShotRoad *r = road.get();
        // The connections end with the road that sends the signals, so a later call of make does
        // not leave an old road writing into the lists.
        QObject::connect(r, &ShotRoad::message, [this](const QString &line) { messages << line; });
        QObject::connect(r, &ShotRoad::shotFiled, [this](const Shot &shot, int index) {
            moments << QStringLiteral("filed %1 into %2").arg(shot.decimalScore).arg(index);
        });
        QObject::connect(r, &ShotRoad::seriesFull, [this] { moments << QStringLiteral("series full"); });
        // Here the signal is merely noted. Nothing in this fixture completes the match on it,
        // unlike in the tests with a whole flow.
        QObject::connect(r, &ShotRoad::shotLimitReached, [this] { moments << QStringLiteral("practice limit"); });
        QObject::connect(r, &ShotRoad::saveNeeded, [this] { moments << QStringLiteral("save"); });
        return *r;
    }

    // With the default source this is an ordinary target shot, without any mark that would let it
    // past a rule.
    void take(const Shot &shot, ShotSource source = {}) { runTask(road->handleShot(shot, source)); }

    // The fake final is a member that make does not reset, so a table test calls this before each
    // row.
    void resetFinal()
    {
        final.sighting = final.breakPeriod = final.load = final.timeUp = false;
        final.shotsCompleted = 0;
    }

    // Every shot in the book, sighting and match.
    int shotsInBook() const
    {
        int count = 0;
        // Both lists are added up, so the check for a refusal holds whichever phase the clock is
        // in.
        for (const Series &series : book->series())
            count += int(series.shots.size() + series.sightingShots.size());
        return count;
    }

    // Delays pass on this virtual clock when a test advances it, which lets the zoom be checked to
    // the millisecond without waiting.
    ScopedVirtualClock clock;
    FakeMatchStore store;
    FakeTargetLink link;
    FakeFinal final;
    CountingDisplay display;
    QStringList moments;
    QStringList messages;
    // Bound to the list of moments, which is declared further up and therefore exists before the
    // programme and the gate refer to it.
    NotingProgramme programme{moments};
    NotingGate gate{moments};
    std::unique_ptr<SeriesBook> book;
    std::unique_ptr<MatchClock> matchClock;
    std::unique_ptr<MatchEnd> end;
    // Declared last and so destroyed first, before the end, the clock and the book it works on.
    std::unique_ptr<ShotRoad> road;
};

// Each row makes a new road, arranges one situation and sends one 9.5. A taken shot must leave its
// traces in the book, the list and the display; a refused one must leave none there.
TEST_F(ShotRoadAloneTest, EachShotIsTakenOrRefusedByItsRuleAndARefusalLeavesNothingFiled)
{
    using Arrange = std::function<void(ShotRoadAloneTest &)>;
    struct Case
    {
        const char *name;
        MatchMode mode;
        EventType event;
        Arrange arrange;
        ShotSource source;
        bool taken;
        QString line; // the refusal's log line; empty: none
    };
    const auto inMatch = [](ShotRoadAloneTest &t) { t.matchClock->setCurrentPhase(MatchPhase::match); };
    // Builds the arrangement from the three flags. The inner lambda copies them, as it runs long
    // after this call has returned.
    const auto finalPart = [](bool breakPeriod, bool load, bool sighting) {
        return [=](ShotRoadAloneTest &t) {
            t.final.breakPeriod = breakPeriod;
            t.final.load = load;
            t.final.sighting = sighting;
        };
    };
    // Some rows pair up to show a rule's limits: the same break flag refuses a shot in a final,
    // but not the final's own zero shot, nor a shot in its sighting, nor one in a match60.
    const Case cases[] = {
        {"an ordinary shot", MatchMode::match60, EventType::airRifle10m, inMatch, {}, true, {}},
        {"the programme holds it back", MatchMode::match60, EventType::airRifle10m,
         [](ShotRoadAloneTest &t) { t.programme.refuses = true; }, {}, false, {}},
        {"a tool holds it back", MatchMode::match60, EventType::airRifle10m,
         [](ShotRoadAloneTest &t) { t.gate.refuses = true; }, {}, false, {}},
        {"the match is complete", MatchMode::match60, EventType::airRifle10m,
         [](ShotRoadAloneTest &t) {
             t.matchClock->setCurrentPhase(MatchPhase::complete);
             t.matchClock->setStopBreak(true);
         },
         {}, false, QStringLiteral("Shot ignored - match is already complete")},
        {"the STOP pause", MatchMode::match60, EventType::airRifle10m,
         [](ShotRoadAloneTest &t) { t.matchClock->setStopBreak(true); }, {}, false,
         QStringLiteral("Shot ignored - STOP command in effect")},
        {"a 25 m hit during the STOP pause", MatchMode::match60, EventType::sportsPistol25m,
         [](ShotRoadAloneTest &t) { t.matchClock->setStopBreak(true); }, {.sightingSeries25m = false}, true, {}},
        {"a target that cannot score the event", MatchMode::match60, EventType::sportsPistol25m,
         [](ShotRoadAloneTest &t) { t.link.model = TargetModel::model1; }, {}, false,
         QStringLiteral("Shot ignored - device incompatible with sportsPistol25m")},
        {"a final's break", MatchMode::finals, EventType::airRifle10m, finalPart(true, false, false), {}, false,
         QStringLiteral("Shot ignored - break period active")},
        {"a final's LOAD command", MatchMode::txFinalsComp, EventType::airRifle10m, finalPart(false, true, false), {},
         false, QStringLiteral("Shot ignored - load command active")},
        {"a final's own zero shot during its break", MatchMode::finals, EventType::airRifle10m,
         finalPart(true, false, false), {.finalsZeroShotSeries = 0}, true, {}},
        {"a final's sighting during a break flag", MatchMode::finals, EventType::airRifle10m,
         finalPart(true, true, true), {}, true, {}},
        {"a break flag outside a final", MatchMode::match60, EventType::airRifle10m, finalPart(true, true, false), {},
         true, {}},
        {"the last shot of a practice", MatchMode::practice, EventType::airRifle10m,
         [](ShotRoadAloneTest &t) {
             // Filled directly through the book, past the road, so these shots leave no moments
             // behind. With 998 stored the tested shot is number 999 and still fits; the next row
             // stores 999 and has it refused.
             for (int i = 0; i < 998; ++i)
                 t.book->addMatchShot(t.book->currentSeriesIndex(), hit(9.0));
         },
         {}, true, {}},
        {"a shot beyond a practice's total", MatchMode::practice, EventType::airRifle10m,
         [](ShotRoadAloneTest &t) {
             for (int i = 0; i < 999; ++i)
                 t.book->addMatchShot(t.book->currentSeriesIndex(), hit(9.0));
         },
         {}, false, QStringLiteral("Shot ignored - maximum shot count reached (999)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal switches sit in fixture members that outlast the road, so a row that set one
        // would otherwise refuse the shots of the rows after it.
        programme.refuses = false;
        gate.refuses = false;
        resetFinal();
        link.model.reset();
        make(configFor(c.mode, c.event));
        // Has to follow make, because the arrangements change the clock and the book created
        // there.
        c.arrange(*this);
        // Counted after the arrangement, since the practice rows already hold 998 or 999 shots by
        // now.
        const int before = shotsInBook();
        const double totalBefore = book->totalDecimalScore();

        take(hit(9.5), c.source);

        if (c.taken) {
            EXPECT_EQ(shotsInBook(), before + 1);
            EXPECT_TRUE(moments.contains(QStringLiteral("save")));
            EXPECT_EQ(display.shown, 1);
        } else {
            EXPECT_EQ(shotsInBook(), before);
            EXPECT_EQ(book->totalDecimalScore(), totalBefore);
            // A refused shot may have been asked about, and a practice may report its limit. Any
            // other entry, such as "filed" or "save", would mean the shot got further than it
            // should.
            for (const QString &moment : std::as_const(moments))
                EXPECT_TRUE(moment.endsWith(QStringLiteral(" asked")) || moment == QStringLiteral("practice limit"))
                    << moment.toStdString();
            EXPECT_EQ(display.shown, 0);
        }
        // The limit is reported by the refused shot beyond the total, not by the last one that
        // fits.
        EXPECT_EQ(moments.contains(QStringLiteral("practice limit")), c.mode == MatchMode::practice && !c.taken);
        // Where no refusal line is expected, other messages are allowed and just the "Shot
        // ignored" ones are ruled out. Where one is expected, it must be the sole message.
        if (c.line.isEmpty())
            EXPECT_FALSE(std::any_of(messages.begin(), messages.end(),
                                     [](const QString &l) { return l.startsWith(QStringLiteral("Shot ignored")); }))
                << messages.join(u'|').toStdString();
        else
            EXPECT_EQ(messages, QStringList{c.line});
        // make does not clear the display's counter, so it is set back here for the next row's
        // count of 0 or 1.
        display.shown = 0;
    }
}

// The first two rows zero the score. Each of the others lacks one condition for it, such as the
// expired time, the controller or the final itself, and keeps its 10.6.
TEST_F(ShotRoadAloneTest, ALateShotScoresZeroOnlyWhenAFinalsTimeIsUpForAFiredMatchShot)
{
    struct Case
    {
        const char *name;
        MatchMode mode;
        bool rulesInstalled;
        bool timeUp;
        bool finalInSighting;
        ShotSource source;
        double filedScore;
        bool late;
        int firedShotsCounted;
    };
    // The zero shot row deliberately carries 10.6: with a score of 0.0 it could not be told
    // whether the late rule had touched it.
    const Case cases[] = {
        {"a final's time is up", MatchMode::finals, true, true, false, {}, 0.0, true, 1},
        {"a competition final's time is up", MatchMode::txFinalsComp, true, true, false, {}, 0.0, true, 1},
        {"a final's time is running", MatchMode::finals, true, false, false, {}, 10.6, false, 1},
        {"a final's sighting after its time", MatchMode::finals, true, true, true, {}, 10.6, false, 0},
        {"a final's own zero shot", MatchMode::finals, true, true, false, {.finalsZeroShotSeries = 0}, 10.6, false, 0},
        {"a final without its controller", MatchMode::finals, false, true, false, {}, 10.6, false, 0},
        {"a match that is not a final", MatchMode::match60, true, true, false, {}, 10.6, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetFinal();
        final.timeUp = c.timeUp;
        final.sighting = c.finalInSighting;
        make(configFor(c.mode));
        matchClock->setCurrentPhase(MatchPhase::match);
        // make installs the final's rules, so they are removed afterwards. The fake still says
        // that time is up, but the road can no longer ask it.
        if (!c.rulesInstalled)
            road->setFinalsRules(nullptr);
        Shot shot = hit(10.6);
        shot.focusLevel = 0.8;

        take(shot, c.source);

        const Series &series = book->series()[0];
        ASSERT_EQ(series.shots.size() + series.sightingShots.size(), 1);
        // A shot in the final's sighting is filed in the other list, although the clock's phase is
        // set to match for all rows.
        const Shot &filed = c.finalInSighting ? series.sightingShots.first() : series.shots.first();
        EXPECT_DOUBLE_EQ(filed.decimalScore, c.filedScore);
        // The whole score follows the filed decimal one by cutting it off: 10.6 gives 10, and a
        // late shot's 0.0 gives 0.
        EXPECT_EQ(filed.score, int(c.filedScore));
        // A 10.6 is an inner ten. A late shot loses that mark along with its score but keeps its
        // position, as the next line checks.
        EXPECT_EQ(filed.isInnerTen, !c.late);
        EXPECT_EQ(filed.x, shot.x);
        EXPECT_EQ(messages.contains(QStringLiteral("Late shot - scored as zero")), c.late);
        EXPECT_DOUBLE_EQ(book->totalDecimalScore(), c.finalInSighting ? 0.0 : c.filedScore);
        // A late shot still counts as fired, so the final goes on by one. A sighting shot or the
        // final's own zero shot does not.
        EXPECT_EQ(final.shotsCompleted, c.firedShotsCounted);
    }
}

// One list holds the signals and the calls in the order they happen, so comparing it whole checks
// the sequence as well as the presence of each step.
TEST_F(ShotRoadAloneTest, TheProgrammeIsAskedFirstAndToldOnlyOnceTheShotIsFiledAndSaved)
{
    MatchConfig config = configFor(MatchMode::match60);
    config.player = Player(QStringLiteral("Ada"), 30, false, false, QString());
    config.player->id = QStringLiteral("p1");
    ShotRoad &r = make(config);
    NotingQualification qualification(moments);
    r.setQualificationRules(&qualification);
    programme.waitsForLastShot = true;
    // Reads the book while the hook is running. The total it notes contains the new shot only if
    // filing came first.
    programme.seenAtHook = [this] {
        return QStringLiteral("with %1 in the book").arg(book->totalDecimalScore());
    };
    // As the flow does: the series that ends the match ends it before the hooks run.
    QObject::connect(&r, &ShotRoad::seriesFull, [this] { end->complete(QStringLiteral("s1"), 0.0); });

    matchClock->setCurrentPhase(MatchPhase::sighting);
    take(hit(9.0));
    EXPECT_EQ(moments, (QStringList{QStringLiteral("programme asked"), QStringLiteral("gate asked"),
                                    QStringLiteral("filed 9 into 0"), QStringLiteral("save")}))
        << "a sighting shot tells neither the programme nor the qualification";

    matchClock->setCurrentPhase(MatchPhase::match);
    // Nine shots leave the series one short, the earlier sighting shot not counting. The list is
    // then cleared so that it holds the tenth shot's moments alone.
    for (int i = 0; i < 9; ++i)
        take(hit(10.0));
    moments.clear();
    take(hit(10.5));
    // The total of 100.5 (9 × 10 + 10.5) proves the shot was in the book at the hook. The match
    // already ended at "series full", yet the programme's completion waits until its hook is done,
    // and the qualification is told last.
    EXPECT_EQ(moments, (QStringList{QStringLiteral("programme asked"), QStringLiteral("gate asked"),
                                    QStringLiteral("series full"), QStringLiteral("filed 10.5 into 0"),
                                    QStringLiteral("save"), QStringLiteral("programme told with 100.5 in the book"),
                                    QStringLiteral("programme completed after the last shot"),
                                    QStringLiteral("qualification told 10.5")}));
}

// An error must not leave the road as an exception, which would fail the test at the call of take.
// How much stays filed depends on whether it struck before or after filing.
TEST_F(ShotRoadAloneTest, AnErrorOnTheRoadIsLoggedNotThrownAndKeepsWhatWasFiledBeforeIt)
{
    make(configFor(MatchMode::finals));
    matchClock->setCurrentPhase(MatchPhase::match);

    // A zero shot for a series the session does not have: refused before anything is filed.
    take(hit(0.0), {.finalsZeroShotSeries = 99});
    // The bad series index is met before the book is changed, so there is no half-filed shot and
    // no save.
    EXPECT_EQ(shotsInBook(), 0);
    EXPECT_FALSE(moments.contains(QStringLiteral("save")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Error recording shot")});

    // A programme whose hook fails: the shot it was told of stays filed.
    programme.throwsOnHook = true;
    messages.clear();
    take(hit(9.9));
    EXPECT_EQ(shotsInBook(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("Error recording shot"));
    // Log entries are written in the background; without waiting, the file could be read before
    // the entry is in it.
    AppLogger::waitForPendingWrites();
    EXPECT_TRUE(readTextFile(AppLogger::sessionLogPath()).contains(QStringLiteral("SHOT_PROCESSING_ERROR")));
}

// Disposal has to stop two things: shots that come later, and the zoom already scheduled by the
// shot before it.
TEST_F(ShotRoadAloneTest, ADisposedRoadTakesNoShotAndItsPendingZoomNeverComes)
{
    ShotRoad &r = make(configFor(MatchMode::match60));
    int arrived = 0;
    QObject::connect(&r, &ShotRoad::shotArrived, [&arrived] { ++arrived; });
    take(hit(9.0));
    r.dispose();
    // Passes the moment at which the zoom would have come, so the count of 0 shows it was
    // cancelled and not just still waiting.
    clock->advance(ShotRoad::kAutoZoomDelayMs);
    EXPECT_EQ(display.zooms, 0);

    take(hit(9.0));
    // The count stays at the first shot's 1: a disposed road does not even announce the arrival,
    // let alone file the shot.
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(shotsInBook(), 1);

    // Undisposed, the zoom follows the shot by its delay.
    make(configFor(MatchMode::match60));
    take(hit(9.0));
    // One millisecond short there is no zoom, and the next one brings it. The counter is still 0
    // from the disposed road, so the 1 belongs to this shot.
    clock->advance(ShotRoad::kAutoZoomDelayMs - 1);
    EXPECT_EQ(display.zooms, 0);
    clock->advance(1);
    EXPECT_EQ(display.zooms, 1);
}
