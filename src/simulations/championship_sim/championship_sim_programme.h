#pragma once

class ChampionshipSimService;
class CompetitionDataService;
class ProgrammeRegistry;

// Registers Vozuzaveduve Voz for its mode: when the screen opens it takes the qualification field
// of the recorded competition the setup chose, and at the match's end it places the shooter in it
// and hands the result to the screen. `data` and `service` outlive the registry.
void addChampionshipSimProgramme(ProgrammeRegistry &registry, CompetitionDataService &data, ChampionshipSimService &service);
