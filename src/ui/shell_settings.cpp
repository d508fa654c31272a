/*
 * Reads and writes single settings as coroutines, asking SettingsService for the store on each
 * call. The typed readers build on the virtual read, so they work over any implementation of it.
 */
#include "ui/shell_settings.h"

#include "core/private_files.h"
#include "data/settings_service.h"

#include <QSettings>

QCoro::Task<std::optional<bool>> ShellSettings::readBool(QString key)
{
    const std::optional<QVariant> value = co_await read(key);
    if (!value)
        co_return std::nullopt;
    co_return value->toBool();
}

QCoro::Task<QString> ShellSettings::readText(QString key, QString fallback)
{
    const std::optional<QVariant> value = co_await read(key);
    // Text stored empty counts as absent and also gives the fallback.
    if (!value || value->toString().isEmpty())
        co_return fallback;
    co_return value->toString();
}

QCoro::Task<std::optional<QVariant>> QSettingsShellSettings::read(QString key)
{
    const auto store = SettingsService::openStore();
    if (!store->contains(key))
        co_return std::nullopt;
    co_return store->value(key);
}

QCoro::Task<> QSettingsShellSettings::write(QString key, QVariant value)
{
    const auto store = SettingsService::openStore();
    store->setValue(key, value);
    // setValue only changes the settings in memory; sync writes them out, so that the status
    // checked next covers this write.
    store->sync();
    if (store->status() != QSettings::NoError)
        throw SettingsStoreError(QStringLiteral("Settings store cannot be written: ") + store->fileName());
    PrivateFiles::restrict(store->fileName());
    co_return;
}
