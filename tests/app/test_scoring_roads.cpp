// The scoring screen's roads through the application as main() builds it (its composition root and
// start, the real window under Xvfb, the fake target on the target's own address in the test
// network), by the keyboard alone: a 25 m match started and run from the start dialog and the
// stage dialog, a sport pistol series at the rapid stage, the toolbar's audio button with the
// player's stored preferences, the bars and the review after a match, the three-positions prompt,
// the tools' long presses and the system sheet reopened as it closes.

#include "../scoring_screen/series_25m_road.h"
#include "fake_shot_series.h"
#include "fake_target.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "screen_audit.h"
#include "wait.h"

#include "announce/announcement_controls_state.h"
#include "app/application_start.h"
#include "core/app_logger.h"
#include "platform/termination_signals.h"
#include "announce/announcement_service.h"
#include "connection/connection_controls.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/settings_service.h"
#include "fake_shot_series.h"
#include "link/firmware_protocol_25m.h"
#include "maintenance/console/command_console_state.h"
#include "maintenance/operator_tools.h"
#include "match/finals_controller.h"
#include "match/match_flow.h"
#include "match/session_saver.h"
#include "review/review_texts.h"
#include "review/session_review_state.h"
#include "events_25m/events_25m.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "scoring_screen/finals_display.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/match_completion.h"
#include "scoring_screen/player_settings.h"
#include "scoring_screen/score_sheet.h"
#include "scoring_screen/screen_exit.h"
#include "scoring_screen/screen_layout.h"
#include "scoring_screen/screen_views.h"
#include "scoring_screen/scoring_header.h"
#include "scoring_screen/shot_info_card.h"
#include "events_25m/start_dialog_25m.h"
#include "events_25m/timer_25m.h"
#include "target/series_grid_model.h"
#include "database_test_access.h"
#include "debug_console_sink.h"
#include "rules/target_scorer.h"
#include "shell/running_match_review.h"

#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace quick_view;

namespace {

using series_25m_road::seriesHits;

class ScoringRoadsTest : public RunningApplicationTest
{
protected:
    // The time runs on the virtual clock: with the test's real time on the way to the screen,
    // under the test's hand while a series runs.
    void startOnTheVirtualClock()
    {
        clock.emplace(QDateTime::currentDateTime());
        QObject::connect(&timeLapse, &QTimer::timeout, &timeLapse, [this] { clock->clock().advance(10); });
        timeLapse.start(10);
    }

    // The fake 25 m target on the default address; the application started; the player's card,
    // the match selector's card of `mode` and "Start Match" by the keyboard; the screen connected.
    // The target is a 25 m and 50 m model (2) unless `model` says otherwise.
    HomeScreenState *openMatch(FakeTarget &target, const QString &playerName, MatchMode mode, int model = 2)
    {
        EXPECT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
        target.answerIdentification(QStringLiteral(R"("MODEL":%1,"NAME":"Lane 7")").arg(model).toLatin1(),
                                    QByteArrayLiteral("Lane 7"));
        target.play25mTarget();
        // Each step that did not come names itself.
        const auto failed = [](const char *step) -> HomeScreenState * {
            ADD_FAILURE() << "openMatch: " << step;
            return nullptr;
        };
        if (!start())
            return failed("the window");
        HomeScreenState *state = startMatchByKeyboard(playerName, mode);
        if (!state)
            return failed("the match selector's road to the scoring screen");
        if (!waitUntil([&] { return state->linkSupervision()->isConnected(); }) || !target.waitForClient())
            return failed("the connection");
        return state;
    }

    // A 25 m shooter's match of `mode` on the virtual clock, up to the EVENT command the screen
    // sends two seconds after connecting (`eventCommand`); the clock then stops for the test.
    HomeScreenState *open25m(FakeTarget &target, const Player &shooter, MatchMode mode, const QString &eventCommand)
    {
        startOnTheVirtualClock();
        HomeScreenState *state = openMatch(target, shooter.name, mode);
        if (!state || !state->events25m()->is25mSession())
            return nullptr;
        if (!waitUntil([&] { return commands(target).size() == 1; }))
            return nullptr;
        EXPECT_EQ(commands(target), QStringList{eventCommand}) << "the EVENT command";
        timeLapse.stop();
        return state;
    }

    // The 25 m commands the target received, in order, as compact text.
    static QStringList commands(const FakeTarget &target)
    {
        static const char *const keys[] = {"EVENT", "START_SERIES", "START_SIGHTING", "LOAD", "STOP", "COURSE_CHANGE",
                                           "STAGE_CHANGE"};
        QStringList out;
        for (const FakeTarget::Received &m : target.receivedMessages()) {
            const nlohmann::json object = nlohmann::json::parse(m.data.toStdString(), nullptr, false);
            for (const char *key : keys) {
                if (object.is_object() && object.contains(key)) {
                    out << QString::fromUtf8(m.data);
                    break;
                }
            }
        }
        return out;
    }

    // The timer section's START by the keyboard: Tab reaches it with its focus ring shown, Space
    // opens the start dialog with the focus on its START, whose label is `startLabel`.
    void openStartDialogByKeyboard(const QString &buttonText, const QString &startLabel)
    {
        ASSERT_TRUE(tabTo(window, QStringLiteral("start25mButton"), 150));
        QQuickItem *button = findShown(window, QStringLiteral("start25mButton"));
        EXPECT_EQ(button->property("text").toString(), buttonText);
        EXPECT_TRUE(button->property("focusShown").toBool()) << "the keyboard's focus is seen";
        press(window, Qt::Key_Space);
        ASSERT_NO_FATAL_FAILURE(waitForStartDialog(startLabel));
    }

    void waitForStartDialog(const QString &startLabel)
    {
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("startDialog25m")); })) << "the start dialog";
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("start25mConfirm")); }));
        QQuickItem *confirm = findShown(window, QStringLiteral("start25mConfirm"));
        EXPECT_EQ(confirm->property("text").toString(), startLabel);
        EXPECT_TRUE(confirm->property("focusShown").toBool());
    }

    // Return on the dialog's START: it closes, and the target hears the start commands.
    void confirmStart(FakeTarget &target, int commandsBefore, int commandsSent)
    {
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("startDialog25m")); }));
        ASSERT_TRUE(waitUntil([&] { return commands(target).size() >= commandsBefore + commandsSent; }))
            << commands(target).join(u' ').toStdString();
    }

    void runSeries(Events25m &e, int greenSeconds, int hitCount)
    {
        ASSERT_TRUE(series_25m_road::runSeries(clock->clock(), e, greenSeconds, hitCount));
    }

    void picturesAtThreeSizes(const QString &name)
    {
        for (const QSize size : {QSize(400, 800), QSize(1920, 1080), QSize(1280, 800)}) {
            window->resize(size);
            ASSERT_TRUE(waitUntil([&] { return window->contentItem()->size() == QSizeF(size); }));
            ASSERT_TRUE(nextFrame(window));
            picture(QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()));
        }
    }

    // A click where `name` is drawn, once it stands still.
    void clickOn(const QString &name)
    {
        QQuickItem *item = clickable(window, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // A 30-shot match of a 50 m event chosen on the match40 card: the phases before the match
    // skipped by the keyboard, the shots from the fake target (a three-positions match's prone
    // and standing begun from the position prompt and its Start Match), to its end on the 30th
    // shot with exactly its three series labelled `labels`; a 31st shot dropped; the certificate
    // of the match named `matchName`, out of 300. Pictures of the grid, the match-complete view
    // and the certificate at three sizes.
    void shootThirtyShotMatch(EventType event, const QString &name, const QStringList &labels, const QString &matchName)
    {
        if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
            GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
        picturePrefix = QStringLiteral("half-match-") + valueName(event);
        const Player shooter = storeShooter(QStringLiteral("half"), name, event);
        FakeTarget target;
        HomeScreenState *state = openMatch(target, shooter.name, MatchMode::match40);
        ASSERT_NE(state, nullptr);
        MatchFlow &flow = *state->matchFlow();
        PositionsDisplay &positions = *state->finals()->positions();
        ASSERT_EQ(flow.config().totalShots, 30);
        EXPECT_EQ(flow.book()->seriesCount(), 3);

        ASSERT_NO_FATAL_FAILURE(skipToMatch(flow));

        for (int i = 0; i < 30; ++i) {
            if (event == EventType::rifle3P50m && (i == 10 || i == 20)) {
                // The next position: its prompt, its sighting begun, then its match.
                ASSERT_TRUE(waitUntil([&] { return positions.promptVisible(); })) << "prompt before shot " << i + 1;
                ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("startSightingButton")));
                ASSERT_TRUE(waitUntil([&] { return positions.startMatchVisible(); }));
                ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("startMatchButton")));
                ASSERT_TRUE(waitUntil([&] { return !positions.startMatchVisible(); }));
            }
            const QPointF p = FakeShotSeries::matchShot(i);
            target.sendShot(p.x(), p.y());
            ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "match shot " << i + 1;
            if (i == 24) {
                ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("grid")));
            }
        }

        // The thirtieth shot filled the last series: the match is over.
        ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::complete; }));
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchCompleteOverlay")) != nullptr; }));
        EXPECT_EQ(flow.book()->shotsRemaining(), 0);
        EXPECT_EQ(flow.book()->seriesCount(), 3);
        EXPECT_EQ(flow.book()->currentSeriesIndex(), 2);
        const SeriesGridModel &grid = *state->scoreSheet()->grid();
        QStringList shown;
        for (int row = 0; row < grid.rowCount(); ++row)
            shown << grid.data(grid.index(row), SeriesGridModel::LabelRole).toString();
        EXPECT_EQ(shown, labels);
        ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("match-complete")));

        // A shot after the end is dropped as after any completed match.
        const int lines = state->messageLog()->count();
        const QPointF late = FakeShotSeries::matchShot(30);
        target.sendShot(late.x(), late.y());
        ASSERT_TRUE(waitUntil([&] {
            return state->messageLog()->messages().mid(lines).contains(QStringLiteral("Shot ignored - match is already complete"));
        }));
        EXPECT_EQ(flow.book()->matchShotsFired(), 30);
        EXPECT_EQ(flow.book()->shotsRemaining(), 0);
        EXPECT_FALSE(state->messageLog()->messages().contains(QStringLiteral("Error recording shot")));

        const Session stored = storedOnceSaved(flow);
        EXPECT_EQ(stored.status, QStringLiteral("complete"));
        EXPECT_EQ(stored.shotsRemaining, 0);
        ASSERT_EQ(stored.series.size(), 3);
        for (const Series &series : stored.series)
            EXPECT_EQ(series.shots.size(), 10);
        // The event's stored figures count the match as stored, its last shot included.
        const auto eventBest = [&] {
            const QList<SqlRow> rows = runTask(DatabaseTestAccess(root->database()).run([&](SqliteDb &db) {
                return db.query(QStringLiteral("SELECT bestScore, avgScore FROM player_events WHERE playerId = ? AND eventType = ?"),
                                {shooter.id, valueName(event)});
            }));
            return rows.isEmpty() ? std::pair(-1.0, -1.0)
                                  : std::pair(rows.first().value(QStringLiteral("bestScore")).toDouble(),
                                              rows.first().value(QStringLiteral("avgScore")).toDouble());
        };
        EXPECT_TRUE(waitUntil([&] { return eventBest() == std::pair(stored.totalDecimalScore, stored.totalDecimalScore); }))
            << eventBest().first << " for " << stored.totalDecimalScore;

        // The certificate, from the match-complete view's button.
        MatchCompletion &completion = *state->matchComplete();
        ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("continueToCertificateButton")));
        ASSERT_TRUE(waitUntil([&] { return completion.certificateOpen(); }));
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchCertificateScreen")) != nullptr; }));
        EXPECT_EQ(completion.certificateScoreText(), QStringLiteral("%1/300").arg(flow.book()->totalScore()));
        EXPECT_EQ(completion.certificateModeLabel(), matchName);
        ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("certificate")));

        // Back to the selector; the card's stored sessions: the finished match counts 30 of its
        // own 30 shots on its card and in its review.
        press(window, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !completion.certificateOpen(); }));
        state->changeMode();
        // The screen it came from keeps the keyboard until the selector's transition has ended.
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen")));
        ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::match40))));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("loadSessionsButton")));
        press(window, Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen")));
        ASSERT_TRUE(tabTo(window, QStringLiteral("sessionTabs")));
        press(window, Qt::Key_Right);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("viewDetailsButton")) != nullptr; }));
        QQuickItem *card = findShown(window, QStringLiteral("sessionCard_0"));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->property("shotsText").toString(), QStringLiteral("30/30"));
        // The list and the card name the match as its own card and certificate do.
        EXPECT_EQ(findShown(window, QStringLiteral("sessionListTitle"))->property("text").toString(),
                  matchName + QStringLiteral(" Sessions"));
        EXPECT_EQ(card->property("title").toString().section(QStringLiteral(" • "), 1, 1), matchName);
        ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("session-list")));
        ASSERT_TRUE(tabTo(window, QStringLiteral("viewDetailsButton")));
        press(window, Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionReviewScreen"), QStringLiteral("sessionResumeScreen")));
        const auto *review =
            qobject_cast<SessionReviewState *>(findShown(window, QStringLiteral("sessionReviewScreen"))->property("review").value<QObject *>());
        ASSERT_NE(review, nullptr);
        EXPECT_EQ(review->input().requiredShots, 30);
        QString shots;
        for (const QVariant &tile : review->scoreSummary()) {
            if (tile.toMap().value(QStringLiteral("label")) == QStringLiteral("Shots"))
                shots = tile.toMap().value(QStringLiteral("value")).toString();
        }
        EXPECT_EQ(shots, QStringLiteral("30/30"));
        ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("review")));
    }

    // Change Mode, then the match selector's card of `mode` by the keyboard; false (with the step
    // named) when a step did not come.
    bool toSelectorCard(HomeScreenState &state, MatchMode mode)
    {
        const auto failed = [](const char *step) {
            ADD_FAILURE() << "toSelectorCard: " << step;
            return false;
        };
        MatchFlow &flow = *state.matchFlow();
        if (!waitUntil([&] { return !flow.saver().isSaving(); }))
            return failed("the last save");
        state.changeMode();
        if (!waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr && !scoringState(); }))
            return failed("the match selector");
        if (!tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(mode))))
            return failed("the mode's card");
        press(window, Qt::Key_Space);
        return true;
    }

    // How a road waits for what it expects: in real time, or with a test's virtual clock moving.
    using Wait = std::function<bool(const std::function<bool()> &)>;
    static bool inRealTime(const std::function<bool()> &condition) { return waitUntil(condition); }

    // The fake 10 m target "Lane 7" (model 1) on the default address, and the time on a virtual
    // clock that the waits of `stepped` move on, 10 ms at a time, only while no work runs on
    // another thread: no save's time-out runs out while the database writes.
    void listenOnTheSteppedClock(FakeTarget &target)
    {
        ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 7")"), QByteArrayLiteral("Lane 7"));
        clock.emplace(QDateTime::currentDateTime());
    }
    Wait stepped()
    {
        return [this](const std::function<bool()> &condition) { return waitUntil(clock->clock(), 10, condition); };
    }

    // The fake 10 m target on the stepped clock, the application started, and the shooter's card
    // of `mode` and "Start Match" by the keyboard: the connected scoring screen, or null.
    HomeScreenState *startMatchOnTheSteppedClock(FakeTarget &target, const QString &playerName, MatchMode mode)
    {
        listenOnTheSteppedClock(target);
        if (HasFatalFailure() || !start() || !toModeCard(playerName, mode, stepped()))
            return nullptr;
        return openFromCard(target, QStringLiteral("startMatchButton"), stepped());
    }

    // The next of the test's shots (`fired` counts them) from the target, on the stepped clock:
    // true once the screen filed it and its save ended.
    bool shootAndSave(FakeTarget &target, MatchFlow &flow, int &fired)
    {
        const QPointF p = FakeShotSeries::matchShot(fired++);
        target.sendShot(p.x(), p.y());
        return stepped()([&] { return flow.book()->matchShotsFired() == fired && !flow.saver().isSaving(); });
    }

    // The shots the database holds of the flow's session.
    int storedShotsOf(const MatchFlow &flow)
    {
        const std::optional<Session> stored = runTask(root->database().sessions().getSessionById(flow.sessionId()));
        int count = 0;
        for (const Series &series : stored.value_or(Session()).series)
            count += int(series.shots.size());
        return count;
    }

    // From the player list by the keyboard: the player's card (no PIN asked), then the match
    // selector's card of `mode`; false when a step did not come.
    bool toModeCard(const QString &playerName, MatchMode mode, const Wait &wait = inRealTime)
    {
        const QString card = QStringLiteral("playerCard_") + playerName;
        if (!wait([&] { return findShown(window, card) != nullptr; }) || !tabTo(window, card))
            return false;
        press(window, Qt::Key_Return);
        if (!wait([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; })
            || !tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(mode))))
            return false;
        press(window, Qt::Key_Space);
        return true;
    }

    // The phases before the match skipped by the keyboard, up to the match's first shot.
    void skipToMatch(MatchFlow &flow, const Wait &wait = inRealTime)
    {
        while (flow.clock()->currentPhase() != MatchPhase::match) {
            const MatchPhase phase = flow.clock()->currentPhase();
            ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 150));
            press(window, Qt::Key_Space);
            ASSERT_TRUE(wait([&] { return flow.clock()->currentPhase() != phase; }));
        }
        ASSERT_TRUE(wait([&] { return !flow.clock()->isStopBreak(); }));
    }

    // From the selector's chosen card, `button` ("startMatchButton" or, past the stored sessions,
    // "resumeSessionButton") by the keyboard: the new scoring screen once it is connected, or null.
    HomeScreenState *openFromCard(FakeTarget &target, const QString &button, const Wait &wait = inRealTime)
    {
        // The stored sessions, unless they are already shown.
        if (button == QStringLiteral("resumeSessionButton") && !findShown(window, button)) {
            if (!wait([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; })
                || !tabTo(window, QStringLiteral("loadSessionsButton"))) {
                ADD_FAILURE() << "the stored sessions button";
                return nullptr;
            }
            press(window, Qt::Key_Return);
        }
        if (!wait([&] { return findShown(window, button) != nullptr; }) || !tabTo(window, button)) {
            ADD_FAILURE() << button.toStdString();
            return nullptr;
        }
        press(window, Qt::Key_Return);
        if (!wait([&] { return scoringState() != nullptr; }) || !linkReady(*scoringState(), target, wait)) {
            ADD_FAILURE() << "the scoring screen and its connection";
            return nullptr;
        }
        return scoringState();
    }

    // Change Mode, the card of `mode`, its stored sessions and "Resume Session" by the keyboard.
    HomeScreenState *resumeFromSessionList(HomeScreenState &state, FakeTarget &target, MatchMode mode)
    {
        return toSelectorCard(state, mode) ? openFromCard(target, QStringLiteral("resumeSessionButton")) : nullptr;
    }

    // Change Mode, the card of `mode` and "Start Match" by the keyboard.
    HomeScreenState *startAnotherMatch(HomeScreenState &state, FakeTarget &target, MatchMode mode)
    {
        return toSelectorCard(state, mode) ? openFromCard(target, QStringLiteral("startMatchButton")) : nullptr;
    }

    // The screen is connected and has identified the target, which a 50 m event needs before
    // the screen takes its shots.
    static bool linkReady(HomeScreenState &state, const FakeTarget &target, const Wait &wait = inRealTime)
    {
        return wait([&] {
            return state.linkSupervision()->isConnected() && target.clientCount() > 0
                   && state.linkSupervision()->connectionHandler()->deviceInfo().has_value();
        });
    }

    // The session as stored once the screen's saves are done (a resumed screen that has filed
    // nothing yet has its first change to store at the next autosave; it is not waited for).
    Session storedOnceSaved(MatchFlow &flow, bool afterAShot = true)
    {
        EXPECT_TRUE(waitUntil([&] { return !flow.saver().isSaving() && (!afterAShot || !flow.saver().hasUnsavedChanges()); }));
        const std::optional<Session> stored = runTask(root->database().sessions().getSessionById(flow.sessionId()));
        EXPECT_TRUE(stored.has_value());
        return stored.value_or(Session());
    }

    // A shot from the target, filed before the next (match or sighting, whichever the screen makes it).
    void fireOne(FakeTarget &target, MatchFlow &flow, int index)
    {
        const auto filed = [&] {
            int count = 0;
            for (const Series &series : flow.book()->series())
                count += int(series.shots.size() + series.sightingShots.size());
            return count;
        };
        const int before = filed();
        const QPointF p = FakeShotSeries::matchShot(index);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return filed() == before + 1; })) << "shot " << index;
    }

    // A three-positions match shot as the shooter goes on: a position's prompt answered with
    // Start Sighting, its sighting ended with Start Match, then the shot.
    void fireMatchShot(FakeTarget &target, HomeScreenState &state, int index)
    {
        PositionsDisplay &positions = *state.finals()->positions();
        if (positions.promptVisible())
            positions.startSighting();
        if (positions.startMatchVisible())
            positions.startMatch();
        const int before = state.matchFlow()->book()->matchShotsFired();
        ASSERT_NO_FATAL_FAILURE(fireOne(target, *state.matchFlow(), index));
        ASSERT_EQ(state.matchFlow()->book()->matchShotsFired(), before + 1) << "shot " << index << " was a sighting shot";
    }

    // A test that runs the application on the virtual clock makes it here: it outlives the
    // application, which the fixture's tear-down ends.
    std::optional<ScopedVirtualClock> clock;
    QTimer timeLapse;
};

} // namespace

// A 30-shot standard pistol match: the sighting and every series started from the start dialog,
// the two stage changes through the stage dialog, to the match's end; the wire carries the start
// commands, and the database holds the 30 shots, scored on the precision face.
TEST_F(ScoringRoadsTest, AStandardPistolMatchRunsFromTheStartDialogThroughItsStagesToItsEnd)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("standard-pistol");
    const Player sam = storeShooter(QStringLiteral("sam"), QStringLiteral("Sam Reyes"), EventType::standardPistol25m);
    FakeTarget target;
    HomeScreenState *state = open25m(target, sam, MatchMode::match40, R"({"EVENT":"STANDARD_25M","MODE":"MATCH30"})");
    ASSERT_NE(state, nullptr);
    Events25m &e = *state->events25m();
    MatchFlow &flow = *state->matchFlow();
    // The match is counted against the shots its six series of five hold.
    EXPECT_EQ(state->header()->shotsText(), QStringLiteral("Shots: 0/30"));

    // The sighting series: LOAD, then START_SIGHTING with the 150 s stage's time.
    target.queue25mHits({{4.0, -3.0}, {-6.0, 2.0}, {1.0, 1.0}});
    ASSERT_NO_FATAL_FAILURE(openStartDialogByKeyboard(QStringLiteral("SIGHT"), QStringLiteral("START SIGHT")));
    EXPECT_EQ(findShown(window, QStringLiteral("start25mTitle"))->property("text").toString(), QStringLiteral("Start Sighting"));
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("start-dialog")));
    ASSERT_NO_FATAL_FAILURE(confirmStart(target, 1, 2));
    EXPECT_EQ(commands(target).mid(1), (QStringList{R"({"LOAD":60})", R"({"START_SIGHTING":true,"TIME":150,"RED_TIME":7})"}));
    ASSERT_NO_FATAL_FAILURE(runSeries(e, 150, 3));
    ASSERT_TRUE(waitUntil([&] { return !flow.book()->series().isEmpty() && flow.book()->series()[0].sightingShots.size() == 3; }));
    EXPECT_EQ(e.timer()->series25m(), 1);

    // Six series: 150 s, 20 s and 10 s, two of each; the stage dialog between the stages.
    const int greens[] = {150, 150, 20, 20, 10, 10};
    const char *const stageChanges[] = {nullptr, R"({"STAGE_CHANGE":"20SEC"})", nullptr, R"({"STAGE_CHANGE":"10SEC"})"};
    double expectedTotal = 0.0;
    for (int series = 1; series <= 6; ++series) {
        SCOPED_TRACE("series " + std::to_string(series));
        const QString label = QStringLiteral("START S%1").arg(series);
        if (series == 3 || series == 5) {
            // The stage that ended: its dialog holds the focus on START of the next stage, which
            // opens the start dialog of the series.
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("stageTransitionDialog25m")); }));
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("transitionStart")); }));
            EXPECT_TRUE(findShown(window, QStringLiteral("transitionStart"))->property("focusShown").toBool());
            EXPECT_EQ(findShown(window, QStringLiteral("transitionTitle"))->property("text").toString(),
                      series == 3 ? QStringLiteral("150 Seconds Stage Complete") : QStringLiteral("20 Seconds Stage Complete"));
            EXPECT_EQ(findShown(window, QStringLiteral("nextStageName"))->property("text").toString(),
                      series == 3 ? QStringLiteral("20 Seconds") : QStringLiteral("10 Seconds"));
            if (series == 3) {
                ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("stage-dialog")));
            }
            press(window, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("stageTransitionDialog25m")); }));
            ASSERT_NO_FATAL_FAILURE(waitForStartDialog(label));
        } else {
            ASSERT_NO_FATAL_FAILURE(openStartDialogByKeyboard(QStringLiteral("S%1").arg(series), label));
        }
        EXPECT_EQ(findShown(window, QStringLiteral("start25mTitle"))->property("text").toString(),
                  QStringLiteral("Start Series %1").arg(series));
        target.queue25mHits(seriesHits(series));
        const int before = int(commands(target).size());
        ASSERT_NO_FATAL_FAILURE(confirmStart(target, before, 1));
        EXPECT_EQ(commands(target).at(before),
                  QStringLiteral(R"({"START_SERIES":true,"SERIES_NUM":%1,"RED_TIME":7,"GREEN_TIME":%2,"MODE":"SERIES"})")
                      .arg(series)
                      .arg(greens[series - 1]));
        ASSERT_NO_FATAL_FAILURE(runSeries(e, greens[series - 1], 5));
        for (const QPointF &hit : seriesHits(series))
            expectedTotal += FirmwareProtocol25m::calculateScore(hit.x(), hit.y());
        ASSERT_TRUE(waitUntil([&] { return state->header()->shotsText() == QStringLiteral("Shots: %1/30").arg(series * 5); }))
            << state->header()->shotsText().toStdString();
        if (series == 2 || series == 4) {
            ASSERT_TRUE(waitUntil([&] { return commands(target).size() == before + 2; }));
            EXPECT_EQ(commands(target).last(), QString::fromLatin1(stageChanges[series - 1]));
        }
    }

    // The match ends with its sixth series.
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::complete; }));
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::matchComplete);
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("stageTransitionDialog25m")));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchCompleteOverlay")) != nullptr; }));
    picture(QStringLiteral("complete"));

    const Session stored = storedOnceSaved(flow);
    EXPECT_EQ(stored.status, QStringLiteral("complete"));
    EXPECT_EQ(stored.shotsRemaining, 0);
    ASSERT_GE(stored.series.size(), 6);
    EXPECT_EQ(stored.series[0].sightingShots.size(), 3);
    double storedTotal = 0.0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("stored series " + std::to_string(i + 1));
        const QList<QPointF> hits = seriesHits(i + 1);
        ASSERT_EQ(stored.series[i].shots.size(), 5);
        for (int k = 0; k < 5; ++k) {
            const Shot &shot = stored.series[i].shots[k];
            EXPECT_DOUBLE_EQ(shot.x, hits[k].x());
            EXPECT_DOUBLE_EQ(shot.decimalScore, FirmwareProtocol25m::calculateScore(hits[k].x(), hits[k].y()));
            storedTotal += shot.decimalScore;
        }
    }
    EXPECT_NEAR(storedTotal, expectedTotal, 1e-6);
    EXPECT_NEAR(stored.totalDecimalScore, expectedTotal, 1e-6);
}

// A sport pistol practice: the start dialog's stage rows by the keyboard, the rapid stage chosen
// for the sighting; the series after it goes out as a 3-second cycle, and its hits are scored on
// the rapid-fire face.
TEST_F(ScoringRoadsTest, ASportPistolSeriesAtTheRapidStageIsACycleScoredOnTheRapidFireFace)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("sport-pistol");
    const Player kim = storeShooter(QStringLiteral("kim"), QStringLiteral("Kim Alder"), EventType::sportsPistol25m);
    FakeTarget target;
    HomeScreenState *state = open25m(target, kim, MatchMode::practice, R"({"EVENT":"SPORTS_25M","MODE":"PRACTICE"})");
    ASSERT_NE(state, nullptr);
    Events25m &e = *state->events25m();
    MatchFlow &flow = *state->matchFlow();

    // Escape cancels the dialog: nothing is started.
    ASSERT_NO_FATAL_FAILURE(openStartDialogByKeyboard(QStringLiteral("SIGHT"), QStringLiteral("START SIGHT")));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("startDialog25m")); }));
    EXPECT_EQ(commands(target).size(), 1) << "a cancelled dialog starts nothing";

    // In practice the dialog offers the timings: the rapid stage's row, chosen by the keyboard
    // for the sighting series, holds for the series after it.
    ASSERT_NO_FATAL_FAILURE(openStartDialogByKeyboard(QStringLiteral("SIGHT"), QStringLiteral("START SIGHT")));
    const QString rapidRow = QStringLiteral("stageRow") + QString::number(int(StageType25m::rapid3s));
    ASSERT_TRUE(tabTo(window, rapidRow, 20));
    EXPECT_TRUE(findShown(window, rapidRow)->property("visualFocus").toBool());
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, rapidRow)->property("selected").toBool(); }));
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("choice")));
    ASSERT_TRUE(tabTo(window, QStringLiteral("start25mConfirm"), 20));
    target.queue25mHits({{0.0, 10.0}, {5.0, 5.0}});
    ASSERT_NO_FATAL_FAILURE(confirmStart(target, 1, 1));
    EXPECT_EQ(commands(target).at(1), QStringLiteral(R"({"START_SIGHTING":true,"TIME":3,"RED_TIME":7})"));
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::rapid3s);
    ASSERT_NO_FATAL_FAILURE(runSeries(e, 3, 2));

    // The first series: a 3-second cycle.
    ASSERT_NO_FATAL_FAILURE(openStartDialogByKeyboard(QStringLiteral("S1"), QStringLiteral("START 3s")));
    const QList<QPointF> hits = {{0.0, 30.0}, {100.0, 0.0}, {0.0, -200.0}, {12.0, 5.0}, {250.0, 0.0}};
    target.queue25mHits(hits);
    ASSERT_NO_FATAL_FAILURE(confirmStart(target, 2, 1));
    EXPECT_EQ(commands(target).at(2), QStringLiteral(R"({"START_SERIES":true,"SERIES_NUM":1,"RED_TIME":7,"GREEN_TIME":3,"MODE":"CYCLE"})"));
    ASSERT_NO_FATAL_FAILURE(runSeries(e, 3, int(hits.size())));

    ASSERT_TRUE(waitUntil([&] { return !flow.book()->series().isEmpty() && flow.book()->series()[0].shots.size() == hits.size(); }));
    EXPECT_EQ(flow.book()->series()[0].sightingShots.size(), 2);
    const Session stored = storedOnceSaved(flow);
    ASSERT_FALSE(stored.series.isEmpty());
    ASSERT_EQ(stored.series[0].shots.size(), hits.size());
    const double rapidFace[] = {10.7, 8.6, 6.2, 10.9, 5.0};
    for (int k = 0; k < int(hits.size()); ++k)
        EXPECT_DOUBLE_EQ(stored.series[0].shots[k].decimalScore, rapidFace[k]) << "hit " << k;
}

// The toolbar's audio button by the keyboard: announcements off and on again, then the volume one
// step down; the announcer follows and the player's record holds the preferences.
TEST_F(ScoringRoadsTest, TheToolbarsAudioButtonSwitchesAnnouncementsAndStoresThePlayersPreferences)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("audio");
    const Player anna = storeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    FakeTarget target;
    HomeScreenState *state = openMatch(target, anna.name, MatchMode::match60, 1);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(waitUntil([&] { return state->playerSettings()->hasPlayer(); }));
    ASSERT_NE(state->playerSettings()->announcementControls(), nullptr);
    AnnouncementService &announcer = *state->playerSettings()->announcementControls()->service();
    ASSERT_TRUE(waitUntil([&] { return announcer.isEnabled(); })) << "the player's stored preferences";
    const auto storedPreferences = [&] {
        return runTask(root->database().players().getPlayerById(anna.id))->announcementPreferences;
    };

    // Shown beside the zoom at every size, inside the window.
    for (const QSize size : {QSize(400, 800), QSize(1920, 1080), QSize(1280, 800)}) {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return window->contentItem()->size() == QSizeF(size); }));
        // The scoring screen's push may still be sliding it in, and the bars follow the new size.
        ASSERT_TRUE(atRest(window));
        QQuickItem *button = findShown(window, QStringLiteral("announcementControls"));
        ASSERT_NE(button, nullptr) << size.width();
        const QRectF box = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        EXPECT_GE(box.left(), 0) << size.width();
        EXPECT_LE(box.right(), size.width()) << size.width();
        EXPECT_GT(box.width(), 0);
        picture(QStringLiteral("toolbar-%1x%2").arg(size.width()).arg(size.height()));
    }

    // Off, by the keyboard: the menu's switch has the focus when the menu opens.
    ASSERT_TRUE(tabTo(window, QStringLiteral("announcementControls"), 150));
    EXPECT_TRUE(findShown(window, QStringLiteral("announcementControls"))->property("visualFocus").toBool());
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("announcementMenu")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("enableSwitch"), 12));
    picture(QStringLiteral("menu"));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !announcer.isEnabled(); }));
    ASSERT_TRUE(waitUntil([&] { return !storedPreferences().isEnabled; })) << "stored off";
    EXPECT_EQ(state->playerSettings()->announcementControls()->iconName(), QStringLiteral("volume_off"));
    EXPECT_FALSE(state->playerSettings()->announcementControls()->voiceActive()) << "the icon shows the speaker off";

    // On again.
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return announcer.isEnabled(); }));
    ASSERT_TRUE(waitUntil([&] { return storedPreferences().isEnabled; })) << "stored on";
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("announcementMenu")); }));

    // The volume one step down, in a menu opened with announcements on.
    const double volume = announcer.volume();
    ASSERT_TRUE(tabTo(window, QStringLiteral("announcementControls"), 150));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("announcementMenu")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("volumeSlider"), 12));
    press(window, Qt::Key_Left);
    const double lowered = std::round((volume - 0.1) * 10) / 10;
    ASSERT_TRUE(waitUntil([&] { return std::abs(announcer.volume() - lowered) < 1e-9; })) << announcer.volume();
    ASSERT_TRUE(waitUntil([&] { return std::abs(storedPreferences().volume - lowered) < 1e-9; })) << "stored volume";
    EXPECT_TRUE(storedPreferences().isEnabled);
    EXPECT_NEAR(state->playerSettings()->currentPlayer()->announcementPreferences.volume, lowered, 1e-9);
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("announcementMenu")); }));
}

// The three-positions "Half Match" (3x10): one series a position, labelled K1, P1, S1; it ends on
// its thirtieth shot, and its certificate names it as its card does.
TEST_F(ScoringRoadsTest, AThreePositionsHalfMatchEndsOnItsThirtiethShotWithItsCertificate)
{
    ASSERT_NO_FATAL_FAILURE(shootThirtyShotMatch(EventType::rifle3P50m, QStringLiteral("Kim Lund"),
                                                 {QStringLiteral("K1"), QStringLiteral("P1"), QStringLiteral("S1")},
                                                 QStringLiteral("Half Match")));
}

// The free pistol "30 Shot Match": three series of ten; it ends on its thirtieth shot.
TEST_F(ScoringRoadsTest, AFreePistolThirtyShotMatchEndsOnItsThirtiethShotWithItsCertificate)
{
    ASSERT_NO_FATAL_FAILURE(shootThirtyShotMatch(EventType::freePistol50m, QStringLiteral("Ola Berg"),
                                                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                                 QStringLiteral("30 Shot Match")));
}

// A practice left after twelve shots and resumed from its card goes on where it stopped: its card
// shows the time its clock ran, the shot card counts its twelve shots, and the next shot is its
// thirteenth.
TEST_F(ScoringRoadsTest, AResumedPracticeGoesOnFromItsShotsAndItsClock)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("practice-resume");
    const Player shooter = storeShooter(QStringLiteral("pr"), QStringLiteral("Pia Roos"), EventType::rifleProne50m);
    FakeTarget target;
    startOnTheVirtualClock();
    HomeScreenState *state = openMatch(target, shooter.name, MatchMode::practice);
    ASSERT_NE(state, nullptr);
    MatchFlow *flow = state->matchFlow();
    // A 50 m shot counts once the target has said what it is.
    const auto identified = [&] { return state->linkSupervision()->targetName() == QStringLiteral("Lane 7"); };
    ASSERT_TRUE(waitUntil(identified));
    for (int i = 0; i < 12; ++i) {
        const QPointF p = FakeShotSeries::matchShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return flow->book()->matchShotsFired() == i + 1; })) << "shot " << i + 1;
    }
    EXPECT_EQ(state->shotCard()->counterText(), QStringLiteral("Shot 12/999"));
    timeLapse.stop();
    clock->clock().advance(60000);
    const int elapsed = flow->clock()->elapsedTime();
    ASSERT_GE(elapsed, 60);
    const QString clockText = flow->clock()->timerText();
    const QString sessionId = flow->sessionId();

    timeLapse.start(10);
    // The screen left behind may still stand when the resumed one is asked for: the resumed one
    // is another object.
    const QPointer<HomeScreenState> left(state);
    state->changeMode();
    // The scoring screen keeps the keyboard until the selector's transition has ended.
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen")));
    ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::practice))));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("loadSessionsButton")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen")));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("resumeSessionButton")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("sessionShots"))->property("text").toString(), QStringLiteral("12/999"));
    EXPECT_EQ(findShown(window, QStringLiteral("sessionRemaining"))->property("text").toString(), clockText);
    ASSERT_TRUE(tabTo(window, QStringLiteral("resumeSessionButton")));
    press(window, Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] {
        state = scoringState();
        return state && state != left && state->matchFlow()->sessionId() == sessionId;
    }));
    flow = state->matchFlow();
    // No shot on the card yet: its ready chip counts the twelve.
    EXPECT_FALSE(state->shotCard()->hasShot());
    EXPECT_EQ(state->shotCard()->readyChipText(), QStringLiteral("Shot 12/999"));
    ASSERT_TRUE(waitUntil(identified));
    EXPECT_GE(flow->clock()->elapsedTime(), elapsed);
    const QPointF p = FakeShotSeries::matchShot(12);
    target.sendShot(p.x(), p.y());
    ASSERT_TRUE(waitUntil([&] { return flow->book()->matchShotsFired() == 13; }));
    EXPECT_EQ(state->shotCard()->counterText(), QStringLiteral("Shot 13/999"));
    EXPECT_EQ(flow->book()->series()[1].shots.size(), 3);
    // Its review holds the two series shot in, not the empty ones the practice made ahead of its
    // shots: one series page beside the fixed pages.
    ASSERT_GT(flow->book()->series().size(), 2);
    const SessionReviewState review(reviewOfRunningMatch(*state));
    EXPECT_EQ(review.input().series.size(), 2);
    EXPECT_EQ(review.totalPages(), 4);
}

// A practice reset by the keyboard after its shots starts again from nothing on the screen too: the
// shot card shows its ready chip "Shot 0/999" without the last shot above it, and the shot details
// no place. A shot just left of the centre reads as the centre there, not "-0".
TEST_F(ScoringRoadsTest, AResetPracticeShowsNoLastShotOnTheCardOrInTheShotDetails)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("practice-reset");
    const Player shooter = storeShooter(QStringLiteral("rs"), QStringLiteral("Rita Sand"), EventType::rifleProne50m);
    FakeTarget target;
    HomeScreenState *state = openMatch(target, shooter.name, MatchMode::practice);
    ASSERT_NE(state, nullptr);
    MatchFlow *flow = state->matchFlow();
    ASSERT_TRUE(waitUntil([&] { return state->linkSupervision()->targetName() == QStringLiteral("Lane 7"); }));
    ASSERT_NO_FATAL_FAILURE(skipToMatch(*flow));
    const auto place = [&] {
        QQuickItem *value = findShown(window, QStringLiteral("statValueX,Y"));
        return value ? value->property("text").toString() : QString();
    };
    ShotInfoCard &card = *state->shotCard();
    target.sendShot(2.6, -1.2);
    ASSERT_TRUE(waitUntil([&] { return flow->book()->matchShotsFired() == 1; }));
    target.sendShot(-0.03, 0.02);
    ASSERT_TRUE(waitUntil([&] { return flow->book()->matchShotsFired() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !place().isEmpty(); })) << "the shot details' place line";
    EXPECT_EQ(place(), QStringLiteral("x=0, y=0"));
    EXPECT_EQ(card.positionText(), QStringLiteral("x=0, y=0"));
    EXPECT_EQ(card.counterText(), QStringLiteral("Shot 2/999"));
    picture(QStringLiteral("before"));

    ASSERT_TRUE(tabTo(window, QStringLiteral("resetButton")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("resetDialog")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("resetCancelButton")); }));
    press(window, Qt::Key_Tab);
    ASSERT_TRUE(focusIsIn(window, QStringLiteral("resetConfirmButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return flow->book()->matchShotsFired() == 0 && !dialogOpen(window, QStringLiteral("resetDialog")); }));
    EXPECT_FALSE(card.hasShot());
    EXPECT_TRUE(card.scoreText().isEmpty());
    EXPECT_TRUE(card.positionText().isEmpty());
    EXPECT_EQ(card.readyChipText(), QStringLiteral("Shot 0/999"));
    EXPECT_FALSE(state->layout()->hasLastShot());
    EXPECT_EQ(place(), QStringLiteral("x=-, y=-"));
    picture(QStringLiteral("after"));

    // The next shot is the card's again.
    target.sendShot(1.0, 1.0);
    ASSERT_TRUE(waitUntil([&] { return flow->book()->matchShotsFired() == 1; }));
    EXPECT_TRUE(card.hasShot());
    EXPECT_EQ(card.counterText(), QStringLiteral("Shot 1/999"));
}

// After a 40-shot match the bars are hidden; by the keyboard alone: the certificate, then Tab
// reaches the toolbar (the bars unfold for it, each control marked), Review opens its options on
// "Current Session", the arrows and Tab go between the two entries, and Return opens the review of
// the match just shot. Back on the screen: F11 goes into fullscreen and out, the "Full" control
// takes Space and Return, and Escape with the bars hidden asks "Exit Tarvex" as the frame's
// Escape does; Shift+Tab comes back into the folded bars at their end.
TEST_F(ScoringRoadsTest, AfterAMatchTheKeyboardReachesTheBarsTheViewsAndTheReviewOfThatMatch)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("after-match");
    const Player anna = storeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    FakeTarget target;
    HomeScreenState *state = openMatch(target, anna.name, MatchMode::match40, 1);
    ASSERT_NE(state, nullptr);
    MatchFlow &flow = *state->matchFlow();
    ScreenViews &views = *state->views();

    ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 150));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::match; }));
    constexpr int kShots = 40;
    for (int i = 0; i < kShots; ++i) {
        const QPointF p = FakeShotSeries::matchShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "match shot " << i;
    }
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::complete; }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("continueToCertificateButton")); }))
        << "the match-complete view opens on its button";
    press(window, Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("continueToCertificateButton"))) << "and keeps the keyboard";
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchCertificateScreen")));
    press(window, Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("homeScreen"), QStringLiteral("matchCertificateScreen")));
    ASSERT_TRUE(views.barsHidden()) << "the match hid the bars";
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("appBar")) == nullptr; }));
    picture(QStringLiteral("bars-hidden"));

    // Escape with the bars hidden: the exit question, which Escape closes again.
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("exitDialog")); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("exitDialog")); }));
    EXPECT_EQ(scoringState(), state);

    // Shift+Tab comes back into the folded bars at their end, the toolbar.
    ASSERT_TRUE(views.barsHidden());
    for (int i = 0; i < 150 && !focusIsIn(window, QStringLiteral("bars")); ++i)
        press(window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("toolbar"))) << focused(window)->objectName().toStdString();
    EXPECT_FALSE(views.barsHidden());

    // Folded again by the Focus control.
    ASSERT_TRUE(tabTo(window, QStringLiteral("focusCycleButtonSlot"), 150));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return views.view() == ScreenViews::View::BarsHidden; }));
    // Folded all the way: while they fold, the bars are still shown and in the Tab chain.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("appBar")) == nullptr; }));

    // The view as it shows comes first in the Tab chain: Shift+Tab from the Focus control goes
    // back into the score panel with the bars still folded.
    ASSERT_TRUE(activated(window));
    for (int i = 0; i < 30 && !focusIsIn(window, QStringLiteral("scorePanel")); ++i)
        press(window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("scorePanel"))) << describe(focused(window));
    EXPECT_TRUE(views.barsHidden()) << "the score panel is reached with the bars folded";

    // Tab goes on from there into the folded bars, which unfold; every control on the way shows
    // its focus ring.
    QStringList unmarked;
    QStringList passed;
    for (int i = 0; i < 150 && !focusIsIn(window, QStringLiteral("reviewTool")); ++i) {
        press(window, Qt::Key_Tab);
        unmarked << screen_audit::Scene(window).unmarkedFocus();
        if (focusIsIn(window, QStringLiteral("bars")))
            passed << focused(window)->objectName();
    }
    ASSERT_TRUE(focusIsIn(window, QStringLiteral("reviewTool"))) << "Tab never reached Review";
    EXPECT_EQ(passed, QStringList({QStringLiteral("modeButton"), QStringLiteral("appBarLogoArea"),
                                   QStringLiteral("connectionBadgeFrame"), QStringLiteral("themeToggleFrame"),
                                   QStringLiteral("helpButton"), QStringLiteral("exitButton"), QStringLiteral("zoomSlider"),
                                   QStringLiteral("autoZoomButton"), QStringLiteral("announcementControls"),
                                   QStringLiteral("systemTool"), QStringLiteral("ledTool"), QStringLiteral("paperTool"),
                                   QStringLiteral("trainingTool"), QStringLiteral("reviewTool")}))
        << "the bars' controls in order, the app bar's first: " << passed.join(u',').toStdString();
    EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(u'\n').toStdString();
    EXPECT_FALSE(views.barsHidden()) << "the bars unfolded for the keyboard";
    EXPECT_TRUE(findShown(window, QStringLiteral("reviewTool"))->property("visualFocus").toBool());
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("bars-by-tab")));

    // The review options: the focus on "Current Session", arrows and Tab move, Return chooses.
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("reviewOptionsSheet")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("currentSessionEntry")); }));
    EXPECT_TRUE(findShown(window, QStringLiteral("currentSessionEntry"))->property("visualFocus").toBool());
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("review-options")));
    press(window, Qt::Key_Down);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("performanceHistoryEntry")));
    press(window, Qt::Key_Up);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("currentSessionEntry")));
    press(window, Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("performanceHistoryEntry")));
    press(window, Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("currentSessionEntry"))) << "Tab stays in the sheet";
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionReviewScreen")) != nullptr; }));
    QObject *review = qvariant_cast<QObject *>(findShown(window, QStringLiteral("sessionReviewScreen"))->property("review"));
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->property("sessionId").toString(), flow.sessionId()) << "the review of the match just shot";
    picture(QStringLiteral("review"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return scoringState() == state && focusIsIn(window, QStringLiteral("homeScreen")); }));

    // Space on Performance History opens the player's history.
    ASSERT_TRUE(tabTo(window, QStringLiteral("reviewTool"), 150));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("currentSessionEntry")); }));
    press(window, Qt::Key_Down);
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("analysisDashboard")) != nullptr; }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return scoringState() == state && focusIsIn(window, QStringLiteral("homeScreen")); }));

    // F11 into fullscreen and back; from the bars-hidden view the "Full" control by Space.
    press(window, Qt::Key_F11);
    ASSERT_TRUE(waitUntil([&] { return views.isFullscreen() && window->visibility() == QWindow::FullScreen; }));
    press(window, Qt::Key_F11);
    ASSERT_TRUE(waitUntil([&] { return !views.isFullscreen() && views.view() == ScreenViews::View::Normal; }));
    ASSERT_TRUE(waitUntil([&] { return window->visibility() != QWindow::FullScreen && window->isActive(); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("focusCycleButtonSlot"), 150));
    EXPECT_TRUE(findShown(window, QStringLiteral("focusCycleButtonSlot"))->property("visualFocus").toBool());
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return views.view() == ScreenViews::View::BarsHidden; }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("focusCycleButtonSlot")); }));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return views.isFullscreen(); }));
    // The window's own full-screen first: the key goes to the window once it stands.
    ASSERT_TRUE(waitUntil([&] { return window->visibility() == QWindow::FullScreen; }));
    // The fullscreen view opens with the focus on its zoom slider, seen; Tab stays in the view.
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("fullscreenZoomSlider")); })) << describe(focused(window));
    EXPECT_TRUE(focused(window)->property("visualFocus").toBool());
    picture(QStringLiteral("fullscreen-focus"));
    press(window, Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("fullscreenView"))) << describe(focused(window));
    EXPECT_TRUE(views.isFullscreen());
    press(window, Qt::Key_F11);
    ASSERT_TRUE(waitUntil([&] { return !views.isFullscreen(); }));
    ASSERT_TRUE(waitUntil([&] { return window->visibility() != QWindow::FullScreen && window->isActive(); }));
}

// The three-positions prompt is modal: it opens with the focus on Start Sighting, Tab goes round
// its two buttons only, Space acts on the prompt and never behind it, the skip confirmation's
// Cancel brings the focus back, seen, to its Skip Sighting, and Start Sighting closes it and hands
// the focus on to Start Match.
TEST_F(ScoringRoadsTest, TheThreePositionsPromptKeepsTheKeyboardUntilItIsAnswered)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("3p-prompt");
    const Player anna = storeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::rifle3P50m);
    FakeTarget target;
    HomeScreenState *state = openMatch(target, anna.name, MatchMode::match60, 3);
    ASSERT_NE(state, nullptr);
    MatchFlow &flow = *state->matchFlow();
    PositionsDisplay &positions = *state->finals()->positions();
    ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 150));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::match; }));
    for (int i = 0; i < 20; ++i) {
        target.sendShot(1.2, -0.8);
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "kneeling shot " << i;
    }
    ASSERT_TRUE(waitUntil([&] { return positions.promptVisible(); }));

    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("startSightingButton")); }))
        << "the prompt opens on its default button";
    EXPECT_TRUE(findShown(window, QStringLiteral("startSightingButton"))->property("visualFocus").toBool());
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("open")));
    const bool decimal = state->matchFlow()->book()->showDecimalScores();
    for (int i = 0; i < 6; ++i) {
        press(window, Qt::Key_Tab);
        EXPECT_TRUE(focusIsIn(window, QStringLiteral("positionPrompt"))) << "Tab " << i;
    }
    press(window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("positionPrompt")));
    press(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("positionPrompt")));

    // Skip Sighting asks; Cancel leaves the prompt up with the focus back on Skip Sighting.
    ASSERT_TRUE(tabTo(window, QStringLiteral("skipSightingButton"), 3));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("skipSightingDialog")); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("skipSightingDialog")); }));
    EXPECT_TRUE(positions.promptVisible());
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("skipSightingButton")); }));
    EXPECT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("skipSightingButton"))->property("visualFocus").toBool(); }));
    press(window, Qt::Key_Tab);
    ASSERT_TRUE(focusIsIn(window, QStringLiteral("startSightingButton")));

    // Answered by Return in the bars-hidden view, the prompt hands the focus to Start Match, seen,
    // and Return starts the prone match.
    state->views()->hideBars();
    ASSERT_TRUE(waitUntil([&] { return state->views()->barsHidden(); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("startSightingButton")); }));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !positions.promptVisible(); }));
    EXPECT_TRUE(positions.startMatchVisible()) << "the prone sighting runs";
    EXPECT_EQ(state->matchFlow()->book()->showDecimalScores(), decimal) << "nothing behind the prompt took a key";
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("startMatchButton")); }));
    EXPECT_TRUE(findShown(window, QStringLiteral("startMatchButton"))->property("visualFocus").toBool());
    picture(QStringLiteral("start-match-focused"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !positions.startMatchVisible(); })) << "Return started the prone match";
}

// The long presses by the keyboard: Space held on System is its long press, and the console's
// access dialog follows ten seconds later, without the system sheet; Return held on LED asks for
// the developer tool's code at once, without the LED sheet; Return held ten seconds on the target
// status box asks for the connection settings' code; Space let go at once is each one's tap.
TEST_F(ScoringRoadsTest, AHeldSpaceOrReturnIsTheLongPressOfTheToolbarsTools)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("long-press");
    const Player anna = storeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    FakeTarget target;
    startOnTheVirtualClock();
    HomeScreenState *state = openMatch(target, anna.name, MatchMode::practice, 1);
    ASSERT_NE(state, nullptr);
    timeLapse.stop();
    QQuickItem *toolbar = findShown(window, QStringLiteral("operatorToolbar"));
    ASSERT_NE(toolbar, nullptr);
    QSignalSpy held(toolbar, SIGNAL(toolHeld(QString)));
    QSignalSpy pressed(toolbar, SIGNAL(toolPressed(QString)));
    const auto count = [](const QSignalSpy &spy, const char *tool) {
        return std::count_if(spy.begin(), spy.end(), [tool](const QList<QVariant> &args) { return args.at(0).toString() == QLatin1String(tool); });
    };

    ASSERT_TRUE(tabTo(window, QStringLiteral("systemTool"), 150));
    QTest::keyPress(window, Qt::Key_Space);
    // Held: the keyboard repeats the key while it is down.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QCoreApplication::sendEvent(window, &repeatUp);
        QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QCoreApplication::sendEvent(window, &repeatDown);
    }
    EXPECT_EQ(count(pressed, "systemTool"), 0) << "the key's repeats are no taps";
    ASSERT_TRUE(waitUntil([&] { return count(held, "systemTool") == 1; })) << "the held Space is the long press";
    QTest::keyRelease(window, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(pressed, "systemTool"), 0) << "a long press is no tap";
    clock->clock().advance(CommandConsoleState::kAccessDelayMs);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("consoleCodeDialog")); }));
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("systemSheet")));
    picture(QStringLiteral("console-code"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("consoleCodeDialog")) && noPopupMoving(window); }));

    ASSERT_TRUE(tabTo(window, QStringLiteral("ledTool"), 150));
    QTest::keyPress(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("devToolCodeDialog")); }))
        << "the held Return is the long press";
    QTest::keyRelease(window, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(pressed, "ledTool"), 0);
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("ledSheet")));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("devToolCodeDialog")) && noPopupMoving(window); }));

    // The target status box: Space let go at once is its tap, the quick menu; Return held ten
    // seconds is its long press, the connection settings' access code.
    ASSERT_TRUE(tabTo(window, QStringLiteral("targetStatusBox"), 150));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("connectionQuickMenu")); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("connectionQuickMenu")) && noPopupMoving(window); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("targetStatusBox"), 150));
    QTest::keyPress(window, Qt::Key_Return);
    clock->clock().advance(ConnectionControls::kLongPressMs);
    QTest::keyRelease(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("connectionAccessDialog")); }));
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("connectionQuickMenu")));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("connectionAccessDialog")) && noPopupMoving(window); }));

    ASSERT_TRUE(tabTo(window, QStringLiteral("systemTool"), 150));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("systemSheet")); }));
    EXPECT_EQ(count(pressed, "systemTool"), 1);
    EXPECT_EQ(count(held, "systemTool"), 1);
}

// The system sheet asked for again while it still slides away opens whole: its buttons are there
// and stay there once it stands.
TEST_F(ScoringRoadsTest, TheSystemSheetReopenedWhileItClosesOpensWhole)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("system-reopen");
    const Player anna = storeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    FakeTarget target;
    HomeScreenState *state = openMatch(target, anna.name, MatchMode::practice, 1);
    ASSERT_NE(state, nullptr);
    QObject *sheet = nullptr;
    for (QObject *object : allNamed(window, QStringLiteral("systemSheet")))
        sheet = object;
    ASSERT_NE(sheet, nullptr);

    ASSERT_TRUE(tabTo(window, QStringLiteral("systemTool"), 150));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
    ASSERT_NE(sheet->property("sheetState").value<QObject *>(), nullptr);
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(sheet->property("visible").toBool() && !sheet->property("opened").toBool()) << "still sliding away";
    QQuickItem *toolbar = findShown(window, QStringLiteral("operatorToolbar"));
    ASSERT_NE(toolbar, nullptr);
    auto *tools = qobject_cast<OperatorTools *>(toolbar->property("part").value<QObject *>());
    ASSERT_NE(tools, nullptr);
    tools->tap(QStringLiteral("systemTool"));
    ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool() && noPopupMoving(window); }));
    ASSERT_TRUE(nextFrame(window));
    ASSERT_TRUE(nextFrame(window));
    EXPECT_NE(sheet->property("sheetState").value<QObject *>(), nullptr) << "the sheet has its state";
    EXPECT_NE(findShown(window, QStringLiteral("system_Connection Check")), nullptr) << "the sheet shows its buttons";
    picture(QStringLiteral("reopened"));
}

// A three-positions match resumed from the session list goes on where it stopped, in the 60-shot
// match (20 shots a position, two series each) and the 30-shot Half Match (10 a position, one
// series each): the match is shot from the fake target, left by Change Mode at each moment below
// and resumed by the keyboard. After each resume the position panel stands where the match was,
// the next shot is stored where the live match would have stored it (read back from the
// database), and the match ends on its last shot.
TEST_F(ScoringRoadsTest, AThreePositionsMatchResumedFromTheSessionListGoesOnWhereItStopped)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    struct Stop
    {
        const char *name;
        int matchShots;     // match shots filed when the match is left
        int sighters;       // sighting shots of the opening or the position's sighting by then
        QString chip;       // the position chip after the resume
        QString chipCount;  // its count ("" when it shows none)
        bool prompt;        // the position's prompt is up
        bool startMatch;    // Start Match shows
        bool nextSighting;  // the next shot is a sighting shot
        int nextSeries;     // of this series
    };
    struct Format
    {
        MatchMode mode;
        int totalShots;
        QList<Stop> stops;
    };
    const QList<Format> formats = {
        {MatchMode::match60, 60,
         {{"in the opening sighting", 0, 2, "SIGHT", "", false, false, true, 0},
          {"inside kneeling", 15, 0, "K-M", "15/20", false, false, false, 1},
          {"on the change to prone", 20, 0, "P-S", "", true, false, true, 2},
          {"during the prone sighting", 20, 2, "P-S", "", false, true, true, 2},
          {"inside standing", 45, 0, "S-M", "5/20", false, false, false, 4}}},
        {MatchMode::match40, 30,
         {{"inside kneeling", 8, 0, "K-M", "8/10", false, false, false, 0},
          {"on the change to prone", 10, 0, "P-S", "", true, false, true, 1},
          {"during the prone sighting", 10, 2, "P-S", "", false, true, true, 1},
          {"on the change to standing", 20, 0, "S-S", "", true, false, true, 2},
          {"inside standing", 25, 0, "S-M", "5/10", false, false, false, 2}}},
    };
    picturePrefix = QStringLiteral("3p-resume");
    const Player shooter = storeShooter(QStringLiteral("kim"), QStringLiteral("Kim Lund"), EventType::rifle3P50m);
    FakeTarget target;
    HomeScreenState *state = openMatch(target, shooter.name, formats.first().mode, 3);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(linkReady(*state, target));
    int fired = 0;
    for (const Format &format : formats) {
        SCOPED_TRACE(textForm(format.mode).toStdString());
        if (format.mode != formats.first().mode) {
            state = startAnotherMatch(*state, target, format.mode);
            ASSERT_NE(state, nullptr);
        }
        ASSERT_EQ(state->matchFlow()->config().totalShots, format.totalShots);
        ASSERT_EQ(state->matchFlow()->clock()->currentPhase(), MatchPhase::sighting);
        const QString sessionId = state->matchFlow()->sessionId();

        for (const Stop &stop : format.stops) {
            SCOPED_TRACE(stop.name);
            MatchFlow *flow = state->matchFlow();
            // On to the stop as a shooter goes: the opening sighting skipped by the keyboard,
            // the match shots, then the sighting shots of the position that follows.
            if (stop.matchShots > 0 && flow->clock()->currentPhase() == MatchPhase::sighting) {
                ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 150));
                press(window, Qt::Key_Space);
                ASSERT_TRUE(waitUntil([&] { return flow->clock()->currentPhase() == MatchPhase::match; }));
                ASSERT_TRUE(waitUntil([&] { return !flow->clock()->isStopBreak(); }));
            }
            while (flow->book()->matchShotsFired() < stop.matchShots)
                ASSERT_NO_FATAL_FAILURE(fireMatchShot(target, *state, fired++));
            const auto sightersNow = [&] {
                return int(flow->book()->series().at(flow->book()->currentSeriesIndex()).sightingShots.size());
            };
            while (sightersNow() < stop.sighters) {
                if (state->finals()->positions()->promptVisible())
                    state->finals()->positions()->startSighting();
                ASSERT_NO_FATAL_FAILURE(fireOne(target, *flow, fired++));
            }
            ASSERT_EQ(flow->book()->matchShotsFired(), stop.matchShots);
            ASSERT_EQ(flow->sessionId(), sessionId);

            state = resumeFromSessionList(*state, target, format.mode);
            ASSERT_NE(state, nullptr);
            flow = state->matchFlow();
            ASSERT_EQ(flow->sessionId(), sessionId) << "the stored match is resumed";
            PositionsDisplay &positions = *state->finals()->positions();
            EXPECT_EQ(state->header()->shotsText(), QStringLiteral("Shots: %1/%2").arg(stop.matchShots).arg(format.totalShots));
            EXPECT_EQ(positions.chipLabel(), stop.chip);
            EXPECT_EQ(positions.chipShowsCount() ? positions.chipCountText() : QString(), stop.chipCount);
            EXPECT_EQ(positions.progressText(), QStringLiteral("%1 / %2 shots").arg(stop.matchShots).arg(format.totalShots));
            EXPECT_TRUE(waitUntil([&] { return positions.promptVisible() == stop.prompt; })) << "the prompt";
            EXPECT_EQ(positions.startMatchVisible(), stop.startMatch);
            EXPECT_EQ(state->shotCard()->readyChipText(),
                      QStringLiteral("Shot %1/%2").arg(stop.matchShots).arg(format.totalShots));
            if (format.mode == MatchMode::match40) {
                ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionResumeScreen")) == nullptr; }));
                ASSERT_TRUE(atRest(window));
                picture(QString::fromLatin1(stop.name).replace(u' ', u'-'));
            }

            // The next shot, read back from the database: one more shot, of the expected kind
            // in the expected series, and nothing else changed.
            const Session before = storedOnceSaved(*flow, false);
            ASSERT_NO_FATAL_FAILURE(fireOne(target, *flow, fired++));
            const Session after = storedOnceSaved(*flow);
            ASSERT_EQ(after.series.size(), before.series.size());
            for (int i = 0; i < after.series.size(); ++i) {
                const bool here = i == stop.nextSeries;
                EXPECT_EQ(after.series[i].shots.size(), before.series[i].shots.size() + (here && !stop.nextSighting ? 1 : 0))
                    << "match shots of series " << i;
                EXPECT_EQ(after.series[i].sightingShots.size(),
                          before.series[i].sightingShots.size() + (here && stop.nextSighting ? 1 : 0))
                    << "sighting shots of series " << i;
            }
            if (!stop.nextSighting) {
                EXPECT_EQ(after.shotsRemaining, format.totalShots - stop.matchShots - 1);
                EXPECT_EQ(positions.chipCountText().section(u'/', 0, 0).toInt(),
                          stop.chipCount.section(u'/', 0, 0).toInt() + 1);
                EXPECT_EQ(state->shotCard()->counterText(),
                          QStringLiteral("Shot %1/%2").arg(stop.matchShots + 1).arg(format.totalShots));
            }
        }

        // On to the end: the match completes on its last shot, with every series full.
        MatchFlow &flow = *state->matchFlow();
        while (flow.book()->matchShotsFired() < format.totalShots) {
            ASSERT_NE(flow.clock()->currentPhase(), MatchPhase::complete) << "ended early";
            ASSERT_NO_FATAL_FAILURE(fireMatchShot(target, *state, fired++));
        }
        ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::complete; }));
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchCompleteOverlay")) != nullptr; }));
        EXPECT_EQ(state->finals()->positions()->progressText(),
                  QStringLiteral("%1 / %1 shots").arg(format.totalShots));
        const Session stored = storedOnceSaved(flow);
        EXPECT_EQ(stored.status, QStringLiteral("complete"));
        EXPECT_EQ(stored.shotsRemaining, 0);
        ASSERT_EQ(stored.series.size(), format.totalShots / 10);
        for (const Series &series : stored.series)
            EXPECT_EQ(series.shots.size(), 10);
        if (format.mode == MatchMode::match40)
            picture(QStringLiteral("complete"));
    }
}

// A session is resumed as the event it was shot in after the player has gone over to another event
// (a three-positions Half Match under the 50 m free pistol, a 10 m air rifle match under the air
// pistol): the session list of the mode names its event, the resumed screen scores on its own
// face and keeps its positions, the review of the running match names its event, and the stored
// row keeps its event.
TEST_F(ScoringRoadsTest, ASessionResumesAsTheEventItWasShotInAfterThePlayerChangedEvent)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    struct Case
    {
        const char *id;
        const char *name;
        EventType shotIn;
        EventType now;     // the player's event at the resume
        int model;         // the target's model
        const char *card;  // the session card's match, with its event
        const char *chip;  // the position chip after the resume ("" when there is none)
    };
    const Case cases[] = {
        {"kim", "Kim Lund", EventType::rifle3P50m, EventType::freePistol50m, 2, "Half Match (R 50m 3P)", "K-M"},
        {"eva", "Eva Holm", EventType::airRifle10m, EventType::airPistol10m, 1, "40 Shot Match (AR 10m)", ""},
    };
    picturePrefix = QStringLiteral("event-resume");
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
    target.play25mTarget();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        target.answerIdentification(QStringLiteral(R"("MODEL":%1,"NAME":"Lane 7")").arg(c.model).toLatin1(),
                                    QByteArrayLiteral("Lane 7"));
        const Player shooter = storeShooter(QString::fromLatin1(c.id), QString::fromLatin1(c.name), c.shotIn);
        ASSERT_TRUE(start());
        HomeScreenState *state = startMatchByKeyboard(shooter.name, MatchMode::match40);
        ASSERT_NE(state, nullptr);
        ASSERT_TRUE(linkReady(*state, target));
        MatchFlow *flow = state->matchFlow();
        ASSERT_NO_FATAL_FAILURE(skipToMatch(*flow));
        for (int i = 0; i < 8; ++i)
            ASSERT_NO_FATAL_FAILURE(fireMatchShot(target, *state, i));
        const QString sessionId = flow->sessionId();
        const int totalShots = flow->config().totalShots;
        ASSERT_TRUE(toSelectorCard(*state, MatchMode::match40));
        stop();

        // The player goes over to another event.
        {
            DatabaseHelper database;
            runTask(DatabaseTestAccess(database).runWrite([id = shooter.id, now = valueName(c.now)](SqliteDb &db) {
                db.execute(QStringLiteral("UPDATE players SET eventType = ? WHERE id = ?"), {now, id});
                db.execute(QStringLiteral("UPDATE player_events SET eventType = ? WHERE playerId = ?"), {now, id});
            }));
        }
        ASSERT_TRUE(start());
        ASSERT_TRUE(toModeCard(shooter.name, MatchMode::match40));
        // The list of the player's event names the session's own event on its card.
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("loadSessionsButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionCard_0")) != nullptr; }));
        EXPECT_EQ(findShown(window, QStringLiteral("sessionCard_0"))->property("title").toString().section(QStringLiteral(" • "), 1, 1),
                  QString::fromLatin1(c.card));
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen")));
        ASSERT_TRUE(atRest(window));
        ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("%1-list").arg(QString::fromLatin1(c.id))));
        ASSERT_TRUE(tabTo(window, QStringLiteral("resumeSessionButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return (state = scoringState()) != nullptr; }));
        ASSERT_TRUE(linkReady(*state, target));
        flow = state->matchFlow();
        ASSERT_EQ(flow->sessionId(), sessionId);
        EXPECT_EQ(flow->sessionEvent(), c.shotIn);
        EXPECT_EQ(flow->config().totalShots, totalShots);
        const bool threePositions = c.shotIn == EventType::rifle3P50m;
        EXPECT_EQ(state->finals()->is3PEvent(), threePositions);
        if (threePositions) {
            EXPECT_EQ(state->finals()->positions()->chipLabel(), QString::fromLatin1(c.chip));
            EXPECT_EQ(state->finals()->positions()->chipCountText(), QStringLiteral("8/10"));
        }

        // Two shots scored on the session's face, not on the face of the player's event.
        const QPointF shots[] = {{5.3, 0.0}, {40.0, 0.0}};
        for (const QPointF &p : shots) {
            const int before = flow->book()->matchShotsFired();
            target.sendShot(p.x(), p.y());
            ASSERT_TRUE(waitUntil([&] { return flow->book()->matchShotsFired() == before + 1; }));
        }
        const Session stored = storedOnceSaved(*flow);
        EXPECT_EQ(stored.eventType, c.shotIn) << "the row keeps the session's event";
        ASSERT_FALSE(stored.series.isEmpty());
        ASSERT_EQ(stored.series[0].shots.size(), 10);
        for (int i = 0; i < 2; ++i) {
            const QPointF p = shots[i];
            const double own = scorePositionOnFace(scoringGeometry(faceForEvent(c.shotIn)), p.x(), p.y()).decimalScore;
            const double other = scorePositionOnFace(scoringGeometry(faceForEvent(c.now)), p.x(), p.y()).decimalScore;
            ASSERT_NE(own, other) << "the shot tells the faces apart";
            EXPECT_DOUBLE_EQ(stored.series[0].shots[8 + i].decimalScore, own) << "shot " << 9 + i;
        }
        const SessionReviewInput review = reviewOfRunningMatch(*state);
        EXPECT_EQ(review.eventType, c.shotIn);
        EXPECT_EQ(review.targetType, targetFamily(c.shotIn));
        ASSERT_TRUE(toSelectorCard(*state, MatchMode::match40));
        stop();
    }
}

// Every way out of the scoring screen (Exit, the window's close, Change Mode) waits for the
// session's save, which holds the clock as the shooter left it: a practice and a 40-shot match
// left 65 s after their last shot, with the clock running, resume running from the time their
// clock showed when they were left. The virtual clock moves only while no database work is under
// way, so the way out's own steps cost no more than a few tenths of a second.
TEST_F(ScoringRoadsTest, EveryWayOutKeepsTheClockAsTheShooterLeftIt)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    enum class Way { exit, windowClose, changeMode };
    struct Case
    {
        const char *name;
        Way way;
        MatchMode mode;
    };
    const Case cases[] = {
        {"Exit, practice", Way::exit, MatchMode::practice},
        {"the window's close, 40-shot match", Way::windowClose, MatchMode::match40},
        {"Change Mode, practice", Way::changeMode, MatchMode::practice},
        {"Change Mode, 40-shot match", Way::changeMode, MatchMode::match40},
    };
    const Player anna = storeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    FakeTarget target;
    ASSERT_NO_FATAL_FAILURE(listenOnTheSteppedClock(target));
    VirtualClock &time = clock->clock();
    const Wait stepping = stepped();
    // The screen's clock: the time it shows, counted up in practice and down in a match.
    const auto reading = [](MatchFlow &flow) {
        return flow.config().mode == MatchMode::practice ? flow.clock()->elapsedTime() : flow.clock()->remainingTime();
    };
    int fired = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(start());
        ASSERT_TRUE(toModeCard(anna.name, c.mode, stepping));
        HomeScreenState *state = openFromCard(target, QStringLiteral("startMatchButton"), stepping);
        ASSERT_NE(state, nullptr);
        MatchFlow *flow = state->matchFlow();
        ASSERT_NO_FATAL_FAILURE(skipToMatch(*flow, stepping));
        for (int i = 0; i < 3; ++i) {
            const QPointF p = FakeShotSeries::matchShot(fired++);
            target.sendShot(p.x(), p.y());
            ASSERT_TRUE(stepping([&] { return flow->book()->matchShotsFired() == i + 1; }));
        }
        ASSERT_TRUE(waitUntil([&] { return !flow->saver().isSaving() && !flow->saver().hasUnsavedChanges(); }));
        ASSERT_FALSE(flow->clock()->isPaused());
        advanceAfterWork(time, 65000);
        ASSERT_TRUE(realWorkDone());
        ASSERT_TRUE(waitUntil([&] { return !flow->saver().isSaving(); })) << "an autosave of the 65 s";
        const int left = reading(*flow);
        const QString sessionId = flow->sessionId();

        switch (c.way) {
        case Way::exit:
        case Way::windowClose: {
            QSignalSpy exit(state->screenExit(), &ScreenExit::exitRequested);
            if (c.way == Way::exit) {
                state->screenExit()->exitApplication();
            } else {
                window->close();
                EXPECT_TRUE(window->isVisible()) << "the window waits for the save";
            }
            ASSERT_TRUE(stepping([&] { return exit.size() == 1; }));
            // The quit that follows closes every window, and a window that refuses ends the quit.
            EXPECT_TRUE(window->close()) << "the window closes once the session is saved";
            stop();
            ASSERT_TRUE(start());
            ASSERT_TRUE(toModeCard(anna.name, c.mode, stepping));
            break;
        }
        case Way::changeMode:
            state->changeMode();
            ASSERT_TRUE(stepping([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr && !scoringState(); }));
            ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(c.mode))));
            press(window, Qt::Key_Space);
            break;
        }
        const std::optional<Session> stored = runTask(root->database().sessions().getSessionById(sessionId));
        ASSERT_TRUE(stored.has_value());
        EXPECT_FALSE(stored->isPaused) << "left running, stored running";
        EXPECT_LE(std::abs((c.mode == MatchMode::practice ? stored->elapsedTime : stored->remainingTime) - left), 1);

        state = openFromCard(target, QStringLiteral("resumeSessionButton"), stepping);
        ASSERT_NE(state, nullptr);
        flow = state->matchFlow();
        ASSERT_EQ(flow->sessionId(), sessionId);
        ASSERT_TRUE(stepping([&] { return flow->clock()->clockRunning(); }));
        EXPECT_FALSE(flow->clock()->isPaused()) << "resumed running";
        EXPECT_LE(std::abs(reading(*flow) - left), 1) << "left at " << left << ", resumed at " << reading(*flow);
        ASSERT_TRUE(waitUntil([&] { return !flow->saver().isSaving(); }));
        stop();
        fired = 0;
    }
}

// The disk fills up in the middle of a practice, through the application as main() builds it: the
// database file may grow no further, and SQLite answers as on a full disk ("database or disk is
// full"). The first save that fails puts "Shots are not being saved: the disk is full" on the
// scoring screen at once (and in the message log); the screen goes on filing shots while the
// database keeps what it held, and the mode change then promises no kept progress. With room
// again, and no further shot, the next try stores every shot the screen shows and the band goes.
TEST_F(ScoringRoadsTest, AFullDiskIsSaidOnTheScreenAtOnceAndTheShotsShownAreStoredOnceThereIsRoom)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("disk-full");
    const Player shooter = storeShooter(QStringLiteral("full"), QStringLiteral("Fia Lund"), EventType::airRifle10m);
    FakeTarget target;
    HomeScreenState *state = startMatchOnTheSteppedClock(target, shooter.name, MatchMode::practice);
    ASSERT_NE(state, nullptr);
    const Wait stepping = stepped();
    MatchFlow &flow = *state->matchFlow();
    SessionSaver &saver = flow.saver();
    int fired = 0;
    const auto shoot = [&] { return shootAndSave(target, flow, fired); };
    const auto storedShots = [&] { return storedShotsOf(flow); };
    const auto growth = [&](qint64 pages) {
        runTask(DatabaseTestAccess(root->database()).run([pages](SqliteDb &db) {
            db.execute(QStringLiteral("PRAGMA max_page_count = %1")
                           .arg(pages > 0 ? pages : db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
        }));
    };
    // The page shown stands whole in view, not part of a page off.
    const auto currentPageWhole = [&] {
        QQuickItem *pages = findShown(window, QStringLiteral("pageView"));
        auto *current = pages ? pages->property("currentItem").value<QQuickItem *>() : nullptr;
        return current && std::abs(current->x() - pages->property("contentX").toDouble()) < 0.5;
    };
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(shoot()) << "shot " << fired;
    ASSERT_EQ(storedShots(), 5);
    EXPECT_EQ(findShown(window, QStringLiteral("saveFailureBanner")), nullptr);

    // The file may not grow: the shots go on until one needs room it does not have.
    growth(0);
    while (!saver.isFailing() && fired < 400)
        ASSERT_TRUE(shoot()) << "shot " << fired;
    ASSERT_TRUE(saver.isFailing());
    QQuickItem *banner = findShown(window, QStringLiteral("saveFailureBanner"));
    ASSERT_NE(banner, nullptr) << "said at once";
    EXPECT_TRUE(stepping(currentPageWhole)) << "the band's room came from the face: the page shown stays whole";
    picture(QStringLiteral("at-once-1280x800"));
    EXPECT_EQ(findShown(window, QStringLiteral("saveFailureText"))->property("text").toString(),
              QStringLiteral("Shots are not being saved: the disk is full"));
    EXPECT_TRUE(state->messageLog()->messages().contains(QStringLiteral("Shots are not being saved: the disk is full")));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(shoot()) << "shot " << fired;
    EXPECT_TRUE(saver.isFailing());
    const int kept = storedShots();
    EXPECT_LT(kept, fired) << "the database holds fewer shots than the screen shows";
    EXPECT_EQ(state->shotCard()->counterText(), QStringLiteral("Shot %1/999").arg(fired));
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("failing")));

    // The mode change, by the keyboard: it says the saves fail and promises no kept progress. It
    // opens on Cancel, so a Return drops no shot.
    ASSERT_TRUE(tabTo(window, QStringLiteral("modeButton")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(stepping([&] { return dialogOpen(window, QStringLiteral("changeModeDialog")); }));
    ASSERT_TRUE(stepping([&] { return focusIsIn(window, QStringLiteral("changeModeCancelButton")); }));
    EXPECT_NE(findShown(window, QStringLiteral("changeModeSaveFailure")), nullptr);
    EXPECT_FALSE(findShown(window, QStringLiteral("changeModeText"))->property("text").toString().contains(QStringLiteral("preserved")));
    picture(QStringLiteral("change-mode-1280x800"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(stepping([&] { return !dialogOpen(window, QStringLiteral("changeModeDialog")); }));
    EXPECT_FALSE(state->modeChanging());
    EXPECT_EQ(storedShots(), kept);

    // The window's close asks as Exit does, with why the shots are not saved, on Cancel: Return
    // keeps the window and the match.
    QSignalSpy exit(state->screenExit(), &ScreenExit::exitRequested);
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(stepping([&] { return dialogOpen(window, QStringLiteral("exitDialog")) && focusIsIn(window, QStringLiteral("exitCancelButton")); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(findShown(window, QStringLiteral("exitSaveFailure"))->property("visible"), true);
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("close-asks")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(stepping([&] { return !dialogOpen(window, QStringLiteral("exitDialog")); }));
    EXPECT_FALSE(state->screenExit()->exiting());
    EXPECT_TRUE(exit.isEmpty());
    EXPECT_EQ(scoringState(), state);

    // Room again: no further shot, and the next try stores all of them.
    growth(1073741823);
    ASSERT_TRUE(stepping([&] { return !saver.isFailing() && !saver.isSaving(); }));
    EXPECT_EQ(storedShots(), fired);
    EXPECT_EQ(flow.book()->matchShotsFired(), fired);
    EXPECT_TRUE(stepping([&] { return findShown(window, QStringLiteral("saveFailureBanner")) == nullptr; }));
    EXPECT_TRUE(stepping(currentPageWhole));
    EXPECT_TRUE(state->messageLog()->messages().contains(QStringLiteral("Shots are saved again")));
    picture(QStringLiteral("saved-again-1280x800"));

    // Full once more, and SIGTERM as main() answers it: no question, one last save, and the
    // application ends; the log says how many shots shown the database does not hold.
    growth(0);
    while (!saver.isFailing() && fired < 800)
        ASSERT_TRUE(shoot()) << "shot " << fired;
    ASSERT_TRUE(shoot());
    const int lost = fired - storedShots();
    ASSERT_GT(lost, 0);
    TerminationSignals termination;
    ASSERT_TRUE(termination.isInstalled()) << "a SIGTERM would end the test";
    QObject::connect(&termination, &TerminationSignals::received, engine.get(),
                     [this](int signal) { endOnRequest(*engine, *root, signal); });
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(stepping([&] { return exit.size() == 1; }));
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("exitDialog"))) << "no one is there to answer";
    AppLogger::waitForPendingWrites();
    const QString log = readTextFile(AppLogger::appLogPath());
    EXPECT_TRUE(log.contains(QStringLiteral("Leaving the match with %1 shots shown on the screen not stored (Shots are not "
                                            "being saved: the disk is full)")
                                 .arg(lost)))
        << log.right(2000).toStdString();
    EXPECT_EQ(storedShots(), fired - lost);
    EXPECT_TRUE(window->close()) << "the quit's close goes through";
}

// The disk that holds the database and the logs fills up in the middle of a practice (a small
// file system of its own, filled to its last block): the saves fail, and so do the log's appends.
// The shooter leaves by Exit, which asks first: the count of the shots shown that the database
// does not hold is said on standard error, where it can be read while the disk is full. app.log
// keeps whole lines only, and once there is room the next start appends to a line of its own,
// after a line that says how many entries are missing and the error entries refused, that count
// among them.
TEST_F(ScoringRoadsTest, ShotsLeftUnstoredOnAFullDiskAreCountedOnStandardErrorAndTheLogStaysWhole)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    SmallDisk disk(homePath(), 64 * 1024 * 1024);
    if (!disk.ready())
        GTEST_SKIP() << disk.reason().toStdString();
    ASSERT_TRUE(QDir().mkpath(documentsPath()));
    picturePrefix = QStringLiteral("full-disk-exit");
    const Player shooter = storeShooter(QStringLiteral("exits"), QStringLiteral("Siri Falk"), EventType::airPistol10m);
    FakeTarget target;
    HomeScreenState *state = startMatchOnTheSteppedClock(target, shooter.name, MatchMode::practice);
    ASSERT_NE(state, nullptr);
    MatchFlow &flow = *state->matchFlow();
    int fired = 0;
    const auto shoot = [&] { return shootAndSave(target, flow, fired); };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(shoot()) << "shot " << fired;

    AppLogger::waitForPendingWrites();
    const qsizetype beforeFull = readTextFile(AppLogger::appLogPath()).size();
    std::optional<StandardErrorCapture> standardError(std::in_place);
    ASSERT_TRUE(disk.fill());
    while (!flow.saver().isFailing() && fired < 400)
        ASSERT_TRUE(shoot()) << "shot " << fired;
    ASSERT_TRUE(flow.saver().isFailing());
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(shoot()) << "shot " << fired;
    EXPECT_EQ(findShown(window, QStringLiteral("saveFailureText"))->property("text").toString(),
              QStringLiteral("Shots are not being saved: the disk is full"));
    const int lost = fired - storedShotsOf(flow);
    ASSERT_GT(lost, 0);

    // Exit by the keyboard: the question says why the shots are not saved; Tab to its Exit.
    QSignalSpy exit(state->screenExit(), &ScreenExit::exitRequested);
    ASSERT_TRUE(tabTo(window, QStringLiteral("exitButton"), 150));
    press(window, Qt::Key_Space);
    const Wait stepping = stepped();
    ASSERT_TRUE(stepping([&] { return dialogOpen(window, QStringLiteral("exitDialog")) && focusIsIn(window, QStringLiteral("exitCancelButton")); }));
    EXPECT_EQ(findShown(window, QStringLiteral("exitSaveFailure"))->property("visible"), true);
    picture(QStringLiteral("exit-asks"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("exitConfirmButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(stepping([&] { return exit.size() == 1; }));
    AppLogger::waitForPendingWrites();
    const QString said = standardError->text();
    standardError.reset();
    EXPECT_TRUE(said.contains(QStringLiteral("[HomeScreen] [ERROR] Leaving the match with %1 shots shown on the screen not "
                                             "stored (Shots are not being saved: the disk is full)\n")
                                  .arg(lost)))
        << said.right(3000).toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Tarvex: the log file %1 cannot be written (No space left on device)")
                                  .arg(AppLogger::appLogPath())))
        << said.right(3000).toStdString();
    // No entry begins anywhere but at the start of a line.
    const QRegularExpression cutLine(QStringLiteral("[^\\n]\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})? \\S+ \\["));
    const QString onTheFullDisk = readTextFile(AppLogger::appLogPath());
    EXPECT_TRUE(onTheFullDisk.endsWith(QLatin1Char('\n')));
    EXPECT_FALSE(cutLine.match(onTheFullDisk).hasMatch()) << cutLine.match(onTheFullDisk).captured().toStdString();
    EXPECT_TRUE(window->close());
    stop();

    // Room again, and the next start.
    disk.makeRoom();
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_") + shooter.name) != nullptr; }));
    AppLogger::waitForPendingWrites();
    const QString log = readTextFile(AppLogger::appLogPath());
    ASSERT_TRUE(log.startsWith(onTheFullDisk));
    // Entries were lost (standard error said so): the first entry written after them says how many.
    const QRegularExpression missing(QStringLiteral("(^|\n)\\S+ \\S+ \\[APP\\] \\[WARNING\\] \\d+ log entr(y|ies) could not be "
                                                    "written to this file \\(No space left on device\\) and (is|are) missing here\n"));
    EXPECT_TRUE(missing.match(log.mid(beforeFull)).hasMatch()) << log.mid(beforeFull).right(3000).toStdString();
    // The count of the shots not stored reaches the log as well, written late at this start.
    const QString late = log.mid(onTheFullDisk.size());
    const qsizetype leaving = late.indexOf(QStringLiteral("[HomeScreen] [ERROR] Leaving the match with %1 shots shown on the screen "
                                                          "not stored (Shots are not being saved: the disk is full)\n")
                                               .arg(lost));
    EXPECT_GE(leaving, 0) << late.left(3000).toStdString();
    EXPECT_LT(leaving, late.indexOf(QStringLiteral("[MAIN] [INFO] Application starting"))) << late.left(3000).toStdString();
    EXPECT_TRUE(log.mid(onTheFullDisk.size()).contains(QRegularExpression(QStringLiteral("(^|\n)\\S+ \\S+ \\[MAIN\\] \\[INFO\\] "
                                                                                         "Application starting\n"))))
        << log.mid(onTheFullDisk.size()).left(2000).toStdString();
    EXPECT_FALSE(cutLine.match(log).hasMatch()) << cutLine.match(log).captured().toStdString();
    stop();
}

// A match whose last shots meet a full disk: neither its shots nor its completion can be
// written. With room again the saver stores the session complete, and that brings the match into
// the player's totals, once: the player list shows its best score from then on.
TEST_F(ScoringRoadsTest, AMatchEndedOnAFullDiskReachesThePlayersTotalsOnceThereIsRoom)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("disk-full-end");
    const Player shooter = storeShooter(QStringLiteral("ends"), QStringLiteral("Ella Nord"), EventType::airRifle10m);
    {
        // One match before this one, of 50.0.
        DatabaseHelper database;
        runTask(DatabaseTestAccess(database).run([&](SqliteDb &db) {
            db.execute(QStringLiteral("UPDATE players SET totalSessions = 1, bestScore = 50.0, averageScore = 50.0 WHERE id = ?"),
                       {shooter.id});
        }));
    }
    FakeTarget target;
    HomeScreenState *state = startMatchOnTheSteppedClock(target, shooter.name, MatchMode::match40);
    ASSERT_NE(state, nullptr);
    const Wait stepping = stepped();
    const auto sql = [&](const QString &statement) {
        runTask(DatabaseTestAccess(root->database()).run([statement](SqliteDb &db) { db.exec(statement); }));
    };
    const auto totals = [&] {
        const QList<SqlRow> rows = runTask(DatabaseTestAccess(root->database()).run([&](SqliteDb &db) {
            return db.query(QStringLiteral("SELECT totalSessions, bestScore FROM players WHERE id = ?"), {shooter.id});
        }));
        return rows.isEmpty() ? std::pair(-1LL, -1.0)
                              : std::pair(rows.first().value(QStringLiteral("totalSessions")).toLongLong(),
                                          rows.first().value(QStringLiteral("bestScore")).toDouble());
    };
    MatchFlow &flow = *state->matchFlow();
    SessionSaver &saver = flow.saver();
    ASSERT_NO_FATAL_FAILURE(skipToMatch(flow, stepping));
    const int shots = flow.config().totalShots;
    int fired = 0;
    const auto shoot = [&] { return shootAndSave(target, flow, fired); };
    while (fired < shots - 2)
        ASSERT_TRUE(shoot()) << "shot " << fired;

    // The disk is full: no new shot and no change of the session's row reaches the file.
    sql(QStringLiteral("CREATE TEMP TRIGGER full_disk_shots BEFORE INSERT ON main.shots BEGIN "
                       "SELECT RAISE(ABORT, 'database or disk is full'); END"));
    sql(QStringLiteral("CREATE TEMP TRIGGER full_disk_sessions BEFORE UPDATE ON main.sessions BEGIN "
                       "SELECT RAISE(ABORT, 'database or disk is full'); END"));
    while (fired < shots)
        ASSERT_TRUE(shoot()) << "shot " << fired;
    ASSERT_TRUE(stepping([&] { return flow.clock()->currentPhase() == MatchPhase::complete; }));
    ASSERT_TRUE(saver.isFailing());
    EXPECT_EQ(totals(), std::pair(1LL, 50.0)) << "the completion could not be written";
    picture(QStringLiteral("ended-on-a-full-disk"));

    // Room again: the saver's next try stores the session complete, with the match in the totals.
    sql(QStringLiteral("DROP TRIGGER temp.full_disk_shots"));
    sql(QStringLiteral("DROP TRIGGER temp.full_disk_sessions"));
    ASSERT_TRUE(stepping([&] { return !saver.isFailing() && !saver.isSaving(); }));
    const Session stored = storedOnceSaved(flow);
    EXPECT_EQ(stored.status, QStringLiteral("complete"));
    ASSERT_GT(stored.totalDecimalScore, 50.0);
    EXPECT_EQ(totals(), std::pair(2LL, stored.totalDecimalScore));

    // Leaving the match saves it once more, and the next start's player list shows the best.
    state->changeMode();
    ASSERT_TRUE(stepping([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr && !scoringState(); }));
    stop();
    ASSERT_TRUE(start());
    const QString card = QStringLiteral("playerCard_") + shooter.name;
    ASSERT_TRUE(stepping([&] { return findShown(window, card) != nullptr; }));
    EXPECT_EQ(findShown(window, card)->property("bestScore").toString(),
              QStringLiteral("Best Score: ") + QString::number(stored.totalDecimalScore, 'f', 1));
    EXPECT_EQ(totals(), std::pair(2LL, stored.totalDecimalScore)) << "counted once";
    picture(QStringLiteral("player-list"));
}

// A practice and a 40-shot match of a 10 m shooter resume as they did: the next shot is a match
// shot of the series the stored shots lead to, and the 40-shot match ends on its 40th shot. (The
// 60-shot match's resume is ApplicationRoadsTest.AResumedMatchCountsItsShotsAndItsScoreAgainstTheWholeMatch.)
TEST_F(ScoringRoadsTest, APracticeAndAFortyShotMatchResumeAsTheyDid)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    const Player anna = storeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    FakeTarget target;
    HomeScreenState *state = openMatch(target, anna.name, MatchMode::practice, 1);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(linkReady(*state, target));
    struct Case
    {
        MatchMode mode;
        int filed;      // match shots before the match is left
        int nextSeries; // the series of the next shot
        int endsAt;     // the match's last shot (0: it runs on)
    };
    const Case cases[] = {{MatchMode::practice, 12, 1, 0}, {MatchMode::match40, 15, 1, 40}};
    int fired = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(textForm(c.mode).toStdString());
        if (c.mode != MatchMode::practice) {
            state = startAnotherMatch(*state, target, c.mode);
            ASSERT_NE(state, nullptr);
        }
        MatchFlow *flow = state->matchFlow();
        while (flow->clock()->currentPhase() != MatchPhase::match) {
            const MatchPhase phase = flow->clock()->currentPhase();
            ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 150));
            press(window, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return flow->clock()->currentPhase() != phase; }));
        }
        ASSERT_TRUE(waitUntil([&] { return !flow->clock()->isStopBreak(); }));
        for (int i = 0; i < c.filed; ++i)
            ASSERT_NO_FATAL_FAILURE(fireOne(target, *flow, fired++));
        ASSERT_EQ(flow->book()->matchShotsFired(), c.filed);
        const QString sessionId = flow->sessionId();

        state = resumeFromSessionList(*state, target, c.mode);
        ASSERT_NE(state, nullptr);
        flow = state->matchFlow();
        ASSERT_EQ(flow->sessionId(), sessionId);
        const Session before = storedOnceSaved(*flow, false);
        ASSERT_NO_FATAL_FAILURE(fireOne(target, *flow, fired++));
        const Session after = storedOnceSaved(*flow);
        ASSERT_GT(after.series.size(), c.nextSeries);
        EXPECT_EQ(after.series[c.nextSeries].shots.size(), before.series[c.nextSeries].shots.size() + 1);
        EXPECT_EQ(after.series[c.nextSeries].sightingShots.size(), before.series[c.nextSeries].sightingShots.size());
        EXPECT_EQ(flow->book()->matchShotsFired(), c.filed + 1);
        if (c.endsAt == 0)
            continue;
        while (flow->book()->matchShotsFired() < c.endsAt) {
            ASSERT_NE(flow->clock()->currentPhase(), MatchPhase::complete) << "ended early";
            ASSERT_NO_FATAL_FAILURE(fireOne(target, *flow, fired++));
        }
        ASSERT_TRUE(waitUntil([&] { return flow->clock()->currentPhase() == MatchPhase::complete; }));
        EXPECT_EQ(storedOnceSaved(*flow).status, QStringLiteral("complete"));
    }
}

// A centre-fire final by the keyboard: no 10 m final's sighting, skip, LOAD or breaks on the
// screen; a sighting series, then six series of five at its rapid stage from the start dialog,
// which names each series of the six and shows that stage alone (no practice timings), every hit
// filed, to its end on the thirtieth hit. A series more from the target is dropped, and the stored
// session holds the thirty shots with none remaining.
TEST_F(ScoringRoadsTest, ACentreFireFinalRunsItsOwnCourseAndEndsOnItsThirtiethHit)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("centre-fire-final");
    const Player lee = storeShooter(QStringLiteral("lee"), QStringLiteral("Lee Moss"), EventType::centreFire25m);
    FakeTarget target;
    HomeScreenState *state = open25m(target, lee, MatchMode::finals, R"({"EVENT":"CENTREFIRE_25M","MODE":"PRACTICE"})");
    ASSERT_NE(state, nullptr);
    Events25m &e = *state->events25m();
    MatchFlow &flow = *state->matchFlow();
    EXPECT_EQ(state->header()->shotsText(), QStringLiteral("Shots: 0/30"));
    EXPECT_EQ(state->finals()->finalsController(), nullptr);
    EXPECT_EQ(findShown(window, QStringLiteral("skipButtonSlot")), nullptr) << "no Skip Phase";
    EXPECT_EQ(findShown(window, QStringLiteral("finalsLine")), nullptr) << "no 10 m finals panel";
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::rapid3s);

    target.queue25mHits({{4.0, -3.0}, {-6.0, 2.0}});
    ASSERT_NO_FATAL_FAILURE(openStartDialogByKeyboard(QStringLiteral("SIGHT"), QStringLiteral("START SIGHT")));
    ASSERT_NO_FATAL_FAILURE(confirmStart(target, 1, 1));
    ASSERT_NO_FATAL_FAILURE(runSeries(e, 3, 2));

    double expectedTotal = 0.0;
    for (int series = 1; series <= 6; ++series) {
        SCOPED_TRACE("series " + std::to_string(series));
        ASSERT_NO_FATAL_FAILURE(openStartDialogByKeyboard(QStringLiteral("S%1").arg(series), QStringLiteral("START S%1").arg(series)));
        EXPECT_EQ(findShown(window, QStringLiteral("start25mTitle"))->property("text").toString(),
                  QStringLiteral("Start Series %1").arg(series));
        QQuickItem *seriesLine = findShown(window, QStringLiteral("summarySeriesLine"));
        ASSERT_NE(seriesLine, nullptr) << "the series named";
        EXPECT_EQ(seriesLine->property("text").toString(), QStringLiteral("Series %1 of 6").arg(series));
        for (const QString &row : {QStringLiteral("freeRow"), QStringLiteral("customRow"),
                                   QStringLiteral("stageRow") + QString::number(int(StageType25m::precision240s)),
                                   QStringLiteral("stageRow") + QString::number(int(StageType25m::rapid3s))})
            EXPECT_EQ(findShown(window, row), nullptr) << row.toStdString() << ": no timing to choose";
        EXPECT_EQ(e.startDialog()->summaryStageName(), QStringLiteral("Rapid (3s)"));
        if (series == 1) {
            ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("series-dialog")));
            ASSERT_TRUE(focusIsIn(window, QStringLiteral("start25mConfirm"))) << "the focus stays on START";
        }
        target.queue25mHits(seriesHits(series));
        const int before = int(commands(target).size());
        ASSERT_NO_FATAL_FAILURE(confirmStart(target, before, 1));
        EXPECT_EQ(commands(target).at(before),
                  QStringLiteral(R"({"START_SERIES":true,"SERIES_NUM":%1,"RED_TIME":7,"GREEN_TIME":3,"MODE":"CYCLE"})").arg(series));
        ASSERT_NO_FATAL_FAILURE(runSeries(e, 3, 5));
        for (const QPointF &hit : seriesHits(series))
            expectedTotal += FirmwareProtocol25m::calculateScore(hit.x(), hit.y());
        EXPECT_EQ(flow.book()->matchShotsFired(), 5 * series) << "every hit of the series is filed";
        if (series == 3) {
            ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("course")));
        }
    }
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::complete; }));
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::matchComplete);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchCompleteOverlay")) != nullptr; }));
    EXPECT_EQ(state->header()->shotsText(), QStringLiteral("Shots: 30/30"));
    ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("complete")));

    // The target runs a seventh series all the same: its hits are dropped.
    const int lines = state->messageLog()->count();
    for (const QPointF &hit : seriesHits(7))
        target.send(FakeTarget::shot25mMessage(1, hit.x(), hit.y()));
    ASSERT_TRUE(waitUntil([&] {
        return state->messageLog()->messages().mid(lines).count(QStringLiteral("Shot ignored - match is already complete")) == 5;
    }));
    EXPECT_EQ(state->header()->shotsText(), QStringLiteral("Shots: 30/30"));

    const Session stored = storedOnceSaved(flow);
    EXPECT_EQ(stored.status, QStringLiteral("complete"));
    EXPECT_EQ(stored.shotsRemaining, 0);
    ASSERT_EQ(stored.series.size(), 6);
    for (const Series &series : stored.series)
        EXPECT_EQ(series.shots.size(), 5);
    EXPECT_EQ(stored.series[0].sightingShots.size(), 2);
    EXPECT_NEAR(stored.totalDecimalScore, expectedTotal, 1e-6);
}

// A 10 m final left and resumed from the session list at four moments (during series 1, in the
// break after it, in the stage break and between the two shots of an elimination series) goes on
// each time in the series and at the shot where it stopped, its clock showing the saved seconds
// from the moment the screen shows: LOAD, START 10 s later, and no series holds more than its own.
// Its card in the session list shows those same seconds as its remaining time.
TEST_F(ScoringRoadsTest, AFinalResumedAtAnyMomentGoesOnInItsSeriesAtItsShot)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("resumed-final");
    const Player anna = storeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    FakeTarget target;
    ASSERT_NO_FATAL_FAILURE(listenOnTheSteppedClock(target));
    VirtualClock &time = clock->clock();
    const Wait stepping = stepped();
    ASSERT_TRUE(start());
    ASSERT_TRUE(toModeCard(anna.name, MatchMode::finals, stepping));
    HomeScreenState *state = openFromCard(target, QStringLiteral("startMatchButton"), stepping);
    ASSERT_NE(state, nullptr);

    // Time passes in steps the link lives through: the target's status reaches the screen between them.
    const auto pass = [&](int seconds) {
        for (int left = seconds; left > 0; left -= 10) {
            const int lines = state->messageLog()->count();
            target.send(FakeTarget::statusMessage("READY"));
            ASSERT_TRUE(waitUntil([&] { return state->messageLog()->count() > lines; }));
            advanceAfterWork(time, 1000 * std::min(left, 10));
        }
    };
    int fired = 0;
    const auto fire = [&](int count) {
        MatchFlow &flow = *state->matchFlow();
        for (int i = 0; i < count; ++i) {
            const int before = flow.book()->matchShotsFired();
            const QPointF p = FakeShotSeries::matchShot(fired++);
            target.sendShot(p.x(), p.y());
            ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == before + 1; })) << "shot " << fired;
        }
    };
    // Change Mode, the finals card, its stored sessions and Resume Session by the keyboard; the
    // resumed final is where the stored shots left it, with the stored seconds on its clock.
    const auto leaveAndResume = [&](int series, int shots, const QString &line, const QString &moment) {
        MatchFlow *flow = state->matchFlow();
        ASSERT_TRUE(waitUntil([&] { return !flow->saver().isSaving() && !flow->saver().hasUnsavedChanges(); }));
        const QString sessionId = flow->sessionId();
        state->changeMode();
        ASSERT_TRUE(stepping([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr && !scoringState(); }));
        const std::optional<QVariantMap> saved = runTask(root->database().sessions().loadFinalsState(sessionId));
        ASSERT_TRUE(saved.has_value());
        const int seconds = saved->value(QStringLiteral("timeLimit")).toInt();
        const std::optional<Session> row = runTask(root->database().sessions().getSessionById(sessionId));
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->remainingTime, seconds) << "one remaining time in the session and its finals state";
        ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::finals))));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(stepping([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("loadSessionsButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(stepping([&] { return findShown(window, QStringLiteral("sessionRemaining")) != nullptr; }));
        EXPECT_EQ(findShown(window, QStringLiteral("sessionRemaining"))->property("text").toString(),
                  ReviewTexts::remainingTime(seconds))
            << "the card shows the time the resume gives";
        if (moment == QStringLiteral("in-the-break")) {
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen"), QStringLiteral("matchSelectorScreen")));
            ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(QStringLiteral("session-card-") + moment));
        }
        // What the resumed final says: never the opening sighting's command first.
        QStringList said;
        struct Sink
        {
            explicit Sink(QStringList &lines)
            {
                setDebugConsoleSink([&lines](const QString &line) {
                    if (line.contains(QStringLiteral("Announced message: ")))
                        lines << line.section(QStringLiteral("Announced message: "), 1);
                });
            }
            ~Sink() { setDebugConsoleSink({}); }
        } sink(said);
        state = openFromCard(target, QStringLiteral("resumeSessionButton"), stepping);
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state->matchFlow()->sessionId(), sessionId);
        FinalsController *final = state->finals()->finalsController();
        ASSERT_NE(final, nullptr);
        ASSERT_TRUE(waitUntil([&] { return final->hasEnteredPhase(); }));
        handleEvents();
        EXPECT_FALSE(said.contains(QStringLiteral("5 minute sighting time... START"))) << said.join(u'|').toStdString();
        EXPECT_TRUE(said.contains(final->currentPhase() == FinalsPhase::firstStage ? QStringLiteral("First stage competition")
                                                                                   : QStringLiteral("Second stage competition begins")))
            << said.join(u'|').toStdString();
        EXPECT_EQ(final->seriesIndex(), series);
        EXPECT_EQ(final->shotsInCurrentSeries(), shots);
        EXPECT_TRUE(final->isLoadCommand() || final->isStartPending()) << "LOAD, and START to come";
        EXPECT_EQ(state->finals()->finalsDisplay()->finalsLine(), line);
        EXPECT_EQ(state->matchFlow()->clock()->remainingTime(), seconds) << "the saved seconds from the start";
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("homeScreen"), QStringLiteral("sessionResumeScreen")));
        ASSERT_NO_FATAL_FAILURE(picturesAtThreeSizes(moment));
        pass(10);
        ASSERT_TRUE(final->isFireCommand()) << "START";
        EXPECT_EQ(state->matchFlow()->clock()->remainingTime(), seconds);
    };

    // The sighting skipped by the keyboard; series 1 starts 10 s after its LOAD.
    ASSERT_TRUE(tabTo(window, QStringLiteral("skipButtonSlot"), 150));
    press(window, Qt::Key_Space);
    FinalsController *final = state->finals()->finalsController();
    ASSERT_TRUE(waitUntil([&] { return final->currentPhase() == FinalsPhase::firstStage; }));
    pass(10);
    ASSERT_TRUE(final->isFireCommand());
    ASSERT_NO_FATAL_FAILURE(fire(3));
    pass(20);

    ASSERT_NO_FATAL_FAILURE(leaveAndResume(0, 3, QStringLiteral("Series 1"), QStringLiteral("in-series-1")));
    ASSERT_NO_FATAL_FAILURE(fire(2));
    final = state->finals()->finalsController();
    ASSERT_TRUE(final->isBreak()) << "series 1 is full: its break";
    EXPECT_EQ(state->finals()->finalsDisplay()->finalsInfo(), QStringLiteral("Break before Series 2"));
    pass(20);

    ASSERT_NO_FATAL_FAILURE(leaveAndResume(1, 0, QStringLiteral("Series 2"), QStringLiteral("in-the-break")));
    EXPECT_EQ(state->matchFlow()->clock()->remainingTime(), 250) << "series 2's whole time";
    ASSERT_NO_FATAL_FAILURE(fire(5));
    final = state->finals()->finalsController();
    ASSERT_EQ(final->currentPhase(), FinalsPhase::secondStage);
    ASSERT_TRUE(final->isBreak());
    pass(20);

    ASSERT_NO_FATAL_FAILURE(leaveAndResume(2, 0, QStringLiteral("Elimination - Series 3 Shot 1"), QStringLiteral("in-the-stage-break")));
    ASSERT_NO_FATAL_FAILURE(fire(1));

    ASSERT_NO_FATAL_FAILURE(leaveAndResume(2, 1, QStringLiteral("Elimination - Series 3 Shot 2"), QStringLiteral("between-two-shots")));
    EXPECT_EQ(state->matchFlow()->clock()->remainingTime(), 50) << "the shot's whole time";
    ASSERT_NO_FATAL_FAILURE(fire(1));
    final = state->finals()->finalsController();
    EXPECT_EQ(final->seriesIndex(), 2);
    EXPECT_TRUE(final->isBreak()) << "series 3 is full: the break between elimination series";

    MatchFlow &flow = *state->matchFlow();
    EXPECT_EQ(state->header()->shotsText(), QStringLiteral("Shots: 12/24"));
    const Session stored = storedOnceSaved(flow);
    QList<int> sizes;
    for (const Series &series : stored.series)
        sizes << int(series.shots.size());
    EXPECT_EQ(sizes.mid(0, 4), (QList<int>{5, 5, 2, 0}));
    EXPECT_EQ(stored.shotsRemaining, 12);
}
