#pragma once

class CompetitionDataService;
class ProgrammeRegistry;
class RankMeService;

// Registers Zuda Ra for its mode: when the screen opens it takes the athletes of the tier the
// setup chose, and at the match's end it ranks the shooter among them and hands the ranking to
// the screen. `data` and `service` outlive the registry.
void addRankMeProgramme(ProgrammeRegistry &registry, CompetitionDataService &data, RankMeService &service);
