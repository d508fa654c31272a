/*
 * Runs ThemeService against a FakeShellSettings and checks the mode and palette it reports, the
 * values it stores and the lines it logs. The usual path is to fill or break the fake store, run
 * initialize() to its end, toggle, then read back the service, the store and app.log. The fake
 * outlives a service, so a second service on the same fake stands for a restart. Failure switches
 * are set just before the step that should meet them.
 */
#include "ui/theme_service.h"

#include "fake_shell_settings.h"
#include "test_environment.h"
#include "wait.h"

#include "core/app_logger.h"
#include "ui/shell_settings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class ThemeServiceTest : public TempHomeTest
{
protected:
    QString appLog()
    {
        // Log writes may still be pending when a task ends, so reading the file without this wait
        // could miss the newest line.
        AppLogger::waitForPendingWrites();
        return readTextFile(documentsPath() + QStringLiteral("/app.log"));
    }

    FakeShellSettings settings;
};

const QString kMode = QString::fromLatin1(ShellSettingKeys::homeScreenThemeMode);
const QString kMigrated = QString::fromLatin1(ShellSettingKeys::darkModeMigrationV25);

} // namespace

TEST(HomeScreenThemeColors, PalettesHoldTheirSixteenColours)
{
    const HomeScreenThemeColors dark = HomeScreenThemeColors::dark();
    const HomeScreenThemeColors light = HomeScreenThemeColors::light();
    EXPECT_EQ(dark.background.rgba(), 0xFF1F1F1Fu);
    // rgba() puts alpha in the top byte: 0x3A is 58 of 255, so this shadow is black at about 23%,
    // against 0x1A (26, about 10%) in the light palette.
    EXPECT_EQ(dark.shadow.rgba(), 0x3A000000u);
    EXPECT_EQ(dark.fullscreenTargetBackground.rgba(), 0xFF2A2A2Au);
    EXPECT_EQ(light.textPrimary.rgba(), 0xFF1F2937u);
    EXPECT_EQ(light.shadow.rgba(), 0x1A000000u);
    EXPECT_EQ(light.fullscreenTargetBackground.rgba(), 0xFFFAFAFAu);
    // Every field is set in both palettes, and QML sees all sixteen.
    const QMetaObject &meta = HomeScreenThemeColors::staticMetaObject;
    ASSERT_EQ(meta.propertyCount(), 16);
    for (int i = 0; i < meta.propertyCount(); ++i) {
        // A default-constructed QColor is invalid, so a field that a palette forgets to set fails
        // here under its own name.
        EXPECT_TRUE(meta.property(i).readOnGadget(&dark).value<QColor>().isValid()) << meta.property(i).name();
        EXPECT_TRUE(meta.property(i).readOnGadget(&light).value<QColor>().isValid()) << meta.property(i).name();
    }
}

TEST_F(ThemeServiceTest, FirstRunOfThisVersionSwitchesAnEarlierLightChoiceToDark)
{
    // Only the mode is stored and the migration marker is absent, which is what makes initialize()
    // replace this false with true.
    settings.values.insert(kMode, false);
    ThemeService theme(&settings);
    // Before initialisation the palette is dark whatever is stored.
    EXPECT_EQ(theme.homeScreenColors(), HomeScreenThemeColors::dark());

    QSignalSpy changed(&theme, &ThemeService::changed);
    runTask(theme.initialize());

    EXPECT_TRUE(theme.isInitialized());
    EXPECT_TRUE(theme.isDarkMode());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings.values.value(kMode), QVariant(true));
    EXPECT_EQ(settings.values.value(kMigrated), QVariant(true));
    // The order matters: with the marker stored first, a failure between the two writes could
    // leave the old light value behind a migration already marked as done.
    EXPECT_EQ(settings.writes, (QStringList{kMode, kMigrated}));
    // The logged flag is the marker as it was found at the start, so it reads false although
    // kMigrated is true by now.
    EXPECT_TRUE(appLog().contains(
        QStringLiteral("[THEME_SERVICE] [INFO] Theme service initialized - Dark mode: true (migrated: false)")));
}

TEST_F(ThemeServiceTest, ALightChoicePersistsAcrossRestartsAndGivesTheLightPalette)
{
    {
        // The inner scope destroys the first service before the next one starts, so the choice can
        // only travel through settings.
        ThemeService first(&settings);
        runTask(first.initialize());
        runTask(first.toggleTheme());
        EXPECT_FALSE(first.isDarkMode());
    }
    EXPECT_TRUE(appLog().contains(QStringLiteral("[THEME_SERVICE] [INFO] Theme toggled to: Light mode")));

    ThemeService next(&settings);
    runTask(next.initialize());
    EXPECT_FALSE(next.isDarkMode());
    EXPECT_EQ(next.homeScreenColors(), HomeScreenThemeColors::light());
    EXPECT_EQ(next.toggleTooltip(), QStringLiteral("Switch to Dark Mode"));
    // The marker from the first run is found this time, so the stored false is kept and not
    // switched to dark again.
    EXPECT_TRUE(appLog().contains(QStringLiteral("Dark mode: false (migrated: true)")));
}

TEST_F(ThemeServiceTest, AFailedToggleIsUndoneAndListenersAreTold)
{
    ThemeService theme(&settings);
    runTask(theme.initialize());
    // Set after initialize(), which has to write the mode and the marker itself.
    settings.failWrites = true;
    QSignalSpy changed(&theme, &ThemeService::changed);

    runTask(theme.toggleTheme());

    EXPECT_TRUE(theme.isDarkMode());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings.values.value(kMode), QVariant(true));
    EXPECT_TRUE(appLog().contains(QStringLiteral("[THEME_SERVICE] [ERROR] Failed to toggle theme: disk full")));
}

TEST_F(ThemeServiceTest, AnUnreadableStoreLeavesTheServiceInitialisedInDarkMode)
{
    settings.failReads = true;
    ThemeService theme(&settings);
    runTask(theme.initialize());
    EXPECT_TRUE(theme.isInitialized());
    EXPECT_TRUE(theme.isDarkMode());
    EXPECT_TRUE(appLog().contains(
        QStringLiteral("[THEME_SERVICE] [ERROR] Failed to initialize theme service: settings store unreadable")));
}

TEST_F(ThemeServiceTest, TheButtonRefusesBeforeInitialisationAndTogglesAfter)
{
    ThemeService theme(&settings);
    QSignalSpy notices(&theme, &ThemeService::notice);
    theme.pressToggleButton();
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("Theme service is loading..."));
    EXPECT_EQ(notices.at(0).at(1).toInt(), 1000);
    // Until initialize() has run, isDarkMode() is false while homeScreenColors() already gives the
    // dark palette, so neither can be inferred from the other.
    EXPECT_FALSE(theme.isDarkMode());

    runTask(theme.initialize());
    EXPECT_EQ(theme.toggleTooltip(), QStringLiteral("Switch to Light Mode"));
    theme.pressToggleButton();
    ASSERT_TRUE(waitUntil([&] { return !theme.isDarkMode(); }));
    // The press returns no task to run to its end, so both effects are polled for; the log line
    // gets its own wait because it may follow the change of mode.
    EXPECT_TRUE(waitUntil([&] {
        return appLog().contains(QStringLiteral("[THEME_TOGGLE] [INFO] Theme toggle button pressed - New mode: Light"));
    }));
    EXPECT_EQ(settings.values.value(kMode), QVariant(false));
}
