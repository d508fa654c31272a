#pragma once

#include "match/programme.h"

#include <memory>

class Clock;
class MatchFlow;
class ProgrammeModes;
struct ProgrammeCard;
class ProgrammeRegistry;
class ShadowMatchDuel;
class ShadowMatchService;
struct SimulationScreenServices;
struct ProgrammeContext;

// The duel as the scoring screen's programme: it starts the duel when the screen opens, reveals
// the athlete's first shot when match time begins, hands every match shot to the duel, and once
// the match has ended (after the hooks of its last shot, or 500 ms after a match that ended by
// time) builds the result and hands it to the screen, which puts the result screen in its place.
// The revealed shots go to the target pages; the gap bar is its panel.
class ShadowMatchProgramme final : public Programme
{
public:
    ShadowMatchProgramme(const ProgrammeContext &context, ShadowMatchService &service, Clock &clock);
    ~ShadowMatchProgramme() override;

    void start() override;
    bool sightingEnded() override;
    QCoro::Task<> matchShotFiled(Shot shot, bool isVirtualShot) override;
    bool matchEnded() override;
    QCoro::Task<> complete(ProgrammeCompletion how) override;
    MatchCompleteView matchCompleteView() const override;
    void dispose() override;
    QObject *state() const override;
    QUrl panel() const override;

private:
    MatchFlow &m_match;
    ProgrammeModes &m_screen;
    std::unique_ptr<ShadowMatchDuel> m_duel;
};

// Rozozi Deziv's card on the academy hub, which its registration adds beside the screen it opens.
ProgrammeCard shadowMatchCard();

// Registers the duel for its mode; `service` outlives the registry.
// With `screens` (what the simulations' screens are made over) it also registers its setup
// screen, opened from the academy, its result screen (addSimulationScreens) and its card.
void addShadowMatchProgramme(ProgrammeRegistry &registry, ShadowMatchService &service, const SimulationScreenServices *screens = nullptr);
