#pragma once

#include "match/programme.h"
#include "programmes/shared/serial_queue.h"
#include "programmes/tx_trainer/tx_trainer_badge_state.h"
#include "programmes/tx_trainer/tx_trainer_result_dialog_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class CertificateSharing;
class MatchFlow;
class MessageLog;
class ProgrammeModes;
struct ProgrammeCard;
struct ProgrammeDisplay;
class ProgrammeRegistry;
class ProgrammeStore;
class TXTrainerService;
struct ProgrammeContext;

// What the TX Trainer shows on the scoring screen: the badge in the header and the result dialog.
// When the shooter has read a result, the programme asks the screen to close
// (ProgrammeModes::leaveScreen), which uncovers the academy beneath it.
class TXTrainerProgrammeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the TX Trainer programme")
    Q_PROPERTY(TXTrainerBadgeState *badge READ badge CONSTANT)
    Q_PROPERTY(TXTrainerResultDialogState *result READ result CONSTANT)
    // "DELETE SIGHTER SESSION?": a back request before the first match shot asks it.
    Q_PROPERTY(bool sighterDialogShown READ sighterDialogShown NOTIFY sighterDialogShownChanged)

public:
    explicit TXTrainerProgrammeState(TXTrainerService *service, QObject *parent = nullptr);

    TXTrainerBadgeState *badge() const { return m_badge; }
    TXTrainerResultDialogState *result() const { return m_result; }
    // The screen's start is still opening the attempt.
    bool opening() const { return m_opening; }
    void setOpening(bool opening) { m_opening = opening; }

    bool sighterDialogShown() const { return m_sighterDialogShown; }
    void showSighterDialog() { setSighterDialogShown(true); }
    // "Cancel": the dialog closes, the match goes on.
    Q_INVOKABLE void keepSighterSession() { setSighterDialogShown(false); }
    // "Delete & Exit": the dialog closes; the programme deletes the session and leaves.
    Q_INVOKABLE void deleteSighterSession();

signals:
    // A shot could not be judged: the text of a short notice.
    void errorNotice(const QString &text);
    void sighterDialogShownChanged();
    void sighterSessionDeleteRequested();

private:
    void setSighterDialogShown(bool shown);

    TXTrainerBadgeState *m_badge;
    TXTrainerResultDialogState *m_result;
    bool m_opening = false;
    bool m_sighterDialogShown = false;
};

// The TX Trainer on the scoring screen: a 60-shot match whose every match shot is judged against
// the stage's threshold. The screen's start opens the attempt (at the player's current stage, or
// the resumed session's own attempt); each filed match shot is judged, the first failed one ends
// the attempt and shows why; the match end completes the attempt once and shows the result.
//
// Everything this screen asks of the attempt takes its turn in one queue, in arrival order: a shot
// is judged only after the shot before it has been judged and stored (and, when that one failed,
// after its failure has been shown), and the completion runs after every shot filed before it.
// An attempt that has already ended is left alone by the match end, so a failure stays one loss;
// an attempt with fewer than 60 judged shots at the end ran out of time, also after a resume, and
// is ended as a loss through the service.
class TXTrainerProgramme final : public Programme
{
public:
    // `service` is the process's one TX Trainer service.
    TXTrainerProgramme(TXTrainerService &service, const ProgrammeContext &context);
    ~TXTrainerProgramme() override;

    void start() override;
    QCoro::Task<> matchShotFiled(Shot shot, bool isVirtualShot) override;
    bool matchEnded() override { return true; }
    QCoro::Task<> complete(ProgrammeCompletion how) override;
    MatchCompleteView matchCompleteView() const override;
    // Before the first match shot: "DELETE SIGHTER SESSION?"; after it: the match is saved and
    // the screen closes (resuming the session later goes on with the same attempt).
    bool backRequested() override;
    void dispose() override;
    QObject *state() const override { return m_state.get(); }
    QUrl panel() const override;

    TXTrainerProgrammeState &programmeState() const { return *m_state; }

    // The running attempt's figures the scoring screen shows.
    struct Figures
    {
        double scoreThreshold = 0.0; // per shot
        std::optional<EventType> event;
        // At the champion stage: the minimum total of its criteria.
        std::optional<int> championMinimumTotal;
    };
    // "≥" + the per-shot threshold, with one decimal place for the 10 m air rifle, its whole part
    // for every other event.
    static QString thresholdText(double threshold, std::optional<EventType> event);
    // "Min ≥9", followed at the champion stage by " + " and the minimum total: "Min ≥9 + 585".
    static QString thresholdCaption(const QString &threshold, std::optional<int> championMinimumTotal);
    // What the scoring screen shows of the TX Trainer: a disc per shot, green at or above the
    // attempt's threshold (red while none is known); with the attempt, the header judges the last
    // shot against it (the threshold before the first), captions the minimum and shows the badge.
    static ProgrammeDisplay display(const std::optional<Figures> &attempt);

private:
    QCoro::Task<> initialize();
    QCoro::Task<> judge(Shot shot);
    QCoro::Task<> completeAttempt();
    // "Delete & Exit": the scoring session goes with everything stored of it (its sighting shots,
    // its attempt, which has no shot); the progress is not touched. The screen closes.
    void deleteSessionAndLeave();
    // The header's figures follow the attempt: its threshold, and at champion the total to reach.
    void publishFigures();
    void log(const QString &line, bool error = false) const;
    int totalShots() const;
    bool gone() const { return !*m_alive || m_disposed; }

    TXTrainerService &m_service;
    MatchFlow &m_match;
    MessageLog &m_log;
    ProgrammeModes &m_screen;
    std::optional<QString> m_resumedSessionId;
    std::unique_ptr<TXTrainerProgrammeState> m_state;
    std::shared_ptr<SerialQueue> m_turns = std::make_shared<SerialQueue>();
    std::optional<TXTrainerStage> m_stage;
    bool m_disposed = false;
    // The shooter has acknowledged a result: nothing more is judged.
    bool m_finished = false;
    // The screen has been asked to close.
    bool m_leaving = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// ZA Rezoruvevi's card on the academy hub, which its registration adds beside the screen it opens.
ProgrammeCard txTrainerCard();

// Registers the TX Trainer for its mode: one service for the process over `store`, one programme
// per scoring screen, and with `sharing` (how a certificate is shared) its screens: the ZA
// Rezoruvevi screen ("txTrainer", for a player) and a certificate of its list. The registry keeps
// the service; it is returned for the screens outside the match that read it.
TXTrainerService &addTXTrainerProgramme(ProgrammeRegistry &registry, ProgrammeStore &store,
                                        CertificateSharing *sharing = nullptr);
