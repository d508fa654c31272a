// The player screens in a real window. The views are smoke-loaded at a phone, a desktop and a TV
// window size (empty, with players, with the error view, with the PIN and add dialogs open, and
// the security settings); the whole road is then driven by the keyboard alone over a real database
// file: two players added, a search, a selection with the right PIN, five wrong PINs and the
// wait, a deletion, and the security switch. With TARVEX_SCREENSHOT_DIR set, the screens are
// saved there as pictures.

#include "../shell/fake_shell_settings.h"
#include "fake_player_directory.h"
#include "player_road_fixture.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "screen_audit.h"
#include "test_environment.h"
#include "wait.h"

#include "core/clock.h"
#include "data/database_helper.h"
#include "data/settings_keys.h"
#include "players/add_player_state.h"
#include "players/dob_picker_state.h"
#include "players/pin_dialog_state.h"
#include "players/player_list_model.h"
#include "players/player_management_state.h"
#include "players/player_states.h"
#include "players/player_profile_state.h"
#include "players/profile_merge_state.h"
#include "players/profile_upgrade_state.h"
#include "data/sqlite_db.h"
#include "database_test_access.h"
#include "players/security_settings_state.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "shell/shell_states.h"
#include "shell/startup_database_adapter.h"
#include "shell/startup_services.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"
#include "ui/shell_settings.h"
#include "ui/theme_service.h"

#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// Drives the player screens through real QML windows and checks what is shown, what the state
// objects hold and what is stored. PlayerScreensTest builds PlayerStates over in-memory fakes and
// loads single views, each in its own QmlSmoke, so that a view's warnings are judged by
// themselves. PlayerRoadTest runs the application over a database, and there a step starts from
// what the steps before it left behind. Work ends asynchronously, so waitUntil() looks for the
// effect of an action before the next step relies on it. The imports link in the static QML
// modules that hold the views.
Q_IMPORT_QML_PLUGIN(Tarvex_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

// sizeName() turns an entry into the tail of a picture's name and into the text of a failure,
// which tells at which size a check broke.
const QSize kScreenSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};

using namespace quick_view;

// Passes "players-" as the prefix of the picture's name. The qualified call reaches the
// three-argument helper and not this function.
void screenshot(QmlSmoke &smoke, const QString &name)
{
    quick_view::screenshot(smoke, QStringLiteral("players-"), name);
}

// The players' views by themselves over a directory in memory.
class PlayerScreensTest : public TempHomeTest
{
protected:
    // Fills the fake directory before PlayerStates exists, so a state made later finds its players
    // at the first read. The players differ where a card does: a score, a score of 0.0, and a name
    // that may be too long for the card.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppFonts::registerApplicationFonts();
        for (const auto &[id, name, score] : {std::tuple{"a", "Anna Berg", 587.4}, std::tuple{"b", "Ben Cole", 0.0},
                                              std::tuple{"c", "Cara Dahl-Lindqvist Montgomery", 612.9}}) {
            Player p(QString::fromUtf8(name), 17, true, id[0] != 'c', QStringLiteral("4827"));
            p.id = QString::fromLatin1(id);
            p.bestScore = score;
            p.eventType = EventType::airPistol10m;
            directory.players.append(p);
            // The PIN is kept twice, on the player and in the fake's own map by id. Keep the two
            // the same when a player is added here.
            directory.pins.insert(p.id, p.pin);
        }
        states = std::make_unique<PlayerStates>(PlayerStates::Services{
            .directory = &directory, .settings = &settings, .clock = &clock, .imagePicker = &picker});
    }

    // Loads the list screen at the given size and returns its view, or null when the QML did not
    // load. The new state goes to the QML as its "list" property and into the member of that name,
    // for the test to drive. It lives no longer than smoke, so the member must not be used once
    // smoke has left its block.
    QObject *loadList(QmlSmoke &smoke, QSize size)
    {
        // The error boundary and the metrics are set up before load(), because bindings already
        // run while the view is being made.
        AppErrorBoundary::forEngine(&smoke.engine());
        bindMetrics(smoke, size);
        PlayerManagementState *state = states->createPlayerManagementState(nullptr);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Players/qml/PlayerManagementScreen.qml")), size,
                                   {{QStringLiteral("list"), QVariant::fromValue(state)}});
        // The state is made without a parent, so the view takes it over. When the load failed the
        // window does, and the state is still deleted with it.
        state->setParent(view ? view : smoke.window());
        list = state;
        if (!view)
            return nullptr;
        return view;
    }

    VirtualClock clock{QDateTime(QDate(2026, 6, 15), QTime(9, 0))};
    FakePlayerDirectory directory;
    FakeShellSettings settings;
    FakeImagePicker picker;
    // Declared after the services it points to, so it is destroyed before them.
    std::unique_ptr<PlayerStates> states;
    PlayerManagementState *list = nullptr;
};

} // namespace

// Each size runs four blocks: the list with its dialogs, the error, the empty list and the
// security settings. Each has its own QmlSmoke, so problems() holds the warnings of that block
// alone. The directory is shared between them, so a block that sets an error or clears the players
// puts things back before the next one loads.
TEST_F(PlayerScreensTest, EveryPlayerViewLoadsWithoutWarningsAtEverySize)
{
    for (const QSize size : kScreenSizes) {
        const QString at = sizeName(size);
        {
            QmlSmoke smoke;
            ASSERT_NE(loadList(smoke, size), nullptr) << smoke.problems().join(QLatin1Char('\n')).toStdString();
            ASSERT_TRUE(waitUntil([&] { return list->body() == PlayerManagementState::Body::List; }));
            // The state can reach Body::List before the cards are made, so a card is awaited as
            // well. Otherwise the picture could show a bare list.
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Anna Berg")) != nullptr; }));
            screenshot(smoke, QStringLiteral("list-") + at);
            {
                // Nothing of a card is cut past reading: the event takes a second line, and a name
                // cut to the card is read whole in the card's tip.
                ASSERT_TRUE(quick_view::atRest(smoke.window()));
                const screen_audit::Scene scene(smoke.window());
                const QStringList cut = scene.elided(screen_audit::readableWholeInItsTip);
                EXPECT_TRUE(cut.isEmpty()) << at.toStdString() << ": " << cut.join(QLatin1Char('\n')).toStdString();
                // A cut event line fails here even if a tip shows it whole, which the check above
                // would let pass. findChildren() also returns cards that are not visible, and
                // those are skipped.
                for (QQuickItem *category : smoke.window()->contentItem()->findChildren<QQuickItem *>(QStringLiteral("playerCategory")))
                    EXPECT_FALSE(category->isVisible() && category->property("truncated").toBool()) << at.toStdString();
            }

            // No PIN setting has been written to the fake settings, and unset counts as on, so
            // selecting a player asks for the PIN.
            list->selectPlayer(QStringLiteral("a"));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("pinDialog")); }));
            // Two digits of four, so the picture shows a half-filled field.
            type(smoke, QStringLiteral("12"));
            screenshot(smoke, QStringLiteral("pin-") + at);
            press(smoke, Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return !list->pinDialog()->isOpen(); }));

            list->openAddPlayer();
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("addPlayerDialog")); }));
            // Submitting the untouched form must leave it open: the layout check and the calendar
            // below still work inside this dialog.
            list->addPlayer()->submit(); // every field message shown
            screenshot(smoke, QStringLiteral("add-") + at);
            {
                // "Add Player" stands clear of the dialog's right and bottom edges.
                const QObject *dialog = smoke.window()->findChild<QObject *>(QStringLiteral("addPlayerDialog"));
                QQuickItem *add = findShown(smoke, QStringLiteral("addPlayerConfirmButton"));
                ASSERT_TRUE(dialog && add);
                // The button's box is mapped to the scene and held against the dialog's own
                // position and size. With x 20, width 360 and a right padding of 24, the dialog
                // ends at 380 and the button may end at 356.5 at most, the half pixel being
                // tolerance. At the bottom at least 4 pixels must stay free.
                const QRectF box = add->mapRectToScene(QRectF(0, 0, add->width(), add->height()));
                const double right = dialog->property("x").toReal() + dialog->property("width").toReal();
                const double bottom = dialog->property("y").toReal() + dialog->property("height").toReal();
                EXPECT_LE(box.right(), right - dialog->property("rightPadding").toReal() + 0.5) << at.toStdString();
                EXPECT_LE(box.bottom(), bottom - 4) << at.toStdString();
            }
            list->addPlayer()->dob()->openCalendar();
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("dobCalendar")); }));
            screenshot(smoke, QStringLiteral("calendar-") + at);
            press(smoke, Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return !list->addPlayer()->dob()->calendarOpen(); }));
            EXPECT_TRUE(list->addPlayer()->isOpen()) << "Escape closed only the calendar";
            // The next Escape goes to whatever has the focus. It is sent only once the focus has
            // left the closed calendar, so that it reaches the add dialog.
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("dobField")); })) << "back on the field";
            press(smoke, Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return !list->addPlayer()->isOpen(); }));
            EXPECT_TRUE(smoke.problems().isEmpty()) << at.toStdString() << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();
        }
        {
            // Set before loadList(), so that the very first read fails. The returned view is not
            // checked, as the error view is awaited instead.
            directory.listError = QStringLiteral("DatabaseException: Failed to read players");
            QmlSmoke smoke;
            loadList(smoke, size);
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerListError")) != nullptr; }));
            EXPECT_EQ(findShown(smoke, QStringLiteral("playerListEmpty")), nullptr) << "never the empty list";
            screenshot(smoke, QStringLiteral("error-") + at);
            // Cleared while the error view is up, so the read started by the button succeeds and
            // the list takes its place in the same window.
            directory.listError.reset();
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("tryAgainButton")));
            press(smoke, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerList")) != nullptr; }));
            EXPECT_TRUE(smoke.problems().isEmpty()) << at.toStdString() << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();
        }
        {
            // QList shares its data until one copy changes, so this copy still has the players
            // after clear(). They are put back for the next block and the next size.
            const QList<Player> kept = directory.players;
            directory.players.clear();
            QmlSmoke smoke;
            loadList(smoke, size);
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerListEmpty")) != nullptr; }));
            EXPECT_EQ(findShown(smoke, QStringLiteral("emptyTitle"))->property("text").toString(), QStringLiteral("No players yet"));
            screenshot(smoke, QStringLiteral("empty-") + at);
            directory.players = kept;
            EXPECT_TRUE(smoke.problems().isEmpty()) << at.toStdString() << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();
        }
        {
            QmlSmoke smoke;
            bindMetrics(smoke, size);
            // Loaded by hand, since loadList() is bound to the list's state and QML file. The view
            // can take the state over only after the load is known to have worked.
            SecuritySettingsState *security = states->createSecuritySettingsState(nullptr);
            QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Players/qml/SecuritySettingsScreen.qml")), size,
                                       {{QStringLiteral("security"), QVariant::fromValue(security)}});
            ASSERT_NE(view, nullptr) << smoke.problems().join(QLatin1Char('\n')).toStdString();
            security->setParent(view);
            ASSERT_TRUE(waitUntil([&] { return !security->isLoading(); }));
            EXPECT_TRUE(security->requirePin()) << "on when never set";
            screenshot(smoke, QStringLiteral("security-") + at);
            EXPECT_TRUE(smoke.problems().isEmpty()) << at.toStdString() << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();
        }
    }
}

// At each size the profile is opened, its dialogs are walked one after the other, and then the
// merge screen runs in a second window over the same profile. The merge takes Ben out of the
// shared directory, so each turn of the loop ends by adding him again.
TEST_F(PlayerScreensTest, TheProfileItsDialogsAndEveryMergeStepLoadWithoutWarningsAtEverySize)
{
    // A reference into the list, used only before the loop. The loop removes and inserts players,
    // which can move the elements and leave such a reference dangling.
    Player &anna = directory.players[0];
    anna.mobile = QStringLiteral("+49 170 1234567");
    // Values longer than a phone's row: read whole, never cut.
    anna.email = QStringLiteral("anna.berg.schuetzenverein@nordstadt-example.org");
    anna.club = QStringLiteral("Schuetzenverein Nordstadt 1898");
    anna.state = QStringLiteral("Mecklenburg-Vorpommern");
    anna.country = QStringLiteral("Germany");
    anna.totalSessions = 3;
    anna.averageScore = 571.25;
    PlayerEvent rifle;
    rifle.playerId = anna.id;
    rifle.eventType = EventType::airRifle10m;
    rifle.bestScore = 587.0;
    rifle.avgScore = 571.3;
    rifle.totalSessions = 3;
    anna.events = {rifle};
    const QDateTime day(QDate(2026, 3, 1), QTime(9, 0));
    // One session is complete and one is in progress, in two different match modes. The first of
    // them gives the group sessionGroup_MATCH60 that is awaited below.
    directory.sessions[anna.id] = {{QStringLiteral("s1"), MatchMode::match60, 587.0, day, QStringLiteral("complete")},
                                   {QStringLiteral("s2"), MatchMode::practice, 95.5, day.addDays(1), QStringLiteral("in_progress")}};
    for (const QSize size : kScreenSizes) {
        const QString at = sizeName(size);
        QmlSmoke smoke;
        AppErrorBoundary::forEngine(&smoke.engine());
        bindMetrics(smoke, size);
        PlayerProfileState *profile = states->createPlayerProfileState(nullptr, QStringLiteral("a"), true);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Players/qml/PlayerProfileScreen.qml")), size,
                                   {{QStringLiteral("profile"), QVariant::fromValue(profile)}});
        ASSERT_NE(view, nullptr) << smoke.problems().join(QLatin1Char('\n')).toStdString();
        profile->setParent(view);
        ASSERT_TRUE(waitUntil([&] { return !profile->loading(); }));
        EXPECT_EQ(findShown(smoke, QStringLiteral("statAverageScore"))->property("text").toString(), QStringLiteral("571.3"));
        screenshot(smoke, QStringLiteral("profile-") + at);
        ASSERT_TRUE(quick_view::atRest(smoke.window()));
        {
            // No exception is passed to elided() here, so a text cut on the profile fails even if
            // a tip would show it whole. The window has to be at rest first, as the scene is
            // judged as it stands at this moment.
            const QStringList cut = screen_audit::Scene(smoke.window()).elided();
            EXPECT_TRUE(cut.isEmpty()) << at.toStdString() << ": " << cut.join(QLatin1Char('\n')).toStdString();
        }
        // The session rows are made as they scroll into view.
        QQuickItem *body = findShown(smoke, QStringLiteral("profileBody"));
        ASSERT_NE(body, nullptr);
        // Called by name through the meta-object, because the C++ class behind a QML ListView is
        // not part of Qt's public API.
        QMetaObject::invokeMethod(body, "positionViewAtEnd");
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("sessionGroup_MATCH60")) != nullptr; }));
        screenshot(smoke, QStringLiteral("profile-sessions-") + at);
        QMetaObject::invokeMethod(body, "positionViewAtBeginning");

        // Each entry pairs the method that opens a dialog with the dialog's object name, which
        // also names the picture and the failure. An entry added here must be one that Escape
        // brings back to Dialog::None.
        const std::pair<void (PlayerProfileState::*)(), const char *> dialogs[] = {
            {&PlayerProfileState::editContactInfo, "contactDialog"},
            {&PlayerProfileState::showAddEventDialog, "addEventDialog"},
            {&PlayerProfileState::requestPhotoChange, "photoConfirmDialog"},
        };
        for (const auto &[openIt, name] : dialogs) {
            (profile->*openIt)();
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QString::fromLatin1(name)); })) << name;
            screenshot(smoke, QString::fromLatin1(name) + QLatin1Char('-') + at);
            // The photo question is the one entry with a second dialog behind it. Confirming leads
            // on to the picker, and the Escape below then closes that.
            if (QLatin1String(name) == QLatin1String("photoConfirmDialog")) {
                profile->confirmPhotoChange();
                ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("photoPickerDialog")); }));
                screenshot(smoke, QStringLiteral("photoPickerDialog-") + at);
            }
            press(smoke, Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return profile->dialog() == PlayerProfileState::Dialog::None; })) << name;
        }
        profile->showChangePinDialog();
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("pinDialog")); }));
        screenshot(smoke, QStringLiteral("verifyPinDialog-") + at);
        // Changing the PIN takes two dialogs: the one for the new PIN opens only after the current
        // PIN has been verified. The state is called directly here, while the road test types the
        // digits.
        profile->pinDialog()->verify(QStringLiteral("4827"));
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("changePinDialog")); }));
        screenshot(smoke, QStringLiteral("changePinDialog-") + at);
        press(smoke, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return profile->dialog() == PlayerProfileState::Dialog::None; }));
        // This path is not a picture the test has made. The save bar must appear all the same, as
        // it stands for an unsaved change, and the picture that cannot be shown must not leave a
        // warning in problems().
        profile->updatePhoto(QStringLiteral("/nowhere/player_photo_1.jpg"));
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("saveBar")) != nullptr; }));
        screenshot(smoke, QStringLiteral("profile-savebar-") + at);
        EXPECT_TRUE(smoke.problems().isEmpty()) << at.toStdString() << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();

        // The merge state works on the profile that belongs to the first window. Being declared
        // later, this window is destroyed first, so the profile outlives the merge that uses it.
        QmlSmoke mergeSmoke;
        AppErrorBoundary::forEngine(&mergeSmoke.engine());
        bindMetrics(mergeSmoke, size);
        ProfileMergeState *merge = states->createProfileMergeState(nullptr, profile);
        QObject *mergeView = mergeSmoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Players/qml/ProfileMergeScreen.qml")), size,
                                             {{QStringLiteral("merge"), QVariant::fromValue(merge)}});
        ASSERT_NE(mergeView, nullptr) << mergeSmoke.problems().join(QLatin1Char('\n')).toStdString();
        merge->setParent(mergeView);
        ASSERT_TRUE(waitUntil([&] { return !merge->loading(); }));
        screenshot(mergeSmoke, QStringLiteral("merge-select-") + at);
        merge->selectCandidate(0);
        // A wrong PIN comes first. It must set the message and keep the candidate chosen, so that
        // the right PIN can follow at once.
        merge->verifyPin(QStringLiteral("0000"));
        ASSERT_TRUE(waitUntil([&] { return merge->pinError() == QStringLiteral("Incorrect PIN"); }));
        screenshot(mergeSmoke, QStringLiteral("merge-pin-") + at);
        merge->verifyPin(QStringLiteral("4827"));
        ASSERT_TRUE(waitUntil([&] { return merge->step() == ProfileMergeState::Step::Preview; }));
        screenshot(mergeSmoke, QStringLiteral("merge-preview-") + at);
        // The fake holds the merge back until release(). A merge that ended at once could pass
        // through the Merging step between two looks of waitUntil(), and the step would never be
        // seen.
        directory.holdMerges = true;
        merge->confirmMerge();
        ASSERT_TRUE(waitUntil([&] { return merge->step() == ProfileMergeState::Step::Merging; }));
        screenshot(mergeSmoke, QStringLiteral("merge-merging-") + at);
        directory.holdMerges = false;
        directory.release();
        ASSERT_TRUE(waitUntil([&] { return merge->step() == ProfileMergeState::Step::Done; }));
        screenshot(mergeSmoke, QStringLiteral("merge-done-") + at);
        EXPECT_TRUE(mergeSmoke.problems().isEmpty()) << at.toStdString() << ": " << mergeSmoke.problems().join(QLatin1Char('\n')).toStdString();
        // The merged player comes back for the next size.
        directory.players.insert(1, Player(QStringLiteral("Ben Cole"), 17, true, true, QStringLiteral("4827")));
        // Ben goes back to index 1, between Anna and Cara, where SetUp() had put him. The
        // constructor takes no id, so it is set afterwards; without it he would not be the player
        // the next turn expects.
        directory.players[1].id = QStringLiteral("b");
    }
}

// The switch must not stay at a value that was not stored. Every write fails here, so turning it
// off has to end with it on and with one notice that carries the reason.
TEST_F(PlayerScreensTest, AFailedSettingWriteMovesTheSwitchBack)
{
    settings.failWrites = true;
    SecuritySettingsState *security = states->createSecuritySettingsState(nullptr);
    // No view takes this state over, so the test owns it.
    std::unique_ptr<SecuritySettingsState> owned(security);
    ASSERT_TRUE(waitUntil([&] { return !security->isLoading(); }));
    // The spy is connected before the toggle, so the notice cannot be missed. The switch is read
    // only after the notice has come, when the failure has been dealt with.
    QSignalSpy notices(security, &SecuritySettingsState::notice);
    security->toggleRequirePin(false);
    ASSERT_TRUE(waitUntil([&] { return notices.count() == 1; }));
    EXPECT_TRUE(security->requirePin());
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("Could not save the PIN setting: disk full"));
}

namespace {

// Adds keyboard helpers to the fixture that loads the application. Their ASSERT_ macros need a
// void function and end only the helper, not the test that called it. The tests therefore check
// the outcome themselves, for instance by waiting for the new card after addPlayer().
class PlayerRoadTest : public PlayerRoadFixture
{
protected:
    // Runs the clock until the match selector shows; an event picker on the way is dismissed.
    bool reachMatchSelector(QmlSmoke &smoke, int timeoutMs = kPatienceMs)
    {
        return waitUntil(clock, 50, [&] {
            // The condition acts as well as looks. Escape is pressed in whichever turn the picker
            // is found open, so the helper works whether or not the picker comes up.
            if (dialogOpen(smoke, QStringLiteral("eventPickerSheet")))
                press(smoke, Qt::Key_Escape);
            return findShown(smoke, QStringLiteral("matchSelectorScreen")) != nullptr;
        }, timeoutMs);
    }

    // Fills the add-player dialog with the keyboard alone and presses "Add Player".
    void addPlayer(QmlSmoke &smoke, const QString &name, const QString &pin, bool female, bool rifle,
                   const QStringList &moreEvents)
    {
        ASSERT_TRUE(tabTo(smoke, QStringLiteral("addPlayerButton")));
        press(smoke, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("addPlayerDialog")); }));
        ASSERT_TRUE(focusIsIn(smoke, QStringLiteral("nameField"))) << "the name field has the focus at once";
        type(smoke, name);
        ASSERT_TRUE(tabTo(smoke, QStringLiteral("dobField")));
        press(smoke, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("dobCalendar")); }));
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("calendarGrid")); }));
        // The calendar opens at 15/06/2006, and one year back gives the 15/06/2005 checked below.
        // Both the date and the age in that text depend on the fixture's clock.
        press(smoke, Qt::Key_PageUp, Qt::ShiftModifier); // a year back: 21 years old
        press(smoke, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("dobCalendar")); }));
        EXPECT_EQ(findShown(smoke, QStringLiteral("dobText"))->property("text").toString(), QStringLiteral("15/06/2005 (Age: 21)"));
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("dobField")); })) << "the keyboard goes on from the field";
        ASSERT_TRUE(tabTo(smoke, QStringLiteral("pinField")));
        type(smoke, pin);
        if (female) {
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("categoryFemale")));
            press(smoke, Qt::Key_Space);
        }
        if (rifle) {
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("eventBox")));
            // The box starts at 10m Air Pistol, which is what the player added without this step
            // gets. One Down moves it to 10m Air Rifle.
            press(smoke, Qt::Key_Down);
        }
        const QStringList fields = {QStringLiteral("mobileField"), QStringLiteral("emailField"), QStringLiteral("clubField"),
                                    QStringLiteral("stateField"), QStringLiteral("countryField")};
        const QStringList values = {QStringLiteral("+49 170 1234567"), name.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@club.de"),
                                    QStringLiteral("SV Nord"), QStringLiteral("Hamburg"), QStringLiteral("Germany")};
        for (int i = 0; i < fields.size(); ++i) {
            ASSERT_TRUE(tabTo(smoke, fields[i]));
            type(smoke, values[i]);
        }
        if (!moreEvents.isEmpty()) {
            ASSERT_TRUE(tabTo(smoke, QStringLiteral("moreEventsToggle")));
            press(smoke, Qt::Key_Return);
            for (const QString &event : moreEvents) {
                // The entries come into view only after the toggle has opened them, so each is
                // awaited before Tab goes looking for it.
                ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("moreEvent_") + event) != nullptr; }));
                ASSERT_TRUE(tabTo(smoke, QStringLiteral("moreEvent_") + event));
                press(smoke, Qt::Key_Space);
            }
        }
        ASSERT_TRUE(tabTo(smoke, QStringLiteral("addPlayerConfirmButton")));
        press(smoke, Qt::Key_Return);
        // A form with an error stays open, so the closing shows that the input was accepted. The
        // new card may come later still, and the caller waits for it.
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("addPlayerDialog")); }));
    }

    // Enter on the player's card, then the PIN and Enter.
    void choose(QmlSmoke &smoke, const QString &name, const std::optional<QString> &pin)
    {
        // Cards are found by the player's name, so names must differ within a test. Without a PIN
        // the helper stops after Enter, which serves both the case where no dialog is expected and
        // the one where the dialog takes no PIN.
        ASSERT_TRUE(tabTo(smoke, QStringLiteral("playerCard_") + name));
        press(smoke, Qt::Key_Return);
        if (!pin)
            return;
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("pinDialog")); }));
        // The dialog can be open before its field has the focus, and digits typed too early would
        // go to another item.
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("pinField")); }));
        type(smoke, *pin);
        press(smoke, Qt::Key_Return);
    }
};

} // namespace

// The parts share one application and one database, so their order matters. The two added players
// give the search one to find and one to hide, Ben is locked out and then deleted after his wait,
// and only Anna is left when the PIN is switched off.
TEST_F(PlayerRoadTest, TheWholePlayerRoadByKeyboardAlone)
{
    QmlSmoke smoke;
    loadApp(smoke, QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerListEmpty")) != nullptr; }));

    addPlayer(smoke, QStringLiteral("Anna Berg"), QStringLiteral("4827"), true, true,
              {QStringLiteral("50m Rifle Prone"), QStringLiteral("50m Rifle 3P")});
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Anna Berg")) != nullptr; }));
    EXPECT_EQ(noticeText(smoke), QStringLiteral("Player added successfully"));
    addPlayer(smoke, QStringLiteral("Ben Cole"), QStringLiteral("1593"), false, false, {});
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Ben Cole")) != nullptr; }));

    // Read straight from the database, so these checks do not rest on what the view shows.
    const QList<Player> stored = runTask(database->players().loadAllPlayers());
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].name, QStringLiteral("Ben Cole")) << "the newest heads the list";
    const Player &anna = stored[1];
    EXPECT_FALSE(anna.isMale);
    EXPECT_EQ(anna.eventType, EventType::airRifle10m);
    // The event of the box and the two ticked ones make three, with the event of the box in front.
    // Ben had none ticked and has only his main event.
    ASSERT_EQ(anna.events.size(), 3);
    EXPECT_EQ(anna.events[0].eventType, EventType::airRifle10m);
    EXPECT_EQ(stored[0].events.size(), 1);
    EXPECT_EQ(stored[0].events[0].eventType, EventType::airPistol10m);
    // The name playerCategory is repeated on every card, so it is looked up inside Anna's card.
    // The expected text has two spaces between the category and the event.
    EXPECT_EQ(findShown(smoke, QStringLiteral("playerCard_Anna Berg"))->findChild<QQuickItem *>(QStringLiteral("playerCategory"))
                  ->property("text").toString(),
              QStringLiteral("Women  10m Air Rifle"));
    for (const QSize size : kScreenSizes) {
        // The running window is resized instead of being loaded anew, so the layout also goes
        // through a change of size. A warning this causes is caught by the last check on
        // problems().
        smoke.window()->resize(size);
        screenshot(smoke, QStringLiteral("road-list-") + sizeName(size));
    }
    smoke.window()->resize(QSize(1280, 800));

    // Search, by keyboard: the magnifier, the text, Escape.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("searchButton")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("searchField")); }));
    type(smoke, QStringLiteral("ANN"));
    // Capital letters must find Anna too. Ben's card is awaited first, because its going shows
    // that the filter has worked; Anna's card was there before and would prove nothing by itself.
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Ben Cole")) == nullptr; }));
    EXPECT_NE(findShown(smoke, QStringLiteral("playerCard_Anna Berg")), nullptr);
    press(smoke, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Ben Cole")) != nullptr; }));

    // The right PIN opens the match setup; "Change Player" comes back.
    choose(smoke, QStringLiteral("Anna Berg"), QStringLiteral("4827"));
    // The clock moves only once the PIN check (bounded by the clock) is done.
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("pinDialog")) && listState(smoke) && !listState(smoke)->busy(); }));
    ASSERT_TRUE(reachMatchSelector(smoke));
    EXPECT_EQ(findShown(smoke, QStringLiteral("playerChipName"))->property("text").toString(), QStringLiteral("Anna Berg"));
    EXPECT_TRUE(findShown(smoke, QStringLiteral("playerChipLine"))->property("text").toString().contains(QStringLiteral("10m Air Rifle")));
    press(smoke, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Anna Berg")) != nullptr; }));
    // The old and the new list screen can exist side by side for a moment. Once a single one is
    // left, listState() gives the new state, and the spy below is not tied to one about to be
    // deleted.
    ASSERT_TRUE(waitUntil([&] { return allNamed(smoke, QStringLiteral("playerManagementScreen")).size() == 1; }))
        << "the list was made afresh";

    // Five wrong PINs: the sixth try shows the wait and takes nothing.
    ASSERT_TRUE(waitUntil([&] { return listState(smoke) != nullptr; }));
    QSignalSpy notices(listState(smoke), &PlayerManagementState::notice);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        choose(smoke, QStringLiteral("Ben Cole"), QStringLiteral("0000"));
        // Each wrong PIN gives one notice, so there must be 1 after the first try and 5 after the
        // last.
        ASSERT_TRUE(waitUntil([&] { return notices.count() == i + 1; }));
        EXPECT_TRUE(notices.last().at(0).toString().startsWith(QStringLiteral("Incorrect PIN")));
        // The next Enter could fall on a busy list or a dialog still closing, so both must be over
        // before the loop goes round.
        ASSERT_TRUE(waitUntil([&] { return !listState(smoke)->busy() && !dialogOpen(smoke, QStringLiteral("pinDialog")); }));
    }
    // The fifth failure adds the wait to its notice. The dialog opened next still says 30 s as
    // well, because the clock has not been moved in between.
    EXPECT_EQ(noticeText(smoke), QStringLiteral("Incorrect PIN. Too many wrong PINs. Try again in 30 s."));
    choose(smoke, QStringLiteral("Ben Cole"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("pinWaitText")) != nullptr; }));
    EXPECT_EQ(findShown(smoke, QStringLiteral("pinWaitText"))->property("text").toString(),
              QStringLiteral("Too many wrong PINs. Try again in 30 s."));
    // The dialog may be opened during the wait, but its button is off, so even the right PIN could
    // not be confirmed with it.
    EXPECT_FALSE(findShown(smoke, QStringLiteral("pinVerifyButton"))->property("enabled").toBool());
    for (const QSize size : kScreenSizes) {
        smoke.window()->resize(size);
        screenshot(smoke, QStringLiteral("road-pin-wait-") + sizeName(size));
    }
    smoke.window()->resize(QSize(1280, 800));
    press(smoke, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("pinDialog")); }));

    // After the wait, Ben is deleted: the PIN, then the confirmation.
    advanceAfterWork(clock, 30'000);
    QQuickItem *benCard = findShown(smoke, QStringLiteral("playerCard_Ben Cole"));
    ASSERT_NE(benCard, nullptr);
    // Every card has a button of this name, so it is searched for inside Ben's card. A search of
    // the whole window could return Anna's.
    QQuickItem *benDelete = findItem(benCard, QStringLiteral("deletePlayerButton"));
    ASSERT_NE(benDelete, nullptr);
    // tabTo() goes by name, which is not enough where the name is repeated, so Tab is pressed
    // until this very item has the focus. The limit of 60 ends the loop when the button cannot be
    // reached, and the assertion after it then fails.
    for (int i = 0; i < 60 && focused(smoke) != benDelete; ++i)
        press(smoke, Qt::Key_Tab);
    ASSERT_EQ(focused(smoke), benDelete) << "Tab reaches the delete button";
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("pinDialog")); }));
    // That Ben's own PIN is accepted shows the wait has run out with the clock. The confirmation
    // opens only behind this check.
    type(smoke, QStringLiteral("1593"));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("deleteDialog")); }));
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("deleteConfirmButton")));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Ben Cole")) == nullptr; }));
    // The card's going shows only that the list changed. The one remaining row, Anna's, shows that
    // the deletion reached the database.
    EXPECT_EQ(runTask(database->players().loadAllPlayers()).size(), 1);

    // The security switch: off, and the PIN is no longer asked for a match.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("securitySettingsButton")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("requirePinSwitch")) != nullptr; }));
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("requirePinSwitch")));
    press(smoke, Qt::Key_Space);
    // The stored value is polled, since the write may end after the switch has moved. An empty
    // optional, which stands for no stored value, is not equal to false, so the wait cannot pass
    // before the setting is written.
    ASSERT_TRUE(waitUntil([&] {
        return runTask(settings.readBool(QString::fromLatin1(SettingsKeys::requirePlayerPin.name))) == std::optional<bool>(false);
    }));
    press(smoke, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Anna Berg")) != nullptr; }));
    // The list must know the new setting before Anna is chosen. Otherwise Enter could still open
    // the PIN dialog, and the match selector would not come.
    ASSERT_TRUE(waitUntil([&] { return listState(smoke) && !listState(smoke)->requirePin(); }));
    choose(smoke, QStringLiteral("Anna Berg"), std::nullopt);
    ASSERT_TRUE(reachMatchSelector(smoke));
    EXPECT_FALSE(dialogOpen(smoke, QStringLiteral("pinDialog")));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

namespace {

// Runs SQL on the application's database, as a damaged or full disk would make a write fail.
void execSql(DatabaseHelper &database, const QString &sql, const QVariantList &args = {})
{
    // The values are bound to the ? places in the SQL. The lambda holds its own copies, so it does
    // not depend on the caller's arguments wherever the work runs.
    runTask(DatabaseTestAccess(database).runTransaction([sql, args](SqliteDb &db) { db.execute(sql, args); }));
}

Player storedPlayer(const QString &id, const QString &name, const QString &pin, EventType event, bool complete)
{
    Player player(name, 30, event == EventType::airPistol10m, true, pin);
    player.id = id;
    player.eventType = event;
    if (complete) {
        player.dob = QDate(1996, 5, 4);
        player.mobile = QStringLiteral("+49 170 1234567");
        player.club = QStringLiteral("SV Nord");
        player.state = QStringLiteral("Hamburg");
        player.country = QStringLiteral("Germany");
        player.email = name.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@club.de");
    }
    return player;
}

} // namespace

// The rows are written before the application starts, so the first read of the list finds them.
// After that each change is made through the screens or their states and then read back from the
// database. The expected counts depend on the order: the event added to Anna counts in the merge,
// and the merge adds Ben's sessions and event to hers.
TEST_F(PlayerRoadTest, ProfileEditsMergeAndCompletionOverARealDatabase)
{
    Player anna = storedPlayer(QStringLiteral("anna"), QStringLiteral("Anna Berg"), QStringLiteral("4827"), EventType::airPistol10m, true);
    anna.email.reset(); // "Add Contact Info" is offered
    Player ben = storedPlayer(QStringLiteral("ben"), QStringLiteral("Ben Cole"), QStringLiteral("1593"), EventType::airRifle10m, true);
    ben.totalTrainingTime = 40;
    Player cara = storedPlayer(QStringLiteral("cara"), QStringLiteral("Cara Dahl"), QStringLiteral("2468"), EventType::airPistol10m, false);
    for (const Player &p : {anna, ben, cara})
        runTask(database->players().insertPlayer(p));
    const std::tuple<const char *, const char *, const char *, double> sessions[] = {
        {"a1", "anna", "MatchMode.match60", 571.0}, {"a2", "anna", "MatchMode.practice", 95.0},
        {"b1", "ben", "MatchMode.match60", 612.4}, {"b2", "ben", "MatchMode.match40", 402.0}};
    // The score fills two columns: 612.4 becomes 612 in totalScore, as int() drops the fraction,
    // and stays 612.4 in totalDecimalScore. The event follows from the player, air rifle for Ben
    // and air pistol for Anna.
    for (const auto &[id, player, mode, score] : sessions)
        execSql(*database,
                QStringLiteral("INSERT INTO sessions (id, playerId, matchType, eventType, status, totalScore, totalDecimalScore, startTime, "
                               "currentPhase, lastUpdated, createdAt, updatedAt) VALUES (?, ?, ?, ?, 'complete', ?, ?, "
                               "'2026-03-01T09:00:00.000', 'MatchPhase.completed', 'x', 'x', 'x')"),
                {QString::fromLatin1(id), QString::fromLatin1(player), QString::fromLatin1(mode),
                 QString::fromLatin1(player) == QLatin1String("ben") ? QStringLiteral("airRifle10m") : QStringLiteral("airPistol10m"),
                 int(score), score});

    // Anna's totals as a file written before decimal totals were kept in tenths holds them.
    execSql(*database, QStringLiteral("UPDATE players SET totalSessions = 1, bestScore = ?, averageScore = ? WHERE id = 'anna'"),
            {326.79999999999995, 326.79999999999995});

    QmlSmoke smoke;
    loadApp(smoke, QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Anna Berg")) != nullptr; }));
    // 326.79999999999995 must be rounded to one decimal, which gives 326.8. Cutting the digits off
    // would give 326.7.
    EXPECT_EQ(PlayerListModel::bestScoreText(runTask(database->players().getPlayerById(QStringLiteral("anna")))->bestScore),
              QStringLiteral("Best Score: 326.8"));

    // "Edit Player" on Anna's card, by keyboard: the PIN, then the profile.
    QQuickItem *annaEdit = findItem(findShown(smoke, QStringLiteral("playerCard_Anna Berg")), QStringLiteral("editPlayerButton"));
    ASSERT_NE(annaEdit, nullptr);
    for (int i = 0; i < 60 && focused(smoke) != annaEdit; ++i)
        press(smoke, Qt::Key_Tab);
    ASSERT_EQ(focused(smoke), annaEdit) << "Tab reaches the edit button";
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("pinDialog")); }));
    type(smoke, QStringLiteral("4827"));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil(clock, 50, [&] { return findShown(smoke, QStringLiteral("playerProfileScreen")) != nullptr; }));
    QQuickItem *profileView = findShown(smoke, QStringLiteral("playerProfileScreen"));
    // The state is a child object of its view, which is how it is found here. The pointer stays
    // good while the profile screen exists, through the merge and up to the Escape that leads back
    // to the list.
    auto *profile = profileView->findChild<PlayerProfileState *>();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !profile->loading(); }));
    EXPECT_EQ(profile->sessions()->rowCount(), 2);
    // An air pistol shooter's figures are in whole rings, from the event's complete sessions (571
    // and 95), not from the stored decimal totals.
    EXPECT_EQ(profile->details()->bestScore(), QStringLiteral("571"));
    // (571 + 95) / 2 = 333.0. The stored average of about 326.8 would show up here if the sessions
    // were not used.
    EXPECT_EQ(profile->details()->averageScore(), QStringLiteral("333.0"));
    EXPECT_TRUE(profile->pinVerified());
    QSignalSpy notices(profile, &PlayerProfileState::notice);

    // Contact data: a write the database refuses is shown, and nothing changes.
    profile->editContactInfo();
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("contactDialog")); }));
    // The trigger refuses any UPDATE that names the email column, so the save fails inside the
    // real database. ABORT undoes the statement and hands its text to the caller, which is why
    // "disk full" is looked for in the notice.
    execSql(*database, QStringLiteral("CREATE TRIGGER refuse_profile BEFORE UPDATE OF email ON players BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    profile->saveContactInfo(QString(), QStringLiteral("anna@club.de"), QString(), QString(), QString());
    ASSERT_TRUE(waitUntil([&] { return notices.count() == 1; }));
    EXPECT_TRUE(notices.at(0).at(0).toString().startsWith(QStringLiteral("Error: "))) << notices.at(0).at(0).toString().toStdString();
    EXPECT_TRUE(notices.at(0).at(0).toString().contains(QStringLiteral("disk full")));
    // After a refused write the dialog stays open for another try, the profile still shows no
    // address and the row has none. The screen must not run ahead of the database.
    EXPECT_TRUE(dialogOpen(smoke, QStringLiteral("contactDialog")));
    EXPECT_EQ(profile->details()->email(), QStringLiteral("Not set"));
    EXPECT_FALSE(runTask(database->players().getPlayerById(QStringLiteral("anna")))->email.has_value());
    // Dropped so that the same call can now succeed. Left in place, it would also refuse later
    // writes that name the email column.
    execSql(*database, QStringLiteral("DROP TRIGGER refuse_profile"));
    profile->saveContactInfo(QString(), QStringLiteral("anna@club.de"), QString(), QString(), QString());
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("contactDialog")); }));
    EXPECT_EQ(runTask(database->players().getPlayerById(QStringLiteral("anna")))->email, QStringLiteral("anna@club.de"));
    EXPECT_EQ(findShown(smoke, QStringLiteral("infoEmail"))->property("text").toString(), QStringLiteral("anna@club.de"));

    // The PIN: the current one, then the new one twice.
    profile->showChangePinDialog();
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("pinDialog")) && focusIsIn(smoke, QStringLiteral("pinField")); }));
    type(smoke, QStringLiteral("4827"));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("changePinDialog")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("newPinField")); }));
    type(smoke, QStringLiteral("1357"));
    // Tab goes from the new PIN to its repetition, and Enter there submits both.
    press(smoke, Qt::Key_Tab);
    type(smoke, QStringLiteral("1357"));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("changePinDialog")); }));
    EXPECT_EQ(notices.last().at(0).toString(), QStringLiteral("PIN updated successfully"));
    // Both directions are checked: the new PIN is accepted and the old one no longer is.
    EXPECT_TRUE(runTask(database->players().verifyPlayerPin(QStringLiteral("anna"), QStringLiteral("1357"))));
    EXPECT_FALSE(runTask(database->players().verifyPlayerPin(QStringLiteral("anna"), QStringLiteral("4827"))));

    // An event.
    profile->showAddEventDialog();
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("addEventDialog")); }));
    // addEvent() takes a position in offeredEvents(), so the position is looked up by name and the
    // test does not depend on the order of the offer.
    profile->addEvent(profile->offeredEvents().indexOf(QStringLiteral("25m Sports Pistol")));
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("addEventDialog")); }));
    // storedPlayer() sets only a main event, 10m Air Pistol. Together with the one just added that
    // makes two.
    EXPECT_EQ(runTask(database->players().getPlayerEvents(QStringLiteral("anna"))).size(), 2);
    EXPECT_EQ(profile->events()->rowCount(), 2);

    // The photo: chosen, then saved alone.
    const QString photo = appDataPath() + QStringLiteral("/player_photo_1.jpg");
    QImage(8, 8, QImage::Format_RGB32).save(photo, "JPG");
    profile->requestPhotoChange();
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("photoConfirmDialog")); }));
    profile->confirmPhotoChange();
    // No file is picked in a dialog: the path a picker would hand over is given straight to the
    // state.
    profile->updatePhoto(photo);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("saveBar")) != nullptr; }));
    profile->saveChanges();
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("saveBar")) == nullptr; }));
    const Player afterPhoto = *runTask(database->players().getPlayerById(QStringLiteral("anna")));
    EXPECT_EQ(afterPhoto.photoPath, photo);
    EXPECT_EQ(afterPhoto.email, QStringLiteral("anna@club.de")) << "the rest of the row stays as stored";

    // Photos replaced by the edit go, unless another player's photo is the same file: a picked
    // copy replaced by another pick, a pick cancelled, a saved photo replaced by the next save.
    const auto copyAt = [this](int n) {
        const QString path = appDataPath() + QStringLiteral("/player_photo_%1.jpg").arg(n);
        // The files must really exist. Otherwise the later waits for a file to be gone would pass
        // without anything having been removed.
        QImage(8, 8, QImage::Format_RGB32).save(path, "JPG");
        return path;
    };
    const QString repicked = copyAt(2), cancelled = copyAt(3), second = copyAt(4), third = copyAt(5);
    // Answers the photo question and hands over the path without saving. If a change is already
    // waiting, the save bar is up from before and the last wait returns at once.
    const auto pick = [&](const QString &path) {
        profile->requestPhotoChange();
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("photoConfirmDialog")); }));
        profile->confirmPhotoChange();
        profile->updatePhoto(path);
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("saveBar")) != nullptr; }));
    };
    const auto saveShown = [&] {
        profile->saveChanges();
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("saveBar")) == nullptr; }));
    };
    // File 2 is picked and then replaced by file 3 before any save, so file 2 goes. Cancelling
    // then removes file 3, and Anna's saved photo is still file 1.
    pick(repicked);
    pick(cancelled);
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(repicked); }));
    profile->cancelChanges();
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(cancelled); }));
    // From here Anna and Cara both use file 1. Saving file 4 replaces it in Anna's row but must
    // leave the file for Cara. Saving file 5 then replaces file 4, which no other player has, so
    // that one goes.
    execSql(*database, QStringLiteral("UPDATE players SET photoPath = ? WHERE id = 'cara'"), {photo});
    pick(second);
    saveShown();
    pick(third);
    saveShown();
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(second); })) << "the copy the last save replaced";
    // Checked only after file 4 has gone. File 1 was replaced by the save before that one, so a
    // wrong removal would have been due earlier.
    EXPECT_TRUE(QFileInfo::exists(photo)) << "Cara's photo stays";
    EXPECT_TRUE(QFileInfo::exists(third));
    EXPECT_EQ(runTask(database->players().getPlayerById(QStringLiteral("anna")))->photoPath, third);

    // Ben is merged into Anna.
    profile->requestMerge();
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("profileMergeScreen")) != nullptr; }));
    auto *merge = findShown(smoke, QStringLiteral("profileMergeScreen"))->findChild<ProfileMergeState *>();
    ASSERT_NE(merge, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !merge->loading(); }));
    QQuickItem *benCandidate = nullptr;
    // The assignment is part of the condition, so the look that succeeds also leaves the item in
    // benCandidate.
    ASSERT_TRUE(waitUntil([&] { return (benCandidate = findShown(smoke, QStringLiteral("candidate_Ben Cole"))) != nullptr; }));
    benCandidate->forceActiveFocus();
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("mergePinField")); }));
    // The PIN asked for is Ben's, the player who is merged away, and not Anna's.
    type(smoke, QStringLiteral("1593"));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return merge->step() == ProfileMergeState::Step::Preview; }));
    // Anna has 10m Air Pistol and 25m Sports Pistol by now, so only Ben's 10m Air Rifle is new.
    // That gives the three events counted after the merge.
    EXPECT_TRUE(merge->effects().contains(QStringLiteral("1 new event(s) will be added: 10m Air Rifle")));
    merge->confirmMerge();
    ASSERT_TRUE(waitUntil([&] { return merge->step() == ProfileMergeState::Step::Done; }));
    merge->finish();
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("profileMergeScreen")) == nullptr; }));
    // Both conditions are needed. Right after finish() the reload may not have begun, and
    // loading() alone would then be false with the old two rows. Four is two sessions of Anna's
    // and two of Ben's.
    ASSERT_TRUE(waitUntil([&] { return !profile->loading() && profile->sessions()->rowCount() == 4; }));
    EXPECT_EQ(profile->details()->totalSessions(), QStringLiteral("4")) << "the kept player's totals are recomputed";
    // Ben's match60 session now counts for Anna, so the best score moves from 571 to 612.4 and is
    // shown with its decimal.
    EXPECT_EQ(profile->details()->bestScore(), QStringLiteral("612.4"));
    EXPECT_EQ(profile->events()->rowCount(), 3);
    EXPECT_FALSE(runTask(database->players().getPlayerById(QStringLiteral("ben"))).has_value());
    // Ben's row is gone but his sessions are not: they are now found under Anna's id.
    EXPECT_EQ(runTask(database->sessions().readPlayerSessionSummaries(QStringLiteral("anna"))).size(), 4);

    // Back to the list; Cara's incomplete profile is completed on her way to the match setup.
    press(smoke, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Cara Dahl")) != nullptr; }));
    choose(smoke, QStringLiteral("Cara Dahl"), QStringLiteral("2468"));
    // Cara's PIN is right, but her row has no birth date or contact data, so this dialog comes up
    // before the match setup.
    ASSERT_TRUE(waitUntil(clock, 50, [&] { return dialogOpen(smoke, QStringLiteral("updateRequiredDialog")); }));
    screenshot(smoke, QStringLiteral("update-required-1280x800"));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("profileUpgradeScreen")) != nullptr; }));
    auto *upgrade = findShown(smoke, QStringLiteral("profileUpgradeScreen"))->findChild<ProfileUpgradeState *>();
    ASSERT_NE(upgrade, nullptr);
    // The form is still empty, so this submit only brings up the field messages for the pictures.
    // The screen must stay open for the values that follow.
    upgrade->submit();
    for (const QSize size : kScreenSizes) {
        smoke.window()->resize(size);
        screenshot(smoke, QStringLiteral("upgrade-errors-") + sizeName(size));
    }
    smoke.window()->resize(QSize(1280, 800));
    // Months count from 0 here, so 6 means July and the date stored is 3 July 2001, as checked at
    // the end.
    upgrade->dob()->pick(2001, 6, 3);
    // The keys must be the names of the state's Qt properties. With an unknown name setProperty()
    // only adds a dynamic property, the field stays empty, and nothing fails at this line.
    // fromUtf8() keeps the ü of the club's name intact.
    for (const auto &[key, value] : {std::pair{"mobile", "+49 171 7654321"}, {"email", "cara@club.de"}, {"club", "SV Süd"},
                                     {"state", "Bayern"}, {"country", "Germany"}})
        upgrade->setProperty(key, QString::fromUtf8(value));
    // One more event is ticked. With the main event from storedPlayer() that makes the two read
    // back at the end.
    upgrade->setTicked(0, true);
    upgrade->submit();
    // A longer limit than the default, since this one wait covers both saving the profile and
    // opening the match setup.
    ASSERT_TRUE(reachMatchSelector(smoke, 10000));
    const Player completed = *runTask(database->players().getPlayerById(QStringLiteral("cara")));
    EXPECT_EQ(completed.profileVersion, 1);
    EXPECT_EQ(completed.club, QStringLiteral("SV Süd"));
    EXPECT_EQ(completed.dob, QDate(2001, 7, 3));
    EXPECT_EQ(runTask(database->players().getPlayerEvents(QStringLiteral("cara"))).size(), 2);

    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}
