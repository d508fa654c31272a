#pragma once

class ChampionshipSimService;
class CompetitionDataService;
struct ProgrammeCard;
class ProgrammeRegistry;
class SimulationStates;

// Vozuzaveduve Voz's card on the academy hub, which its registration adds beside the screen it opens.
ProgrammeCard championshipSimCard();

// Registers Vozuzaveduve Voz for its mode: when the screen opens it takes the qualification field
// of the recorded competition the setup chose, and at the match's end it places the shooter in it
// and hands the result to the screen. `data` and `service` outlive the registry.
// With `screens` (the simulations' screen factories) it also registers its setup screen, opened
// from the academy, and its result screen (addSimulationScreens).
void addChampionshipSimProgramme(ProgrammeRegistry &registry, CompetitionDataService &data, ChampionshipSimService &service,
                                 SimulationStates *screens = nullptr);
