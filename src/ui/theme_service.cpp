/*
 * Loads the dark-mode flag once, flips it on request and announces what moved. The coroutines
 * initialize and toggleTheme suspend while settings are read or written, then end in publish,
 * which compares the members with the values last announced. A button press starts
 * toggleFromButton, which awaits toggleTheme. The object may be destroyed during a suspension, so
 * each coroutine checks a QPointer before it touches members again.
 */
#include "ui/theme_service.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"
#include "core/shared_instance.h"
#include "ui/shell_settings.h"

#include <QJSEngine>
#include <QPointer>

#include <utility>

namespace {

SharedInstance<ThemeService> g_instance("ThemeService");

const QString kTag = QStringLiteral("THEME_SERVICE");

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString modeName(bool dark)
{
    return dark ? QStringLiteral("Dark") : QStringLiteral("Light");
}

// Logs the error being handled as "<what><error>" at level error, with the error attached.
void logCurrentError(const QString &what, const QString &tag)
{
    // current_exception is null outside a handler, so this must be called from within a catch
    // block.
    const QString error = GuardedZone::errorText(std::current_exception());
    AppLogger::log(what + error, {.tag = tag, .level = LogLevel::error, .error = error});
}

} // namespace

ThemeService::ThemeService(ShellSettings *settings, QObject *parent) : QObject(parent), m_settings(settings) {}

ThemeService::~ThemeService()
{
    g_instance.release(this);
}

ThemeService *ThemeService::instance()
{
    return &g_instance.get();
}

void ThemeService::setInstance(ThemeService *service)
{
    g_instance.install(service);
}

ThemeService *ThemeService::create(QQmlEngine *, QJSEngine *)
{
    ThemeService *service = instance();
    // Without this the QML engine would take ownership of the object returned from create and
    // delete it along with itself.
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

void ThemeService::publish()
{
    // Each exchange stores the new value and compares the old one with it, before any signal goes
    // out, so a listener that calls back into publish finds the values already recorded. Both
    // start false: loading a light choice moves only the initialized flag, yet the palette signal
    // is still sent, because the palette goes from dark to light.
    const bool darkMoved = std::exchange(m_publishedDarkMode, m_isDarkMode) != m_isDarkMode;
    const bool initializedMoved = std::exchange(m_publishedInitialized, m_isInitialized) != m_isInitialized;
    emit changed();
    if (darkMoved)
        emit isDarkModeChanged();
    if (initializedMoved)
        emit isInitializedChanged();
    // The palette follows both; the tooltip names the other mode.
    if (darkMoved || initializedMoved)
        emit homeScreenColorsChanged();
    if (darkMoved)
        emit toggleTooltipChanged();
}

HomeScreenThemeColors ThemeService::homeScreenColors() const
{
    return m_isInitialized && !m_isDarkMode ? HomeScreenThemeColors::light() : HomeScreenThemeColors::dark();
}

QCoro::Task<> ThemeService::initialize()
{
    // A call made while the first is still suspended returns at once, without waiting for the
    // values to be loaded.
    if (m_isInitialized || m_initializing)
        co_return;
    m_initializing = true;
    QPointer<ThemeService> self(this);
    try {
        // An absent flag counts as not migrated.
        const bool migrated = (co_await m_settings->readBool(QString::fromLatin1(ShellSettingKeys::darkModeMigrationV25))).value_or(false);
        bool dark = true;
        if (migrated) {
            dark = (co_await m_settings->readBool(QString::fromLatin1(ShellSettingKeys::homeScreenThemeMode))).value_or(true);
        } else {
            // Every installation starts once in dark mode, whatever was chosen before.
            co_await m_settings->write(QString::fromLatin1(ShellSettingKeys::homeScreenThemeMode), true);
            // Written after the mode: if the first write throws, the flag stays unset and the next
            // start tries the switch again.
            co_await m_settings->write(QString::fromLatin1(ShellSettingKeys::darkModeMigrationV25), true);
        }
        if (!self)
            co_return;
        m_isDarkMode = dark;
        m_isInitialized = true;
        m_initializing = false;
        AppLogger::log(QStringLiteral("Theme service initialized - Dark mode: %1 (migrated: %2)")
                           .arg(boolText(dark), boolText(migrated)),
                       {.tag = kTag});
        publish();
    } catch (...) {
        logCurrentError(QStringLiteral("Failed to initialize theme service: "), kTag);
        // A failed read or write still ends initialized, in dark mode, so the toggle button works
        // afterwards.
        if (self) {
            m_isDarkMode = true;
            m_isInitialized = true;
            m_initializing = false;
            publish();
        }
    }
}

QCoro::Task<> ThemeService::toggleTheme()
{
    QPointer<ThemeService> self(this);
    m_isDarkMode = !m_isDarkMode;
    // A local copy, since another toggle may flip the member while this write is suspended; the
    // log then names the mode this call stored.
    const bool stored = m_isDarkMode;
    try {
        co_await m_settings->write(QString::fromLatin1(ShellSettingKeys::homeScreenThemeMode), stored);
        if (!self)
            co_return;
        AppLogger::log(QStringLiteral("Theme toggled to: %1 mode").arg(modeName(stored)), {.tag = kTag});
        // Until here the flip is visible through isDarkMode but unannounced; the signals wait for
        // the write to succeed.
        publish();
    } catch (...) {
        logCurrentError(QStringLiteral("Failed to toggle theme: "), kTag);
        if (self) {
            m_isDarkMode = !m_isDarkMode;
            // If nothing was published since the flip, the restored value equals the last
            // announced one, and only changed is emitted.
            publish();
        }
    }
}

void ThemeService::pressToggleButton()
{
    if (!m_isInitialized) {
        emit notice(QStringLiteral("Theme service is loading..."), 1000);
        return;
    }
    // Runs on its own, so the press returns to QML without waiting for the store.
    GuardedZone::spawn(toggleFromButton());
}

QCoro::Task<> ThemeService::toggleFromButton()
{
    QPointer<ThemeService> self(this);
    try {
        co_await toggleTheme();
        if (!self)
            co_return;
        AppLogger::log(QStringLiteral("Theme toggle button pressed - New mode: ") + modeName(m_isDarkMode),
                       {.tag = QStringLiteral("THEME_TOGGLE")});
    } catch (...) {
        logCurrentError(QStringLiteral("Failed to toggle theme from button: "), QStringLiteral("THEME_TOGGLE"));
        if (self)
            emit notice(QStringLiteral("Failed to change theme"), 2000);
    }
}

QString ThemeService::toggleTooltip() const
{
    return m_isDarkMode ? QStringLiteral("Switch to Light Mode") : QStringLiteral("Switch to Dark Mode");
}
