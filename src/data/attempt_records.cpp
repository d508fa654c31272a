/*
 * Stores the wrong-entry record of each key in a hash or in the settings store, the latter with a
 * hash behind it for failed writes. A successful write clears the key's copy in memory; a failed
 * one puts the record there and flags the key, and read consults that flag before the store.
 */
#include "data/attempt_records.h"

#include "core/private_files.h"
#include "data/log_category.h"
#include "data/settings_service.h"

#include <QSettings>
#include <QStringList>

namespace {

QString storeKey(const QString &key)
{
    return QStringLiteral("wrong_entries/") + key;
}

} // namespace

void MemoryAttemptRecords::write(const QString &key, const AttemptRecord &record)
{
    // Dropping empty records loses nothing, since read gives an empty record for a missing key.
    if (record == AttemptRecord())
        m_records.remove(key);
    else
        m_records.insert(key, record);
}

AttemptRecord SettingsAttemptRecords::read(const QString &key) const
{
    // The separate flag marks even an unsaved empty record. Without it, a reset the store refused
    // would bring the old count back.
    if (m_hasUnsaved.value(key))
        return m_unsaved.read(key);
    try {
        const auto store = SettingsService::openStore();
        const QStringList parts = store->value(storeKey(key)).toString().split(QLatin1Char(','));
        bool failuresOk = false;
        bool untilOk = false;
        AttemptRecord record;
        if (parts.size() == 2) {
            record.failures = parts[0].toInt(&failuresOk);
            record.lockedUntilMs = parts[1].toLongLong(&untilOk);
        }
        // "3,0" reads as three failures without a wait; "3", "x,0" and "-1,0" read as no record.
        if (!failuresOk || !untilOk || record.failures < 0)
            return {};
        return record;
    } catch (const SettingsStoreError &e) {
        qCWarning(lcData).noquote() << QStringLiteral("Wrong entries could not be read: ") + QString::fromUtf8(e.what());
        return {};
    }
}

void SettingsAttemptRecords::write(const QString &key, const AttemptRecord &record)
{
    try {
        const auto store = SettingsService::openStore();
        if (record == AttemptRecord())
            store->remove(storeKey(key));
        else
            store->setValue(storeKey(key), QStringLiteral("%1,%2").arg(record.failures).arg(record.lockedUntilMs));
        // setValue only changes the cache; status() can report a failed file write after this
        // sync.
        store->sync();
        if (store->status() != QSettings::NoError)
            throw SettingsStoreError(QStringLiteral("Settings store cannot be written: ") + store->fileName());
        PrivateFiles::restrict(store->fileName());
        m_hasUnsaved.remove(key);
        m_unsaved.write(key, {});
    } catch (const SettingsStoreError &e) {
        qCWarning(lcData).noquote() << QStringLiteral("Wrong entries could not be saved: ") + QString::fromUtf8(e.what());
        m_hasUnsaved.insert(key, true);
        m_unsaved.write(key, record);
    }
}
