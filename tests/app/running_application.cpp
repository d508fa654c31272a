/*
 * Runs the whole application inside a test process, drives it through its window by key presses
 * and ends it without cutting off its writes. A test first stores a shooter and the settings, then
 * calls start, which builds the composition root, the engine and the two watches and waits for an
 * active window. The keyboard helpers and waitForScreen find items by object name in that window,
 * so they need a start that succeeded. stop reports what the watches gathered and takes everything
 * down.
 */
#include "running_application.h"

#include "fake_target.h"
#include "quick_view_support.h"
#include "wait.h"

#include "app/application_root.h"
#include "app/application_start.h"
#include "core/guarded_zone.h"
#include "data/database_helper.h"
#include "data/settings_service.h"
#include "scoring_screen/home_screen_state.h"
#include "ui/app_error_boundary.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quick_view;

bool inTestNetwork(const QString &address)
{
    // Without the variable the answer is no, even on a machine that happens to own the address.
    if (!qEnvironmentVariableIsSet("TARVEX_IN_NETNS"))
        return false;
    for (const QHostAddress &local : QNetworkInterface::allAddresses()) {
        // The comparison is by text, so `address` must be spelled as QHostAddress::toString writes
        // it.
        if (local.toString() == address)
            return true;
    }
    return false;
}

Player completeShooter(const QString &id, const QString &name, EventType event)
{
    Player p(name, 30, event == EventType::airPistol10m, true, QStringLiteral("4827"));
    p.id = id;
    p.eventType = event;
    p.dob = QDate(1996, 4, 2);
    p.mobile = QStringLiteral("+49 170 1234567");
    p.email = QStringLiteral("anna@club.de");
    p.club = QStringLiteral("SV Nord");
    p.state = QStringLiteral("Hamburg");
    p.country = QStringLiteral("Germany");
    return p;
}

Player storeShooter(const QString &id, const QString &name, EventType event)
{
    const Player player = completeShooter(id, name, event);
    {
        // The helper lives in this block alone: the shooter is stored and the helper destroyed
        // before the test starts the application.
        DatabaseHelper database;
        runTask(database.players().insertPlayer(player));
    }
    SettingsService settings;
    settings.setSafetyGuidelinesAccepted();
    // startMatchByKeyboard types no PIN and expects the match selector right after the player's
    // card, so it relies on this setting.
    settings.setRequirePin(false);
    return player;
}

void RunningApplicationTest::TearDown()
{
    stop();
    TempHomeTest::TearDown();
}

// Each part is checked for null first, so a second call, or one after a start that failed halfway,
// ends just what is there.
void RunningApplicationTest::stop()
{
    if (focusWatch) {
        QStringList lost = focusWatch->check();
        // A known fall is matched by the beginning of its text: an entry "pin" would also excuse a
        // fall that begins with "pinField".
        lost.removeIf([this](const QString &fall) {
            return std::any_of(focusFallsToMend.cbegin(), focusFallsToMend.cend(), [&](const QString &control) { return fall.startsWith(control); });
        });
        EXPECT_TRUE(lost.isEmpty()) << "the focus fell where no one sees it:\n" << lost.join(u'\n').toStdString()
                                    << "\n(falls known on this road: " << focusFallsToMend.join(QStringLiteral(", ")).toStdString() << ")";
        focusWatch.reset();
    }
    if (qmlWarnings) {
        // Read while the engine still stands, so warnings raised by its destruction do not count.
        const QStringList warnings = qmlWarnings->problems();
        EXPECT_TRUE(warnings.isEmpty()) << "QML warnings on the road:\n" << warnings.join(u'\n').toStdString();
        qmlWarnings.reset();
    }
    // The engine owns the window, so the plain pointers are cleared before they could dangle.
    window = nullptr;
    boundary = nullptr;
    engine.reset();
    // A user cannot end the application between a write and its answer, but a test could: the
    // writes still under way (a match's last save) end before the stores they write go, or their
    // bounded waits would wake into a store that is gone. The worker runs its jobs in turn, so a
    // read that comes back means the writes before it are done; a few rounds let a save's later
    // steps follow.
    if (root) {
        for (int round = 0; round < 4; ++round) {
            try {
                // What counts is that the read comes back; its answer is dropped, so it does not
                // matter whether "-" names a player.
                runTask(root->database().sessions().verifyPlayerExists(QStringLiteral("-")));
            } catch (const std::exception &) {
                // A database that never opened has nothing under way.
            }
            // Lets the steps waiting on a finished write run here; a write they queue is then
            // waited for by the next round's read.
            QCoreApplication::processEvents();
        }
    }
    root.reset();
}

bool RunningApplicationTest::start(std::optional<MatchConfig> startMatch, QSize size)
{
    // Without a match nothing is written: the acceptance stays as the test left it, whatever
    // `startsAsNewUser` says.
    if (startMatch && !startsAsNewUser)
        SettingsService().setSafetyGuidelinesAccepted();
    // The random draws seeded: a road sees the same ones on every run.
    qmlWarnings = std::make_unique<QmlWarningWatch>();
    root = std::make_unique<ApplicationRoot>(std::move(startMatch), powerSupplies, std::uint64_t(7));
    engine = std::make_unique<QQmlApplicationEngine>();
    // Watched before any QML is loaded, so that warnings from loading count too.
    qmlWarnings->watch(*engine);
    engine->addImportPath(QStringLiteral("qrc:/"));
    root->attachEngine(*engine);
    boundary = AppErrorBoundary::forEngine(engine.get());
    GuardedZone::spawn(startApplication(engine.get(), root.get()));
    // The start is asynchronous, and a root object is the sign that the QML has loaded. On false
    // the root and engine stay, for stop to end.
    if (!waitUntil([&] { return !engine->rootObjects().isEmpty(); }, 30000))
        return false;
    window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    if (!window)
        return false;
    window->resize(size);
    focusWatch = std::make_unique<FocusWatch>(window);
    return bool(quick_view::activated(window));
}

HomeScreenState *RunningApplicationTest::scoringState() const
{
    // Looked up afresh on each call, so the answer turns null again once the scoring screen has
    // left.
    QQuickItem *screen = quick_view::findShown(window, QStringLiteral("homeScreen"));
    return screen ? qvariant_cast<HomeScreenState *>(screen->property("screen")) : nullptr;
}

void RunningApplicationTest::picture(const QString &name) const
{
    const QByteArray folder = qgetenv("TARVEX_SCREENSHOT_DIR");
    // With the prefix "duel" and the name "match-400x800" the file is "duel-match-400x800.png".
    if (!folder.isEmpty() && window)
        window->grabWindow().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + picturePrefix + QLatin1Char('-') +
                                  name + QStringLiteral(".png"));
}

// A complete profile: no one-time completion comes between the PIN and the selector.
void RunningApplicationTest::prepareShooter()
{
    {
        DatabaseHelper database;
        runTask(database.players().insertPlayer(completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m)));
    }
    // Unlike storeShooter this leaves the PIN setting alone, since openAcademy waits for the PIN
    // dialog.
    SettingsService settings;
    settings.setSafetyGuidelinesAccepted();
}

void RunningApplicationTest::openAcademy()
{
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }, 30000));
    ASSERT_TRUE(tabTo(window, QStringLiteral("playerCard_Anna Berg")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")); }));
    // The keys go to whatever item has the focus, so typing waits until the field has it.
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("pinField")); }));
    type(window, QStringLiteral("4827"));
    press(window, Qt::Key_Return);
    // The screen it came from keeps the keyboard until the selector's transition has ended.
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen")));
    ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::txAcademy))));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("startMatchButton")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("startMatchButton")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("academyHubScreen")));
    // The duel's setup screen has a "startMatchButton" as well, so the selector must be gone
    // before a test looks for that one.
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("matchSelectorScreen")).isEmpty(); }));
}

// A fatal gtest assertion needs a void function, so a step that fails here returns null and the
// caller asserts on it.
HomeScreenState *RunningApplicationTest::startMatchByKeyboard(const QString &playerName, MatchMode mode)
{
    const QString card = QStringLiteral("playerCard_") + playerName;
    if (!waitUntil([&] { return findShown(window, card) != nullptr; }) || !tabTo(window, card))
        return nullptr;
    press(window, Qt::Key_Return);
    if (!waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; })
        || !tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(mode))))
        return nullptr;
    press(window, Qt::Key_Space);
    if (!waitUntil([&] { return findShown(window, QStringLiteral("startMatchButton")) != nullptr; })
        || !tabTo(window, QStringLiteral("startMatchButton")))
        return nullptr;
    press(window, Qt::Key_Return);
    if (!waitUntil([&] { return scoringState() != nullptr; }))
        return nullptr;
    return scoringState();
}

// A failed ASSERT leaves this function alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
// to stop as well.
void RunningApplicationTest::waitForScreen(const QString &name, const QString &beneath)
{
    ASSERT_TRUE(waitUntil([&] { return findShown(window, name) != nullptr; })) << name.toStdString();
    if (!beneath.isEmpty()) {
        ASSERT_TRUE(waitUntil([&] { return findShown(window, beneath) == nullptr; })) << beneath.toStdString() << " still shown";
    }
    // The message is built only when the wait has failed, so focusPath tells where the focus was
    // at the end of it.
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, name); })) << "no focus in " << name.toStdString() << "; " << focusPath(window);
}

std::string focusPath(QQuickWindow *window)
{
    if (!window->isActive())
        return "the window is not active";
    QStringList path;
    // Goes from the focused item outwards, so a "pinField" directly inside "pinDialog" begins
    // "pinField < pinDialog".
    for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem())
        path.append(item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName());
    return path.isEmpty() ? std::string("nothing has the focus") : "the focus is on " + path.join(QStringLiteral(" < ")).toStdString();
}
