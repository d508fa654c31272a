// A target that goes away in the middle of a match and comes back after a short or a long
// absence, on an address of the host's own network (the in-process link, and the scanner on a
// scripted network, so recovery's test of the local network lets it through): recovery ends in its
// automatic scan dialog, and however long the target stayed away, once it listens again the link
// is back within 10 s, the dialog closes by itself and the next shot is filed.

#include "connection/phased_recovery.h"
#include "connection/scan_dialog_state.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "match/match_flow.h"
#include "match/series_book.h"

#include "discovery_screen_fixture.h"
#include "connection_wing.h"
#include "fake_target.h"

#include <QSignalSpy>

namespace {

const QString kLostTarget = QStringLiteral("10.20.30.7");
const QString kSecondTarget = QStringLiteral("10.20.30.8");
constexpr quint16 kTargetPort = 10901;
// From the target's return: the poll's period, its probe and the connect, with room to spare.
constexpr qint64 kBackWithinMs = 10'000;

} // namespace

class ReturningTargetTest : public DiscoveryScreenTest
{
protected:
    // The target listens at its address and answers the identification request as a 10 m target.
    InProcessTarget &targetListens(const QString &address = kLostTarget)
    {
        InProcessTarget &target = network.listen(address, kTargetPort);
        QObject::connect(&target, &InProcessTarget::received, &target, [&target](const QByteArray &bytes) {
            if (bytes.contains("ECHO"))
                target.send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 7"})"));
        });
        return target;
    }
    // The target fires a shot; true once the screen has filed it.
    bool shotFiled(SeriesBook &book, double x)
    {
        const int before = shotsFiled(book);
        InProcessTarget *target = network.targetAt(kLostTarget, kTargetPort);
        if (!target)
            return false;
        target->send(FakeTarget::shotMessage(x, -2.0));
        return waitUntil(clock.clock(), 100, [&] { return shotsFiled(book) == before + 1; });
    }
    // A match on the target with auto-connect on, a few shots, then the target stops listening.
    void shootThenLoseTheTarget(HomeScreenState &s)
    {
        LinkSupervision &link = *s.linkSupervision();
        link.setAutoConnectEnabled(true);
        targetListens();
        runTask(link.connectToAddress(kLostTarget, kTargetPort));
        ASSERT_TRUE(link.isConnected());
        for (int shot = 0; shot < 3; ++shot)
            ASSERT_TRUE(shotFiled(*s.matchFlow()->book(), 1.0 + shot)) << "shot " << shot;
        network.stopListening(kLostTarget, kTargetPort);
        ASSERT_TRUE(waitUntil([&] { return !link.isConnected(); }));
    }
    // A match on the target, a few shots, then the target goes away; recovery finds nothing and
    // its automatic scan dialog stands open with "No Devices Found".
    void loseTheTargetUntilTheScanFindsNothing(HomeScreenState &s)
    {
        ASSERT_NO_FATAL_FAILURE(shootThenLoseTheTarget(s));
        ScanDialogState &dialog = *connectionWing(s)->scanDialog();
        ASSERT_TRUE(waitUntil(clock.clock(), 100, [&] {
            return dialog.isOpen() && dialog.isAuto() && dialog.body() == ScanDialogState::Body::ShowEmpty;
        })) << s.messageLog()->messages().join(u'\n').toStdString();
    }
    // Moves the virtual clock on to `atMs`, in steps, each once the real work is done.
    void passUntil(qint64 atMs)
    {
        while (clock->nowMs() < atMs)
            advanceAfterWork(clock.clock(), std::min<qint64>(100, atMs - clock->nowMs()));
        ASSERT_TRUE(realWorkDone());
    }
};

TEST_F(ReturningTargetTest, ATargetBackAfterAShortOrALongAbsenceIsReconnectedAndTheScanClosesByItself)
{
    struct Case
    {
        const char *name;
        qint64 awayMs;
        bool scanOverBeforeReturn; // the dialog's own scan has ended, with nothing found
    };
    // 20 s: back about when recovery opens its dialog; 90 s and 5 minutes: long after the dialog's
    // scan found nothing.
    const Case cases[] = {{"away 20 s", 20'000, false}, {"away 90 s", 90'000, true}, {"away 5 minutes", 300'000, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HomeScreenState &s = makeScreen(configFor(MatchMode::match40, EventType::airRifle10m));
        LinkSupervision &link = *s.linkSupervision();
        ScanDialogState &dialog = *connectionWing(s)->scanDialog();
        PhasedRecovery &recovery = *connectionWing(s)->phasedRecovery();
        SeriesBook &book = *s.matchFlow()->book();
        // The target stops listening; recovery finds nothing and opens its automatic scan, which
        // finds nothing either.
        ASSERT_NO_FATAL_FAILURE(shootThenLoseTheTarget(s));
        const qint64 leftAt = clock->nowMs();
        ASSERT_NO_FATAL_FAILURE(passUntil(leftAt + c.awayMs));
        ASSERT_FALSE(link.isConnected());
        if (c.scanOverBeforeReturn) {
            ASSERT_TRUE(dialog.isOpen() && dialog.isAuto()) << s.messageLog()->messages().join(u'\n').toStdString();
            EXPECT_EQ(dialog.body(), ScanDialogState::Body::ShowEmpty) << "No Devices Found";
        }

        // Back: the link returns, the dialog closes by itself, and the target's next shot is filed.
        targetListens();
        const qint64 backAt = clock->nowMs();
        ASSERT_TRUE(waitUntil(clock.clock(), 100, [&] { return link.isConnected(); }))
            << s.messageLog()->messages().join(u'\n').toStdString();
        EXPECT_LE(clock->nowMs() - backAt, kBackWithinMs) << "link back within 10 s of the return";
        EXPECT_EQ(link.ipAddress(), kLostTarget);
        ASSERT_TRUE(waitUntil(clock.clock(), 100, [&] { return !dialog.isOpen(); }));
        EXPECT_LE(clock->nowMs() - backAt, kBackWithinMs) << "the dialog closed within 10 s of the return";
        EXPECT_FALSE(recovery.backgroundPollRunning()) << "nothing looks for a target any more";
        EXPECT_EQ(recovery.recoveryPhase(), int(PhasedRecovery::idle));
        EXPECT_TRUE(shotFiled(book, -1.0)) << "the shot fired after the return";
        EXPECT_EQ(shotsFiled(book), 4);

        state.reset();
        network.stopListening(kLostTarget, kTargetPort);
    }
}

// While the poll runs behind the open dialog, what the operator does there still decides: a target
// chosen there is the one connected, even with the lost target back at the same moment; with the
// list touched, the link the poll brings back leaves the dialog open under its "Reconnected!"
// banner for the operator to close.
TEST_F(ReturningTargetTest, TheOperatorsChoicesInTheOpenDialogStillDecide)
{
    {
        SCOPED_TRACE("another target chosen");
        HomeScreenState &s = makeScreen(configFor(MatchMode::match40, EventType::airRifle10m));
        ASSERT_NO_FATAL_FAILURE(loseTheTargetUntilTheScanFindsNothing(s));
        LinkSupervision &link = *s.linkSupervision();
        ScanDialogState &dialog = *connectionWing(s)->scanDialog();
        ASSERT_TRUE(connectionWing(s)->phasedRecovery()->backgroundPollRunning());
        QSignalSpy lostTargetAccepted(&targetListens(kLostTarget), &InProcessTarget::clientConnected);
        targetListens(kSecondTarget);
        dialog.rescan();
        ASSERT_FALSE(scanNetwork.socket.isNull());
        scanNetwork.socket->reply("Lane 8,10.20.30.8,0.0.0.0,10901,1.0.9,1,ON,OFF", kSecondTarget);
        handleEvents();
        dialog.markInteracted();
        const QVariantList rows = dialog.devices();
        int row = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].toMap().value(QStringLiteral("name")) == QLatin1String("Lane 8"))
                row = i;
        ASSERT_GE(row, 0);
        dialog.choose(row);
        const qsizetype lostTargetLinks = lostTargetAccepted.size();
        ASSERT_TRUE(waitUntil(clock.clock(), 100, [&] { return link.isConnected(); }));
        ASSERT_NO_FATAL_FAILURE(passUntil(clock->nowMs() + 30'000));
        EXPECT_TRUE(link.isConnected());
        EXPECT_EQ(link.ipAddress(), kSecondTarget);
        EXPECT_EQ(link.lastConnectedIp(), kSecondTarget);
        EXPECT_FALSE(connectionWing(s)->phasedRecovery()->backgroundPollRunning());
        EXPECT_FALSE(dialog.isOpen());
        EXPECT_EQ(lostTargetAccepted.size(), lostTargetLinks) << "nothing went to the lost target after the choice";
        state.reset();
        network.stopListening(kLostTarget, kTargetPort);
        network.stopListening(kSecondTarget, kTargetPort);
    }
    {
        SCOPED_TRACE("the list touched");
        HomeScreenState &s = makeScreen(configFor(MatchMode::match40, EventType::airRifle10m));
        ASSERT_NO_FATAL_FAILURE(loseTheTargetUntilTheScanFindsNothing(s));
        LinkSupervision &link = *s.linkSupervision();
        ScanDialogState &dialog = *connectionWing(s)->scanDialog();
        dialog.markInteracted();
        targetListens();
        ASSERT_TRUE(waitUntil(clock.clock(), 100, [&] { return link.isConnected(); }));
        ASSERT_NO_FATAL_FAILURE(passUntil(clock->nowMs() + 3 * ScanDialogState::kReconnectedCloseMs));
        EXPECT_TRUE(dialog.isOpen()) << "the operator is at work in it";
        EXPECT_TRUE(dialog.showReconnectedBanner());
        dialog.close();
        ASSERT_NO_FATAL_FAILURE(passUntil(clock->nowMs() + 1000));
        EXPECT_FALSE(dialog.isOpen());
        EXPECT_TRUE(link.isConnected());
        EXPECT_FALSE(connectionWing(s)->phasedRecovery()->backgroundPollRunning()) << "no poll with the link up";
        EXPECT_TRUE(shotFiled(*s.matchFlow()->book(), -1.0));
        state.reset();
        network.stopListening(kLostTarget, kTargetPort);
    }
}
