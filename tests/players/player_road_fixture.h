/*
 * Builds the application's services on a temporary home and loads the root QML view over them, so
 * that a test can walk a whole user path. SetUp creates the database, the objects that lean on it
 * and the theme, then gathers plain pointers to them in `services`. loadApp builds the shell
 * states from that bundle and hands them to the view. A derived fixture adds its own services
 * after SetUp and before loadApp.
 */
#pragma once

#include "../shell/fake_shell_settings.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "test_environment.h"
#include "wait.h"

#include "core/clock.h"
#include "data/database_helper.h"
#include "data/settings_keys.h"
#include "players/player_management_state.h"
#include "shell/shell_states.h"
#include "shell/startup_database_adapter.h"
#include "shell/startup_services.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"
#include "ui/shell_settings.h"
#include "ui/theme_service.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

// The application's root view over a real database file, with the guidelines accepted and the
// virtual clock handed to the screens.
class PlayerRoadFixture : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppFonts::registerApplicationFonts();
        runTask(settings.write(QString::fromLatin1(SettingsKeys::safetyGuidelinesAccepted.name), true));
        database = std::make_unique<DatabaseHelper>(appDataPath() + QStringLiteral("/tarvex.db"));
        adapter = std::make_unique<StartupDatabaseAdapter>(database->checks(), database->players());
        theme = std::make_unique<ThemeService>(&settings);
        // The global instance is a bare pointer to this fixture's theme, so TearDown clears it
        // before the theme is destroyed.
        ThemeService::setInstance(theme.get());
        services = AppServices{.clock = &clock,
                               .settings = &settings,
                               .players = &database->players(),
                               .sessions = &database->sessions(),
                               .focus = &database->focus(),
                               .startupDatabase = adapter.get(),
                               .dataExchange = &exchange,
                               .theme = theme.get()};
    }
    // The states go first because they were built on the services, and the adapter goes before the
    // database it was built from. The base class comes last, once the database in its home is
    // released.
    void TearDown() override
    {
        ThemeService::setInstance(nullptr);
        shellStates.reset();
        theme.reset();
        adapter.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    void loadApp(QmlSmoke &smoke, QSize size)
    {
        AppErrorBoundary::forEngine(&smoke.engine());
        shellStates = std::make_unique<ShellStates>(services);
        smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Shell/qml/Main.qml")), size,
                   {{QStringLiteral("states"), QVariant::fromValue(shellStates.get())}});
    }

    // Relies on the list state being a QObject child somewhere below the screen item. Null while
    // the player list is not shown.
    PlayerManagementState *listState(QmlSmoke &smoke)
    {
        QQuickItem *view = quick_view::findShown(smoke, QStringLiteral("playerManagementScreen"));
        return view ? view->findChild<PlayerManagementState *>() : nullptr;
    }

    // The text of the notice shown last.
    QString noticeText(QmlSmoke &smoke)
    {
        // More than one page can hold a notice, so the notice and the item it sits on must both be
        // visible. Empty when none shows.
        for (QObject *notice : quick_view::allNamed(smoke, QStringLiteral("notice"))) {
            auto *page = qobject_cast<QQuickItem *>(notice->parent());
            if (page && page->isVisible() && notice->property("visible").toBool())
                return notice->property("text").toString();
        }
        return {};
    }

    VirtualClock clock{QDateTime(QDate(2026, 6, 15), QTime(9, 0))};
    QSettingsShellSettings settings;
    NoBackupDataExchange exchange;
    AppServices services;
    // Declared before the database, so plain member destruction would release it after the
    // database; the resets in TearDown give the needed order.
    std::unique_ptr<ShellStates> shellStates;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<StartupDatabaseAdapter> adapter;
    std::unique_ptr<ThemeService> theme;
};
