// The settings store: defaults, persistence across instances and runs, and half-written pairs.

#include "data/settings_service.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

class SettingsServiceTest : public TempHomeTest
{
};

TEST_F(SettingsServiceTest, FreshInstallationReadsTheDefaults)
{
    const SettingsService settings;
    EXPECT_EQ(settings.getIpAddress(), "192.168.109.109");
    EXPECT_EQ(settings.getPort(), 10901);
    EXPECT_EQ(settings.getLedBrightness(), 75);
    EXPECT_TRUE(settings.getRequirePin());
    EXPECT_FALSE(settings.getSafetyGuidelinesAccepted());
    EXPECT_FALSE(settings.getImmersiveTooltipShown());
    // The optional getters report "never set" apart from a real point such as (0, 0), so the
    // defaults are tested with has_value() and not against a coordinate.
    EXPECT_FALSE(settings.getShotInfoPosition().has_value());
    EXPECT_FALSE(settings.loadFullscreenShotInfoPosition().has_value());
    EXPECT_FALSE(settings.getLastAutoBackupTime().has_value());
}

TEST_F(SettingsServiceTest, WritesAreSeenByOtherInstancesAndLaterRuns)
{
    // The writer stays alive until the end of the test, so the reader must see the values without
    // help from the writer's destructor.
    SettingsService writer;
    writer.saveConnectionSettings("10.1.2.3", 8080);
    writer.setRequirePin(false);
    writer.saveLedBrightness(30);
    writer.setSafetyGuidelinesAccepted();
    writer.setImmersiveTooltipShown();
    // The two positions use different numbers, negative ones included, so a mix-up of their keys
    // or of x and y would show.
    writer.saveShotInfoPosition({12.5, 300.0});
    writer.saveFullscreenShotInfoPosition({-4.0, 8.25});
    // The 123 ms matter: a store that kept whole seconds would fail the equality check on the
    // reader.
    const QDateTime backup = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 123));
    writer.setLastAutoBackupTime(backup);

    const SettingsService reader;
    EXPECT_EQ(reader.getIpAddress(), "10.1.2.3");
    EXPECT_EQ(reader.getPort(), 8080);
    EXPECT_FALSE(reader.getRequirePin());
    EXPECT_EQ(reader.getLedBrightness(), 30);
    EXPECT_TRUE(reader.getSafetyGuidelinesAccepted());
    EXPECT_TRUE(reader.getImmersiveTooltipShown());
    EXPECT_EQ(reader.getShotInfoPosition(), QPointF(12.5, 300.0));
    EXPECT_EQ(reader.loadFullscreenShotInfoPosition(), QPointF(-4.0, 8.25));
    EXPECT_EQ(reader.getLastAutoBackupTime(), backup);

    // A later run reads the file itself.
    QSettings file(SettingsService::storePath(), QSettings::IniFormat);
    // Pins the stored form: the flag is the text "false" and the backup time a count of
    // milliseconds since the epoch.
    EXPECT_EQ(file.value("require_player_pin").toString(), "false");
    EXPECT_EQ(file.value("auto_backup_last_timestamp").toLongLong(), backup.toMSecsSinceEpoch());
}

TEST_F(SettingsServiceTest, HalfWrittenPositionCountsAsNone)
{
    {
        // The inner block destroys this QSettings, which flushes its pending value to disk before
        // the service looks for it.
        QSettings file(SettingsService::storePath(), QSettings::IniFormat);
        file.setValue("shot_info_position_x", 10.0);
    }
    // With x = 10 stored and y absent, the result must be empty, not (10, 0).
    EXPECT_FALSE(SettingsService().getShotInfoPosition().has_value());
}

TEST_F(SettingsServiceTest, UnwritableStoreRaisesInsteadOfLosingTheWrite)
{
    // A folder where the store's file should be: no write can reach the disk.
    QDir().mkpath(SettingsService::storePath());
    EXPECT_THROW(SettingsService().setRequirePin(false), SettingsStoreError);
}

} // namespace
