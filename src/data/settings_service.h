#pragma once

#include "data/settings_keys.h"

#include <QDateTime>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QSettings;

// An error of the settings store itself (its file cannot be read or written).
class SettingsStoreError : public std::runtime_error
{
public:
    explicit SettingsStoreError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// Typed access to the application-wide settings in the key-value store ("settings.ini" in the
// application-support folder). A plain object without state: every call opens the shared store,
// so every instance sees the last value written by any of them. The store answers at once, so
// the calls are synchronous. An error of the store is raised as SettingsStoreError.
class SettingsService
{
public:
    // Full path of the store's file.
    static QString storePath();
    // The shared store, for the few owners of their own keys (the theme service). Throws
    // SettingsStoreError when the store cannot be read.
    static std::unique_ptr<QSettings> openStore();

    QString getIpAddress() const;
    int getPort() const;
    // Writes the address, then the port.
    void saveConnectionSettings(const QString &ipAddress, int port);

    int getLedBrightness() const;
    void saveLedBrightness(int brightness);

    bool getRequirePin() const;
    void setRequirePin(bool required);

    // The stored form of the connection-settings access code; empty when none was set.
    QString getAccessCodeHash() const;
    void setAccessCodeHash(const QString &stored);
    // The stored form of one of the operator's codes (a key of SettingsKeys); empty when none was set.
    QString getStoredCode(const SettingsKeys::Key &key) const;
    void setStoredCode(const SettingsKeys::Key &key, const QString &stored);
    int getTargetFactoryResetNumber() const;

    bool getSafetyGuidelinesAccepted() const;
    // Stores true; nothing clears it.
    void setSafetyGuidelinesAccepted();

    bool getImmersiveTooltipShown() const;
    // Stores true; nothing clears it.
    void setImmersiveTooltipShown();

    // None unless both keys are present.
    std::optional<QPointF> getShotInfoPosition() const;
    void saveShotInfoPosition(QPointF position);
    std::optional<QPointF> loadFullscreenShotInfoPosition() const;
    void saveFullscreenShotInfoPosition(QPointF position);

    // The stored time as local time, to the millisecond; none when never set.
    std::optional<QDateTime> getLastAutoBackupTime() const;
    // Stores whole milliseconds since the epoch, rounded toward minus infinity.
    void setLastAutoBackupTime(const QDateTime &time);

    // The folder the last accepted file dialog showed; empty when none was kept.
    QString getFilePickerFolder() const;
    void setFilePickerFolder(const QString &folder);

private:
    static QVariant read(const SettingsKeys::Key &key);
    static void write(const SettingsKeys::Key &key, const QVariant &value);
    static std::optional<QPointF> readPosition(const SettingsKeys::Key &x, const SettingsKeys::Key &y);
    static void writePosition(const SettingsKeys::Key &x, const SettingsKeys::Key &y, QPointF position);
};
