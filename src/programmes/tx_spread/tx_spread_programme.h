#pragma once

#include "core/clock.h"
#include "programmes/shared/attempt_programme.h"
#include "programmes/tx_trainer/tx_trainer_result_dialog_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ProgrammeModes;
struct ProgrammeCard;
struct ProgrammeDisplay;
class ProgrammeRegistry;
class ProgrammeStore;
class TXSpreadService;
struct TXSpreadShotResult;

// What TX Spread's panel on the scoring screen shows: its dialog. When the shooter has read it,
// the programme asks the screen to close (ProgrammeModes::leaveScreen).
class TXSpreadProgrammeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the TX Spread programme")
    Q_PROPERTY(TXTrainerResultDialogState *result READ result CONSTANT)

public:
    explicit TXSpreadProgrammeState(QObject *parent = nullptr);
    TXTrainerResultDialogState *result() const { return m_result; }

private:
    TXTrainerResultDialogState *m_result;
};

// TX Spread on the scoring screen: the screen's start opens the attempt at the player's current
// stage (only on a progress loaded for this player and event), every filed match shot is counted
// in turn, the first breach ends the attempt and shows why, and the sixtieth clean shot completes
// it and shows the win in place of the match-complete view. Once the attempt has ended no shot of
// the match reaches the service again. The header shows the group against the limit as it grows.
class TXSpreadProgramme final : public AttemptProgramme
{
public:
    TXSpreadProgramme(TXSpreadService &service, MatchFlow &match, ProgrammeModes &screen);

    // The spread of the attempt's group against its limit, as the header shows it in place of the
    // total: the spread with one decimal place, " / ", the limit without decimals ("0" without an
    // attempt) and "mm": "31.2 / 30mm".
    static QString spreadLine(double spreadMm, std::optional<double> thresholdMm);
    // What the scoring screen shows of TX Spread: in the header the group against the limit (red
    // over it), in the grid a disc per shot judged by its series' group, without series totals,
    // and the faces without rings. The limit comes with the attempt; none before it opens.
    static ProgrammeDisplay display(std::optional<double> thresholdMm, double spreadMm);

    QCoro::Task<> matchShotFiled(Shot shot, bool isVirtualShot) override;
    QObject *state() const override { return m_state.get(); }
    QUrl panel() const override;
    bool attemptOpen() const override;

private:
    QCoro::Task<> openAttempt(Player player, EventType event) override;
    void disposed() override;
    QCoro::Task<> showResult(bool completed);
    void publishFigures();

    TXSpreadService &m_service;
    ProgrammeModes &m_screen;
    std::unique_ptr<TXSpreadProgrammeState> m_state;
    // The attempt has ended on this screen (a breach or its completion): later shots stay out.
    bool m_finished = false;
    // The game-over dialog's short delay after the breach.
    std::unique_ptr<TimerHandle> m_gameOverTimer;
};

// TX Spread's card on the academy hub, which its registration adds beside the screen it opens.
ProgrammeCard txSpreadCard();

// Registers TX Spread for its mode over the process's one service.
void addTXSpreadProgramme(ProgrammeRegistry &registry, TXSpreadService &service);
// Registers TX Spread over a service of its own on `store`, which the registry keeps.
TXSpreadService &addTXSpreadProgramme(ProgrammeRegistry &registry, ProgrammeStore &store);
