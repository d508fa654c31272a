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

namespace {

const QString kTarget = QStringLiteral("10.20.30.7");
constexpr quint16 kPort = 10901;
// From the target's return: the poll's period, its probe and the connect, with room to spare.
constexpr qint64 kBackWithinMs = 10'000;

int shotsFiled(const SeriesBook &book)
{
    int count = 0;
    for (const Series &series : book.series())
        count += int(series.shots.size() + series.sightingShots.size());
    return count;
}

} // namespace

class ReturningTargetTest : public DiscoveryScreenTest
{
protected:
    // The target listens at its address and answers the identification request as a 10 m target.
    InProcessTarget &targetListens()
    {
        InProcessTarget &target = network.listen(kTarget, kPort);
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
        InProcessTarget *target = network.targetAt(kTarget, kPort);
        if (!target)
            return false;
        target->send(FakeTarget::shotMessage(x, -2.0));
        return waitUntil(clock.clock(), 100, [&] { return shotsFiled(book) == before + 1; });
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
        link.setAutoConnectEnabled(true);
        targetListens();
        runTask(link.connectToAddress(kTarget, kPort));
        ASSERT_TRUE(link.isConnected());
        for (int shot = 0; shot < 3; ++shot)
            ASSERT_TRUE(shotFiled(book, 1.0 + shot)) << "shot " << shot;

        // The target stops listening; recovery finds nothing and opens its automatic scan, which
        // finds nothing either.
        const qint64 leftAt = clock->nowMs();
        network.stopListening(kTarget, kPort);
        ASSERT_TRUE(waitUntil([&] { return !link.isConnected(); }));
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
        EXPECT_EQ(link.ipAddress(), kTarget);
        ASSERT_TRUE(waitUntil(clock.clock(), 100, [&] { return !dialog.isOpen(); }));
        EXPECT_LE(clock->nowMs() - backAt, kBackWithinMs) << "the dialog closed within 10 s of the return";
        EXPECT_FALSE(dialog.showReconnectedBanner() && dialog.isOpen());
        EXPECT_FALSE(recovery.backgroundPollRunning()) << "nothing looks for a target any more";
        EXPECT_EQ(recovery.recoveryPhase(), int(PhasedRecovery::idle));
        EXPECT_TRUE(shotFiled(book, -1.0)) << "the shot fired after the return";
        EXPECT_EQ(shotsFiled(book), 4);

        state.reset();
        network.stopListening(kTarget, kPort);
    }
}
