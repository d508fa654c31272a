#pragma once

class ChampionshipSimService;
class CompetitionDataService;
struct ProgrammeCard;
class ProgrammeRegistry;
struct SimulationScreenServices;

// Vozuzaveduve Voz's card on the academy hub, which its registration adds beside the screen it opens.
ProgrammeCard championshipSimCard();

// Registers Vozuzaveduve Voz for its mode: when the screen opens it takes the qualification field
// of the recorded competition the setup chose, and at the match's end it places the shooter in it
// and hands the result to the screen. `data` and `service` outlive the registry.
// With `screens` (what the simulations' screens are made over) it also registers its setup
// screen, opened from the academy, its result screen (addSimulationScreens) and its card.
void addChampionshipSimProgramme(ProgrammeRegistry &registry, CompetitionDataService &data, ChampionshipSimService &service,
                                 const SimulationScreenServices *screens = nullptr);
