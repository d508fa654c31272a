// The scoring screen's state: initialisation, the link's text lines, and a disposal whose steps
// each run on their own guard, with the link up.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "failing_step.h"

#include "announce/announcement_service.h"
#include "scoring_screen/link_response_check.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/link_seams.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "match/match_flow.h"
#include "platform/recording_speech_engine.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/scoring_screen_states.h"
#include "scoring_screen/screen_context.h"
#include "scoring_screen/screen_layout.h"
#include "scoring_screen/screen_part.h"

#include "../data/debug_capture.h"
#include "../match/match_test_support.h"
#include "stand_in_programmes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

// Runs the whole scoring-screen state against an in-process link network, a fake match store and a
// virtual clock. A test makes a HomeScreenState with make(), or by hand when it needs other
// services, and initialises it. It then feeds in shots, link lines or lifecycle changes and reads
// the outcome from the state's parts, the store, the application log or the captured console. Work
// that finishes asynchronously is awaited with waitUntil or runTask, while intervals and delays
// are stepped by advancing the clock. The fixture holds one state at a time and must let it go
// before anything it points to, above all the objects local to a test.
class HomeScreenStateTest : public TempHomeTest
{
protected:
    // Declared ahead of the other members, so it is destroyed after them; setInstance() is given
    // its address, and the screen may reach it until the end.
    DeviceDetectionService detection;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection); // the shared one the composition root makes
    }
    void TearDown() override
    {
        store.release();
        // The screen goes here and not with the fixture's members, whose destruction comes only
        // after the base tear-down. Its destructor thus still runs inside the environment that
        // TempHomeTest set up.
        state.reset();
        TempHomeTest::TearDown();
    }

    // Makes and initialises a screen over the fixture's store and network, with withStandIns
    // supplying the other required services. The new screen is constructed in full before the
    // assignment destroys the old one, so two exist for a moment. The returned reference holds
    // until the next make() or state.reset().
    HomeScreenState &make(MatchConfig config, std::optional<Session> session = std::nullopt)
    {
        state = std::make_unique<HomeScreenState>(std::move(config), std::move(session),
                                                  withStandIns(HomeScreenState::Services{
                                                      .store = &store, .transports = &network, .programmes = &standInProgrammes()}));
        state->initState();
        return *state;
    }

    QString appLog() const
    {
        // Log lines may still be waiting to be written; without this wait the file could be read
        // before the line a test looks for has arrived.
        AppLogger::waitForPendingWrites();
        return readTextFile(AppLogger::appLogPath());
    }

    ScopedVirtualClock clock;
    FakeMatchStore store;
    InProcessLinkNetwork network;
    // Declared last and so destroyed first: the screen holds plain pointers to the store and the
    // network above and does not own them.
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(HomeScreenStateTest, ANewMatchGetsASessionAResumeRecordAndItsProgrammeFlag)
{
    MatchConfig config = configFor(MatchMode::txAcademy, EventType::airPistol10m);
    HomeScreenState &s = make(config);
    MatchFlow &flow = *s.matchFlow();
    EXPECT_FALSE(flow.sessionId().isEmpty());
    EXPECT_TRUE(flow.saver().hasUnsavedChanges());
    ASSERT_TRUE(flow.sessionMetadata());
    // The resume record's identifier is derived from the session's: session "abc" has the record
    // "abc_meta". A resumed session finds its stored record under the same form.
    EXPECT_EQ(flow.sessionMetadata()->id, flow.sessionId() + QStringLiteral("_meta"));
    EXPECT_EQ(s.programme()->activeMode(), MatchMode::txAcademy);
    EXPECT_FALSE(flow.book()->showDecimalScores()) << "an air-pistol shooter sees integers outside finals";
    EXPECT_TRUE(appLog().contains(QStringLiteral("[HomeScreen] [INFO] ZA Rezoruvevi mode detected via RO Devuzir")));

    // The autosave writes what the initialisation left unsaved.
    clock->advance(MatchFlow::kAutoSaveIntervalMs);
    // Advancing the clock only sets the autosave off; the write finishes later, so the flag is
    // awaited and not read at once.
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().hasUnsavedChanges(); }));
    // One record in all: initialisation left it unsaved and the autosave wrote it a single time.
    EXPECT_EQ(store.savedMetadata.size(), 1);
}

TEST_F(HomeScreenStateTest, AResumedSessionKeepsItsIdentifierAndTheStoredResumeRecord)
{
    Session session;
    session.playerId = QStringLiteral("practice");
    session.matchType = MatchMode::match60;
    session.currentPhase = MatchPhase::match;
    // One series with no shots added to it, so the count of 7 expected below can come only from
    // the stored record and not from counting the session's shots.
    session.series = {Series(0, QStringLiteral("s0"), session.id)};
    // The row carries the identifier that belongs to this session, built with the same "_meta"
    // ending a new match uses.
    store.metadataRow = {{QStringLiteral("id"), session.id + QStringLiteral("_meta")},
                         {QStringLiteral("sessionId"), session.id},
                         {QStringLiteral("shotsFired"), 7}};
    HomeScreenState &s = make(configFor(MatchMode::match60), session);
    EXPECT_EQ(s.matchFlow()->sessionId(), session.id);
    ASSERT_TRUE(s.matchFlow()->sessionMetadata());
    EXPECT_EQ(s.matchFlow()->sessionMetadata()->shotsFired, 7);
}

TEST_F(HomeScreenStateTest, OnlyATargetsNameReplyCountsAsItsResponse)
{
    HomeScreenState &s = make(configFor(MatchMode::practice));
    LinkSupervision &link = *s.linkSupervision();
    // The lines are handed straight to the supervision, so no connection is needed. The direction
    // mark at the front tells the app's own request from a reply.
    link.handleMessage(QStringLiteral(">> SENT: {\"GET_NAME\":0}"));
    EXPECT_FALSE(link.responseCheck()->hasReceivedResponse()) << "the link's echo of its own request is no answer";
    link.handleMessage(QStringLiteral("<< RECEIVED [09:00:00.000]: {\"NAME\":\"Lane 1\"}"));
    EXPECT_TRUE(link.responseCheck()->hasReceivedResponse());
    // Both lines are logged, the echo included; telling replies apart affects the response check
    // and not what the log keeps.
    EXPECT_EQ(s.messageLog()->count(), 2);
}

TEST_F(HomeScreenStateTest, ShotsFromTheLinkReachTheShotRoadAndTheLayout)
{
    // The target has to be listening before connectToTarget() runs, or the attempt finds nobody at
    // this address.
    network.listen(QStringLiteral("192.168.109.109"), 10901);
    HomeScreenState &s = make(configFor(MatchMode::practice));
    runTask(s.linkSupervision()->connectToTarget(TargetType::airRifle, EventType::airRifle10m));
    ASSERT_TRUE(s.linkSupervision()->isConnected());
    InProcessTarget *target = network.targetAt(QStringLiteral("192.168.109.109"), 10901);
    ASSERT_TRUE(target);
    // The target says which it is (a shot before that waits for it), then fires.
    target->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1})"));
    target->send(QByteArrayLiteral(R"({"x":1.0,"y":0.0})"));
    // The line travels from the target through the link and the shot road to the book
    // asynchronously, so the count is awaited. The layout and log checks after it rely on the shot
    // having arrived.
    ASSERT_TRUE(waitUntil([&] { return s.matchFlow()->book()->matchShotsFired() == 1; }));
    EXPECT_TRUE(s.layout()->hasLastShot());
    EXPECT_TRUE(s.messageLog()->isDataActive());
    // Data lights the indicator for kDataIndicatorMs; stepping the clock by exactly that long is
    // enough to put it out.
    clock->advance(MessageLog::kDataIndicatorMs);
    EXPECT_FALSE(s.messageLog()->isDataActive());
}

// Coming back to the front without a link starts auto-connect again; going to the background
// does not, nor does a return while auto-connect is off.
TEST_F(HomeScreenStateTest, ComingBackToTheFrontWithoutALinkConnectsAgain)
{
    // Declared outside the loop because each screen is given its address and must be gone before
    // it is.
    LinkRecovery still; // recovery stays out of the way: only the return may connect
    for (const bool autoConnect : {true, false}) {
        SCOPED_TRACE(autoConnect ? "auto-connect on" : "auto-connect off");
        state = std::make_unique<HomeScreenState>(configFor(MatchMode::practice), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                            .transports = &network,
                                                                            .autoConnect = autoConnect},
                                                               {.recovery = &still}));
        state->initState();
        LinkSupervision &link = *state->linkSupervision();
        // The attempt made at the start, if any, has to end before the target begins to listen.
        // Otherwise it could succeed late and be taken for the work of the return to the front.
        ASSERT_TRUE(waitUntil([&] { return !link.isConnecting(); }));
        ASSERT_FALSE(link.isConnected()) << "nothing listened at the start";

        // From here on a connection is possible, so staying unconnected in the next checks is the
        // screen's decision and not the lack of a target.
        network.listen(QStringLiteral("192.168.109.109"), 10901);
        state->didChangeAppLifecycleState(AppLifecycleState::inactive);
        state->didChangeAppLifecycleState(AppLifecycleState::hidden);
        // Gives a connection wrongly started by the two changes the chance to show itself before
        // the check.
        QCoreApplication::processEvents();
        EXPECT_FALSE(link.isConnected() || link.isConnecting()) << "the way to the background does not connect";
        state->didChangeAppLifecycleState(AppLifecycleState::resumed);
        if (autoConnect) {
            EXPECT_TRUE(waitUntil([&] { return link.isConnected(); }));
        } else {
            QCoreApplication::processEvents();
            EXPECT_FALSE(link.isConnected() || link.isConnecting());
        }
        // The screen goes before the target stops listening, and the next turn then starts with
        // nothing listening, as the first did.
        state.reset();
        network.stopListening(QStringLiteral("192.168.109.109"), 10901);
    }
}

TEST_F(HomeScreenStateTest, AFailingDisposalStepDoesNotSkipTheOnesAfterIt)
{
    FailingStep failingStep;
    // Takes the disposal steps one at a time: each turn makes a fresh screen, lets one step fail
    // through the probe and checks the effects of the others. A step added to
    // screenDisposalSteps() is therefore tried without changing this test.
    for (const QString &failing : screenDisposalSteps()) {
        SCOPED_TRACE(failing.toStdString());
        state = std::make_unique<HomeScreenState>(configFor(MatchMode::practice), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                            .transports = &network,
                                                                            .stepProbe = &failingStep}));
        state->initState();
        HomeScreenState &s = *state;
        // Named after initState(), immediately before the disposal it is meant to disturb.
        failingStep.failing = failing;
        QSignalSpy published(s.messageLog(), &MessageLog::lineAdded);
        s.dispose();
        // A closed log publishes no further lines, so this late one shows through the spy whether
        // the closing step was still reached.
        s.messageLog()->addMessage(QStringLiteral("late line"));
        // Each check leaves out the turn in which the failing step is the one that brings about
        // the effect checked. With "close the message log" failing, nothing has closed the log and
        // the late line may be published.
        if (failing != QStringLiteral("close the message log")) {
            EXPECT_EQ(published.count(), 0) << "the log was closed after the failing step";
        }
        if (failing != QStringLiteral("cancel timers")) {
            EXPECT_TRUE(s.matchFlow()->isDisposed());
        }
        // The same exception in one expression: when "dispose the link" is the failing step, the
        // check holds whatever isDisposing() says.
        EXPECT_TRUE(s.linkSupervision()->isDisposing() || failing == QStringLiteral("dispose the link"));
        const QString log = appLog();
        // The message ends in the step's own name. For "cancel timers" the log must hold "Error
        // during disposal: failure injected into cancel timers", followed at the end by the line
        // that disposal was completed.
        EXPECT_TRUE(log.contains(QStringLiteral("Error during disposal: failure injected into ") + failing));
        EXPECT_TRUE(log.contains(QStringLiteral("Disposal complete")));
        state.reset();
    }
}

TEST_F(HomeScreenStateTest, DisposingWithTheLinkUpSavesThePausedMatchAndPublishesNothingLate)
{
    network.listen(QStringLiteral("192.168.109.109"), 10901);
    HomeScreenState &s = make(configFor(MatchMode::match60));
    runTask(s.linkSupervision()->connectToTarget(TargetType::airRifle, EventType::airRifle10m));
    ASSERT_TRUE(s.linkSupervision()->isConnected());
    runTask(s.matchFlow()->road()->handleShot(hit(9.4)));
    // The shot may set off a save of its own. Waiting for it to end before counting means that a
    // higher count later belongs to the disposal.
    ASSERT_TRUE(waitUntil([&] { return !s.matchFlow()->saver().isSaving(); }));
    const int savesBefore = int(store.savedSessions.size());

    s.dispose();
    // The disposal's save may land after dispose() has returned, so it is awaited; on failure the
    // message log is printed to show how far the disposal came.
    ASSERT_TRUE(waitUntil([&] { return int(store.savedSessions.size()) > savesBefore; }))
        << s.messageLog()->messages().join(u'\n').toStdString();
    // A match still under way is stored as paused when the screen is disposed of.
    EXPECT_TRUE(store.savedSessions.last().isPaused);
    // The log's lines can still be read after dispose(), and those written while the link went
    // down are among them.
    EXPECT_TRUE(s.messageLog()->messages().contains(QStringLiteral("Disconnected from target system")));
    EXPECT_TRUE(s.messageLog()->messages().contains(QStringLiteral("Timer paused due to connection loss")));
}

namespace {

// A programme that notes its start and disposal and brings a state for its panel.
class NotingProgramme final : public Programme
{
public:
    // Keeps references and owns neither object, so the list and the state must outlive the
    // programme, and with it the screen that holds it.
    NotingProgramme(QStringList &notes, QObject &state) : m_notes(notes), m_state(state) {}
    void start() override { m_notes << QStringLiteral("start"); }
    void dispose() override { m_notes << QStringLiteral("dispose"); }
    // A const method can hand out a changeable pointer here because constness does not carry
    // through a reference member.
    QObject *state() const override { return &m_state; }
    QUrl panel() const override { return QUrl(QStringLiteral("qrc:/Test/NotingPanel.qml")); }
    QList<QUrl> overlays() const override { return {QUrl(QStringLiteral("qrc:/Test/NotingCover.qml"))}; }

private:
    QStringList &m_notes;
    QObject &m_state;
};

} // namespace

TEST_F(HomeScreenStateTest, TheSessionsModePicksItsRegisteredProgrammeWhichStartsWithTheScreenAndGoesWithIt)
{
    QStringList notes;
    QObject programmeState;
    ProgrammeRegistry registry;
    // Called while the screen is being constructed, with the screen's own match flow already in
    // the context, so the session's mode can be read from it.
    registry.add(MatchMode::rankMe, [&](const ProgrammeContext &context) {
        EXPECT_EQ(context.match.config().mode, MatchMode::rankMe);
        return std::make_unique<NotingProgramme>(notes, programmeState);
    });

    state = std::make_unique<HomeScreenState>(configFor(MatchMode::rankMe), std::nullopt,
                                              withStandIns(HomeScreenState::Services{
                                                      .store = &store, .transports = &network, .programmes = &registry}));
    ProgrammeModes &programme = *state->programme();
    EXPECT_TRUE(notes.isEmpty()) << "made with the screen, started by its initialisation";
    state->initState();
    // Comparing the whole list, and not looking for an entry, also shows that the programme was
    // started just once.
    EXPECT_EQ(notes, QStringList{QStringLiteral("start")});
    EXPECT_EQ(programme.activeMode(), MatchMode::rankMe);
    EXPECT_EQ(programme.state(), &programmeState);
    EXPECT_EQ(programme.panel(), QUrl(QStringLiteral("qrc:/Test/NotingPanel.qml")));
    EXPECT_EQ(programme.overlays(), QList<QUrl>{QUrl(QStringLiteral("qrc:/Test/NotingCover.qml"))});
    state->dispose();
    // dispose() on the screen reaches the programme at once, without waiting for the screen to be
    // destroyed.
    EXPECT_EQ(notes, (QStringList{QStringLiteral("start"), QStringLiteral("dispose")}));

    // A mode without a registered programme is a plain match: no flag, no state, no panel.
    state = std::make_unique<HomeScreenState>(configFor(MatchMode::shadowMatch), std::nullopt,
                                              withStandIns(HomeScreenState::Services{
                                                      .store = &store, .transports = &network, .programmes = &registry}));
    state->initState();
    // The same registry serves this screen, but it holds an entry for rankMe only, so shadowMatch
    // finds nothing there.
    EXPECT_FALSE(state->programme()->activeMode());
    EXPECT_EQ(state->programme()->state(), nullptr);
    EXPECT_TRUE(state->programme()->overlays().isEmpty());
    // The match flow still has a programme object in this case, a PlainMatch, so code that calls
    // matchFlow()->programme() needs no special path for modes without an entry.
    EXPECT_NE(dynamic_cast<PlainMatch *>(&state->matchFlow()->programme()), nullptr);
    state.reset(); // before the notes go
}

namespace {

// A programme that, as it goes with its match flow, notes whether the screen's objects it was
// made over still stand and has the match flow speak through the screen's announcer.
class LastWordProgramme final : public Programme
{
public:
    // The log and the programme fields are kept as QPointers, which turn null when their object is
    // destroyed, so the destructor can ask whether they still stand. The match flow is a plain
    // reference, as the programme goes while the flow is being destroyed.
    LastWordProgramme(const ProgrammeContext &context, QStringList &notes)
        : m_match(context.match), m_log(&context.log), m_screen(&context.screen), m_notes(notes)
    {
    }
    // Writes two notes, "log" and "programme fields" when both objects stand or the "gone" form
    // for one that does not, and then has the welcome announced. The last call also needs the
    // flow's clock to be alive, so the flow must let its programme go before its clock.
    ~LastWordProgramme() override
    {
        m_notes << (m_log ? QStringLiteral("log") : QStringLiteral("log gone"))
                << (m_screen ? QStringLiteral("programme fields") : QStringLiteral("programme fields gone"));
        m_match.clock()->announceWelcome(QStringLiteral("Ada"));
    }

private:
    MatchFlow &m_match;
    QPointer<MessageLog> m_log;
    QPointer<ProgrammeModes> m_screen;
    QStringList &m_notes;
};

} // namespace

// The screen's objects go in the reverse of their making, before the screen's own members: the
// match flow and its programme before the log and the programme fields they were given, and
// while the announcer the match flow speaks through still stands.
TEST_F(HomeScreenStateTest, TheScreensObjectsGoBeforeWhatTheyWereMadeOver)
{
    auto engineOwned = std::make_unique<RecordingSpeechEngine>();
    // The announcer takes over ownership of the engine in the lines below; this reference remains
    // for reading what was spoken and is valid as long as the announcer lives.
    RecordingSpeechEngine &engine = *engineOwned;
    engine.setVoices({{"kal", "en_US"}});
    AnnouncementService announcer(std::move(engineOwned));
    // Runs any events the announcer's construction has queued before the screen is made over it.
    QCoreApplication::processEvents();
    QStringList notes;
    ProgrammeRegistry registry;
    registry.add(MatchMode::rankMe,
                 [&](const ProgrammeContext &context) { return std::make_unique<LastWordProgramme>(context, notes); });
    state = std::make_unique<HomeScreenState>(
        configFor(MatchMode::rankMe), std::nullopt,
        withStandIns(HomeScreenState::Services{
            .store = &store, .transports = &network, .announcer = &announcer, .programmes = &registry}));
    state->initState();
    // Counted after initialisation, so that whatever was spoken by then does not enter into the
    // one announcement expected from the destructor.
    const qsizetype spokenBefore = engine.spoken().size();

    // Only destruction is under test, so the test calls no dispose() first. It must also happen
    // here: the announcer, the notes and the registry are local and would go before the fixture's
    // screen.
    state.reset();
    EXPECT_EQ(notes, (QStringList{QStringLiteral("log"), QStringLiteral("programme fields")}));
    ASSERT_EQ(engine.spoken().size(), spokenBefore + 1) << "the match flow's announcer stood to the end";
    EXPECT_TRUE(engine.spoken().last().contains(QStringLiteral("Ada"))) << engine.spoken().last().toStdString();
}

// Covers the two ways to completion. In the first half the tenth shot completes the match once it
// has been processed; in the second no shot comes, and the delayed fallback does it. Each half
// also checks that the other way's line was not printed.
TEST_F(HomeScreenStateTest, RozoziDezivCompletesAfterItsLastShotsHooksOrByTheFallbackWithoutAShot)
{
    MatchConfig config = configFor(MatchMode::shadowMatch);
    config.player = Player(QStringLiteral("Ada"), 30, false, false, QString());
    config.totalShots = 10;
    // Without sighting time the first shot already counts for the match, so the ten shots below
    // reach totalShots exactly.
    config.includeSightingTime = false;
    const QString afterShot = QStringLiteral("[HomeScreen] Rozozi Deziv completing AFTER processShot (race fix)");
    const QString fallback = QStringLiteral("[HomeScreen] Rozozi Deziv completion fallback triggered");
    {
        // Set up before the screen, to catch its output from the start, and confined to this block
        // so that the second half begins with an empty capture.
        DebugCapture console;
        HomeScreenState &s = make(config);
        for (int i = 0; i < 10; ++i)
            runTask(s.matchFlow()->road()->handleShot(hit(9.0)));
        // The match should be complete already; going past the fallback's delay shows that the
        // fallback does not complete it a second time.
        clock->advance(MatchEnd::kCompletionFallbackMs);
        EXPECT_EQ(s.matchFlow()->clock()->currentPhase(), MatchPhase::complete);
        EXPECT_EQ(console.lines().filter(afterShot).size(), 1) << console.joined().toStdString();
        EXPECT_FALSE(console.contains(fallback));
        EXPECT_FALSE(s.matchFlow()->end()->showMatchCompleteView()) << "a simulation shows its result instead";
    }
    DebugCapture console;
    HomeScreenState &s = make(config);
    runTask(s.matchFlow()->handleMatchComplete()); // the clock ran out
    // Nothing has happened yet: with no shot in progress the end of the match waits for the delay,
    // and the line may appear only after the clock is advanced.
    EXPECT_FALSE(console.contains(fallback));
    clock->advance(MatchEnd::kCompletionFallbackMs);
    EXPECT_EQ(console.lines().filter(fallback).size(), 1) << console.joined().toStdString();
    EXPECT_FALSE(console.contains(afterShot));
}

namespace {

// A part that notes what it is given: its attachment, each step, the shots it sees filed and its
// disposal.
class NotingPart final : public ScreenPart
{
public:
    // The list belongs to the test and must outlive the part.
    explicit NotingPart(QStringList &notes) : m_notes(notes) {}
    // Both connections use m_receiver as their context object, so they end when the part is
    // destroyed. The second handler also keeps a reference to the context itself, which therefore
    // has to outlive the connection and not just this call.
    void attach(const ScreenContext &context) override
    {
        m_notes << QStringLiteral("attach %1").arg(valueName(context.config.mode));
        QObject::connect(&context.shots, &FiledShots::shotFiled, &m_receiver,
                         [this](const Shot &shot, int series) { m_notes << QStringLiteral("shot %1 in %2").arg(shot.decimalScore).arg(series); });
        QObject::connect(&context.link, &LinkCommands::connectedChanged, &m_receiver, [this, &context] {
            m_notes << (context.link.isConnected() ? QStringLiteral("connected") : QStringLiteral("disconnected"));
        });
    }
    void initialize(ScreenStep step) override { m_notes << QStringLiteral("step %1").arg(int(step)); }
    void dispose() override { m_notes << QStringLiteral("dispose"); }

private:
    QStringList &m_notes;
    // Stands in as the receiver for the connections, and by its destruction cuts them before a
    // handler could write through a part that is gone.
    QObject m_receiver;
};

} // namespace

TEST_F(HomeScreenStateTest, ARegisteredPartIsAttachedToTheContextTakesEachStepSeesTheMatchAndGoesWithTheScreen)
{
    network.listen(QStringLiteral("192.168.109.109"), 10901);
    QStringList notes;
    ScreenPartRegistry parts;
    // The registry holds a factory and not a part: each screen made over it gets its own.
    parts.add([&notes] { return std::make_unique<NotingPart>(notes); });
    state = std::make_unique<HomeScreenState>(
        configFor(MatchMode::practice), std::nullopt,
        withStandIns(HomeScreenState::Services{.store = &store, .transports = &network, .parts = &parts}));
    // The part is attached in the screen's constructor, before initState() and so ahead of every
    // step.
    EXPECT_EQ(notes, QStringList{QStringLiteral("attach practice")});
    state->initState();
    // Initialisation passes the part through steps 0, 1 and 2, once each and in that order.
    EXPECT_EQ(notes, (QStringList{QStringLiteral("attach practice"), QStringLiteral("step 0"), QStringLiteral("step 1"),
                                  QStringLiteral("step 2")}));
    // Clears the initialisation's notes, so that the first entry afterwards is the one made by the
    // connection.
    notes.clear();
    runTask(state->linkSupervision()->connectToTarget(TargetType::airRifle, EventType::airRifle10m));
    ASSERT_TRUE(state->linkSupervision()->isConnected());
    runTask(state->matchFlow()->road()->handleShot(hit(9.4)));
    state->dispose();
    EXPECT_EQ(notes.first(), QStringLiteral("connected"));
    // The score comes first and then the series index counted from 0, so a 9.4 in the first series
    // reads "shot 9.4 in 0".
    EXPECT_TRUE(notes.contains(QStringLiteral("shot 9.4 in 0"))) << notes.join(u',').toStdString();
    EXPECT_EQ(notes.count(QStringLiteral("dispose")), 1);
    // Compares positions only, as other notes, such as one for the link going down, may lie
    // between the shot and the disposal.
    EXPECT_LT(notes.indexOf(QStringLiteral("shot 9.4 in 0")), notes.indexOf(QStringLiteral("dispose")));
    state.reset(); // before the notes go
}

// The screen builds no stand-in of its own: a screen made without a required service is refused
// with the service's name, and so is a factory of the application's screens given fewer than all.
TEST_F(HomeScreenStateTest, AScreenOrTheApplicationsFactoryWithoutAServiceIsRefusedByItsName)
{
    using Services = HomeScreenState::Services;
    // Each case pairs a service's name, as the refusal must spell it, with the change that takes
    // just that service away.
    const std::vector<std::pair<const char *, std::function<void(Services &)>>> cases = {
        {"store", [](Services &s) { s.store = nullptr; }},
        {"transports", [](Services &s) { s.transports = nullptr; }},
        {"backup", [](Services &s) { s.backup = nullptr; }},
        {"detection", [](Services &s) { s.detection = nullptr; }},
        {"savedTargets", [](Services &s) { s.savedTargets = nullptr; }},
        {"navigation", [](Services &s) { s.navigation = nullptr; }},
        {"haptics", [](Services &s) { s.haptics = nullptr; }},
        {"battery", [](Services &s) { s.battery = nullptr; }},
        {"programmes", [](Services &s) { s.programmes = nullptr; }},
        {"parts", [](Services &s) { s.parts = nullptr; }},
    };
    const Services complete = withStandIns({.store = &store, .transports = &network});
    // Makes sure the starting set lacks nothing, so that each refusal below is due to the one
    // service left out.
    EXPECT_TRUE(complete.missing().isEmpty());
    for (const auto &[name, leaveOut] : cases) {
        // A copy for each case, so that a service taken away in one turn is back in the next.
        Services services = complete;
        leaveOut(services);
        try {
            // The check is made in the constructor, so a screen lacking a service never exists and
            // there is nothing to initialise or dispose of.
            HomeScreenState screen(configFor(MatchMode::match60), std::nullopt, services);
            ADD_FAILURE() << "made without " << name;
        } catch (const std::invalid_argument &error) {
            // The message names the missing service alone: without the store it reads "The scoring
            // screen was made without: store".
            EXPECT_EQ(std::string(error.what()), std::string("The scoring screen was made without: ") + name);
        }
    }

    try {
        // The factory asks for more than a single screen does: announcer, settings, playerStore,
        // theme and quit are named here although a screen can be made without them.
        ScoringScreenStates screens({.store = &store, .transports = &network}, {}, {});
        ADD_FAILURE() << "the application's factory was made without its services";
    } catch (const std::invalid_argument &error) {
        // Everything missing is reported in one message, not just the first gap. The comparison is
        // exact, so a new required service or a changed order has to be entered here as well.
        EXPECT_EQ(std::string(error.what()),
                  "The scoring screens were given no announcer, backup, detection, settings, playerStore, "
                  "savedTargets, theme, battery, haptics, programmes, parts, quit");
    }
}
