#pragma once

#include "core/clock.h"
#include "data/announcement_preferences.h"
#include "data/shot.h"
#include "platform/speech_engine.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

enum class TtsState { playing, stopped };

// "TtsState.playing".
QString textForm(TtsState state);

// The application's one spoken announcer. It wraps a speech engine, holds the current announcement
// settings, speaks texts at once or through a bounded queue, picks an English voice by accent and
// gender, and publishes its readiness and last error. No operation throws to its caller: failures
// are traced on the "AnnouncementService" logging category and kept in lastError.
class AnnouncementService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The announcer is made by the application")
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool ttsReady READ ttsReady NOTIFY ttsReadyChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool announceScores READ announceScores WRITE setAnnounceScores NOTIFY announceScoresChanged)
    Q_PROPERTY(bool announceStages READ announceStages WRITE setAnnounceStages NOTIFY announceStagesChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(double rate READ rate NOTIFY rateChanged)

public:
    static constexpr int kQueueLimit = 10;
    static constexpr int kQueueGuardMs = 1000;
    static constexpr int kFollowUpMs = 500;
    static constexpr int kGoodLuckDelayMs = 3000;

    // Takes the engine and starts its set-up at once (without waiting for it).
    explicit AnnouncementService(std::unique_ptr<SpeechEngine> engine, QObject *parent = nullptr);
    ~AnnouncementService() override;

    // The process's one announcer: the one the composition root made (on first use, with the
    // platform's speech engine) and installed; stops the process when none was.
    static AnnouncementService &instance();
    // Installs `service` (not owned) as the process's announcer; nullptr clears it.
    static void setInstance(AnnouncementService *service);

    bool isEnabled() const { return m_isEnabled; }
    bool isInitialized() const { return m_isInitialized; }
    TtsState ttsState() const { return m_ttsState; }
    bool ttsReady() const { return m_ttsReady; }
    QString lastError() const { return m_lastError; }
    bool announceScores() const { return m_announceScores; }
    void setAnnounceScores(bool on);
    bool announceClockPosition() const { return m_announceClockPosition; }
    void setAnnounceClockPosition(bool on) { m_announceClockPosition = on; }
    bool announceStages() const { return m_announceStages; }
    void setAnnounceStages(bool on);
    double volume() const { return m_volume; }
    double pitch() const { return m_pitch; }
    double rate() const { return m_rate; }
    VoicePreferences voicePreferences() const { return m_voicePreferences; }
    // Texts waiting in the queue, oldest first.
    QStringList queuedTexts() const { return m_announcementQueue; }

    // Switches announcements on or off; on starts a new engine set-up when the last one failed,
    // off empties the queue and stops speech.
    Q_INVOKABLE void setEnabled(bool enabled);
    QCoro::Task<> setRate(double rate);
    QCoro::Task<> setVolume(double volume);
    // Starts setRate/setVolume without waiting (the audio panel's sliders).
    Q_INVOKABLE void changeRate(double rate);
    Q_INVOKABLE void changeVolume(double volume);

    // Makes a player's block the current settings (switch, flags, volume, rate, voice).
    QCoro::Task<> applyPreferences(AnnouncementPreferences preferences);
    // A snapshot of the current settings.
    AnnouncementPreferences getCurrentPreferences() const;
    // Makes a voice choice current and selects the matching installed voice.
    QCoro::Task<> applyVoicePreferences(VoicePreferences voice);
    QCoro::Task<> stop();

    // Appends a text to the queue (emptied first when it is full) and speaks the next text if it may.
    void queueAnnouncement(const QString &text);

    // The texts (immediate unless said otherwise).
    QCoro::Task<> announce(QString text);
    Q_INVOKABLE void announceNow(const QString &text);
    QCoro::Task<> announceStage(QString text);
    // Queued.
    QCoro::Task<> announceShot(Shot shot, LegacyTargetType targetType);
    QCoro::Task<> announce25mAttention();
    QCoro::Task<> announce25mStop();
    QCoro::Task<> announce25mSeriesTotal(double seriesTotal);
    QCoro::Task<> announce25mStageComplete(QString stageName, double stageTotal);
    QCoro::Task<> announce25mMatchComplete(double finalScore);
    // The welcome goes straight to the engine; the good-luck line is queued 3 seconds later.
    QCoro::Task<> announceMatchWelcome(std::chrono::milliseconds matchDuration, QString modeLabel,
                                       QString shooterName,
                                       std::optional<std::chrono::milliseconds> sightingDuration, int totalShots);

signals:
    void isEnabledChanged();
    void ttsReadyChanged();
    void lastErrorChanged();
    void announceScoresChanged();
    void announceStagesChanged();
    void volumeChanged();
    void rateChanged();

private:
    QCoro::Task<> initTts();
    QCoro::Task<> setDefaultVoice();
    void speak(const QString &text);
    void processNextAnnouncement();
    void speakAnnouncement(const QString &text);
    void applyVoiceNow(const VoicePreferences &voice);
    void stopNow();

    void onStarted();
    void onCompleted();
    void onError(const QString &message);

    void setLastError(const QString &text);
    // Traces the exception being handled after `context` and keeps it as the last error; returns its text.
    QString recordFailure(const char *context);
    void setTtsReady(bool ready);

    std::unique_ptr<SpeechEngine> m_engine;
    bool m_isEnabled = true;
    bool m_isInitialized = false;
    TtsState m_ttsState = TtsState::stopped;
    bool m_announceScores = true;
    bool m_announceClockPosition = true;
    bool m_announceStages = true;
    double m_volume = 1.0;
    double m_pitch = 1.0;
    double m_rate = 0.5;
    VoicePreferences m_voicePreferences;
    bool m_ttsReady = false;
    QString m_lastError;
    // The engine's error texts traced since speech last started: without a working audio device every
    // text fails alike, so each is traced once, until speech starts again.
    QStringList m_errorsTraced;
    QStringList m_announcementQueue;
    std::unique_ptr<TimerHandle> m_queueTimer;
    std::vector<std::unique_ptr<TimerHandle>> m_followUps;
};
