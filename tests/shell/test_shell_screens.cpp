// The shell's views loaded for real: smoke-loaded at a phone, a desktop and a TV window size, the
// safety gate driven by scrolling and clicks, and the start-up sequence over a real database file.
// With TARVEX_SCREENSHOT_DIR set, the screens are also saved there as pictures.

#include "fake_data_exchange.h"
#include "database_test_access.h"
#include "fake_shell_settings.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "screen_audit.h"
#include "test_environment.h"
#include "wait.h"

#include "core/startup_log.h"
#include "data/database_helper.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"
#include "shell/help_screen_state.h"
#include "shell/my_app_state.h"
#include "shell/safety_guidelines_state.h"
#include "shell/shell_states.h"
#include "ui/shell_settings.h"
#include "shell/startup_database_adapter.h"
#include "shell/startup_services.h"
#include "ui/theme_service.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <utility>

// The QML modules are linked in statically, so their plugins have to be imported by name for the
// engine to find their types. The macro must stand outside any namespace.
Q_IMPORT_QML_PLUGIN(Tarvex_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

// Each size gets a window of its own in the tests that loop over this list, so layout chosen at
// load time is covered as well.
const QSize kSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};

// Gives for example 1280x800, which is used in picture names and failure messages.
QString sizeName(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Null and objects that are not items count as not shown, so a lookup that finds nothing yet can
// be passed straight in while waiting. An item's visibility also takes in its ancestors: one
// inside a hidden page is not shown.
bool isShown(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    return item && item->isVisible();
}

// An item by objectName anywhere in the window's item tree (view delegates included).
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    // Walks the visual children, depth first, and returns the first match. View delegates hang in
    // this tree by their visual parent, which need not be their QObject parent.
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Sends a real mouse click to the middle of the item, in window coordinates, so the item has to be
// inside the window and not covered. The assertion returns only from this helper; the calling test
// runs on.
void click(QmlSmoke &smoke, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(smoke.window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

void screenshot(QmlSmoke &smoke, const QString &name)
{
    quick_view::screenshot(smoke, QStringLiteral("startup-"), name);
}

// The button named `button` is written readably on its fill (the style's highlighted button takes
// the dark theme's pale accent under white text, 1.6:1) and, given the keyboard, shows the ring.
void expectLegibleButton(QmlSmoke &smoke, const QString &button)
{
    auto *item = qobject_cast<QQuickItem *>(smoke.find(button));
    ASSERT_NE(item, nullptr);
    // The Tab reason matters: controls show their keyboard marking only when the focus came from
    // the keyboard, not for a focus set in code without a reason.
    item->forceActiveFocus(Qt::TabFocusReason);
    // Colours and the ring may still be animating right after the focus moves, so the scene is
    // read only when the window has settled.
    ASSERT_TRUE(quick_view::atRest(smoke.window()));
    const screen_audit::Scene scene(smoke.window());
    QStringList faults = scene.unmarkedFocus();
    // The contrast check reports on the whole window; only the entries that name this button are
    // kept, so text elsewhere cannot fail it.
    for (const QString &fault : scene.lowContrast())
        if (fault.contains(QStringLiteral("(in ") + button + QLatin1Char(')')))
            faults.append(fault);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The start-up's database with its recovery held until the test releases it; everything else
// goes to the real one.
class HeldRecovery final : public StartupDatabase
{
public:
    explicit HeldRecovery(StartupDatabase &real) : m_real(real) {}

    // A recovery is waiting for release().
    bool waiting() const { return bool(m_waiter); }
    // Works in either order. If a recovery is already waiting it is resumed here, within this
    // call; if none is, the flag lets a later one pass without stopping.
    void release()
    {
        m_released = true;
        // The handle is taken out before it is resumed, so a coroutine is never resumed twice and
        // waiting() is already false while the recovery runs.
        if (auto waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    QCoro::Task<> ensureDatabaseReady() override { return m_real.ensureDatabaseReady(); }
    QCoro::Task<> checkAndFixDatabaseSchema() override { return m_real.checkAndFixDatabaseSchema(); }
    QCoro::Task<bool> verifyDataIntegrity() override { return m_real.verifyDataIntegrity(); }
    QCoro::Task<Health> checkHealth() override { return m_real.checkHealth(); }
    QCoro::Task<QString> storageProblem() override { return m_real.storageProblem(); }
    QCoro::Task<int> playerCount() override { return m_real.playerCount(); }
    QCoro::Task<DatabaseRecoveryOutcome> resetDatabase() override
    {
        // The real reset is not even called until the hold is over. Calling it first could start
        // work on the file while the test still looks at the error page.
        co_await Hold{*this};
        QCoro::Task<DatabaseRecoveryOutcome> recovery = m_real.resetDatabase();
        co_return co_await std::move(recovery);
    }

private:
    // The awaitable behind the hold. Once released it is ready at once; before that it stores the
    // coroutine's handle and leaves it suspended. There is room for one handle, so only one
    // recovery may wait at a time.
    struct Hold
    {
        HeldRecovery &gate;
        bool await_ready() const noexcept { return gate.m_released; }
        void await_suspend(std::coroutine_handle<> waiter) { gate.m_waiter = waiter; }
        void await_resume() const noexcept {}
    };

    // Not owned: the wrapped database has to outlive this object and every call made through it.
    StartupDatabase &m_real;
    std::coroutine_handle<> m_waiter;
    bool m_released = false;
};

// The shell context over a real database file in the test's home and the real settings store.
class ShellScreensTest : public TempHomeTest
{
protected:
    // The order matters. The base sets up the test's home first, as the database path lies in it;
    // the adapter is built on the database; and the theme becomes the global instance before any
    // QML is loaded.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppFonts::registerApplicationFonts();
        database = std::make_unique<DatabaseHelper>(appDataPath() + QStringLiteral("/tarvex.db"));
        adapter = std::make_unique<StartupDatabaseAdapter>(database->checks(), database->players());
        theme = std::make_unique<ThemeService>(&settings);
        ThemeService::setInstance(theme.get());
        // The services are plain pointers to the fixture's members. A test that wants a fake puts
        // its own pointer here before it loads the window, and keeps that fake alive longer than
        // the window.
        services = AppServices{.settings = &settings,
                               .players = &database->players(),
                               .sessions = &database->sessions(),
                               .focus = &database->focus(),
                               .startupDatabase = adapter.get(),
                               .dataExchange = &exchange,
                               .theme = theme.get()};
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: the global theme pointer goes before the theme it names,
        // and the adapter before the database it refers to.
        ThemeService::setInstance(nullptr);
        theme.reset();
        adapter.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    // Loads the window with the root view, as the application does.
    QObject *loadApp(QmlSmoke &smoke, QSize size = QSize(1280, 800))
    {
        // The boundary is tied to the engine before anything is loaded, so errors raised while the
        // first view is built reach it too.
        AppErrorBoundary::forEngine(&smoke.engine());
        // Builds new states from the services as they are now and destroys the previous ones. An
        // earlier window still holds a pointer to those, so it must be gone before this is called
        // again.
        states = std::make_unique<ShellStates>(services);
        return smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Shell/qml/Main.qml")), size,
                          {{QStringLiteral("states"), QVariant::fromValue(states.get())}});
    }

    // A screen view by itself, with the state its factory makes.
    QObject *loadScreen(QmlSmoke &smoke, const QString &path, QSize size)
    {
        AppErrorBoundary::forEngine(&smoke.engine());
        states = std::make_unique<ShellStates>(services);
        // Only the two screens that need a state object get one, under the property name each
        // expects; for the other views the map stays empty.
        QVariantMap properties;
        QObject *state = nullptr;
        if (path.endsWith(QLatin1String("/SafetyGuidelinesScreen.qml")))
            properties.insert(QStringLiteral("safety"), QVariant::fromValue(state = states->createSafetyGuidelinesState(nullptr)));
        else if (path.endsWith(QLatin1String("/HelpScreen.qml")))
            properties.insert(QStringLiteral("help"), QVariant::fromValue(state = states->createHelpScreenState(nullptr)));
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/") + path), size, properties);
        // The state is made without a parent because the view does not exist yet. If the view
        // failed to load, the window takes the state instead, so it is still freed.
        if (state)
            state->setParent(view ? view : smoke.window()); // as the factory does for the view's owner
        return view;
    }

    // The state object is looked for below the root view, so the result is null when the root is
    // not loaded, and it belongs to that one root.
    MyAppState *appState(QmlSmoke &smoke)
    {
        QObject *root = smoke.find(QStringLiteral("myApp"));
        return root ? root->findChild<MyAppState *>() : nullptr;
    }

    QSettingsShellSettings settings;
    NoBackupDataExchange exchange;
    AppServices services;
    // Owned here because the QML side gets only a raw pointer to it.
    std::unique_ptr<ShellStates> states;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<StartupDatabaseAdapter> adapter;
    std::unique_ptr<ThemeService> theme;
};

} // namespace

TEST_F(ShellScreensTest, TheShellScreensLoadWithoutWarningsAtEverySize)
{
    for (const char *path : {"Shell/qml/SafetyGuidelinesScreen.qml", "Shell/qml/HelpScreen.qml", "Shell/qml/StartupErrorPage.qml",
                             "Ui/qml/ThemeToggleButton.qml", "Shell/qml/LoadingPage.qml"}) {
        // Keeps the part after the last slash: Shell/qml/HelpScreen.qml becomes HelpScreen.qml.
        const QString view = QString::fromLatin1(path).section(QLatin1Char('/'), -1);
        for (const QSize size : kSizes) {
            QmlSmoke smoke;
            QObject *root = loadScreen(smoke, QString::fromLatin1(path), size);
            ASSERT_NE(root, nullptr) << view.toStdString();
            // The error page has no state object to take its text from, so the text is set
            // directly, before the frame in which it is laid out.
            if (view == QLatin1String("StartupErrorPage.qml"))
                root->setProperty("message", QStringLiteral("AppDatabaseException: Database health check failed"));
            // Some warnings come only when bindings, layout and painting have run, so a frame is
            // awaited before the problems are read.
            ASSERT_TRUE(smoke.nextFrame());
            EXPECT_TRUE(smoke.problems().isEmpty()) << view.toStdString() << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();
            const QString base = view.section(QLatin1Char('.'), 0, 0);
            // The name is matched without its suffix, and a view not listed here, such as the
            // theme button, is loaded and checked but gets no picture.
            if (base == QLatin1String("SafetyGuidelinesScreen"))
                screenshot(smoke, QStringLiteral("safety-") + sizeName(size));
            else if (base == QLatin1String("LoadingPage"))
                screenshot(smoke, QStringLiteral("loading-") + sizeName(size));
            else if (base == QLatin1String("StartupErrorPage"))
                screenshot(smoke, QStringLiteral("error-") + sizeName(size));
            else if (base == QLatin1String("HelpScreen"))
                screenshot(smoke, QStringLiteral("help-") + sizeName(size));
        }
    }
}

// Runs the whole path at each size: the full count, the filtered count, then a click on a card
// that must open it and show the rows inside.
TEST_F(ShellScreensTest, TheHelpScreenFiltersAndOpensCards)
{
    for (const QSize size : kSizes) {
        QmlSmoke smoke;
        loadScreen(smoke, QStringLiteral("Shell/qml/HelpScreen.qml"), size);
        QObject *count = smoke.find(QStringLiteral("helpCountLine"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->property("text").toString(), QStringLiteral("53 topics"));

        // The chip row scrolls; the chip far to the right is chosen through the screen's state.
        auto *help = smoke.find(QStringLiteral("helpScreen"))->findChild<HelpScreenState *>();
        ASSERT_NE(help, nullptr);
        help->selectCategory(QStringLiteral("Troubleshooting"));
        // The count line follows the model through bindings, so its new text also shows that the
        // filter has reached the view.
        ASSERT_TRUE(waitUntil([&] { return count->property("text").toString() == QStringLiteral("7 topics"); }));
        QObject *contact = nullptr;
        // The card is a delegate that may be created only after the filter has changed the list,
        // so the search is repeated until it turns up.
        ASSERT_TRUE(waitUntil([&] { return (contact = findItem(smoke.window()->contentItem(), QStringLiteral("helpTopic_Contact Support"))) != nullptr; }));
        click(smoke, contact);
        // Rows count from zero, so row 6 is the last of the seven topics.
        ASSERT_TRUE(waitUntil([&] { return help->data(help->index(6), HelpScreenState::ExpandedRole).toBool(); }))
            << "the tap opened the card";
        ASSERT_TRUE(waitUntil([&] { return isShown(findItem(smoke.window()->contentItem(), QStringLiteral("helpContactRow_0"))); }));
        screenshot(smoke, QStringLiteral("help-troubleshooting-") + sizeName(size));
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ShellScreensTest, ACleanStartAcceptsTheGuidelinesAndTheNextStartOpensThePlayerList)
{
    {
        // The inner block ends the first window before the second start. Loading again replaces
        // the states that this window's QML points to, and a restart has to begin with a new
        // engine in any case.
        QmlSmoke smoke;
        loadApp(smoke);
        MyAppState *app = appState(smoke);
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("safetyGuidelinesScreen"))); }))
            << app->errorMessage().toStdString();
        EXPECT_EQ(app->pageName(), QStringLiteral("frame"));
        screenshot(smoke, QStringLiteral("first-start"));

        QObject *box = smoke.find(QStringLiteral("acceptGuidelinesBox"));
        QObject *cont = smoke.find(QStringLiteral("continueButton"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(cont, nullptr);
        EXPECT_FALSE(box->property("enabled").toBool());
        EXPECT_FALSE(cont->property("enabled").toBool());
        // The page says what unlocks the box.
        QObject *hint = smoke.find(QStringLiteral("safetyScrollHint"));
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(isShown(hint));
        EXPECT_EQ(hint->property("text").toString(),
                  QStringLiteral("The box below unlocks once the rules are scrolled to their end."));

        // Scroll the rules to 89 %, then 90 %, then back to the top.
        QObject *rules = smoke.find(QStringLiteral("safetyRules"));
        ASSERT_NE(rules, nullptr);
        // The largest offset is the content height less the view's height, assuming the content
        // starts at zero.
        auto extent = [rules] { return rules->property("contentHeight").toDouble() - rules->property("height").toDouble(); };
        // Wait until the layout has come to rest: the extent reads the same over several frames.
        ASSERT_TRUE(waitUntil([&] { return extent() > 0; })) << "the rules need scrolling at 1280x800";
        // The content height can still change while text is wrapped. Taking it too early would put
        // the 89% and 90% offsets below in the wrong places.
        const double maxExtent = quick_view::steady(smoke, [&] { return QVariant(extent()); }).toDouble();
        ASSERT_GT(maxExtent, 0);
        // The small amounts keep both offsets clear of the limit whatever the rounding. With an
        // extent of 1000 they are 889, which is still locked, and 900.5, which unlocks.
        rules->setProperty("contentY", 0.89 * maxExtent - 1);
        EXPECT_FALSE(box->property("enabled").toBool());
        rules->setProperty("contentY", 0.9 * maxExtent + 0.5);
        EXPECT_TRUE(box->property("enabled").toBool());
        rules->setProperty("contentY", 0);
        EXPECT_TRUE(box->property("enabled").toBool());

        // Three clicks tick, untick and tick again, so the button is seen to follow the box both
        // ways and ends enabled for the click after them.
        click(smoke, box);
        ASSERT_TRUE(waitUntil([&] { return cont->property("enabled").toBool(); }));
        click(smoke, box);
        ASSERT_TRUE(waitUntil([&] { return !cont->property("enabled").toBool(); }));
        click(smoke, box);
        ASSERT_TRUE(waitUntil([&] { return cont->property("enabled").toBool(); }));
        click(smoke, cont);
        ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("playerManagementScreen"))); }));
        QObject *navigator = smoke.find(QStringLiteral("navigator"));
        ASSERT_NE(navigator, nullptr);
        EXPECT_EQ(navigator->property("depth").toInt(), 1) << "the guidelines were replaced, not covered";
        // The page may change before the write has ended, so the stored value is polled. A value
        // not yet there reads as false.
        EXPECT_TRUE(waitUntil([&] {
            return runTask(settings.readBool(QString::fromLatin1(ShellSettingKeys::safetyGuidelinesAccepted))).value_or(false);
        }));
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    }

    // The next start goes straight to the player list.
    QmlSmoke next;
    loadApp(next);
    ASSERT_TRUE(waitUntil([&] { return isShown(next.find(QStringLiteral("playerManagementScreen"))); }));
    // Not just hidden: the guidelines screen must not exist at all on the second start.
    EXPECT_EQ(next.find(QStringLiteral("safetyGuidelinesScreen")), nullptr);
}

TEST_F(ShellScreensTest, ADatabaseThatFailsTheHealthCheckIsSetAsideAndRecreated)
{
    // Stored beforehand, so that after the recovery any sight of the guidelines would mean the
    // acceptance had been lost with the database.
    runTask(settings.write(QString::fromLatin1(ShellSettingKeys::safetyGuidelinesAccepted), true));
    const QString path = appDataPath() + QStringLiteral("/tarvex.db");
    // The file is written by hand here, and opening it for writing does not create missing
    // folders.
    QDir().mkpath(appDataPath());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x')); // not a database at all
    }
    // The recovery waits for the test, so the error page can be seen while it runs.
    HeldRecovery held(*adapter);
    // Has to happen before the window is loaded. The wrapper is also declared before the window,
    // so it is destroyed after it.
    services.startupDatabase = &held;

    QmlSmoke smoke;
    loadApp(smoke);
    MyAppState *app = appState(smoke);
    ASSERT_NE(app, nullptr);
    // A waiting recovery shows that the start-up has failed its check and gone on to the reset,
    // and it will stay there, so the checks below cannot be overtaken.
    ASSERT_TRUE(waitUntil([&] { return held.waiting(); })) << app->pageName().toStdString();
    EXPECT_EQ(app->pageName(), QStringLiteral("error"));
    EXPECT_EQ(app->errorMessage(), QStringLiteral("Database health check failed"));
    ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("startupErrorPage"))); }));
    EXPECT_EQ(smoke.find(QStringLiteral("startupErrorMessage"))->property("text").toString(), app->errorMessage());

    held.release();
    // From here the real recovery runs to its end, and the same root view has to move from the
    // error page to the application without a restart.
    ASSERT_TRUE(waitUntil([&] { return app->pageName() == QStringLiteral("frame"); })) << app->errorMessage().toStdString();
    EXPECT_TRUE(app->errorMessage().isEmpty());
    // The acceptance is kept in the settings, not in the database: the player list comes first.
    EXPECT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("playerManagementScreen"))); }));
    EXPECT_FALSE(isShown(smoke.find(QStringLiteral("safetyGuidelinesScreen"))));

    ASSERT_FALSE(DatabaseTestAccess(*database).worker().lastSetAsidePath().isEmpty());
    QFile aside(DatabaseTestAccess(*database).worker().lastSetAsidePath());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // Comparing all the bytes shows that the file was moved, not rewritten or cut short on the
    // way.
    EXPECT_EQ(aside.readAll(), QByteArray(8192, 'x')) << "the original file is kept under its new name";
}

// Expects one player kept and one record lost: Anna's row is sound, while the nameless one breaks
// the table's own rule. Both the notice and the rebuilt database have to agree with that.
TEST_F(ShellScreensTest, ADamagedDatabaseIsRebuiltFromItsReadableRowsAndTheUserIsToldWhatWasKept)
{
    const QString path = appDataPath() + QStringLiteral("/tarvex.db");
    {
        DatabaseHelper creator(path);
        // The statements go through the application's own helper, so the tables have their real
        // declarations before the schema is altered.
        runTask(DatabaseTestAccess(creator).run([](SqliteDb &db) {
            db.exec(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES "
                                   "('anna', 'Anna', '2026-01-01T10:00:00.000', '2026-01-01T10:00:00.000', '1357')"));
            // A row with NULL in a NOT NULL column, slipped in while the declaration lacked it: the
            // file fails its integrity check, which rebuilding the indexes does not cure.
            db.exec(QStringLiteral("PRAGMA writable_schema=ON"));
            db.exec(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, 'name TEXT NOT NULL', 'name TEXT') WHERE name = 'players'"));
        }));
    }
    {
        // A new connection is needed because SQLite reads the declarations when it opens the file.
        // This one sees the loosened column and accepts the NULL; then the strict text is put
        // back.
        SqliteDb db;
        db.open(path);
        db.exec(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES "
                               "('nameless', NULL, '2026-01-01T10:00:00.000', '2026-01-01T10:00:00.000', '1357')"));
        db.exec(QStringLiteral("PRAGMA writable_schema=ON"));
        // The comma is part of the pattern, so the text is replaced only where the column's
        // declaration ends right after its type.
        db.exec(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, 'name TEXT,', 'name TEXT NOT NULL,') WHERE name = 'players'"));
    }

    QmlSmoke smoke;
    loadApp(smoke);
    QObject *dialog = nullptr;
    // Being opened is stronger than being visible: it holds only once the opening animation is
    // over, so the text and the picture are final.
    ASSERT_TRUE(waitUntil([&] {
        dialog = smoke.find(QStringLiteral("recoveryDialog"));
        return dialog && dialog->property("opened").toBool();
    }));
    const QString text = smoke.find(QStringLiteral("recoveryDialogText"))->property("text").toString();
    EXPECT_TRUE(text.contains(QStringLiteral("Recovered: 1 player and 0 sessions."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Could not be read: 1 record."))) << text.toStdString();
    const QString setAside = DatabaseTestAccess(*database).worker().lastSetAsidePath();
    // The notice shows the path in the platform's own style, so the expected path is converted
    // before it is searched for.
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(setAside))) << text.toStdString();
    EXPECT_EQ(runTask(database->players().getAllPlayers()).size(), 1);
    screenshot(smoke, QStringLiteral("recovery-notice"));
    // An assertion inside the helper ends only the helper. This wrapper makes the test stop as
    // well, rather than go on with a missing button.
    ASSERT_NO_FATAL_FAILURE(expectLegibleButton(smoke, QStringLiteral("recoveryOkButton")));

    // Escape closes the notice.
    quick_view::press(smoke, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ShellScreensTest, ATableOfUnreadablePlayerRowsStillGetsTheRestoreOffer)
{
    {
        DatabaseHelper creator(appDataPath() + QStringLiteral("/tarvex.db"));
        // Rows without a PIN cannot be read as players.
        runTask(DatabaseTestAccess(creator).run([](SqliteDb &db) {
            // The two rows are in the table but have an empty PIN, so a plain row count would say
            // that players exist while none can be loaded.
            db.exec(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES "
                                   "('a', 'A', '2026-01-01T10:00:00.000', '2026-01-01T10:00:00.000', ''), "
                                   "('b', 'B', '2026-01-01T10:00:00.000', '2026-01-01T10:00:00.000', '')"));
        }));
    }
    FakeDataExchange backups;
    // Just a file name for the fake to report; the test does not create such a file.
    backups.files = {appDataPath() + QStringLiteral("/anna.txplayer")};
    services.dataExchange = &backups;

    QmlSmoke smoke;
    loadApp(smoke);
    MyAppState *app = appState(smoke);
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(waitUntil([&] { return app->pageName() == QStringLiteral("frame"); }));
    EXPECT_TRUE(app->restoreOfferVisible());
    // No backup may be started here, as the application has no readable player to back up.
    EXPECT_EQ(backups.backupsTriggered, 0);
}

// Follows the error page through one full round: a normal start, an error that takes the root view
// away, and a retry that has to build a new root and repeat the start-up steps.
TEST_F(ShellScreensTest, TryAgainAfterAToolkitErrorRebuildsTheRootAndRunsTheStartUpAgain)
{
    QTemporaryDir logFolder;
    initStartupLog(logFolder.path());
    // Reads the file afresh on every call and drops empty lines, so the closing line break does
    // not count as a step.
    const auto stepLog = [] { return readTextFile(startupLogPath()).split(QLatin1Char('\n'), Qt::SkipEmptyParts); };
    const QStringList oneRun = {QStringLiteral("before ensureDatabaseReady"), QStringLiteral("after ensureDatabaseReady")};

    QmlSmoke smoke;
    loadApp(smoke);
    AppErrorBoundary *boundary = AppErrorBoundary::forEngine(&smoke.engine());
    ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("safetyGuidelinesScreen"))); }));
    EXPECT_EQ(stepLog(), QStringList{QString::fromLatin1(kStartupLogHeader)} + oneRun);
    // A guarded pointer, which turns null when the object is deleted; a raw pointer could not show
    // that the old root is gone.
    QPointer<QObject> firstRoot = smoke.find(QStringLiteral("myApp"));

    // An element that throws while it is built.
    QQmlComponent thrower(&smoke.engine());
    // The error is thrown in a component made apart from the window but in the same engine, which
    // is enough for that engine's boundary to see it.
    thrower.setData("import QtQuick\nItem { Component.onCompleted: { throw new Error(\"kaboom\") } }\n", QUrl());
    std::unique_ptr<QObject> broken(thrower.create());
    ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("boundaryErrorPage"))); }));
    EXPECT_TRUE(boundary->summary().contains(QStringLiteral("kaboom"))) << boundary->summary().toStdString();
    // The loader lets the event loop delete the old root; a test's own waiting must do that itself.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return firstRoot.isNull();
    })) << "the error page replaces the root view";

    click(smoke, smoke.find(QStringLiteral("tryAgainButton")));
    ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("safetyGuidelinesScreen"))); }));
    EXPECT_FALSE(isShown(smoke.find(QStringLiteral("boundaryErrorPage"))));
    // The header appears once and the steps twice: the retry adds a second run to the same log and
    // does not begin a new one.
    EXPECT_EQ(stepLog(), QStringList{QString::fromLatin1(kStartupLogHeader)} + oneRun + oneRun);
}

TEST_F(ShellScreensTest, ARestoreFromBackupsReplacesTheGuidelinesWithThePlayerList)
{
    FakeDataExchange backups; // backup files on disk from an earlier installation
    // The two names differ in the case of their extension, and the offer has to count both.
    backups.files = {appDataPath() + QStringLiteral("/anna.txplayer"), appDataPath() + QStringLiteral("/ben.TXPLAYER")};
    services.dataExchange = &backups;

    QmlSmoke smoke;
    loadApp(smoke);
    QObject *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = smoke.find(QStringLiteral("restoreDialog"));
        // Both conditions are needed: a click sent while the dialog is still fading in may not
        // reach the button.
        return dialog && dialog->property("visible").toBool() && dialog->property("opened").toBool();
    }));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Player Profiles Found"));
    QObject *text = smoke.find(QStringLiteral("restoreDialogText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(),
              QStringLiteral("Found 2 profile(s) from a previous install of Tarvex.\n\nRestore them?"));
    EXPECT_TRUE(isShown(smoke.find(QStringLiteral("safetyGuidelinesScreen")))) << "the guidelines were never accepted";
    screenshot(smoke, QStringLiteral("restore-offer"));
    ASSERT_NO_FATAL_FAILURE(expectLegibleButton(smoke, QStringLiteral("restoreButton")));

    click(smoke, smoke.find(QStringLiteral("restoreButton")));
    ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("playerManagementScreen"))); }));
    // The lists are compared whole, so all files must be passed on, in their order and without
    // repeats.
    EXPECT_EQ(backups.restored, backups.files);
    // A depth of one means the list took the place of the guidelines; had it been pushed on top,
    // the depth would be two and Escape could lead back.
    EXPECT_EQ(smoke.find(QStringLiteral("navigator"))->property("depth").toInt(), 1) << "the guidelines were replaced";
    EXPECT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

namespace {

void press(QmlSmoke &smoke, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    quick_view::press(smoke, key, modifiers);
}

QQuickItem *focusedItem(QmlSmoke &smoke)
{
    return quick_view::focused(smoke);
}

// With nothing focused the answer is false, so it can be used as a loop condition before any
// control has the keyboard.
bool hasFocus(QmlSmoke &smoke, const QString &objectName)
{
    QQuickItem *item = focusedItem(smoke);
    return item && item->objectName() == objectName;
}

// Whether the focus ring drawn for `item` (inside it, or beside it in its parent) shows.
bool ringShown(QQuickItem *item)
{
    if (!item)
        return false;
    for (QQuickItem *holder : {item, item->parentItem()}) {
        // The item may have no parent, in which case an empty list takes the place of its
        // children.
        for (QQuickItem *child : holder ? holder->childItems() : QList<QQuickItem *>{}) {
            if (child->objectName() == QLatin1String("focusRing") && child->isVisible())
                return true;
        }
    }
    return false;
}

} // namespace

// Goes through acceptance, player list and help at each size with key presses only. Each part
// starts from the focus that the part before left behind, so a step added in between has to leave
// the focus where the next one expects it.
TEST_F(ShellScreensTest, AFirstStartAndTheHelpScreenWorkFromTheKeyboardAlone)
{
    const QString accepted = QString::fromLatin1(ShellSettingKeys::safetyGuidelinesAccepted);
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        // The pass before this one ended with the rules accepted, so the value is set back or the
        // guidelines would not appear again.
        runTask(settings.write(accepted, false));
        QmlSmoke smoke;
        loadApp(smoke, size);
        MyAppState *app = appState(smoke);
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("safetyGuidelinesScreen"))); }))
            << app->pageName().toStdString() << " " << app->errorMessage().toStdString();
        auto *rules = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("safetyRules")));
        auto *box = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("acceptGuidelinesBox")));
        auto *cont = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("continueButton")));
        ASSERT_TRUE(rules && box && cont);

        // The rules have the focus from the start, with the ring, and scroll with the usual keys.
        ASSERT_TRUE(waitUntil([&] { return focusedItem(smoke) == rules; })) << "the rules take the focus at once";
        EXPECT_TRUE(ringShown(rules));
        const auto offset = [rules] { return rules->property("contentY").toDouble(); };
        const auto extent = [rules] { return rules->property("contentHeight").toDouble() - rules->height(); };
        // Waits until the extent reads the same over several frames, since the branch below is
        // chosen by it.
        ASSERT_TRUE(quick_view::steady(smoke, [&] { return QVariant(extent()); }).isValid()) << "the rules are laid out";
        screenshot(smoke, QStringLiteral("keyboard-rules-") + sizeName(size));
        // In a tall window the rules may fit as they are. There is then nothing to scroll, and the
        // box must be unlocked without any key.
        if (extent() > 1) {
            EXPECT_FALSE(box->isEnabled());
            press(smoke, Qt::Key_Down);
            const double line = offset();
            EXPECT_GT(line, 0);
            press(smoke, Qt::Key_Up);
            EXPECT_EQ(offset(), 0);
            press(smoke, Qt::Key_PageDown);
            // A short extent cuts both steps to the same offset. If only 30 can be scrolled, line
            // and page both end at 30, and the test compares 30 with 29 instead of 30 with 30.
            EXPECT_GT(offset(), std::min(line, extent() - 1)) << "a page is more than a line";
            press(smoke, Qt::Key_Home);
            EXPECT_EQ(offset(), 0);
            press(smoke, Qt::Key_Space);
            EXPECT_GT(offset(), 0);
            press(smoke, Qt::Key_Space, Qt::ShiftModifier);
            EXPECT_EQ(offset(), 0);
            press(smoke, Qt::Key_End);
            // End has to land on the largest offset itself, which also brings the reading past the
            // limit that unlocks the box.
            EXPECT_DOUBLE_EQ(offset(), extent());
        }
        ASSERT_TRUE(waitUntil([&] { return box->isEnabled(); })) << "reading to the end unlocks the box";

        // Tab to the box; Space and Enter tick and untick it; Tab to CONTINUE and back.
        press(smoke, Qt::Key_Tab);
        ASSERT_TRUE(hasFocus(smoke, QStringLiteral("acceptGuidelinesBox")));
        EXPECT_TRUE(ringShown(box));
        EXPECT_FALSE(ringShown(rules));
        press(smoke, Qt::Key_Space);
        EXPECT_TRUE(box->property("checked").toBool());
        EXPECT_TRUE(cont->isEnabled());
        press(smoke, Qt::Key_Return);
        EXPECT_FALSE(box->property("checked").toBool());
        EXPECT_FALSE(cont->isEnabled());
        // The keypad's Enter is a key code of its own, apart from Return, so it is tried
        // separately. The three presses leave the box ticked, as CONTINUE needs.
        press(smoke, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(box->property("checked").toBool());
        screenshot(smoke, QStringLiteral("keyboard-box-") + sizeName(size));
        press(smoke, Qt::Key_Tab);
        ASSERT_TRUE(hasFocus(smoke, QStringLiteral("continueButton")));
        EXPECT_TRUE(ringShown(cont));
        // Shift+Tab reaches an application as the Backtab key with Shift held, so that is what is
        // sent.
        press(smoke, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(hasFocus(smoke, QStringLiteral("acceptGuidelinesBox")));
        press(smoke, Qt::Key_Tab);
        // From the box the first Tab goes to CONTINUE and the second wraps round to the rules.
        press(smoke, Qt::Key_Tab);
        EXPECT_EQ(focusedItem(smoke), rules) << "Tab goes round";
        press(smoke, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(hasFocus(smoke, QStringLiteral("continueButton")));
        screenshot(smoke, QStringLiteral("keyboard-continue-") + sizeName(size));
        press(smoke, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("playerManagementScreen"))); }));
        EXPECT_TRUE(waitUntil([&] { return runTask(settings.readBool(accepted)).value_or(false); }));
        // The replaced screen is deleted later by the event loop. Its deletion is forced and
        // awaited, so that the Tab presses below cannot run into controls of a screen that is
        // going away.
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return smoke.find(QStringLiteral("safetyGuidelinesScreen")) == nullptr;
        }));

        // The player list: Tab to the help button, Enter opens the help screen.
        for (int i = 0; i < 10 && !hasFocus(smoke, QStringLiteral("openHelpButton")); ++i)
            press(smoke, Qt::Key_Tab);
        // The loop gives up after ten presses, so this check is what reports a button that cannot
        // be reached.
        ASSERT_TRUE(hasFocus(smoke, QStringLiteral("openHelpButton")));
        EXPECT_TRUE(ringShown(focusedItem(smoke)));
        press(smoke, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("helpScreen"))); }));
        auto *topics = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("helpTopicList")));
        auto *help = smoke.find(QStringLiteral("helpScreen"))->findChild<HelpScreenState *>();
        ASSERT_TRUE(topics && help);
        // The list counts as focused when one of its cards has the focus, which is why the list is
        // asked and not the focused item itself.
        ASSERT_TRUE(waitUntil([&] { return topics->hasActiveFocus(); })) << "the topic list (its current card) takes the focus";
        const auto current = [topics] { return topics->property("currentIndex").toInt(); };
        const auto expanded = [help](int row) { return help->data(help->index(row), HelpScreenState::ExpandedRole).toBool(); };
        EXPECT_TRUE(ringShown(topics->property("currentItem").value<QQuickItem *>()));

        // Down steps to the next card; Enter and Space open and close it; End and Home go to the ends.
        press(smoke, Qt::Key_Down);
        EXPECT_EQ(current(), 1);
        press(smoke, Qt::Key_Return);
        EXPECT_TRUE(expanded(1));
        screenshot(smoke, QStringLiteral("keyboard-help-") + sizeName(size));
        press(smoke, Qt::Key_Space);
        EXPECT_FALSE(expanded(1));
        press(smoke, Qt::Key_End);
        // The last index comes from the model, so the check holds whatever the number of topics.
        EXPECT_EQ(current(), help->count() - 1);
        EXPECT_GT(topics->property("contentY").toDouble(), 0);
        press(smoke, Qt::Key_Home);
        EXPECT_EQ(current(), 0);

        // Shift+Tab back through the chips to "Troubleshooting"; Enter chooses it.
        QQuickItem *chip = nullptr;
        // The bound keeps a broken focus chain from looping for ever; the chip stays null in that
        // case and the next assertion fails.
        for (int i = 0; i < 30 && !chip; ++i) {
            press(smoke, Qt::Key_Backtab, Qt::ShiftModifier);
            if (hasFocus(smoke, QStringLiteral("helpChip_Troubleshooting")))
                chip = focusedItem(smoke);
        }
        ASSERT_NE(chip, nullptr) << "Shift+Tab reaches every chip";
        // For a chip the ring is drawn within its background item, so that is the item to look at.
        EXPECT_TRUE(ringShown(chip->property("background").value<QQuickItem *>()));
        auto *chips = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("helpCategoryChips")));
        // The chip's left edge is measured in the row's own coordinates. Zero or more means it is
        // not cut off on the left, and the left edge plus the width is then held against the row's
        // right end.
        const QPointF chipInView = chip->mapToItem(chips, QPointF(0, 0));
        EXPECT_GE(chipInView.x(), 0) << "the focused chip is scrolled into view";
        EXPECT_LE(chipInView.x() + chip->width(), chips->width());
        screenshot(smoke, QStringLiteral("keyboard-chip-") + sizeName(size));
        press(smoke, Qt::Key_Return);
        EXPECT_EQ(help->selectedCategory(), QStringLiteral("Troubleshooting"));

        // Tab into the list, open "Contact Support" (the last card) and Tab on to its first row.
        for (int i = 0; i < 30 && !topics->hasActiveFocus(); ++i)
            press(smoke, Qt::Key_Tab);
        ASSERT_TRUE(topics->hasActiveFocus());
        press(smoke, Qt::Key_End);
        press(smoke, Qt::Key_Return);
        // The count is now that of the filtered list, so the last row is the contact card and not
        // the last of all topics.
        ASSERT_TRUE(expanded(help->count() - 1));
        // The row is a part of the opened card and may come a little later, so Tab is pressed only
        // once it shows.
        ASSERT_TRUE(waitUntil([&] { return isShown(findItem(smoke.window()->contentItem(), QStringLiteral("helpContactRow_0"))); }));
        press(smoke, Qt::Key_Tab);
        EXPECT_TRUE(hasFocus(smoke, QStringLiteral("helpContactRow_0")));
        EXPECT_TRUE(ringShown(focusedItem(smoke)));
        screenshot(smoke, QStringLiteral("keyboard-contact-") + sizeName(size));

        // Escape goes back to the player list.
        press(smoke, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("playerManagementScreen"))); }));
        EXPECT_TRUE(waitUntil([&] { return smoke.find(QStringLiteral("helpScreen")) == nullptr; }));
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    }
}

// The root view makes each page from its own file when it is first shown: every view file of the
// module compiles with its imports, though the start-up no longer compiles them.
TEST_F(ShellScreensTest, EveryViewOfTheShellCompilesWithItsImports)
{
    QmlSmoke smoke;
    // The folder is listed through the resource path that starts with a colon, while the engine
    // needs the same place as a qrc URL.
    const QDir folder(QStringLiteral(":/Tarvex/Shell/qml"));
    const QStringList files = folder.entryList({QStringLiteral("*.qml")}, QDir::Files);
    // If the folder were missing or renamed the list would be empty and the loop would pass
    // without compiling anything.
    ASSERT_GT(files.size(), 20);
    for (const QString &file : files) {
        // The component is compiled but not created, so views with required properties can be
        // checked without supplying them.
        QQmlComponent component(&smoke.engine(), QUrl(QStringLiteral("qrc:/Tarvex/Shell/qml/") + file));
        EXPECT_TRUE(component.isReady()) << file.toStdString() << ": " << component.errorString().toStdString();
    }
}

// The player list's pages, each made on demand over it, take the keyboard focus and leave with
// Escape, back to the list at the bottom of the navigator.
TEST_F(ShellScreensTest, ThePlayerListsPagesOpenOverItAndEscapeLeavesThem)
{
    runTask(settings.write(QString::fromLatin1(ShellSettingKeys::safetyGuidelinesAccepted), true));
    QmlSmoke smoke;
    loadApp(smoke);
    QObject *list = nullptr;
    // The lookup is repeated and stored in the same step, so the pointer is the one that was found
    // to be shown.
    ASSERT_TRUE(waitUntil([&] { return isShown(list = smoke.find(QStringLiteral("playerManagementScreen"))); }));
    QObject *navigator = smoke.find(QStringLiteral("navigator"));
    ASSERT_NE(navigator, nullptr);
    // Each row pairs the name called on the list with the object name of the page that must then
    // open.
    const struct
    {
        const char *request;
        const char *screen;
    } cases[] = {{"securitySettingsRequested", "securitySettingsScreen"}, {"helpRequested", "helpScreen"}};
    for (const auto &page : cases) {
        SCOPED_TRACE(page.screen);
        ASSERT_TRUE(QMetaObject::invokeMethod(list, page.request));
        QQuickItem *shown = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // The navigator is busy while a page slides in. Focus and Escape are tried only after
            // that, when the page is in place.
            return (shown = smoke.findShown(QString::fromLatin1(page.screen))) && !navigator->property("busy").toBool();
        }));
        EXPECT_EQ(navigator->property("depth").toInt(), 2);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *focused = smoke.window()->activeFocusItem();
            // The focus may be on the page itself or on any control within it; either way the keys
            // reach the page.
            return focused && (focused == shown || shown->isAncestorOf(focused));
        })) << "the page has the keyboard focus";
        QTest::keyClick(smoke.window(), Qt::Key_Escape);
        // Waiting for the list to be back at depth one also gives the next row its starting point.
        ASSERT_TRUE(waitUntil([&] { return navigator->property("depth").toInt() == 1 && isShown(list); }));
    }
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

namespace {

// The real database, but in use by another instance until `locked` is cleared.
class LockedStorage final : public StartupDatabase
{
public:
    explicit LockedStorage(StartupDatabase &real) : m_real(real) {}
    // Read anew at every check, so a test can change it between two tries without loading the
    // window again.
    bool locked = true;

    QCoro::Task<> ensureDatabaseReady() override { return m_real.ensureDatabaseReady(); }
    QCoro::Task<> checkAndFixDatabaseSchema() override { return m_real.checkAndFixDatabaseSchema(); }
    QCoro::Task<bool> verifyDataIntegrity() override { return m_real.verifyDataIntegrity(); }
    QCoro::Task<Health> checkHealth() override
    {
        // While locked the real check is not called at all, so the answer does not depend on the
        // state of the file.
        if (locked)
            co_return Health::unavailable;
        co_return co_await m_real.checkHealth();
    }
    QCoro::Task<QString> storageProblem() override
    {
        // Follows the same flag as the health check, so the reason and the verdict cannot
        // contradict each other.
        if (locked)
            co_return QStringLiteral("The database is in use by another running copy of the application. Close it, then retry.");
        co_return co_await m_real.storageProblem();
    }
    QCoro::Task<DatabaseRecoveryOutcome> resetDatabase() override { return m_real.resetDatabase(); }
    QCoro::Task<int> playerCount() override { return m_real.playerCount(); }

private:
    StartupDatabase &m_real;
};

} // namespace

// The error page a start meets when another instance holds the database: its texts read, Retry
// holds the keyboard with its ring at once, and Return retries (here, once the other instance
// has let go, into the application).
TEST_F(ShellScreensTest, TheDatabaseErrorPageIsReadableAndRetriedByTheKeyboard)
{
    LockedStorage storage(*adapter);
    services.startupDatabase = &storage;
    for (const QSize size : kSizes) {
        // The pass before this one ended unlocked, so the lock is put back before the window loads
        // and the first check runs.
        storage.locked = true;
        QmlSmoke smoke;
        loadApp(smoke, size);
        MyAppState *app = appState(smoke);
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(waitUntil([&] { return isShown(smoke.find(QStringLiteral("startupErrorPage"))); })) << app->pageName().toStdString();
        QQuickWindow *window = smoke.window();
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *focused = window->activeFocusItem();
            // Visual focus is set only when the focus came by a keyboard reason, so plain focus on
            // the button is not enough to pass.
            return focused && focused->objectName() == QLatin1String("retryButton") && focused->property("visualFocus").toBool();
        })) << "Retry holds the keyboard, marked";
        ASSERT_TRUE(quick_view::atRest(smoke));
        screenshot(smoke, QStringLiteral("database-error-") + sizeName(size));
        const screen_audit::Scene scene(window);
        // Compared with an empty list rather than by count, so that a failure prints the faults
        // themselves.
        EXPECT_EQ(scene.lowContrast(), QStringList()) << sizeName(size).toStdString();
        EXPECT_EQ(scene.unmarkedFocus(), QStringList()) << sizeName(size).toStdString();

        // Still locked: Return retries and lands on the same page, Retry still marked.
        quick_view::press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *focused = window->activeFocusItem();
            return app->pageName() == QStringLiteral("error") && focused && focused->objectName() == QLatin1String("retryButton")
                && focused->property("visualFocus").toBool();
        }));
        storage.locked = false;
        // Space is used for the second try, so both keys that press a button are covered in one
        // pass. The flag is cleared before the press, because the retry reads it.
        quick_view::press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return app->pageName() == QStringLiteral("frame"); })) << app->errorMessage().toStdString();
    }
}
