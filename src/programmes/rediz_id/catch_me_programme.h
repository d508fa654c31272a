#pragma once

#include "programmes/shared/attempt_programme.h"
#include "programmes/rediz_id/catch_me_overlays.h"
#include "programmes/rediz_id/catch_me_texts.h"
#include "programmes/tx_trainer/tx_trainer_result_dialog_state.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class CatchMeService;
class MessageLog;
class ProgrammeModes;
struct ProgrammeDisplay;
class RandomSource;
struct ProgrammeCard;
class ProgrammeRegistry;
class ProgrammeStore;
class TimerHandle;

// Rediz Id's tracker panel as its view shows it: the running attempt's chase, rebuilt from the
// attempt after every counted shot; hidden while no attempt runs.
class CatchMeTrackerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Rediz Id programme")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(TXTrainerResultDialogState::Tone status READ status NOTIFY changed)
    Q_PROPERTY(QString stage READ stage NOTIFY changed)
    Q_PROPERTY(QString middle READ middle NOTIFY changed)
    Q_PROPERTY(TXTrainerResultDialogState::Tone middleTone READ middleTone NOTIFY changed)
    Q_PROPERTY(QString left READ left NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString need READ need NOTIFY changed)
    Q_PROPERTY(QString shooterAverage READ shooterAverage NOTIFY changed)

public:
    using QObject::QObject;

    bool shown() const { return m_tracker.has_value(); }
    TXTrainerResultDialogState::Tone status() const;
    QString stage() const { return m_tracker ? m_tracker->stage : QString(); }
    QString middle() const { return m_tracker ? m_tracker->middle : QString(); }
    TXTrainerResultDialogState::Tone middleTone() const;
    QString left() const { return m_tracker ? m_tracker->left : QString(); }
    double progress() const { return m_tracker ? m_tracker->progress : 0.0; }
    QString need() const { return m_tracker ? m_tracker->need : QString(); }
    QString shooterAverage() const { return m_tracker ? m_tracker->shooterAverage : QString(); }

    void show(const std::optional<CatchMeTexts::Tracker> &tracker);

signals:
    void changed();

private:
    std::optional<CatchMeTexts::Tracker> m_tracker;
};

// What Rediz Id shows on the scoring screen: in its panel the tracker and the result dialog, over
// the screen its two covers. When the shooter has read the result, the programme asks the screen
// to close (ProgrammeModes::leaveScreen).
class CatchMeProgrammeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Rediz Id programme")
    Q_PROPERTY(CatchMeTrackerState *tracker READ tracker CONSTANT)
    Q_PROPERTY(TXTrainerResultDialogState *result READ result CONSTANT)
    Q_PROPERTY(CatchMeOverlays *overlays READ overlays CONSTANT)

public:
    explicit CatchMeProgrammeState(QObject *parent = nullptr);
    CatchMeTrackerState *tracker() const { return m_tracker; }
    TXTrainerResultDialogState *result() const { return m_result; }
    CatchMeOverlays *overlays() const { return m_overlays; }

private:
    CatchMeTrackerState *m_tracker;
    TXTrainerResultDialogState *m_result;
    CatchMeOverlays *m_overlays;
};

// Rediz Id in a live 60-shot match. The screen's start opens the attempt (only on a progress
// loaded for this player and event) with its virtual shots. When match time begins the clock is
// paused and, from that same step on, only virtual shots pass; 2 seconds later the virtual shots
// are fired into the match one every 5 seconds, each costing 50 to 70 seconds of match time, and
// then the Challenge Set prompt waits for START. Every match shot is counted in the attempt; the
// shot that makes the target unreachable ends the match at once. At the match's end (after its
// last shot has been counted) the attempt is completed once and its dialog shown. A failure to
// count or store a shot is reported as such, never as an elimination.
class CatchMeProgramme final : public AttemptProgramme
{
public:
    static constexpr int kPlaybackDelayMs = 2000;
    static constexpr int kVirtualShotIntervalMs = 5000;
    // The remaining match time after a virtual shot that would take it below zero.
    static constexpr int kFloorSeconds = 300;

    CatchMeProgramme(CatchMeService &service, RandomSource &random, MatchFlow &match, MessageLog &log,
                     ProgrammeModes &screen);

    bool admitsShot(const ShotSource &source) const override;
    bool holdsMatchClock() const override;
    QCoro::Task<> matchShotFiled(Shot shot, bool isVirtualShot) override;
    bool sightingEnded() override;
    bool matchEnded() override { return true; }
    QCoro::Task<> complete(ProgrammeCompletion how) override;
    MatchCompleteView matchCompleteView() const override;
    QObject *state() const override { return m_state.get(); }
    QUrl panel() const override;
    QList<QUrl> overlays() const override;
    bool attemptOpen() const override;

    // The match time one virtual shot costs: 50 seconds and 0 to 20 more.
    int getTimerJumpForVirtualShot();
    // What the scoring screen shows while an attempt runs: the total against its target in the
    // header's caption, green once reached, else orange.
    static ProgrammeDisplay display(double targetScore, bool targetReached);

private:
    QCoro::Task<> openAttempt(Player player, EventType event) override;
    void disposed() override;
    QCoro::Task<> playVirtualShots();
    void publish();
    void startChallenge();

    CatchMeService &m_service;
    RandomSource &m_random;
    MessageLog &m_log;
    ProgrammeModes &m_screen;
    std::unique_ptr<CatchMeProgrammeState> m_state;
    QList<Shot> m_virtualShots;
    // Match time has begun and the playback is about to start: target shots stay out.
    bool m_playbackPending = false;
    bool m_completed = false;
    bool m_targetReached = false;
    std::unique_ptr<TimerHandle> m_playbackTimer;
};

// Rediz Id's card on the academy hub, which its registration adds beside the screen it opens.
ProgrammeCard catchMeCard();

// Registers Rediz Id for its mode over the process's one service and random source.
void addCatchMeProgramme(ProgrammeRegistry &registry, CatchMeService &service, RandomSource &random);
// Registers Rediz Id over a service of its own on `store`, drawing from `random` (which must
// outlive the registry); the registry keeps the service.
CatchMeService &addCatchMeProgramme(ProgrammeRegistry &registry, ProgrammeStore &store, RandomSource &random);
