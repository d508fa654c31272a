// The application's roads beside the main one, each through the application as main() builds
// it: its composition root and start, the real window under Xvfb, fake targets on the test
// network's addresses, a fresh home folder.

#include "../analysis/focus_fixtures.h"
#include "../focus/fake_ble_central.h"
#include "../review/review_fixtures.h"
#include "database_test_access.h"
#include "debug_console_sink.h"
#include "fake_shot_series.h"
#include "fake_target.h"
#include "firmware_release.h"
#include "poppler_support.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "screen_audit.h"
#include "wait.h"

#include "analysis/analysis_dashboard_state.h"
#include "analysis/analysis_filters.h"
#include "analysis/session_list_model.h"
#include "app/application_root.h"
#include "connection/connection_dropdown_state.h"
#include "connection/connection_menus.h"
#include "connection/discovery_saved_targets.h"
#include "scoring_screen/link_supervision.h"
#include "connection/phased_recovery.h"
#include "connection/saved_device_card_model.h"
#include "connection/scan_dialog_state.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/settings_keys.h"
#include "data/settings_service.h"
#include "discovery/saved_device_repository.h"
#include "exchange/export_document.h"
#include "focus/cortiva_service.h"
#include "focus/focus_sample_writer.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "match/match_store.h"
#include "platform/host_battery.h"
#include "platform_quick/quick_file_picker.h"
#include "platform_quick/quick_save_location_chooser.h"
#include "players/add_player_state.h"
#include "players/dob_picker_state.h"
#include "review/session_review_state.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/player_settings_store.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/scoring_header.h"
#include "scoring_screen/scoring_screen_states.h"
#include "scoring_screen/shot_info_card.h"
#include "shell/safety_guidelines_state.h"
#include "ui/app_error_boundary.h"
#include "ui/shell_settings.h"
#include "connection_wing.h"

#include <QBuffer>
#include <QColor>
#include <QDirIterator>
#include <QImage>
#include <QKeySequence>
#include <QQuickItem>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

using namespace quick_view;

namespace {

class ApplicationRoadsTest : public RunningApplicationTest
{
protected:
    // The application started at its empty player list with `files` (each "not a player") and
    // `folders` in Downloads, the import's file dialog opened by the keyboard, and the arrows
    // brought to "notes.txt" (one of `files`) in its list.
    void openImportDialogOnNotes(const QStringList &files, const QStringList &folders = {})
    {
        QSettingsShellSettings settings;
        runTask(settings.write(QString::fromLatin1(SettingsKeys::safetyGuidelinesAccepted.name), true));
        const QString downloads = homePath() + QStringLiteral("/Downloads");
        ASSERT_TRUE(QDir().mkpath(downloads));
        for (const QString &folder : folders)
            ASSERT_TRUE(QDir().mkpath(downloads + QLatin1Char('/') + folder));
        for (const QString &name : files) {
            QFile file(downloads + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a player");
        }
        ASSERT_TRUE(start());
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerListEmpty")) != nullptr; }, 30000));
        ASSERT_TRUE(tabTo(window, QStringLiteral("importPlayersButton")));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return root->filePicker()->openDialog() && root->filePicker()->openDialog()->property("visible").toBool(); }));
        // The list read the folder; the arrows bring the keyboard to the file.
        QQuickItem *list = nullptr;
        const int count = int(files.size() + folders.size());
        ASSERT_TRUE(waitUntil([&] { return (list = findShown(window, QStringLiteral("filePickerList"))) && list->property("count").toInt() >= count; }));
        ASSERT_TRUE(atRest(window));
        ASSERT_TRUE(waitUntil([&] { return onAFileOfTheDialog(); })) << "focus on " << describe(window->activeFocusItem());
        for (int i = 0; i < 10 && !onNotes(); ++i)
            press(window, Qt::Key_Down);
        ASSERT_TRUE(onNotes()) << describe(window->activeFocusItem());
    }

    // The file dialog's list has the keyboard (its current row holds it).
    bool onAFileOfTheDialog() const { return focusIsIn(window, QStringLiteral("filePickerList")); }

    // The file dialog's current row, which the keyboard is on.
    QQuickItem *currentFileRow() const
    {
        QQuickItem *list = findShown(window, QStringLiteral("filePickerList"));
        return list && onAFileOfTheDialog() ? list->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    bool onNotes() const
    {
        QQuickItem *row = currentFileRow();
        return row && row->property("name").toString() == QStringLiteral("notes.txt");
    }

    // Clicks the file dialog's row of `name` with `modifiers` held.
    void clickFileRow(const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QQuickItem *row = findShown(window, QStringLiteral("fileRow_") + name);
        ASSERT_NE(row, nullptr) << "no row " << name.toStdString();
        QTest::mouseClick(window, Qt::LeftButton, modifiers, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    }

    // The shooter and one stored session of theirs, the guidelines accepted before and no PIN
    // asked, for a start at the player list.
    static void storeSession(const Player &player, const Session &session)
    {
        {
            DatabaseHelper database;
            runTask(database.players().insertPlayer(player));
            runTask(database.sessions().saveSession(session));
        }
        startAtThePlayerList();
    }

    // From the player list: the add-player dialog by the keyboard, its form filled in for `name`
    // with `email` (the keyboard's road through the form is the main road's), and "Add Player" by
    // the keyboard.
    void addPlayerByTheForm(const QString &name, const QString &email)
    {
        ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("addPlayerDialog")); }));
        auto *list = findShown(window, QStringLiteral("playerManagementScreen"))->property("list").value<QObject *>();
        auto *form = list ? list->property("addPlayer").value<AddPlayerState *>() : nullptr;
        ASSERT_NE(form, nullptr);
        const std::pair<const char *, QString> fields[] = {{"name", name}, {"pin", QStringLiteral("4827")},
                                                           {"mobile", QStringLiteral("+46 70 123 45 67")}, {"email", email},
                                                           {"club", QStringLiteral("SK Nord")}, {"state", QStringLiteral("Uppsala")},
                                                           {"country", QStringLiteral("Sweden")}};
        for (const auto &[field, value] : fields)
            form->setProperty(field, value);
        ASSERT_TRUE(form->dob()->pick(2006, 4, 14));
        ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerConfirmButton")));
        press(window, Qt::Key_Return);
    }

    // The start-up's error page shows, its message holding `part`.
    ::testing::AssertionResult errorPageSays(const QString &part)
    {
        if (!waitUntil([&] { return findShown(window, QStringLiteral("startupErrorPage")) != nullptr; }, 30000))
            return ::testing::AssertionFailure() << "no error page";
        QQuickItem *message = findShown(window, QStringLiteral("startupErrorMessage"));
        if (!message)
            return ::testing::AssertionFailure() << "no message on the error page";
        if (!waitUntil([&] { return message->property("text").toString().contains(part); }))
            return ::testing::AssertionFailure() << message->property("text").toString().toStdString();
        return ::testing::AssertionSuccess();
    }

    // The guidelines accepted before and no PIN asked: the application starts at the player list.
    static void startAtThePlayerList()
    {
        SettingsService settings;
        settings.setSafetyGuidelinesAccepted();
        settings.setRequirePin(false);
    }

    // From the player list by the player's card to the match selector.
    void openMatchSelector(const QString &playerName)
    {
        const QString card = QStringLiteral("playerCard_") + playerName;
        ASSERT_TRUE(waitUntil([&] { return findShown(window, card) != nullptr; }, 30000));
        ASSERT_TRUE(tabTo(window, card));
        press(window, Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen")));
    }

    // From the player list through the match selector's card of `mode` to its stored sessions.
    void openStoredSessions(const QString &playerName, MatchMode mode)
    {
        ASSERT_NO_FATAL_FAILURE(openMatchSelector(playerName));
        ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(mode))));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("loadSessionsButton")));
        press(window, Qt::Key_Return);
    }

    // Starts the application and opens the review of the player's completed 60-shot session: the
    // player list, the match selector, the 60-shot card's stored sessions, their COMPLETED tab (the
    // arrow keys move between the tabs), the session's "View Details".
    void openCompletedSessionReview(const QString &playerName)
    {
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(openStoredSessions(playerName, MatchMode::match60));
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen")));
        ASSERT_TRUE(tabTo(window, QStringLiteral("sessionTabs")));
        press(window, Qt::Key_Right);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("viewDetailsButton")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("viewDetailsButton")));
        press(window, Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionReviewScreen"), QStringLiteral("sessionResumeScreen")));
    }
};

// The fake target on the default address, answering as "Lane 1" of the given model (1: a 10 m
// target; 2 scores the 25 m and 50 m events too).
bool listenAsLaneOne(FakeTarget &target, int model = 1)
{
    if (!target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort))
        return false;
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":)") + QByteArray::number(model) + QByteArrayLiteral(R"(,"NAME":"Lane 1")"),
                                QByteArrayLiteral("Lane 1"));
    return true;
}

} // namespace

// Nothing answers on the default address, so the screen's recovery ends in the automatic scan:
// the scanner finds the target on another address, the dialog takes it, the connection is saved,
// and the dropdown lists it under Recent. The shooter's own scan lists it too.
TEST_F(ApplicationRoadsTest, TheScannerFindsATargetAndItsConnectionIsSavedUnderRecent)
{
    const QString address = QStringLiteral("192.168.109.110");
    if (!inTestNetwork(address))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("discovery");
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(address), FakeTarget::kDefaultPort));
    ASSERT_TRUE(target.answerDiscovery(FakeTarget::discoveryLine("Lane 10", address.toLatin1())));
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 10","STA_IP":"192.168.109.110")"),
                                QByteArrayLiteral("Lane 10"));

    ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("match60:airRifle10m"))));
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
    HomeScreenState &state = *scoringState();
    ScanDialogState *scan = connectionWing(state)->scanDialog();
    ASSERT_NE(scan, nullptr);

    ASSERT_TRUE(waitUntil([&] { return scan->isOpen() && scan->isAuto(); }, 30000))
        << "recovery's last phase opens the automatic scan";
    ASSERT_TRUE(waitUntil([&] { return !scan->devices().isEmpty(); })) << "the scan finds the target";
    EXPECT_EQ(scan->devices().constFirst().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Lane 10"));
    picture(QStringLiteral("auto-scan"));

    LinkSupervision &link = *state.linkSupervision();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); })) << "the only reachable find is taken";
    EXPECT_EQ(link.ipAddress(), address);
    ASSERT_TRUE(target.waitForClient());

    // The connection is recorded among the saved targets.
    SavedDeviceRepository &saved = *root->services().savedDevices;
    std::optional<SavedDevice> device;
    ASSERT_TRUE(waitUntil([&] {
        device = runTask(saved.getDeviceByIp(address));
        return device && device->connectionCount >= 1;
    }));
    EXPECT_TRUE(device->lastConnected.has_value());

    // The dropdown lists it under Recent, as the connected target.
    ConnectionDropdownState &dropdown = *connectionWing(state)->menus()->dropdown();
    QSignalSpy loaded(&dropdown, &ConnectionDropdownState::loaded);
    dropdown.open();
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(kPatienceMs));
    SavedDeviceCardModel &cards = *dropdown.cards();
    ASSERT_EQ(cards.rowCount(), 1);
    EXPECT_EQ(cards.data(cards.index(0), SavedDeviceCardModel::SectionRole).toString(), QStringLiteral("Recent"));
    EXPECT_EQ(cards.data(cards.index(0), SavedDeviceCardModel::TitleRole).toString(), QStringLiteral("Lane 10"));
    EXPECT_TRUE(cards.data(cards.index(0), SavedDeviceCardModel::ConnectedRole).toBool());
    picture(QStringLiteral("dropdown"));
    dropdown.close();

    // The shooter's "Scan network" scans as well.
    connectionWing(state)->menus()->scan();
    ASSERT_TRUE(waitUntil([&] { return scan->isOpen() && !scan->isAuto(); }));
    ASSERT_TRUE(waitUntil([&] { return !scan->devices().isEmpty(); }));
    EXPECT_EQ(scan->devices().constFirst().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Lane 10"));
    scan->close();
}

// A match resumed from the session list counts against the whole match: the header shows the
// shots fired of the match's total, and the finished match's score is out of the match's best.
TEST_F(ApplicationRoadsTest, AResumedMatchCountsItsShotsAndItsScoreAgainstTheWholeMatch)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("resume");
    FakeTarget target;
    ASSERT_TRUE(listenAsLaneOne(target));

    // A 10 m rifle shooter with half of a 60-shot match stored, the guidelines accepted before.
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    QList<Series> series = review_fixtures::filledSeries(3, 10);
    for (int i = 3; i < 6; ++i)
        series << review_fixtures::series(i, {});
    Session half = review_fixtures::session(QStringLiteral("half"), anna.id, MatchMode::match60, TargetType::airRifle,
                                            series, false);
    ASSERT_EQ(half.shotsRemaining, 30);
    storeSession(anna, half);

    // The player list, the match selector, the 60-shot card's stored sessions, "Resume Session".
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(openStoredSessions(anna.name, MatchMode::match60));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("resumeSessionButton")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("sessionShots"))->property("text").toString().left(5),
              QStringLiteral("30/60"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("resumeSessionButton")));
    press(window, Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
    HomeScreenState &state = *scoringState();
    MatchFlow &flow = *state.matchFlow();
    ASSERT_EQ(flow.sessionId(), QStringLiteral("half"));
    EXPECT_EQ(state.header()->shotsText(), QStringLiteral("Shots: 30/60"));
    picture(QStringLiteral("resumed"));

    // The other half, from the target: the match completes after its 60th shot, out of 654.0.
    ASSERT_TRUE(waitUntil([&] { return state.linkSupervision()->isConnected(); }, 30000));
    ASSERT_TRUE(target.waitForClient());
    for (int i = 0; i < 30; ++i) {
        const QPointF p = FakeShotSeries::matchShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == 31 + i; })) << "match shot " << i;
    }
    EXPECT_EQ(state.header()->shotsText(), QStringLiteral("Shots: 60/60"));
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::complete; }));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchCompleteOverlay")) != nullptr; }));
    EXPECT_TRUE(findShown(window, QStringLiteral("matchCompleteOverlay"))->property("totalText").toString().endsWith(
        QStringLiteral("/654.0")));
    picture(QStringLiteral("complete"));
}

// A three-positions shooter's stored sessions read as the matches they are: the unfinished half
// match as "Half Match" of 30 shots in the session list, and a resumed practice goes on from its
// shots and its clock, which its card shows before the resume.
TEST_F(ApplicationRoadsTest, StoredSessionsReadAsTheirOwnMatchesAndAResumedPracticeGoesOn)
{
    picturePrefix = QStringLiteral("own-match");
    const Player rita = completeShooter(QStringLiteral("rita"), QStringLiteral("Rita Koch"), EventType::rifle3P50m);
    Session half = review_fixtures::session(QStringLiteral("half"), rita.id, MatchMode::match40, TargetType::smallbore,
                                            review_fixtures::filledSeries(1, 8), false);
    half.eventType = EventType::rifle3P50m;
    half.shotsRemaining = 22;
    QList<Series> practiceSeries = review_fixtures::filledSeries(1, 10);
    practiceSeries << review_fixtures::filledSeries(1, 2).first();
    practiceSeries.last().seriesIndex = 1;
    for (int i = 2; i < 6; ++i)
        practiceSeries << review_fixtures::series(i, {});
    Session practice = review_fixtures::session(QStringLiteral("practice"), rita.id, MatchMode::practice,
                                                TargetType::smallbore, practiceSeries, false, 30);
    practice.eventType = EventType::rifle3P50m;
    practice.remainingTime = 0;
    practice.elapsedTime = 938;
    ASSERT_EQ(practice.shotsRemaining, 987);
    storeSession(rita, half);
    storeSession(rita, practice);

    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(openStoredSessions(rita.name, MatchMode::match40));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("resumeSessionButton")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("sessionListTitle"))->property("text").toString(),
              QStringLiteral("Half Match Sessions"));
    EXPECT_EQ(findShown(window, QStringLiteral("sessionTitle"))->property("text").toString().section(QStringLiteral(" • "), 1, 1),
              QStringLiteral("Half Match"));
    EXPECT_EQ(findShown(window, QStringLiteral("sessionShots"))->property("text").toString(), QStringLiteral("8/30"));
    picture(QStringLiteral("half-match-list"));

    // Back to the match selector, the practice card's stored sessions, "Resume Session".
    ASSERT_TRUE(tabTo(window, QStringLiteral("sessionListBackButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionResumeScreen")) == nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::practice))));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(tabTo(window, QStringLiteral("loadSessionsButton")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen")));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("resumeSessionButton")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("sessionShots"))->property("text").toString(), QStringLiteral("12/999"));
    EXPECT_EQ(findShown(window, QStringLiteral("sessionRemaining"))->property("text").toString(), QStringLiteral("00:15:38"));
    picture(QStringLiteral("practice-list"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("resumeSessionButton")));
    press(window, Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
    HomeScreenState &state = *scoringState();
    MatchFlow &flow = *state.matchFlow();
    ASSERT_EQ(flow.sessionId(), QStringLiteral("practice"));
    ASSERT_TRUE(waitUntil([&] { return state.shotCard()->readyChipText() == QStringLiteral("Shot 12/999"); }))
        << state.shotCard()->readyChipText().toStdString();
    EXPECT_EQ(flow.clock()->elapsedTime(), 938);
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 1);
    picture(QStringLiteral("practice-resumed"));
}

// One session, one answer: a resumed Half Match and a resumed practice, reviewed from the running
// screen, tell the phases of their own format and those phases' times, as the review of the
// stored session does (the row keeps no phase switches): the CSV the running review exports says so.
TEST_F(ApplicationRoadsTest, AResumedSessionsRunningReviewTellsItsPhasesAsItsStoredReviewDoes)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("running-review");
    FakeTarget target;
    // A target that scores the three-positions event: no question about the target's model.
    ASSERT_TRUE(listenAsLaneOne(target, 2));
    const Player rita = completeShooter(QStringLiteral("rita"), QStringLiteral("Rita Koch"), EventType::rifle3P50m);
    Session half = review_fixtures::session(QStringLiteral("half"), rita.id, MatchMode::match40, TargetType::smallbore,
                                            review_fixtures::filledSeries(1, 8), false);
    half.eventType = EventType::rifle3P50m;
    half.shotsRemaining = 22;
    Session practice = review_fixtures::session(QStringLiteral("practice"), rita.id, MatchMode::practice, TargetType::smallbore,
                                                review_fixtures::filledSeries(1, 4), false, 30);
    practice.eventType = EventType::rifle3P50m;
    practice.remainingTime = 0;
    storeSession(rita, half);
    storeSession(rita, practice);
    const QString downloads = homePath() + QStringLiteral("/Downloads");
    ASSERT_TRUE(QDir().mkpath(downloads));

    struct Case
    {
        const Session &stored;
        QStringList phaseLines; // lines 8 to 11 of the CSV
    };
    const Case cases[] = {
        {half, {QStringLiteral("Prep Time Included,false"), QStringLiteral("Sighting Time Included,true"),
                QStringLiteral("Prep Time,0:00"), QStringLiteral("Sighting Time,15:00")}},
        {practice, {QStringLiteral("Prep Time Included,false"), QStringLiteral("Sighting Time Included,false"),
                    QStringLiteral("Prep Time,0:00"), QStringLiteral("Sighting Time,0:00")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.id.toStdString());
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(openStoredSessions(rita.name, c.stored.matchType));
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("resumeSessionButton")) != nullptr; }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("resumeSessionButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
        HomeScreenState &state = *scoringState();
        ASSERT_EQ(state.matchFlow()->sessionId(), c.stored.id);
        ASSERT_TRUE(waitUntil([&] { return state.linkSupervision()->isConnected(); }, 30000));

        // The review options' "Current Session", then "Export CSV" into Downloads.
        ASSERT_TRUE(tabTo(window, QStringLiteral("reviewTool"), 150));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("currentSessionEntry")); }));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionReviewScreen")) != nullptr; }));
        const auto *review = qobject_cast<SessionReviewState *>(
            findShown(window, QStringLiteral("sessionReviewScreen"))->property("review").value<QObject *>());
        ASSERT_NE(review, nullptr);
        const SessionReviewInput storedReview = SessionReviewInput::fromStoredSession(c.stored, rita);
        EXPECT_EQ(review->input().includedPrepTime, storedReview.includedPrepTime);
        EXPECT_EQ(review->input().includedSightingTime, storedReview.includedSightingTime);
        EXPECT_EQ(review->input().prepTime, storedReview.prepTime);
        EXPECT_EQ(review->input().sightingTime, storedReview.sightingTime);
        ASSERT_TRUE(tabTo(window, QStringLiteral("exportCsvButton")));
        press(window, Qt::Key_Return);
        QuickSaveLocationChooser &chooser = *root->saveChooser();
        ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() != nullptr; }));
        const QString path = chooser.openDialog()->property("selectedFile").toUrl().toLocalFile();
        QMetaObject::invokeMethod(chooser.openDialog(), "accept");
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("csvSavedDialog")); }));
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList lines = QString::fromUtf8(saved.readAll().mid(3)).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 11);
        EXPECT_EQ(lines.mid(7, 4), c.phaseLines) << lines.mid(7, 4).join(u'|').toStdString();
        picture(c.stored.id);
        stop();
    }
}

// The database cannot be used: the error page and the application log say why and what to do,
// instead of a failed health check or a silent start whose every save fails.
TEST_F(ApplicationRoadsTest, AStartWhoseDatabaseCannotBeUsedSaysWhyAndWhatToDo)
{
    picturePrefix = QStringLiteral("storage");
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<DatabaseHelper>()> prepare; // what the start meets
        QString expected;                                         // a part of the error page's text
    };
    const Case cases[] = {
        // Another window holds the database: the test's own helper stands for it.
        {"second-instance",
         [] {
             auto other = std::make_unique<DatabaseHelper>();
             runTask(other->checks().ensureDatabaseReady());
             return other;
         },
         QStringLiteral("in use by another running Tarvex (process %1). Close the other Tarvex window")
             .arg(QCoreApplication::applicationPid())},
        // A data folder on a file system nobody may write to (even the administrator). The tests'
        // standard paths ignore XDG_DATA_HOME: the folder above the data folder leads there.
        {"read-only-folder",
         [this] {
             QDir share(appDataPath());
             share.cdUp();
             share.cdUp();
             const QString path = share.absolutePath();
             EXPECT_TRUE(QDir(path).removeRecursively());
             EXPECT_TRUE(QFile::link(QStringLiteral("/proc/self/fdinfo"), path));
             return std::unique_ptr<DatabaseHelper>();
         },
         QStringLiteral("cannot be created. Give your account write permission")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DatabaseHelper> holder = c.prepare();
        ASSERT_TRUE(start());
        ASSERT_TRUE(errorPageSays(c.expected));
        EXPECT_FALSE(findShown(window, QStringLiteral("startupErrorMessage"))
                         ->property("text").toString().contains(QStringLiteral("health check")));
        picture(QString::fromLatin1(c.name));
        AppLogger::waitForPendingWrites();
        EXPECT_TRUE(readTextFile(AppLogger::appLogPath()).contains(c.expected)) << "the log says it too";
        stop();
        holder.reset();
    }
}

// As an ordinary account, for whom file modes hold: a start that meets a database it cannot
// write says which file is at fault on its error page; once that file is mended outside the
// application, Retry on the error page opens the database anew, as a new start would, and the
// start goes on to the player list. SQLite made the journal files of a file it opened for reading
// only read-only as well, and kept every later connection from writing, even after a restart.
TEST_F(ApplicationRoadsTest, ADatabaseMendedOutsideIsOpenedByRetry)
{
    picturePrefix = QStringLiteral("mended-outside");
    const QString path = appDataPath() + QStringLiteral("/tarvex.db");
    const QString shm = path + QStringLiteral("-shm");
    const auto permissions = [](const QString &file, QFileDevice::Permissions rights) {
        ASSERT_TRUE(QFile::setPermissions(file, rights)) << file.toStdString();
    };
    struct Case
    {
        const char *name;
        std::function<void(OrdinaryUser &)> prepare;
        QString said; // a part of the error page's text
        std::function<void(OrdinaryUser &)> mend;
    };
    const Case cases[] = {
        // chmod 444 tarvex.db, a start, chmod 600 tarvex.db, Retry.
        {"read-only-file", [&](OrdinaryUser &) { permissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser); },
         QStringLiteral("tarvex.db is read-only. Make it writable for your account"),
         [&](OrdinaryUser &) { permissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); }},
        // The log's index left by a run as another account (the administrator); last, as it is
        // skipped where no other account can be had.
        {"journal-of-another-account",
         [&](OrdinaryUser &user) {
             leaveReadOnlyJournals(path);
             if (!user.handToAnotherAccount(shm))
                 GTEST_SKIP() << "only the administrator can give a file to another account";
         },
         QStringLiteral("tarvex.db-shm, which the database keeps beside it, cannot be written. Make it writable"),
         [&](OrdinaryUser &user) { user.takeBack(shm); }},
    };
    startAtThePlayerList();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &file : QStringList{path} + SqliteDb::journalPaths(path))
            QFile::remove(file);
        makeDatabase();
        OrdinaryUser user(homePath());
        if (!user.ready())
            GTEST_SKIP() << user.reason().toStdString();
        ASSERT_NO_FATAL_FAILURE(c.prepare(user));
        if (IsSkipped())
            return;

        ASSERT_TRUE(start());
        ASSERT_TRUE(errorPageSays(c.said));
        picture(QString::fromLatin1(c.name));

        // Mended outside, then one Retry.
        ASSERT_NO_FATAL_FAILURE(c.mend(user));
        ASSERT_TRUE(tabTo(window, QStringLiteral("retryButton")));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerListEmpty")) != nullptr; }, 30000))
            << (findShown(window, QStringLiteral("startupErrorMessage"))
                    ? findShown(window, QStringLiteral("startupErrorMessage"))->property("text").toString().toStdString()
                    : std::string("no error page"));
        picture(QString::fromLatin1(c.name) + QStringLiteral("-opened-by-retry"));
        stop();
    }
}

// A full disk, met by a new user: the guidelines' acceptance cannot be stored, and the player
// list says so; the new player cannot be written, and the add-player notice says what happened
// and what to do, with no class name, SQLite code or statement in it; the log keeps the detail.
TEST_F(ApplicationRoadsTest, AFullDiskIsSaidInPlainWordsWhereTheUserMeetsIt)
{
    picturePrefix = QStringLiteral("full-disk-words");
    SettingsService().setRequirePin(false);
    const auto notices = [&] {
        QStringList texts;
        for (QObject *text : allNamed(window, QStringLiteral("noticeText")))
            if (auto *item = qobject_cast<QQuickItem *>(text); item && item->isVisible())
                texts << item->property("text").toString();
        return texts;
    };

    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("safetyGuidelinesScreen")) != nullptr; }, 30000));
    // The data folder takes no new file from now on, as a full disk: the settings store writes
    // through a new file, the open database through the files it already has.
    ReadOnlyFile folder(appDataPath());
    ASSERT_TRUE(folder.done()) << "the file system keeps no read-only flag";
    // The guidelines read and ticked (the keyboard's road there is the main road's), CONTINUE by
    // the keyboard.
    auto *safety = findShown(window, QStringLiteral("safetyGuidelinesScreen"))->property("safety").value<QObject *>();
    ASSERT_NE(safety, nullptr);
    QMetaObject::invokeMethod(safety, "onScroll", Q_ARG(double, 100.0), Q_ARG(double, 100.0));
    QMetaObject::invokeMethod(safety, "setAccepted", Q_ARG(bool, true));
    ASSERT_TRUE(tabTo(window, QStringLiteral("continueButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerListEmpty")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QString::fromLatin1(SafetyGuidelinesState::kStoreFailedText));
    })) << notices().join(u'|').toStdString();
    for (const QSize size : {QSize(400, 800), QSize(1920, 1080), QSize(1280, 800)}) {
        ASSERT_TRUE(resized(window, size));
        picture(QStringLiteral("acceptance-not-kept-") + sizeName(size));
    }

    // The database may not grow: the new player's rows need room it does not have.
    runTask(DatabaseTestAccess(root->database()).run([](SqliteDb &db) {
        db.exec(QStringLiteral("CREATE TABLE room_taken (b BLOB)"));
        db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
        db.exec(QStringLiteral("CREATE TEMP TRIGGER full_disk BEFORE INSERT ON main.players BEGIN "
                               "INSERT INTO room_taken VALUES (zeroblob(1048576)); END"));
    }));
    QStringList console;
    struct Listening
    {
        DebugConsoleSink before;
        ~Listening() { setDebugConsoleSink(before); }
    } listening{setDebugConsoleSink([&](const QString &line) { console << line; })};
    // The add-player dialog by the keyboard, its form filled in, "Add Player" by the keyboard.
    ASSERT_NO_FATAL_FAILURE(addPlayerByTheForm(QStringLiteral("Ida Holm"), QStringLiteral("ida@club.se")));
    const QString said = QStringLiteral("The player could not be added. The disk is full. Free some space on it, then try again.");
    ASSERT_TRUE(waitUntil([&] { return notices().contains(said); })) << notices().join(u'|').toStdString();
    EXPECT_TRUE(dialogOpen(window, QStringLiteral("addPlayerDialog"))) << "what was typed is kept";
    ASSERT_TRUE(atRest(window));
    picture(QStringLiteral("player-not-added"));
    EXPECT_TRUE(std::any_of(console.cbegin(), console.cend(), [](const QString &line) {
        return line.startsWith(QStringLiteral("Error adding player: SqliteError(13): database or disk is full"));
    }))
        << "the log keeps the detail: " << console.join(u'\n').toStdString();
}

// A lock left by an instance that ended (SIGTERM, a crash) keeps no start out, also once its
// process number belongs to another live process of the application's name: the lock is the
// database's, held by a live instance alone, not a number in a file.
TEST_F(ApplicationRoadsTest, ALockLeftByAnInstanceThatEndedKeepsNoStartOut)
{
    picturePrefix = QStringLiteral("left-lock");
    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString sameName = homePath() + QLatin1Char('/') + appName;
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), sameName));
    QProcess taken;
    taken.start(sameName, {QStringLiteral("120")});
    ASSERT_TRUE(taken.waitForStarted());
    ASSERT_TRUE(QDir().mkpath(appDataPath()));
    QFile lock(appDataPath() + QStringLiteral("/tarvex.db.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(taken.processId()) + '\n' + appName.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();

    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] {
        return findShown(window, QStringLiteral("safetyGuidelinesScreen")) != nullptr
               || findShown(window, QStringLiteral("startupErrorPage")) != nullptr;
    }, 30000));
    QQuickItem *error = findShown(window, QStringLiteral("startupErrorMessage"));
    EXPECT_EQ(error, nullptr) << error->property("text").toString().toStdString();
    EXPECT_NE(findShown(window, QStringLiteral("safetyGuidelinesScreen")), nullptr);
    picture(QStringLiteral("first-screen"));
    taken.kill();
    taken.waitForFinished();
}

// A database found damaged at start is rebuilt: its notice first, then in the same run the
// backups in the Documents folder are offered, and the guidelines accepted before stay accepted,
// so the restore ends on the player list with the restored player.
TEST_F(ApplicationRoadsTest, ARebuiltDatabaseOffersTheBackupsAtOnceAndKeepsTheAcceptedGuidelines)
{
    picturePrefix = QStringLiteral("rebuilt");
    const QString backups = homePath() + QStringLiteral("/Documents/Tarvex/auto_backups");
    ASSERT_TRUE(QDir().mkpath(backups));
    QFile backup(backups + QStringLiteral("/Terror_7001.txplayer"));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write(R"({"exportVersion":"2.0","exportDate":"2026-02-02T10:00:00.000","player":{"id":"7001",)"
                 R"("name":"Terror","age":30,"isAirPistol":1,"eventType":"airPistol10m","gender":"male","pin":"1234"},)"
                 R"("playerEvents":[],"sessions":[]})");
    backup.close();
    ASSERT_TRUE(QDir().mkpath(appDataPath()));
    QFile damaged(appDataPath() + QStringLiteral("/tarvex.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("this is no database file, ").repeated(400));
    damaged.close();
    SettingsService settings;
    settings.setSafetyGuidelinesAccepted();
    settings.setRequirePin(false);

    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return window->activeFocusItem() == findShown(window, QStringLiteral("recoveryOkButton")); }, 30000));
    EXPECT_EQ(findShown(window, QStringLiteral("restoreButton")), nullptr) << "the notice is read first";
    EXPECT_EQ(findShown(window, QStringLiteral("safetyGuidelinesScreen")), nullptr);
    picture(QStringLiteral("notice"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window->activeFocusItem() == findShown(window, QStringLiteral("restoreButton")); }));
    QQuickItem *offer = findShown(window, QStringLiteral("restoreDialogText"));
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->property("text").toString().startsWith(QStringLiteral("Found 1 profile(s) in the automatic backups")))
        << offer->property("text").toString().toStdString();
    for (const QSize size : {QSize(400, 800), QSize(1920, 1080), QSize(1280, 800)}) {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return window->contentItem()->size() == QSizeF(size); }));
        ASSERT_TRUE(nextFrame(window));
        picture(QStringLiteral("offer-%1x%2").arg(size.width()).arg(size.height()));
    }
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Terror")) != nullptr; }, 30000));
    EXPECT_EQ(findShown(window, QStringLiteral("safetyGuidelinesScreen")), nullptr);
    EXPECT_TRUE(runTask(root->database().players().getPlayerById(QStringLiteral("7001"))).has_value());
    EXPECT_FALSE(settings.getLastAutoBackupTime()) << "no backup of the rebuilt database replaced the files on offer";
    picture(QStringLiteral("restored"));
}

// What the application writes is its user's alone: the data folder and everything in it, the
// settings and the logs, also where an older version left them readable by every account.
TEST_F(ApplicationRoadsTest, ItsFilesAreReadableByItsUserAlone)
{
    // An older version's files, readable by all.
    const QString data = appDataPath();
    {
        DatabaseHelper database;
        runTask(database.checks().ensureDatabaseReady());
    }
    SettingsService().setRequirePin(true);
    const QString appLog = documentsPath() + QStringLiteral("/app.log");
    QFile log(appLog);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("an older line\n");
    log.close();
    for (const QString &path : {data, data + QStringLiteral("/tarvex.db"), data + QStringLiteral("/settings.ini"), appLog})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644), 0) << path.toStdString();

    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("safetyGuidelinesScreen")) != nullptr; }, 30000));
    SettingsService().setRequirePin(false); // a write of this run
    AppLogger::waitForPendingWrites();

    QStringList open;
    const auto check = [&](const QString &path) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 077) != 0)
            open << QStringLiteral("%1 %2").arg(path).arg(info.st_mode & 0777, 0, 8);
    };
    check(data);
    QDirIterator below(data, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    int files = 0;
    while (below.hasNext()) {
        check(below.next());
        ++files;
    }
    for (const QString &name : {QStringLiteral("app.log"), QStringLiteral("session.log")})
        check(documentsPath() + QLatin1Char('/') + name);
    EXPECT_GE(files, 3) << "the database, its journal and the settings";
    EXPECT_TRUE(open.isEmpty()) << open.join(QLatin1Char('\n')).toStdString();
}

// The scoring screen as the application opens it gets every service from the composition root:
// the root's own instances where it shares them, the real kinds elsewhere, and no stand-in where
// the application has a real one.
TEST_F(ApplicationRoadsTest, TheScoringScreenGetsEveryServiceFromTheCompositionRoot)
{
    ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("match60:airRifle10m"))));
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
    // Without a player the header names the match the option opened, over its shots.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("headerName")) != nullptr; }, 30000));
    EXPECT_EQ(findShown(window, QStringLiteral("headerName"))->property("text").toString(), QStringLiteral("60 Shot Match"));
    EXPECT_EQ(findShown(window, QStringLiteral("headerShots"))->property("text").toString(), QStringLiteral("Shots: 0/60"));
    const HomeScreenState::Services &given = scoringState()->services();
    AppServices &app = root->services();

    EXPECT_TRUE(given.missing().isEmpty()) << given.missing().join(u',').toStdString();
    EXPECT_NE(dynamic_cast<DatabaseMatchStore *>(given.store), nullptr);
    EXPECT_EQ(given.transports, app.linkTransports);
    EXPECT_NE(dynamic_cast<TcpLinkTransportFactory *>(given.transports), nullptr);
    EXPECT_EQ(given.announcer, &app.announcer());
    EXPECT_EQ(given.detection, app.deviceDetection);
    EXPECT_NE(given.settings, nullptr);
    EXPECT_NE(dynamic_cast<DatabasePlayerSettingsStore *>(given.playerStore), nullptr);
    // The saved targets and the scanner of target discovery.
    EXPECT_NE(dynamic_cast<DiscoverySavedTargets *>(given.savedTargets), nullptr);
    const ConnectionWing *wing = connectionWing(*scoringState());
    ASSERT_NE(wing, nullptr) << "the connection wing is a part of every scoring screen";
    EXPECT_EQ(wing->services().savedDevices, app.savedDevices);
    EXPECT_EQ(wing->services().networkScan, app.networkScan);
    EXPECT_EQ(given.navigation, static_cast<MatchSelectorNavigation *>(app.scoringScreens));
    EXPECT_EQ(given.theme, app.theme);
    EXPECT_NE(dynamic_cast<LinuxHostBattery *>(given.battery), nullptr);
    EXPECT_TRUE(given.autoConnect);
    for (const MatchMode mode : {MatchMode::txAcademy, MatchMode::txSpread, MatchMode::catchMe, MatchMode::shadowMatch,
                                 MatchMode::championshipSim, MatchMode::rankMe, MatchMode::txFinalsComp})
        EXPECT_TRUE(given.programmes->has(mode)) << int(mode);
    EXPECT_FALSE(given.programmes->has(MatchMode::match60));
    // The screens they bring, which the window opens by name: every card of the academy hub, the
    // result screens and the certificate of the ZA Rezoruvevi list.
    for (const char *name : {"txTrainer", "txTrainerCertificate", "txSpread", "catchMe", "shadowMatch", "shadowMatchResult",
                             "championshipSim", "championshipSimResult", "rankMe", "rankMeResult", "txFinals", "txFinalsResult"})
        EXPECT_TRUE(given.programmes->screens().has(QString::fromLatin1(name))) << name;
    // The headband is no service of the screen: its part hands the shot road the application's
    // headband, whose focus each filed shot carries.
    EXPECT_NE(dynamic_cast<const CortivaService *>(&scoringState()->matchFlow()->road()->focusSource()), nullptr);
    // What no stand-in may take the place of: recovery and the scan dialog are the screen's own.
    EXPECT_EQ(&scoringState()->linkSupervision()->recovery(), static_cast<LinkRecovery *>(wing->phasedRecovery()));
    EXPECT_EQ(wing->scanDialogs(), static_cast<ScanDialogs *>(wing->scanDialog()));
    EXPECT_EQ(given.stepProbe, nullptr);
}

// This machine has no Bluetooth adapter: the headband's real backend, as the application makes
// it, ends the scan the toolbar's badge starts in the error state, and the badge says so.
TEST_F(ApplicationRoadsTest, TheHeadbandWithoutAnAdapterEndsItsScanInTheErrorStateOnTheToolbar)
{
    // A target on the default address, so that no recovery of a missing one opens its automatic
    // scan over the screen while the headband is tapped.
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("match60:airRifle10m"))));
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr && scoringState()->linkSupervision()->isConnected(); }));
    QQuickItem *badge = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (badge = findShown(window, QStringLiteral("cortivaBadge"))) != nullptr; }, 30000));
    const auto label = [&] {
        QQuickItem *text = findItem(badge, QStringLiteral("cortivaBadgeLabel"));
        return text ? text->property("text").toString() : QString();
    };
    EXPECT_EQ(label(), QStringLiteral("SCAN"));

    ASSERT_TRUE((badge = clickable(window, QStringLiteral("cortivaBadge"))) != nullptr) << "the badge stands still";
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      badge->mapToScene(QPointF(badge->width() / 2, badge->height() / 2)).toPoint());
    EXPECT_TRUE(waitUntil([&] { return label() == QStringLiteral("ERROR"); })) << label().toStdString();
    // The scan dialog it opened says nothing was found, once its opening has ended.
    ASSERT_TRUE(waitUntil([&] {
        for (QObject *object : allNamed(window, QStringLiteral("cortivaNoDevices"))) {
            auto *item = qobject_cast<QQuickItem *>(object);
            bool opaque = item && item->isVisible();
            for (QQuickItem *up = item; opaque && up; up = up->parentItem())
                opaque = up->opacity() == 1.0;
            if (opaque)
                return true;
        }
        return false;
    }));
    picture(QStringLiteral("headband-no-adapter"));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// The calibration wizard as an operator reaches it in a practice: a long press on "System"
// opens the console's code dialog ten seconds later, the console shows the screen's log with the
// target's address masked, its admin panel (behind its own password) has "Calibrate Target", and
// the wizard opens over the screen with the target connected; its reset reaches the target, and
// closing it returns to the scoring screen.
TEST_F(ApplicationRoadsTest, TheConsoleOpensTheCalibrationWizardOverAPracticeAndItResetsTheTarget)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("calibration");
    FakeTarget target;
    ASSERT_TRUE(listenAsLaneOne(target));

    ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }));
    QQuickItem *system = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (system = findShown(window, QStringLiteral("systemTool"))) != nullptr; }));

    // The operator's codes are set on first use: typed twice, then entered.
    const auto setAndEnterCode = [&](const QString &dialog, const QString &code) {
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, dialog); })) << dialog.toStdString();
        ASSERT_TRUE(waitUntil([&] { QQuickItem *f = findShown(window, QStringLiteral("newCodeField")); return f && f->hasActiveFocus(); }));
        for (int i = 0; i < 2; ++i) {
            type(window, code);
            press(window, Qt::Key_Return);
        }
        ASSERT_TRUE(waitUntil([&] { QQuickItem *f = findShown(window, QStringLiteral("codeField")); return f && f->hasActiveFocus(); }));
        type(window, code);
        press(window, Qt::Key_Return);
    };
    const auto clickOn = [&](const QString &name) {
        QQuickItem *item = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (item = findShown(window, name)) != nullptr; })) << name.toStdString();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };

    ASSERT_TRUE(quick_view::longPress(window, system));
    ASSERT_NO_FATAL_FAILURE(setAndEnterCode(QStringLiteral("consoleCodeDialog"), QStringLiteral("QA417")));
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("commandConsole")); }));
    // Its lines, every one and not only the shots, are the screen's log: the address masked and
    // the port kept.
    ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("consoleSwitch")));
    ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("shotsOnlyChip")));
    const auto consoleLines = [&] {
        QStringList texts;
        QQuickItem *lines = findShown(window, QStringLiteral("consoleLines"));
        auto *model = lines ? lines->property("model").value<QAbstractItemModel *>() : nullptr;
        const int role = model ? model->roleNames().key("text", -1) : -1;
        for (int row = 0; model && row < model->rowCount(); ++row)
            texts << model->index(row, 0).data(role).toString();
        return texts;
    };
    ASSERT_TRUE(waitUntil([&] { return consoleLines().join(u'\n').contains(QStringLiteral("*.*.*.*:10901")); }))
        << consoleLines().join(u'\n').toStdString();
    for (const QString &line : consoleLines())
        EXPECT_FALSE(line.contains(QLatin1String(FakeTarget::kDefaultAddress))) << line.toStdString();
    ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("consoleMenuButton")));
    ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("adminPanelItem")));
    ASSERT_NO_FATAL_FAILURE(setAndEnterCode(QStringLiteral("adminCodeDialog"), QStringLiteral("mdtqs905")));
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("adminPanel")); }));
    ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("admin_Calibrate Target")));

    ASSERT_TRUE(waitUntil([&] { return quick_view::findShown(window, QStringLiteral("calibrationWizardScreen")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("commandConsole")); }))
        << "the console gives way to the wizard";
    QQuickItem *connectedItem = quick_view::findShown(window, QStringLiteral("startCalibrationButton"));
    ASSERT_TRUE(connectedItem);
    EXPECT_TRUE(connectedItem->isEnabled()) << "the screen's connected flag arrived";
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *navigator = quick_view::findShown(window, QStringLiteral("navigator"));
        return navigator && !navigator->property("busy").toBool();
    }));
    picture(QStringLiteral("preparation"));

    target.clearReceived();
    ASSERT_TRUE(quick_view::tabTo(window, QStringLiteral("startCalibrationButton")));
    quick_view::press(window, Qt::Key_Space);
    ASSERT_TRUE(target.waitForReceived(R"({"CAL_Y":0})"));
    EXPECT_TRUE(target.receivedBytes().contains(R"({"INIT":1}{"CAL_X":0}{"CAL_Y":0})"));

    quick_view::press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return quick_view::allNamed(window, QStringLiteral("calibrationWizardScreen")).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return quick_view::findShown(window, QStringLiteral("homeScreen")) != nullptr; }));
}

// A new installation finds the backups an earlier one left in the Documents folder, offers them
// and restores them, the photo beside the backup included; the next start, with players, backs
// them up again, owner-only.
TEST_F(ApplicationRoadsTest, ANewInstallationRestoresTheBackupsAndTheNextStartBacksThemUpAgain)
{
    const QString backups = homePath() + QStringLiteral("/Documents/Tarvex/auto_backups");
    ASSERT_TRUE(QDir().mkpath(backups));
    const QString file = backups + QStringLiteral("/Terror_7001.txplayer");
    QByteArray photo;
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        QBuffer buffer(&photo);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPG"));
    }
    for (const auto &[path, bytes] : {std::pair{file, QByteArray(
                                          R"({"exportVersion":"2.0","exportDate":"2026-02-02T10:00:00.000","player":{"id":"7001",)"
                                          R"("name":"Terror","age":30,"isAirPistol":1,"eventType":"airPistol10m","gender":"male",)"
                                          R"("photoPath":"player_7001_photo.jpg","pin":"1234"},"playerEvents":[],"sessions":[]})")},
                                      std::pair{backups + QStringLiteral("/player_7001_photo.jpg"), photo}}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    SettingsService settings;
    settings.setSafetyGuidelinesAccepted();
    settings.setRequirePin(false);

    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("restoreButton")) != nullptr; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return window->activeFocusItem() == findShown(window, QStringLiteral("restoreButton")); }));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Terror")) != nullptr; }, 30000));
    const std::optional<Player> restored = runTask(root->database().players().getPlayerById(QStringLiteral("7001")));
    ASSERT_TRUE(restored && restored->photoPath);
    QFile copy(*restored->photoPath);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), photo);
    EXPECT_FALSE(settings.getLastAutoBackupTime()) << "a restore is no backup";
    stop();

    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return SettingsService().getLastAutoBackupTime().has_value(); }, 30000));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("2026-02-02T10:00:00.000")) << "the backup of this start replaced the old one";
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// The player list's import as main() builds it: its button opens the application's own open-files
// dialog, and dismissing that dialog imports nothing and says so.
TEST_F(ApplicationRoadsTest, ThePlayerListImportsThroughTheApplicationsOwnFileDialog)
{
    QSettingsShellSettings settings;
    runTask(settings.write(QString::fromLatin1(SettingsKeys::safetyGuidelinesAccepted.name), true));
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerListEmpty")) != nullptr; }, 30000));
    ASSERT_TRUE(tabTo(window, QStringLiteral("importPlayersButton")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("importProgressDialog")) && root->filePicker()->openDialog(); }));
    picture(QStringLiteral("import-dialog"));
    // The file dialog has the keyboard; Escape dismisses it, and the spinner goes with it.
    ASSERT_TRUE(waitUntil([&] {
        press(window, Qt::Key_Escape);
        return !dialogOpen(window, QStringLiteral("importProgressDialog"));
    }));
    ASSERT_TRUE(waitUntil([&] {
        for (QObject *notice : allNamed(window, QStringLiteral("notice")))
            if (notice->property("visible").toBool() && notice->property("text").toString() == QStringLiteral("No files selected"))
                return true;
        return false;
    }));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

namespace {

// The profile of the player whose card is `playerName`, by its edit button and, where the list
// asks for it, the PIN 4827.
void openProfileOf(QQuickWindow *window, const QString &playerName)
{
    const QString card = QStringLiteral("playerCard_") + playerName;
    ASSERT_TRUE(waitUntil([&] { return findShown(window, card) != nullptr; }, 30000));
    ASSERT_TRUE(tabTo(window, card));
    ASSERT_TRUE(tabTo(window, QStringLiteral("editPlayerButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return dialogOpen(window, QStringLiteral("pinDialog")) || findShown(window, QStringLiteral("playerProfileScreen"));
    }));
    if (dialogOpen(window, QStringLiteral("pinDialog"))) {
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("pinField")); }));
        type(window, QStringLiteral("4827"));
        press(window, Qt::Key_Return);
    }
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("statTotalSessions")) != nullptr; }));
}

// What a player's card and profile say of their figures, as the user reads them.
struct ShownFigures
{
    QString card, totalSessions, bestScore, averageScore, eventFigures;
};

ShownFigures figuresShown(QQuickWindow *window, const QString &playerName)
{
    const auto text = [&](const QString &name) {
        QQuickItem *item = findShown(window, name);
        return item ? item->property("text").toString() : QStringLiteral("(not shown)");
    };
    ShownFigures shown;
    QQuickItem *card = nullptr;
    if (!waitUntil([&] { return (card = findShown(window, QStringLiteral("playerCard_") + playerName)) != nullptr; }, 30000)) {
        ADD_FAILURE() << "no card of " << playerName.toStdString();
        return shown;
    }
    shown.card = card->property("bestScore").toString();
    openProfileOf(window, playerName);
    if (::testing::Test::HasFatalFailure())
        return shown;
    waitUntil([&] { return findShown(window, QStringLiteral("eventFigures")) != nullptr; });
    shown.totalSessions = text(QStringLiteral("statTotalSessions"));
    shown.bestScore = text(QStringLiteral("statBestScore"));
    shown.averageScore = text(QStringLiteral("statAverageScore"));
    shown.eventFigures = text(QStringLiteral("eventFigures"));
    return shown;
}

} // namespace

// A player exported from one home and restored into a new one from the export's file: the card
// and the profile count the session the file brought, as its event's row does.
TEST_F(ApplicationRoadsTest, AnImportedPlayersTotalsAgreeWithTheSessionsImported)
{
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    QByteArray file;
    {
        DatabaseHelper before(homePath() + QStringLiteral("/before/tarvex.db"));
        runTask(before.players().insertPlayer(anna));
        runTask(before.sessions().saveSession(review_fixtures::session(QStringLiteral("done"), anna.id, MatchMode::match60,
                                                                        TargetType::airRifle, review_fixtures::filledSeries(6, 10), false)));
        runTask(before.sessions().completeSession(QStringLiteral("done"), anna.id, 605.7));
        const std::optional<Player> stored = runTask(before.players().getPlayerById(anna.id));
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->totalSessions, 1);
        file = ExportDocument::encode({*stored, stored->events, runTask(before.sessions().getAllPlayerSessions(anna.id)), std::nullopt},
                                      QDateTime(QDate(2026, 2, 2), QTime(10, 0)));
    }
    const QString backups = homePath() + QStringLiteral("/Documents/Tarvex/auto_backups");
    ASSERT_TRUE(QDir().mkpath(backups));
    QFile out(backups + QStringLiteral("/Anna Berg_anna.txplayer"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    startAtThePlayerList();

    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("restoreButton")) != nullptr; }, 30000));
    ASSERT_TRUE(tabTo(window, QStringLiteral("restoreButton")));
    press(window, Qt::Key_Space);
    const ShownFigures shown = figuresShown(window, anna.name);
    EXPECT_EQ(shown.card, QStringLiteral("Best Score: 605.7"));
    EXPECT_EQ(shown.totalSessions, QStringLiteral("1"));
    EXPECT_EQ(shown.bestScore, QStringLiteral("605.7"));
    EXPECT_EQ(shown.averageScore, QStringLiteral("605.7"));
    EXPECT_EQ(shown.eventFigures, QStringLiteral("1 sessions | PB: 605.7 | Avg: 605.7"));
    EXPECT_EQ(runTask(root->database().players().getPlayerById(anna.id))->totalTrainingTime, 30) << "its 1800 s";
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// An air pistol match shows whole rings on its screens: the shooter's card and profile give the
// best and the mean in whole rings too (591 of the match's 605.7 in decimals), while an air
// rifle shooter's stay in decimals.
TEST_F(ApplicationRoadsTest, ABestScoreIsWrittenInTheScoringItsEventShows)
{
    const Player ben = completeShooter(QStringLiteral("ben"), QStringLiteral("Ben Cole"), EventType::airPistol10m);
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    {
        DatabaseHelper database;
        for (const Player &player : {ben, anna}) {
            runTask(database.players().insertPlayer(player));
            const QString id = player.id + QStringLiteral("-match");
            runTask(database.sessions().saveSession(review_fixtures::session(id, player.id, MatchMode::match60,
                                                                            player.isAirPistol ? TargetType::airPistol : TargetType::airRifle,
                                                                            review_fixtures::filledSeries(6, 10), false)));
            runTask(database.sessions().completeSession(id, player.id, 605.7));
        }
    }
    startAtThePlayerList();
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }, 30000));
    EXPECT_EQ(findShown(window, QStringLiteral("playerCard_Anna Berg"))->property("bestScore").toString(),
              QStringLiteral("Best Score: 605.7"));
    picture(QStringLiteral("best-score-cards"));
    const ShownFigures shown = figuresShown(window, ben.name);
    EXPECT_EQ(shown.card, QStringLiteral("Best Score: 591"));
    EXPECT_EQ(shown.bestScore, QStringLiteral("591"));
    EXPECT_EQ(shown.averageScore, QStringLiteral("591.0"));
    EXPECT_EQ(shown.eventFigures, QStringLiteral("1 sessions | PB: 591 | Avg: 591.0"));
    ASSERT_TRUE(atRest(window));
    picture(QStringLiteral("best-score-profile"));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// The search finds a name typed with blanks around it, and the add-player form takes an address
// with "+" in it, as mail does.
TEST_F(ApplicationRoadsTest, TheSearchIgnoresBlanksAroundTheNameAndTheFormTakesAPlusInTheMail)
{
    storeShooter(QStringLiteral("ana"), QStringLiteral("Ana Lind"), EventType::airRifle10m);
    storeShooter(QStringLiteral("bo"), QStringLiteral("Bo Cole"), EventType::airPistol10m);
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Bo Cole")) != nullptr; }, 30000));
    ASSERT_TRUE(tabTo(window, QStringLiteral("searchButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("searchField")); }));
    type(window, QStringLiteral("  Ana "));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Bo Cole")) == nullptr; }));
    EXPECT_NE(findShown(window, QStringLiteral("playerCard_Ana Lind")), nullptr);
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Bo Cole")) != nullptr; }));

    ASSERT_NO_FATAL_FAILURE(addPlayerByTheForm(QStringLiteral("Zoe Test"), QStringLiteral("zoe+test@example.org")));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Zoe Test")) != nullptr; }))
        << "refused: " << (findShown(window, QStringLiteral("emailFieldError")) ? "the email" : "something else");
    EXPECT_EQ(runTask(root->database().players().loadAllPlayers()).size(), 3);
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// "Clean Empty Sessions" over a session of sighting shots alone and an empty one: only the empty
// one is offered and deleted, and the list stays shown while the question is open.
TEST_F(ApplicationRoadsTest, CleanEmptySessionsKeepsASessionOfSightingShotsAndTheListWhileItAsks)
{
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    QList<Series> sighted = {review_fixtures::series(0, {})};
    for (int i = 0; i < 5; ++i)
        sighted[0].sightingShots.append(review_fixtures::shot(1.0, 1.0, 9.5, i));
    {
        DatabaseHelper database;
        runTask(database.players().insertPlayer(anna));
        runTask(database.sessions().saveSession(review_fixtures::session(QStringLiteral("sighted"), anna.id, MatchMode::match60,
                                                                        TargetType::airRifle, sighted, false)));
        runTask(database.sessions().saveSession(review_fixtures::session(QStringLiteral("empty"), anna.id, MatchMode::match60,
                                                                        TargetType::airRifle, {review_fixtures::series(0, {})}, false, 5)));
    }
    startAtThePlayerList();
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(openStoredSessions(anna.name, MatchMode::match60));
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen")));
    QQuickItem *inProgress = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (inProgress = findShown(window, QStringLiteral("inProgressList"))) && inProgress->property("count").toInt() == 2; }));

    ASSERT_TRUE(tabTo(window, QStringLiteral("cleanSessionsButton")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("confirmDialog")); }));
    EXPECT_EQ(findShown(window, QStringLiteral("confirmText"))->property("text").toString(),
              QStringLiteral("Found 1 sessions with no shots. Delete them all?"));
    EXPECT_EQ(findShown(window, QStringLiteral("inProgressList")), inProgress) << "the list the question is about stays shown";
    EXPECT_EQ(inProgress->property("count").toInt(), 2);
    picture(QStringLiteral("clean-asks"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("confirmDialog")); }));
    EXPECT_EQ(findShown(window, QStringLiteral("inProgressList")), inProgress);
    EXPECT_EQ(runTask(root->database().sessions().getAllPlayerSessions(anna.id)).size(), 2);
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// Import Players as main() builds it takes several player files in one round of its dialog: in
// the folder the keyboard opens, Ctrl+click adds the second and third file to the first, Return
// imports all three. The next import opens in that folder, where Shift+End and Ctrl+A select by
// keys alone, and Escape gives the focus back, marked, to Import Players.
TEST_F(ApplicationRoadsTest, ImportPlayersTakesThreeFilesInOneRoundOfItsDialog)
{
    picturePrefix = QStringLiteral("import-three");
    SettingsService().setSafetyGuidelinesAccepted();
    const QString club = homePath() + QStringLiteral("/Downloads/club");
    ASSERT_TRUE(QDir().mkpath(club));
    const QStringList names = {QStringLiteral("Ada Rowe"), QStringLiteral("Bo Lind"), QStringLiteral("Cy Hart")};
    for (int i = 0; i < int(names.size()); ++i) {
        QFile file(club + QStringLiteral("/player-%1.txplayer").arg(i + 1));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"exportVersion":"2.0","player":{"id":"81%1","name":"%2","age":30,"isAirPistol":1,)"
                                  R"("eventType":"airPistol10m","gender":"male","pin":"1234"},"playerEvents":[],"sessions":[]})")
                       .arg(i)
                       .arg(names[i])
                       .toUtf8());
    }
    QFile notes(club + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();

    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerListEmpty")) != nullptr; }, 30000));
    const auto openImport = [&] {
        ASSERT_TRUE(tabTo(window, QStringLiteral("importPlayersButton")));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return root->filePicker()->openDialog() && noPopupMoving(window) && onAFileOfTheDialog(); }))
            << "focus on " << describe(window->activeFocusItem());
        EXPECT_EQ(root->filePicker()->openDialog()->property("title").toString(), QStringLiteral("Select Player Data Files"));
    };
    ASSERT_NO_FATAL_FAILURE(openImport());
    EXPECT_EQ(root->filePicker()->openDialog()->property("folder").toString(), homePath() + QStringLiteral("/Downloads"));
    ASSERT_TRUE(onAFileOfTheDialog() && currentFileRow() && currentFileRow()->property("name").toString() == QStringLiteral("club"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("fileRow_player-3.txplayer")) != nullptr; }));
    ASSERT_TRUE(atRest(window));
    ASSERT_NO_FATAL_FAILURE(clickFileRow(QStringLiteral("player-1.txplayer")));
    ASSERT_NO_FATAL_FAILURE(clickFileRow(QStringLiteral("player-3.txplayer"), Qt::ControlModifier));
    ASSERT_NO_FATAL_FAILURE(clickFileRow(QStringLiteral("player-2.txplayer"), Qt::ControlModifier));
    QObject *dialog = root->filePicker()->openDialog();
    EXPECT_EQ(dialog->property("chosenPaths").toStringList().size(), 3);
    EXPECT_EQ(findShown(window, QStringLiteral("filePickerStatus"))->property("text").toString(), QStringLiteral("3 files selected"));
    ASSERT_TRUE(onAFileOfTheDialog()) << "a click keeps the keyboard in the list: " << describe(window->activeFocusItem());
    for (const QSize size : {QSize(1024, 640), QSize(1280, 800), QSize(1920, 1080)}) {
        window->resize(size);
        ASSERT_TRUE(resized(window, size));
        ASSERT_TRUE(atRest(window));
        picture(QStringLiteral("three-selected-%1x%2").arg(size.width()).arg(size.height()));
    }
    press(window, Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("exchangeResultsDialog")); }, 30000));
    QStringList texts;
    for (QObject *text : allNamed(window, QStringLiteral("resultText")))
        texts << text->property("text").toString();
    texts.sort();
    EXPECT_EQ(texts, QStringList({QStringLiteral("Player Ada Rowe imported successfully."), QStringLiteral("Player Bo Lind imported successfully."),
                                  QStringLiteral("Player Cy Hart imported successfully.")}));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("exchangeResultsDialog")); }));
    for (const QString &name : names)
        EXPECT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_") + name) != nullptr; }, 30000)) << name.toStdString();
    EXPECT_EQ(SettingsService().getFilePickerFolder(), club);

    // The next round opens where this one ended; the keys alone select.
    ASSERT_NO_FATAL_FAILURE(openImport());
    dialog = root->filePicker()->openDialog();
    EXPECT_EQ(dialog->property("folder").toString(), club);
    press(window, Qt::Key_Down);
    press(window, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(dialog->property("chosenPaths").toStringList(),
              QStringList({club + QStringLiteral("/player-1.txplayer"), club + QStringLiteral("/player-2.txplayer"), club + QStringLiteral("/player-3.txplayer")}))
        << "notes.txt stands first";
    press(window, Qt::Key_Home, Qt::ControlModifier);
    press(window, Qt::Key_Space);
    EXPECT_EQ(dialog->property("chosenPaths").toStringList().size(), 4) << "Space on notes.txt adds it";
    press(window, Qt::Key_Space);
    press(window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(dialog->property("chosenPaths").toStringList().size(), 4) << "Ctrl+A takes notes.txt too";
    EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !root->filePicker()->openDialog() && noPopupMoving(window) && focusIsIn(window, QStringLiteral("importPlayersButton")); }))
        << "focus on " << describe(window->activeFocusItem());
    ASSERT_TRUE(atRest(window));
    EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// "Export Selected" as main() builds it, with PINs required: each selected player's PIN is asked
// before the folder; the player whose PIN is not given is left out and listed, the other's file is
// written.
TEST_F(ApplicationRoadsTest, ExportingSelectedPlayersAsksEachPlayersPinAndLeavesOutAPlayerWithoutIt)
{
    {
        DatabaseHelper database;
        runTask(database.players().insertPlayer(completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m)));
        runTask(database.players().insertPlayer(completeShooter(QStringLiteral("ben"), QStringLiteral("Ben Cole"), EventType::airPistol10m)));
    }
    SettingsService().setSafetyGuidelinesAccepted();
    const QString downloads = homePath() + QStringLiteral("/Downloads");
    ASSERT_TRUE(QDir().mkpath(downloads));

    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Ben Cole")) != nullptr; }, 30000));
    ASSERT_TRUE(tabTo(window, QStringLiteral("selectionModeButton")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("selectAllButton")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("selectAllButton")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("selectAllButton"))->property("tip").toString() == QStringLiteral("Deselect All"); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("exportSelectedButton")));
    press(window, Qt::Key_Space);

    // Anna's PIN is given, Ben's dialog is cancelled; no folder is asked for meanwhile.
    QStringList asked;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")) && focusIsIn(window, QStringLiteral("pinField")); }));
        EXPECT_EQ(root->filePicker()->openDialog(), nullptr);
        const QString title = findShown(window, QStringLiteral("pinDialogTitle"))->property("text").toString();
        asked << title;
        if (title.endsWith(QStringLiteral("Anna Berg"))) {
            type(window, QStringLiteral("4827"));
            press(window, Qt::Key_Return);
        } else {
            press(window, Qt::Key_Escape);
        }
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("pinDialog")); }));
    }
    asked.sort();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Enter PIN for Anna Berg"), QStringLiteral("Enter PIN for Ben Cole")}));

    // The folder dialog opens in Downloads; choosing it writes Anna's file alone.
    ASSERT_TRUE(waitUntil([&] { return root->filePicker()->openDialog() && root->filePicker()->openDialog()->property("visible").toBool(); }));
    QObject *folderDialog = root->filePicker()->openDialog();
    EXPECT_EQ(folderDialog->property("folder").toString(), downloads);
    EXPECT_EQ(folderDialog->property("chosenPaths").toStringList(), QStringList{downloads}) << "with no folder selected, the one shown";
    QMetaObject::invokeMethod(folderDialog, "answer", Q_ARG(QVariant, true));
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("exchangeResultsDialog")); }));
    QStringList rows;
    const QList<QObject *> titles = allNamed(window, QStringLiteral("resultTitle"));
    const QList<QObject *> texts = allNamed(window, QStringLiteral("resultText"));
    for (qsizetype i = 0; i < std::min(titles.size(), texts.size()); ++i)
        rows << titles[i]->property("text").toString() + QStringLiteral(": ") + texts[i]->property("text").toString();
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Anna Berg: Exported successfully"),
                                 QStringLiteral("Ben Cole: Not exported: the PIN was not verified")}));
    const QStringList written = QDir(downloads).entryList({QStringLiteral("*.txplayer")}, QDir::Files);
    ASSERT_EQ(written.size(), 1) << written.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(written.first().startsWith(QStringLiteral("Anna Berg_"))) << written.first().toStdString();
    picture(QStringLiteral("export-selected-results"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("exchangeResultsDialog")); }));
}

// A stored session's review as main() builds it: "Export Multi-Page PDF" opens the save dialog,
// whose accept button reads "Save", with the keyboard in the file-name field; Return takes the
// suggested name and the report is written there.
TEST_F(ApplicationRoadsTest, TheSaveDialogSavesAReportUnderItsSuggestedNameByReturn)
{
    picturePrefix = QStringLiteral("save-dialog");
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    const Session stored = review_fixtures::session(QStringLiteral("done"), anna.id, MatchMode::match60, TargetType::airRifle,
                                                    review_fixtures::filledSeries(6, 10), true);
    storeSession(anna, stored);
    const QString downloads = homePath() + QStringLiteral("/Downloads");
    ASSERT_TRUE(QDir().mkpath(downloads));

    ASSERT_NO_FATAL_FAILURE(openCompletedSessionReview(anna.name));

    ASSERT_TRUE(tabTo(window, QStringLiteral("exportPdfButton")));
    press(window, Qt::Key_Return);
    QuickSaveLocationChooser &chooser = *root->saveChooser();
    ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() != nullptr && chooser.openDialog()->property("visible").toBool(); }, 30000));
    QObject *dialog = chooser.openDialog();
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Save PDF Report"));
    const QString path = dialog->property("selectedFile").toUrl().toLocalFile();
    ASSERT_TRUE(path.startsWith(downloads + QLatin1Char('/')) && path.endsWith(QStringLiteral(".pdf"))) << path.toStdString();
    ASSERT_FALSE(QFileInfo::exists(path));
    QQuickItem *field = findShown(window, QStringLiteral("fileNameTextField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), QFileInfo(path).fileName());
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("fileNameTextField")); }));
    // The name starts clear of the focus ring drawn just inside the field.
    EXPECT_EQ(screen_audit::focusRingFaults(window).join(u'\n'), QString());
    QStringList buttons;
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (item->inherits("QQuickAbstractButton") && item->isVisible())
            buttons << item->property("text").toString();
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    QQuickItem *dialogItem = field; // the file dialog's own item, which holds all of it
    while (dialogItem && !(dialogItem->parent() && dialogItem->parent()->inherits("QQuickPopup")))
        dialogItem = dialogItem->parentItem();
    ASSERT_NE(dialogItem, nullptr);
    collect(dialogItem);
    EXPECT_TRUE(buttons.contains(QStringLiteral("Save"))) << buttons.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("Open"))) << buttons.join(QStringLiteral(", ")).toStdString();
    for (const QSize size : {QSize(400, 800), QSize(1920, 1080), QSize(1280, 800)}) {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return window->contentItem()->size() == QSizeF(size); }));
        ASSERT_TRUE(nextFrame(window));
        picture(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    }

    // Return, with nothing else pressed since the dialog opened.
    press(window, Qt::Key_Return);
    QFile saved(path);
    ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() == nullptr && saved.exists() && saved.size() > 0; }, 30000))
        << "the dialog " << (chooser.openDialog() ? "still shows" : "closed") << "; focus on "
        << (window->activeFocusItem() ? window->activeFocusItem()->metaObject()->className() : "nothing");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const auto report = readPdf(saved.readAll());
    ASSERT_TRUE(report);
    // No web address is stored: the footers print none of the help screen's default.
    const QString text = pdfText(*report);
    EXPECT_EQ(text.count(QStringLiteral("Generated by Tarvex")), report->numPages()) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("www."))) << text.toStdString();
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// The operator's tools join the scoring screen the application opens: its toolbar's LED, Paper
// and System buttons each open their sheet (the System sheet with the firmware panel), by the
// keyboard. The target answers, so no scan dialog
// comes over the screen.
TEST_F(ApplicationRoadsTest, TheToolbarsLedPaperAndSystemButtonsOpenTheirSheets)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("tools");
    FakeTarget target;
    ASSERT_TRUE(listenAsLaneOne(target));

    ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("ledTool")) != nullptr; }));
    for (const char *name : {"ledTool", "paperTool", "systemTool"}) {
        const QString sheet = QString::fromLatin1(name).replace(QStringLiteral("Tool"), QStringLiteral("Sheet"));
        ASSERT_TRUE(tabTo(window, QString::fromLatin1(name))) << name;
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, sheet); })) << name;
        if (sheet == QLatin1String("systemSheet")) {
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("firmwareCurrentVersion")) != nullptr; }));
            picture(QStringLiteral("system-sheet"));
        }
        press(window, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, sheet); })) << name;
    }
}

// The application ships no firmware. A target of model 1 with firmware 1.0.9 (older than the test
// release): with nothing in the firmware folder of the application-support folder, the System
// sheet's panel says there is no manifest and offers nothing. With the test release placed there
// (the panel reads the folder each time the sheet opens), the same target is offered it, and the
// update runs by the keyboard until the target holds the whole image.
TEST_F(ApplicationRoadsTest, TheFirmwarePanelOffersOnlyAReleasePlacedInTheFirmwareFolder)
{
    if (!inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress)))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    picturePrefix = QStringLiteral("firmware");
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1","TX_VERSION":109)"), QByteArrayLiteral("Lane 1"));
    target.answerFirmwareUpdate();

    ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("systemTool")) != nullptr; }));
    const auto openSystemSheet = [&] {
        ASSERT_TRUE(tabTo(window, QStringLiteral("systemTool")));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("systemSheet")); }));
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *version = findShown(window, QStringLiteral("firmwareCurrentVersion"));
            return version && version->property("text").toString() == QStringLiteral("Current Version: v1.0.9");
        }));
    };
    const auto statusLine = [&] {
        QQuickItem *line = findShown(window, QStringLiteral("firmwareStatusLine"));
        return line ? line->property("text").toString() : QString();
    };
    const auto updateOffered = [&] {
        QQuickItem *button = findShown(window, QStringLiteral("updateFirmware"));
        return button && button->isEnabled();
    };

    // Nothing in the folder: nothing offered.
    const QString folder = appDataPath() + QStringLiteral("/firmware");
    ASSERT_FALSE(QFileInfo::exists(folder));
    ASSERT_NO_FATAL_FAILURE(openSystemSheet());
    ASSERT_TRUE(waitUntil([&] { return statusLine() == QStringLiteral("No firmware manifest available"); })) << statusLine().toStdString();
    EXPECT_FALSE(updateOffered());
    EXPECT_EQ(findShown(window, QStringLiteral("firmwareUpdateText")), nullptr);
    picture(QStringLiteral("no-release"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("systemSheet")).value(0)->property("visible") == false; }));

    // The release placed where an operator puts it: offered, and installed.
    const QByteArray image = firmware_release::place(folder);
    ASSERT_FALSE(image.isEmpty());
    ASSERT_NO_FATAL_FAILURE(openSystemSheet());
    ASSERT_TRUE(waitUntil(updateOffered)) << statusLine().toStdString();
    EXPECT_EQ(findShown(window, QStringLiteral("firmwareUpdateText"))->property("text").toString(), QStringLiteral("Update available: v1.1.0"));
    picture(QStringLiteral("release"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("updateFirmware")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("firmwareConfirmation")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("startUpdate")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("firmwareComplete")) != nullptr; }, 30000));
    EXPECT_EQ(target.firmwareImage(), image);
    picture(QStringLiteral("installed"));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// A stored session's review as main() builds it: "Export CSV" by the keyboard asks where to save
// under the session's file name, in the Downloads folder of the (temporary) home, and the file
// holds the byte-order mark, the header block and one row per match shot, the sighting shot left
// out.
TEST_F(ApplicationRoadsTest, TheSessionReviewExportsItsSessionAsACsvFile)
{
    picturePrefix = QStringLiteral("csv");
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    QList<Series> series = review_fixtures::filledSeries(6, 10);
    Shot sighter = review_fixtures::shot(4.0, 4.0, 8.1, -60.0);
    sighter.type = ShotType::sighting;
    series[0].sightingShots << sighter;
    const Session stored = review_fixtures::session(QStringLiteral("done"), anna.id, MatchMode::match60, TargetType::airRifle,
                                                    series, true);
    storeSession(anna, stored);
    const QString downloads = homePath() + QStringLiteral("/Downloads");
    ASSERT_TRUE(QDir().mkpath(downloads));

    ASSERT_NO_FATAL_FAILURE(openCompletedSessionReview(anna.name));

    // "Export CSV" asks where to save, starting in Downloads under the session's file name.
    ASSERT_TRUE(tabTo(window, QStringLiteral("exportCsvButton")));
    press(window, Qt::Key_Return);
    QuickSaveLocationChooser &chooser = *root->saveChooser();
    ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() != nullptr; }));
    QObject *dialog = chooser.openDialog();
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Export CSV"));
    const QString path = dialog->property("selectedFile").toUrl().toLocalFile();
    EXPECT_EQ(path.toStdString(), (downloads + QStringLiteral("/Anna_Berg-AR_10mM-match60-532025.csv")).toStdString());
    QMetaObject::invokeMethod(dialog, "accept");

    // The review says where it went; the file is the session's.
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("csvSavedDialog")); }));
    EXPECT_TRUE(findShown(window, QStringLiteral("csvSavedPath"))->property("text").toString().contains(path));
    // The "please wait" notice gave way to the outcome at once, not after its four seconds.
    QObject *notice = findShown(window, QStringLiteral("sessionReviewScreen"))->findChild<QObject *>(QStringLiteral("reviewNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->property("visible").toBool());
    EXPECT_EQ(notice->property("text").toString().toStdString(), "CSV exported successfully!");
    picture(QStringLiteral("saved"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = saved.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(bytes.endsWith('\n'));
    EXPECT_FALSE(bytes.contains('\r'));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).chopped(1).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 13 + 60) << bytes.left(1200).toStdString();
    const QStringList header{
        QStringLiteral("Match Information"),
        QStringLiteral("Date,2025-03-05 09:07:00"),
        QStringLiteral("Match Type,match60"),
        QStringLiteral("Player Name,Anna Berg"),
        QStringLiteral("Player Category,Men  10m Air Rifle"),
        QStringLiteral("Match Duration,9:50"),
        QStringLiteral("Required Shots,60"),
        QStringLiteral("Prep Time Included,false"),
        // The row keeps no flag: a 60-shot match had its 15 minutes of sighting and no preparation.
        QStringLiteral("Sighting Time Included,true"),
        QStringLiteral("Prep Time,0:00"),
        QStringLiteral("Sighting Time,15:00"),
        QString(),
        QStringLiteral("Series,Shot Number,Score,Decimal Score,X,Y,Clock Position,Timestamp,Time from Start"),
    };
    for (int i = 0; i < header.size(); ++i)
        EXPECT_EQ(lines[i].toStdString(), header[i].toStdString()) << "line " << i + 1;
    // The first, second and last match shots: (-5, -3) lies at 10 o'clock, (-2.5, 0) at 9 and
    // (5, -3) at 2; every row has its series and its number in it.
    EXPECT_EQ(lines[13].toStdString(), "1,1,9,9.5,-5.0,-3.0,10,2025-03-05 09:07:00,0:00");
    EXPECT_EQ(lines[14].toStdString(), "1,2,10,10.2,-2.5,0.0,9,2025-03-05 09:07:10,0:10");
    EXPECT_EQ(lines[72].toStdString(), "6,10,10,10.2,5.0,-3.0,2,2025-03-05 09:16:50,9:50");
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(lines[13 + i].startsWith(QStringLiteral("%1,%2,").arg(i / 10 + 1).arg(i % 10 + 1))) << lines[13 + i].toStdString();
    EXPECT_FALSE(bytes.contains(",8.1,")) << "the sighting shot is no row";

    ASSERT_TRUE(tabTo(window, QStringLiteral("csvSavedOkButton")));
    press(window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("csvSavedDialog")); }));
}

// A shooter with twelve stored 60-shot matches, nine of them shot with the headband (their samples
// recorded by the headband service over its fake central): the review opens the focus analysis of
// one, its "View Focus Trends" the history of the nine with their trend; a session without focus
// data opens the headband's presentation.
TEST_F(ApplicationRoadsTest, TheReviewOpensTheFocusAnalysisAndTheFocusHistory)
{
    picturePrefix = QStringLiteral("focus");
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    const QDateTime first(QDate(2026, 1, 5), QTime(10, 0));
    QList<Session> sessions;
    {
        DatabaseHelper database;
        runTask(database.players().insertPlayer(anna));
        StoreFocusSampleWriter writer(database.focus());
        for (int i = 0; i < 12; ++i) {
            const bool headband = i % 4 != 3; // 3, 7 and 11 without
            Session session = focus_fixtures::focusSession(QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0')), anna.id,
                                                           first.addDays(7 * i), 2, 10, 50 + 2 * i, headband);
            runTask(database.sessions().saveSession(session));
            sessions << session;
            if (!headband)
                continue;
            // The headband streams ten readings a second through both series, the service
            // recording them under the series in progress.
            VirtualClock clock(session.startTime);
            FakeBleCentral ble;
            CortivaService service(ble, writer, clock);
            connectHeadband(service, ble);
            service.startRecording(session.id);
            qint64 at = 0;
            for (const Series &series : session.series) {
                service.setCurrentSeries(series.id);
                const qint64 to = focus_fixtures::seriesStart(series.seriesIndex, 10) + 9 * 8'000 + 5'000;
                for (; at <= to; at += 100) {
                    clock.advance(100);
                    ble.send(focus_fixtures::focusAt(at + 100, 50 + 2 * i));
                }
            }
            service.stopRecording();
            ASSERT_TRUE(waitUntil([&] { return runTask(database.focus().getFocusSamplesForSession(session.id)).size() > 0; }));
        }
        ASSERT_EQ(runTask(database.focus().getSessionsWithFocusData(anna.id)).size(), 9);
    }
    SettingsService settings;
    settings.setSafetyGuidelinesAccepted();
    settings.setRequirePin(false);

    // The player list, the match selector, the 60-shot card's stored sessions.
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }, 30000));
    ASSERT_TRUE(tabTo(window, QStringLiteral("playerCard_Anna Berg")));
    press(window, Qt::Key_Return);
    // The screen it came from keeps the keyboard until the selector's transition has ended.
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen")));
    ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::match60))));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("loadSessionsButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("completedTab")) != nullptr; }));

    // The review of the tenth session, and from its headband button the analysis.
    const auto openReview = [&](const QString &id) {
        QQuickItem *list = findShown(window, QStringLiteral("sessionResumeScreen"));
        return list && QMetaObject::invokeMethod(list, "openReview", Q_ARG(QVariant, id));
    };
    ASSERT_TRUE(waitUntil([&] { return openReview(QStringLiteral("s09")) && findShown(window, QStringLiteral("sessionReviewScreen")); }));
    waitForScreen(QStringLiteral("sessionReviewScreen"), QStringLiteral("sessionResumeScreen"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("focusAnalysisButton")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("focusAnalysisContent")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("focusAnalysisTitle"))->property("text").toString(), QStringLiteral("Cortiva Analysis"));
    EXPECT_NE(findShown(window, QStringLiteral("seriesTimeline")), nullptr);
    EXPECT_NE(findShown(window, QStringLiteral("correlationCard")), nullptr);
    picture(QStringLiteral("analysis"));

    // "View Focus Trends": nine sessions of the shooter's event, this one marked.
    QQuickItem *trends = findShown(window, QStringLiteral("viewFocusTrendsButton"));
    ASSERT_NE(trends, nullptr);
    QMetaObject::invokeMethod(trends, "clicked");
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("historyContent")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("basedOnText"))->property("text").toString(),
              QStringLiteral("Based on 9 sessions (10m Air Rifle)"));
    EXPECT_NE(findShown(window, QStringLiteral("highlightedTile")), nullptr);
    picture(QStringLiteral("history"));

    // Back to the review, back to the list; a session without focus data: the presentation.
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("focusHistoryScreen")) == nullptr; }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("focusAnalysisScreen")) == nullptr; }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionReviewScreen")) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return openReview(QStringLiteral("s07")) && findShown(window, QStringLiteral("sessionReviewScreen")); }));
    waitForScreen(QStringLiteral("sessionReviewScreen"), QStringLiteral("sessionResumeScreen"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("focusAnalysisButton")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("focusPromoPage")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("focusAnalysisTitle"))->property("text").toString(), QStringLiteral("Cortiva"));
    picture(QStringLiteral("promo"));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// The profile of a shooter with many sessions, opened by the keyboard from the player list's
// "Edit Player": the sessions lie below the window's edge, and each scroll key brings the page
// down to the last of them; Tab walks onto the session cards and the page follows the focus.
TEST_F(ApplicationRoadsTest, TheProfilesRecentSessionsAreReachedByEveryScrollKeyAndByTab)
{
    picturePrefix = QStringLiteral("profile-keys");
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    {
        DatabaseHelper database;
        runTask(database.players().insertPlayer(anna));
        for (int i = 0; i < 9; ++i)
            runTask(database.sessions().saveSession(review_fixtures::session(QStringLiteral("s%1").arg(i), anna.id,
                                                                             i % 2 ? MatchMode::match60 : MatchMode::practice,
                                                                             TargetType::airRifle, review_fixtures::filledSeries(1, 10),
                                                                             i != 4, -60 * i)));
    }
    SettingsService settings;
    settings.setSafetyGuidelinesAccepted();
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }, 30000));
    ASSERT_TRUE(tabTo(window, QStringLiteral("editPlayerButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("pinField")); }));
    type(window, QStringLiteral("4827"));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("playerProfileScreen"), QStringLiteral("playerManagementScreen")));
    QQuickItem *body = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (body = findShown(window, QStringLiteral("profileBody"))) && body->property("count").toInt() == 9; }));
    ASSERT_TRUE(atRest(window));
    // The event's figures count its completed sessions: the one still under way is listed below
    // but in none of them.
    QQuickItem *figures = findShown(window, QStringLiteral("eventFigures"));
    ASSERT_NE(figures, nullptr);
    EXPECT_TRUE(figures->property("text").toString().startsWith(QStringLiteral("8 sessions | PB: ")))
        << figures->property("text").toString().toStdString();

    // Whether a session card stands whole inside the page's viewport.
    const auto sessionCardInView = [&] {
        const QRectF view = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
        for (QObject *card : allNamed(window, QStringLiteral("sessionCard"))) {
            auto *item = qobject_cast<QQuickItem *>(card);
            if (item && item->isVisible() && view.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))))
                return true;
        }
        return false;
    };
    ASSERT_FALSE(sessionCardInView()) << "the sessions start in view: the window is too tall to show the fault";

    const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_PageDown, Qt::NoModifier}, {Qt::Key_End, Qt::NoModifier}, {Qt::Key_End, Qt::ControlModifier}};
    for (const auto &[key, modifiers] : keys) {
        const std::string what = QKeySequence(int(key) | int(modifiers)).toString().toStdString();
        press(window, Qt::Key_Home);
        ASSERT_TRUE(waitUntil([&] { return body->property("atYBeginning").toBool(); })) << what;
        for (int presses = 0; presses < 100 && !body->property("atYEnd").toBool(); ++presses)
            press(window, key, modifiers);
        ASSERT_TRUE(atRest(window));
        EXPECT_TRUE(body->property("atYEnd").toBool()) << what << " never brought the page to its end";
        EXPECT_TRUE(sessionCardInView()) << what;
    }
    picture(QStringLiteral("end"));

    // Tab from the top of the page onto a session card, which the page brings into view with its mark.
    press(window, Qt::Key_Home);
    ASSERT_TRUE(waitUntil([&] { return body->property("atYBeginning").toBool(); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("sessionCard")));
    ASSERT_TRUE(atRest(window));
    EXPECT_TRUE(sessionCardInView());
    QQuickItem *card = focused(window);
    ASSERT_NE(card, nullptr);
    QQuickItem *ring = findItem(card, QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    picture(QStringLiteral("tab-on-card"));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// The stored sessions by the keyboard: the tab bar takes the focus with a ring round the chosen
// tab, Right chooses COMPLETED (the ring follows), Tab reaches "View Details" with its ring shown
// and nothing drawn over it, and Return opens the review.
TEST_F(ApplicationRoadsTest, TheSessionListsTabsAndViewDetailsShowWhereTheFocusIs)
{
    picturePrefix = QStringLiteral("session-list-focus");
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    storeSession(anna, review_fixtures::session(QStringLiteral("done"), anna.id, MatchMode::match60, TargetType::airRifle,
                                                review_fixtures::filledSeries(6, 10), true));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(openStoredSessions(anna.name, MatchMode::match60));
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen")));

    // The ring that goes round `name` shows, and the window's audit finds the focus marked.
    const auto ringShows = [&](const QString &name) {
        QQuickItem *item = findShown(window, name);
        QQuickItem *ring = item ? findItem(item, QStringLiteral("focusRing")) : nullptr;
        return ring && ring->isVisible() && screen_audit::Scene(window).unmarkedFocus().isEmpty();
    };
    ASSERT_TRUE(tabTo(window, QStringLiteral("sessionTabs")));
    EXPECT_TRUE(waitUntil([&] { return ringShows(QStringLiteral("inProgressTab")); }));
    EXPECT_FALSE(findItem(findShown(window, QStringLiteral("completedTab")), QStringLiteral("focusRing"))->isVisible());
    press(window, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("viewDetailsButton")) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return ringShows(QStringLiteral("completedTab")); }));
    EXPECT_FALSE(findItem(findShown(window, QStringLiteral("inProgressTab")), QStringLiteral("focusRing"))->isVisible());
    picture(QStringLiteral("tabs"));

    ASSERT_TRUE(tabTo(window, QStringLiteral("viewDetailsButton")));
    ASSERT_TRUE(atRest(window));
    EXPECT_TRUE(ringShows(QStringLiteral("viewDetailsButton")));
    picture(QStringLiteral("view-details"));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionReviewScreen"), QStringLiteral("sessionResumeScreen")));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// The analysis dashboard's session rows open the review of their session on top of the dashboard,
// by Return and by the mouse; Back and Escape come back to the dashboard as it was: the same
// filter and data (no reload), the same place on the page and the keyboard on the same row.
TEST_F(ApplicationRoadsTest, ADashboardRowOpensItsSessionsReviewAndBackReturnsToTheDashboardAsItWas)
{
    picturePrefix = QStringLiteral("dashboard-review");
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    {
        DatabaseHelper database;
        runTask(database.players().insertPlayer(anna));
        for (int i = 0; i < 12; ++i) {
            const MatchMode mode = i % 4 == 3 ? MatchMode::practice : MatchMode::match60;
            runTask(database.sessions().saveSession(review_fixtures::session(
                QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0')), anna.id, mode, TargetType::airRifle,
                review_fixtures::filledSeries(mode == MatchMode::practice ? 2 : 6, 10), true, 60 * 24 * i)));
        }
    }
    startAtThePlayerList();
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(openMatchSelector(anna.name));
    ASSERT_TRUE(tabTo(window, QStringLiteral("analysisButton")));
    press(window, Qt::Key_Space);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("analysisDashboard"), QStringLiteral("matchSelectorScreen")));
    QQuickItem *page = findShown(window, QStringLiteral("analysisDashboard"));
    auto *dashboard = qvariant_cast<AnalysisDashboardState *>(page->property("dashboard"));
    ASSERT_NE(dashboard, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dashboard->body() == AnalysisDashboardState::Body::Data; }));

    // The 60-shot filter, then Tab to the third row.
    ASSERT_TRUE(tabTo(window, QStringLiteral("matchChip2")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dashboard->body() == AnalysisDashboardState::Body::Data; }));
    ASSERT_EQ(dashboard->filters()->matchType(), analysis::MatchTypeFilter::match60);
    ASSERT_EQ(dashboard->dataPoints().size(), 9);
    ASSERT_TRUE(tabTo(window, QStringLiteral("sessionRow")));
    press(window, Qt::Key_Tab);
    press(window, Qt::Key_Tab);
    const auto focusedRow = [&]() -> QQuickItem * {
        for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
            if (item->objectName() == QStringLiteral("sessionRow"))
                return item;
        }
        return nullptr;
    };
    ASSERT_NE(focusedRow(), nullptr);
    const QString sessionId = focusedRow()->property("sessionId").toString();
    EXPECT_EQ(sessionId, dashboard->sessions()->sessionIdAt(2));
    ASSERT_TRUE(atRest(window));
    QQuickItem *body = findShown(window, QStringLiteral("dataBody"));
    ASSERT_NE(body, nullptr);
    const double scrolled = body->property("contentY").toDouble();
    picture(QStringLiteral("dashboard"));

    // Return: the review of that session, as the dashboard opens it.
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionReviewScreen"), QStringLiteral("analysisDashboard")));
    QQuickItem *reviewScreen = findShown(window, QStringLiteral("sessionReviewScreen"));
    auto *review = qvariant_cast<SessionReviewState *>(reviewScreen->property("review"));
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->input().sessionId, sessionId);
    EXPECT_EQ(review->input().matchTypeName, QStringLiteral("60 Shot Match"));
    EXPECT_EQ(review->input().series.size(), 6);
    ASSERT_TRUE(atRest(window));
    picture(QStringLiteral("review"));

    // Back (the review's back button has the keyboard): the dashboard as it was.
    ASSERT_TRUE(focusIsIn(window, QStringLiteral("reviewBackButton")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("analysisDashboard"), QStringLiteral("sessionReviewScreen")));
    ASSERT_TRUE(atRest(window));
    EXPECT_EQ(findShown(window, QStringLiteral("dataBody")), body) << "the dashboard was not loaded again";
    EXPECT_EQ(dashboard->filters()->matchType(), analysis::MatchTypeFilter::match60);
    EXPECT_EQ(body->property("contentY").toDouble(), scrolled);
    ASSERT_NE(focusedRow(), nullptr) << "focus on " << describe(window->activeFocusItem());
    EXPECT_EQ(focusedRow()->property("sessionId").toString(), sessionId);

    // A click on the first row; Escape comes back, and a second Escape leaves the dashboard.
    QQuickItem *first = nullptr;
    for (QObject *row : allNamed(window, QStringLiteral("sessionRow"))) {
        auto *item = qobject_cast<QQuickItem *>(row);
        if (item && item->isVisible() && item->property("sessionId").toString() == dashboard->sessions()->sessionIdAt(0))
            first = item;
    }
    ASSERT_NE(first, nullptr);
    first->forceActiveFocus(); // the page scrolls it into view
    ASSERT_TRUE(atRest(window));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint());
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionReviewScreen"), QStringLiteral("analysisDashboard")));
    review = qvariant_cast<SessionReviewState *>(findShown(window, QStringLiteral("sessionReviewScreen"))->property("review"));
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->input().sessionId, dashboard->sessions()->sessionIdAt(0));
    press(window, Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("analysisDashboard"), QStringLiteral("sessionReviewScreen")));
    EXPECT_EQ(findShown(window, QStringLiteral("dataBody")), body);
    press(window, Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen"), QStringLiteral("analysisDashboard")));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

namespace {

// The text of the item that has the keyboard focus ("" when it has none).
QString focusedText(QQuickWindow *window)
{
    QQuickItem *item = window->activeFocusItem();
    return item ? item->property("text").toString() : QString();
}

// The number of Tabs from where the focus stands to the button that reads `text`, or -1 when it
// was not reached within `most`.
int tabsTo(QQuickWindow *window, const QString &text, int most)
{
    for (int tabs = 0; tabs <= most; ++tabs) {
        QQuickItem *item = window->activeFocusItem();
        if (item && item->inherits("QQuickAbstractButton") && item->property("text").toString() == text)
            return tabs;
        press(window, Qt::Key_Tab);
    }
    return -1;
}

} // namespace

// The save dialog over a file that exists already, by the keyboard alone: it opens with the
// keyboard in the name field (and keeps it there once the list has found the file), where Return
// saves; "Save" is a few Tabs away; the "Replace file?" question opens on its Cancel, so a Return
// that meant to go on keeps the file and brings the save dialog back on the chosen name, where
// Escape ends the export with nothing written; OK is a Tab away and replaces the file.
TEST_F(ApplicationRoadsTest, TheSaveDialogOverAnExistingFileIsWorkedByTheKeyboard)
{
    picturePrefix = QStringLiteral("save-existing");
    const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
    storeSession(anna, review_fixtures::session(QStringLiteral("done"), anna.id, MatchMode::match60, TargetType::airRifle,
                                                review_fixtures::filledSeries(6, 10), true));
    const QString downloads = homePath() + QStringLiteral("/Downloads");
    ASSERT_TRUE(QDir().mkpath(downloads));
    ASSERT_NO_FATAL_FAILURE(openCompletedSessionReview(anna.name));
    QuickSaveLocationChooser &chooser = *root->saveChooser();
    const auto openSaveDialog = [&] {
        ASSERT_TRUE(tabTo(window, QStringLiteral("exportPdfButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() != nullptr && chooser.openDialog()->property("visible").toBool(); }, 30000));
    };

    // The suggested name, and a file of that name put there.
    ASSERT_NO_FATAL_FAILURE(openSaveDialog());
    const QString path = chooser.openDialog()->property("selectedFile").toUrl().toLocalFile();
    ASSERT_TRUE(path.startsWith(downloads + QLatin1Char('/'))) << path.toStdString();
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() == nullptr; }));
    {
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("an older report");
    }

    // The dialog opened, its list read, and the question over it on its OK.
    const auto openOverTheFile = [&] {
        ASSERT_NO_FATAL_FAILURE(openSaveDialog());
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *list = findShown(window, QStringLiteral("fileDialogListView"));
            return list && list->property("count").toInt() > 0;
        }));
        ASSERT_TRUE(atRest(window));
    };
    const auto questionOnCancel = [&] {
        QObject *question = chooser.openDialog();
        return question && question->property("title").toString() == QStringLiteral("Replace file?")
               && focusedText(window) == QStringLiteral("Cancel");
    };
    // (The dialog of an earlier opening may linger unseen until the event loop deletes it: the
    // field is known by the focus it has.)
    const auto inNameField = [&] {
        QQuickItem *f = window->activeFocusItem();
        return f && f->objectName() == QStringLiteral("fileNameTextField") && f->isVisible();
    };
    const auto expectKept = [&] {
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("an older report"));
    };

    // Return in the name field, where the keyboard is; Return again declines the question: the
    // save dialog is back on the same name, and Escape there ends the export.
    ASSERT_NO_FATAL_FAILURE(openOverTheFile());
    EXPECT_TRUE(inNameField()) << "focus on " << describe(window->activeFocusItem());
    picture(QStringLiteral("opened"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil(questionOnCancel)) << "focus on " << describe(window->activeFocusItem()) << " '" << focusedText(window).toStdString() << "'";
    EXPECT_TRUE(window->activeFocusItem()->property("visualFocus").toBool());
    picture(QStringLiteral("replace"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        QObject *open = chooser.openDialog();
        return open && open->property("visible").toBool() && open->property("title").toString() != QStringLiteral("Replace file?")
               && inNameField();
    })) << "the save dialog does not come back; focus on " << describe(window->activeFocusItem());
    EXPECT_EQ(chooser.openDialog()->property("selectedFile").toUrl().toLocalFile(), path);
    EXPECT_EQ(window->activeFocusItem()->property("selectedText").toString(), QFileInfo(path).completeBaseName());
    ASSERT_NO_FATAL_FAILURE(expectKept());
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(expectKept());

    // "Save" a few Tabs away, pressed by Return; the question's OK, a Tab from its Cancel, by
    // Return replaces the file.
    ASSERT_NO_FATAL_FAILURE(openOverTheFile());
    const int tabs = tabsTo(window, QStringLiteral("Save"), 4);
    EXPECT_GE(tabs, 1);
    ASSERT_LE(tabs, 3) << "Save is that many Tabs from the name field";
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil(questionOnCancel)) << "focus on " << describe(window->activeFocusItem()) << " '" << focusedText(window).toStdString() << "'";
    ASSERT_EQ(tabsTo(window, QStringLiteral("OK"), 2), 1) << "OK is not a Tab from Cancel";
    EXPECT_TRUE(window->activeFocusItem()->property("visualFocus").toBool());
    press(window, Qt::Key_Return);
    QFile saved(path);
    ASSERT_TRUE(waitUntil([&] {
        if (chooser.openDialog() != nullptr || !saved.open(QIODevice::ReadOnly))
            return false;
        const bool pdf = saved.read(5) == "%PDF-";
        saved.close();
        return pdf;
    }, 30000));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// The import's file dialog by the keyboard alone: it opens with the keyboard in the file list, the
// arrows move to the file and Return imports it; the results dialog opens on its "Close", which
// Return presses.
TEST_F(ApplicationRoadsTest, TheImportsFileDialogAndItsResultsAreWorkedByTheKeyboard)
{
    picturePrefix = QStringLiteral("import-keys");
    ASSERT_NO_FATAL_FAILURE(openImportDialogOnNotes({QStringLiteral("notes.txt")}));
    picture(QStringLiteral("opened"));
    // The current row is ringed and selected (Return chooses what is selected).
    QQuickItem *row = currentFileRow();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->property("selected").toBool());
    EXPECT_NE(findItem(row, QStringLiteral("focusRing")), nullptr);
    EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());

    ASSERT_TRUE(onNotes()) << describe(window->activeFocusItem());
    press(window, Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("exchangeResultsDialog")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("exchangeResultsCloseButton")); }));
    QQuickItem *text = findShown(window, QStringLiteral("resultText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->property("text").toString().startsWith(QStringLiteral("Invalid file type"))) << text->property("text").toString().toStdString();
    picture(QStringLiteral("results"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("exchangeResultsDialog")); }));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// The import's file dialog walked by Tab alone: from the file list "Open" comes after a Tab or
// two (not after every file of the list and the folders of the path bar), every control of the
// dialog is still reached, each stop shows the focus ring, and Space on the focused "Open" imports
// the file the list holds.
TEST_F(ApplicationRoadsTest, TheImportsFileDialogReachesOpenInFewTabsAndMarksEveryStop)
{
    picturePrefix = QStringLiteral("import-tabs");
    ASSERT_NO_FATAL_FAILURE(openImportDialogOnNotes({QStringLiteral("a-list.txt"), QStringLiteral("b-list.txt"), QStringLiteral("notes.txt")},
                                                    {QStringLiteral("older"), QStringLiteral("players")}));
    for (const QSize size : {QSize(400, 800), QSize(1920, 1080), QSize(1280, 800)}) {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return window->contentItem()->size() == QSizeF(size); }));
        ASSERT_TRUE(nextFrame(window));
        picture(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    }

    // The whole chain, from the list round to the list: every control reached and marked.
    const screen_audit::TabWalk walk = screen_audit::walkTabChain(window, 40);
    EXPECT_TRUE(walk.findings().isEmpty()) << walk.findings().join(QStringLiteral("\n")).toStdString()
                                           << "\nchain: " << walk.chain.join(QStringLiteral(", ")).toStdString();
    // The walk leaves the focus one stop past the list; Shift+Tab brings it back to the file.
    for (int i = 0; i < 20 && !onAFileOfTheDialog(); ++i)
        press(window, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(onNotes()) << describe(window->activeFocusItem());

    // From the list, "Open" within two Tabs; Shift+Tab comes back to the file.
    const auto onOpen = [&] {
        QQuickItem *f = window->activeFocusItem();
        return f && f->inherits("QQuickAbstractButton") && f->property("text").toString() == QStringLiteral("Open");
    };
    int tabs = 0;
    while (tabs < 12 && !onOpen()) {
        press(window, Qt::Key_Tab);
        ++tabs;
    }
    ASSERT_TRUE(onOpen()) << "after " << tabs << " Tabs the focus is on " << describe(window->activeFocusItem());
    EXPECT_LE(tabs, 2);
    picture(QStringLiteral("on-open"));
    for (int i = 0; i < tabs; ++i)
        press(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(onNotes()) << describe(window->activeFocusItem());
    for (int i = 0; i < tabs; ++i)
        press(window, Qt::Key_Tab);
    ASSERT_TRUE(onOpen()) << describe(window->activeFocusItem());

    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("exchangeResultsDialog")); }));
    QQuickItem *text = findShown(window, QStringLiteral("resultText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->property("text").toString().startsWith(QStringLiteral("Invalid file type"))) << text->property("text").toString().toStdString();
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("exchangeResultsDialog")); }));
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// Export Selected's folder chooser by the keyboard alone: it opens modal over the dimmed list with
// the keyboard on a folder, ringed; its accepting button is a Tab away, ringed too; Escape closes it
// with the focus back, marked, on Export Selected, and the accepting button by Space exports the
// players into the folder chosen.
TEST_F(ApplicationRoadsTest, TheExportFolderChooserIsModalAndWorkedByTheKeyboard)
{
    picturePrefix = QStringLiteral("export-folder");
    prepareShooter();
    SettingsService().setRequirePin(false);
    ASSERT_TRUE(QDir().mkpath(homePath() + QStringLiteral("/Downloads/club")));
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }, 30000));
    ASSERT_TRUE(tabTo(window, QStringLiteral("selectionModeButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("selectAllButton")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("selectAllButton")));
    press(window, Qt::Key_Return);
    QuickFilePicker &picker = *root->filePicker();
    const auto chooserOpen = [&] { return picker.openDialog() && picker.openDialog()->property("visible").toBool(); };
    const auto openChooser = [&] {
        ASSERT_TRUE(tabTo(window, QStringLiteral("exportSelectedButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil(chooserOpen));
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && onAFileOfTheDialog(); })) << "focus on " << describe(window->activeFocusItem());
        ASSERT_TRUE(atRest(window));
    };

    ASSERT_NO_FATAL_FAILURE(openChooser());
    EXPECT_EQ(picker.openDialog()->property("title").toString(), QStringLiteral("Choose Export Folder"));
    EXPECT_TRUE(picker.openDialog()->property("modal").toBool()) << "the list beneath would take the keys and the pointer";
    EXPECT_EQ(screen_audit::Scene(window).unmarkedFocus(), QStringList());
    EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
    picture(QStringLiteral("opened"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !chooserOpen() && noPopupMoving(window) && focusIsIn(window, QStringLiteral("exportSelectedButton")); }))
        << "focus on " << describe(window->activeFocusItem());
    ASSERT_TRUE(atRest(window));
    EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());

    ASSERT_NO_FATAL_FAILURE(openChooser());
    const QString folder = picker.openDialog()->property("folder").toString();
    const auto onAccept = [&] { return focusIsIn(window, QStringLiteral("filePickerAccept")); };
    int tabs = 0;
    for (; tabs < 6 && !onAccept(); ++tabs)
        press(window, Qt::Key_Tab);
    ASSERT_TRUE(onAccept()) << "focus on " << describe(window->activeFocusItem());
    EXPECT_LE(tabs, 2);
    EXPECT_EQ(screen_audit::Scene(window).unmarkedFocus(), QStringList());
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("exchangeResultsDialog")); }, 30000));
    // Into the folder the chooser shows, or the one its list holds marked.
    QDirIterator written(folder, {QStringLiteral("*.txplayer")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_TRUE(written.hasNext()) << "nothing exported below " << folder.toStdString();
}
