// Phased recovery and the background poll against fake targets in the private network namespace,
// on the virtual clock: a link lost mid-match comes back in the phase each case calls for, the
// scan dialog opens when nothing answers, and the poll finds a target that returns and stops.

#include "connection/phased_recovery.h"

#include "screen_services.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "scoring_screen/home_screen_state.h"

#include "../match/match_test_support.h"
#include "../scoring_screen/fake_saved_targets.h"
#include "fake_target.h"

#include "link/in_process_link.h"
#include "connection_wing.h"

#include <QCoroSignal>
#include <QHostAddress>
#include <QSignalSpy>

namespace {

// Drives recovery and the background poll through a whole home screen and judges them by the
// message log, the link's state and the scan dialogs asked for. A test picks which targets listen
// and which addresses count as local, makes the screen over TCP, silent or in-process transports,
// then loses a link or triggers recovery directly. Virtual time moves in small steps between
// rounds of event handling, so timers and sockets both get their turn. The screen must be made
// before the log or the recovery object is read, since both are reached through it.
const QString kAp = QStringLiteral("192.168.109.109");
const QString kLast = QStringLiteral("192.168.109.110");
const QString kSaved = QStringLiteral("192.168.109.111");

// The automatic scan dialog as the shooter answers it: closed without a choice unless told; held
// open until `gate` opens while `hold` is set.
class RecordingScanDialogs final : public ScanDialogs
{
public:
    // Filled as soon as a dialog is asked for, before any answer, so tests take a non-empty list
    // as the sign that the dialog opened.
    QStringList messages;
    std::optional<ScanChoice> choice;
    bool hold = false;
    WriteGate gate;
    QCoro::Task<std::optional<ScanChoice>> showAutoScan(QString message) override
    {
        messages << message;
        // Suspends the caller until the signal is emitted. A signal is not remembered, so the gate
        // has to be opened after the dialog has been asked for, not before.
        if (hold)
            co_await qCoro(&gate, &WriteGate::opened);
        // Read after the wait, so a choice set while the dialog is held open still counts. With
        // none set, the answer is nullopt, a dialog closed without a choice.
        std::optional<ScanChoice> answer = choice;
        co_return answer;
    }
};

// Transports whose connects are never answered; they count the probes open to each address.
class SilentTransports final : public LinkTransportFactory
{
public:
    QHash<QString, int> open;
    // The highest value `open` reached for each address; above 1 it would mean that two probes to
    // the same address overlapped.
    QHash<QString, int> mostAtOnce;
    QHash<QString, int> connects;

    class Transport final : public LinkTransport
    {
    public:
        Transport(SilentTransports &owner, QObject *parent) : LinkTransport(parent), m_owner(owner) {}
        ~Transport() override { close(); }
        void connectToHost(const QString &address, quint16) override
        {
            m_address = address;
            // Counts the attempt and emits nothing, neither success nor error, so the caller has
            // to give up by its own timeout.
            ++m_owner.connects[address];
            const int now = ++m_owner.open[address];
            m_owner.mostAtOnce[address] = std::max(m_owner.mostAtOnce.value(address), now);
        }
        bool write(const QByteArray &) override { return false; }
        void close() override
        {
            // An empty address means nothing is open. Clearing it below lets close() run again
            // from the destructor without taking the same probe off the count twice.
            if (!m_address.isEmpty())
                --m_owner.open[m_address];
            m_address.clear();
        }
        bool isConnected() const override { return false; }
        QString errorString() const override { return QStringLiteral("silent"); }

    private:
        SilentTransports &m_owner;
        QString m_address;
    };
    LinkTransport *createTransport(QObject *parent) override { return new Transport(*this, parent); }
};

} // namespace

// Sets up the fakes that the screen is built on and the steps the tests share. SetUp makes no
// screen and starts no listener: each test first arranges what should answer, then calls make() or
// loseTheLastTargetMidMatch().
class PhasedRecoveryTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        // The addresses taken to be on the host's networks. All three are local by default; a test
        // takes some out to have recovery skip them as a different subnet.
        saved.reachable = {kAp, kLast, kSaved};
        saved.defaults = {{"Range lane", kSaved, 10901, NetworkMode::range, "Just now"}};
    }
    void TearDown() override
    {
        store.release();
        state.reset();
        TempHomeTest::TearDown();
    }

    HomeScreenState &make(LinkTransportFactory &transports)
    {
        state = std::make_unique<HomeScreenState>(configFor(MatchMode::match60, EventType::airRifle10m), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                            .transports = &transports,
                                                                            .savedTargets = &saved,
                                                                            .autoConnect = true},
                                                               {.scanDialogs = &dialogs}));
        return *state;
    }
    // A match running on the last target, whose link then drops and which stops answering.
    HomeScreenState &loseTheLastTargetMidMatch()
    {
        EXPECT_TRUE(last.listen(QHostAddress(kLast), 10901));
        HomeScreenState &s = make(tcp);
        s.initState();
        LinkSupervision &link = *s.linkSupervision();
        runTask(link.connectToAddress(kLast, 10901));
        EXPECT_TRUE(link.isConnected());
        // The match clock has to be running before the link drops, or the pause checked at the end
        // would not show that the loss caused it.
        clock->advance(3000);
        EXPECT_TRUE(s.matchFlow()->clock()->clockRunning());
        // Listening stops before the clients are closed. In the other order the link's own
        // reconnection could find the target still there and recovery would have nothing to do.
        last.stopListening();
        last.closeClients();
        EXPECT_TRUE(waitUntil([&] { return !link.isConnected(); }));
        EXPECT_TRUE(s.matchFlow()->clock()->isPaused());
        return s;
    }
    // Runs the virtual clock in 100 ms steps, with the real sockets' events, until `done` holds.
    bool advanceUntil(const std::function<bool()> &done, int ms)
    {
        // The bound is inclusive: with 7000 ms the loop makes 71 passes and moves the clock 7100
        // ms, after which `done` is asked one last time.
        for (int t = 0; t <= ms; t += 100) {
            handleEvents(); // what the sockets can do before the clock moves on
            if (done())
                return true;
            clock->advance(100);
        }
        return done();
    }
    // Compares whole messages, not parts of them, so an expected line has to be given in full,
    // including ">> " and the final dots.
    bool logged(const QString &line) const { return state->messageLog()->messages().contains(line); }
    PhasedRecovery &recovery() const { return *connectionWing(*state)->phasedRecovery(); }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    FakeMatchStore store;
    FakeSavedTargets saved;
    RecordingScanDialogs dialogs;
    TcpLinkTransportFactory tcp;
    // Outlives the state: the state's probes close their transports as it goes.
    SilentTransports silent;
    // Listeners on real sockets. A test starts those that should answer; an address without a
    // listener counts as a target that is gone.
    FakeTarget ap;
    FakeTarget last;
    FakeTarget savedTarget;
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(PhasedRecoveryTest, TheAccessPointAnswersFirst)
{
    ASSERT_TRUE(ap.listen(QHostAddress(kAp), 10901));
    HomeScreenState &s = loseTheLastTargetMidMatch();
    LinkSupervision &link = *s.linkSupervision();
    // Recovery starts five seconds after the loss, which leaves about two seconds for the access
    // point to be tried.
    ASSERT_TRUE(advanceUntil([&] { return link.isConnected(); }, 7000));
    EXPECT_EQ(link.ipAddress(), kAp);
    EXPECT_EQ(link.lastConnectedIp(), kLast) << "recovery leaves the last target as it was";
    EXPECT_TRUE(logged(">> Starting connection recovery..."));
    // The log masks the address, so the line alone does not tell which target was tried; the
    // link's address above does.
    EXPECT_TRUE(logged(">> Recovery: Trying direct AP (*.*.*.*)..."));
    EXPECT_EQ(recovery().recoveryPhase(), PhasedRecovery::idle);
    EXPECT_TRUE(logged(">> Successfully connected to target system")) << "the handshake follows";
}

TEST_F(PhasedRecoveryTest, TheLastTargetAnswersOnTheSecondAttempt)
{
    saved.reachable.remove(kAp); // the host is not on the access point's network
    HomeScreenState &s = loseTheLastTargetMidMatch();
    LinkSupervision &link = *s.linkSupervision();
    // The first attempt has to fail before the target listens again, so that the connection can be
    // credited to the second one.
    ASSERT_TRUE(advanceUntil([&] { return logged(">> Recovery attempt 1 failed"); }, 7000));
    EXPECT_TRUE(logged(">> Recovery: Skipping AP (different subnet)"));
    // The number of the attempt that just failed stays readable during the pause before the next.
    EXPECT_EQ(recovery().recoveryAttempt(), 1);
    ASSERT_TRUE(last.listen(QHostAddress(kLast), 10901));
    // One pause plus 500 ms reaches the second attempt but is too short for a third.
    ASSERT_TRUE(advanceUntil([&] { return link.isConnected(); }, PhasedRecovery::kAttemptPauseMs + 500));
    EXPECT_TRUE(logged(">> Recovery: Trying active target (attempt 2/3)..."));
    EXPECT_FALSE(logged(">> Recovery attempt 2 failed"));
    EXPECT_EQ(link.ipAddress(), kLast);
}

TEST_F(PhasedRecoveryTest, OnlyASavedDefaultAnswers)
{
    // Up from the start, yet reached late: the access point and the last target come before the
    // saved defaults.
    ASSERT_TRUE(savedTarget.listen(QHostAddress(kSaved), 10901));
    HomeScreenState &s = loseTheLastTargetMidMatch();
    LinkSupervision &link = *s.linkSupervision();
    // 5 s to start, the access point and three attempts on the last target, 5 s apart.
    ASSERT_TRUE(advanceUntil([&] { return link.isConnected(); }, 5 * PhasedRecovery::kAttemptPauseMs + 2000))
        << s.messageLog()->messages().join(u'\n').toStdString();
    EXPECT_TRUE(logged(">> Recovery: AP not reachable"));
    EXPECT_TRUE(logged(">> Recovery attempt 3 failed"));
    // The third attempt is the last; after it recovery moves on to the defaults.
    EXPECT_FALSE(logged(">> Recovery: Trying active target (attempt 4/3)..."));
    EXPECT_TRUE(logged(">> Recovery: Trying default Range lane..."));
    EXPECT_EQ(link.ipAddress(), kSaved);
    // A default reached by recovery does not replace the last target, unlike one found by the poll
    // or chosen in the dialog.
    EXPECT_EQ(link.lastConnectedIp(), kLast);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(PhasedRecoveryTest, NothingAnswersSoTheScanDialogOpensThenThePollFindsTheTargetBack)
{
    HomeScreenState &s = loseTheLastTargetMidMatch();
    LinkSupervision &link = *s.linkSupervision();
    // The limit is 5 * 5000 + 2000 = 27,000 ms, room for every phase to fail in turn.
    ASSERT_TRUE(advanceUntil([&] { return !dialogs.messages.isEmpty(); }, 5 * PhasedRecovery::kAttemptPauseMs + 2000));
    EXPECT_EQ(dialogs.messages, QStringList{"Could not reach target at 192.168.109.110. Scanning for devices..."});
    EXPECT_TRUE(logged(">> Recovery: Trying default Range lane..."));
    EXPECT_TRUE(logged(">> Recovery: Range lane failed"));
    EXPECT_TRUE(logged(">> Recovery: Opening network scan..."));
    EXPECT_EQ(recovery().recoveryPhase(), PhasedRecovery::idle);

    // Closed without a choice: the poll starts, and probes every 5 s.
    ASSERT_TRUE(recovery().backgroundPollRunning());
    EXPECT_TRUE(logged(">> Background scan: polling every 5s..."));
    // Two periods pass with nobody listening, so the connection below also shows that the poll
    // carries on after ticks that found nothing.
    clock->advance(2 * PhasedRecovery::kPollIntervalMs);
    QCoreApplication::processEvents();
    EXPECT_FALSE(link.isConnected());

    ASSERT_TRUE(savedTarget.listen(QHostAddress(kSaved), 10901));
    // A target that starts listening between two ticks is found at the next, at most one period
    // away; the extra second is for the probe and the connect.
    ASSERT_TRUE(advanceUntil([&] { return link.isConnected(); }, PhasedRecovery::kPollIntervalMs + 1000));
    EXPECT_TRUE(logged(">> Background scan: found target at *.*.*.*, connecting..."));
    EXPECT_EQ(link.lastConnectedIp(), kSaved) << "a target the poll found becomes the last target";
    EXPECT_FALSE(recovery().backgroundPollRunning()) << "the poll stops at the first connect";
    // Taken after the connect and used as the baseline, so the check does not depend on how many
    // clients the probe and the link add up to.
    const int clients = savedTarget.clientCount();
    clock->advance(3 * PhasedRecovery::kPollIntervalMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(savedTarget.clientCount(), clients) << "no probe after the connect";
}

TEST_F(PhasedRecoveryTest, AChoiceInTheScanDialogConnectsThereAndNoPollStarts)
{
    // Port 10902 differs from the 10901 used elsewhere, so a connection shows that the port in the
    // choice is used along with its address.
    ASSERT_TRUE(savedTarget.listen(QHostAddress(kSaved), 10902));
    // With no default saved, recovery itself has no reason to try this address, which leaves the
    // dialog's choice as the way to it.
    saved.defaults.clear();
    dialogs.choice = ScanChoice{kSaved, 10902};
    HomeScreenState &s = loseTheLastTargetMidMatch();
    ASSERT_TRUE(advanceUntil([&] { return s.linkSupervision()->isConnected(); }, 5 * PhasedRecovery::kAttemptPauseMs + 2000));
    EXPECT_TRUE(logged(">> Recovery: No reachable default targets"));
    EXPECT_EQ(s.linkSupervision()->lastConnectedIp(), kSaved);
    EXPECT_FALSE(recovery().backgroundPollRunning());
}

TEST_F(PhasedRecoveryTest, AnOverlongPollTickIsNotRunTwiceAndNoAddressIsProbedTwiceAtOnce)
{
    HomeScreenState &s = make(silent);
    // Supplies the last target without a connection, giving the poll its three candidates: the
    // access point, this one and the saved default.
    s.linkSupervision()->setLastConnected(kLast, 10901);
    recovery().startBackgroundPoll();
    // Three candidates, each probe silent for its 2 s: one tick takes 6 s, longer than the period.
    for (int t = 0; t < 4 * PhasedRecovery::kPollIntervalMs; t += 100) {
        // Steps of 100 ms let each probe's timeout be handled, and the next probe begin, before
        // the clock moves further.
        clock->advance(100);
        handleEvents();
    }
    for (const QString &address : {kAp, kLast, kSaved}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(silent.mostAtOnce.value(address), 1);
        // A lower bound is enough here: the tick begun at 15 s needs until 21 s, so the loop's end
        // at 20 s cuts it short and later candidates may have had fewer probes.
        EXPECT_GE(silent.connects.value(address), 1);
    }
    // Ticks at 5, 10, 15 and 20 s: those at 10 and 20 s find the tick before still probing.
    EXPECT_EQ(silent.connects.value(kAp), 2);
    EXPECT_FALSE(s.linkSupervision()->isConnected());
}

TEST_F(PhasedRecoveryTest, WithAutoConnectOffNothingRecovers)
{
    // A target is there to be found, so staying idle is due to the switch and not to a lack of
    // answers.
    ASSERT_TRUE(ap.listen(QHostAddress(kAp), 10901));
    HomeScreenState &s = make(tcp);
    // make() passes autoConnect as true, so it is turned off here, before either entry point is
    // called.
    s.linkSupervision()->setAutoConnectEnabled(false);
    recovery().triggerPhasedRecovery();
    recovery().startBackgroundPoll();
    EXPECT_EQ(recovery().recoveryPhase(), PhasedRecovery::idle);
    EXPECT_FALSE(recovery().backgroundPollRunning());
    EXPECT_FALSE(logged(">> Starting connection recovery..."));
}

// The paths of a run where nothing answers, over the in-process link (every connect refused).
TEST_F(PhasedRecoveryTest, EachPhaseSkipsOrTriesAsTheAddressesAllow)
{
    struct Case {
        const char *name;
        // nullopt leaves the last target unset, which also changes the dialog's message to
        // "default target" in place of an address.
        std::optional<QString> last;
        QStringList reachable;
        QStringList logged;    // in this order
        QStringList notLogged;
        QString dialog;
    };
    // Absent from every case's reachable list, so recovery treats it as being on another subnet.
    const QString kFar = QStringLiteral("10.9.9.9");
    // The saved default is kSaved in each case. It is tried in the first, is not local in the
    // second and third, and in the fourth equals the last target, whose three attempts already
    // failed, so it is not tried again. In the first case the access point's phase leaves no line,
    // neither trying nor skipping, because the last target is that address.
    const QList<Case> cases{
        {"the last target is the access point",
         kAp,
         {kAp, kSaved},
         {">> Recovery: Trying active target (attempt 1/3)...", ">> Recovery attempt 1 failed",
          ">> Recovery: Trying active target (attempt 3/3)...", ">> Recovery: Trying default Range lane..."},
         {">> Recovery: Trying direct AP (*.*.*.*)...", ">> Recovery: Skipping AP (different subnet)"},
         "Could not reach target at 192.168.109.109. Scanning for devices..."},
        {"the last target is on no local network",
         kFar,
         {kAp},
         {">> Recovery: Trying direct AP (*.*.*.*)...", ">> Recovery: AP not reachable",
          ">> Recovery: Skipping active target (different subnet)", ">> Recovery: No reachable default targets"},
         {">> Recovery: Trying active target (attempt 1/3)..."},
         "Could not reach target at 10.9.9.9. Scanning for devices..."},
        {"no last target",
         std::nullopt,
         {},
         {">> Recovery: Skipping AP (different subnet)", ">> Recovery: No reachable default targets",
          ">> Recovery: Opening network scan..."},
         {">> Recovery: Trying active target (attempt 1/3)..."},
         "Could not reach default target. Scanning for devices..."},
        {"the default is the last target",
         kSaved,
         {kAp, kSaved},
         {">> Recovery: AP not reachable", ">> Recovery attempt 3 failed", ">> Recovery: No reachable default targets"},
         {">> Recovery: Trying default Range lane..."},
         "Could not reach target at 192.168.109.111. Scanning for devices..."},
    };
    InProcessLinkNetwork nobody;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning inside make() would build the new screen before destroying the old one;
        // resetting first keeps two from existing at once.
        state.reset();
        // A message left from the previous case would satisfy the wait below at once, before this
        // case's recovery had run.
        dialogs.messages.clear();
        saved.reachable = QSet<QString>(c.reachable.begin(), c.reachable.end());
        HomeScreenState &s = make(nobody);
        s.linkSupervision()->setAutoConnectEnabled(true);
        if (c.last)
            s.linkSupervision()->setLastConnected(*c.last, 10901);
        // Called directly, without a link to lose, so the five-second delay after a loss plays no
        // part.
        recovery().triggerPhasedRecovery();
        ASSERT_TRUE(advanceUntil([&] { return !dialogs.messages.isEmpty(); }, 6 * PhasedRecovery::kAttemptPauseMs))
            << s.messageLog()->messages().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.messages, QStringList{c.dialog});
        const QStringList lines = s.messageLog()->messages();
        // Each search begins just past the previous match: after a line found at 4 the next starts
        // at 5. The first starts at 0. This checks order while allowing other messages in between.
        qsizetype at = -1;
        for (const QString &line : c.logged) {
            const qsizetype found = lines.indexOf(line, at + 1);
            EXPECT_GT(found, at) << line.toStdString();
            // A missing line gives -1 and fails above; keeping the larger index lets the remaining
            // lines still be searched from the last good position.
            at = std::max(at, found);
        }
        for (const QString &line : c.notLogged)
            EXPECT_FALSE(lines.contains(line)) << line.toStdString();
        EXPECT_EQ(recovery().recoveryPhase(), PhasedRecovery::idle);
    }
}

// The target closes the link and keeps listening: the link's own reconnection brings it back at
// once and the screen follows it (connected, the handshake run again), so recovery's start five
// seconds later finds nothing to do and leaves that link alone.
TEST_F(PhasedRecoveryTest, ALinkBackByItsOwnReconnectionIsTheScreensAndRecoveryLeavesIt)
{
    ASSERT_TRUE(last.listen(QHostAddress(kLast), 10901));
    HomeScreenState &s = make(tcp);
    s.initState();
    LinkSupervision &link = *s.linkSupervision();
    runTask(link.connectToAddress(kLast, 10901));
    ASSERT_TRUE(link.isConnected());
    // Both spies are created after the first connection, so a count of 1 means the reconnection
    // alone.
    QSignalSpy accepted(&last, &FakeTarget::clientConnected);
    QSignalSpy handshakes(&link, &LinkSupervision::postConnectionHandshake);

    last.closeClients();
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 1 && link.isConnected(); }));
    EXPECT_TRUE(logged(QStringLiteral("Reconnection attempt 1/3")));
    EXPECT_EQ(handshakes.size(), 1);
    EXPECT_EQ(link.ipAddress(), kLast);
    // The condition is never true, so this runs the clock for the full 30 s, well past recovery's
    // start at five seconds. The result is of no interest and is dropped.
    advanceUntil([] { return false; }, 30000);
    EXPECT_TRUE(link.isConnected());
    EXPECT_EQ(accepted.size(), 1) << "recovery leaves the link alone";
    EXPECT_FALSE(logged(QStringLiteral(">> Starting connection recovery...")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(recovery().recoveryPhase(), int(PhasedRecovery::idle));
}

TEST_F(PhasedRecoveryTest, AScanDialogAlreadyOpenIsNotOpenedTwiceAndALinkBackStartsNoPoll)
{
    InProcessLinkNetwork network;
    dialogs.hold = true;
    // With no address local and no last target, every phase is skipped and the dialog is reached
    // within a second, with no attempts or pauses to wait out.
    saved.reachable.clear();
    HomeScreenState &s = make(network);
    s.linkSupervision()->setAutoConnectEnabled(true);
    recovery().triggerPhasedRecovery();
    ASSERT_TRUE(advanceUntil([&] { return recovery().isAutoScanPopupShowing(); }, 1000));
    // A second run while the first is still held inside its dialog.
    recovery().triggerPhasedRecovery();
    // The phase returns to idle although the dialog is still open, so an idle phase does not mean
    // that the dialog has closed.
    ASSERT_TRUE(advanceUntil([&] { return recovery().recoveryPhase() == PhasedRecovery::idle; }, 1000));
    EXPECT_EQ(dialogs.messages.size(), 1) << "one dialog at a time";
    // The second run also gets as far as logging this line; what it does not do is ask for another
    // dialog.
    EXPECT_EQ(s.messageLog()->messages().count(QStringLiteral(">> Recovery: Opening network scan...")), 2);

    // The link comes back while the dialog is open; closing it without a choice starts no poll.
    network.listen(kAp, 10901);
    runTask(s.linkSupervision()->connectToTarget());
    ASSERT_TRUE(s.linkSupervision()->isConnected());
    // Resumes the held dialog, which answers nullopt because no choice was set. With the link down
    // that answer would start the poll.
    emit dialogs.gate.opened();
    ASSERT_TRUE(advanceUntil([&] { return !recovery().isAutoScanPopupShowing(); }, 1000));
    EXPECT_FALSE(recovery().backgroundPollRunning());
}
