// The link to the target through the application as main() builds it (its composition root and
// start, the real window under Xvfb, the fake target on the target's own address in the test
// network): the target drops the connection at several moments and comes back, and the screen,
// the badge, the scan dialog and the operator's tools follow the link as it really is.

#include "fake_target.h"
#include "frames_beside.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "wait.h"

#include "scoring_screen/link_identification.h"
#include "scoring_screen/link_shot_gate.h"
#include "scoring_screen/link_response_check.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/refused_targets.h"
#include "connection/connection_controls.h"
#include "connection/connection_menus.h"
#include "connection/phased_recovery.h"
#include "connection/wrong_target_dialog.h"
#include "connection/scan_dialog_state.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/text_format.h"
#include "data/database_helper.h"
#include "data/settings_service.h"
#include "link/connection_handler.h"
#include "match/match_flow.h"
#include "match/series_book.h"
#include "match/session_saver.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/scoring_screen_states.h"
#include "scoring_screen/screen_views.h"
#include "target/series_grid_model.h"
#include "target/target_page_item.h"
#include "connection_wing.h"

#include <QHostAddress>
#include <QQuickItem>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace quick_view;

namespace {

// What a connect to a target that listens takes on the virtual clock, at most: the test moves the
// clock in steps while the sockets work.
constexpr qint64 kConnectAllowanceMs = 1000;

// Every shot the screen has filed, sighting and match.
int shotsFiled(const SeriesBook &book)
{
    int count = 0;
    for (const Series &series : book.series())
        count += int(series.shots.size() + series.sightingShots.size());
    return count;
}

// The shots the screen dropped, each batch with its line ">> SHOT DROPPED: <n> shot(s) ...".
int shotsDropped(const QStringList &log)
{
    const QString dropped = QStringLiteral(">> SHOT DROPPED: ");
    int count = 0;
    for (const QString &line : log)
        if (line.startsWith(dropped))
            count += line.mid(dropped.size()).section(u' ', 0, 0).toInt();
    return count;
}

// When the target drops the connection.
enum class Moment {
    JustAfterConnecting, // before it has answered the link's first ECHO
    DuringASeries,       // after three shots
    WhileTheScanIsOpen,  // recovery's automatic scan dialog is open over the screen
};

struct DropCase
{
    const char *name;
    Moment moment;
};

// The application on the virtual clock, with the helpers every road of the link uses.
class LinkRoadFixture : public RunningApplicationTest
{
protected:
    // The time runs on the virtual clock: at the real pace on the way to the screen, under the
    // test's hand from the drop on.
    void startOnTheVirtualClock()
    {
        clock.emplace(QDateTime::currentDateTime());
        QObject::connect(&timeLapse, &QTimer::timeout, &timeLapse, [this] { clock->clock().advance(10); });
        timeLapse.start(10);
    }

    // Moves the virtual clock on by `ms`, in steps, letting the sockets and the database work.
    void passTime(qint64 ms)
    {
        const qint64 step = 100;
        for (qint64 passed = 0; passed < ms; passed += step) {
            ASSERT_TRUE(realWorkDone());
            clock->clock().advance(step);
        }
        ASSERT_TRUE(realWorkDone());
    }

    // The session of `option` started with `target` (answering as `name`) at `address` and
    // connected to it; null when it did not get there.
    HomeScreenState *startConnected(FakeTarget &target, const QString &address, const QByteArray &name, const QString &option)
    {
        if (!target.listen(QHostAddress(address), FakeTarget::kDefaultPort))
            return nullptr;
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":")") + name + '"', name);
        startOnTheVirtualClock();
        if (!start(ScoringScreenStates::matchFromOption(option)) || !waitUntil([&] { return scoringState() != nullptr; }, 30000))
            return nullptr;
        HomeScreenState *state = scoringState();
        if (!waitUntil([&] { return state->linkSupervision()->isConnected() && findShown(window, QStringLiteral("systemTool")); }) ||
            !target.waitForClient())
            return nullptr;
        return state;
    }

    // The session of `option` started with the target "Lane 1" on the default address.
    HomeScreenState *startOnTheDefaultAddress(FakeTarget &target, const QString &option)
    {
        return startConnected(target, QString::fromLatin1(FakeTarget::kDefaultAddress), QByteArrayLiteral("Lane 1"), option);
    }

    bool waitOnTheClock(const std::function<bool()> &condition)
    {
        return waitUntil(clock->clock(), 50, condition);
    }

    QString shownText(const QString &name) const
    {
        QQuickItem *item = findShown(window, name);
        return item ? item->property("text").toString() : QStringLiteral("<not shown>");
    }

    // The screen as a connected shooter sees it: the status box names the target, the badge
    // shows the network mode, no scan dialog stands over the screen, and every button of the
    // system sheet is enabled (opened and closed again by the keyboard).
    void expectConnectedScreen(HomeScreenState &state, const QString &name = QStringLiteral("Lane 1"),
                               const QString &mode = QStringLiteral("DIRECT"))
    {
        ASSERT_TRUE(waitOnTheClock([&] { return shownText(QStringLiteral("targetStatusText")) == name; }))
            << "status box: " << shownText(QStringLiteral("targetStatusText")).toStdString();
        EXPECT_EQ(shownText(QStringLiteral("connectionModeText")), mode);
        EXPECT_TRUE(state.linkSupervision()->isConnected());
        ASSERT_TRUE(waitOnTheClock([&] { return !connectionWing(state)->scanDialog()->isOpen() && !dialogOpen(window, QStringLiteral("scanDialog")); }))
            << "the scan dialog closes";
        ASSERT_TRUE(tabTo(window, QStringLiteral("systemTool")));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitOnTheClock([&] { return findShown(window, QStringLiteral("system_Connection Check")) != nullptr; }));
        for (const char *label : {"Turn On Machine", "Shutdown Machine", "Restart Target", "Connection Check",
                                  "Test Paper", "Test LED", "Set Target Name", "Factory Reset"}) {
            QQuickItem *button = findShown(window, QStringLiteral("system_") + QString::fromLatin1(label));
            ASSERT_NE(button, nullptr) << label;
            EXPECT_TRUE(button->isEnabled()) << label;
        }
        press(window, Qt::Key_Escape);
        ASSERT_TRUE(waitOnTheClock([&] { return !dialogOpen(window, QStringLiteral("systemSheet")); }));
    }

    std::optional<ScopedVirtualClock> clock;
    QTimer timeLapse;
};

class LinkRoadsTest : public LinkRoadFixture, public ::testing::WithParamInterface<DropCase>
{
};

} // namespace

// A practice on the default address: the target drops the connection and keeps listening (or, in
// the scan's case, refuses until recovery has opened its scan, then listens again), and the link
// comes back by itself. From then on the screen says connected and stays so past every recovery
// step, no scan dialog stands over it, the system sheet's buttons work, and the next shots are
// scored and filed.
TEST_P(LinkRoadsTest, TheScreenFollowsTheLinkThatComesBackByItself)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    const DropCase drop = GetParam();
    picturePrefix = QStringLiteral("link-") + QString::fromLatin1(drop.name);
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    if (drop.moment == Moment::JustAfterConnecting) {
        // The first connection is dropped as soon as the link's first ECHO arrives.
        target.setResponder([&target, dropped = false](const QByteArray &data) mutable -> QByteArray {
            if (!dropped && data.contains("ECHO")) {
                dropped = true;
                QTimer::singleShot(0, &target, [&target] { target.closeClients(); });
            }
            return {};
        });
    }

    QSignalSpy connections(&target, &FakeTarget::clientConnected);
    startOnTheVirtualClock();
    ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
    HomeScreenState &state = *scoringState();
    LinkSupervision &link = *state.linkSupervision();
    SeriesBook &book = *state.matchFlow()->book();
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("systemTool")) != nullptr; }, 30000));

    switch (drop.moment) {
    case Moment::JustAfterConnecting:
        ASSERT_TRUE(waitUntil([&] { return connections.size() >= 2; })) << "the link comes back after the drop";
        timeLapse.stop();
        target.setResponder({});
        break;
    case Moment::DuringASeries:
        ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
        ASSERT_TRUE(target.waitForClient());
        for (int i = 0; i < 3; ++i) {
            target.sendShot(1.0 + i, -2.0);
            ASSERT_TRUE(waitUntil([&] { return shotsFiled(book) == i + 1; })) << "shot " << i;
        }
        timeLapse.stop();
        target.closeClients();
        ASSERT_TRUE(waitUntil([&] { return connections.size() >= 2; })) << "the link comes back after the drop";
        break;
    case Moment::WhileTheScanIsOpen: {
        ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
        ASSERT_TRUE(target.waitForClient());
        timeLapse.stop();
        target.stopListening();
        target.closeClients();
        ASSERT_TRUE(waitOnTheClock([&] { return connectionWing(state)->scanDialog()->isOpen() && connectionWing(state)->scanDialog()->isAuto(); }))
            << "recovery ends in its automatic scan";
        ASSERT_TRUE(waitOnTheClock([&] {
            return state.messageLog()->messages().contains(QStringLiteral("Reconnection failed after 3 attempts"));
        }));
        ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
        const int before = int(connections.size());
        // The target is back, and the link's own reconnection (the one its loss started, run
        // once more as its loss handling runs it) connects while the scan is open.
        auto reconnect = [](ConnectionHandler *handler) -> QCoro::Task<> { co_await handler->reconnect(); };
        GuardedZone::spawn(reconnect(link.connectionHandler()));
        ASSERT_TRUE(waitOnTheClock([&] { return connections.size() > before; }))
            << state.messageLog()->messages().join(u'\n').toStdString();
        break;
    }
    }

    ASSERT_NO_FATAL_FAILURE(expectConnectedScreen(state));
    picture(QStringLiteral("back"));
    // Past every step recovery would take (its start 5 s after the loss, three tries 5 s apart,
    // the scan): the screen stays connected on the same link, and nothing opens over it.
    const qsizetype connectionsBack = connections.size();
    ASSERT_NO_FATAL_FAILURE(passTime(30000));
    EXPECT_EQ(connections.size(), connectionsBack) << "recovery leaves the link alone";
    ASSERT_NO_FATAL_FAILURE(expectConnectedScreen(state));
    EXPECT_EQ(connectionWing(state)->phasedRecovery()->recoveryPhase(), int(PhasedRecovery::idle));
    EXPECT_FALSE(connectionWing(state)->phasedRecovery()->backgroundPollRunning());

    const int before = shotsFiled(book);
    for (int i = 0; i < 3; ++i) {
        target.sendShot(-1.0 - i, 2.0);
        ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(book) == before + i + 1; })) << "shot after the return " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, LinkRoadsTest,
                         ::testing::Values(DropCase{"just_after_connecting", Moment::JustAfterConnecting},
                                           DropCase{"during_a_series", Moment::DuringASeries},
                                           DropCase{"while_the_scan_is_open", Moment::WhileTheScanIsOpen}),
                         [](const ::testing::TestParamInfo<DropCase> &info) { return std::string(info.param.name); });

// The system sheet left open while the link goes and comes back: its buttons follow the link,
// disabled while it is lost and enabled again once it is back, without closing the sheet.
using OpenSheetLinkTest = LinkRoadsTest;
TEST_F(OpenSheetLinkTest, AnOpenSystemSheetFollowsTheLinkAsItGoesAndComesBack)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("link-open-sheet");
    FakeTarget target;
    HomeScreenState *started = startOnTheDefaultAddress(target, QStringLiteral("practice:airPistol10m"));
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    LinkSupervision &link = *state.linkSupervision();
    timeLapse.stop();

    // The quick connection menu opened by the keyboard on a live link starts on Scan, with its
    // ring: never on Disconnect, which a second Return would press.
    ASSERT_TRUE(tabTo(window, QStringLiteral("targetStatusBox"), 150));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitOnTheClock([&] { return dialogOpen(window, QStringLiteral("connectionQuickMenu")); }));
    ASSERT_TRUE(waitOnTheClock([&] { return focusIsIn(window, QStringLiteral("quickScan")); }))
        << "the focus on " << (focused(window) ? focused(window)->objectName().toStdString() : std::string("nothing"));
    EXPECT_TRUE(findShown(window, QStringLiteral("quickScan"))->property("visualFocus").toBool());
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitOnTheClock([&] { return !dialogOpen(window, QStringLiteral("connectionQuickMenu")); }));
    EXPECT_TRUE(link.isConnected());

    ASSERT_TRUE(tabTo(window, QStringLiteral("systemTool")));
    press(window, Qt::Key_Space);
    const QString testLed = QStringLiteral("system_Test LED");
    ASSERT_TRUE(waitOnTheClock([&] { return findShown(window, testLed) != nullptr; }));
    EXPECT_TRUE(findShown(window, testLed)->isEnabled());

    target.stopListening();
    target.closeClients();
    ASSERT_TRUE(waitOnTheClock([&] { return !link.isConnected(); }));
    ASSERT_TRUE(waitOnTheClock([&] {
        QQuickItem *button = findShown(window, testLed);
        return button && !button->isEnabled();
    })) << "the open sheet's buttons are disabled while the link is lost";

    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
    ASSERT_TRUE(waitOnTheClock([&] { return link.isConnected(); })) << state.messageLog()->messages().join(u'\n').toStdString();
    ASSERT_TRUE(waitOnTheClock([&] {
        QQuickItem *button = findShown(window, testLed);
        return button && button->isEnabled();
    })) << "and enabled again once it is back, on the same sheet";
}

// The target's page through every change of view, during a match's sighting, when the page on
// show is the sighting page: into fullscreen and out again by F11, and out by itself when the link
// drops. After each the page shows the same title, last shot and total as before the change.
using ViewChangeLinkTest = LinkRoadsTest;
TEST_F(ViewChangeLinkTest, TheTargetPageShowsItsShotsAfterEveryChangeOfView)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("link-views");
    FakeTarget target;
    HomeScreenState *started = startOnTheDefaultAddress(target, QStringLiteral("match40:airRifle10m"));
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    LinkSupervision &link = *state.linkSupervision();
    ScreenViews &views = *state.views();
    SeriesBook &book = *state.matchFlow()->book();
    for (int i = 0; i < 3; ++i) {
        target.sendShot(1.0 + i, -2.0);
        ASSERT_TRUE(waitUntil([&] { return shotsFiled(book) == i + 1; })) << "shot " << i;
    }
    timeLapse.stop();
    // What the page on show says: its title, the last shot and the total.
    const auto page = [&] {
        return QStringList{shownText(QStringLiteral("seriesTitle")), shownText(QStringLiteral("statValueLast Shot")),
                           shownText(QStringLiteral("statValueTotal"))};
    };
    ASSERT_TRUE(waitOnTheClock([&] { return page().at(1) != QStringLiteral("-") && !page().at(1).startsWith(u'<'); }))
        << page().join(u'|').toStdString();
    const QStringList shown = page();
    const auto expectSamePage = [&](const char *after) {
        EXPECT_TRUE(waitOnTheClock([&] { return page() == shown; }))
            << after << ": " << page().join(u'|').toStdString() << " in place of " << shown.join(u'|').toStdString();
    };

    press(window, Qt::Key_F11);
    ASSERT_TRUE(waitOnTheClock([&] { return views.isFullscreen() && findShown(window, QStringLiteral("fullscreenView")); }));
    expectSamePage("into fullscreen");
    picture(QStringLiteral("fullscreen"));
    press(window, Qt::Key_F11);
    ASSERT_TRUE(waitOnTheClock([&] { return !views.isFullscreen() && !findShown(window, QStringLiteral("fullscreenView")); }));
    expectSamePage("out of fullscreen");
    picture(QStringLiteral("normal"));

    press(window, Qt::Key_F11);
    ASSERT_TRUE(waitOnTheClock([&] { return views.isFullscreen() && findShown(window, QStringLiteral("fullscreenView")); }));
    target.stopListening();
    target.closeClients();
    ASSERT_TRUE(waitOnTheClock([&] { return !link.isConnected() && !views.isFullscreen() && !findShown(window, QStringLiteral("fullscreenView")); }));
    expectSamePage("out of fullscreen by the drop");
    picture(QStringLiteral("dropped"));
}

// A target that replays a long buffer: 1,000 sighting shots of a 40-shot match in one write.
// The screen files every one of them once and in order, the link stays up, and the shooter sees
// them all: the sighting page's face draws them, the sighting card holds a cell for each with
// their sum; the database holds them in the order they came.
using BurstLinkTest = LinkRoadsTest;
TEST_F(BurstLinkTest, AThousandSightingShotsInOneWriteAreAllShownAndStored)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("link-burst");
    FakeTarget target;
    HomeScreenState *started = startOnTheDefaultAddress(target, QStringLiteral("match40:airRifle10m"));
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    MatchFlow &flow = *state.matchFlow();
    SeriesBook &book = *flow.book();
    ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::sighting);
    timeLapse.stop();

    constexpr int kShots = 1000;
    const auto position = [](int i) { return QPointF(-2.0 + 0.004 * i, 1.0 - 0.002 * i); };
    QList<QByteArray> burst;
    for (int i = 0; i < kShots; ++i)
        burst << FakeTarget::shotMessage(position(i).x(), position(i).y());
    QSignalSpy drops(state.linkSupervision()->connectionHandler(), &ConnectionHandler::disconnected);
    target.sendGlued(burst);
    // The clock runs while the screen files them (it stands while the database works).
    ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(book) >= kShots || !drops.isEmpty(); }))
        << shotsFiled(book) << " filed";
    EXPECT_TRUE(drops.isEmpty()) << state.messageLog()->messages().join(u'\n').toStdString();
    EXPECT_TRUE(state.linkSupervision()->isConnected());
    EXPECT_EQ(flow.clock()->currentPhase(), MatchPhase::sighting);
    const QList<Shot> &sighting = book.series().at(0).sightingShots;
    ASSERT_EQ(shotsFiled(book), kShots);
    ASSERT_EQ(sighting.size(), kShots);
    double sum = 0.0;
    for (int i = 0; i < kShots; ++i) {
        ASSERT_NEAR(sighting[i].x, position(i).x(), 1e-9) << "shot " << i;
        sum += sighting[i].decimalScore;
    }

    // On screen: the face of the sighting page draws every shot, the card holds a cell for each
    // (made where the panel can show it: the first) and shows their sum.
    ASSERT_TRUE(waitOnTheClock([&] {
        const auto *page = qobject_cast<TargetPageItem *>(findShown(window, QStringLiteral("page0")));
        return page && page->painter() && page->painter()->shots.size() == kShots;
    })) << "the sighting page draws all the shots";
    QQuickItem *grid = findShown(window, QStringLiteral("seriesGrid"));
    QQuickItem *card = findShown(window, QStringLiteral("sightingCard"));
    ASSERT_TRUE(grid && card);
    auto *cells = qvariant_cast<SeriesGridModel *>(grid->property("grid"));
    ASSERT_NE(cells, nullptr);
    ASSERT_TRUE(waitOnTheClock([&] {
        return cells->sightingCells()->rowCount() == kShots && findShown(window, QStringLiteral("cell_sighting_0"));
    })) << "the sighting card holds a cell for every shot";
    EXPECT_EQ(findShown(window, QStringLiteral("cell_sighting_999")), nullptr) << "far out of sight";
    EXPECT_EQ(shownText(QStringLiteral("sightingTotal")), fixedText(sum, 1));
    picture(QStringLiteral("filed"));
    // The score panel scrolled to the card's foot: its last cell stands in the card, in sight,
    // and the first, far out of sight now, is not made.
    ASSERT_TRUE(QMetaObject::invokeMethod(grid, "positionViewAtIndex", Q_ARG(int, 0), Q_ARG(int, 2))); // ListView.End
    const auto inScene = [](const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    ASSERT_TRUE(waitOnTheClock([&] {
        const QQuickItem *last = findShown(window, QStringLiteral("cell_sighting_999"));
        return last && inScene(card).contains(inScene(last)) && inScene(grid).contains(inScene(last));
    })) << "the last sighting cell stands in its card, in sight";
    EXPECT_TRUE(waitOnTheClock([&] { return allNamed(window, QStringLiteral("cell_sighting_0")).isEmpty(); }))
        << "the cells far out of sight are let go";
    EXPECT_EQ(findShown(window, QStringLiteral("cell_sighting_1000")), nullptr);
    picture(QStringLiteral("filed-scrolled"));

    // In the database, once the screen's saves are done: all of them, in order.
    ASSERT_TRUE(waitOnTheClock([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }));
    const std::optional<Session> stored = runTask(root->database().sessions().getSessionById(flow.sessionId()));
    ASSERT_TRUE(stored.has_value());
    ASSERT_FALSE(stored->series.isEmpty());
    const QList<Shot> &storedSighting = stored->series[0].sightingShots;
    ASSERT_EQ(storedSighting.size(), kShots);
    for (int i = 0; i < kShots; ++i)
        ASSERT_NEAR(storedSighting[i].x, position(i).x(), 1e-6) << "stored shot " << i;
}

// A target that replays its buffer as its link comes up, before its ECHO reply (here 30 s late):
// 5,000 sighting shots in one write wait whole for the reply, then are all filed, in order.
TEST_F(BurstLinkTest, ABufferReplayedBeforeALateEchoReplyWaitsWholeAndIsFiledAtTheReply)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    constexpr int kReplyMs = 30'000;
    constexpr int kShots = 5000;
    FakeTarget target;
    target.setEchoDelay(kReplyMs);
    qint64 upAt = -1; // the first connection, on the virtual clock
    QObject::connect(&target, &FakeTarget::clientConnected, &target, [&] {
        if (upAt < 0)
            upAt = clock->clock().nowMs();
    });
    HomeScreenState *started = startOnTheDefaultAddress(target, QStringLiteral("match40:airRifle10m"));
    ASSERT_NE(started, nullptr);
    timeLapse.stop();
    SeriesBook &book = *started->matchFlow()->book();
    LinkShotGate &gate = *started->linkSupervision()->identification()->shotGate();

    QList<QByteArray> burst;
    for (int i = 0; i < kShots; ++i)
        burst << FakeTarget::shotMessage(-2.0 + 0.0008 * i, 1.0);
    target.sendGlued(burst);
    // Unless the way to the screen took the reply's 30 s, the shots wait for it, all of them.
    if (clock->clock().nowMs() < upAt + kReplyMs - 1000) {
        ASSERT_TRUE(waitUntil([&] { return gate.waitingCount() == kShots; })) << gate.waitingCount() << " waiting";
        EXPECT_EQ(shotsFiled(book), 0);
    }
    ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(book) == kShots; })) << shotsFiled(book) << " filed";
    const QList<Shot> filed = book.series().first().sightingShots;
    ASSERT_EQ(filed.size(), kShots);
    for (int i = 0; i < kShots; ++i)
        ASSERT_NEAR(filed[i].x, -2.0 + 0.0008 * i, 1e-6) << "shot " << i;
}

// A target that replays a longer buffer: 2,000 sighting shots of a 40-shot match in one write.
// Once the screen has filed, shown and stored them, nothing on it changes (the screen's clock
// stands), and the window draws nothing: no frame while a bare window beside it draws 60. "Skip to
// Next Phase", by the keyboard, then leaves the sighting: the match's series show and no sighting
// cell stands (the tear-down fails on any QML warning on the way, a binding loop among them).
TEST_F(BurstLinkTest, AfterTheBurstTheWindowRestsAndSkipToNextPhaseLeavesTheSighting)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("link-burst-rest");
    FakeTarget target;
    HomeScreenState *started = startOnTheDefaultAddress(target, QStringLiteral("match40:airRifle10m"));
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    MatchFlow &flow = *state.matchFlow();
    SeriesBook &book = *flow.book();
    timeLapse.stop();

    constexpr int kShots = 2000;
    QList<QByteArray> burst;
    for (int i = 0; i < kShots; ++i)
        burst << FakeTarget::shotMessage(-2.0 + 0.002 * i, 1.0 - 0.001 * i);
    target.sendGlued(burst);
    ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(book) >= kShots; })) << shotsFiled(book) << " filed";
    ASSERT_TRUE(waitOnTheClock([&] {
        const auto *page = qobject_cast<TargetPageItem *>(findShown(window, QStringLiteral("page0")));
        return page && page->painter() && page->painter()->shots.size() == kShots;
    })) << "the sighting page draws all the shots";
    ASSERT_TRUE(waitOnTheClock([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }));
    QQuickItem *gridView = findShown(window, QStringLiteral("seriesGrid"));
    ASSERT_NE(gridView, nullptr);
    auto *grid = qvariant_cast<SeriesGridModel *>(gridView->property("grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->sightingCells()->rowCount(), kShots);
    EXPECT_NE(findShown(window, QStringLiteral("cell_sighting_0")), nullptr);
    // The status box's pulse after the target's last data ends on the screen's clock.
    passTime(MessageLog::kDataIndicatorMs);
    ASSERT_FALSE(state.messageLog()->isDataActive());
    picture(QStringLiteral("shown"));
    // The pages have slid to the sighting page (a quarter second's move, which the burst held up),
    // and what changed before, the pulse's end among it, is in a frame drawn since.
    QQuickItem *pages = findShown(window, QStringLiteral("pageView"));
    ASSERT_NE(pages, nullptr);
    const auto onItsPage = [&] {
        const auto *current = pages->property("currentItem").value<QQuickItem *>();
        return current && pages->property("contentX").toDouble() == current->x();
    };
    ASSERT_TRUE(waitUntil([&] { return nextFrame(window) && onItsPage(); })) << "the pages never reached their page";
    // A frame the test asked for while one was on its way comes after it: a short lead-in.
    ASSERT_TRUE(framesWhileABareWindowPresents(window, 10).has_value());

    const std::optional<int> frames = framesWhileABareWindowPresents(window, 60);
    ASSERT_TRUE(frames.has_value()) << "the bare window stopped drawing";
    EXPECT_EQ(*frames, 0) << "the window draws while nothing on it changes";

    ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 150));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitOnTheClock([&] { return flow.clock()->currentPhase() == MatchPhase::match; }));
    // The panel shows the match's series from the first, without the sighting card or its cells.
    ASSERT_TRUE(waitUntil([&] {
        if (grid->hasSightingCard() || grid->sightingCells()->rowCount() != 0)
            return false;
        for (QObject *card : allNamed(window, QStringLiteral("seriesCard0"))) {
            auto *item = qobject_cast<QQuickItem *>(card);
            if (item && item->isVisible() && !item->property("pooled").toBool())
                return findShown(window, QStringLiteral("cell_sighting_0")) == nullptr;
        }
        return false;
    })) << "the series show without the sighting card";
    picture(QStringLiteral("skipped"));
}

// A 40-shot match on a target of the range's own network (the address is on no loopback, so
// recovery and its poll take it in): the target goes away for 90 s, long after recovery's
// automatic scan found nothing, and comes back. The link returns within 10 s, the scan dialog
// closes by itself and the next shot is filed. Needs the namespace's LAN pair
// (TARVEX_NETNS_LAN=1 scripts/netns-run.sh ...); elsewhere it skips.
class ReturningTargetRoadTest : public LinkRoadsTest
{
protected:
    const QString address = QStringLiteral("10.109.109.2");

    // The 40-shot match with `target` (Lane 7) at the stored address, connected.
    HomeScreenState *startOnTheRange(FakeTarget &target)
    {
        SettingsService().saveConnectionSettings(address, FakeTarget::kDefaultPort);
        return startConnected(target, address, QByteArrayLiteral("Lane 7"), QStringLiteral("match40:airRifle10m"));
    }
};

TEST_F(ReturningTargetRoadTest, ATargetAwayFor90SecondsIsReconnectedAndTheScanClosesByItself)
{
    if (!inTestNetwork(address))
        GTEST_SKIP() << "runs only inside TARVEX_NETNS_LAN=1 scripts/netns-run.sh";
    picturePrefix = QStringLiteral("link-returning-target");
    FakeTarget target;
    HomeScreenState *started = startOnTheRange(target);
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    LinkSupervision &link = *state.linkSupervision();
    SeriesBook &book = *state.matchFlow()->book();
    ScanDialogState &dialog = *connectionWing(state)->scanDialog();
    for (int i = 0; i < 3; ++i) {
        target.sendShot(1.0 + i, -2.0);
        ASSERT_TRUE(waitUntil([&] { return shotsFiled(book) == i + 1; })) << "shot " << i;
    }

    timeLapse.stop();
    const qint64 leftAt = clock->clock().nowMs();
    target.stopListening();
    target.closeClients();
    ASSERT_TRUE(waitOnTheClock([&] {
        return dialog.isOpen() && dialog.isAuto() && dialog.body() == ScanDialogState::Body::ShowEmpty
               && dialogOpen(window, QStringLiteral("scanDialog"));
    })) << state.messageLog()->messages().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(passTime(leftAt + 90'000 - clock->clock().nowMs()));
    ASSERT_FALSE(link.isConnected());
    ASSERT_TRUE(dialogOpen(window, QStringLiteral("scanDialog"))) << "No Devices Found, still open";
    picture(QStringLiteral("away"));

    ASSERT_TRUE(target.listen(QHostAddress(address), FakeTarget::kDefaultPort));
    const qint64 backAt = clock->clock().nowMs();
    ASSERT_TRUE(waitOnTheClock([&] { return link.isConnected(); })) << state.messageLog()->messages().join(u'\n').toStdString();
    EXPECT_LE(clock->clock().nowMs() - backAt, 10'000) << "the link is back within 10 s of the return";
    ASSERT_TRUE(waitOnTheClock([&] { return !dialogOpen(window, QStringLiteral("scanDialog")); }));
    EXPECT_LE(clock->clock().nowMs() - backAt, 10'000) << "the dialog closed within 10 s of the return";
    ASSERT_NO_FATAL_FAILURE(expectConnectedScreen(state, QStringLiteral("Lane 7"), QStringLiteral("LAN")));
    picture(QStringLiteral("back"));
    ASSERT_TRUE(target.waitForClient());
    target.sendShot(-1.0, 2.0);
    ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(book) == 4; })) << "the shot fired after the return";
}

// The same match on the range's network: the target goes away for 20 s and another target (another
// name, a model that cannot run 10 m air rifle) answers at its address. The operator answers its one
// "Incompatible Target" prompt with Disconnect by the keyboard; the screen waits at the address,
// meeting the wrong target again without asking. Then the right target comes back at the address:
// the link is back within one wait's probe period, and after a later drop of 28 s within 10 s.
TEST_F(ReturningTargetRoadTest, TheRightTargetBackAfterAWrongOneIsReconnectedAndSoIsALaterDrop)
{
    if (!inTestNetwork(address))
        GTEST_SKIP() << "runs only inside TARVEX_NETNS_LAN=1 scripts/netns-run.sh";
    picturePrefix = QStringLiteral("link-after-wrong-target");
    FakeTarget target;
    HomeScreenState *started = startOnTheRange(target);
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    LinkSupervision &link = *state.linkSupervision();
    SeriesBook &book = *state.matchFlow()->book();
    target.sendShot(1.0, -2.0);
    ASSERT_TRUE(waitUntil([&] { return shotsFiled(book) == 1; }));
    auto log = [&] { return state.messageLog()->messages().join(u'\n').toStdString(); };
    // The time from `since` until the link is up again.
    auto backWithin = [&](qint64 since) {
        EXPECT_TRUE(waitOnTheClock([&] { return link.isConnected(); })) << log();
        return clock->clock().nowMs() - since;
    };

    timeLapse.stop();
    target.stopListening();
    target.closeClients();
    ASSERT_TRUE(waitOnTheClock([&] { return !link.isConnected(); }));
    ASSERT_NO_FATAL_FAILURE(passTime(20'000));
    FakeTarget wrong;
    ASSERT_TRUE(wrong.listen(QHostAddress(address), FakeTarget::kDefaultPort));
    wrong.answerIdentification(QByteArrayLiteral(R"("MODEL":3,"NAME":"Range 3")"), QByteArrayLiteral("Range 3"));
    ConnectionMenus &menus = *connectionWing(state)->menus();
    QSignalSpy prompts(menus.wrongTarget(), &WrongTargetDialog::opened);
    ASSERT_TRUE(waitOnTheClock([&] { return dialogOpen(window, QStringLiteral("wrongTargetPrompt")); })) << log();
    picture(QStringLiteral("wrong"));
    // The prompt answered by the keyboard: it opens on Disconnect, which Return presses.
    ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("wrongTargetDisconnect")); }));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitOnTheClock([&] { return !dialogOpen(window, QStringLiteral("wrongTargetPrompt")); }));
    // The wrong target stays a while: the screen meets it again and lets it go without asking.
    const QString quietly = QStringLiteral(">> Not reconnecting to Range 3: it cannot run this session's event");
    ASSERT_TRUE(waitOnTheClock([&] { return state.messageLog()->messages().contains(quietly); })) << log();
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("wrongTargetPrompt")));
    EXPECT_EQ(prompts.size(), 1);
    EXPECT_FALSE(link.isConnected());
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("scanDialog"))) << "no scan says that the answering address cannot be reached";

    wrong.stopListening();
    wrong.closeClients();
    ASSERT_TRUE(target.listen(QHostAddress(address), FakeTarget::kDefaultPort));
    EXPECT_LE(backWithin(clock->clock().nowMs()), RefusedTargets::kProbeIntervalMs + kConnectAllowanceMs)
        << "the right target is back at the wait's next probe";
    EXPECT_EQ(link.targetName(), QStringLiteral("Lane 7"));

    // A later drop of 28 s is recovered as any drop.
    target.stopListening();
    target.closeClients();
    ASSERT_TRUE(waitOnTheClock([&] { return !link.isConnected(); }));
    ASSERT_NO_FATAL_FAILURE(passTime(28'000));
    ASSERT_TRUE(target.listen(QHostAddress(address), FakeTarget::kDefaultPort));
    EXPECT_LE(backWithin(clock->clock().nowMs()), 10'000) << "and back within 10 s after a later drop";
    ASSERT_NO_FATAL_FAILURE(expectConnectedScreen(state, QStringLiteral("Lane 7"), QStringLiteral("LAN")));
    picture(QStringLiteral("back"));
    ASSERT_TRUE(target.waitForClient());
    target.sendShot(-1.0, 2.0);
    ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(book) == 2; })) << "the shot fired after the return";
}

// A 10 m air-rifle shooter starts a 40-shot match by the keyboard while her target is away and a
// Pro (25 m and 50 m) target answers at the direct access point. One "Incompatible Target" prompt
// opens, and Return on its Disconnect answers it. Then, for three minutes, the screen says that a
// wrong target is at the address and that it waits for the right one; no scan dialog opens; the
// wrong target is connected to at most once every 15 s and gets the ECHO request and nothing else
// (not the shooter's LED brightness). Her own target back at the address is taken at the next
// probe, gets her settings, and scores.
class WrongTargetRoadTest : public LinkRoadFixture
{
protected:
    // Anna Berg's 40-shot match (10 m air rifle) started by the keyboard while `wrong`, answering
    // with `echoFields` as `name`, is at the direct access point: its prompt open, the focus on its
    // Disconnect, the clock under the test's hand. Null when it did not get there.
    HomeScreenState *startWithTheWrongTarget(FakeTarget &wrong, const QByteArray &echoFields, const QByteArray &name)
    {
        if (!wrong.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort))
            return nullptr;
        wrong.answerIdentification(echoFields, name);
        storeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
        startOnTheVirtualClock();
        if (!start())
            return nullptr;
        HomeScreenState *state = startMatchByKeyboard(QStringLiteral("Anna Berg"), MatchMode::match40);
        if (!state || !waitUntil([&] { return dialogOpen(window, QStringLiteral("wrongTargetPrompt")); }, 30000))
            return nullptr;
        timeLapse.stop();
        picture(QStringLiteral("prompt"));
        if (!waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("wrongTargetDisconnect")); }))
            return nullptr;
        return state;
    }
};

TEST_F(WrongTargetRoadTest, AWrongTargetIsAskedAboutOnceGetsOnlyTheEchoAndTheRightOneIsTakenWhenBack)
{
    const QString ap = QString::fromLatin1(FakeTarget::kDefaultAddress);
    if (!inTestNetwork(ap))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("link-wrong-target");
    FakeTarget wrong;
    // When each connection to the wrong target came, on the virtual clock.
    QList<qint64> connectedAt;
    QObject::connect(&wrong, &FakeTarget::clientConnected, &wrong, [&] { connectedAt << clock->clock().nowMs(); });
    HomeScreenState *started = startWithTheWrongTarget(wrong, QByteArrayLiteral(R"("MODEL":2,"NAME":"Range 3","SN":"P-2201")"),
                                                       QByteArrayLiteral("Range 3"));
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    LinkSupervision &link = *state.linkSupervision();
    ConnectionMenus &menus = *connectionWing(state)->menus();
    auto log = [&] { return state.messageLog()->messages().join(u'\n').toStdString(); };
    // Prompts after the first, which is open now.
    QSignalSpy prompts(menus.wrongTarget(), &WrongTargetDialog::opened);
    QSignalSpy scans(connectionWing(state)->scanDialog(), &ScanDialogState::isOpenChanged);
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitOnTheClock([&] { return !dialogOpen(window, QStringLiteral("wrongTargetPrompt")); }));
    ASSERT_TRUE(waitOnTheClock([&] { return shownText(QStringLiteral("targetStatusText")) == QStringLiteral("WRONG TARGET"); }))
        << shownText(QStringLiteral("targetStatusText")).toStdString();
    EXPECT_EQ(shownText(QStringLiteral("targetStatusDetail")), QStringLiteral("Range 3 is at Direct AP. Waiting for the right target..."));

    const qint64 waitFrom = clock->clock().nowMs();
    const QString quietly = QStringLiteral(">> Not reconnecting to Range 3: it cannot run this session's event");
    ASSERT_NO_FATAL_FAILURE(passTime(180'000));
    EXPECT_EQ(prompts.size(), 0) << "asked once";
    EXPECT_EQ(scans.size(), 0) << "no scan dialog says that the address cannot be reached";
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(shownText(QStringLiteral("targetStatusText")), QStringLiteral("WRONG TARGET"));
    picture(QStringLiteral("waiting"));
    const qsizetype letGo = state.messageLog()->messages().count(quietly);
    EXPECT_GE(letGo, 180'000 / RefusedTargets::kProbeIntervalMs - 1) << log();
    ASSERT_GE(connectedAt.size(), 2);
    EXPECT_LE(connectedAt.size(), 1 + (clock->clock().nowMs() - waitFrom) / RefusedTargets::kProbeIntervalMs + 1);
    for (qsizetype i = 2; i < connectedAt.size(); ++i)
        EXPECT_GE(connectedAt[i] - connectedAt[i - 1], RefusedTargets::kProbeIntervalMs) << "connection " << i;
    QByteArray received = wrong.receivedBytes();
    const QByteArray echo = QByteArrayLiteral(R"({"ECHO":1})");
    EXPECT_EQ(received.count(echo), connectedAt.size());
    EXPECT_TRUE(received.replace(echo, QByteArray()).isEmpty()) << "the wrong target got more than the ECHO request: "
                                                                << received.constData();

    // Her own target back at the address, right after a probe met the wrong one.
    ASSERT_TRUE(waitOnTheClock([&] { return state.messageLog()->messages().count(quietly) > letGo; })) << log();
    wrong.stopListening();
    wrong.closeClients();
    FakeTarget own;
    ASSERT_TRUE(own.listen(QHostAddress(ap), FakeTarget::kDefaultPort));
    own.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    const qint64 backAt = clock->clock().nowMs();
    ASSERT_TRUE(waitOnTheClock([&] { return link.isConnected(); })) << log();
    EXPECT_LE(clock->clock().nowMs() - backAt, RefusedTargets::kProbeIntervalMs + kConnectAllowanceMs);
    ASSERT_NO_FATAL_FAILURE(expectConnectedScreen(state));
    EXPECT_EQ(shownText(QStringLiteral("targetStatusDetail")), QStringLiteral("<not shown>"));
    ASSERT_TRUE(own.waitForReceived(QByteArrayLiteral(R"({"LED_BRIGHT":75})"))) << "her settings go to her target";
    picture(QStringLiteral("back"));
    own.sendShot(1.0, -2.0);
    ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(*state.matchFlow()->book()) == 1; }));
    EXPECT_EQ(prompts.size(), 0);
}

// The same shooter's match with a Pro target of the next lane at the direct access point that
// fires as soon as a connection is accepted, before its ECHO reply. Its prompt answered, the screen
// waits for her target: over 75 s the wrong target is connected to at every probe, and not one of
// its shots is filed, shown or counted (each is dropped with a log line). Her own target back at
// the address fires the same way: its shot waits for its identification and is filed, and the
// stored session holds her shots alone.
TEST_F(WrongTargetRoadTest, AWrongTargetThatFiresAtEachConnectionHasNoShotFiledAndTheRightOnesEarlyShotIs)
{
    const QString ap = QString::fromLatin1(FakeTarget::kDefaultAddress);
    if (!inTestNetwork(ap))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("link-wrong-target-fires");
    const QByteArray shot = FakeTarget::shotMessage(3.1, -2.4);
    FakeTarget wrong;
    wrong.setGreeting(shot);
    QSignalSpy connections(&wrong, &FakeTarget::clientConnected);
    HomeScreenState *started = startWithTheWrongTarget(wrong, QByteArrayLiteral(R"("MODEL":2,"NAME":"Range 3","SN":"P-2201")"),
                                                       QByteArrayLiteral("Range 3"));
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    LinkSupervision &link = *state.linkSupervision();
    MatchFlow &flow = *state.matchFlow();
    auto log = [&] { return state.messageLog()->messages().join(u'\n').toStdString(); };
    auto dropped = [&] {
        qsizetype count = 0;
        for (const QString &line : state.messageLog()->messages())
            count += line.startsWith(QStringLiteral(">> SHOT DROPPED: 1 shot(s) not scored: ")) ? 1 : 0;
        return count;
    };
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitOnTheClock([&] { return !dialogOpen(window, QStringLiteral("wrongTargetPrompt")); }));
    ASSERT_TRUE(waitOnTheClock([&] { return shownText(QStringLiteral("targetStatusText")) == QStringLiteral("WRONG TARGET"); }));

    ASSERT_NO_FATAL_FAILURE(passTime(75'000));
    ASSERT_TRUE(waitOnTheClock([&] { return !link.connectionHandler()->isConnected(); }));
    EXPECT_GE(connections.size(), 1 + 75'000 / RefusedTargets::kProbeIntervalMs - 1) << log();
    EXPECT_EQ(dropped(), connections.size()) << "each connection's shot dropped with a log line\n" << log();
    EXPECT_EQ(shotsFiled(*flow.book()), 0) << log();
    EXPECT_EQ(flow.book()->shotsRemaining(), 40);
    EXPECT_EQ(shownText(QStringLiteral("targetStatusText")), QStringLiteral("WRONG TARGET"));
    picture(QStringLiteral("waiting"));

    wrong.stopListening();
    wrong.closeClients();
    FakeTarget own;
    ASSERT_TRUE(own.listen(QHostAddress(ap), FakeTarget::kDefaultPort));
    own.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    own.setGreeting(shot);
    ASSERT_TRUE(waitOnTheClock([&] { return link.isConnected(); })) << log();
    ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(*flow.book()) == 1; })) << "her target's early shot\n" << log();
    ASSERT_NO_FATAL_FAILURE(expectConnectedScreen(state));
    ASSERT_TRUE(own.waitForClient());
    own.sendShot(-1.0, 2.0);
    ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(*flow.book()) == 2; }));
    picture(QStringLiteral("back"));

    ASSERT_TRUE(waitOnTheClock([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }));
    const std::optional<Session> stored = runTask(root->database().sessions().getSessionById(flow.sessionId()));
    ASSERT_TRUE(stored.has_value());
    int storedShots = 0;
    for (const Series &series : stored->series)
        storedShots += int(series.shots.size() + series.sightingShots.size());
    EXPECT_EQ(storedShots, 2) << "her two shots and no other";
}

// The "Incompatible Target" prompt of "Lane 4 Pro" left open: the wrong target goes and her own
// comes back at the address. Once her target is taken the prompt has closed by itself, with no
// notice, and the screen is hers, by the keyboard too.
TEST_F(WrongTargetRoadTest, APromptLeftOpenClosesWithoutAWordWhenTheRightTargetIsTaken)
{
    const QString ap = QString::fromLatin1(FakeTarget::kDefaultAddress);
    if (!inTestNetwork(ap))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("link-wrong-target-prompt");
    FakeTarget wrong;
    HomeScreenState *started = startWithTheWrongTarget(wrong, QByteArrayLiteral(R"("MODEL":2,"NAME":"Lane 4 Pro")"),
                                                       QByteArrayLiteral("Lane 4 Pro"));
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    LinkSupervision &link = *state.linkSupervision();
    ConnectionMenus &menus = *connectionWing(state)->menus();
    auto log = [&] { return state.messageLog()->messages().join(u'\n').toStdString(); };
    QSignalSpy notices(&menus, &ConnectionMenus::noticeChanged);
    EXPECT_EQ(shownText(QStringLiteral("wrongTargetName")), QStringLiteral("Lane 4 Pro"));

    wrong.stopListening();
    wrong.closeClients();
    FakeTarget own;
    ASSERT_TRUE(own.listen(QHostAddress(ap), FakeTarget::kDefaultPort));
    own.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    ASSERT_TRUE(waitOnTheClock([&] { return link.isConnected(); })) << log();
    ASSERT_TRUE(waitOnTheClock([&] { return !dialogOpen(window, QStringLiteral("wrongTargetPrompt")); }))
        << "the prompt stands over the right target";
    EXPECT_FALSE(menus.wrongTarget()->isOpen());
    // Once it has gone from the window, the focus it held is on the status box, as after an answer.
    ASSERT_TRUE(waitUntil([&] {
        const QList<QObject *> prompts = allNamed(window, QStringLiteral("wrongTargetPrompt"));
        return std::none_of(prompts.begin(), prompts.end(), [](QObject *p) { return p->property("visible").toBool(); });
    }));
    EXPECT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("targetStatusBox")); }))
        << "the focus is on " << (window->activeFocusItem() ? window->activeFocusItem()->objectName().toStdString() : "nothing");
    picture(QStringLiteral("closed"));
    ASSERT_NO_FATAL_FAILURE(expectConnectedScreen(state));
    EXPECT_EQ(notices.size(), 0) << "nothing said about the target that went: " << menus.notice().toStdString();
    EXPECT_TRUE(link.isConnected()) << "nothing acted on the target that went";
}

// How late the slow targets below send their ECHO reply.
constexpr int kLateEchoMs = 12'000;

struct LateCase
{
    const char *name;
    const char *echoFields;
    bool refused;
};

// Anna Berg's 40-shot match (10 m air rifle) with a target at the direct access point that holds
// its ECHO reply 12 s and fires a shot every second while a connection is open. The screen shows
// the link connected at once, yet until the reply not one shot is filed. A Pro target of the next
// lane is refused at its reply, on the first connection and at the two probes of the wait after
// it: none of its shots is filed, counted or stored, each dropped with a log line, and while it is
// probed, its "Incompatible Target" prompt left open, the status box says "WRONG TARGET" all the
// time (the probe's link is never shown connected) and the prompt stays open, still asking, until
// she answers it. Her own target's shots are all filed at its reply, in the order they came.
class LateTargetRoadTest : public WrongTargetRoadTest, public ::testing::WithParamInterface<LateCase>
{
};

TEST_P(LateTargetRoadTest, ATargetThatSaysLateWhichItIsHasItsShotsFiledOnlyOnceItIsAccepted)
{
    const QString ap = QString::fromLatin1(FakeTarget::kDefaultAddress);
    if (!inTestNetwork(ap))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    const LateCase late = GetParam();
    picturePrefix = QStringLiteral("link-late-") + QString::fromLatin1(late.name);
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(ap), FakeTarget::kDefaultPort));
    target.answerIdentification(QByteArray(late.echoFields), QByteArrayLiteral("Range 3"));
    target.setEchoDelay(kLateEchoMs);
    qint64 upAt = -1; // the first connection, on the virtual clock
    QObject::connect(&target, &FakeTarget::clientConnected, &target, [&] {
        if (upAt < 0)
            upAt = clock->clock().nowMs();
    });
    storeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    startOnTheVirtualClock();
    ASSERT_TRUE(start());
    HomeScreenState *started = startMatchByKeyboard(QStringLiteral("Anna Berg"), MatchMode::match40);
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    LinkSupervision &link = *state.linkSupervision();
    MatchFlow &flow = *state.matchFlow();
    auto log = [&] { return state.messageLog()->messages().join(u'\n').toStdString(); };
    ASSERT_TRUE(waitUntil([&] { return upAt >= 0 && link.isConnected(); }));
    timeLapse.stop();
    // A shot a second, each a little right of the one before, while a connection is open.
    QList<double> fired;
    std::unique_ptr<TimerHandle> firing = Clock::instance().periodic(1000, [&] {
        if (target.clientCount() == 0)
            return;
        fired << -2.0 + 0.1 * fired.size();
        target.sendShot(fired.last(), 1.5);
    });

    // The reply still to come (unless the way to the screen took that long): the screen shows the
    // link, and the shots wait.
    const qint64 beforeReply = upAt + kLateEchoMs - 500;
    if (clock->clock().nowMs() < beforeReply) {
        ASSERT_NO_FATAL_FAILURE(passTime(beforeReply - clock->clock().nowMs()));
        EXPECT_TRUE(link.isConnected());
        EXPECT_FALSE(fired.isEmpty());
        EXPECT_EQ(shotsFiled(*flow.book()), 0) << "a shot filed before its target said which it is\n" << log();
    }

    if (late.refused) {
        ASSERT_TRUE(waitOnTheClock([&] { return dialogOpen(window, QStringLiteral("wrongTargetPrompt")); })) << log();
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("wrongTargetDisconnect")); }));
        ConnectionMenus &menus = *connectionWing(state)->menus();
        ConnectionControls &box = *menus.controls();
        ASSERT_TRUE(waitOnTheClock([&] { return box.boxState() == ConnectionControls::BoxState::WrongTarget; }));
        // Two probes of the wait while the prompt is left open, each link held until the reply
        // that lets it go: what the status box says on every change, and what the window shows
        // at every step of the clock.
        QStringList boxTexts;
        QObject::connect(&box, &ConnectionControls::boxChanged, &box, [&] { boxTexts << box.boxText(); });
        QSignalSpy shown(&link, &LinkSupervision::isConnectedChanged);
        QSignalSpy promptChanges(menus.wrongTarget(), &WrongTargetDialog::isOpenChanged);
        QSet<QString> statusShown;
        bool promptAlwaysShown = true;
        const QString quietly = QStringLiteral(">> Not reconnecting to Range 3: it cannot run this session's event");
        ASSERT_TRUE(waitOnTheClock([&] {
            statusShown << shownText(QStringLiteral("targetStatusText"));
            promptAlwaysShown = promptAlwaysShown && dialogOpen(window, QStringLiteral("wrongTargetPrompt"));
            return state.messageLog()->messages().count(quietly) == 2;
        })) << log();
        EXPECT_EQ(shown.size(), 0) << "a probe's link shown connected\n" << log();
        EXPECT_TRUE(std::all_of(boxTexts.begin(), boxTexts.end(), [](const QString &t) { return t == QStringLiteral("WRONG TARGET"); }))
            << boxTexts.join(QStringLiteral(", ")).toStdString();
        QStringList statusTexts(statusShown.begin(), statusShown.end());
        statusTexts.sort();
        EXPECT_EQ(statusTexts.join(QStringLiteral(", ")).toStdString(), "WRONG TARGET") << "the status box's texts while probed";
        EXPECT_EQ(promptChanges.size(), 0) << "the prompt closed (or was asked again) while its target was probed";
        EXPECT_TRUE(promptAlwaysShown);
        EXPECT_TRUE(menus.wrongTarget()->isOpen());
        EXPECT_EQ(shownText(QStringLiteral("wrongTargetName")).toStdString(), "Range 3");
        picture(QStringLiteral("probed-prompt-open"));
        ASSERT_TRUE(focusIsIn(window, QStringLiteral("wrongTargetDisconnect"))) << "the prompt keeps the keyboard";
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitOnTheClock([&] { return !dialogOpen(window, QStringLiteral("wrongTargetPrompt")); }));
        EXPECT_TRUE(menus.notice().isEmpty()) << "Disconnect says nothing: " << menus.notice().toStdString();
        firing.reset();
        ASSERT_TRUE(waitOnTheClock([&] { return !link.connectionHandler()->isConnected(); }));
        EXPECT_EQ(shotsFiled(*flow.book()), 0) << log();
        EXPECT_EQ(flow.book()->shotsRemaining(), 40);
        // Each shot read is dropped with its line; one fired as a link closes may go unread.
        const int dropped = shotsDropped(state.messageLog()->messages());
        EXPECT_LE(dropped, fired.size());
        EXPECT_GE(dropped, fired.size() - 3) << fired.size() << " fired\n" << log();
        EXPECT_EQ(shownText(QStringLiteral("targetStatusText")), QStringLiteral("WRONG TARGET"));
    } else {
        ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(*flow.book()) > 0; })) << log();
        ASSERT_NO_FATAL_FAILURE(passTime(3000));
        firing.reset();
        ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(*flow.book()) == fired.size(); })) << log();
        EXPECT_EQ(shotsDropped(state.messageLog()->messages()), 0) << log();
        const QList<Shot> &sighting = flow.book()->series().at(0).sightingShots;
        ASSERT_EQ(sighting.size(), fired.size());
        for (qsizetype i = 0; i < fired.size(); ++i)
            EXPECT_NEAR(sighting[i].x, fired[i], 1e-9) << "shot " << i;
    }

    ASSERT_TRUE(waitOnTheClock([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }));
    const std::optional<Session> stored = runTask(root->database().sessions().getSessionById(flow.sessionId()));
    ASSERT_TRUE(stored.has_value());
    int storedShots = 0;
    for (const Series &series : stored->series)
        storedShots += int(series.shots.size() + series.sightingShots.size());
    EXPECT_EQ(storedShots, late.refused ? 0 : int(fired.size()));
}

INSTANTIATE_TEST_SUITE_P(Targets, LateTargetRoadTest,
                         ::testing::Values(LateCase{"a_pro_target", R"("MODEL":2,"NAME":"Range 3","SN":"P-2201")", true},
                                           LateCase{"her_own_target", R"("MODEL":1,"NAME":"Range 3")", false}),
                         [](const ::testing::TestParamInfo<LateCase> &info) { return std::string(info.param.name); });

struct ReturnCase
{
    const char *name;
    bool answers;    // it sends its ECHO reply with its name
    int echoDelayMs; // that late
};

// A Pro target refused at the direct access point, its prompt answered; then her own target is
// back at the address and is taken at the wait's next probe, on its ECHO reply with its name,
// whether that comes at once or 12 s late (the screen holds the link until then). It fires, and
// 60 s on no "Connection Issue Detected" stands over her match: a target that answered is not said
// not to answer. A target that says nothing at all is taken 40 s after the probe's connect (taken
// to send no reply) and gets the dialog at once, 40 s after its connect as any target, and has its
// shot filed.
class ReturningAfterARefusalRoadTest : public WrongTargetRoadTest, public ::testing::WithParamInterface<ReturnCase>
{
};

TEST_P(ReturningAfterARefusalRoadTest, TheRightTargetTakenAfterARefusalIsSaidNotToAnswerOnlyWhenItDoesNot)
{
    const QString ap = QString::fromLatin1(FakeTarget::kDefaultAddress);
    if (!inTestNetwork(ap))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    const ReturnCase back = GetParam();
    FakeTarget wrong;
    HomeScreenState *started = startWithTheWrongTarget(wrong, QByteArrayLiteral(R"("MODEL":2,"NAME":"Range 3","SN":"P-2201")"),
                                                       QByteArrayLiteral("Range 3"));
    ASSERT_NE(started, nullptr);
    HomeScreenState &state = *started;
    LinkSupervision &link = *state.linkSupervision();
    SeriesBook &book = *state.matchFlow()->book();
    auto log = [&] { return state.messageLog()->messages().join(u'\n').toStdString(); };
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitOnTheClock([&] { return shownText(QStringLiteral("targetStatusText")) == QStringLiteral("WRONG TARGET"); }));

    wrong.stopListening();
    wrong.closeClients();
    FakeTarget own;
    ASSERT_TRUE(own.listen(QHostAddress(ap), FakeTarget::kDefaultPort));
    if (back.answers)
        own.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    own.setEchoDelay(back.echoDelayMs);
    // Whenever the dialog is raised, also for a moment (a line from the target closes it again).
    QSignalSpy raised(link.responseCheck(), &LinkResponseCheck::troubleshootingVisibleChanged);
    ASSERT_TRUE(waitOnTheClock([&] { return link.isConnected(); })) << log();
    const qint64 takenAt = clock->clock().nowMs();
    ASSERT_TRUE(own.waitForClient());
    // Held from the probe's connect until it said which it is, or until it is taken to send nothing.
    EXPECT_GE(takenAt - link.connectionHandler()->linkUpAtMs(), back.answers ? back.echoDelayMs : LinkIdentification::kUnansweredMs);

    if (back.answers) {
        own.sendShot(1.0, -2.0);
        ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(book) == 1; })) << log();
        ASSERT_NO_FATAL_FAILURE(passTime(takenAt + 60'000 - clock->clock().nowMs()));
        EXPECT_TRUE(link.responseCheck()->hasReceivedResponse());
        EXPECT_EQ(raised.size(), 0) << "Connection Issue Detected over a target that answered\n" << log();
        EXPECT_FALSE(dialogOpen(window, QStringLiteral("troubleshootingDialog")));
        ASSERT_NO_FATAL_FAILURE(expectConnectedScreen(state));
    } else {
        // Silent 40 s since its connect: said not to answer as it is taken. The time is read when
        // the screen raises the dialog; its opening runs on real time, with the clock standing.
        ASSERT_TRUE(waitOnTheClock([&] { return link.responseCheck()->troubleshootingVisible(); })) << log();
        EXPECT_LE(clock->clock().nowMs() - takenAt, kConnectAllowanceMs);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("troubleshootingDialog")); })) << log();
        own.sendShot(1.0, -2.0);
        ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(book) == 1; })) << "the shot of a target that never says which it is\n"
                                                                             << log();
        EXPECT_TRUE(waitOnTheClock([&] { return !dialogOpen(window, QStringLiteral("troubleshootingDialog")); }))
            << "the dialog stays over the score";
        EXPECT_TRUE(link.isConnected());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ReturningAfterARefusalRoadTest,
                         ::testing::Values(ReturnCase{"at_once", true, 0}, ReturnCase{"late", true, kLateEchoMs},
                                           ReturnCase{"never", false, 0}),
                         [](const ::testing::TestParamInfo<ReturnCase> &info) { return std::string(info.param.name); });

// A target that takes the connection and says nothing: forty seconds on, "Connection Issue
// Detected" stands over the screen. The target's next shot closes it, and the shot is filed.
using SilentTargetRoadTest = LinkRoadsTest;
TEST_F(SilentTargetRoadTest, TheTroubleshootingDialogClosesWhenTheTargetIsHeardAgain)
{
    const QString ap = QString::fromLatin1(FakeTarget::kDefaultAddress);
    if (!inTestNetwork(ap))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("link-silent-target");
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(ap), FakeTarget::kDefaultPort));
    startOnTheVirtualClock();
    ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
    HomeScreenState &state = *scoringState();
    ASSERT_TRUE(waitUntil([&] { return state.linkSupervision()->isConnected(); }));
    ASSERT_TRUE(target.waitForClient());
    timeLapse.stop();
    ASSERT_NO_FATAL_FAILURE(passTime(LinkSupervision::kNoResponseMs));
    ASSERT_TRUE(waitOnTheClock([&] { return dialogOpen(window, QStringLiteral("troubleshootingDialog")); }));
    picture(QStringLiteral("silent"));

    target.sendShot(1.0, -2.0);
    ASSERT_TRUE(waitOnTheClock([&] { return !dialogOpen(window, QStringLiteral("troubleshootingDialog")); }))
        << "the dialog stays over the score";
    ASSERT_TRUE(waitOnTheClock([&] { return shotsFiled(*state.matchFlow()->book()) == 1; }));
    EXPECT_TRUE(state.linkSupervision()->isConnected());
}
