#pragma once

#include <QString>
#include <QVariant>

#include <array>

// Every key of the key-value settings store: its name, its value type and the default a reader
// gets when the key is absent. This table is the one place where keys are declared.
namespace SettingsKeys {

struct Key
{
    const char *name;
    QMetaType::Type type;
    const char *defaultText; // nullptr: no default, the reader gives "none"

    // The default converted to the key's type; an invalid QVariant when there is none.
    QVariant defaultValue() const
    {
        if (!defaultText)
            return QVariant();
        QVariant value(QString::fromLatin1(defaultText));
        value.convert(QMetaType(type));
        return value;
    }
};

inline constexpr Key connectionIpAddress{"connection_ip_address", QMetaType::QString, "192.168.109.109"};
inline constexpr Key connectionPort{"connection_port", QMetaType::Int, "10901"};
inline constexpr Key ledBrightness{"led_brightness", QMetaType::Int, "75"};
inline constexpr Key requirePlayerPin{"require_player_pin", QMetaType::Bool, "true"};
inline constexpr Key safetyGuidelinesAccepted{"safety_guidelines_accepted", QMetaType::Bool, "false"};
inline constexpr Key immersiveModeTooltipShown{"immersive_mode_tooltip_shown", QMetaType::Bool, "false"};
// Where the user dragged the shot information card, logical pixels; the pair counts only whole.
inline constexpr Key shotInfoPositionX{"shot_info_position_x", QMetaType::Double, nullptr};
inline constexpr Key shotInfoPositionY{"shot_info_position_y", QMetaType::Double, nullptr};
inline constexpr Key fullscreenShotInfoPositionX{"fullscreen_shot_info_position_x", QMetaType::Double, nullptr};
inline constexpr Key fullscreenShotInfoPositionY{"fullscreen_shot_info_position_y", QMetaType::Double, nullptr};
// Milliseconds since the epoch of the last automatic backup.
inline constexpr Key autoBackupLastTimestamp{"auto_backup_last_timestamp", QMetaType::LongLong, nullptr};
// The theme service reads and writes these two itself: true is dark; the one-time switch to dark.
inline constexpr Key homeScreenThemeMode{"home_screen_theme_mode", QMetaType::Bool, "true"};
inline constexpr Key darkModeMigrationV25{"dark_mode_migration_v2_5", QMetaType::Bool, "false"};
// The maker's support contact data shown by the help screen.
inline constexpr Key supportEmail{"support_email", QMetaType::QString, "support@tarvex.example"};
inline constexpr Key supportWebsite{"support_website", QMetaType::QString, "https://www.tarvex.example"};
inline constexpr Key supportPhone1{"support_phone_1", QMetaType::QString, "+44 2079460321"};
inline constexpr Key supportPhone2{"support_phone_2", QMetaType::QString, "+1 2025550143"};
inline constexpr Key supportPhone3{"support_phone_3", QMetaType::QString, "+61 355501234"};
// The main window's normal geometry (logical pixels) and full-screen state when it last closed;
// the four numbers count only together.
inline constexpr Key windowX{"window_x", QMetaType::Int, nullptr};
inline constexpr Key windowY{"window_y", QMetaType::Int, nullptr};
inline constexpr Key windowWidth{"window_width", QMetaType::Int, nullptr};
inline constexpr Key windowHeight{"window_height", QMetaType::Int, nullptr};
inline constexpr Key windowFullScreen{"window_full_screen", QMetaType::Bool, "false"};
// The code that opens the connection settings and the command console: a salted hash text (an
// older file may hold the clear code, which is replaced by its hash on the first match). No default.
inline constexpr Key connectionSettingsAccessCode{"connection_settings_access_code", QMetaType::QString, nullptr};
// The operator's other codes, each a salted hash text set by the operator on first use; no default.
// The developer shot simulator's code.
inline constexpr Key devToolAccessCode{"dev_tool_access_code", QMetaType::QString, nullptr};
// The command console's admin panel password.
inline constexpr Key consoleAdminPassword{"console_admin_password", QMetaType::QString, nullptr};
// The target admin password of the system sheet (renaming the target, its factory reset).
inline constexpr Key targetAdminPassword{"target_admin_password", QMetaType::QString, nullptr};
// The number the target's firmware takes with INIT as the order to reset itself to factory settings.
inline constexpr Key targetFactoryResetNumber{"target_factory_reset_number", QMetaType::Int, "1090"};
// The folder the last accepted file dialog showed; the next one opens there. No default.
inline constexpr Key filePickerLastFolder{"file_picker_last_folder", QMetaType::QString, nullptr};

inline constexpr std::array<Key, 29> all{
    connectionIpAddress,         connectionPort,
    ledBrightness,               requirePlayerPin,
    safetyGuidelinesAccepted,    immersiveModeTooltipShown,
    shotInfoPositionX,           shotInfoPositionY,
    fullscreenShotInfoPositionX, fullscreenShotInfoPositionY,
    autoBackupLastTimestamp,     homeScreenThemeMode,
    darkModeMigrationV25,        supportEmail,
    supportWebsite,              supportPhone1,
    supportPhone2,               supportPhone3,
    windowX,                     windowY,
    windowWidth,                 windowHeight,
    windowFullScreen,            connectionSettingsAccessCode,
    devToolAccessCode,           consoleAdminPassword,
    targetAdminPassword,         targetFactoryResetNumber,
    filePickerLastFolder,
};

} // namespace SettingsKeys
