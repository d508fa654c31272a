#pragma once

#include "announce/announcement_service.h"
#include "data/announcement_preferences.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// The state behind the toolbar's audio button and its menu. The owner (the scoring screen) makes it
// once, hands it the announcer, listens to its signals and passes new inputs on each rebuild
// through setInputs. Flags, volume and speed go straight to the announcer; switching, saving and
// voice changes go to the owner as signals: toggled(), settingsChanged() and voiceChanged().
class AnnouncementControlsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen")
    Q_PROPERTY(AnnouncementService *service READ service CONSTANT)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QString selectedGender READ selectedGender NOTIFY voiceSelectionChanged)
    Q_PROPERTY(QString selectedAccent READ selectedAccent NOTIFY voiceSelectionChanged)
    Q_PROPERTY(int selectedGenderIndex READ selectedGenderIndex NOTIFY voiceSelectionChanged)
    Q_PROPERTY(int selectedAccentIndex READ selectedAccentIndex NOTIFY voiceSelectionChanged)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY iconSizeChanged)
    Q_PROPERTY(bool menuLive READ menuLive NOTIFY menuLiveChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY iconChanged)
    // The icon's volume_up: announcements are on and the voice is ready.
    Q_PROPERTY(bool voiceActive READ voiceActive NOTIFY iconChanged)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY iconChanged)
    Q_PROPERTY(QString volumeLabel READ volumeLabel NOTIFY levelsChanged)
    Q_PROPERTY(QString rateLabel READ rateLabel NOTIFY levelsChanged)
    Q_PROPERTY(double sliderVolume READ sliderVolume NOTIFY levelsChanged)
    Q_PROPERTY(double sliderRate READ sliderRate NOTIFY levelsChanged)
    Q_PROPERTY(QString errorLine READ errorLine NOTIFY errorLineChanged)
    Q_PROPERTY(QVariantList genderOptions READ genderOptions CONSTANT)
    Q_PROPERTY(QVariantList accentOptions READ accentOptions CONSTANT)

public:
    AnnouncementControlsState(AnnouncementService *service, bool isEnabled, VoicePreferences voicePreferences,
                              double iconSize, QObject *parent = nullptr);

    // The owner's rebuild: `isEnabled` is taken when it changed, the voice selections when the
    // voice choice differs from the previous input.
    void setInputs(bool isEnabled, const VoicePreferences &voicePreferences, double iconSize);

    AnnouncementService *service() const { return m_service; }
    bool isEnabled() const { return m_isEnabled; }
    QString selectedGender() const { return m_selectedGender; }
    QString selectedAccent() const { return m_selectedAccent; }
    // Index in the options, -1 for a stored value that none of them matches.
    int selectedGenderIndex() const;
    int selectedAccentIndex() const;
    double iconSize() const { return m_iconSize; }
    bool menuLive() const { return m_menuLive; }
    bool voiceActive() const;
    // "volume_up" / "volume_off".
    QString iconName() const;
    QColor iconColor() const;
    // "100%", "50%".
    QString volumeLabel() const;
    QString rateLabel() const;
    // The values held inside the sliders' ranges (a stored value can lie outside them).
    double sliderVolume() const;
    double sliderRate() const;
    // "Last Error: <text>", or empty.
    QString errorLine() const;
    QVariantList genderOptions() const;
    QVariantList accentOptions() const;

    // The menu was opened: entries 2 to 9 are live only if announcements were on at this moment.
    Q_INVOKABLE void menuOpened();
    Q_INVOKABLE void toggleEnabled(bool enabled);
    Q_INVOKABLE void changeAnnounceScores(bool on);
    Q_INVOKABLE void changeAnnounceStages(bool on);
    Q_INVOKABLE void changeVolume(double volume);
    Q_INVOKABLE void changeRate(double rate);
    // An empty value (no choice) is ignored.
    Q_INVOKABLE void chooseGender(const QString &gender);
    Q_INVOKABLE void chooseAccent(const QString &accent);
    Q_INVOKABLE void testVoice();

signals:
    void isEnabledChanged();
    void voiceSelectionChanged();
    void iconSizeChanged();
    void menuLiveChanged();
    void iconChanged();
    void levelsChanged();
    void errorLineChanged();
    // The test entry closes the menu.
    void closeMenuRequested();
    // The switch was used (onToggle); the owner switches the announcer and stores the choice.
    void toggled(bool enabled);
    // A flag, the volume or the speed changed (onSettingsChanged); the owner stores them.
    void settingsChanged();
    // The voice choice changed (onVoiceChanged).
    void voiceChanged(const VoicePreferences &voice);

private:
    QPointer<AnnouncementService> m_service;
    bool m_inputIsEnabled;
    VoicePreferences m_inputVoice;
    bool m_isEnabled;
    QString m_selectedGender;
    QString m_selectedAccent;
    double m_iconSize;
    bool m_menuLive = false;
};
