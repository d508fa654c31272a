// The event picker sheet of the player list in a real window, driven by the keyboard and the
// mouse, with pictures at every size (TARVEX_SCREENSHOT_DIR).

#include "../shell/fake_shell_settings.h"
#include "fake_player_directory.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "test_environment.h"
#include "wait.h"

#include "core/clock.h"
#include "data/settings_keys.h"
#include "players/player_management_state.h"
#include "players/player_states.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Opens the player list on a fake directory at three window sizes and takes one player through the
// event picker sheet three times: an event chosen by key, a dismissal by Escape and a dismissal by
// dragging. Each round ends in a playerSelected signal, and one spy counts them up from 1 to 3.
// The screens run on a virtual clock, so the sheet opens only while the test moves that clock on.
// The directory and the settings are shared by the sizes, while the engine, the window and the
// list state are new for each.
const QSize kSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};

using namespace quick_view;

class EventPickerViewTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppFonts::registerApplicationFonts();
        // The services are plain pointers to the fakes below, which the fixture owns.
        states = std::make_unique<PlayerStates>(PlayerStates::Services{
            .directory = &directory, .settings = &settings, .clock = &clock, .imagePicker = &picker});
    }

    VirtualClock clock{QDateTime(QDate(2026, 6, 15), QTime(9, 0))};
    FakePlayerDirectory directory;
    FakeShellSettings settings;
    FakeImagePicker picker;
    // Declared after the fakes, so it is destroyed while they still exist.
    std::unique_ptr<PlayerStates> states;
};

} // namespace

TEST_F(EventPickerViewTest, TheEventPickerListsTheEventsUnderItsTitleAndNeverPassesThreeQuartersOfTheWindow)
{
    // With no PIN to ask for, selecting the player leads on to the event picker. The loop below
    // waits until the list state has taken this setting up.
    settings.values.insert(QString::fromLatin1(SettingsKeys::requirePlayerPin.name), false);
    Player many(QStringLiteral("Dana Evers"), 24, false, true, QStringLiteral("4827"));
    many.id = QStringLiteral("m");
    many.eventType = EventType::airRifle10m;
    // A complete profile: the selection asks an incomplete one for its missing fields first.
    many.dob = QDate(2002, 3, 9);
    many.mobile = QStringLiteral("+49 170 1234567");
    many.email = QStringLiteral("x@club.de");
    many.club = QStringLiteral("SV Nord");
    many.state = QStringLiteral("Hamburg");
    many.country = QStringLiteral("Germany");
    // The current event is registered without any figures, which is why the first tile is expected
    // to read "0 sessions | PB: - | Avg: -".
    PlayerEvent current;
    current.playerId = many.id;
    current.eventType = EventType::airRifle10m;
    many.events.append(current);
    // Eight more registrations make nine with the current one, and these carry figures, so their
    // tiles differ from the first.
    for (EventType event : {EventType::rifleProne50m, EventType::rifle3P50m, EventType::airPistol10m, EventType::sportsPistol25m,
                            EventType::standardPistol25m, EventType::centreFire25m, EventType::rapidFire25m,
                            EventType::freePistol50m}) {
        PlayerEvent registered;
        registered.playerId = many.id;
        registered.eventType = event;
        registered.totalSessions = 3;
        registered.bestScore = 587.0;
        registered.avgScore = 571.26;
        many.events.append(registered);
    }
    directory.players = {many};
    directory.pins.insert(many.id, many.pin);

    for (const QSize size : kSizes) {
        const QString at = sizeName(size);
        SCOPED_TRACE(at.toStdString());
        QmlSmoke smoke;
        AppErrorBoundary::forEngine(&smoke.engine());
        bindMetrics(smoke, size);
        // Created without a parent because the view needs it as a property before the view exists.
        // It is parented to the view after the load and then goes with it.
        PlayerManagementState *list = states->createPlayerManagementState(nullptr);
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Players/qml/PlayerManagementScreen.qml")), size,
                                   {{QStringLiteral("list"), QVariant::fromValue(list)}});
        ASSERT_NE(view, nullptr);
        list->setParent(view);
        // Both conditions are awaited: the setting must have reached the state and the player must
        // have been loaded before a selection makes sense.
        ASSERT_TRUE(waitUntil([&] { return !list->requirePin() && findShown(smoke, QStringLiteral("playerCard_Dana Evers")); }));
        QSignalSpy selected(list, &PlayerManagementState::playerSelected);
        // Selects the player and runs the clock until the sheet is open.
        const auto openPicker = [&] {
            list->selectPlayer(many.id);
            return waitUntil(clock, 50, [&] { return dialogOpen(smoke, QStringLiteral("eventPickerSheet")); });
        };

        ASSERT_TRUE(openPicker());
        // A rendered frame lets the sheet settle its layout before its height is read.
        ASSERT_TRUE(smoke.nextFrame());
        QQuickItem *title = findShown(smoke, QStringLiteral("eventPickerTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->property("text").toString(), QStringLiteral("Select Event for Dana Evers"));
        // The sheet is looked up as a plain QObject because a Qt Quick popup is not an item.
        // value(0) gives null on an empty list, which the next check catches.
        QObject *sheet = allNamed(smoke, QStringLiteral("eventPickerSheet")).value(0);
        ASSERT_NE(sheet, nullptr);
        // At 400x800 the limit is 0.75 * 800 = 600, and at 1920x1080 it is 810. The extra half
        // pixel allows for rounding.
        EXPECT_LE(sheet->property("height").toReal(), 0.75 * size.height() + 0.5);
        EXPECT_EQ(findShown(smoke, QStringLiteral("tileFigures"))->property("text").toString(),
                  QStringLiteral("0 sessions | PB: - | Avg: -"));
        // The number in a tile's name is the event's value and not its place in the list; the name
        // for rifle3P50m further down is built the same way.
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("eventTile_1")); })) << "the first tile has the focus";
        screenshot(smoke, QStringLiteral("event-picker-"), at);

        // The arrows move through the list: Up stays on the first tile, Down goes to the next and
        // Up comes back.
        press(smoke, Qt::Key_Up);
        EXPECT_TRUE(focusIsIn(smoke, QStringLiteral("eventTile_1"))) << (focused(smoke) ? focused(smoke)->objectName().toStdString() : "nothing");
        press(smoke, Qt::Key_Down);
        QQuickItem *second = focused(smoke);
        ASSERT_NE(second, nullptr);
        // The order after the first tile is left open here: any other event tile will do.
        EXPECT_TRUE(second->objectName().startsWith(QStringLiteral("eventTile_")) && second->objectName() != QStringLiteral("eventTile_1"))
            << second->objectName().toStdString();
        // In Qt Quick Controls visualFocus is true only when the focus came by the keyboard, so
        // this proves more than activeFocus would.
        EXPECT_TRUE(second->property("visualFocus").toBool()) << "its ring shows";
        press(smoke, Qt::Key_Up);
        EXPECT_TRUE(focusIsIn(smoke, QStringLiteral("eventTile_1")));
        // The last entry stays the last.
        ASSERT_TRUE(tabTo(smoke, QStringLiteral("mergeAnotherProfile")));
        press(smoke, Qt::Key_Down);
        EXPECT_TRUE(focusIsIn(smoke, QStringLiteral("mergeAnotherProfile")));

        // Down the list by Tab to the merge entry, which stays reachable below the fold.
        ASSERT_TRUE(tabTo(smoke, QStringLiteral("mergeAnotherProfile")));
        screenshot(smoke, QStringLiteral("event-picker-end-"), at);
        ASSERT_TRUE(tabTo(smoke, QStringLiteral("eventTile_") + QString::number(int(EventType::rifle3P50m))));
        press(smoke, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return selected.count() == 1; }));
        // The third argument of playerSelected carries the event as a number.
        EXPECT_EQ(selected.at(0).at(2).toInt(), int(EventType::rifle3P50m));
        // The sheet has to be gone before the next round. Otherwise openPicker would find the old
        // one still open and return at once.
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("eventPickerSheet")); }));

        // Escape dismisses: the current event.
        ASSERT_TRUE(openPicker());
        press(smoke, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return selected.count() == 2; }));
        // Dismissing still selects the player. It reports the current event from the test's own
        // record, not the rifle3P50m picked a moment ago.
        EXPECT_EQ(selected.at(1).at(2).toInt(), int(many.currentEventType()));

        // So does dragging the sheet down by its handle.
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("eventPickerSheet")); }));
        ASSERT_TRUE(openPicker());
        ASSERT_TRUE(smoke.nextFrame());
        QQuickItem *handle = findShown(smoke, QStringLiteral("dragHandle"));
        ASSERT_NE(handle, nullptr);
        // Mouse events go to the window, so the middle of the handle is turned into scene
        // coordinates.
        QPoint point = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(smoke.window(), Qt::LeftButton, {}, point);
        // Twenty steps of a fortieth of the height move the pointer half a window down: 20 px a
        // step and 400 px in all at 800, 27 px and 540 px at 1080. The delay of 10 ms between
        // moves makes it a drag instead of a single jump.
        for (int step = 0; step < 20; ++step) {
            point.ry() += size.height() / 40;
            QTest::mouseMove(smoke.window(), point, 10);
        }
        QTest::mouseRelease(smoke.window(), Qt::LeftButton, {}, point, 10);
        ASSERT_TRUE(waitUntil([&] { return selected.count() == 3; })) << "dragged down, the sheet is dismissed";
        EXPECT_EQ(selected.at(2).at(2).toInt(), int(many.currentEventType()));
        // Checked at the end of each size, so a QML problem from any step above is reported under
        // that size's trace.
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    }
}
