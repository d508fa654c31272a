#pragma once

#include "ui/home_screen_theme_colors.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class ShellSettings;
class QQmlEngine;
class QJSEngine;

// The user's light/dark choice for the scoring screen and its companions, persisted in the
// settings store, with the matching palette. Observable: every change emits `changed` for its
// C++ listeners, and each property that moved its own signal for the views.
// One process-wide instance: the composition root makes it and installs it with `setInstance`.
class ThemeService : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ThemeService)
    QML_SINGLETON

    Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY isDarkModeChanged)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY isInitializedChanged)
    Q_PROPERTY(HomeScreenThemeColors homeScreenColors READ homeScreenColors NOTIFY homeScreenColorsChanged)
    Q_PROPERTY(QString toggleTooltip READ toggleTooltip NOTIFY toggleTooltipChanged)

public:
    explicit ThemeService(ShellSettings *settings, QObject *parent = nullptr);
    ~ThemeService() override;

    // The shared instance the composition root made and installed (the views' `ThemeService`);
    // stops the process when none was.
    static ThemeService *instance();
    static void setInstance(ThemeService *service);
    static ThemeService *create(QQmlEngine *, QJSEngine *);

    bool isDarkMode() const { return m_isDarkMode; }
    bool isInitialized() const { return m_isInitialized; }
    // The light palette only when initialised and not dark; the dark palette otherwise.
    HomeScreenThemeColors homeScreenColors() const;

    // Reads the stored choice (switching every installation to dark once). Runs once; never raises.
    QCoro::Task<> initialize();
    // Flips the choice and stores it; on failure the flip is undone. Never raises.
    QCoro::Task<> toggleTheme();

    // The toggle button's tap: refused with a notice before initialisation; otherwise toggles.
    Q_INVOKABLE void pressToggleButton();
    // The toggle button's tooltip for the current mode.
    QString toggleTooltip() const;

signals:
    void changed();
    void isDarkModeChanged();
    void isInitializedChanged();
    void homeScreenColorsChanged();
    void toggleTooltipChanged();
    // A short notice for the user, shown for `durationMs`.
    void notice(const QString &text, int durationMs);

private:
    QCoro::Task<> toggleFromButton();
    // Tells the listeners and the properties that moved since the last time.
    void publish();

    ShellSettings *m_settings;
    bool m_isDarkMode = false;
    bool m_isInitialized = false;
    bool m_initializing = false;
    bool m_publishedDarkMode = false;
    bool m_publishedInitialized = false;
};
