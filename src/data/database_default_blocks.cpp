/*
 * Supplies the JSON text that upgrade steps and fill functions write into player rows that have no
 * preferences yet.
 */
#include "data/database_migrations.h"

#include "data/announcement_preferences.h"
#include "data/training_preferences.h"

namespace DatabaseMigrations {

QString defaultAnnouncementPreferencesJson()
{
    return AnnouncementPreferences::defaultPreferences().toJson();
}

QString defaultTrainingPreferencesJson()
{
    return TrainingPreferences::defaultPreferences().toJson();
}

} // namespace DatabaseMigrations
