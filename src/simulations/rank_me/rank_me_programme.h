#pragma once

class CompetitionDataService;
struct ProgrammeCard;
class ProgrammeRegistry;
class RankMeService;
struct SimulationScreenServices;

// Zuda Ra's card on the academy hub, which its registration adds beside the screen it opens.
ProgrammeCard rankMeCard();

// Registers Zuda Ra for its mode: when the screen opens it takes the athletes of the tier the
// setup chose, and at the match's end it ranks the shooter among them and hands the ranking to
// the screen. `data` and `service` outlive the registry.
// With `screens` (what the simulations' screens are made over) it also registers its setup
// screen, opened from the academy, its result screen (addSimulationScreens) and its card.
void addRankMeProgramme(ProgrammeRegistry &registry, CompetitionDataService &data, RankMeService &service,
                        const SimulationScreenServices *screens = nullptr);
