#pragma once

#include "data/settings_keys.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// The shell's view of the key-value settings store: the theme keys, the safety-guidelines flag
// and the support contact values. Every operation raises when the store cannot be read or written.
class ShellSettings
{
public:
    virtual ~ShellSettings() = default;

    // The stored value, or nothing when the key is absent.
    virtual QCoro::Task<std::optional<QVariant>> read(QString key) = 0;
    // Completes once the store has accepted the write.
    virtual QCoro::Task<> write(QString key, QVariant value) = 0;

    QCoro::Task<std::optional<bool>> readBool(QString key);
    QCoro::Task<QString> readText(QString key, QString fallback);
};

// The application's settings store (the one `SettingsService` keeps in the application-support
// folder). Raises `SettingsStoreError` when the store cannot be read or written.
class QSettingsShellSettings final : public ShellSettings
{
public:
    QCoro::Task<std::optional<QVariant>> read(QString key) override;
    QCoro::Task<> write(QString key, QVariant value) override;
};

// The keys the shell reads and writes, all declared in the store's one table of keys.
namespace ShellSettingKeys {
inline constexpr const char *homeScreenThemeMode = SettingsKeys::homeScreenThemeMode.name;
inline constexpr const char *darkModeMigrationV25 = SettingsKeys::darkModeMigrationV25.name;
inline constexpr const char *safetyGuidelinesAccepted = SettingsKeys::safetyGuidelinesAccepted.name;
inline constexpr const char *supportEmail = SettingsKeys::supportEmail.name;
inline constexpr const char *supportWebsite = SettingsKeys::supportWebsite.name;
inline constexpr const char *supportPhone1 = SettingsKeys::supportPhone1.name;
inline constexpr const char *supportPhone2 = SettingsKeys::supportPhone2.name;
inline constexpr const char *supportPhone3 = SettingsKeys::supportPhone3.name;
} // namespace ShellSettingKeys
