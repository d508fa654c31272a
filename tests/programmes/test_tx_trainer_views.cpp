// The TX Trainer's badge and result dialogs in a real window at a phone's, a desktop's and a TV's
// size, worked from the keyboard. With TARVEX_SCREENSHOT_DIR set, each is saved as a picture.

#include "programme_database_test.h"

#include "programmes/tx_trainer/tx_trainer_badge_state.h"
#include "programmes/tx_trainer/tx_trainer_result_dialog_state.h"
#include "programmes/tx_trainer/tx_trainer_service.h"
#include "quick_view_support.h"
#include "ui/theme_service.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML module is registered only if its plugin is imported, otherwise the
// imports in the host below would not resolve. The macros must stay at global scope, because they
// declare a function that the plugin defines there.
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ProgrammesPlugin)

namespace {

using namespace quick_view;
using namespace TXTrainerResultTexts;

// The badge as the scoring header places it, under a name, and the dialog over the window.
const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Programmes
ApplicationWindow {
    id: window
    property TXTrainerBadgeState badgeState: null
    property TXTrainerResultDialogState dialogState: null
    visible: true
    color: ThemeService.homeScreenColors.background
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    Loader {
        anchors.fill: parent
        active: window.badgeState !== null && window.dialogState !== null
        sourceComponent: Item {
            Column {
                x: Responsive.mediumPadding
                y: Responsive.mediumPadding
                Label { text: "Alex Example"; color: ThemeService.homeScreenColors.textPrimary; font.bold: true; font.pixelSize: Responsive.subtitleSize }
                TXTrainerStatusBadge { badge: window.badgeState }
            }
            TXTrainerResultDialog { outcome: window.dialogState }
        }
    }
}
)";

// Holds a real service on the test database, the two state objects and one window. The host QML
// starts with both states null, and its Loader builds the badge and the dialog only once both are
// set, so neither is ever created with a null state.
class TXTrainerViewsTest : public ProgrammeDatabaseTest
{
protected:
    void SetUp() override
    {
        ProgrammeDatabaseTest::SetUp();
        theme = std::make_unique<ThemeService>(nullptr);
        // The host's colours come from the ThemeService instance, so it has to be registered
        // before any window is loaded.
        ThemeService::setInstance(theme.get());
        service = std::make_unique<TXTrainerService>(db->programmes());
        // The badge state is created on a service that already has progress for the player, a new
        // one at Beginner 0/1. The tests count on that starting point.
        ASSERT_TRUE(runTask(service->initializeForPlayer(QStringLiteral("p1"), EventType::airRifle10m)));
        badge = std::make_unique<TXTrainerBadgeState>(service.get());
        dialog = std::make_unique<TXTrainerResultDialogState>();
    }
    void TearDown() override
    {
        // Teardown runs against the order of setup. The window goes first, because its QML items
        // hold plain pointers to the badge and dialog states; the badge goes before the service it
        // reads. The theme instance is cleared before its object is destroyed, so no dangling
        // instance stays registered for a later test.
        smoke.reset();
        dialog.reset();
        badge.reset();
        service.reset();
        ThemeService::setInstance(nullptr);
        theme.reset();
        ProgrammeDatabaseTest::TearDown();
    }

    // Each call replaces the window with a new one of the given size, while the service and both
    // states live on. That lets one test walk through several sizes with the same objects.
    void show(QSize size)
    {
        smoke = std::make_unique<QmlSmoke>();
        QObject *root = smoke->loadData(kHost, size);
        ASSERT_TRUE(root) << smoke->problems().join(QLatin1Char('\n')).toStdString();
        // Setting the second of these two properties is what activates the Loader. The frame
        // waited for afterwards gives the new items time to be laid out before a test looks them
        // up.
        root->setProperty("badgeState", QVariant::fromValue(badge.get()));
        root->setProperty("dialogState", QVariant::fromValue(dialog.get()));
        ASSERT_TRUE(smoke->nextFrame());
    }

    // Gives an empty string when no such item is shown, so a missing item appears as a failed text
    // comparison and not as a null dereference.
    QString shownText(const QString &name) { return findShown(*smoke, name) ? findShown(*smoke, name)->property("text").toString() : QString(); }

    std::unique_ptr<ThemeService> theme;
    std::unique_ptr<TXTrainerService> service;
    std::unique_ptr<TXTrainerBadgeState> badge;
    std::unique_ptr<TXTrainerResultDialogState> dialog;
    std::unique_ptr<QmlSmoke> smoke;
};

TEST_F(TXTrainerViewsTest, BadgeAndEachDialogFitAndAnswerTheKeyboard)
{
    const auto criteria = TXTrainerStageExtension::getChampionCriteria(TXTrainerStage::champion, EventType::airRifle10m);
    ASSERT_TRUE(criteria);
    // A copy of the fresh progress, with streak 0. It is enough for the win dialog, which is told
    // of the completed level by a separate argument.
    TXTrainerProgress advanced = *service->progress();
    // The keys are spread over the dialogs so that Return, Enter and Escape each have to close one
    // of them.
    const struct
    {
        const char *name;
        Dialog content;
        Qt::Key key;
    } dialogs[] = {
        {"failure", failure(55, TXTrainerStage::amateur, 8.7, 9.0, 2, 60), Qt::Key_Return},
        {"time-expired", timeExpired(42, 60), Qt::Key_Escape},
        {"champion-total", championTotalFail(*criteria, 582.0, 630.2, 7), Qt::Key_Enter},
        {"win", win(TXTrainerStage::beginner, advanced, true, WinFigures{EventType::airRifle10m, 60, 571.0, 612.4, true}),
         Qt::Key_Escape},
    };
    // One spy lives through all three sizes and four dialogs, so its count keeps growing up to 12.
    // Each round therefore compares with the count taken before opening, not with a fixed number.
    QSignalSpy acknowledged(dialog.get(), &TXTrainerResultDialogState::acknowledged);

    for (const QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        show(size);
        QQuickItem *chip = findShown(*smoke, QStringLiteral("txTrainerStatusBadge"));
        ASSERT_TRUE(chip);
        EXPECT_EQ(shownText(QStringLiteral("txTrainerStageText")), QStringLiteral("BEGINNER"));
        EXPECT_EQ(shownText(QStringLiteral("txTrainerStreakText")), QStringLiteral("0/1"));
        // Keeps the badge from crowding the header: on the 400 wide window it must be narrower
        // than 200.
        EXPECT_LT(chip->width(), size.width() / 2);
        screenshot(*smoke, QStringLiteral("txtrainer_") + sizeName(size) + QLatin1Char('_'), QStringLiteral("badge"));

        for (const auto &d : dialogs) {
            const int before = int(acknowledged.size());
            dialog->open(d.content);
            // Opening takes effect in the window only after events have run, so the test polls for
            // it. Asserting here also spares the lookups below from searching a dialog that is not
            // there.
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(*smoke, QStringLiteral("txTrainerResultDialog")); })) << d.name;
            ASSERT_TRUE(smoke->nextFrame());
            EXPECT_EQ(shownText(QStringLiteral("txTrainerResultTitle")), d.content.title);
            EXPECT_EQ(shownText(QStringLiteral("txTrainerResultClosing")), d.content.closing);
            QQuickItem *button = findShown(*smoke, QStringLiteral("txTrainerResultButton"));
            ASSERT_TRUE(button);
            // The key pressed later goes to whichever item has focus. The button must have it
            // without a click first, or a TV remote or keyboard could not dismiss the dialog.
            EXPECT_TRUE(button->hasActiveFocus()) << d.name;
            // The whole dialog stays inside the window, its button reachable.
            const QRectF inWindow = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            EXPECT_GE(inWindow.left(), 0) << d.name;
            EXPECT_LE(inWindow.right(), size.width()) << d.name;
            EXPECT_LE(inWindow.bottom(), size.height()) << d.name;
            screenshot(*smoke, QStringLiteral("txtrainer_") + sizeName(size) + QLatin1Char('_'), QLatin1String(d.name));

            // A tap outside leaves it open; its key takes the one way out.
            QTest::mouseClick(smoke->window(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            EXPECT_TRUE(dialog->shown()) << d.name;
            press(*smoke, d.key);
            // Closing is waited for in the same way. Only then is the signal counted, which must
            // have come exactly once: a key handled by both the button and the dialog would give
            // before + 2.
            ASSERT_TRUE(waitUntil([&] { return !dialogOpen(*smoke, QStringLiteral("txTrainerResultDialog")); })) << d.name;
            EXPECT_EQ(acknowledged.size(), before + 1) << d.name;
            EXPECT_FALSE(dialog->shown());
        }
    }
    EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(QLatin1Char('\n')).toStdString();
}

// The badge follows the service's progress: an advancement shows the new stage at 0 of its
// requirement, a win lights the flame.
TEST_F(TXTrainerViewsTest, BadgeFollowsTheProgress)
{
    // The window is up before any shot is fired, so the new texts can only arrive through the
    // badge state's change notifications and not from the first load.
    show(QSize(1280, 800));
    ASSERT_TRUE(runTask(service->startSession(QStringLiteral("s1"), TXTrainerStage::beginner)));
    // Sixty shots of 10.0 all meet the Beginner requirement. That stage needs one win, so
    // completing this session moves the player on to Amateur, where the streak starts again at 0
    // of 3.
    for (int i = 0; i < 60; ++i) {
        Shot shot;
        shot.decimalScore = 10.0;
        runTask(service->processShot(shot));
    }
    ASSERT_TRUE(runTask(service->completeSession()));
    ASSERT_TRUE(smoke->nextFrame());
    EXPECT_EQ(shownText(QStringLiteral("txTrainerStageText")), QStringLiteral("AMATEUR"));
    EXPECT_EQ(shownText(QStringLiteral("txTrainerStreakText")), QStringLiteral("0/3"));
    EXPECT_FALSE(badge->streakActive());

    // The next session is opened at the stage just reached. Its win stays below the three that
    // Amateur requires, so the stage remains and the streak goes from 0/3 to 1/3, which turns the
    // flame on.
    ASSERT_TRUE(runTask(service->startSession(QStringLiteral("s2"), TXTrainerStage::amateur)));
    Shot shot;
    shot.decimalScore = 10.0;
    runTask(service->processShot(shot));
    ASSERT_TRUE(runTask(service->completeSession()));
    ASSERT_TRUE(smoke->nextFrame());
    EXPECT_EQ(shownText(QStringLiteral("txTrainerStreakText")), QStringLiteral("1/3"));
    EXPECT_TRUE(badge->streakActive());
    EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(QLatin1Char('\n')).toStdString();
}

} // namespace
