/*
 * Stores each application setting as one entry of a single INI file and gives it back in its
 * declared type. The typed getters and setters only pick keys from the key table; the work is done
 * by read and write, which open a new store object for the one call. An absent or unconvertible
 * value comes back as the key's default, or as an invalid QVariant when the key has none. Every
 * write is synced and checked before the call returns, so a failure reaches the caller as an
 * exception.
 */
#include "data/settings_service.h"

#include "core/private_files.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

// QSettings reports a failed load or save only through status(), so it is turned into an exception
// here. The word passed in completes the message: "read" or "written".
void checkStatus(const QSettings &settings, const char *what)
{
    switch (settings.status()) {
    case QSettings::NoError:
        return;
    case QSettings::AccessError:
        throw SettingsStoreError(QStringLiteral("Settings store cannot be %1: access denied (%2)")
                                     .arg(QLatin1String(what), settings.fileName()));
    case QSettings::FormatError:
        throw SettingsStoreError(QStringLiteral("Settings store cannot be %1: malformed file (%2)")
                                     .arg(QLatin1String(what), settings.fileName()));
    }
}

} // namespace

QString SettingsService::storePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("settings.ini"));
}

std::unique_ptr<QSettings> SettingsService::openStore()
{
    const QString path = storePath();
    PrivateFiles::ensureFolder(QFileInfo(path).absolutePath());
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Constructing the QSettings has already loaded the file, so a malformed or inaccessible one
    // shows up here, before any value is asked for.
    checkStatus(*settings, "read");
    return settings;
}

// For the port key, the stored text "10901" comes back as an int; a text such as "abc" fails the
// conversion and gives the table's default instead.
QVariant SettingsService::read(const SettingsKeys::Key &key)
{
    const auto store = openStore();
    QVariant value = store->value(QLatin1String(key.name));
    if (!value.isValid())
        return key.defaultValue();
    // The file keeps text; the key's type is restored on reading.
    if (!value.convert(QMetaType(key.type)))
        return key.defaultValue();
    return value;
}

void SettingsService::write(const SettingsKeys::Key &key, const QVariant &value)
{
    const auto store = openStore();
    store->setValue(QLatin1String(key.name), value);
    // Forces the save now. Left to the destructor, it would come too late for the status check
    // below.
    store->sync();
    checkStatus(*store, "written");
    // Repeated on every write and placed after sync, because the file may not exist earlier and
    // QSettings by default saves by replacing it.
    PrivateFiles::restrict(store->fileName());
}

// Relies on both keys having no default: an absent coordinate then reads as invalid. A file with
// only x gives no position, not (x, 0).
std::optional<QPointF> SettingsService::readPosition(const SettingsKeys::Key &x, const SettingsKeys::Key &y)
{
    const QVariant xValue = read(x);
    const QVariant yValue = read(y);
    if (!xValue.isValid() || !yValue.isValid())
        return std::nullopt;
    return QPointF(xValue.toDouble(), yValue.toDouble());
}

// Two separate writes, each synced by itself; when the first throws, the second is not tried.
void SettingsService::writePosition(const SettingsKeys::Key &x, const SettingsKeys::Key &y, QPointF position)
{
    write(x, position.x());
    write(y, position.y());
}

QString SettingsService::getIpAddress() const
{
    return read(SettingsKeys::connectionIpAddress).toString();
}

int SettingsService::getPort() const
{
    return read(SettingsKeys::connectionPort).toInt();
}

void SettingsService::saveConnectionSettings(const QString &ipAddress, int port)
{
    write(SettingsKeys::connectionIpAddress, ipAddress);
    write(SettingsKeys::connectionPort, port);
}

int SettingsService::getLedBrightness() const
{
    return read(SettingsKeys::ledBrightness).toInt();
}

void SettingsService::saveLedBrightness(int brightness)
{
    write(SettingsKeys::ledBrightness, brightness);
}

QString SettingsService::getAccessCodeHash() const
{
    return getStoredCode(SettingsKeys::connectionSettingsAccessCode);
}

void SettingsService::setAccessCodeHash(const QString &stored)
{
    setStoredCode(SettingsKeys::connectionSettingsAccessCode, stored);
}

// The code keys have no default, so an unset code reads as an invalid QVariant, which toString()
// turns into the empty text callers test for.
QString SettingsService::getStoredCode(const SettingsKeys::Key &key) const
{
    return read(key).toString();
}

void SettingsService::setStoredCode(const SettingsKeys::Key &key, const QString &stored)
{
    write(key, stored);
}

int SettingsService::getTargetFactoryResetNumber() const
{
    return read(SettingsKeys::targetFactoryResetNumber).toInt();
}

// The key's default is true, so a PIN is required until false has been stored.
bool SettingsService::getRequirePin() const
{
    return read(SettingsKeys::requirePlayerPin).toBool();
}

void SettingsService::setRequirePin(bool required)
{
    write(SettingsKeys::requirePlayerPin, required);
}

bool SettingsService::getSafetyGuidelinesAccepted() const
{
    return read(SettingsKeys::safetyGuidelinesAccepted).toBool();
}

void SettingsService::setSafetyGuidelinesAccepted()
{
    write(SettingsKeys::safetyGuidelinesAccepted, true);
}

bool SettingsService::getImmersiveTooltipShown() const
{
    return read(SettingsKeys::immersiveModeTooltipShown).toBool();
}

void SettingsService::setImmersiveTooltipShown()
{
    write(SettingsKeys::immersiveModeTooltipShown, true);
}

std::optional<QPointF> SettingsService::getShotInfoPosition() const
{
    return readPosition(SettingsKeys::shotInfoPositionX, SettingsKeys::shotInfoPositionY);
}

void SettingsService::saveShotInfoPosition(QPointF position)
{
    writePosition(SettingsKeys::shotInfoPositionX, SettingsKeys::shotInfoPositionY, position);
}

// Uses its own pair of keys, so moving the card in one view leaves its place in the other alone.
std::optional<QPointF> SettingsService::loadFullscreenShotInfoPosition() const
{
    return readPosition(SettingsKeys::fullscreenShotInfoPositionX, SettingsKeys::fullscreenShotInfoPositionY);
}

void SettingsService::saveFullscreenShotInfoPosition(QPointF position)
{
    writePosition(SettingsKeys::fullscreenShotInfoPositionX, SettingsKeys::fullscreenShotInfoPositionY, position);
}

// Validity, not the number, tells "never set" apart, so a stored 0 is still a time. The count does
// not depend on the time zone; only the returned form is local.
std::optional<QDateTime> SettingsService::getLastAutoBackupTime() const
{
    const QVariant value = read(SettingsKeys::autoBackupLastTimestamp);
    if (!value.isValid())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong()).toLocalTime();
}

void SettingsService::setLastAutoBackupTime(const QDateTime &time)
{
    // QDateTime keeps whole milliseconds, so this is already rounded toward minus infinity.
    write(SettingsKeys::autoBackupLastTimestamp, time.toMSecsSinceEpoch());
}

QString SettingsService::getFilePickerFolder() const
{
    return read(SettingsKeys::filePickerLastFolder).toString();
}

void SettingsService::setFilePickerFolder(const QString &folder)
{
    write(SettingsKeys::filePickerLastFolder, folder);
}
