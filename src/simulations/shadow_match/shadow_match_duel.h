#pragma once

#include "data/match_config.h"
#include "data/series.h"
#include "simulations/shadow_match/shadow_match_result.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Clock;
class ShadowMatchGapState;
class ShadowMatchService;
class TimerHandle;

// The duel as one scoring screen runs it: it starts the duel when the screen opens, reveals the
// athlete's recorded shots as the shooter fires (the first when match time begins, the next
// 2 seconds after each match shot), hands every match shot to the service, and at the end
// builds the full result.
//
// No reveal is ever lost: each match shot owes one reveal, and when the 2 seconds after the latest
// shot have passed every owed reveal is made, so quick shots only delay the athlete. Before the
// result is built the athlete is revealed up to the shooter's shot count, so both totals cover
// the same number of shots. The duel acts only on a session it started itself; a duel left in the
// service from an earlier screen is never shown, and disposing of the screen clears the service.
class ShadowMatchDuel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's programme")
    Q_MOC_INCLUDE("simulations/shadow_match/shadow_match_gap.h")
    // The gap bar's values; shown while this duel runs.
    Q_PROPERTY(ShadowMatchGapState *gap READ gap CONSTANT)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)

public:
    static constexpr int kRevealDelayMs = 2000;
    static constexpr int kSeriesPages = 6;

    ShadowMatchDuel(ShadowMatchService &service, Clock &clock, MatchConfig config, QObject *parent = nullptr);
    ~ShadowMatchDuel() override;

    // The screen opened: starts the duel against the configuration's athlete. False (and the
    // duel stays idle) without an athlete or when the service refuses.
    bool start();
    bool started() const { return m_started; }
    // Match time began (by its time or by the skip): the athlete's first shot.
    void sightingEnded();
    // A match shot was filed.
    void matchShotFiled(const Shot &shot);
    // The match ended: reveals what the shooter's shots are owed and builds the result from the
    // match's series; none when this duel never started.
    std::optional<ShadowMatchResult> complete(const QList<Series> &series);
    // The screen goes: no more reveals, and the service forgets the duel.
    void dispose();

    // The revealed shots of the athlete, one list per series page.
    const QList<QList<Shot>> &opponentShotsBySeries() const { return m_opponentShots; }
    int opponentShotsRevealed() const { return m_revealed; }
    ShadowMatchGapState *gap() const { return m_gap.get(); }

signals:
    void startedChanged();
    // The athlete's first shot is shown: the target pages move to the first series.
    void firstShotRevealed();
    void opponentShotsChanged();

private:
    void reveal();
    void revealOwed();

    ShadowMatchService &m_service;
    Clock &m_clock;
    MatchConfig m_config;
    bool m_started = false;
    bool m_disposed = false;
    QList<QList<Shot>> m_opponentShots;
    int m_revealed = 0;
    int m_owed = 0;
    std::unique_ptr<TimerHandle> m_revealTimer;
    std::unique_ptr<ShadowMatchGapState> m_gap;
};
