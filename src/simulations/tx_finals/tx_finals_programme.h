#pragma once

#include "match/programme.h"

#include <memory>

class Clock;
class MatchFlow;
class ProgrammeModes;
struct ProgrammeCard;
class ProgrammeRegistry;
class TXFinalsLive;
class TXFinalsService;
struct SimulationScreenServices;
struct ProgrammeContext;

// The recorded final as the scoring screen's programme: it starts the final when the screen
// opens, hands the match shots on, opens the standings after each series' break begins, and hands
// the result to the screen (whose result screen takes its place) at the final's end or once the
// shooter's elimination has been seen. The standings dialog is its panel.
class TXFinalsProgramme final : public Programme
{
public:
    TXFinalsProgramme(const ProgrammeContext &context, TXFinalsService &service, Clock &clock);
    ~TXFinalsProgramme() override;

    void start() override;
    QCoro::Task<> matchShotFiled(Shot shot, bool isVirtualShot) override;
    void seriesCompleted(int seriesIndex) override;
    QCoro::Task<> complete(ProgrammeCompletion how) override;
    MatchCompleteView matchCompleteView() const override;
    void dispose() override;
    QObject *state() const override;
    QUrl panel() const override;

private:
    void showResult();

    MatchFlow &m_match;
    ProgrammeModes &m_screen;
    std::unique_ptr<TXFinalsLive> m_live;
};

// VO Doridu's card on the academy hub, which its registration adds beside the screen it opens.
ProgrammeCard txFinalsCard();

// Registers the final for its mode; `service` outlives the registry.
// With `screens` (what the simulations' screens are made over) it also registers its setup
// screen, opened from the academy, its result screen (addSimulationScreens) and its card.
void addTXFinalsProgramme(ProgrammeRegistry &registry, TXFinalsService &service, const SimulationScreenServices *screens = nullptr);
